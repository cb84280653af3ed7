// The framework's services: the recorded error code, random numbers, the
// clock, the trace switch, dates, the intrusive list and file names.
#include "cards/framework/grv_file_spec.h"
#include "cards/framework/grv_linked_list.h"
#include "cards/framework/grv_services.h"
#include "tests/support/test_support.h"
#include "zanthe/additive_random.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

using namespace testing_support;

namespace {

std::string gPrinted;
void capturePrint(const gchar* text) { gPrinted += text; }

TEST(Services, FirstErrorCodeStays) {
  gErrorCode = 0;
  SetErrorCode(0);
  EXPECT_EQ(gErrorCode, 0);
  SetErrorCode(-108);
  SetErrorCode(-43);
  EXPECT_EQ(gErrorCode, -108);
  gErrorCode = 0;
}

TEST(Services, TraceOnlyWhenSwitchedOn) {
  g_set_print_handler(capturePrint);
  gPrinted.clear();
  VDebugStr("Random seed is %d", 5);
  EXPECT_EQ(gPrinted, "");
  bDebugMessages = 1;
  VDebugStr("Random seed is %d", 5);
  gErrorCode = 0;
  SetErrorCode(-108);
  bDebugMessages = 0;
  gErrorCode = 0;
  EXPECT_EQ(gPrinted, "Random seed is 5\nErrorCode -108 set.\n");
  g_set_print_handler(nullptr);
}

TEST(Services, RandomNumbersAreTheCLibraryGenerator) {
  // The C library's rand() after srand(1).
  GRVSrand(1);
  EXPECT_EQ(GRVRand(), 1804289383);
  EXPECT_EQ(GRVRand(), 846930886);
  EXPECT_EQ(GRVRand(), 1681692777);

  // GetRandom takes the low 16 bits before the modulo.
  for (uint32_t seed : {1u, 17u, 123456u}) {
    SetRandSeed(seed);
    EXPECT_EQ(gRandSeed, seed);
    AdditiveRandom reference(seed);
    for (int i = 0; i < 50; ++i) {
      uint32_t value = static_cast<uint32_t>(reference.next());
      ASSERT_EQ(GetRandom(52), (value & 0xFFFF) % 52);
    }
  }
  EXPECT_EQ(GetRandom(0), 0);
  EXPECT_NEAR(static_cast<double>(GetRandSeed()), static_cast<double>(std::time(nullptr)), 2.0);
}

uint32_t gFakeNow = 0;
uint32_t fakeClock() { return gFakeNow; }

TEST(Services, FrameCounterFollowsItsClock) {
  SetFrameCounterClock(fakeClock);
  gFakeNow = 1234;
  EXPECT_EQ(GetFrameCounter(), 1234u);
  gFakeNow += 50;
  EXPECT_EQ(GetFrameCounter(), 1284u);
  SetFrameCounterClock(nullptr);
  uint32_t a = GetFrameCounter();
  EXPECT_GE(GetFrameCounter(), a);
}

TEST(Services, DateIsTheLocalTime) {
  GRVDate date;
  date.Get();
  std::time_t seconds = date.seconds;
  std::tm local{};
  localtime_r(&seconds, &local);
  EXPECT_EQ(date.year, local.tm_year + 1900);
  EXPECT_EQ(date.month, local.tm_mon + 1);
  EXPECT_EQ(date.day, local.tm_mday);
  EXPECT_EQ(date.weekday, local.tm_wday + 1);
  EXPECT_GE(date.weekday, 1);
  EXPECT_LE(date.weekday, 7);
}

TEST(Services, KeysAndLists) {
  // A key is down from its press to its own release, by its key byte;
  // a repeat is no fresh press.
  EXPECT_TRUE(gKeysDown.Press('a'));
  EXPECT_FALSE(gKeysDown.Press('a'));
  EXPECT_TRUE(gKeysDown.Press(0xFF08));  // BackSpace, key byte 8
  EXPECT_TRUE(IsKeyDown('a'));
  EXPECT_TRUE(IsKeyDown(8));
  EXPECT_FALSE(IsKeyDown('b'));
  gKeysDown.Release(0xFF08);
  EXPECT_TRUE(IsKeyDown('a'));
  EXPECT_FALSE(IsKeyDown(8));
  EXPECT_FALSE(IsKeyDown(-1));
  gKeysDown.Clear();
  EXPECT_FALSE(IsKeyDown('a'));
  // A key with a hardware code is let go by its own release, whatever
  // the key value then: "A" pressed with Shift, let go as "a".
  EXPECT_TRUE(gKeysDown.Press('A', 38));
  EXPECT_FALSE(gKeysDown.Press('A', 38));
  EXPECT_TRUE(IsKeyDown('A'));
  gKeysDown.Release('a', 38);
  EXPECT_FALSE(IsKeyDown('A'));
  EXPECT_TRUE(gKeysDown.Press('A', 38));
  gKeysDown.Clear();

  GRVLinkedList a;
  GRVLinkedList b;
  GRVLinkedList c;
  GRVLinkedList* head = nullptr;
  c.Prepend(&head);
  b.Prepend(&head);
  a.Prepend(&head);
  b.Remove(&head);
  EXPECT_EQ(head, &a);
  EXPECT_EQ(a.next, &c);
  EXPECT_EQ(b.next, nullptr);
  GRVLinkedList stranger;
  stranger.next = &c;
  stranger.Remove(&head);  // not in the list: only its link is cleared
  EXPECT_EQ(stranger.next, nullptr);
  EXPECT_EQ(a.next, &c);
  a.Remove(&head);
  c.Remove(&head);
  EXPECT_EQ(head, nullptr);
}

// Runs a test body with HOME and the working folder set, restoring both.
class Environment {
 public:
  Environment(const char* home, const std::string& workingDir) : cwd_(std::filesystem::current_path()) {
    if (const char* old = std::getenv("HOME")) oldHome_ = old;
    setenv("HOME", home, 1);
    std::filesystem::current_path(workingDir);
  }
  ~Environment() {
    std::filesystem::current_path(cwd_);
    if (oldHome_.empty()) {
      unsetenv("HOME");
    } else {
      setenv("HOME", oldHome_.c_str(), 1);
    }
  }

