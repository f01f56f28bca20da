#pragma once

class CallbackQeue;

// Registers the reply handler of every row whose reply is awaited, by packet name, in the order
// of the packet families.
void RegisterReplyHandlers(CallbackQeue& queue);
