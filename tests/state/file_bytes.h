// Expected file bytes assembled field by field in the tests, little-endian
// as the formats lay them out, without the codecs under test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace state_testing {

struct FileBytes {
  std::vector<uint8_t> data;

  FileBytes& u8(uint32_t value) {
    data.push_back(static_cast<uint8_t>(value));
    return *this;
  }
  FileBytes& u16(uint32_t value) { return u8(value).u8(value >> 8); }
  FileBytes& u32(uint32_t value) { return u16(value).u16(value >> 16); }
  FileBytes& u64(uint64_t value) { return u32(static_cast<uint32_t>(value)).u32(static_cast<uint32_t>(value >> 32)); }
  FileBytes& zeros(size_t count) {
    data.insert(data.end(), count, 0);
    return *this;
  }
  FileBytes& raw(const std::string& text) {
    data.insert(data.end(), text.begin(), text.end());
    return *this;
  }
  // The scenario text form: a 32-bit length and the bytes.
  FileBytes& text32(const std::string& text) { return u32(static_cast<uint32_t>(text.size())).raw(text); }
  // The saved text form: a 16-bit length and the bytes.
  FileBytes& text16(const std::string& text) { return u16(static_cast<uint32_t>(text.size())).raw(text); }
  // A 48-bit mask as six bytes, bit i in byte i / 8.
  FileBytes& mask(uint64_t value) {
    for (int i = 0; i < 6; ++i) u8(static_cast<uint32_t>(value >> (8 * i)));
    return *this;
  }
  FileBytes& append(const FileBytes& other) {
    data.insert(data.end(), other.data.begin(), other.data.end());
    return *this;
  }
  size_t size() const { return data.size(); }
};

}  // namespace state_testing
