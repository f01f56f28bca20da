#pragma once

// Ends the sign-in on this device as a sign-out does: the cookie cache and the stored session
// are cleared, then the model signs out. Without the first step the next start would sign in
// again with the kept session.
void SignOutOnDevice();
