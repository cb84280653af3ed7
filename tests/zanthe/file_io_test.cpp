// Atomic writes cut short and what start-up clears of them.
#include "tests/support/test_support.h"
#include "zanthe/file_io.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

using namespace testing_support;

namespace {

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicWrites, TemporaryNamesAreTold) {
  struct Case {
    const char* name;
    bool temporary;
  } cases[] = {
      {".save.tmpAb12Z9", true}, {".a.tmp000000", true},  {".qzprefs.tmpzzzzzz", true},
      {"save.tmpAb12Z9", false}, {".tmpAb12Z9", false},   {"..tmpAb12Z9", false},
      {".save.tmpAb12Z", false}, {".save.tmpAb12Z99", false}, {".save.tmpAb-2Z9", false},
      {".save.TMPAb12Z9", false}, {".save", false},        {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsAtomicWriteTemporaryName(c.name), c.temporary) << c.name;
}

// A write that dies half-way leaves its temporary file; clearing the
// folder removes it and every other such file no write holds, and nothing
// else.
TEST(AtomicWrites, LeftoversOfCutShortWritesAreRemovedAndNothingElse) {
  TempDir dir;
  ASSERT_TRUE(writeFileAtomically(dir.file("save"), std::vector<uint8_t>{1, 2, 3}));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SetAtomicWriteCrashForTests(2, 42);
    writeFileAtomically(dir.file("save"), std::vector<uint8_t>(100, 7));
    _exit(0);  // not reached: the write ends the process
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 42);
  std::vector<std::string> before = namesIn(dir.path());
  ASSERT_EQ(before.size(), 2u);
  const std::string cutShort = before.front();
  ASSERT_TRUE(IsAtomicWriteTemporaryName(cutShort)) << cutShort;

  for (const char* name : {".old.tmpABC123", ".kept.tmpAB-123", "plain.tmpABC123", ".notes"}) {
    writeText(dir.file(name), "x");
  }
  std::filesystem::create_directory(dir.file(".folder.tmpABC123"));
  std::filesystem::create_symlink(dir.file("save"), dir.file(".link.tmpABC123"));
  // A write still under way holds its file.
  writeText(dir.file(".busy.tmpABC123"), "x");
  const int held = open(dir.file(".busy.tmpABC123").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  EXPECT_EQ(removeAtomicWriteLeftovers(dir.path()), 2);
  close(held);
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{".busy.tmpABC123", ".folder.tmpABC123", ".kept.tmpAB-123",
                                                           ".link.tmpABC123", ".notes", "plain.tmpABC123", "save"}));
  EXPECT_EQ(readBytes(dir.file("save")), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(removeAtomicWriteLeftovers(dir.file("missing")), 0);
}

}  // namespace

// A temporary folder makes its own read-only files writable before it goes,
// but a link in it leaves the linked file as it was.
TEST(TemporaryFolders, ALinkInsideLeavesItsTargetsPermissions) {
  TempDir outside;
  const std::string target = outside.file("kept.txt");
  writeText(target, "kept");
  ASSERT_EQ(chmod(target.c_str(), 0444), 0);
  {
    TempDir inside;
    std::filesystem::create_symlink(target, inside.file("link.txt"));
    writeText(inside.file("own.txt"), "own");
    ASSERT_EQ(chmod(inside.file("own.txt").c_str(), 0444), 0);
  }
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0444u);
  chmod(target.c_str(), 0644);
}

// A test's private X server holds the display lock only while it starts:
// another test's server may start while the first is up.
TEST(TemporaryFolders, APrivateXServerUpLeavesTheDisplayLockFree) {
  PrivateXServer server("640x480x24");
  if (server.display().empty()) GTEST_SKIP() << "no X server";
  const int lock = open("/tmp/vm_private_xvfb.lock", O_RDWR | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  // Another test may be starting its server at this moment: a short wait.
  bool taken = false;
  for (int tries = 0; tries < 100 && !taken; ++tries) {
    taken = flock(lock, LOCK_EX | LOCK_NB) == 0;
    if (!taken) usleep(100 * 1000);
  }
  EXPECT_TRUE(taken);
  close(lock);
}
