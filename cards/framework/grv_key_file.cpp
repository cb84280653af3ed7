// The keyed record file: format checks, look-up, writes, table growth,
// compaction and the conversion of version-0 files.
#include "cards/framework/grv_key_file.h"

#include "zanthe/byte_io.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Stores records, keyed by type and id, in one file made of a header, an entry table and data
// slots. Open locks the file, loads and checks the table, converts version 0 and reads every
// record once; the lock lasts until Close. Look-ups search the in-memory table, whose first
// recordCount_ entries must stay sorted, while the entries after them are spare. Changes write the
// data block first, then the table and header through CommitTableAndHeader. Replaced or moved
// blocks remain as dead space until Compress rewrites the file.
constexpr uint16_t kCurrentVersion = 0xFFFF;
constexpr int32_t kEntryBytes = static_cast<int32_t>(GRVKeyEntry::kBytes);

// With a 12-byte header and 16-byte entries, 10 entries end at 12 + 160 = 172, where the first
// data block may start.
int32_t tableEndFor(int32_t headerBytes, int64_t entries) {
  return static_cast<int32_t>(headerBytes + kEntryBytes * entries);
}

// A type as the traces print it: its four bytes in memory order (the
// order they have in the file), so 'pref' reads "ferp". Unprintable bytes of a damaged file become '?'.
std::string typeInMemoryOrder(int32_t type) {
  std::string text(4, '?');
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>((static_cast<uint32_t>(type) >> (8 * i)) & 0xFF);
    if (c >= 0x20 && c < 0x7F) text[static_cast<size_t>(i)] = c;
  }
  return text;
}

}  // namespace

// The order of these fields is the file layout, 4 + 4 + 4 + 2 + 2 = 16 bytes, and must match
// write.
bool GRVKeyEntry::read(ByteReader& in) {
  offset = in.i32();
  size = in.i32();
  type = in.i32();
  id = in.i16();
  reserved = in.u16();
  return in.ok();
}

void GRVKeyEntry::write(ByteWriter& out) const {
  out.i32(offset);
  out.i32(size);
  out.i32(type);
  out.i16(id);
  out.u16(reserved);
}

// Both comparisons are signed, so id -1 comes before id 0. Find, SortTable and GetID all depend on
// this one order.
bool GRVKeyLess(const GRVKeyEntry& a, const GRVKeyEntry& b) {
  if (a.type != b.type) return a.type < b.type;
  return a.id < b.id;
}

// ---------------------------------------------------------------------------
// POSIX calls

int GRVFileIo::Open(const char* path, int flags, unsigned mode) { return ::open(path, flags | O_CLOEXEC, mode); }
int GRVFileIo::Close(int fd) { return ::close(fd); }

// Retries when a signal interrupts the call. It may still return fewer bytes than asked, which
// ReadAt handles by looping.
long GRVFileIo::Read(int fd, void* buffer, size_t count) {
  ssize_t got;
  do {
    got = ::read(fd, buffer, count);
  } while (got < 0 && errno == EINTR);
  return got;
}

long GRVFileIo::Write(int fd, const void* buffer, size_t count) {
  ssize_t put;
  do {
    put = ::write(fd, buffer, count);
  } while (put < 0 && errno == EINTR);
  return put;
}

int64_t GRVFileIo::Seek(int fd, int64_t offset, int whence) { return ::lseek(fd, offset, whence); }
int GRVFileIo::Truncate(int fd, int64_t length) { return ::ftruncate(fd, length); }
int GRVFileIo::Sync(int fd) { return ::fsync(fd); }

