// One-time set-up, the CD-ROM search, the disc prompt and the ordered
// release of everything at the end.
#include "game/shell/startup/startup.h"

#include "game/shell/input_manager.h"
#include "game/shell/manager_list.h"
#include "game/shell/preferences.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/termination.h"
#include "zanthe/cd_drives.h"
#include "zanthe/zanthe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

bool gOptionWindowed = false;
bool gOptionFullScreen = false;
bool gOptionNoSound = false;
bool gOptionNoCdrom = false;
int gOptionSoundBuffers = 0;

namespace {
bool gInitialized = false;

constexpr const char* kResourceFailure = "Unable to initialize resources - possible disk problem.";
constexpr const char* kCdMarkerFile = "/data/valdremoorcd.snd";
constexpr const char* kLodArchives[] = {"data/qzbitmap.lod", "data/qzsprite.lod"};

bool isReadable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// The two LOD archives must be present, from the installation or the CD.
bool OpenLodArchives() {
  for (const char* archive : kLodArchives) {
    if (!isReadable(zanthe_getdatafile_prompt(archive))) return false;
  }
  return true;
}
}  // namespace

void ReadStartupOptions() {
  gOptionWindowed = zanthe_getconfig_bool("windowed");
  gOptionFullScreen = zanthe_getconfig_bool("fullscreen");
  gOptionNoSound = zanthe_getconfig_bool("nosound");
  gOptionNoCdrom = zanthe_getconfig_bool("nocdrom");
  if (int buffers = zanthe_getconfig_int("buffers")) gOptionSoundBuffers = buffers;
}

void CreatePreferenceFolders() {
  for (const char* folder : {"games", "maps", "data"}) {
    std::string path = zanthe_getpreffile(folder);
    if (access(path.c_str(), R_OK | W_OK) != 0) mkdir(path.c_str(), 0700);
  }
}

void ConnectShellHooks() { gGameHooks.gameScreenOpen = IsGameScreenOpen; }

void CreateManagers() {
  // Managers are created here, lowest first; DestroyManagers deletes them in
  // the reverse order. The input manager starts the 30 ms network timer.
  gManagerList = new managerList;
  gInputManager = new inputManager;
}

void DestroyManagers() {
  delete gInputManager;
  gInputManager = nullptr;
  delete gManagerList;
  gManagerList = nullptr;
}

void ReleaseEverything() {
  if (gManagerList) gManagerList->Shutdown();
  DestroyManagers();
}

bool FindCdWithData() {
  for (const std::string& drive : listOpticalDrives()) {
    std::string mountPoint;
    if (zanthe_getmountpoint(drive.c_str(), mountPoint) != 1) continue;
    if (isReadable(mountPoint + kCdMarkerFile)) {
      zanthe_setcdrompath(mountPoint.c_str());
      return true;
    }
  }
  return false;
}

int LocateCdData() {
  if (gOptionNoCdrom || FindCdWithData()) return 0;
  std::vector<std::string> drives = listOpticalDrives();
  if (drives.empty()) return 1;
  std::string mountPoint;
  zanthe_getmountpoint(drives.front().c_str(), mountPoint);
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
  if (gInitialized) return false;
  ConnectShellHooks();
  CreateManagers();
  LoadPreferences();
  LocateCdData();
  if (!OpenLodArchives()) TerminateGame(kResourceFailure);
  if (!LoadTextTables()) TerminateGame("Initialization failed!");
  gInitialized = true;
  return true;
}
