// GRVKeyFile: the card program's one persistent store, a single file of
// binary records addressed by a four-character type and a 16-bit id.
//
// Layout (little-endian): a 12-byte header (version 0xFFFF, record count,
// table end, two reserved bytes), a table of 16-byte entries sorted by
// (type, id), then one block per record padded to max(size, 16) rounded up
// to 4. Old files (version 0) have a 10-byte header and unpadded blocks and
// are converted when opened read-write.
//
// The file is untrusted: every size, offset and count is checked before it
// is used, and a damaged file gives an error code, never a crash.
// Changes are written data first, then the table, then the header, then
// flushed to disk, so a crash never leaves a table pointing at garbage.
#pragma once

#include "cards/framework/grv_linked_list.h"
#include "zanthe/byte_io.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

// 16-bit error codes of the card program: 0 for success.
using GRVErr = int16_t;

enum : GRVErr {
  kGRVNoErr = 0,
  kGRVNotOpen = -38,          // not open, or no table loaded
  kGRVFileBusy = -49,         // another program has the file open (locked)
  kGRVParamErr = -50,         // the caller's buffer is too small for the record
  kGRVReadOnly = -61,         // a changing operation on a read-only file
  kGRVOutOfMemory = -108,
  kKeyFileOpenFailed = -31999,
  kKeyFileAccessMismatch = -31998,
  kKeyFileTableMemory = -31996,
  kKeyFileNotFound = -31995,
  kKeyFileBadSize = -31994,
  kKeyFileCreateFailed = -31993,
  kKeyFileHeaderState = -31992,
  kKeyFileShortRead = -31991,
  kKeyFileShortWrite = -31990,
  kKeyFileSeekFailed = -31989,
  kKeyFilePositionFailed = -31988,
  kKeyFileDamaged = -31987,   // header, table or an entry is inconsistent
};

// A four-character type as the file holds it: the first character in the
// most significant byte, so 'pref' is 0x70726566.
constexpr int32_t GRVFourCC(const char (&code)[5]) { return static_cast<int32_t>(FourCC(code)); }

// One 16-byte table entry.
struct GRVKeyEntry {
  int32_t offset = 0;  // absolute file offset of the record's block
  int32_t size = 0;    // data bytes in the record
  int32_t type = 0;
  int16_t id = 0;
  uint16_t reserved = 0;  // copied with the entry, never interpreted

  static constexpr size_t kBytes = 16;
  bool read(ByteReader& in);
  void write(ByteWriter& out) const;
};

// True when a sorts before b: by type, then by id, both signed.
bool GRVKeyLess(const GRVKeyEntry& a, const GRVKeyEntry& b);

// The system calls the key file makes, so that tests can make any of them
// fail. The default forwards to POSIX.
class GRVFileIo {
 public:
  virtual ~GRVFileIo() = default;
  virtual int Open(const char* path, int flags, unsigned mode);
  virtual int Close(int fd);
  virtual long Read(int fd, void* buffer, size_t count);
  virtual long Write(int fd, const void* buffer, size_t count);
  virtual int64_t Seek(int fd, int64_t offset, int whence);
  virtual int Truncate(int fd, int64_t length);
  virtual int Sync(int fd);
  virtual int Lock(int fd, int operation);
  // The file's current length, or -1.
  virtual int64_t Length(int fd);
  // Gives a file another name (a damaged file is put aside this way).
  virtual int Rename(const char* from, const char* to);

  static GRVFileIo& Posix();
};

class GRVKeyFile : public GRVLinkedList {
 public:
  // Open flags.
  static constexpr int kReadWrite = 1;   // else read-only
  static constexpr int kMustExist = 2;   // else created when missing

  static constexpr int32_t kHeaderBytes = 12;
  static constexpr int32_t kOldHeaderBytes = 10;
  static constexpr int32_t kMinimumEntries = 8;
  // Records are a few kilobytes; anything far larger is a damaged size
  // field, refused before a buffer is allocated for it.
  static constexpr int32_t kMaxRecordSize = 16 * 1024 * 1024;
  static constexpr int32_t kMaxTableEntries = 1 << 20;

