// Reading LOD archives through the select-then-read cursor.
#include "game/resources/lod_file.h"

#include "zanthe/compression.h"
#include "zanthe/no_case.h"

#include <sys/stat.h>

#include <cstring>

namespace {
// Deflate cannot expand data more than about 1032 times, so an entry that
// claims more than that of its stream is damaged; refusing it early keeps
// a forged size from turning into a huge allocation.
constexpr uint64_t kMaxInflateRatio = 1032;
}  // namespace

// Takes the fields in the order write puts them: 4 + 4 + 4 + 80 bytes make up kSize, 92.
bool LodHeader::read(ByteReader& in) {
  in.bytes(signature, sizeof signature);
  version = in.u32();
  count = in.u32();
  in.bytes(reserved, sizeof reserved);
  return in.ok();
}

void LodHeader::write(ByteWriter& out) const {
  out.bytes(signature, sizeof signature);
  out.u32(version);
  out.u32(count);
  out.bytes(reserved, sizeof reserved);
}

// A name that fills all 16 bytes fails, so the longest usable name has 15 characters.
bool LodEntry::HasTerminatedName() const { return std::memchr(name, '\0', kNameSize) != nullptr; }

bool LodEntry::read(ByteReader& in) {
  in.bytes(name, kNameSize);
  offset = in.u32();
  size = in.u32();
  type = in.u32();
  packedSize = in.u32();
  return in.ok();
}

void LodEntry::write(ByteWriter& out) const {
  out.bytes(name, kNameSize);
  out.u32(offset);
  out.u32(size);
  out.u32(type);
  out.u32(packedSize);
}

// The sign matters as well as zero: LodFindEntry goes to the lower half when the result is
// negative.
int LodCompareName(const char* name, const LodEntry& entry) {
  // Bounded by the field, so a name that fills all of it is still safe.
  return CompareNoCase(name, std::string_view(entry.name, strnlen(entry.name, LodEntry::kNameSize)));
}

const char* LodErrorText(int code) {
  switch (code) {
    case kLodNoError: return "LOD File: No Error";
    case kLodNotOpened: return "LOD File: no LOD file has been opened";
    case kLodEntryExists: return "LOD File: chapter or entry already exists";
    case kLodChapterNotFound: return "LOD File: chapter not found";
    case kLodItemNotFound: return "LOD File: item not found";
    case kLodNoBuffer: return "LOD File: IO buffer not set";
    default: return "LOD File: Not a valid error code.";
  }
}

lodFile::~lodFile() { LodClose(); }

int lodFile::LodOpen(const char* fileName) {
  LodClose();
  problem_.clear();
  std::FILE* file = std::fopen(fileName, "rb");
  struct stat info {};
  // Only a regular file will do, since the size taken here bounds every later read and ReadAt
  // seeks freely.
  if (!file || fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    if (file) std::fclose(file);
    problem_ = std::string(fileName) + ": cannot be opened";
    return kLodNotOpened;
  }
  // Set before OpenSource, which reads through it and closes it through LodClose on failure.
  file_ = file;
  return OpenSource(fileName, static_cast<uint64_t>(info.st_size));
}

int lodFile::LodOpenBytes(std::vector<uint8_t> bytes, const char* name) {
  LodClose();
  problem_.clear();
  // LodClose has left file_ null, which is what makes ReadAt use these bytes.
  memory_ = std::move(bytes);
  return OpenSource(name, memory_.size());
}

int lodFile::OpenSource(const char* name, uint64_t size) {
  // Must come first, as ReadAt checks each request against it.
  fileSize_ = size;
  // The signature and version are not checked; the header and the whole
  // directory must be there.
  uint8_t headerBytes[LodHeader::kSize];
  LodHeader header;
  bool good = ReadAt(0, headerBytes, sizeof headerBytes);
  if (good) {
    ByteReader in(headerBytes, sizeof headerBytes);
    good = header.read(in);
  }
  // Worked out in 64 bits and tested before the directory is allocated, so a huge count cannot
  // wrap or claim memory the archive does not back. A count of 1000 needs 92 + 32000 = 32092
  // bytes.
  if (!good || LodHeader::kSize + uint64_t{header.count} * LodEntry::kSize > size) {
    problem_ = std::string(name) + ": the header or the directory is cut short";
    LodClose();
    return kLodNotOpened;
  }

  std::vector<uint8_t> directoryBytes(size_t{header.count} * LodEntry::kSize);
  if (!ReadAt(LodHeader::kSize, directoryBytes.data(), directoryBytes.size())) {
    problem_ = std::string(name) + ": the directory cannot be read";
    LodClose();
    return kLodNotOpened;
  }
  ByteReader in(directoryBytes);
  std::vector<LodEntry> directory(header.count);
  for (LodEntry& entry : directory) entry.read(in);

  fileName_ = name;
  header_ = header;
  directory_ = std::move(directory);
  open_ = true;
  return kLodNoError;
}

