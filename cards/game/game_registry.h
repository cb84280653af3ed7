// The games by name. Each game's own file registers a maker under the name
// of its Game menu item (KVL_REGISTER_GAME), so a game start makes the
// game the player chose without any list of the games.
#pragma once

#include <string>

class CGame;

using KVLGameMaker = CGame* (*)();

// Files make under name; answers the maker filed there before (null when
// none), so that a test can put it back.
KVLGameMaker RegisterGame(const std::string& name, KVLGameMaker make);
// A new game of the name; null when no game is registered under it.
CGame* MakeRegisteredGame(const std::string& name);

#define KVL_REGISTER_GAME(name, Class) \
  static const bool Class##_registered = (RegisterGame(name, []() -> CGame* { return new Class; }), true)