// With LOCK_NB a lock held elsewhere comes back at once as EWOULDBLOCK; only an interrupted call
// is repeated.
int GRVFileIo::Lock(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

int64_t GRVFileIo::Length(int fd) {
  struct stat info{};
  // Answering -1 for anything but a regular file makes Open refuse folders and devices.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return info.st_size;
}

int GRVFileIo::Rename(const char* from, const char* to) { return std::rename(from, to); }

GRVFileIo& GRVFileIo::Posix() {
  static GRVFileIo io;
  return io;
}

// ---------------------------------------------------------------------------
// Life cycle

GRVKeyFile::GRVKeyFile() : io_(&GRVFileIo::Posix()) {}

GRVKeyFile::~GRVKeyFile() { Close(); }

// A slot has at least 16 bytes and is rounded up to a multiple of 4: size 5 gives 16, 17 gives 20
// and 20 stays 20.
int32_t GRVKeyFile::SlotLength(int32_t size) {
  int32_t length = std::max<int32_t>(size, 16);
  return (length + 3) & ~3;
}

// Closing the descriptor also gives up the lock. Resetting the fields lets the object be opened
// again, and a second call finds fd_ at -1 and closes nothing.
GRVErr GRVKeyFile::Close() {
  if (fd_ >= 0 && io_->Close(fd_) != 0) g_warning("Failed to close file descriptor.");
  fd_ = -1;
  writable_ = false;
  tableLoaded_ = false;
  table_.clear();
  recordCount_ = 0;
  tableEnd_ = 0;
  version_ = 0;
  oldFormatOnDisk_ = false;
  return kGRVNoErr;
}

GRVErr GRVKeyFile::Create(const std::string& path, int16_t /*kind*/, int32_t initialEntries) {
  // A file that can be opened counts as created, whatever it holds; its contents are judged later
  // by LoadTable.
  int probe = io_->Open(path.c_str(), O_RDONLY, 0);
  if (probe >= 0) {
    io_->Close(probe);
    return kGRVNoErr;
  }
  // O_EXCL: a file that exists but could not be read is never overwritten.
  int fd = io_->Open(path.c_str(), O_CREAT | O_EXCL | O_RDWR, 0600);
  if (fd < 0) return kKeyFileCreateFailed;

  int32_t entries = std::clamp(initialEntries, kMinimumEntries, kMaxTableEntries);
  int32_t tableEnd = tableEndFor(kHeaderBytes, entries);
  ByteWriter area;
  // Same layout as WriteHeader: version, record count, table end and a zero field, followed by a
  // table of zeroed spare entries.
  area.u16(kCurrentVersion);
  area.i32(0);
  area.i32(tableEnd);
  area.u16(0);
  area.zeros(static_cast<size_t>(tableEnd - kHeaderBytes));

  GRVErr err = kGRVNoErr;
  if (io_->Seek(fd, 0, SEEK_SET) != 0) {
    err = kKeyFileSeekFailed;
  } else if (io_->Write(fd, area.data().data(), area.size()) != static_cast<long>(area.size())) {
    err = kKeyFileShortWrite;
  } else if (io_->Sync(fd) != 0) {
    err = kKeyFileShortWrite;
  }
  io_->Close(fd);
  // A half-written new file would later look damaged; leave none behind.
  if (err != kGRVNoErr) ::unlink(path.c_str());
  return err;
}

GRVErr GRVKeyFile::Open(const std::string& path, int flags, int16_t kind, int32_t initialEntries) {
  bool wantWritable = (flags & kReadWrite) != 0;
  // An open object is not opened again: the same access succeeds, a different one is refused.
  if (IsOpen()) return wantWritable == writable_ ? kGRVNoErr : kKeyFileAccessMismatch;

  if ((flags & kMustExist) == 0) {
    GRVErr err = Create(path, kind, initialEntries);
    if (err != kGRVNoErr) return err;
  }
  int fd = io_->Open(path.c_str(), wantWritable ? O_RDWR : O_RDONLY, 0);
  if (fd < 0) return kKeyFileOpenFailed;
  fd_ = fd;
  writable_ = wantWritable;

  // A writer asks for an exclusive lock and a reader for a shared one, so several readers can have
  // the file open together. Lock errors other than EWOULDBLOCK do not stop the open.
  GRVErr err = kGRVNoErr;
  // Two running copies writing one file would corrupt it.
  if (io_->Lock(fd_, (writable_ ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    err = kGRVFileBusy;
  }
  int64_t length = err == kGRVNoErr ? io_->Length(fd_) : -1;
  if (err == kGRVNoErr && length < 0) err = kKeyFileOpenFailed;
  if (err == kGRVNoErr) err = LoadTable(length);
  if (err == kGRVNoErr) err = CheckEveryRecord();
  // One exit for all failures after the descriptor is stored: Close releases the lock and drops a
  // partly loaded table.
  if (err != kGRVNoErr) Close();
  return err;
}

// ---------------------------------------------------------------------------
// Loading and checking the table

GRVErr GRVKeyFile::LoadTable(int64_t fileLength) {
  uint8_t header[kHeaderBytes] = {};
  // Two steps are needed because the version, in the first two bytes, decides how long the rest of
  // the header is.
  if (fileLength < 2) return kKeyFileShortRead;
  GRVErr err = ReadAt(0, header, 2);
  if (err != kGRVNoErr) return err;
  version_ = ByteReader(header, 2).u16();
  // A writable open converts the file itself; a read-only one only its
  // copy in memory.
  oldFormatOnDisk_ = version_ == 0 && !writable_;
  int32_t headerBytes = version_ == 0 ? kOldHeaderBytes : kHeaderBytes;
  if (fileLength < headerBytes) return kKeyFileShortRead;
  err = ReadAt(0, header, static_cast<size_t>(headerBytes));
  if (err != kGRVNoErr) return err;
  ByteReader in(header, static_cast<size_t>(headerBytes));
  in.u16();
  recordCount_ = in.i32();
  tableEnd_ = in.i32();

  // Any version other than 0 is read in the current layout.
  err = version_ == 0 ? ConvertOldTable(fileLength) : LoadCurrentTable(fileLength);
  if (err != kGRVNoErr) return err;
  tableLoaded_ = true;
  return kGRVNoErr;
}

namespace {
// The entry table of a file: checks the table end and the count against the
// file before anything is allocated for them.
GRVErr checkTableShape(int32_t headerBytes, int32_t tableEnd, int32_t count, int64_t fileLength) {
  // This test comes first so that the capacity below cannot be negative.
  if (tableEnd < headerBytes) return kKeyFileDamaged;
  // With a 12-byte header, a table end of 175 gives 163 / 16 = 10 entries; the 3 bytes left over
  // belong to none.
  int64_t capacity = (static_cast<int64_t>(tableEnd) - headerBytes) / kEntryBytes;
  if (capacity > GRVKeyFile::kMaxTableEntries) return kKeyFileDamaged;
  if (count < 0 || count > capacity) return kKeyFileDamaged;
  if (tableEnd > fileLength) return kKeyFileShortRead;
  return kGRVNoErr;
}

bool readEntries(std::span<const uint8_t> bytes, size_t count, std::vector<GRVKeyEntry>& out) {
  ByteReader in(bytes);
  out.resize(count);
  for (GRVKeyEntry& entry : out) entry.read(in);
  return in.ok();
}
}  // namespace

GRVErr GRVKeyFile::LoadCurrentTable(int64_t fileLength) {
  GRVErr err = checkTableShape(kHeaderBytes, tableEnd_, recordCount_, fileLength);
  if (err != kGRVNoErr) return err;
  // The spare entries are loaded too, so table_ spans the full capacity and Write can fill the
  // next one in place.
  size_t capacity = static_cast<size_t>(tableEnd_ - kHeaderBytes) / GRVKeyEntry::kBytes;
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(capacity * GRVKeyEntry::kBytes);
    table_.reserve(capacity);
  } catch (const std::bad_alloc&) {
    return kKeyFileTableMemory;
  }
  err = ReadAt(kHeaderBytes, bytes.data(), bytes.size());
  if (err != kGRVNoErr) return err;
  if (!readEntries(bytes, capacity, table_)) return kKeyFileDamaged;
  return CheckTable(tableEnd_);
}

GRVErr GRVKeyFile::CheckTable(int32_t dataStart) {
  // Just the entries in use are checked. Whether a block runs past the end of the file is left to
  // ReadBlock.
  for (int32_t i = 0; i < recordCount_; ++i) {
    const GRVKeyEntry& entry = table_[static_cast<size_t>(i)];
    // A block inside the header or table would be overwritten by the next
    // table write; a size past the cap is a damaged field.
    if (entry.size < 1 || entry.size > kMaxRecordSize || entry.offset < dataStart) return kKeyFileDamaged;
  }
  // An unsorted table is put in order; only a repeated key is an error.
  SortTable(0);
  // After sorting, equal keys stand next to each other, so comparing neighbours finds every
  // repeat.
  for (int32_t i = 1; i < recordCount_; ++i) {
    const GRVKeyEntry& a = table_[static_cast<size_t>(i - 1)];
    const GRVKeyEntry& b = table_[static_cast<size_t>(i)];
    if (a.type == b.type && a.id == b.id) return kKeyFileDamaged;
  }
  return kGRVNoErr;
}

GRVErr GRVKeyFile::ConvertOldTable(int64_t fileLength) {
  int32_t oldTableEnd = tableEnd_;
  GRVErr err = checkTableShape(kOldHeaderBytes, oldTableEnd, recordCount_, fileLength);
  if (err != kGRVNoErr) return err;
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<size_t>(recordCount_) * GRVKeyEntry::kBytes);
  } catch (const std::bad_alloc&) {
    return kKeyFileTableMemory;
  }
  err = ReadAt(kOldHeaderBytes, bytes.data(), bytes.size());
  if (err != kGRVNoErr) return err;
  if (!readEntries(bytes, static_cast<size_t>(recordCount_), table_)) return kKeyFileDamaged;
  // Every entry is checked before a single block is moved; the blocks
  // then move in the old table's order, and the table is sorted after.
  std::vector<GRVKeyEntry> oldOrder = table_;
  err = CheckTable(oldTableEnd);
  if (err != kGRVNoErr) return err;
  table_ = std::move(oldOrder);

  // The new table gets no spare entries, so the first new key written later makes ExpandTable find
  // room.
  int32_t newTableEnd = tableEndFor(kHeaderBytes, recordCount_);
  if (writable_) {
    // The file must reach the new table end first, or a block appended to a short file could land
    // inside the table.
    err = ExtendTo(newTableEnd);
    if (err != kGRVNoErr) return err;
    for (GRVKeyEntry& entry : table_) {
      // A block stays only if it is clear of the new table and at least 16 bytes long. Shorter
      // ones move even when clear, because OverwriteSlot writes at least 16 bytes and could run
      // into the next block.
      if (entry.size >= 16 && entry.offset >= newTableEnd) continue;
      std::vector<uint8_t> block;
      err = ReadBlock(entry, block);
      if (err == kGRVNoErr) err = AppendSlot(entry, block);
      if (err != kGRVNoErr) return err;
    }
  }
  SortTable(0);
  version_ = kCurrentVersion;
  tableEnd_ = newTableEnd;
  // A read-only open stops here: no block was moved, so the offsets still fit the untouched file.
  if (!writable_) return kGRVNoErr;
  // Set before LoadTable does it, because WriteTable refuses to work without a loaded table.
  tableLoaded_ = true;
  return CommitTableAndHeader();
}