bool lodFile::ReadAt(uint64_t offset, void* buffer, size_t length) {
  // Subtracting instead of adding avoids overflow: with 100 bytes, offset 90 and length 20, 20 >
  // 10 refuses the read.
  if (offset > fileSize_ || length > fileSize_ - offset) return false;
  if (length == 0) return true;
  if (!file_) {
    std::memcpy(buffer, memory_.data() + offset, length);
    return true;
  }
  return std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 && std::fread(buffer, 1, length, file_) == length;
}

// Releases the source even when open_ is false, because OpenSource calls this before setting
// open_. problem_ is left alone so that the reason for a failed open survives.
void lodFile::LodClose() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  memory_.clear();
  memory_.shrink_to_fit();
  fileSize_ = 0;
  if (!open_) return;
  directory_.clear();
  open_ = false;
  selected_ = -1;
  readPosition_ = -1;
  inflated_.clear();
  inflateFailed_ = false;
}

// Relies on the directory being sorted in the order of LodCompareName. With duplicate names it
// returns whichever one it meets first, not necessarily the lowest index.
void lodFile::LodFindEntry(size_t first, size_t last, const char* name) {
  lastFound_ = -1;
  while (first != last) {
    size_t middle = first + (last - first) / 2;
    int order = LodCompareName(name, directory_[middle]);
    if (order == 0) {
      lastFound_ = static_cast<int>(middle);
      return;
    }
    // The scan also guarantees an end: first = middle keeps the middle entry, so a range of one
    // would never shrink. Looking for index 9 of 10, the range goes [5, 10), [7, 10), and is then
    // scanned.
    if (last - first <= 4) {
      for (size_t i = first; i < last; ++i) {
        if (LodCompareName(name, directory_[i]) == 0) {
          lastFound_ = static_cast<int>(i);
          return;
        }
      }
      return;
    }
    if (order < 0) {
      last = middle;
    } else {
      first = middle;
    }
  }
}

bool lodFile::EntryFitsFile(const LodEntry& entry) const {
  if (!entry.HasTerminatedName()) return false;
  uint64_t stored = entry.IsCompressed() ? entry.packedSize : entry.size;
  // The sum is taken in 64 bits, so a large offset cannot wrap round to a small one.
  if (uint64_t{entry.offset} + stored > fileSize_) return false;
  return !entry.IsCompressed() || uint64_t{entry.size} <= uint64_t{entry.packedSize} * kMaxInflateRatio;
}

int lodFile::FindUsableEntry(const char* name) {
  if (!open_ || !name) return -1;
  LodFindEntry(0, directory_.size(), name);
  if (lastFound_ < 0 || !EntryFitsFile(directory_[static_cast<size_t>(lastFound_)])) return -1;
  return lastFound_;
}

// The pointer leads into directory_, so it lasts only until the archive is closed or another is
// opened. The cursor does not move.
const LodEntry* lodFile::LodGetEntry(const char* name) {
  int index = FindUsableEntry(name);
  return index < 0 ? nullptr : &directory_[static_cast<size_t>(index)];
}

// On failure the earlier selection and its read position stay as they were.
bool lodFile::LodSeekEntry(const char* name) {
  int index = FindUsableEntry(name);
  if (index < 0) return false;
  selected_ = index;
  readPosition_ = 0;
  // LodRead inflates only when this buffer is empty at position 0, so data of the previous entry
  // must go.
  inflated_.clear();
  inflated_.shrink_to_fit();
  inflateFailed_ = false;
  return true;
}

bool lodFile::LodSelectEntry(const char* name) {
  if (LodSeekEntry(name)) return true;
  selected_ = -1;
  readPosition_ = -1;
  return false;
}

const LodEntry* lodFile::GetSelectedEntry() const {
  return open_ && selected_ >= 0 ? &directory_[static_cast<size_t>(selected_)] : nullptr;
}

bool lodFile::InflateSelected() {
  const LodEntry& entry = directory_[static_cast<size_t>(selected_)];
  std::vector<uint8_t> packed(entry.packedSize);
  if (!ReadAt(entry.offset, packed.data(), packed.size()) || !zlibUncompress(packed, entry.size, inflated_)) {
    inflated_.clear();
    // Remembered so that later reads fail at once; selecting an entry again clears it.
    inflateFailed_ = true;
    return false;
  }
  return true;
}

int lodFile::LodRead(void* buffer, size_t length) {
  const LodEntry* entry = GetSelectedEntry();
  if (!entry || inflateFailed_) return -1;
  // The position never passes the size, so the subtraction cannot wrap. At position 60 of 100, 40
  // bytes can be read and 41 are refused whole.
  if (length > entry->size - static_cast<uint64_t>(readPosition_)) return -1;
  if (length == 0) return 0;
  if (!entry->IsCompressed()) {
    // Positioned each time, so nothing else that moves the file can make a
    // read land outside the entry.
    if (!ReadAt(entry->offset + static_cast<uint64_t>(readPosition_), buffer, length)) return -1;
  } else {
    // The first read that asks for any bytes inflates the whole entry; later reads copy from the
    // buffer.
    if (readPosition_ == 0 && inflated_.empty() && !InflateSelected()) return -1;
    std::memcpy(buffer, inflated_.data() + readPosition_, length);
  }
  // Reached only after a successful read, so a failed one leaves the position unchanged.
  readPosition_ += static_cast<int64_t>(length);
  return 0;
}
