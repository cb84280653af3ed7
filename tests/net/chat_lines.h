// The lines the chat log holds, oldest first, for tests that read what a
// screen or a rule said in the chat.
#pragma once

#include "game/net/chat_log.h"

#include <string>
#include <vector>

namespace net_testing {

inline std::vector<std::string> ChatLines() {
  std::vector<std::string> lines;
  for (int n = 0; n < gChatLog.LineCount(); ++n) lines.emplace_back(gChatLog.Line(n));
  return lines;
}

}  // namespace net_testing
