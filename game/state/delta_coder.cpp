/*
 * Encodes one byte sequence as its difference to another and rebuilds it from that difference. The
 * encoder walks both sequences at once, writing a copy record where they agree and a literal
 * record where they differ, up to the next place where 16 bytes match. The decoder replays the
 * records with the same base position, so both must move it by identical rules. Both sides need
 * the same base, as the stream carries no check of it.
 */
#include "game/state/delta_coder.h"

#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstring>

namespace {

// The bytes compared to find where base and data agree again, and the
// size of a search window on each side.
constexpr size_t kResyncRun = 16;
// Both windows step on together, so a match is found only where the two sides have shifted by at
// most 63 bytes against each other.
constexpr size_t kResyncWindow = 64;

struct advance {
  size_t base = 0;
  size_t data = 0;
};

// Where base and data agree again over 16 bytes, searched in windows of
// 64 offsets on each side, starting one byte past b and n; none when a
// window reaches the end of either.
std::optional<advance> findResync(std::span<const uint8_t> base, std::span<const uint8_t> data, size_t b, size_t n) {
  // Starting past b and n makes each advance at least 1, so the encoder makes progress. With one
  // byte inserted into data at b = n = 10, base[11] meets data[12] and the result is {1, 2}.
  for (size_t baseStart = b + 1, dataStart = n + 1;; baseStart += kResyncWindow, dataStart += kResyncWindow) {
    for (size_t i = 0; i < kResyncWindow; ++i) {
      for (size_t j = 0; j < kResyncWindow; ++j) {
        // Ends the whole search, not just this pair. That costs only size, since the encoder then
        // stores the rest as one literal.
        if (baseStart + j + kResyncRun >= base.size() || dataStart + i + kResyncRun >= data.size()) return {};
        if (std::memcmp(&data[dataStart + i], &base[baseStart + j], kResyncRun) == 0) {
          return advance{baseStart + j - b, dataStart + i - n};
        }
      }
    }
  }
}

void writeHead(ByteWriter& writer, size_t length, size_t baseAdvance, uint8_t kind) {
  writer.i32(static_cast<int32_t>(length));
  writer.i32(static_cast<int32_t>(baseAdvance));
  writer.u8(kind);
  writer.zeros(3);
}

}  // namespace

std::vector<uint8_t> DeltaEncode(std::span<const uint8_t> base, std::span<const uint8_t> data) {
  ByteWriter writer(ByteOrder::Little);
  writer.u32(static_cast<uint32_t>(data.size()));
  size_t b = 0, n = 0;
  for (;;) {
    size_t same = 0;
    while (b + same < base.size() && n + same < data.size() && base[b + same] == data[n + same]) ++same;
    if (same > 0) {
      // The base advance stays 0 because the decoder moves a copy's base position by its length.
      writeHead(writer, same, 0, kDeltaCopy);
      b += same;
      n += same;
      continue;
    }
    const std::optional<advance> resync = findResync(base, data, b, n);
    if (!resync) break;
    writeHead(writer, resync->data, resync->base, kDeltaLiteral);
    writer.bytes(data.subspan(n, resync->data));
    b += resync->base;
    n += resync->data;
  }
  // Closes the stream even when nothing is left: identical non-empty inputs give 4 + 12 + 12 = 28
  // bytes, the last head being an empty literal.
  writeHead(writer, data.size() - n, 0, kDeltaLiteral);
  writer.bytes(data.subspan(n));
  return writer.take();
}

std::optional<std::vector<uint8_t>> DeltaDecode(std::span<const uint8_t> stream, std::span<const uint8_t> base,
                                                size_t maxLength) {
  ByteReader reader(stream, ByteOrder::Little);
  const uint32_t length = reader.u32();
  // Tested before the reserve, so a damaged length can't ask for more than maxLength bytes.
  if (!reader.ok() || length > maxLength) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(length);
  size_t b = 0;
  while (out.size() < length) {
    const int32_t recordLength = reader.i32();
    const int32_t baseAdvance = reader.i32();
    const uint8_t kind = reader.u8();
    reader.skip(3);
    if (!reader.ok() || recordLength < 0 || baseAdvance < 0) return std::nullopt;
    const size_t count = static_cast<size_t>(recordLength);
    if (count > length - out.size()) return std::nullopt;
    if (kind == kDeltaCopy) {
      // A literal's advance may have moved b past the base, so b is tested first; otherwise the
      // subtraction would wrap around.
      if (b > base.size() || count > base.size() - b) return std::nullopt;
      out.insert(out.end(), base.begin() + static_cast<ptrdiff_t>(b), base.begin() + static_cast<ptrdiff_t>(b + count));
      b += count;
    } else if (kind == kDeltaLiteral) {
      if (count > reader.remaining()) return std::nullopt;
      const size_t at = reader.position();
      out.insert(out.end(), stream.begin() + static_cast<ptrdiff_t>(at),
                 stream.begin() + static_cast<ptrdiff_t>(at + count));
      reader.skip(count);
      b += static_cast<size_t>(baseAdvance);
    } else {
      return std::nullopt;
    }
  }
  return out;
}
