// File names and the program's default folder.
#include "cards/framework/grv_file_spec.h"

#include "zanthe/zanthe.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {
bool isDirectory(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

GRVFileSpec::GRVFileSpec() {
  // Without HOME the password database names the home folder; with neither,
  // the root folder stands in, never the folder the program runs in.
  const char* home = zanthe_gethomedir();
  std::string path = home && *home ? std::string(home) + "/" : std::string("/");
  path += ".zanthe/";
  if (!isDirectory(path) && ::mkdir(path.c_str(), 0700) != 0) g_warning("Could not create .zanthe directory");
  name_ = path + "KVL/";
}

int16_t GRVFileSpec::SetFileName(const std::string& name) {
  name_ = name;
  return 0;
}

int16_t GRVFileSpec::SetDirectory() const { return isDirectory(name_) ? 0 : 1; }

int16_t GRVFileSpec::GRVGetCurrentDirectory() {
  std::vector<char> buffer(256);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return 1;
    buffer.resize(buffer.size() * 2);
  }
  name_ = std::string(buffer.data()) + "/";
  return 0;
}

int16_t GRVFileSpec::Delete() const {
  struct stat info{};
  if (::lstat(name_.c_str(), &info) != 0) return 1;
  if (S_ISDIR(info.st_mode)) return ::rmdir(name_.c_str()) == 0 ? 0 : 1;
  if (S_ISREG(info.st_mode)) return ::unlink(name_.c_str()) == 0 ? 0 : 1;
  return 1;
}

std::string GRVMediaFolder() { return zanthe_hascdrompath() ? zanthe_getcdrompath() : zanthe_getdatapath(); }
