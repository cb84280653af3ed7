// The folders of both installations.
#include "tools/datakit/datakit.h"

namespace datakit {
namespace {
// Creates both installations' folders at order 0, ahead of the steps that fill them; folders
// already there keep their contents.
void writeLayout(Kit& kit) {
  for (const char* folder : {"data", "data/video", "maps", "mp3"}) {
    std::filesystem::create_directories(kit.valdremoor() / folder);
  }
  for (const char* folder : {"pixmaps", "sounds"}) {
    std::filesystem::create_directories(kit.kvl() / folder);
  }
}
DATAKIT_STEP(0, writeLayout);
}  // namespace
}  // namespace datakit