GRVErr GRVKeyFile::CheckEveryRecord() {
  // Goes through the public look-ups, type by type and index by index, so the sorted order is
  // tried out along with the blocks. The bytes read are thrown away; the first error ends the walk
  // and makes Open fail.
  int32_t typeCount = 0;
  GRVErr err = CountTypes(typeCount);
  if (err != kGRVNoErr) {
    g_message(" * CountTypes: %d", err);
    return err;
  }
  for (int32_t t = 0; t < typeCount; ++t) {
    int32_t type = 0;
    err = GetType(t, type);
    if (err != kGRVNoErr) {
      g_message(" * GetType(%d): %d", t, err);
      return err;
    }
    std::string name = typeInMemoryOrder(type);
    int32_t count = 0;
    err = Count(type, count);
    if (err != kGRVNoErr) {
      g_message(" * Count('%4.4s'): %d", name.c_str(), err);
      return err;
    }
    for (int32_t index = 0; index < count; ++index) {
      int16_t id = 0;
      err = GetID(type, index, id);
      if (err != kGRVNoErr) {
        g_message(" * GetID('%4.4s,%d): %d", name.c_str(), index, err);
        return err;
      }
      std::vector<uint8_t> record;
      err = ReadAlloc(type, id, record);
      if (err != kGRVNoErr) {
        g_message(" * ReadAlloc('%4.4s',%d): %d", name.c_str(), id, err);
        return err;
      }
    }
  }
  return kGRVNoErr;
}

