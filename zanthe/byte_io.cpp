// Bounds-checked byte reader and writer.
#include "zanthe/byte_io.h"

#include <bit>
#include <cstring>

// Moves a cursor through a byte span and appends fields to a growing buffer. Reads check the room
// left before they touch the data; a failed check clears ok_ and leaves position_ where it was.
// The string readers and sub() are built on take(), so they inherit its empty view on failure.
// seek() checks against the whole buffer instead, and the position just past the last byte is
// allowed.
bool ByteReader::seek(size_t position) {
  if (!ok_ || position > data_.size()) {
    ok_ = false;
    return false;
  }
  position_ = position;
  return true;
}

bool ByteReader::skip(size_t count) {
  if (!need(count)) return false;
  position_ += count;
  return true;
}

float ByteReader::f32() { return std::bit_cast<float>(u32()); }

bool ByteReader::bytes(void* out, size_t count) {
  if (!need(count)) {
    if (count) std::memset(out, 0, count);
    return false;
  }
  if (count) std::memcpy(out, data_.data() + position_, count);
  position_ += count;
  return true;
}

std::span<const uint8_t> ByteReader::take(size_t count) {
  if (!need(count)) return {};
  auto view = data_.subspan(position_, count);
  position_ += count;
  return view;
}

std::string ByteReader::fixedString(size_t width) {
  auto field = take(width);
  size_t length = 0;
  while (length < field.size() && field[length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(field.data()), length);
}

std::string ByteReader::endedString(size_t width) {
  std::string text = fixedString(width);
  // Without a NUL, a 4-byte field "ABCD" becomes "ABC"; a shorter text is left as it is.
  if (width > 0 && text.size() > width - 1) text.resize(width - 1);
  return text;
}

std::string ByteReader::string16(size_t maxLength) {
  size_t length = u16();
  // Failing first makes the take() below return an empty view, so an oversized length yields an
  // empty string.
  if (length > maxLength) fail();
  auto text = take(length);
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::string ByteReader::string32(size_t maxLength) {
  size_t length = u32();
  if (length > maxLength) fail();
  auto text = take(length);
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

ByteReader ByteReader::sub(size_t count) {
  auto view = take(count);
  ByteReader reader(view, order_);
  // An empty view alone would make a reader that is still ok, so the failure is handed on.
  if (!ok_) reader.fail();
  return reader;
}

void ByteWriter::unsignedValue(uint64_t value, size_t width, ByteOrder order) {
  for (size_t i = 0; i < width; ++i) {
    // For 0x1234 in two bytes, Little shifts by 0 then 8 and writes 34 12; Big shifts by 8 then 0
    // and writes 12 34.
    size_t shift = order == ByteOrder::Little ? 8 * i : 8 * (width - 1 - i);
    data_.push_back(static_cast<uint8_t>(value >> shift));
  }
}

void ByteWriter::patch(size_t at, uint64_t value, size_t width) {
  // Subtracting from the size avoids an overflow in at + width. A patch that does not fit changes
  // nothing and leaves ok() as it was.
  if (at > data_.size() || width > data_.size() - at) return;
  for (size_t i = 0; i < width; ++i) {
    size_t shift = order_ == ByteOrder::Little ? 8 * i : 8 * (width - 1 - i);
    data_[at + i] = static_cast<uint8_t>(value >> shift);
  }
}

void ByteWriter::patchU32(size_t at, uint32_t value) { patch(at, value, 4); }

void ByteWriter::f32(float value) { u32(std::bit_cast<uint32_t>(value)); }

void ByteWriter::bytes(const void* data, size_t count) {
  if (count == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  data_.insert(data_.end(), bytes, bytes + count);
}

void ByteWriter::fixedString(std::string_view text, size_t width, bool terminated) {
  // The test for width 0 keeps width - 1 from wrapping round. With width 4, "ABCDE" is cut to
  // "ABC" and one NUL follows.
  size_t room = terminated && width > 0 ? width - 1 : width;
  size_t length = text.size() < room ? text.size() : room;
  bytes(text.data(), length);
  zeros(width - length);
}

void ByteWriter::string16(std::string_view text) {
  size_t length = text.size() > 0xFFFF ? 0xFFFF : text.size();
  u16(static_cast<uint16_t>(length));
  bytes(text.data(), length);
}

void ByteWriter::string32(std::string_view text) {
  size_t length = text.size() > 0xFFFFFFFFu ? 0xFFFFFFFFu : text.size();
  u32(static_cast<uint32_t>(length));
  bytes(text.data(), length);
}
