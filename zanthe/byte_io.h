// The one bounds-checked reader and writer through which every file and wire
// record of both programs goes, field by field, in its format's byte order.
//
// A reader never reads past its buffer: the first read that would is a
// failure, it yields zero, and every later read fails too, so a codec can
// read all its fields and check ok() once at the end. A writer fails only
// when a codec says it cannot write its record; the caller checks ok()
// once, after writing everything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class ByteOrder { Little, Big };

// A four-character type code with its first character in the most
// significant byte: FourCC("pref") is 0x70726566.
constexpr uint32_t FourCC(const char (&code)[5]) {
  return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(code[3]));
}

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const uint8_t> data, ByteOrder order = ByteOrder::Little)
      : data_(data), order_(order) {}
  ByteReader(const void* data, size_t size, ByteOrder order = ByteOrder::Little)
      : data_(static_cast<const uint8_t*>(data), size), order_(order) {}

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  // Marks the reader failed, for a codec that finds a value out of range.
  void fail() { ok_ = false; }

  size_t size() const { return data_.size(); }
  size_t position() const { return position_; }
  size_t remaining() const { return ok_ ? data_.size() - position_ : 0; }
  bool atEnd() const { return position_ == data_.size(); }
  ByteOrder order() const { return order_; }

  bool seek(size_t position);
  bool skip(size_t count);

  uint8_t u8() { return need(1) ? data_[position_++] : 0; }
  int8_t i8() { return static_cast<int8_t>(u8()); }
  uint16_t u16() { return order_ == ByteOrder::Little ? u16le() : u16be(); }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  uint32_t u32() { return order_ == ByteOrder::Little ? u32le() : u32be(); }
  int32_t i32() { return static_cast<int32_t>(u32()); }
  uint64_t u64() { return order_ == ByteOrder::Little ? u64le() : u64be(); }
  int64_t i64() { return static_cast<int64_t>(u64()); }
  uint16_t u16le() { return static_cast<uint16_t>(unsignedValue<2, ByteOrder::Little>()); }
  uint16_t u16be() { return static_cast<uint16_t>(unsignedValue<2, ByteOrder::Big>()); }
  uint32_t u32le() { return static_cast<uint32_t>(unsignedValue<4, ByteOrder::Little>()); }
  uint32_t u32be() { return static_cast<uint32_t>(unsignedValue<4, ByteOrder::Big>()); }
  uint64_t u64le() { return unsignedValue<8, ByteOrder::Little>(); }
  uint64_t u64be() { return unsignedValue<8, ByteOrder::Big>(); }
  float f32();

  // Copies count bytes into out; on failure out is zero-filled.
  bool bytes(void* out, size_t count);
  // A view of the next count bytes (empty on failure).
  std::span<const uint8_t> take(size_t count);
  // A field of width bytes holding text up to its first NUL (or all of it).
  std::string fixedString(size_t width);
  // A field of width bytes holding a NUL-ended text: the text up to its
  // first NUL, cut to width - 1 characters when the field holds no NUL.
  std::string endedString(size_t width);
  // A 16-bit or 32-bit length, then that many bytes. A length above
  // maxLength fails the reader instead of allocating it.
  std::string string16(size_t maxLength = 0xFFFF);
  std::string string32(size_t maxLength);
  // A reader over the next count bytes; this reader moves past them.
  ByteReader sub(size_t count);

 private:
  // The field readers are inline: a map or a saved game reads hundreds of
  // thousands of them, and each is only a bounds check and a few bytes.
  bool need(size_t count) {
    if (ok_ && count <= data_.size() - position_) return true;
    ok_ = false;
    return false;
  }
  template <size_t Width, ByteOrder Order>
  uint64_t unsignedValue() {
    if (!need(Width)) return 0;
    const uint8_t* field = data_.data() + position_;
    uint64_t value = 0;
    for (size_t i = 0; i < Width; ++i) value = (value << 8) | field[Order == ByteOrder::Little ? Width - 1 - i : i];
    position_ += Width;
    return value;
  }

  std::span<const uint8_t> data_;
  size_t position_ = 0;
  ByteOrder order_ = ByteOrder::Little;
  bool ok_ = true;
};

class ByteWriter {
 public:
  explicit ByteWriter(ByteOrder order = ByteOrder::Little) : order_(order) {}

  bool ok() const { return ok_; }
  // Marks the writer failed for good, for a codec whose record does not fit
  // its format (a count beyond its field); what is written stays unusable.
  void fail() { ok_ = false; }

  void u8(uint8_t value) { data_.push_back(value); }
  void i8(int8_t value) { u8(static_cast<uint8_t>(value)); }
  void u16(uint16_t value) { unsignedValue(value, 2, order_); }
  void i16(int16_t value) { u16(static_cast<uint16_t>(value)); }
  void u32(uint32_t value) { unsignedValue(value, 4, order_); }
  void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
  void u64(uint64_t value) { unsignedValue(value, 8, order_); }
  void i64(int64_t value) { u64(static_cast<uint64_t>(value)); }
  void u16le(uint16_t value) { unsignedValue(value, 2, ByteOrder::Little); }
  void u16be(uint16_t value) { unsignedValue(value, 2, ByteOrder::Big); }
  void u32le(uint32_t value) { unsignedValue(value, 4, ByteOrder::Little); }
  void u32be(uint32_t value) { unsignedValue(value, 4, ByteOrder::Big); }
  void u64le(uint64_t value) { unsignedValue(value, 8, ByteOrder::Little); }
  void u64be(uint64_t value) { unsignedValue(value, 8, ByteOrder::Big); }
  void f32(float value);

  void bytes(const void* data, size_t count);
  void bytes(std::span<const uint8_t> data) { bytes(data.data(), data.size()); }
  void zeros(size_t count) { data_.insert(data_.end(), count, 0); }
  // Exactly width bytes: the text cut to fit, padded with NULs. With
  // terminated, at least the last byte is a NUL.
  void fixedString(std::string_view text, size_t width, bool terminated = true);
  // Length-prefixed texts; a text longer than the prefix can count is cut.
  void string16(std::string_view text);
  void string32(std::string_view text);

  // Overwrites bytes already written (a length known only at the end).
  void patchU32(size_t at, uint32_t value);

  size_t size() const { return data_.size(); }
  const std::vector<uint8_t>& data() const { return data_; }
  std::vector<uint8_t> take() { return std::move(data_); }

 private:
  void unsignedValue(uint64_t value, size_t width, ByteOrder order);
  void patch(size_t at, uint64_t value, size_t width);

  std::vector<uint8_t> data_;
  ByteOrder order_;
  bool ok_ = true;
};
