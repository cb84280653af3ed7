// Optical drives of this machine, for both programs' CD-ROM searches.
#pragma once

#include <string>
#include <vector>

// Device paths of the optical drives the kernel lists in its CD-ROM
// information file ("/dev/sr0", ...); failing that, the /dev/sr* devices
// that exist. Empty when there is none.
std::vector<std::string> listOpticalDrives(const std::string& infoFile = "/proc/sys/dev/cdrom/info",
                                           const std::string& deviceFolder = "/dev");