// ---------------------------------------------------------------------------
// Look-up

int32_t GRVKeyFile::Find(int32_t type, int16_t id) const {
  // Binary search over the entries in use, which must be sorted. With no records high starts at
  // -1, the loop does not run and the answer is -1.
  GRVKeyEntry key;
  key.type = type;
  key.id = id;
  int32_t low = 0;
  int32_t high = recordCount_ - 1;
  while (low <= high) {
    int32_t middle = low + (high - low) / 2;
    const GRVKeyEntry& probe = table_[static_cast<size_t>(middle)];
    if (GRVKeyLess(key, probe)) {
      high = middle - 1;
    } else if (GRVKeyLess(probe, key)) {
      low = middle + 1;
    } else {
      return middle;
    }
  }
  return -1;
}

void GRVKeyFile::SortTable(int32_t from) {
  // Insertion sort that takes everything before from as already sorted. Write passes the last
  // index, so one entry moves: adding id 2 to 1, 3, 5 shifts 5 and 3 right and drops 2 into the
  // gap.
  for (int32_t i = std::max(from, 1); i < recordCount_; ++i) {
    GRVKeyEntry moving = table_[static_cast<size_t>(i)];
    int32_t hole = i;
    while (hole > 0 && !GRVKeyLess(table_[static_cast<size_t>(hole - 1)], moving)) {
      table_[static_cast<size_t>(hole)] = table_[static_cast<size_t>(hole - 1)];
      --hole;
    }
    table_[static_cast<size_t>(hole)] = moving;
  }
}

