// Fuzz target: arbitrary bytes as a gradient text, the start of a picture
// file and a run of background list entries are read without a crash or
// stray access; what comes back stays within its bounds.
#include "cards/app/background_manager.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <cstdint>
#include <cstdlib>
#include <string>

const char zanthe_versionbanner[] = "KVL version 1.0";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  GradientSpec gradient;
  if (ParseGradientText(text, &gradient) && (gradient.name.empty() || gradient.name.size() >= BGInfo::kNameBytes)) {
    std::abort();
  }
  int width = -1;
  int height = -1;
  if (ReadPictureSize(text, &width, &height) && (width < 0 || height < 0 || width > 999999999 || height > 999999999)) {
    std::abort();
  }
  ByteReader in(data, size);
  while (in.remaining() >= BGInfo::kBytes) {
    BGInfo entry;
    if (!entry.read(in) || entry.name.size() >= BGInfo::kNameBytes) std::abort();
    ByteWriter out;
    entry.write(out);
    if (out.data().size() != BGInfo::kBytes) std::abort();
  }
  return 0;
}
