// The numbers of the creature table that the rules name, each by the rule
// that names it.
#pragma once

inline constexpr int kCreatureResurrector = 13;
inline constexpr int kCreatureSpellCaster = 37;
// The grail's creature, and its upgrade.
inline constexpr int kGrailCreature = 42;
inline constexpr int kGrailCreatureUpgraded = 43;
// The creature a raiser's ability puts in place of a corpse.
inline constexpr int kCreatureRaisedDemon = 48;
inline constexpr int kCreatureDemonRaiser = 51;
inline constexpr int kCreatureFireShielded = 53;
// The creature that the winner's necromancy raises from the fallen.
inline constexpr int kCreatureRaised = 56;
inline constexpr int kCreatureBloodluster = 91;
// The war machines.
inline constexpr int kCreatureCatapult = 118;
inline constexpr int kCreatureBallista = 119;
inline constexpr int kCreatureFirstAidTent = 120;
inline constexpr int kCreatureAmmoCart = 121;
// The highest creature type with a name.
inline constexpr int kLastNamedCreature = 122;
