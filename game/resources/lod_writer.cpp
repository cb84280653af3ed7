// Building LOD archives field by field.
#include "game/resources/lod_writer.h"

#include "game/resources/lod_file.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"
#include "zanthe/file_io.h"

#include <algorithm>
#include <cstring>

namespace {
// The copy has no bound of its own, so callers must pass a name that fits the entry's name field:
// Add refuses longer ones and Contains cuts them first.
LodEntry namedEntry(const std::string& name) {
  LodEntry entry;
  std::memcpy(entry.name, name.data(), name.size());
  return entry;
}

bool sortsBefore(const std::string& a, const std::string& b) { return LodCompareName(a.c_str(), namedEntry(b)) < 0; }
}  // namespace

bool LodWriter::Contains(const std::string& name) const {
  // Cut so that the copy in namedEntry fits even when a caller asks about a name too long for Add.
  LodEntry probe = namedEntry(name.substr(0, LodEntry::kNameSize - 1));
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Source& s) { return LodCompareName(s.name.c_str(), probe) == 0; });
}

bool LodWriter::Add(const std::string& name, uint32_t archiveType, std::span<const uint8_t> bytes, bool compress) {
  // A zero byte inside the name is refused because the comparisons go through c_str(), which would
  // stop there. Contains comes last, so it sees only names that passed the other tests.
  if (name.empty() || name.size() >= LodEntry::kNameSize || name.find('\0') != std::string::npos || Contains(name)) {
    return false;
  }
  entries_.push_back({name, archiveType, std::vector<uint8_t>(bytes.begin(), bytes.end()), compress});
  return true;
}

std::vector<uint8_t> LodWriter::Build() const {
  std::vector<const Source*> order;
  // Sorting pointers leaves the payloads where they are, and entries_ keeps its insertion order.
  for (const Source& s : entries_) order.push_back(&s);
  std::sort(order.begin(), order.end(), [](const Source* a, const Source* b) { return sortsBefore(a->name, b->name); });

  std::vector<LodEntry> directory;
  std::vector<std::vector<uint8_t>> payloads;
  // Data starts right after the header and the full directory, so the entry count must be settled
  // before the first offset. With payloads of 100 and 40 stored bytes, the second entry's offset
  // is the first's plus 100.
  uint32_t offset = static_cast<uint32_t>(LodHeader::kSize + order.size() * LodEntry::kSize);
  for (const Source* s : order) {
    LodEntry entry = namedEntry(s->name);
    entry.offset = offset;
    // This is the unpacked length even for a compressed entry; packedSize is set only when the
    // data is compressed.
    entry.size = static_cast<uint32_t>(s->bytes.size());
    entry.type = s->type;
    if (s->compress) {
      payloads.push_back(zlibCompress(s->bytes, 6));
      entry.packedSize = static_cast<uint32_t>(payloads.back().size());
    } else {
      payloads.push_back(s->bytes);
    }
    offset += static_cast<uint32_t>(payloads.back().size());
    directory.push_back(entry);
  }

  ByteWriter out;
  LodHeader header;
  header.count = static_cast<uint32_t>(directory.size());
  header.write(out);
  for (const LodEntry& entry : directory) entry.write(out);
  // Payloads must follow in directory order with nothing between them, since the offsets were
  // summed that way.
  for (const auto& payload : payloads) out.bytes(payload);
  return out.take();
}

bool LodWriter::WriteFile(const std::string& path, std::string* error) const {
  return writeFileAtomically(path, Build(), 0644, error);
}
