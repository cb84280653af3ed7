// The icons' names and the players' colours.
#include "tools/datakit/icons.h"

#include <cstddef>

namespace datakit {

uint32_t PlayerColourHex(int player) {
  // Red, blue, tan, green, orange, purple, teal, pink: the player palette's hues.
  static constexpr uint32_t kColours[] = {0xD82020, 0x2850D8, 0xC8A070, 0x20B030,
                                          0xE87010, 0x9038C8, 0x18B0B0, 0xE070A8};
  return kColours[static_cast<size_t>(player) % 8];
}

const char* IconName(Icon icon) {
  static const char* const kNames[] = {
      "arrow up", "arrow down", "arrow left", "arrow right", "check", "cross", "horse", "moon", "sun", "book",
      "gear", "scroll", "castle", "stairs down", "stairs up", "hourglass", "helm", "flag", "shield", "sword",
      "white flag", "retreat", "crossed swords", "eye", "puzzle", "shovel", "info", "replay", "people", "map size",
      "trophy", "skull", "plus", "minus", "split", "star", "coin", "wave", "knob", "question", "bars", "torch",
      "tent", "crown", "network", "anvil",
  };
  return kNames[static_cast<int>(icon)];
}

}  // namespace datakit
