// The numbers of KVL's string, sound and picture resources that more than
// one place asks for.
#pragma once

#include <cstdint>

inline constexpr int16_t kOkLabel = 100;
inline constexpr int16_t kCancelLabel = 101;
// The question asked before a game in play is given up.
inline constexpr int16_t kGiveUpQuestion = 11000;
// The sound of a cheating click.
inline constexpr int16_t kCheatSound = 7000;
// The mascot beside the preference and background dialogs.
inline constexpr int kMascot = 23000;
