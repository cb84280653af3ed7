// The ambient loops of the adventure map: their names, the volume by ring
// distance and the per-cell step of the update (the update itself and the
// samples are advManager's, ambient_sounds.cpp).
#pragma once

class advManager;

// The loops' sample names by index (the data kit writes them too).
inline constexpr int kAmbientLoopCount = 70;
inline constexpr const char* kAmbientLoopNames[kAmbientLoopCount] = {
    "LoopAnim.wav", "LoopArch.wav", "LoopAren.wav",  "LoopBehe.wav", "LoopBird.wav", "LoopBuoy.wav",
    "LoopCamp.wav", "LoopCave.wav", "LoopDead.wav",  "LoopDevl.wav", "LoopDog.wav",  "LoopDrag.wav",
    "LoopFact.wav", "LoopFall.wav", "LoopFire.wav",  "LoopFlag.wav", "LoopFoun.wav", "LoopGemP.wav",
    "LoopGrem.wav", "LoopGrif.wav", "LoopHarp.wav",  "LoopHors.wav", "LoopHydr.wav", "LoopLear.wav",
    "LoopLumb.wav", "LoopMagi.wav", "LoopMark.wav",  "LoopMerc.wav", "LoopMill.wav", "LoopMine.wav",
    "LoopMon1.wav", "LoopMon2.wav", "LoopMonk.wav",  "LoopMons.wav", "LoopOrc.wav",  "LoopPega.wav",
    "LoopPike.wav", "LoopSanc.wav", "LoopShrin.wav", "LoopStar.wav", "LoopSulf.wav", "LoopSwar.wav",
    "LoopSwor.wav", "LoopTita.wav", "LoopUnic.wav",  "LoopVolc.wav", "Loopair.wav",  "loopcrys.wav",
    "loopcurs.wav", "loopden.wav",  "loopdwar.wav",  "loopeart.wav", "loopelf.wav",  "loopfaer.wav",
    "loopgard.wav", "loopgate.wav", "loopgobl.wav",  "looplepr.wav", "loopmant.wav", "loopmedu.wav",
    "loopnaga.wav", "loopogre.wav", "loopsire.wav",  "loopskel.wav", "looptav.wav",  "loopvent.wav",
    "loopwind.wav", "loopwhir.wav", "loopwolf.wav",  "loopocea.wav",
};


// The memory estimate the adventure map sizes its caches by; 8000 from
// start-up.
extern int gMemoryEstimate;

// 32, 28, 20, 10, 3, 2, 1, 0 for rings 0-7; 0 beyond.
int AmbientVolumeForRing(int ring);
// The cell at (x, y, level), ring rings from the centre, in pass 1 or 2.
void AddAmbientCandidate(advManager& manager, int x, int y, int level, int ring, int pass);
