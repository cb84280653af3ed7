// The ambient loops of the adventure map: their names, the volume by ring
// distance and the per-cell step of the update (the update itself and the
// samples are advManager's, ambient_sounds.cpp).
#pragma once

class advManager;

// The memory estimate the adventure map sizes its caches by; 8000 from
// start-up.
extern int gMemoryEstimate;

// 32, 28, 20, 10, 3, 2, 1, 0 for rings 0-7; 0 beyond.
int AmbientVolumeForRing(int ring);
// The sample name of loop 0-69; empty outside.
const char* AmbientLoopName(int loop);
// The cell at (x, y, level), ring rings from the centre, in pass 1 or 2.
void AddAmbientCandidate(advManager& manager, int x, int y, int level, int ring, int pass);
