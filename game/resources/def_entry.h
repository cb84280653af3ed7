// The DEF entry of the sprite archive: a header with the sprite's type,
// size and palette, group blocks naming their frames, and the frames with
// their headers and data. Read whole and checked against its own length;
// written by the data kit and the tests.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ByteWriter;
class CSpriteFrame;

struct DefFrame {
  static constexpr size_t kNameSize = 13;  // 12 characters and a NUL
  std::string name;
  int kind = 0;
  int fullWidth = 0;
  int fullHeight = 0;
  int storedWidth = 0;
  int storedHeight = 0;
  int left = 0;
  int top = 0;
  // The bytes a frame is built from (the stored rectangle's image size
  // when the header's data size is 0).
  std::vector<uint8_t> data;
  // The header's data size as written: 0 means "the image size".
  uint32_t dataSize = 0;

  // The frame as a DEF holds it, for writers.
  static DefFrame Of(const CSpriteFrame& frame);
};

struct DefGroup {
  int index = 0;
  std::vector<DefFrame> frames;
};

struct DefEntry {
  static constexpr size_t kHeaderSize = 16 + 768;

  int type = 0;
  int width = 0;
  int height = 0;
  std::array<uint8_t, 768> palette{};  // red, green, blue
  std::vector<DefGroup> groups;

  // Fails for anything that does not fit the entry or the type: a group
  // index outside the type's groups or given twice, counts and offsets
  // past the end, sizes out of range, frame data that is not well formed.
  bool read(std::span<const uint8_t> bytes);
  // Frames of 32-byte-header types are written behind the group blocks in
  // group and frame order; 16-byte types get their headers there and their
  // data behind them.
  void write(ByteWriter& out) const;
};