 private:
  std::filesystem::path cwd_;
  std::string oldHome_;
};

// Without HOME the folder is in the password database's home folder: the
// program run with a database of the test's own shows it
// (KvlProgram.WithoutHomeItsPreferencesStayInThePasswordDatabasesHome).
TEST(FileSpec, DefaultFolderInTheHomeFolder) {
  TempDir dir;
  Environment env(dir.path().c_str(), dir.path());
  GRVFileSpec spec;
  EXPECT_EQ(spec.Name(), dir.path() + "/.zanthe/KVL/");
  EXPECT_EQ(fileMode(dir.file(".zanthe")), 0700);
}

TEST(FileSpec, FolderTestsAndDeletion) {
  TempDir dir;
  GRVFileSpec spec{GRVFileSpec::kUnset};
  EXPECT_EQ(spec.SetFileName(dir.file("missing")), 0);
  EXPECT_EQ(spec.Delete(), 1);
  EXPECT_EQ(spec.SetDirectory(), 1);

  writeText(dir.file("file"), "x");
  spec.SetFileName(dir.file("file"));
  EXPECT_EQ(spec.SetDirectory(), 1);
  EXPECT_EQ(spec.Delete(), 0);
  EXPECT_FALSE(fileExists(dir.file("file")));

  std::filesystem::create_directory(dir.file("folder"));
  spec.SetFileName(dir.file("folder"));
  EXPECT_EQ(spec.SetDirectory(), 0);
  writeText(dir.file("folder/inside"), "x");
  EXPECT_EQ(spec.Delete(), 1);  // not empty
  std::filesystem::remove(dir.file("folder/inside"));
  EXPECT_EQ(spec.Delete(), 0);

  std::string longName = dir.path() + "/" + std::string(300, 'n');
  spec.SetFileName(longName);  // no 256-character limit
  EXPECT_EQ(spec.Name(), longName);
}

TEST(FileSpec, CurrentDirectoryEndsInASlash) {
  TempDir dir;
  Environment env(dir.path().c_str(), dir.path());
  GRVFileSpec spec{GRVFileSpec::kUnset};
  EXPECT_EQ(spec.GRVGetCurrentDirectory(), 0);
  EXPECT_EQ(spec.Name(), std::filesystem::current_path().string() + "/");
}

}  // namespace
