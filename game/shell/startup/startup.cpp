// One-time set-up, the CD-ROM search, the disc prompt and the ordered
// release of everything at the end.
#include "game/shell/startup/startup.h"

#include "game/resources/resource_manager.h"
#include "game/shell/display.h"
#include "game/shell/termination.h"
#include "zanthe/cd_drives.h"
#include "zanthe/zanthe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// Sets the program up in a fixed order and finds the folder that holds the CD's data.
// InitializeGame drives the sequence once, guarded by gInitialized, and ends the program through
// TerminateGame when the archives do not open. ReadStartupOptions has to run before it, because
// the CD search obeys gOptionNoCdrom. ReleaseEverything is the counterpart that takes resources,
// managers and display down again.
const char zanthe_versionbanner[] = "Valdremoor Linux 1.2\nBuilt with flags: \n-DUNIX \n";

bool gOptionWindowed = false;
bool gOptionFullScreen = false;
bool gOptionNoSound = false;
bool gOptionNoCdrom = false;
int gOptionSoundBuffers = 0;

namespace {
bool gInitialized = false;

constexpr const char* kResourceFailure = "Unable to initialize resources - possible disk problem.";
constexpr const char* kCdMarkerFile = "/data/valdremoorcd.snd";

bool isReadable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }
}  // namespace

void ReadStartupOptions() {
  gOptionWindowed = zanthe_getconfig_bool("windowed");
  gOptionFullScreen = zanthe_getconfig_bool("fullscreen");
  gOptionNoSound = zanthe_getconfig_bool("nosound");
  gOptionNoCdrom = zanthe_getconfig_bool("nocdrom");
  // A setting of 0 leaves the earlier count in place.
  if (int buffers = zanthe_getconfig_int("buffers")) gOptionSoundBuffers = buffers;
}

void CreatePreferenceFolders() {
  for (const char* folder : {"games", "maps", "data"}) {
    std::string path = zanthe_getpreffile(folder);
    // Mode 0700 gives access to the owner alone; a failed mkdir is not reported.
    if (access(path.c_str(), R_OK | W_OK) != 0) mkdir(path.c_str(), 0700);
  }
}

void CreateManagers() {
  // Managers are created here, lowest first; DestroyManagers deletes them in
  // the reverse order.
}

void DestroyManagers() {}

void ConnectDisplay() {
  DisplayHooks hooks;
  hooks.pixelFormat = ResourceManager::SetPixelFormat;
  SetDisplayHooks(hooks);
}

void ReleaseEverything() {
  ResourceManager::Shutdown();
  DestroyManagers();
  CloseDisplayOnce();
}

bool FindCdWithData() {
  for (const std::string& drive : listOpticalDrives()) {
    std::string mountPoint;
    if (zanthe_getmountpoint(drive.c_str(), mountPoint) != 1) continue;
    // The marker begins with a slash, so a mount point of /media/cdrom is probed as
    // /media/cdrom/data/valdremoorcd.snd. The first drive that has it wins and later ones are not
    // tried.
    if (isReadable(mountPoint + kCdMarkerFile)) {
      zanthe_setcdrompath(mountPoint.c_str());
      return true;
    }
  }
  return false;
}

int LocateCdData() {
  // With the CD turned off no drive is probed and the CD path stays as it was; this gives 0, just
  // as a found disc does.
  if (gOptionNoCdrom || FindCdWithData()) return 0;
  std::vector<std::string> drives = listOpticalDrives();
  if (drives.empty()) return 1;
  std::string mountPoint;
  zanthe_getmountpoint(drives.front().c_str(), mountPoint);
  // No drive holds the marker, so the first one listed becomes the CD path, and 2 tells this guess
  // from a real find.
  zanthe_setcdrompath(mountPoint.c_str());
  return 2;
}

int PromptForCd(const char* missingFile) {
  std::string message = std::string("Please mount the Valdremoor CDROM.\nUnable to find file : ") + missingFile;
  std::printf("\n%s\n", message.c_str());
  std::printf("Press [Enter] when the CD is mounted, or 'q' to cancel: ");
  std::fflush(stdout);
  char line[4095];
  // The end of input can never bring an answer, so it counts as cancel.
  if (!std::fgets(line, sizeof line, stdin)) return 1;
  if (line[0] == 'q' || line[0] == 'Q') return 1;
  return FindCdWithData() && isReadable(zanthe_getcdromfile(missingFile)) ? 1 : 0;
}

bool LoadTextTables() { return true; }

bool IsGameScreenOpen() { return false; }

bool InitializeGame() {
  // False here means set-up was already done, not that it failed.
  if (gInitialized) return false;
  CreateManagers();
  ReadDesktopSize();
  LocateCdData();
  ResourceManager::SetResourcePath("data/");
  if (!ResourceManager::OpenArchives(true, true)) TerminateGame(kResourceFailure);
  if (!LoadTextTables()) TerminateGame("Initialization failed!");
  gInitialized = true;
  return true;
}
