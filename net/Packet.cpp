/*
 * Signs out through the UI for sign-out-level rows; null does nothing.
 */
#include "net/Packet.h"

#include "net/NetContext.h"

void Packet::ResultAction(const Protocol* row) {
  if (row && row->errLv == NetErrLv::SignOut) NetContext::Ui().SignOut();
}
