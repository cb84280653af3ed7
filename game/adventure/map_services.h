// Small look-ups on the adventure map that several handlers and texts
// share: visibility around a cell, the records behind a cell's value, and
// the map view's rectangle on the screen.
#pragma once

#include "game/ui/window_manager.h"

struct creatureBank;
struct mapCell;
struct rewardRecord;
struct skillSet;

// The map view on the screen, inclusive: (8, 8) to (615, 551).
extern const InclusiveRect gMapViewRect;

// The cell or one of its eight neighbours inside the map has a shroud bit
// of the mask set.
bool IsAreaVisible(int x, int y, int level, int playerMask);
// The map-event record of the cell in the adventure manager's map; null
// without a manager or when the cell names none.
rewardRecord* GetCellEventRecord(const mapCell& cell);
// The game's creature bank (GetCellIndexedRecord) or skill set
// (GetCellIndexedRecord16) whose index is bits 13-24 of the cell's value;
// null (with a line on standard error) when the game has no such record.
creatureBank* GetCellIndexedRecord(const mapCell& cell);
skillSet* GetCellIndexedRecord16(const mapCell& cell);
