// The icons the kit's art draws where words would not fit, by what they
// show, and the players' colours; the button table names them, so this
// part needs no drawing library.
#pragma once

#include <cstdint>

namespace datakit {

// A player's colour as the kit's player palette has it at its brightest
// useful shade (0xRRGGBB), players in colour order.
uint32_t PlayerColourHex(int player);

enum class Icon {
  ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Check, Cross, Horse, Moon, Sun, Book, Gear, Scroll, Castle,
  StairsDown, StairsUp, Hourglass, Helm, Flag, Shield, Sword, WhiteFlag, Retreat, CrossedSwords, Eye, Puzzle,
  Shovel, Info, Replay, People, MapSize, Trophy, Skull, Plus, Minus, Split, Star, Coin, Wave, Knob, Question,
  Bars, Torch, Tent, Crown, Network, Anvil,
};
// The icon's name in the drawn-art log.
const char* IconName(Icon icon);

}  // namespace datakit
