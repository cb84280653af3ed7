// What the adventure map view shares with the rest of the program: the
// flags that change what a frame shows, the records of the heroes and boats
// found near a cell, and the view's geometry on the screen.
#pragma once

#include <cstdint>

// While set, frames show only terrain and decoration objects (the puzzle
// map and the view-world window set it around their drawing).
extern int gMapTerrainOnly;
// While set (a hot-seat hand-over or a turn announcement), the map is drawn
// fully shrouded and the lists show empty slots.
extern int gHideAdventureScreen;

// A hero or boat standing near a drawn cell: record k = 3 x dy + (dx + 1)
// looks at (x + dx, y + dy) for dx -1..1 and dy 0..1.
struct nearObjectRecord {
  uint8_t found = 0;
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t objectIndex = -1;
};
inline constexpr int kNearObjectRecords = 6;

// The map view on the screen: 592 x 544 pixels at (8, 8).
inline constexpr int kMapViewLeft = 8;
inline constexpr int kMapViewTop = 8;
inline constexpr int kMapViewWidth = 592;
inline constexpr int kMapViewHeight = 544;
inline constexpr int kCellPixels = 32;

// The shroud edge code of an eight-neighbour mask of unseen cells (bit 0
// north, 1 east, 2 south, 3 west, 4 north-east, 5 south-east, 6 south-west,
// 7 north-west): a frame of the edge sprite, + 100 when mirrored; 0 none.
int ShroudEdgeCode(int mask);

// The owner of an object of the kind whose cell holds the value word: the
// dwelling, garrison, mine or town record it names, a shipyard's own byte;
// -1 for other kinds and records that do not exist.
int ObjectOwnerOfKind(int kind, uint32_t value);

// Palette entry of an owner's colour: 64 + owner for players 0-7, else the
// neutral entry 63 (maps and peers may send any owner).
int OwnerPaletteEntry(int owner);

// A rectangle of the back buffer to draw into, clipped to the buffer; no
// pixels without a back buffer.
struct screenCanvas {
  uint16_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;  // bytes
};
screenCanvas ScreenCanvas(int left, int top, int width, int height);
// The network message handler is busy with a message: the map view and the
// radar then leave the screen alone.
bool NetworkHandlerBusy();
