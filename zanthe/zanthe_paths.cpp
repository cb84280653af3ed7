// Path part of the porting library: the home, installation, preferences and
// CD folders, file names in them, the data look-up with its disc prompt,
// mount points, free space, effective-user switching and the whole start.
#include "zanthe/zanthe.h"
#include "zanthe/zanthe_state.h"

#include <mntent.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Works out where the program's folders are and answers path, mount and space questions from them.
// The shared PathState is filled at start-up: the executable's folder or an environment variable
// gives the data path, and the home folder plus game name gives the preferences path. File
// look-ups join names to these folders and turn to the CD folder when the installed copy is not
// readable. zanthe_initialize runs the start in a fixed order, because configuration files are
// found through the preferences path and command-line switches must be stored last to override
// them.
struct PathState {
  std::string dataPath;
  std::string prefPath;
  std::string cdPath;
  std::string mountTable;
#if !defined(ZANTHE_VARIANT_KVL)
  zanthe_promptfunction prompt = nullptr;
  bool promptRunning = false;
#endif
  int rootNesting = 0;
};

PathState& state() {
  // A single object for the whole process. zanthe_detail::resetPaths assigns over it in place, so
  // references to it stay valid.
  static PathState s;
  return s;
}

constexpr size_t kGameNameLimit = 100;

bool isReadable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// Follows symbolic links to an absolute path; empty when the path does not exist or cannot be
// resolved. realpath allocates the text here, so it has to be freed.
std::string resolved(const char* path) {
  char* real = realpath(path, nullptr);
  if (!real) return {};
  std::string result(real);
  std::free(real);
  return result;
}

// The executable as the shell would have found it: argv[0] itself when it
// names a path, else the first executable match along PATH.
std::string findExecutable(const std::string& argv0, const std::string& home) {
  if (argv0.find('/') != std::string::npos) return argv0;
  const char* pathVariable = std::getenv("PATH");
  std::string candidate;
  if (!pathVariable) return candidate;
  std::string paths(pathVariable);
  size_t start = 0;
  // "<=" lets an empty last element be tried as well: in "/bin:" the second pass starts at 5, the
  // length of the text.
  while (start <= paths.size()) {
    size_t end = paths.find(':', start);
    if (end == std::string::npos) end = paths.size();
    std::string element = paths.substr(start, end - start);
    candidate.clear();
    if (!element.empty() && element[0] == '~') {
      candidate = home;
      element.erase(0, 1);
    }
    // Elements of one character (such as ".") add nothing; "./" follows.
    if (element.size() >= 2) candidate += element + "/";
    // An element "/usr/bin" and the name "game" give "/usr/bin/./game", while an empty element
    // gives "./game" in the current folder.
    candidate += "./" + argv0;
    if (access(candidate.c_str(), X_OK) == 0) break;
    start = end + 1;
  }
  // Without a match this is the last candidate tried, not an empty text; the caller resolves it
  // before use.
  return candidate;
}

// Makes one level only, so a parent folder must be made first. A failed mkdir is not reported;
// later file access in the folder then fails.
void ensureFolder(const std::string& path, const std::string& announcement) {
  if (access(path.c_str(), W_OK) == 0) return;
  std::printf("%s", announcement.c_str());
  mkdir(path.c_str(), 0700);
}

std::string joined(const std::string& folder, std::string_view name) {
  std::string result = folder;
  result += '/';
  result += name;
  return result;
}

}  // namespace

namespace zanthe_detail {

std::string& gameName() {
  static std::string name;
  return name;
}

void resetPaths() {
  state() = PathState{};
  gameName().clear();
}

}  // namespace zanthe_detail

void zanthe_setgamename(const char* name) {
  zanthe_detail::gameName() = std::string(name ? name : "").substr(0, kGameNameLimit);
}

const char* zanthe_gethomedir() {
  // HOME wins whenever it is set, even to an empty text. The password entries are searched only
  // without it, by the real user id.
  if (const char* home = std::getenv("HOME")) return home;
  static std::string fromPasswordFile;
  uid_t uid = getuid();
  setpwent();
  const char* result = nullptr;
  while (passwd* entry = getpwent()) {
    if (entry->pw_uid == uid) {
      // Copied because getpwent may reuse its storage; the returned pointer refers to this static
      // text.
      fromPasswordFile = entry->pw_dir ? entry->pw_dir : "";
      result = fromPasswordFile.c_str();
      break;
    }
  }
  endpwent();
  return result;
}

void zanthe_initpaths(const char* argv0) {
  PathState& s = state();
  std::string& gameName = zanthe_detail::gameName();
  const char* homeText = zanthe_gethomedir();
  std::string home = homeText ? homeText : ".";
  std::string program = argv0 ? argv0 : "";
  // Without a name set beforehand, the program's own argv[0] names the preferences folder and the
  // variable below.
  if (gameName.empty()) gameName = program.substr(0, kGameNameLimit);

  std::string executable = findExecutable(program, home);
  if (!executable.empty()) {
    std::string real = resolved(executable.c_str());
    // Drops the file name: "/opt/game/run" gives "/opt/game". Links are already resolved, so a
    // link to the program still leads to its real folder.
    if (!real.empty()) s.dataPath = real.substr(0, real.rfind('/'));
  }

  std::string variable;
  for (char c : gameName) variable += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  variable += "_DATA";
  // Overrides the executable's folder. For a game named "valdremoor" the variable is
  // VALDREMOOR_DATA.
  if (const char* data = std::getenv(variable.c_str())) s.dataPath = data;

  std::string zantheFolder = home + "/.zanthe/";
  // Has to precede the game's own folder, which lies inside this one.
  ensureFolder(zantheFolder, "Creating Zanthe preferences directory: " + zantheFolder + "\n");
  s.prefPath = zantheFolder + gameName;
  ensureFolder(s.prefPath, "Creating " + gameName + " preferences directory: " + s.prefPath + "\n");
}

