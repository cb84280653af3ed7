// Fuzz target: arbitrary bytes as a key file must be refused with an error
// code or read, changed and compacted without a crash or a stray access.
// The file lives in memory: the key file's system calls go to a small
// in-memory file instead of the disk, so each input costs no disk writes.
#include "cards/framework/grv_key_file.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One file, reached through any number of descriptors.
class MemoryFileIo : public GRVFileIo {
 public:
  std::vector<uint8_t> bytes;
  bool exists = false;

  int Open(const char*, int flags, unsigned) override {
    if ((flags & O_CREAT) && (flags & O_EXCL) && exists) return fail(EEXIST);
    if (!exists && !(flags & O_CREAT)) return fail(ENOENT);
    exists = true;
    positions_.push_back(0);
    return static_cast<int>(positions_.size()) + kFirstDescriptor - 1;
  }
  int Close(int) override { return 0; }
  long Read(int fd, void* buffer, size_t count) override {
    int64_t& at = position(fd);
    if (at >= static_cast<int64_t>(bytes.size())) return 0;
    size_t got = std::min(count, bytes.size() - static_cast<size_t>(at));
    std::memcpy(buffer, bytes.data() + at, got);
    at += static_cast<int64_t>(got);
    return static_cast<long>(got);
  }
  long Write(int fd, const void* buffer, size_t count) override {
    int64_t& at = position(fd);
    if (static_cast<size_t>(at) + count > kMostBytes) return fail(ENOSPC);
    if (static_cast<size_t>(at) + count > bytes.size()) bytes.resize(static_cast<size_t>(at) + count);
    std::memcpy(bytes.data() + at, buffer, count);
    at += static_cast<int64_t>(count);
    return static_cast<long>(count);
  }
  int64_t Seek(int fd, int64_t offset, int whence) override {
    int64_t base = whence == SEEK_END ? static_cast<int64_t>(bytes.size()) : whence == SEEK_CUR ? position(fd) : 0;
    if (base + offset < 0) return fail(EINVAL);
    return position(fd) = base + offset;
  }
  int Truncate(int, int64_t length) override {
    if (length < 0 || static_cast<size_t>(length) > kMostBytes) return fail(EINVAL);
    bytes.resize(static_cast<size_t>(length));
    return 0;
  }
  int Sync(int) override { return 0; }
  int Lock(int, int) override { return 0; }
  int64_t Length(int) override { return static_cast<int64_t>(bytes.size()); }

 private:
  static constexpr int kFirstDescriptor = 3;
  // A forged offset may ask the file to grow far; the disk would refuse
  // long before memory runs out.
  static constexpr size_t kMostBytes = size_t{64} << 20;

  static int fail(int error) {
    errno = error;
    return -1;
  }
  int64_t& position(int fd) { return positions_[static_cast<size_t>(fd - kFirstDescriptor)]; }
  std::vector<int64_t> positions_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int flags : {GRVKeyFile::kMustExist, GRVKeyFile::kMustExist | GRVKeyFile::kReadWrite}) {
    MemoryFileIo io;
    io.bytes.assign(data, data + size);
    io.exists = true;
    GRVKeyFile file;
    file.UseIo(io);
    if (file.Open("fuzz", flags, 0x81, 0) != kGRVNoErr) continue;
    int32_t types = 0;
    file.CountTypes(types);
    for (int32_t t = 0; t < types; ++t) {
      int32_t type = 0;
      int32_t count = 0;
      file.GetType(t, type);
      file.Count(type, count);
      for (int32_t i = 0; i < count; ++i) {
        int16_t id = 0;
        std::vector<uint8_t> record;
        file.GetID(type, i, id);
        file.ReadAlloc(type, id, record);
        uint8_t small[8];
        file.Read(type, id, small);
      }
    }
    if (file.IsWritable()) {
      const uint8_t record[20] = {1, 2, 3};
      file.Write(GRVFourCC("pref"), 0, std::span<const uint8_t>(record, 5));
      file.Write(GRVFourCC("Wins"), static_cast<int16_t>(size), std::span<const uint8_t>(record, 20));
      file.Compress();
    }
    file.Close();
  }
  return 0;
}
