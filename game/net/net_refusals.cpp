// The rate-limited refusal lines and the count of each sender's refusals.
#include "game/net/net_refusals.h"

#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/shell/timing.h"

#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {

// Limits how often refused messages are written to standard error and decides when a sender has
// had too many. Each report looks up its kind to print a line or count it as unsaid, then counts
// against the sender whether or not a line came out. gLock covers both maps and is released before
// the messenger is asked to drop the sender, because that takes the messenger's own lock.
struct kindSaid {
  uint32_t at = 0;
  int unsaid = 0;
};

std::mutex gLock;
std::map<std::pair<int32_t, std::string>, kindSaid> gKinds;
// The times of each sender's refusals within the last minute.
std::map<uint32_t, std::deque<uint32_t>> gSenders;

// Unsigned, so a difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100
// is 512.
uint32_t now() { return static_cast<uint32_t>(GetTickCount()); }

// Whether the sender has now earned more refusals in a minute than it may.
bool countSender(uint32_t sender, uint32_t at) {
  // Nothing to drop: made here, or this machine's own.
  if (sender == 0 || sender == kNetToEveryone || sender == static_cast<uint32_t>(gOwnNetId.load())) return false;
  std::deque<uint32_t>& times = gSenders[sender];
  times.push_back(at);
  while (!times.empty() && at - times.front() >= static_cast<uint32_t>(kRefusalWindowMs)) times.pop_front();
  // With a limit of 50, the 51st refusal inside the window is the one that answers true.
  if (static_cast<int>(times.size()) <= kRefusalsBeforeDrop) return false;
  gSenders.erase(sender);
  return true;
}

}  // namespace

void ReportRefusedNetMessage(const netMessage& message, const char* cause) {
  ReportRefusedNetMessage(message.type, message.colour, static_cast<uint32_t>(message.senderId), cause);
}

void ReportRefusedNetMessage(int32_t type, int32_t colour, uint32_t sender, const char* cause) {
  const std::string why = cause ? cause : "refused";
  const uint32_t at = now();
  bool drop = false;
  {
    std::lock_guard<std::mutex> lock(gLock);
    auto [kind, first] = gKinds.try_emplace({type, why});
    kindSaid& said = kind->second;
    // Refusals of one kind at 0, 10 and 20 seconds print one line; the next at 60 seconds prints
    // again with 2 more since.
    if (first || at - said.at >= static_cast<uint32_t>(kRefusalWindowMs)) {
      if (said.unsaid > 0) {
        std::fprintf(stderr, "refused network message %d from player %d: %s (%d more since)\n", type, colour,
                     why.c_str(), said.unsaid);
      } else {
        std::fprintf(stderr, "refused network message %d from player %d: %s\n", type, colour, why.c_str());
      }
      said.at = at;
      said.unsaid = 0;
    } else {
      ++said.unsaid;
    }
    drop = countSender(sender, at);
  }
  if (drop && gNetMessenger && gNetMessenger->DropRefusedSender(static_cast<int32_t>(sender))) {
    std::fprintf(stderr, "dropping the machine %08x: it keeps sending refused messages\n", sender);
  }
}

void ResetNetRefusals() {
  std::lock_guard<std::mutex> lock(gLock);
  gKinds.clear();
  gSenders.clear();
}