const char* zanthe_getprefpath() { return state().prefPath.c_str(); }
const char* zanthe_getdatapath() { return state().dataPath.c_str(); }
const char* zanthe_getcdrompath() { return state().cdPath.c_str(); }

void zanthe_setcdrompath(const char* path) { state().cdPath = path ? path : ""; }

int zanthe_hascdrompath() { return state().cdPath.empty() ? 0 : 1; }

std::string zanthe_getpreffile(std::string_view name) { return joined(state().prefPath, name); }

std::string zanthe_getcdromfile(std::string_view name) { return joined(state().cdPath, name); }

std::string zanthe_getdatafile(std::string_view name) {
  std::string inData = joined(state().dataPath, name);
  // Without a CD folder the installation's path is returned even when unreadable, so the caller's
  // own open reports the failure.
  if (isReadable(inData) || !zanthe_hascdrompath()) return inData;
  return zanthe_getcdromfile(name);
}

#if !defined(ZANTHE_VARIANT_KVL)
void zanthe_setcdromprompt(zanthe_promptfunction prompt) { state().prompt = prompt; }

std::string zanthe_getdatafile_prompt(std::string_view name) {
  PathState& s = state();
  std::string found = zanthe_getdatafile(name);
  // promptRunning stops recursion: a prompt that looks up a file through this function gets the
  // missing path back at once instead of a second prompt.
  if (isReadable(found) || !s.prompt || s.promptRunning) return found;
  std::string nameText(name);
  s.promptRunning = true;
  while (s.prompt(nameText.c_str()) == 0) {
  }
  s.promptRunning = false;
  // The prompt may have found the disc and set the CD folder, so the name
  // is built again rather than handing back the one that was missing.
  return zanthe_getdatafile(name);
}
#endif

int zanthe_getmountpoint(const char* device, std::string& mountPoint) {
  mountPoint.clear();
  if (!device) return -1;
  // The device may be a link, such as /dev/cdrom pointing to /dev/sr0, so comparison is made on
  // the resolved name.
  std::string target = resolved(device);
  if (target.empty()) {
    std::perror("realpath() on your CD-ROM failed");
    return -1;
  }
  PathState& s = state();
  const char* table = !s.mountTable.empty() ? s.mountTable.c_str()
                      : zanthe_detail::kIsKvl ? "/etc/mtab"
                                              : "/etc/fstab";
  FILE* file = setmntent(table, "r");
  if (!file) return -1;
  int result = 0;
  while (mntent* entry = getmntent(file)) {
    std::string name = entry->mnt_fsname ? entry->mnt_fsname : "";
    bool matches;
    if (zanthe_detail::kIsKvl) {
      // The table's name is compared as written, without following links.
      matches = name == target;
    } else {
      // Table entries may be links too, so both sides are resolved. The "/dev" test first spares
      // entries that are not device paths, such as "proc".
      matches = name.rfind("/dev", 0) == 0 && resolved(name.c_str()) == target;
    }
    if (matches) {
      mountPoint = entry->mnt_dir ? entry->mnt_dir : "";
      result = 1;
      break;
    }
  }
  endmntent(file);
  return result;
}

void zanthe_setmounttable(const char* path) { state().mountTable = path ? path : ""; }

int zanthe_getavailablespace(const char* path) {
  struct statvfs info{};
  if (!path || statvfs(path, &info) != 0) return 0;
  // Computed in 64 bits and saturated: a large disk never wraps to "full".
  unsigned long long bytes = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  unsigned long long kib = bytes / 1024;
  return kib > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(kib);
}

// A set-user-id install must not keep root: the start drops every elevated
// id for good, and acquiring only counts, so it can never climb back.
void zanthe_acquireroot() { ++state().rootNesting; }

void zanthe_releaseroot() {
  PathState& s = state();
  // Stops at zero, so a release without a matching acquire does not make the count negative.
  if (s.rootNesting > 0) --s.rootNesting;
}

namespace {
void dropPrivilegesForGood() {
  gid_t gid = getgid();
  uid_t uid = getuid();
  // The group goes first, since giving up root's user id also takes away the right to change
  // groups. All three ids are set, the saved one included, so the old one cannot be taken back. A
  // failure aborts rather than running on with raised rights.
  if (getegid() != gid && setresgid(gid, gid, gid) != 0) std::abort();
  if (geteuid() != uid && setresuid(uid, uid, uid) != 0) std::abort();
}
}  // namespace

// Stops in an attached debugger; without one, the default action of SIGTRAP ends the process.
void zanthe_breakdebugger() { raise(SIGTRAP); }

// Clears the stored tables and paths only; installed signal handlers and files on disk stay as
// they are.
void zanthe_resetstate() {
  zanthe_detail::resetConfig();
  zanthe_detail::resetPaths();
}

int zanthe_initialize(int argc, char** argv, const char* extraUsage) {
  // Comes before the environment is read or folders are made, so those steps run with the real
  // user's rights.
  dropPrivilegesForGood();
  zanthe_releaseroot();
  zanthe_initsignals();
  zanthe_initpaths(argc > 0 && argv ? argv[0] : "");
  zanthe_initconfig();
  return zanthe_parseargs(argc, argv, extraUsage);
}
