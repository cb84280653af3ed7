// A map position packed into 24 bits, as cells, lists and saved games keep
// it: x in bits 0-9, y in bits 10-19, level in bits 20-23, each field
// signed. No position is x = y = -1 (all ten bits set).
#pragma once

#include <cstdint>

class ByteReader;
class ByteWriter;

struct mapPoint {
  static constexpr int kSavedSize = 3;

  uint32_t bits = 0;  // only the low 24 bits are used

  static mapPoint Pack(int x, int y, int level) {
    mapPoint point;
    point.bits = (static_cast<uint32_t>(x) & 0x3FF) | ((static_cast<uint32_t>(y) & 0x3FF) << 10) |
                 ((static_cast<uint32_t>(level) & 0xF) << 20);
    return point;
  }
  // x = y = -1; the level field keeps the given value.
  static mapPoint None(int level = 15) { return Pack(-1, -1, level); }

  int x() const { return signExtend(bits & 0x3FF, 10); }
  int y() const { return signExtend((bits >> 10) & 0x3FF, 10); }
  int level() const { return signExtend((bits >> 20) & 0xF, 4); }
  bool IsNone() const { return (bits & 0xFFFFF) == 0xFFFFF; }

  bool operator==(const mapPoint& other) const { return bits == other.bits; }

  // The three bytes, low byte first; read is false on a short read.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;

 private:
  static int signExtend(uint32_t value, int width) {
    const uint32_t sign = 1u << (width - 1);
    return static_cast<int>(value ^ sign) - static_cast<int>(sign);
  }
};
