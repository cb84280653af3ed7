// The kinds of map object that the rules name: the kind a map cell shows
// and a map object's record carries. The special grounds a cell lies on
// (mapCell::GetSpecialGroundKind) are named by the kinds of the objects that
// make them: the cursed ground, the garrison and the expert ground.
#pragma once

inline constexpr int kObjectNone = 0;
inline constexpr int kObjectCoast = 3;  // set on coast cells, no object
inline constexpr int kObjectBoat = 8;
inline constexpr int kObjectCursedGround = 21;
inline constexpr int kObjectEvent = 26;
inline constexpr int kObjectGarrison = 33;
inline constexpr int kObjectHero = 34;
inline constexpr int kObjectGrail = 36;
inline constexpr int kObjectExpertGround = 46;  // every spell is cast at expert level there
inline constexpr int kObjectMine = 53;
inline constexpr int kObjectMonster = 54;
inline constexpr int kObjectPrison = 62;
inline constexpr int kObjectHeroPlaceholder = 70;
inline constexpr int kObjectRandomMonster = 71;
inline constexpr int kObjectRandomTown = 77;
inline constexpr int kObjectShipyard = 87;
inline constexpr int kObjectTown = 98;
// A passage paired with the nearest one on the other level.
inline constexpr int kObjectPairedExit = 103;
inline constexpr int kObjectHole = 124;
