// The adventure pointer's days: how many more days a route to the cell
// needs beyond what is left today (0-3), which the pointer adds to its
// base frame.
#pragma once

// 0 when the movement left covers the cost, else
// (cost - left - 1) / maxMovement + 1, at most 3.
int PointerDays(int routeCost, int movementLeft, int maxMovement);
