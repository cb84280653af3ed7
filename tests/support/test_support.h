// Helpers every test folder uses: temporary folders, child processes run
// with a chosen environment and input, and the locations of the generated
// data kit and of a folder's fixtures.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct ProcessResult {
  int exitCode = -1;      // the exit status, or -1 when killed by a signal
  int signal = 0;         // the signal that ended it, 0 when it exited
  std::string out;
  std::string err;
  bool timedOut = false;
};

struct ProcessOptions {
  // Variables to set (or, with an empty value and unset listed, to remove)
  // on top of this process's environment.
  std::map<std::string, std::string> setEnv;
  std::vector<std::string> unsetEnv;
  std::string input;          // written to standard input, which then ends
  std::string workingDir;     // empty: this process's
  int timeoutSeconds = 60;
};

// Runs a program to its end and collects its output and status.
ProcessResult runProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// The build folder, the generated data kit and this folder's fixtures.
std::string buildDir();
std::string binary(const std::string& name);  // build/bin/<name>
std::string datakitDir();
std::string fixturesDir();

// Fills folder with valdremoor's kit installation linked file by file, but
// with the one kit map named its only scenario (so the scenario list's
// begin button starts it).
void makeKitInstallationWithOnlyMap(const std::string& folder, const std::string& mapFile);

std::string readText(const std::string& path);
std::vector<uint8_t> readBytes(const std::string& path);
void writeText(const std::string& path, const std::string& text);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool fileExists(const std::string& path);

// Writes bytes a test produced (a whole game's saved stream, a battle's
// record) as <name> into the folder VM_COMPARE_DIR names, when it names
// one: two builds' folders then compare byte for byte, which shows that a
// change of the code's shape changed nothing the game does.
void keepForComparison(const std::string& name, const std::vector<uint8_t>& bytes);
// Permission bits of a file or folder, or -1 when it does not exist.
int fileMode(const std::string& path);

// Keeps every shared library loaded now in memory until the process ends,
// even once the code that loaded it lets it go. The leak checker names a
// library only while it is loaded: a block that an unloaded library kept
// would be reported from an "unknown module", which no suppression by the
// library's name can match (and its data, which pointed at the block, would
// be gone). Called by a test before it closes a display of its own, whose
// GL driver would otherwise be unloaded with it.
void keepLoadedLibraries();

// An Xvfb of the test's own, so no other test's window can cover ours
// (and no other test's selections or clipboard can meet ours). It picks a
// free display and names it on a pipe once it takes connections. Servers
// that pick at the same moment can trip over each other's sockets, so
// starts are taken one at a time under a file lock. The server ends with
// the object, or with the test process however it ends.
class PrivateXServer {
 public:
  // screen: Xvfb's "-screen 0" argument, e.g. "1024x768x24".
  explicit PrivateXServer(const std::string& screen);
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  // ":N", or empty when the server did not start.
  const std::string& display() const { return display_; }

 private:
  int pid_ = -1;
  std::string display_;
};

}  // namespace testing_support
