// The numbers of the artifact table that the rules name. The requester's
// pictures know the spell scroll too, so the numbers stand below the user
// interface.
#pragma once

inline constexpr int kSpellBookArtifact = 0;
// The spell scroll: an artifact entry's value carries its spell above bit 16.
inline constexpr int kSpellScrollArtifact = 1;
inline constexpr int kGrailArtifact = 2;  // the loser of a battle loses it
// The war machines are artifacts 3-6.
inline constexpr int kFirstWarMachineArtifact = 3;
inline constexpr int kArtifactBallista = 4;
inline constexpr int kArtifactAmmoCart = 5;
inline constexpr int kArtifactFirstAidTent = 6;
inline constexpr int kLastWarMachineArtifact = 6;
inline constexpr int kArtifactFlying = 72;  // flies at level 3
// Either hero wearing it keeps spells of level 3 and above out of the battle.
inline constexpr int kArtifactNoHighSpells = 83;
// The spell level from which that artifact bars spells in battle.
inline constexpr int kHighSpellLevel = 3;
inline constexpr int kArtifactNoGoodMorale = 84;
inline constexpr int kArtifactNoLuck = 85;
inline constexpr int kArtifactWaterWalking = 90;  // walks on water at level 3
inline constexpr int kArtifactNoDispel = 92;
// Artifacts 118-122 add 5, 4, 3, 2, 1 a week to dwelling levels 2-6.
inline constexpr int kFirstGrowthArtifact = 118;
// Whoever wears it on either side fights to the end: neither side may flee
// or surrender.
inline constexpr int kArtifactNoRetreat = 125;
inline constexpr int kArtifactNoMagic = 126;  // keeps both sides from casting
