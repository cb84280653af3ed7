// The screens the map opens.
#include "game/adventure/map_screens.h"

namespace {
mapScreens gStandIn;
mapScreens* gInstalled = nullptr;
}  // namespace

mapScreens& MapScreens() { return gInstalled ? *gInstalled : gStandIn; }

void SetMapScreens(mapScreens* screens) { gInstalled = screens; }
