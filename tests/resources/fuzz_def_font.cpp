// DEF and font entries from hostile bytes: the first byte chooses the
// reader; whatever is accepted is built and drawn with every routine into
// a small buffer, so an entry that passes the checks can never be read or
// drawn outside its data.
#include "game/resources/bitmap16.h"
#include "game/resources/def_entry.h"
#include "game/resources/font.h"
#include "game/resources/palette.h"
#include "game/resources/sprite_frame.h"
#include "zanthe/zanthe.h"

#include <cstddef>
#include <cstdint>

const char zanthe_versionbanner[] = "fuzz\n";

namespace {

void drawEveryWay(const CSpriteFrame& frame) {
  static TPalette16 palette;
  // Exactly 40 by 30 pixels; the 80 passed to the draws is the row length in bytes, 40 * 2. These
  // numbers must agree, or the draws would overrun the buffer through the harness's own mistake.
  uint16_t pixels[40 * 30];
  for (int mirror = 0; mirror < 2; ++mirror) {
    // The source rectangle overhangs the frame by 3 columns on the left, 2 on the right (-3 +
    // width + 5) and 1 row at the bottom, so the draws that use it have to clip against the frame
    // as well as the buffer.
    int sx = -3, sy = 1, w = frame.GetFullWidth() + 5, h = frame.GetFullHeight();
    frame.Draw(sx, sy, w, h, pixels, 2, -1, 40, 30, 80, palette, mirror, mirror);
    frame.DrawShadowed(sx, sy, w, h, pixels, -4, 3, 40, 30, 80, palette, mirror, 0xF800, mirror);
    frame.DrawOutlined(sx, sy, w, h, pixels, 0, 0, 40, 30, 80, palette, mirror, 0x001F);
    frame.DrawTranslucent(sx, sy, w, h, pixels, 5, 5, 40, 30, 80, palette, 0x07E0, mirror);
    frame.DrawShadow(sx, sy, w, h, pixels, 1, 1, 40, 30, 80, palette, mirror);
    frame.DrawFlipped(sx, sy, w, h, pixels, 3, 2, 40, 30, 80, palette, mirror, !mirror);
    frame.DrawShadowFlipped(sx, sy, w, h, pixels, 3, 2, 40, 30, 80, palette, mirror, mirror);
    frame.DrawTranslucentIf(sx, sy, w, h, pixels, 0, 0, 40, 30, 80, palette, mirror, true);
    frame.DrawHalf(0, 0, w, h, pixels, 0, 0, 40, 30, 80, palette, 0xFFFF);
    frame.DrawQuarter(1, 0, w, h, pixels, 0, 0, 40, 30, 80, palette, 0);
    frame.DrawShadowHalf(0, 1, w, h, pixels, 0, 0, 40, 30, 80, palette);
    frame.DrawFlippedQuarter(0, 0, w, h, pixels, 0, 0, 40, 30, 80, palette, mirror, true);
    // The result is dropped; only the read itself is being tried.
    frame.GetPixel(frame.GetLeftMargin() + 1, frame.GetTopMargin());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte is read below, so an empty input has to stop here.
  if (size < 1) return 0;
  std::span<const uint8_t> entry(data + 1, size - 1);
  if (data[0] & 1) {
    if (!CheckFontEntry(entry)) return 0;
    font f("fuzz.fnt", entry.data(), entry.size() - kFontHeaderSize, entry.data() + kFontHeaderSize);
    Bitmap16Bit picture(60, 20);
    // Bit 0 chose the reader, so the other seven bits give the alignment, 0 to 127: a first byte
    // of 5 means a font drawn with alignment 2. The text combines a highlight, a newline, codes
    // above 127 and a caret at 3.
    f.DrawText("Ab {cd}\nef gh_\xC8\xFF", picture, 2, 1, 50, 18, 1, data[0] >> 1, 3);
    f.LineCount("a b c d e f g", 9);
    f.WrappedWidth("abcdefghij", 7);
    return 0;
  }
  DefEntry def;
  if (!def.read(entry)) return 0;
  for (const DefGroup& group : def.groups) {
    for (const DefFrame& source : group.frames) {
      CSpriteFrame frame(source.name.c_str(), source.fullWidth, source.fullHeight, source.data.data(),
                         int(source.data.size()), source.kind, source.storedWidth, source.storedHeight, source.left,
                         source.top);
      drawEveryWay(frame);
    }
  }
  return 0;
}
