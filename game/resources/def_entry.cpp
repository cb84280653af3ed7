// Reading and writing DEF entries.
#include "game/resources/def_entry.h"

#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "zanthe/byte_io.h"

#include <algorithm>

namespace {

// Turns a DEF entry into frames in memory and back. Reading takes two passes: the group blocks
// first, for frame names and offsets, then the frames. With 32-byte headers an offset leads to a
// header with its data behind it; with 16-byte headers the headers are read in sequence and the
// offset leads to the data alone. Writing works out the positions before the group blocks go out,
// because the offsets stand in front of what they point to. The type alone decides the header
// form.
constexpr size_t kLongFrameHeader = 32;
constexpr size_t kShortFrameHeader = 16;
constexpr size_t kGroupHeader = 16;

bool inRange(int value) { return value >= 0 && value <= CSpriteFrame::kMaxSide; }

// The bytes a frame's data takes: its data size, or its image size when 0.
size_t frameBytes(uint32_t dataSize, int storedWidth, int storedHeight) {
  // Both sides have passed inRange before this is reached, so the casts never meet a negative
  // number.
  return dataSize ? dataSize : static_cast<size_t>(storedWidth) * static_cast<size_t>(storedHeight);
}

bool takeData(std::span<const uint8_t> bytes, uint32_t offset, DefFrame& frame) {
  size_t size = frameBytes(frame.dataSize, frame.storedWidth, frame.storedHeight);
  // Compared by subtraction so that no sum can wrap. In an entry of 100 bytes, offset 90 leaves
  // 10, and a size of 20 is refused.
  if (offset > bytes.size() || size > bytes.size() - offset) return false;
  frame.data.assign(bytes.begin() + offset, bytes.begin() + offset + size);
  return CheckFrameData(frame.kind, frame.data, frame.storedWidth, frame.storedHeight);
}

}  // namespace

DefFrame DefFrame::Of(const CSpriteFrame& frame) {
  DefFrame out;
  out.name = frame.GetName();
  out.kind = frame.GetKind();
  out.fullWidth = frame.GetFullWidth();
  out.fullHeight = frame.GetFullHeight();
  out.storedWidth = frame.GetStoredWidth();
  out.storedHeight = frame.GetStoredHeight();
  out.left = frame.GetLeftMargin();
  out.top = frame.GetTopMargin();
  if (frame.GetData()) out.data.assign(frame.GetData(), frame.GetData() + frame.GetDataSize());
  // Taken from the bytes really copied; a frame without data gets 0.
  out.dataSize = static_cast<uint32_t>(out.data.size());
  return out;
}

// Fields are filled while the checks run, so after false the entry may be partly overwritten and
// its contents mean nothing.
bool DefEntry::read(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  type = in.i32();
  width = in.i32();
  height = in.i32();
  int count = in.i32();
  in.bytes(palette.data(), palette.size());
  int groupCount = CSprite::GroupCountOfType(type);
  if (!in.ok() || !inRange(width) || !inRange(height) || count < 0 || count > groupCount) return false;

  groups.assign(static_cast<size_t>(count), {});
  std::vector<std::vector<uint32_t>> offsets(groups.size());
  std::vector<bool> seen(static_cast<size_t>(groupCount), false);
  for (size_t g = 0; g < groups.size(); ++g) {
    groups[g].index = in.i32();
    int frames = in.i32();
    in.skip(8);
    if (!in.ok() || groups[g].index < 0 || groups[g].index >= groupCount || seen[groups[g].index]) return false;
    seen[groups[g].index] = true;
    // Each frame needs 17 bytes here, a name and an offset. Testing the count before the resize
    // keeps a false count from asking for huge memory: 100 bytes left allow at most 5 frames.
    if (frames < 0 || static_cast<size_t>(frames) > in.remaining() / (DefFrame::kNameSize + 4)) return false;
    groups[g].frames.resize(static_cast<size_t>(frames));
    for (DefFrame& frame : groups[g].frames) frame.name = in.fixedString(DefFrame::kNameSize);
    for (int j = 0; j < frames; ++j) offsets[g].push_back(in.u32());
  }
  if (!in.ok()) return false;

  bool longHeaders = CSprite::FrameHeaderSize(type) == kLongFrameHeader;
  for (size_t g = 0; g < groups.size(); ++g) {
    for (size_t j = 0; j < groups[g].frames.size(); ++j) {
      DefFrame& frame = groups[g].frames[j];
      uint32_t offset = offsets[g][j];
      if (longHeaders) {
        if (offset > bytes.size() || bytes.size() - offset < kLongFrameHeader) return false;
        // The 32 bytes are known to be there and hold exactly the eight four-byte fields read
        // below, so this reader needs no ok() test.
        ByteReader header(bytes.subspan(offset, kLongFrameHeader));
        frame.dataSize = header.u32();
        frame.kind = header.i32();
        frame.fullWidth = header.i32();
        frame.fullHeight = header.i32();
        frame.storedWidth = header.i32();
        frame.storedHeight = header.i32();
        frame.left = header.i32();
        frame.top = header.i32();
        for (int value : {frame.fullWidth, frame.fullHeight, frame.storedWidth, frame.storedHeight, frame.left,
                          frame.top}) {
          if (!inRange(value)) return false;
        }
        if (frame.kind < 0 || frame.kind > 3 || !takeData(bytes, offset + uint32_t(kLongFrameHeader), frame)) {
          return false;
        }
      } else {
        // The short headers follow the group blocks one after another.
        frame.dataSize = in.u32();
        in.skip(4);
        // A short header has one size for both rectangles and no margins, so left and top keep
        // their zeros.
        frame.fullWidth = frame.storedWidth = in.i32();
        frame.fullHeight = frame.storedHeight = in.i32();
        frame.kind = 0;
        if (!in.ok() || !inRange(frame.storedWidth) || !inRange(frame.storedHeight) || !takeData(bytes, offset, frame)) {
          return false;
        }
      }
    }
  }
  return true;
}

