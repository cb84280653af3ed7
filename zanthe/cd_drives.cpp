// Optical drive discovery from the kernel's CD-ROM information file.
#include "zanthe/cd_drives.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

// Turns the names on the kernel's drive line into paths under deviceFolder. The first such line
// settles the result, even if it names no drive; without one, the folder is scanned for names
// beginning with "sr". A folder that cannot be opened gives an empty list.
std::vector<std::string> listOpticalDrives(const std::string& infoFile, const std::string& deviceFolder) {
  std::vector<std::string> drives;
  std::ifstream info(infoFile);
  std::string line;
  while (std::getline(info, line)) {
    // "drive name:\t\tsr1\tsr0": the kernel lists the newest drive first.
    if (line.rfind("drive name:", 0) != 0) continue;
    std::istringstream words(line.substr(11));
    std::string name;
    while (words >> name) {
      if (name.find('/') == std::string::npos) drives.push_back(deviceFolder + "/" + name);
    }
    std::reverse(drives.begin(), drives.end());
    return drives;
  }
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(deviceFolder, ignored)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("sr", 0) == 0) drives.push_back(entry.path().string());
  }
  // Directory order is unspecified; this sorts as text, so sr10 comes before sr2.
  std::sort(drives.begin(), drives.end());
  return drives;
}
