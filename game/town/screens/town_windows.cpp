// The town screen's windows.
#include "game/town/screens/town_windows.h"

namespace {
// Answers through the installed windows, or through a plain townWindows while none is installed.
townWindows gStandIn;
townWindows* gInstalled = nullptr;
}  // namespace

townWindows& TownWindows() { return gInstalled ? *gInstalled : gStandIn; }

void SetTownWindows(townWindows* windows) { gInstalled = windows; }