// Callers test the result directly as a condition, which relies on kGRVNoErr being zero.
GRVErr GRVKeyFile::NeedTable() const { return IsOpen() && tableLoaded_ ? kGRVNoErr : kGRVNotOpen; }

GRVErr GRVKeyFile::Exists(int32_t type, int16_t id) const {
  if (GRVErr err = NeedTable()) return err;
  return Find(type, id) >= 0 ? kGRVNoErr : kKeyFileNotFound;
}

GRVErr GRVKeyFile::GetSize(int32_t type, int16_t id, int32_t& size) const {
  size = 0;
  if (GRVErr err = NeedTable()) return err;
  int32_t index = Find(type, id);
  if (index < 0) return kKeyFileNotFound;
  size = table_[static_cast<size_t>(index)].size;
  return kGRVNoErr;
}

GRVErr GRVKeyFile::Read(int32_t type, int16_t id, std::span<uint8_t> buffer) const {
  if (GRVErr err = NeedTable()) return err;
  int32_t index = Find(type, id);
  if (index < 0) return kKeyFileNotFound;
  const GRVKeyEntry& entry = table_[static_cast<size_t>(index)];
  // A larger buffer is fine and its tail stays untouched; one that is too small is refused before
  // anything is read. GetSize tells the length needed.
  if (buffer.size() < static_cast<size_t>(entry.size)) return kGRVParamErr;
  return ReadAt(entry.offset, buffer.data(), static_cast<size_t>(entry.size));
}

GRVErr GRVKeyFile::ReadAlloc(int32_t type, int16_t id, std::vector<uint8_t>& buffer) const {
  buffer.clear();
  if (GRVErr err = NeedTable()) return err;
  int32_t index = Find(type, id);
  if (index < 0) return kKeyFileNotFound;
  return ReadBlock(table_[static_cast<size_t>(index)], buffer);
}

GRVErr GRVKeyFile::Count(int32_t type, int32_t& count) const {
  count = 0;
  if (GRVErr err = NeedTable()) return err;
  for (int32_t i = 0; i < recordCount_; ++i) {
    int32_t t = table_[static_cast<size_t>(i)].type;
    // The table is sorted by type, so nothing after a larger type can match. An unknown type gives
    // a count of 0 without an error.
    if (t > type) break;
    if (t == type) ++count;
  }
  return kGRVNoErr;
}

GRVErr GRVKeyFile::GetID(int32_t type, int32_t index, int16_t& id) const {
  id = 0;
  if (GRVErr err = NeedTable()) return err;
  if (index < 0) return kKeyFileNotFound;
  // The table is sorted by type, then id: a type's records stand together,
  // so the index-th one is found from the first without walking the others
  // (checking every record of a full file asks for each in turn).
  const auto begin = table_.begin();
  // Stops at the record count, not at the end of table_, because the spare entries are not part of
  // the sorted order.
  const auto end = begin + recordCount_;
  GRVKeyEntry key;
  key.type = type;
  // The lowest possible id makes lower_bound land on the first record of the type.
  key.id = INT16_MIN;
  const auto first = std::lower_bound(begin, end, key, GRVKeyLess);
  if (end - first <= index) return kKeyFileNotFound;
  const GRVKeyEntry& entry = *(first + index);
  // An index past the type's last record lands on the next type: with 3 records, index 3 must be
  // reported as not found.
  if (entry.type != type) return kKeyFileNotFound;
  id = entry.id;
  return kGRVNoErr;
}

GRVErr GRVKeyFile::CountTypes(int32_t& count) const {
  count = 0;
  if (GRVErr err = NeedTable()) return err;
  for (int32_t i = 0; i < recordCount_; ++i) {
    // Sorted records of one type are adjacent, so a type is counted where it differs from its
    // neighbour: A, A, B, C, C gives 3.
    if (i == 0 || table_[static_cast<size_t>(i)].type != table_[static_cast<size_t>(i - 1)].type) ++count;
  }
  return kGRVNoErr;
}

GRVErr GRVKeyFile::GetType(int32_t index, int32_t& type) const {
  type = 0;
  if (GRVErr err = NeedTable()) return err;
  // The first record raises this to 0, so a negative index matches nothing and ends as not found.
  int32_t seen = -1;
  for (int32_t i = 0; i < recordCount_; ++i) {
    if (i == 0 || table_[static_cast<size_t>(i)].type != table_[static_cast<size_t>(i - 1)].type) ++seen;
    if (seen == index) {
      type = table_[static_cast<size_t>(i)].type;
      return kGRVNoErr;
    }
  }
  return kKeyFileNotFound;
}

