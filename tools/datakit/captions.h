// The one table of the kit's buttons: every button sprite with its size,
// its frames and what its face says, in words or as an icon. The sprite
// archive's buttons are drawn from it, and the kit's checks read it.
#pragma once

#include "tools/datakit/icons.h"

#include <cstdint>

#include <optional>
#include <string>
#include <vector>

namespace datakit {

// How a button's frames are laid out.
enum class FaceFrames {
  States,        // frames 0-3: normal, pressed, shaded, lit (a fifth repeats the first)
  ArrowPairs,    // frames 0/1 the first arrow, 2/3 the second, 4 the knob
  SplitAndLeave, // frames 0-3 split (normal, pressed, disabled, lit), 4/5 leave
};

struct ButtonFace {
  std::string sprite;
  int width = 0;
  int height = 0;
  int frames = 4;
  std::string caption;         // empty: the icon says it
  std::optional<Icon> icon;    // drawn beside a caption, or alone
  FaceFrames layout = FaceFrames::States;
  bool vertical = true;        // ArrowPairs: up and down, else left and right
  bool screenText = false;     // the screen writes its own text over the face
  uint32_t tint = 0;           // 0: the usual wood; else the plate's colour
};

const std::vector<ButtonFace>& ButtonFaces();
// The face of a button sprite (names compared without case), or null.
const ButtonFace* FindButtonFace(const std::string& sprite);

}  // namespace datakit