  GRVKeyFile();
  ~GRVKeyFile() override;
  GRVKeyFile(const GRVKeyFile&) = delete;
  GRVKeyFile& operator=(const GRVKeyFile&) = delete;

  // Routes the object's system calls through io (fault-injection tests).
  void UseIo(GRVFileIo& io) { io_ = &io; }

  // Opens (and with flags bit 1 clear, first creates) the file. kind is not
  // interpreted. A writable open takes an exclusive lock, a read-only one a
  // shared lock; kGRVFileBusy when another program holds a conflicting one.
  // Every record is read once as a check. On failure the object is closed.
  GRVErr Open(const std::string& path, int flags, int16_t kind, int32_t initialEntries);
  GRVErr Close();
  // Creates an empty file (mode 0600) unless one exists; used by Open.
  GRVErr Create(const std::string& path, int16_t kind, int32_t initialEntries);

  bool IsOpen() const { return fd_ >= 0; }
  bool IsWritable() const { return writable_; }
  // The system calls this object makes.
  GRVFileIo& Io() const { return *io_; }

  GRVErr Exists(int32_t type, int16_t id) const;
  GRVErr GetSize(int32_t type, int16_t id, int32_t& size) const;
  // Reads the record into buffer; kGRVParamErr when it does not fit.
  GRVErr Read(int32_t type, int16_t id, std::span<uint8_t> buffer) const;
  // Reads the record into a new buffer; on failure the buffer is empty.
  GRVErr ReadAlloc(int32_t type, int16_t id, std::vector<uint8_t>& buffer) const;
  // Creates or replaces the record.
  GRVErr Write(int32_t type, int16_t id, std::span<const uint8_t> data);
  // Moves every block to the front in table order and cuts the file.
  GRVErr Compress();

  GRVErr Count(int32_t type, int32_t& count) const;
  GRVErr GetID(int32_t type, int32_t index, int16_t& id) const;
  GRVErr CountTypes(int32_t& count) const;
  GRVErr GetType(int32_t index, int32_t& type) const;

  // The loaded state, for tests and diagnostics.
  uint16_t Version() const { return version_; }
  int32_t RecordCount() const { return recordCount_; }
  int32_t TableEnd() const { return tableEnd_; }
  const std::vector<GRVKeyEntry>& Table() const { return table_; }
  // Open read-only on a file still in the old format (version 0), which
  // only a writable open would convert.
  bool OldFormatOnDisk() const { return oldFormatOnDisk_; }

  // Bytes a block of size data bytes occupies.
  static int32_t SlotLength(int32_t size);

 private:
  struct Snapshot {
    int32_t recordCount;
    int32_t tableEnd;
    std::vector<GRVKeyEntry> table;
  };

  GRVErr LoadTable(int64_t fileLength);
  GRVErr LoadCurrentTable(int64_t fileLength);
  GRVErr ConvertOldTable(int64_t fileLength);
  GRVErr CheckTable(int32_t dataStart);
  GRVErr NeedTable() const;
  GRVErr CheckEveryRecord();
  GRVErr CheckChange() const;

  int32_t Find(int32_t type, int16_t id) const;
  void SortTable(int32_t from);

  GRVErr ReadBlock(const GRVKeyEntry& entry, std::vector<uint8_t>& buffer) const;
  GRVErr ReadAt(int64_t offset, void* buffer, size_t count) const;
  GRVErr WriteAt(int64_t offset, const void* buffer, size_t count);
  GRVErr WriteSlotAt(int64_t offset, std::span<const uint8_t> data);
  GRVErr AppendSlot(GRVKeyEntry& entry, std::span<const uint8_t> data);
  GRVErr OverwriteSlot(GRVKeyEntry& entry, std::span<const uint8_t> data);
  GRVErr ExtendTo(int64_t length);
  GRVErr ExpandTable();
  GRVErr WriteHeader();
  GRVErr WriteTable();
  GRVErr CommitTableAndHeader();

  GRVFileIo* io_;
  bool writable_ = false;
  uint16_t version_ = 0;
  int32_t recordCount_ = 0;
  int32_t tableEnd_ = 0;
  bool tableLoaded_ = false;
  bool oldFormatOnDisk_ = false;
  std::vector<GRVKeyEntry> table_;
  int fd_ = -1;
};