// ---------------------------------------------------------------------------
// Reading and writing bytes

GRVErr GRVKeyFile::ReadAt(int64_t offset, void* buffer, size_t count) const {
  // The descriptor has a single position that other reads and writes move, so each access seeks
  // first.
  if (io_->Seek(fd_, offset, SEEK_SET) != offset) return kKeyFileSeekFailed;
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    long got = io_->Read(fd_, bytes + done, count - done);
    if (got < 0) {
      g_message("myread numread error 1: %d %X\n", static_cast<int>(got), static_cast<unsigned>(got));
      return kKeyFileShortRead;
    }
    // Zero bytes means the end of the file came before the count was met; without this exit the
    // loop would not end.
    if (got == 0) {
      g_message("myread numread error 2: %d %X\n", static_cast<int>(done), static_cast<unsigned>(done));
      return kKeyFileShortRead;
    }
    done += static_cast<size_t>(got);
  }
  return kGRVNoErr;
}

GRVErr GRVKeyFile::ReadBlock(const GRVKeyEntry& entry, std::vector<uint8_t>& buffer) const {
  buffer.clear();
  if (entry.size < 1 || entry.size > kMaxRecordSize) return kKeyFileDamaged;
  // A block past the end is refused before its buffer is allocated.
  int64_t length = io_->Length(fd_);
  if (length < 0) return kKeyFileShortRead;
  // The sum is made in 64 bits, so a large offset cannot wrap. With offset 1000, size 50 and a
  // length of 1020, 20 bytes are reported as available.
  if (static_cast<int64_t>(entry.offset) + entry.size > length) {
    int64_t available = std::max<int64_t>(0, length - entry.offset);
    g_message("myread numread error 2: %d %X\n", static_cast<int>(available), static_cast<unsigned>(available));
    return kKeyFileShortRead;
  }
  try {
    buffer.resize(static_cast<size_t>(entry.size));
  } catch (const std::bad_alloc&) {
    return kGRVOutOfMemory;
  }
  GRVErr err = ReadAt(entry.offset, buffer.data(), buffer.size());
  // A partly read record is not handed back.
  if (err != kGRVNoErr) buffer.clear();
  return err;
}

GRVErr GRVKeyFile::WriteAt(int64_t offset, const void* buffer, size_t count) {
  if (io_->Seek(fd_, offset, SEEK_SET) != offset) return kKeyFileSeekFailed;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    long put = io_->Write(fd_, bytes + done, count - done);
    // No progress counts as failure too, since retrying a zero-byte write could loop forever.
    if (put <= 0) return kKeyFileShortWrite;
    done += static_cast<size_t>(put);
  }
  return kGRVNoErr;
}

GRVErr GRVKeyFile::WriteSlotAt(int64_t offset, std::span<const uint8_t> data) {
  // The slot is written whole with zero padding, so a 5-byte record takes 16 bytes. The real
  // length is kept in the entry's size.
  std::vector<uint8_t> slot(static_cast<size_t>(SlotLength(static_cast<int32_t>(data.size()))), 0);
  std::copy(data.begin(), data.end(), slot.begin());
  return WriteAt(offset, slot.data(), slot.size());
}

GRVErr GRVKeyFile::AppendSlot(GRVKeyEntry& entry, std::span<const uint8_t> data) {
  int64_t end = io_->Seek(fd_, 0, SEEK_END);
  if (end < 0) return kKeyFileSeekFailed;
  // Offsets are signed 32-bit in the file.
  if (end + SlotLength(static_cast<int32_t>(data.size())) > INT32_MAX) return kKeyFileShortWrite;
  // The entry changes only after the slot is written, so on failure it still points at its old
  // block.
  GRVErr err = WriteSlotAt(end, data);
  if (err != kGRVNoErr) {
    // Whatever part of the slot reached the disk is dead space; give it back.
    io_->Truncate(fd_, end);
    return err;
  }
  entry.offset = static_cast<int32_t>(end);
  entry.size = static_cast<int32_t>(data.size());
  return kGRVNoErr;
}

// The caller must make sure the data is no longer than entry.size. The size shrinks with the data:
// a 40-byte record overwritten by 10 bytes and then given 30 goes to the end of the file.
GRVErr GRVKeyFile::OverwriteSlot(GRVKeyEntry& entry, std::span<const uint8_t> data) {
  GRVErr err = WriteSlotAt(entry.offset, data);
  if (err == kGRVNoErr) entry.size = static_cast<int32_t>(data.size());
  return err;
}

