// The general rumours the taverns tell: the 256 lines of "randtvrn.txt",
// loaded at start-up and kept for the run.
#pragma once

inline constexpr int kTavernRumourCount = 256;

// Null before the table loads.
extern const char* gTavernRumours[kTavernRumourCount];

// False, naming the table and the shortfall on standard error, when the
// table is missing or has fewer than 256 lines.
bool LoadTavernRumours();
