// Whole-file reads and crash-safe whole-file writes.
#include "zanthe/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Reads whole files into memory, replaces files through a temporary one, and clears temporaries
// that interrupted writes left behind. A write fills a file that mkstemp makes beside the target,
// locks it, flushes it and renames it over the target. The clean-up recognises such files by the
// same name pattern and takes the same lock without waiting, so a refusal tells it that a write is
// still under way. The name pattern, the name test and the lock must therefore change together.
// The crash settings are process-wide and are read by the write loop.
void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

constexpr size_t kLongestFileName = 255;

// The crash a test asked for: bytes written before the process ends.
bool gCrashArmed = false;
size_t gCrashAfterBytes = 0;
int gCrashStatus = 0;

// The temporary file beside the target: the folder, then "." and the
// target's own name, ".tmp" and mkstemp's six characters.
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr size_t kTemporaryUnique = 6;
std::string temporaryPattern(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // For "saves/a.sav" this gives "saves/.a.sav.tmpXXXXXX". Staying in the target's folder keeps
  // both names on one file system, which rename needs.
  return path.substr(0, nameStart) + "." + path.substr(nameStart) + std::string(kTemporaryMark) +
         std::string(kTemporaryUnique, 'X');
}
}  // namespace

void SetAtomicWriteCrashForTests(size_t afterBytes, int status) {
  gCrashArmed = true;
  gCrashAfterBytes = afterBytes;
  gCrashStatus = status;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > kLongestFileName || name[0] == '.') return false;
  // Refuses ".." anywhere in the name, so "a..b" fails too.
  if (name.find("..") != std::string_view::npos) return false;
  for (const char c : name) {
    // Taken as unsigned so that bytes from 0x80 up, as in UTF-8 names, are not negative and do not
    // fall under the control-character test.
    const unsigned char code = static_cast<unsigned char>(c);
    if (code == '/' || code < 0x20 || code == 0x7F) return false;
  }
  return true;
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes,
                   std::string* error, int64_t* modified) {
  out.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    setError(error, path + ": " + std::strerror(errno));
    return false;
  }
  struct stat info{};
  // Asks the open descriptor, not the path, so the checks and the read concern the same file even
  // if the name is replaced meanwhile.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    setError(error, path + ": not a regular file");
    return false;
  }
  if (modified) *modified = static_cast<int64_t>(info.st_mtime);
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    close(fd);
    setError(error, path + ": file too large");
    return false;
  }
  // The size seen here fixes how much is read: bytes appended later are left out, and a file that
  // shrinks ends in the short-read failure with out empty.
  out.resize(static_cast<size_t>(info.st_size));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t got = read(fd, out.data() + done, out.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      close(fd);
      out.clear();
      setError(error, path + ": short read");
      return false;
    }
    done += static_cast<size_t>(got);
  }
  close(fd);
  return true;
}

bool writeFileAtomically(const std::string& path, std::span<const uint8_t> data, unsigned mode,
                         std::string* error) {
  std::string temporary = temporaryPattern(path);
  int fd = mkstemp(temporary.data());
  if (fd < 0) {
    setError(error, path + ": " + std::strerror(errno));
    return false;
  }
  // Held until the file has its name: a start-up clearing the leftovers of
  // cut-short writes leaves this one alone.
  flock(fd, LOCK_EX);
  // mkstemp creates the file with its own restrictive mode; fchmod sets the requested one without
  // the umask taking part.
  bool ok = fchmod(fd, mode) == 0;
  size_t done = 0;
  while (ok && done < data.size()) {
    size_t wanted = data.size() - done;
    if (gCrashArmed) {
      if (done >= gCrashAfterBytes) _exit(gCrashStatus);
      // Cuts the write at the limit. With a limit of 10 and 25 bytes of data, 10 bytes go out and
      // the next pass exits.
      wanted = std::min(wanted, gCrashAfterBytes - done);
    }
    ssize_t put = write(fd, data.data() + done, wanted);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) ok = false;
    else done += static_cast<size_t>(put);
  }
  ok = ok && fsync(fd) == 0;
  // Kept here because close and unlink below may overwrite errno before the message is built.
  int savedErrno = errno;
  // Renamed while still locked; once flushed, closing cannot lose the data.
  const bool renamed = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (ok && !renamed) savedErrno = errno;
  close(fd);
  if (renamed) return true;
  unlink(temporary.c_str());
  setError(error, path + ": " + std::strerror(savedErrno ? savedErrno : EIO));
  return false;
}

bool IsAtomicWriteTemporaryName(std::string_view name) {
  // "." + a name of at least one byte + ".tmp" + the unique part.
  if (name.size() < 2 + kTemporaryMark.size() + kTemporaryUnique || name[0] != '.') return false;
  // In ".a.sav.tmpAb3xY9" the last six bytes are "Ab3xY9" and the four before them ".tmp".
  const std::string_view unique = name.substr(name.size() - kTemporaryUnique);
  const std::string_view mark = name.substr(name.size() - kTemporaryUnique - kTemporaryMark.size(), kTemporaryMark.size());
  if (mark != kTemporaryMark) return false;
  return std::all_of(unique.begin(), unique.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

int removeAtomicWriteLeftovers(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  // Belongs to dir: closedir closes it, so it must not be closed separately.
  const int folderFd = dirfd(dir);
  int removed = 0;
  while (dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!IsAtomicWriteTemporaryName(name)) continue;
    // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps a FIFO with a matching name from
    // stalling the open.
    int fd = openat(folderFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    // Only a regular file no write holds.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        unlinkat(folderFd, entry->d_name, 0) == 0) {
      ++removed;
    }
    // Also gives up the lock taken above.
    close(fd);
  }
  closedir(dir);
  return removed;
}