GRVErr GRVKeyFile::ExtendTo(int64_t length) {
  int64_t current = io_->Length(fd_);
  if (current < 0) return kKeyFilePositionFailed;
  // Only ever lengthens the file; existing bytes are not touched.
  if (current >= length) return kGRVNoErr;
  std::vector<uint8_t> zeros(static_cast<size_t>(length - current), 0);
  return WriteAt(current, zeros.data(), zeros.size());
}

GRVErr GRVKeyFile::WriteHeader() {
  if (!IsOpen() || !writable_) return kKeyFileHeaderState;
  ByteWriter out;
  // The field order must match what LoadTable reads.
  out.u16(version_);
  out.i32(recordCount_);
  out.i32(tableEnd_);
  out.u16(0);
  return WriteAt(0, out.data().data(), out.size());
}

GRVErr GRVKeyFile::WriteTable() {
  if (!IsOpen() || !writable_ || !tableLoaded_) return kKeyFileHeaderState;
  // Spare entries are written as well. table_ must fit between the header and tableEnd_, because
  // the padding length below is an unsigned difference that would wrap.
  ByteWriter out;
  for (const GRVKeyEntry& entry : table_) entry.write(out);
  // A table end that is not a whole number of entries past the header
  // leaves a few bytes that belong to no entry.
  out.zeros(static_cast<size_t>(tableEnd_ - kHeaderBytes) - out.size());
  return WriteAt(kHeaderBytes, out.data().data(), out.size());
}

GRVErr GRVKeyFile::CommitTableAndHeader() {
  // The sync comes last so that it covers the blocks the caller wrote earlier as well as the table
  // and header.
  GRVErr err = WriteTable();
  if (err == kGRVNoErr) err = WriteHeader();
  if (err == kGRVNoErr && io_->Sync(fd_) != 0) err = kKeyFileShortWrite;
  return err;
}

// ---------------------------------------------------------------------------
// Changes

GRVErr GRVKeyFile::CheckChange() const {
  // Asked first because Close also clears the other two flags; a closed file is thus reported as
  // not open, not as read-only.
  if (!IsOpen()) return kGRVNotOpen;
  if (!tableLoaded_) return kGRVOutOfMemory;
  if (!writable_) return kGRVReadOnly;
  return kGRVNoErr;
}

GRVErr GRVKeyFile::ExpandTable() {
  // Nothing to do while one more entry still fits.
  if (tableEndFor(kHeaderBytes, static_cast<int64_t>(recordCount_) + 1) <= tableEnd_) return kGRVNoErr;
  if (recordCount_ >= kMaxTableEntries) return kKeyFileDamaged;

  int32_t newTableEnd;
  if (recordCount_ == 0) {
    // Only a converted old file can be full without a record; there is no
    // block to move, and all that follows the header is dead space.
    newTableEnd = tableEndFor(kHeaderBytes, kMinimumEntries);
    GRVErr err = ExtendTo(newTableEnd);
    if (err != kGRVNoErr) return err;
  } else {
    // The table grows by moving the lowest block to the end and taking over its space up to the
    // next lowest block. If the table ends at 172 and blocks start at 172 and 212, the new end is
    // 212 and the capacity (212 - 12) / 16 = 12 entries.
    auto valid = std::span(table_).first(static_cast<size_t>(recordCount_));
    auto lowest = std::min_element(valid.begin(), valid.end(),
                                   [](const GRVKeyEntry& a, const GRVKeyEntry& b) { return a.offset < b.offset; });
    std::vector<uint8_t> block;
    GRVErr err = ReadBlock(*lowest, block);
    if (err == kGRVOutOfMemory) err = kKeyFileTableMemory;
    if (err == kGRVNoErr) err = AppendSlot(*lowest, block);
    // The moved block's new offset has to reach the file before a later, longer table is written
    // over its old place.
    if (err == kGRVNoErr) err = WriteTable();
    if (err != kGRVNoErr) return err;
    // Searched again because the moved entry now has a different offset; with a single record, the
    // answer is that same block at its new place.
    newTableEnd = std::min_element(valid.begin(), valid.end(), [](const GRVKeyEntry& a, const GRVKeyEntry& b) {
                    return a.offset < b.offset;
                  })->offset;
  }
  int64_t capacity = (static_cast<int64_t>(newTableEnd) - kHeaderBytes) / kEntryBytes;
  // Only overlapping blocks of a damaged file can leave no room here.
  if (capacity < static_cast<int64_t>(recordCount_) + 1) return kKeyFileDamaged;
  // The entries past the record count are never used; they start out zero.
  table_.resize(static_cast<size_t>(capacity));
  tableEnd_ = newTableEnd;
  return kGRVNoErr;
}

