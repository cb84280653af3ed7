// Folders, data look-up, mount points, free space and fatal-signal reports.
#include "tests/support/test_support.h"
#include "zanthe/cd_drives.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

using namespace testing_support;

namespace {

// Tests where the library puts and finds things: preference folders under HOME, the data folder,
// files that may be on a CD, mount points and drives, along with free space, root counting and
// fatal-signal reports. Start-up and crashes run in a separate probe process, whose "pref=" and
// "data=" lines are cut out by lineAfter, which gives "<missing>" if there is no such line.
// Look-ups run in this process through ZantheLookup, which must set the environment and the game
// name before it initializes the paths.
std::string lineAfter(const std::string& text, const std::string& prefix) {
  size_t at = text.find(prefix);
  if (at == std::string::npos) return "<missing>";
  size_t end = text.find('\n', at);
  return text.substr(at + prefix.size(), end - at - prefix.size());
}

// The program's path is also argv[0], from which the probe works out its own folder.
ProcessResult runProbe(const std::string& program, ProcessOptions options, std::vector<std::string> args = {}) {
  args.insert(args.begin(), program);
  return runProcess(args, options);
}

TEST(ZanthePaths, FreshHomeGetsPrivateFolders) {
  TempDir home;
  ProcessOptions options;
  options.setEnv["HOME"] = home.path();
  options.unsetEnv = {"VALDREMOOR_DATA"};
  ProcessResult r = runProbe(binary("zanthe_probe"), options);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The messages are matched to the letter: the shared folder is named with a closing slash, the
  // game's folder without one.
  EXPECT_NE(r.out.find("Creating Zanthe preferences directory: " + home.path() + "/.zanthe/\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("Creating valdremoor preferences directory: " + home.path() + "/.zanthe/valdremoor\n"),
            std::string::npos);
  EXPECT_EQ(lineAfter(r.out, "pref="), home.path() + "/.zanthe/valdremoor");
  // Only the owner may enter either folder, and the mode must be exactly this.
  EXPECT_EQ(fileMode(home.file(".zanthe")), 0700);
  EXPECT_EQ(fileMode(home.file(".zanthe/valdremoor")), 0700);

  // A second start finds them and says nothing.
  ProcessResult again = runProbe(binary("zanthe_probe"), options);
  EXPECT_EQ(again.out.find("Creating"), std::string::npos);
}

TEST(ZanthePaths, DataFolderIsTheProgramsOwnUnlessTheVariableSaysOtherwise) {
  TempDir home;
  ProcessOptions options;
  options.setEnv["HOME"] = home.path();
  options.unsetEnv = {"VALDREMOOR_DATA"};
  std::string program = binary("zanthe_probe");
  // The expected folder is in canonical form, with links and dot parts resolved, so the library's
  // answer has to be in that form as well.
  std::string folder = std::filesystem::canonical(program).parent_path().string();
  EXPECT_EQ(lineAfter(runProbe(program, options).out, "data="), folder);

  // Found along PATH when argv[0] has no folder in it.
  options.setEnv["PATH"] = "/nonexistent:" + folder;
  // From the root folder the bare name leads nowhere, so only the search along PATH can find the
  // program.
  options.workingDir = "/";
  // The shell finds the program along PATH and passes its bare name.
  ProcessResult bareName = runProcess({"/bin/sh", "-c", "exec zanthe_probe"}, options);
  EXPECT_EQ(lineAfter(bareName.out, "data="), folder) << bareName.out << bareName.err;

  // The variable is taken as it stands: the folder does not exist and its name has a blank in it,
  // yet it is reported unchanged.
  options.setEnv["VALDREMOOR_DATA"] = "/no/such/folder/at all";
  EXPECT_EQ(lineAfter(runProbe(program, options).out, "data="), "/no/such/folder/at all");
}

class ZantheLookup : public ::testing::Test {
 protected:
  // The order matters: the reset clears what an earlier test left, and HOME, the data variable and
  // the game's name must be in place when zanthe_initpaths works out the folders. The variable's
  // name is the game's name in capitals with _DATA added.
  void SetUp() override {
    zanthe_resetstate();
    setenv("HOME", home.path().c_str(), 1);
    setenv("VALDREMOOR_DATA", data.path().c_str(), 1);
    zanthe_setgamename("valdremoor");
    zanthe_initpaths("/bin/true");
  }
  void TearDown() override {
    zanthe_resetstate();
    unsetenv("VALDREMOOR_DATA");
  }
  TempDir home, data, cd;
};

TEST_F(ZantheLookup, CdFallback) {
  writeText(data.file("here.txt"), "x");
  writeText(cd.file("oncd.txt"), "x");
  // No CD path: always the installation's name.
  EXPECT_EQ(zanthe_getdatafile("oncd.txt"), data.file("oncd.txt"));
  EXPECT_EQ(zanthe_hascdrompath(), 0);

  zanthe_setcdrompath(cd.path().c_str());
  EXPECT_EQ(zanthe_hascdrompath(), 1);
  // The installation comes first even when a CD path is set; the CD is used only for what the
  // installation lacks.
  EXPECT_EQ(zanthe_getdatafile("here.txt"), data.file("here.txt"));
  EXPECT_EQ(zanthe_getdatafile("oncd.txt"), cd.file("oncd.txt"));
  // Missing everywhere: the CD's name all the same.
  EXPECT_EQ(zanthe_getdatafile("nowhere.txt"), cd.file("nowhere.txt"));
  // The preference file was never written: its name is built without asking whether it exists.
  EXPECT_EQ(zanthe_getpreffile("qzprefs"), home.path() + "/.zanthe/valdremoor/qzprefs");
}

// The prompt is a plain function pointer and can carry no data of its own, so its count and the
// disc's folder are kept in globals that the test sets beforehand.
int gPromptCalls = 0;
std::string gPromptCd;
int promptThatMountsTheDisc(const char* name) {
  ++gPromptCalls;
  EXPECT_STREQ(name, "data/needed.lod");
  if (gPromptCalls < 3) return 0;  // "ask again" twice
  zanthe_setcdrompath(gPromptCd.c_str());
  return 1;
}

TEST_F(ZantheLookup, PromptRunsUntilAnsweredAndTheNameIsBuiltAgain) {
  std::filesystem::create_directories(cd.file("data"));
  writeText(cd.file("data/needed.lod"), "x");
  gPromptCalls = 0;
  gPromptCd = cd.path();
  zanthe_setcdromprompt(promptThatMountsTheDisc);
  // The first two calls return 0 and the prompt runs again; the third sets the CD path and returns
  // 1. The name must be built after that, since before it there was no CD path and the result
  // would have pointed into the data folder.
  EXPECT_EQ(zanthe_getdatafile_prompt("data/needed.lod"), cd.file("data/needed.lod"));
  EXPECT_EQ(gPromptCalls, 3);
  // Present now: no prompt.
  EXPECT_EQ(zanthe_getdatafile_prompt("data/needed.lod"), cd.file("data/needed.lod"));
  EXPECT_EQ(gPromptCalls, 3);
  // Takes the prompt out again so that later look-ups do not call it.
  zanthe_setcdromprompt(nullptr);
}

TEST_F(ZantheLookup, MountPointFromTheTable) {
  std::string device = cd.file("sr0");
  writeText(device, "");
  writeText(data.file("fstab"),
            "# comment\n"
            "proc /proc proc defaults 0 0\n" +
                device + " /media/cdrom iso9660 ro,user,noauto 0 0\n");
  zanthe_setmounttable(data.file("fstab").c_str());
  std::string mountPoint;
  // Entries must name something under /dev, so a device elsewhere never matches.
  EXPECT_EQ(zanthe_getmountpoint(device.c_str(), mountPoint), 0);
  // The three results differ: 1 is a match, 0 means that device and table were there but no entry
  // fitted, and -1 stands for a null device, a missing device or a missing table. The null call
  // also leaves the mount point empty.
  EXPECT_EQ(zanthe_getmountpoint(nullptr, mountPoint), -1);
  EXPECT_EQ(mountPoint, "");
  EXPECT_EQ(zanthe_getmountpoint("/no/such/device", mountPoint), -1);

  // /dev/null exists on any Linux system, so a match can be tested without a real drive.
  writeText(data.file("fstab2"), "/dev/null /media/nothing auto ro 0 0\n");
  zanthe_setmounttable(data.file("fstab2").c_str());
  EXPECT_EQ(zanthe_getmountpoint("/dev/null", mountPoint), 1);
  EXPECT_EQ(mountPoint, "/media/nothing");
  zanthe_setmounttable(data.file("missing").c_str());
  EXPECT_EQ(zanthe_getmountpoint("/dev/null", mountPoint), -1);
  // Drops the test's table, whose file goes away with the temporary folder.
  zanthe_setmounttable(nullptr);
}

TEST(ZantheSpace, FreeSpaceIsPositiveAndNeverWraps) {
  // An int counting KiB ends just below 2 TiB, so a disk with more free space must not turn the
  // result negative.
  int kib = zanthe_getavailablespace("/");
  EXPECT_GT(kib, 0);
  EXPECT_LE(kib, INT_MAX);
  EXPECT_EQ(zanthe_getavailablespace("/no/such/place"), 0);
}

TEST(ZantheRoot, AcquireAndReleaseOnlyCount) {
  // The calls nest, and the effective user must stay the same throughout, even after one release
  // too many.
  uid_t before = geteuid();
  zanthe_acquireroot();
  zanthe_acquireroot();
  EXPECT_EQ(geteuid(), before);
  zanthe_releaseroot();
  zanthe_releaseroot();
  zanthe_releaseroot();  // one too many is harmless
  EXPECT_EQ(geteuid(), before);
}

TEST(ZantheSignals, SegmentationFaultPrintsAStackDump) {
  TempDir home;
  ProcessOptions options;
  options.setEnv["HOME"] = home.path();
  options.setEnv["PROBE_CRASH"] = "segv";
  // The sanitizers would report the fault themselves; the library's own
  // handler is what is under test.
  options.setEnv["ASAN_OPTIONS"] = "handle_segv=0:handle_abort=0";
  options.setEnv["UBSAN_OPTIONS"] = "handle_segv=0:handle_abort=0";
  ProcessResult r = runProbe(binary("zanthe_probe"), options);
  // The handler ends the process with an ordinary exit code, so the fault does not show as death
  // by signal.
  EXPECT_EQ(r.exitCode, 255);
  // One unbroken match also fixes the order: message, banner, build line, dump. It stops after
  // "0x" because the addresses change from run to run.
  EXPECT_NE(r.err.find("BUG! (Segmentation Fault)  Going down hard...\n"
                       "Valdremoor Linux 1.2\nBuilt with flags: \n-DUNIX \n"
                       "Built with glibc-2.1\nStack dump:\n{\n\t0x"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("}\nPlease send a full bug report,\nalong with the contents of autosave to: "),
            std::string::npos);
}

TEST(ZantheSignals, AbortExitsWithTheSignalNumber) {
  TempDir home;
  ProcessOptions options;
  options.setEnv["HOME"] = home.path();
  options.setEnv["PROBE_CRASH"] = "abort";
  options.setEnv["ASAN_OPTIONS"] = "handle_segv=0:handle_abort=0";
  ProcessResult r = runProbe(binary("zanthe_probe"), options);
  // SIGABRT is signal 6 on Linux.
  EXPECT_EQ(r.exitCode, 6);
  EXPECT_NE(r.err.find("BUG!  Assertion failed, cleaning up.\n"), std::string::npos) << r.err;
}

TEST(OpticalDrives, ListedFromTheKernelsInformationFile) {
  TempDir dir;
  writeText(dir.file("info"),
            "CD-ROM information, Id: cdrom.c 3.20 2003/12/17\n\n"
            "drive name:\t\tsr1\tsr0\n"
            "drive speed:\t\t24\t24\n");
  // The kernel's file lists sr1 first; the result is sorted and each name gets the device folder
  // in front.
  EXPECT_EQ(listOpticalDrives(dir.file("info"), "/dev"), (std::vector<std::string>{"/dev/sr0", "/dev/sr1"}));

  // No information file: the sr devices of the device folder.
  writeText(dir.file("sr0"), "");
  // A device of another kind, which the fallback must pass over, as it must the "info" file in the
  // same folder.
  writeText(dir.file("tty0"), "");
  EXPECT_EQ(listOpticalDrives(dir.file("missing"), dir.path()), (std::vector<std::string>{dir.file("sr0")}));
  TempDir empty;
  EXPECT_TRUE(listOpticalDrives(empty.file("missing"), empty.path()).empty());
}

}  // namespace
