// Buildings and things standing on the map: castles of each town kind,
// mines, dwellings, shrines, towers and the rest of the map objects by
// their kind, resources as what they are, trees, rocks and holes; and the
// town screen's buildings. Drawn in pixels into a box of the canvas.
#pragma once

#include "tools/datakit/canvas.h"

namespace datakit {

// A castle of the town type filling the box: a plain town, a fort or a
// capitol (fortification 0-2); its banners go into the owner plane.
void drawCastle(Canvas& canvas, int townType, int fortification, double x, double y, double width,
                double height);

// A map object of the kind and subtype filling the box (x, y, width,
// height) of the canvas, standing on its foot and centred in it (a door,
// a gate or a path at the middle of its foot); frame animates it. What
// falls outside the canvas is cut.
void drawMapObject(Canvas& canvas, int kind, int subtype, int frame, double x, double y, double width,
                   double height);
// The same filling the whole canvas.
void drawMapObject(Canvas& canvas, int kind, int subtype, int frame);

// A resource (0 wood ... 6 gold) as a heap, centred at (cx, baseline) of
// the given size.
void drawResourceHeap(Canvas& canvas, int resource, double cx, double baseline, double size);
// A hole dug in the ground of a terrain.
void drawHole(Canvas& canvas, int terrain);

// A building of the town screen: its index in the town's building list
// picks its shape, the town type its colours; it fills the box.
void drawTownBuilding(Canvas& canvas, int townType, int building, int frame, double x, double y, double width,
                      double height);

}  // namespace datakit
