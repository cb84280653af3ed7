// The scenario and saved-game text forms.
#include "game/state/file_texts.h"

#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstdint>

namespace {

// The text of a field of n bytes: up to the first NUL, cut to what the
// saved form can hold.
bool takeText(ByteReader& reader, size_t length, std::string& text) {
  const std::span<const uint8_t> bytes = reader.take(length);
  if (!reader.ok()) return false;
  const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
  const size_t kept = std::min(static_cast<size_t>(end - bytes.begin()), kMaxFileTextLength);
  text.assign(reinterpret_cast<const char*>(bytes.data()), kept);
  return true;
}

}  // namespace

namespace {
constexpr int32_t kLongestText32 = 65534;
}  // namespace

int ReadString32(ByteReader& reader, std::string& text) {
  text.clear();
  const int32_t length = reader.i32();
  if (!reader.ok()) return -1;
  if (length < 1 || length > kLongestText32) return length;
  return takeText(reader, static_cast<size_t>(length), text) ? length : -1;
}

void WriteString32(ByteWriter& writer, std::string_view text) {
  // A longer text would be read back as an empty one followed by its bytes.
  if (text.size() > static_cast<size_t>(kLongestText32)) {
    writer.fail();
    return;
  }
  writer.u32(static_cast<uint32_t>(text.size()));
  writer.bytes(text.data(), text.size());
}

int ReadString16(ByteReader& reader, std::string& text) {
  text.clear();
  const int16_t length = reader.i16();
  if (!reader.ok()) return -1;
  if (length <= 0) return length;
  return takeText(reader, static_cast<size_t>(length), text) ? length : -1;
}

int WriteString16(ByteWriter& writer, std::string_view text) {
  if (text.size() > kMaxFileTextLength) writer.fail();
  const size_t length = std::min(text.size(), kMaxFileTextLength);
  writer.u16(static_cast<uint16_t>(length));
  writer.bytes(text.data(), length);
  return static_cast<int>(length);
}
