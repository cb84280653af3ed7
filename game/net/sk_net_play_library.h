// The session library's shared state, for the session's own files: the
// eight session slots, the serial that tells a slot's sessions apart, and
// the task that runs every session's housekeeping on the network timer.
// All of it is used under the registry lock.
#pragma once

#include <cstdint>

class skNetPlay;

// The session's clock in milliseconds (the shell's tick).
uint32_t NetNow();
// The lowest free slot, now held by the session; -1 when all are taken.
int ClaimSessionSlot(skNetPlay* session);
void ReleaseSessionSlot(int slot);
// The session in a slot, or null.
skNetPlay* SessionInSlot(int slot);
// The next serial (1-255, then round again).
uint8_t NextSessionSerial();
// Counts sessions: the first makes (once) and enables the housekeeping
// task, the last disables it.
void SessionCreated();
void SessionDestroyed();
