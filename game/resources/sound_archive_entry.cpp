// The sound archive's index entries and the writer of whole archives, on
// their own so that the data kit can write archives without the reader.
#include "game/resources/sample.h"

#include "zanthe/byte_io.h"

bool SoundArchiveEntry::read(ByteReader& in) {
  name = in.fixedString(kNameSize);
  offset = in.u32();
  size = in.u32();
  return in.ok();
}

void SoundArchiveEntry::write(ByteWriter& out) const {
  out.fixedString(name, kNameSize);
  out.u32(offset);
  out.u32(size);
}

std::vector<uint8_t> BuildSoundArchive(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& files) {
  ByteWriter out;
  out.i32(static_cast<int32_t>(files.size()));
  uint32_t offset = static_cast<uint32_t>(4 + files.size() * SoundArchiveEntry::kSize);
  for (const auto& [name, bytes] : files) {
    SoundArchiveEntry{name, offset, static_cast<uint32_t>(bytes.size())}.write(out);
    offset += static_cast<uint32_t>(bytes.size());
  }
  for (const auto& file : files) out.bytes(file.second);
  return out.take();
}

