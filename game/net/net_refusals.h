// Refused network messages: one line on standard error for each kind of
// refusal (the message's type and the cause), said again at most once a
// minute with the count of those left unsaid; and every sender's refusals
// counted, so that a machine that keeps sending what is refused is
// dropped from the game as a lost player is.
#pragma once

#include <cstdint>

struct netMessage;

// Refusals one sender may earn within a minute; the next drops it.
inline constexpr int kRefusalsBeforeDrop = 50;
inline constexpr int kRefusalWindowMs = 60000;

// "refused network message <type> from player <colour>: <cause>", once per
// kind; the sender is the message's network id.
void ReportRefusedNetMessage(const netMessage& message, const char* cause);
// The same for what arrived from the session's sender id (the header may
// name another, or none could be read).
void ReportRefusedNetMessage(int32_t type, int32_t colour, uint32_t sender, const char* cause);

// Forgets the kinds already said and every sender's count.
void ResetNetRefusals();