GRVErr GRVKeyFile::Write(int32_t type, int16_t id, std::span<const uint8_t> data) {
  GRVErr err = CheckChange();
  if (err != kGRVNoErr) return err;
  // Empty data is refused because CheckTable treats a size below 1 as damage and the file would
  // not open again.
  if (data.empty() || data.size() > static_cast<size_t>(kMaxRecordSize)) return kKeyFileBadSize;

  int32_t index = Find(type, id);
  if (index < 0) {
    // Must run before the snapshot and before a reference into table_ is taken: it can move a
    // block for good, and its resize can move the vector's storage.
    err = ExpandTable();
    if (err != kGRVNoErr) return err;
  }
  // What is held now describes complete records on disk; a failure below
  // returns to it.
  Snapshot before{recordCount_, tableEnd_, table_};
  if (index >= 0) {
    GRVKeyEntry& entry = table_[static_cast<size_t>(index)];
    // Data that fits the present size is overwritten in place; longer data gets a new slot, and
    // the old one becomes dead space.
    err = static_cast<int32_t>(data.size()) > entry.size ? AppendSlot(entry, data) : OverwriteSlot(entry, data);
  } else {
    GRVKeyEntry& entry = table_[static_cast<size_t>(recordCount_)];
    entry = GRVKeyEntry{};
    entry.type = type;
    entry.id = id;
    err = AppendSlot(entry, data);
    if (err == kGRVNoErr) {
      // The new entry filled the first spare place, so raising the count brings it into use, and
      // sorting from there moves it to its position. The entry reference may name another record
      // afterwards.
      ++recordCount_;
      SortTable(recordCount_ - 1);
    }
  }
  if (err == kGRVNoErr) err = CommitTableAndHeader();
  if (err != kGRVNoErr) {
    // This restores the state in memory; blocks already appended to the file are not removed here.
    recordCount_ = before.recordCount;
    tableEnd_ = before.tableEnd;
    table_ = std::move(before.table);
  }
  return err;
}

GRVErr GRVKeyFile::Compress() {
  GRVErr err = CheckChange();
  if (err != kGRVNoErr) return err;

  // The table may shrink to the records in use, but not below the minimum number of entries.
  int32_t newTableEnd = std::max(tableEndFor(kHeaderBytes, recordCount_), tableEndFor(kHeaderBytes, kMinimumEntries));
  err = ExtendTo(newTableEnd);
  if (err != kGRVNoErr) return err;

  // First pass: a fresh copy of every record at the end of the file. The
  // table may only take its new size once nothing lies in its way.
  auto valid = std::span(table_).first(static_cast<size_t>(recordCount_));
  for (GRVKeyEntry& entry : valid) {
    std::vector<uint8_t> block;
    err = ReadBlock(entry, block);
    if (err == kGRVNoErr) err = AppendSlot(entry, block);
    if (err != kGRVNoErr) return err;
  }
  // Keeps table_ in step with tableEnd_, as WriteTable needs. The resize can move the storage,
  // which is why valid is taken anew below.
  table_.resize(static_cast<size_t>(newTableEnd - kHeaderBytes) / GRVKeyEntry::kBytes);
  tableEnd_ = newTableEnd;
  // From here the table on disk names the copies, so the space before them may be reused.
  err = CommitTableAndHeader();
  if (err != kGRVNoErr) return err;

  // Second pass: each record from its copy to its compact place. Copies
  // lie in table order with the same slot lengths, so a record never
  // lands on a copy that is still to be read.
  valid = std::span(table_).first(static_cast<size_t>(recordCount_));
  // Records are packed right behind the table: after a table end of 172, records of 5 and 18 bytes
  // take slots of 16 and 20, so they start at 172 and 188 and the file ends at 208.
  int64_t position = newTableEnd;
  for (GRVKeyEntry& entry : valid) {
    std::vector<uint8_t> block;
    err = ReadBlock(entry, block);
    if (err == kGRVNoErr) err = WriteSlotAt(position, block);
    if (err != kGRVNoErr) return err;
    entry.offset = static_cast<int32_t>(position);
    position += SlotLength(entry.size);
  }
  // The table must name the compact places before the truncation cuts off the copies.
  err = CommitTableAndHeader();
  if (err != kGRVNoErr) return err;
  if (io_->Truncate(fd_, position) != 0) return kKeyFileShortWrite;
  if (io_->Sync(fd_) != 0) return kKeyFileShortWrite;
  return kGRVNoErr;
}
