// The games registered by name.
#include "cards/game/game_registry.h"

#include <map>

namespace {
// Built on first use: games register while the program's statics start.
std::map<std::string, KVLGameMaker>& registry() {
  static std::map<std::string, KVLGameMaker> makers;
  return makers;
}
}  // namespace

KVLGameMaker RegisterGame(const std::string& name, KVLGameMaker make) {
  KVLGameMaker& slot = registry()[name];
  const KVLGameMaker before = slot;
  slot = make;
  return before;
}

CGame* MakeRegisteredGame(const std::string& name) {
  const auto found = registry().find(name);
  return found != registry().end() && found->second ? found->second() : nullptr;
}