void DefEntry::write(ByteWriter& out) const {
  out.i32(type);
  out.i32(width);
  out.i32(height);
  out.i32(static_cast<int32_t>(groups.size()));
  out.bytes(palette.data(), palette.size());

  bool longHeaders = CSprite::FrameHeaderSize(type) == kLongFrameHeader;
  size_t frameCount = 0;
  size_t position = kHeaderSize;
  for (const DefGroup& group : groups) {
    // A group of 2 frames takes 16 + 2 x 17 = 50 bytes, so as the only group it ends at 784 + 50 =
    // 834. With 10 data bytes a frame, long headers give offsets 834 and 876; short headers take
    // 32 bytes first and give 866 and 876.
    position += kGroupHeader + group.frames.size() * (DefFrame::kNameSize + 4);
    frameCount += group.frames.size();
  }
  // Where each frame's header (long) or data (short) goes.
  std::vector<uint32_t> offsets;
  if (!longHeaders) position += frameCount * kShortFrameHeader;
  for (const DefGroup& group : groups) {
    for (const DefFrame& frame : group.frames) {
      offsets.push_back(static_cast<uint32_t>(position));
      // Positions advance by the real length of data, while readers go by dataSize, so the two
      // must agree, with 0 standing for stored width x height.
      position += (longHeaders ? kLongFrameHeader : 0) + frame.data.size();
    }
  }

  size_t next = 0;
  for (const DefGroup& group : groups) {
    out.i32(group.index);
    out.i32(static_cast<int32_t>(group.frames.size()));
    out.zeros(8);
    for (const DefFrame& frame : group.frames) out.fixedString(frame.name, DefFrame::kNameSize);
    for (size_t j = 0; j < group.frames.size(); ++j) out.u32(offsets[next + j]);
    // offsets is one flat list over all groups; next is where the current group's part begins.
    next += group.frames.size();
  }
  for (const DefGroup& group : groups) {
    for (const DefFrame& frame : group.frames) {
      if (longHeaders) {
        out.u32(frame.dataSize);
        out.i32(frame.kind);
        out.i32(frame.fullWidth);
        out.i32(frame.fullHeight);
        out.i32(frame.storedWidth);
        out.i32(frame.storedHeight);
        out.i32(frame.left);
        out.i32(frame.top);
        out.bytes(frame.data);
      } else {
        out.u32(frame.dataSize);
        out.zeros(4);
        // Kind, full size and margins have no place in a short header and are dropped; reading
        // gives kind 0 and the stored size for both.
        out.i32(frame.storedWidth);
        out.i32(frame.storedHeight);
      }
    }
  }
  if (!longHeaders) {
    for (const DefGroup& group : groups) {
      for (const DefFrame& frame : group.frames) out.bytes(frame.data);
    }
  }
}
