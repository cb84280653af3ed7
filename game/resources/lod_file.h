// LOD archives: one read-only file of named entries, each stored as is or
// as one zlib stream, behind a directory sorted by name. Reading goes
// through a cursor: select an entry by name, then read it front to back.
//
// Archives come from outside, so nothing in them is trusted: the directory
// must fit in the file, an entry whose data lies past the end of the file
// or whose name has no terminator is treated as absent, and an entry that
// does not inflate to exactly its size cannot be read.
#pragma once

#include "zanthe/byte_io.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct LodHeader {
  static constexpr size_t kSize = 92;
  static constexpr uint32_t kVersion = 500;

  uint8_t signature[4] = {'L', 'O', 'D', 0};
  uint32_t version = kVersion;
  uint32_t count = 0;
  uint8_t reserved[80] = {};

  bool read(ByteReader& in);
  void write(ByteWriter& out) const;
};

struct LodEntry {
  static constexpr size_t kSize = 32;
  static constexpr size_t kNameSize = 16;
  // Archive types the readers test.
  static constexpr uint32_t kTypeData = 1;
  static constexpr uint32_t kTypeText = 2;

  char name[kNameSize] = {};
  uint32_t offset = 0;
  uint32_t size = 0;        // length once inflated
  uint32_t type = 0;
  uint32_t packedSize = 0;  // length of the zlib stream; 0 = stored as is

  bool IsCompressed() const { return packedSize != 0; }
  bool HasTerminatedName() const;

  bool read(ByteReader& in);
  void write(ByteWriter& out) const;
};

// Case-insensitive comparison of a name with an entry's name, byte by byte
// after lower-casing in the C locale, as the directory is sorted.
int LodCompareName(const char* name, const LodEntry& entry);

enum LodResult : int {
  kLodNoError = 0,
  kLodNotOpened = 1,
  kLodEntryExists = 2,
  kLodChapterNotFound = 3,
  kLodItemNotFound = 4,
  kLodNoBuffer = 5,
};
const char* LodErrorText(int code);

class lodFile {
 public:
  lodFile() = default;
  ~lodFile();
  lodFile(const lodFile&) = delete;
  lodFile& operator=(const lodFile&) = delete;

  // 0 on success; 1 when the file cannot be opened or its header and
  // directory cannot be read whole (GetProblem says why).
  int LodOpen(const char* fileName);
  // As LodOpen, for the bytes of an archive held in memory; name stands for
  // the file in GetProblem.
  int LodOpenBytes(std::vector<uint8_t> bytes, const char* name);
  void LodClose();
  bool IsOpen() const { return open_; }

  // Null when the archive is closed or the name is missing (or its entry
  // is damaged).
  const LodEntry* LodGetEntry(const char* name);
  bool LodHasEntry(const char* name) { return LodGetEntry(name) != nullptr; }
  // Makes the entry the selected one, read from its start.
  bool LodSeekEntry(const char* name);
  // As LodSeekEntry; when the name is missing nothing stays selected.
  bool LodSelectEntry(const char* name);
  // Reads the next length bytes of the selected entry: 0, or -1 when the
  // archive is closed, nothing is selected, the read would pass the
  // entry's end or the entry's data cannot be read.
  int LodRead(void* buffer, size_t length);
  // The archive file's size in bytes; 0 when closed.
  uint64_t LodFileSize() const { return open_ ? fileSize_ : 0; }

  const std::string& GetProblem() const { return problem_; }
  const LodHeader& GetHeader() const { return header_; }
  size_t GetEntryCount() const { return directory_.size(); }
  const LodEntry& GetEntryAt(size_t index) const { return directory_[index]; }
  // The selected entry, or null.
  const LodEntry* GetSelectedEntry() const;

 private:
  // Leaves the index of the entry in [first, last) named name, or -1, in
  // lastFound_: bisection down to ranges of four, then a plain scan.
  void LodFindEntry(size_t first, size_t last, const char* name);
  int FindUsableEntry(const char* name);
  bool EntryFitsFile(const LodEntry& entry) const;
  bool InflateSelected();
  // Reads the header and the directory of the archive just made the source.
  int OpenSource(const char* name, uint64_t size);
  // length bytes from offset of the archive, from the file or from memory.
  bool ReadAt(uint64_t offset, void* buffer, size_t length);

  // The archive's bytes come from the file, or from memory when it is null.
  std::FILE* file_ = nullptr;
  std::vector<uint8_t> memory_;
  std::string fileName_;
  std::string problem_;
  bool open_ = false;
  uint64_t fileSize_ = 0;
  std::vector<uint8_t> inflated_;
  bool inflateFailed_ = false;
  int selected_ = -1;
  int64_t readPosition_ = -1;
  int lastFound_ = -1;
  LodHeader header_;
  std::vector<LodEntry> directory_;
};
