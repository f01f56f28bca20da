#pragma once

#include "engine/runtime/Routine.h"

// Ends the sign-in on this device as a sign-out does: the cookie cache and the stored session
// are cleared, then the model signs out. Without the first step the next start would sign in
// again with the kept session.
void SignOutOnDevice();

// A user record is held (a sign-in went through and no sign-out followed).
bool SignedIn();

// Signed in with a current character: what the lobby plays with.
bool HasCharacter();

// Tells the backend, then signs out on this device when the request went through; a failed
// request keeps the user signed in (the transport has shown its alert).
engine::Routine SignOutWithBackend();
