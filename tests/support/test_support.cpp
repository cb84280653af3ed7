// Test helpers: temporary folders, child processes, fixture locations.
#include "tests/support/test_support.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace testing_support {

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the X's, so it needs a string of its own to change. If it
  // fails, the constructor throws and no destructor runs, so there is nothing to remove.
  std::string pattern = (std::filesystem::temp_directory_path() / "vmtest.XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Make everything writable again first, so read-only fixtures go too.
  // Links are left alone: changing a link's permissions changes its target's.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    if (entry.is_symlink(ignored)) continue;
    // Adds the owner's bits and keeps the others, so 0444 becomes 0744. A folder is reached before
    // its contents, so it is opened up before the iterator has to enter it.
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

// Starts the program with fork and execve, feeds its input and gathers both outputs in one poll
// loop, so that a full pipe on one output cannot block the other. argv must not be empty, and
// argv[0] must be a path, because execve does not search PATH. A failed pipe or fork throws; a
// program that cannot be started shows as exit code 127.
ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  ProcessResult result;
  int inPipe[2], outPipe[2], errPipe[2];
  // Close-on-exec keeps the spare pipe ends out of the new program; the copies dup2 makes do not
  // carry the flag. Without it the child would hold the write end of its own input and never see
  // that input end.
  if (pipe2(inPipe, O_CLOEXEC) || pipe2(outPipe, O_CLOEXEC) || pipe2(errPipe, O_CLOEXEC)) {
    throw std::runtime_error("pipe failed");
  }

  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    // Split at the first equals sign only, so "A=b=c" gives the name A and the value "b=c".
    size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // Removal comes first, so a name listed in both unsetEnv and setEnv ends up set.
  for (const auto& name : options.unsetEnv) env.erase(name);
  for (const auto& [name, value] : options.setEnv) env[name] = value;
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp;
  // Pointers are taken only once envStrings is complete, because a vector that grows may move its
  // strings. The same holds for args below.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& s : args) argp.push_back(s.data());
  argp.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(inPipe[0], 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    // _exit leaves without running the exit handlers or flushing the output buffers copied from
    // the test process.
    if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(127);
    execve(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  // The parent must drop its copies of the child's ends: while it held a write end itself, reading
  // that pipe would never come to an end.
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);

  size_t written = 0;
  int inFd = inPipe[1];
  if (options.input.empty()) {
    close(inFd);
    inFd = -1;
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  int outFd = outPipe[0], errFd = errPipe[0];
  // A child that stops reading its input makes write fail instead of killing the test with
  // SIGPIPE. The setting stays in force after this call.
  signal(SIGPIPE, SIG_IGN);
  while (outFd >= 0 || errFd >= 0) {
    pollfd fds[3];
    int n = 0;
    if (outFd >= 0) fds[n++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[n++] = {errFd, POLLIN, 0};
    if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
    // Worked out afresh each round, so the limit covers the whole run: with 60 seconds allowed,
    // output at second 59 leaves one second, not another 60.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, n, static_cast<int>(left.count())) < 0) continue;
    for (int i = 0; i < n; ++i) {
      // Any flag counts, not only those asked for: a pipe whose other end is closed may report
      // POLLHUP alone, and the read below then returns 0 and retires it.
      if (!fds[i].revents) continue;
      if (fds[i].fd == inFd) {
        ssize_t put = write(inFd, options.input.data() + written, options.input.size() - written);
        if (put > 0) written += static_cast<size_t>(put);
        if (put <= 0 || written == options.input.size()) {
          close(inFd);
          inFd = -1;
        }
        continue;
      }
      char buffer[4096];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      std::string& target = fds[i].fd == outFd ? result.out : result.err;
      if (got > 0) {
        target.append(buffer, static_cast<size_t>(got));
      } else {
        close(fds[i].fd);
        (fds[i].fd == outFd ? outFd : errFd) = -1;
      }
    }
  }
  if (inFd >= 0) close(inFd);
  if (outFd >= 0) close(outFd);
  if (errFd >= 0) close(errFd);
  int status = 0;
  // Also collects a child killed at the deadline, which normally shows SIGKILL as its signal and
  // keeps exitCode at -1.
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

std::string buildDir() {
  const char* fromEnv = std::getenv("VM_BUILD_DIR");
  return fromEnv ? fromEnv : VM_BINARY_DIR;
}

std::string binary(const std::string& name) { return buildDir() + "/bin/" + name; }

std::string datakitDir() {
  const char* fromEnv = std::getenv("VM_DATAKIT");
  return fromEnv ? fromEnv : buildDir() + "/kit";
}

void makeKitInstallationWithOnlyMap(const std::string& folder, const std::string& mapFile) {
  namespace fs = std::filesystem;
  // A relative link target is looked up from the link's own folder, so the kit's path has to be
  // absolute. folder must already exist and hold none of these names, since create_symlink throws
  // on a failure.
  const fs::path kit = datakitDir() + "/valdremoor";
  for (const fs::directory_entry& entry : fs::directory_iterator(kit)) {
    if (entry.path().filename() == "maps") continue;
    fs::create_symlink(entry.path(), fs::path(folder) / entry.path().filename());
  }
  // maps is a real folder here, because a link to the kit's own would bring in every map.
  fs::create_directories(fs::path(folder) / "maps");
  fs::create_symlink(kit / "maps" / mapFile, fs::path(folder) / "maps" / mapFile);
}

std::string fixturesDir() {
  const char* fromEnv = std::getenv("VM_TEST_FIXTURES");
  return fromEnv ? fromEnv : "";
}

void keepForComparison(const std::string& name, const std::vector<uint8_t>& bytes) {
  const char* folder = std::getenv("VM_COMPARE_DIR");
  if (folder == nullptr || *folder == '\0') return;
  writeBytes(std::string(folder) + "/" + name, bytes);
}

// A file that cannot be opened reads as an empty string, just like an empty file; readBytes
// inherits this.
std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::string text = readText(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

void writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

int fileMode(const std::string& path) {
  struct stat info{};
  if (stat(path.c_str(), &info) != 0) return -1;
  // Drops the file type and keeps the permission, set-id and sticky bits: 0100644 becomes 0644.
  // stat follows links, so a link reports its target's mode.
  return static_cast<int>(info.st_mode & 07777);
}

void keepLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // A library already loaded is only marked: never to be unloaded.
        if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        // Zero asks for the next library; any other value would end the walk.
        return 0;
      },
      nullptr);
}

PrivateXServer::PrivateXServer(const std::string& screen) {
  // The lock covers choosing a display only. The server must not inherit
  // it: a lock held for a server's whole life makes every other test's
  // server wait for it, and their time run out meanwhile.
  int lock = open("/tmp/vm_private_xvfb.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0666);
  if (lock >= 0) flock(lock, LOCK_EX);
  int ready[2];
  // Made without close-on-exec, because the server has to inherit the write end to report its
  // display on it.
  if (pipe(ready) == 0) {
    pid_ = fork();
    if (pid_ == 0) {
      // The setting survives the exec. It is tied to the thread that forked, so the object should
      // be made on a thread that lives as long as the server is needed.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(ready[0]);
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 2);
      std::string fd = std::to_string(ready[1]);
      // No reset when the last client leaves: a test that runs programs one
      // after another would find the server refusing it meanwhile.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    // With the parent's write end closed, a server that dies early ends the read loop with an
    // empty text instead of leaving it waiting.
    close(ready[1]);
    // The number and its line end come in two writes.
    std::string text;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') text += c;
    close(ready[0]);
    if (!text.empty()) display_ = ":" + text;
  }
  if (lock >= 0) close(lock);
}

PrivateXServer::~PrivateXServer() {
  // The test matters: pid_ is -1 after a failed start, and kill with -1 would signal every process
  // this user may signal.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

}  // namespace testing_support
