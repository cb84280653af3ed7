// The letter substitution typed chat text goes through before it is
// compared with the command tables of single-player games, the adventure
// map's (game/adventure/chat_commands.cpp) and the battle's
// (game/combat/combat_window.cpp), which are kept only in substituted form.
#pragma once

#include <string>

// At most 199 characters; letters become their table entry, anything else
// is kept.
std::string EncodeChatCommand(const std::string& text);
