// The numbers of the spell table that the rules name: the adventure spells
// (0-9), the battle spells (10-69) and the spells that creatures' abilities
// cast (70-79). The dimension door (8) is named in game/pathfind/path_finder.h.
#pragma once

// Adventure spells.
inline constexpr int kSpellSummonBoat = 0;
inline constexpr int kSpellScuttleBoat = 1;
inline constexpr int kSpellVisions = 2;
inline constexpr int kSpellViewEarth = 3;
inline constexpr int kSpellDisguise = 4;
inline constexpr int kSpellViewAir = 5;
inline constexpr int kSpellFly = 6;
inline constexpr int kSpellWaterWalk = 7;
inline constexpr int kSpellTownPortal = 9;

// Battle spells.
inline constexpr int kFirstBattleSpell = 10;
inline constexpr int kSpellLandMine = 11;
inline constexpr int kSpellForceField = 12;
inline constexpr int kSpellFireWall = 13;
inline constexpr int kSpellEarthquake = 14;
inline constexpr int kSpellMagicBolt = 15;
inline constexpr int kSpellIceRay = 16;
inline constexpr int kSpellLightningBolt = 17;
inline constexpr int kSpellChainLightning = 19;
inline constexpr int kFirstAreaSpell = 20;  // 20-23: the spells that strike an area
inline constexpr int kSpellFrostRing = 20;
inline constexpr int kSpellFireball = 21;
inline constexpr int kSpellFireBlast = 22;
inline constexpr int kSpellMeteor = 23;
inline constexpr int kLastAreaSpell = 23;
inline constexpr int kSpellDeathRipple = 24;
inline constexpr int kSpellFireStorm = 26;
inline constexpr int kSpellShield = 27;
inline constexpr int kSpellAirShield = 28;
inline constexpr int kSpellFireShield = 29;
inline constexpr int kSpellAntiMagic = 34;
inline constexpr int kSpellDispel = 35;
inline constexpr int kSpellBacklash = 36;
inline constexpr int kSpellCure = 37;
inline constexpr int kSpellResurrect = 38;
inline constexpr int kSpellAnimateDead = 39;
inline constexpr int kSpellSacrifice = 40;
inline constexpr int kSpellBless = 41;
inline constexpr int kSpellCurse = 42;
inline constexpr int kSpellBloodlust = 43;
inline constexpr int kSpellPrecision = 44;
inline constexpr int kSpellDisruptingRay = 47;
inline constexpr int kSpellPrayer = 48;
inline constexpr int kSpellMirth = 49;
inline constexpr int kSpellSorrow = 50;
inline constexpr int kSpellFortune = 51;
inline constexpr int kSpellMisfortune = 52;
inline constexpr int kSpellTailwind = 53;
inline constexpr int kSpellSlow = 54;
inline constexpr int kSpellSlayer = 55;
inline constexpr int kSpellFrenzy = 56;
inline constexpr int kSpellFear = 57;
inline constexpr int kSpellCounterstrike = 58;
inline constexpr int kSpellBerserk = 59;
inline constexpr int kSpellHypnotize = 60;
inline constexpr int kSpellForgetfulness = 61;
inline constexpr int kSpellBlindness = 62;
inline constexpr int kSpellTeleport = 63;
inline constexpr int kSpellRemoveObstacle = 64;
inline constexpr int kSpellClone = 65;
inline constexpr int kFirstSummon = 66;  // 66-69: the summoning spells
inline constexpr int kLastSummon = 69;
inline constexpr int kLastBattleSpell = 69;
// The spells a hero can know, 0-69: what a spell book lists, a mage guild
// bans or teaches and a map's random spells are drawn from.
inline constexpr int kHeroSpellCount = kLastBattleSpell + 1;

// Spells of creatures' abilities.
inline constexpr int kSpellStoneGaze = 70;
inline constexpr int kSpellPoison = 71;
inline constexpr int kSpellBindingRoots = 72;
inline constexpr int kSpellDisease = 73;
inline constexpr int kSpellParalysis = 74;
inline constexpr int kSpellAging = 75;
inline constexpr int kSpellDeathCloud = 76;
inline constexpr int kSpellCreatureDispel = 78;
inline constexpr int kSpellDeathStare = 79;
