// The plain record of one of the 128 heroes, held by value in the game
// object and addressed by hero id, with its saved form and the rules the
// rest of the game model asks of it: set-up, joining and leaving a
// player, and the small queries and changes every subsystem uses.
//
// A hero is free (owner byte 255), waits in a tavern slot (64) or is owned;
// JoinPlayer puts a free or tavern hero into play on the map, and
// RemoveFromPlayer takes it out again (free, or into a tavern slot after a
// flight from battle).
#pragma once

#include "game/state/army_group.h"
#include "game/state/map_occupant.h"
#include "game/state/map_point.h"

#include <cstdint>

class ByteReader;
class ByteWriter;
struct mapCell;
struct player;

// The gold a player pays for a hero from a tavern.
extern int32_t gHeroHirePrice;
// How the last battle ended for its loser, set by combat: the losing hero
// fled, or fled keeping its army. A hero leaving its player after either
// waits in one of the player's tavern slots.
extern bool gBattleLoserFled;
extern bool gBattleLoserKeptArmy;

// Bits of hero::flags the hero rules read.
inline constexpr uint32_t kHeroUsedSpellPointObject = 1u << 0;
inline constexpr uint32_t kHeroVisitMovementBonus = 1u << 1;
inline constexpr uint32_t kHeroInTavernSlot = 1u << 17;
inline constexpr uint32_t kHeroInBoat = 1u << 18;
inline constexpr uint32_t kHeroLuckForced = 1u << 22;
inline constexpr uint32_t kHeroMoraleForced = 1u << 23;
inline constexpr uint32_t kHeroUnlimitedMovement = 1u << 24;

struct artifactEntry {
  int32_t id = -1;           // -1 empty
  int32_t scrollSpell = -1;  // the spell of a spell scroll, else -1
};

struct hero {
  static constexpr int kIds = 128;
  static constexpr int kDollSlots = 18;
  static constexpr int kBackpackSlots = 64;
  static constexpr int kSecondarySkills = 28;
  static constexpr int kSpells = 70;

  // An empty record: no id, no owner, empty army and artifacts, standing
  // at column 0, row 0.
  hero() {
    placement.x = 0;
    placement.y = 0;
  }

  mapOccupant placement;
  int16_t spellPoints = 0;
  int32_t id = -1;
  int8_t owner = -1;
  char name[13] = {};
  int32_t heroClass = 0;
  uint8_t portrait = 0;
  int32_t destX = 0;
  int32_t destY = 0;
  int16_t destLevel = 0;
  int16_t lastSchoolOfferLevel = 0;
  uint16_t aiGoalCost = 0;
  uint8_t aiGoalKind = 0;
  uint8_t roamCentreX = 0;
  uint8_t roamCentreY = 0;
  int8_t roamRadius = 0;
  uint8_t facing = 0;
  uint8_t armyOptions = 0;
  int32_t maxMovement = 0;
  int32_t movementLeft = 0;
  int32_t experience = 0;
  int16_t level = 0;
  uint32_t visitedMasks[14] = {};
  uint8_t levelUpSeed = 0;
  uint8_t lastSkill7OfferLevel = 0;
  armyGroup army;
  int8_t skillLevel[kSecondarySkills] = {};
  int8_t skillPosition[kSecondarySkills] = {};
  int32_t skillCount = 0;
  uint32_t flags = 0;
  float aiWeight = 0;
  int8_t dimensionDoorCasts = 0;
  int32_t spell4Level = 0;
  int32_t flyLevel = 0;
  int32_t waterWalkLevel = 0;
  int32_t visionsLevel = 0;
  int8_t tempMorale = 0;
  int8_t tempLuck = 0;
  uint8_t isAsleep = 0;
  int32_t aiValue2 = 0;
  uint32_t townsVisited[2] = {};
  artifactEntry doll[kDollSlots];
  artifactEntry backpack[kBackpackSlots];
  uint8_t backpackCount = 0;
  uint8_t spellBook[kSpells] = {};
  uint8_t castable[kSpells] = {};
  int8_t primarySkills[4] = {};
  float factor = 0;
  int32_t aiScratch[5] = {};

  static constexpr int kSavedSize = 1064;
  static constexpr int kSpellBookSlot = 17;
  static constexpr int kFirstWarMachineSlot = 16;

  // Sets the record up as hero heroId from the hero and class tables: its
  // name, class, primary and starting secondary skills, spell book and
  // spell, its own factor drawn from the class's, artifact 3, level 1 and
  // spell points; off the map, unowned, with an empty army. Experience,
  // flags, visit masks and the temporary bonuses are left as they are.
  // Nothing for an id outside 0-127.
  void Init(int heroId);
  // The player buys the hero, one of the two offered by the map's tavern,
  // for gHeroHirePrice (the caller has checked the gold) and it joins at the
  // position; the tavern slot is filled again. False, with nothing changed,
  // when the player already has 8 heroes.
  bool Hire(int playerIndex, mapPoint position);
  // Gives the hero to a player at a position and stamps it on the map (a
  // town there gets it as visitor); recorded for the other players' replay
  // and sent to them. False, with nothing changed, when the player already
  // has 8 heroes or the index names no player.
  bool JoinPlayer(int playerIndex, mapPoint position, bool clearFlags);
  // Takes the hero out of play: off its boat and the map, out of its
  // owner's list, selection and garrison; back to free, or after a flight
  // from battle into one of the owner's tavern slots (flag 17), keeping its
  // spell and movement points. Its army is replaced by a fresh starting
  // army unless it fled keeping its own. With record (and not noRecord)
  // the removal is sent and recorded; with record the adventure map
  // reselects.
  void RemoveFromPlayer(bool record, bool noRecord);

  // Owned by a human player.
  bool IsOwnedByHuman() const;
  // The owner's record; null for an unowned hero.
  player* GetOwnerPlayer() const;
  // primarySkills[which], at most 99 and at least 0 for attack and defence
  // (0, 1), at least 1 for spell power and knowledge (2, 3).
  int GetPrimarySkill(int which) const;
  int GetPrimarySkillSum() const;
  // sqrt((1 + 0.05 a)(1 + 0.05 d)) of the held attack and defence: the
  // computer player's strength multiplier of the hero.
  float GetAttackDefenseFactor() const;
  // The sprite group of the facing: mirrored directions share a group.
  int GetFacingSpriteGroup() const;
  // The hero may move to the position: always without a roam area,
  // otherwise on its own map level within roamRadius steps (|dx| + |dy|)
  // of the roam centre.
  bool IsWithinRoamArea(mapPoint position) const;
  // The once-per-hero visit bit of the cell's object (its index mod 32).
  bool HasVisitedObject(const mapCell& cell) const;
  void SetObjectVisited(const mapCell& cell);
  // Army slots of that creature with a count above 0.
  int CountStacksOfType(int creature) const;
  // Every slot of oldType becomes newType, counts kept.
  void ReplaceCreatureType(int oldType, int newType);
  // For an owned hero: resources 0-6 of the owner change by amount, never
  // below 0; the adventure map's resource bar is redrawn when the owner has
  // the turn.
  void GiveResourceToOwner(int resource, int amount);
  // Temporary morale and luck 0 and the flags set by visited objects
  // cleared (bits 2-16, 20, 21 and 25-29).
  void ClearTemporaryBonuses();
  void ClearTemporaryBonusesWrapper() { ClearTemporaryBonuses(); }
  // The spell goes into the spell book and can be cast; the caller checks
  // for the book. Nothing for a spell outside 0-69.
  void LearnSpell(int spell);
  // truncate(spell-point factor x 10 x knowledge).
  int GetMaxSpellPoints() const;

  // Rules whose own work is not built yet (least_rules.cpp).
  int AddSecondarySkill(int skill, int levels);
  float GetSpellPointFactor() const;
  int GetMaxMovementNow() const;

  // The movement left covers one more step from the hero's cell.
  bool HasMovementForStep() const;

  // The 1,064-byte saved form, little-endian. Read refuses (false, the
  // record unchanged) a short record and one whose id, owner, class, army
  // creatures, artifacts, scroll spells, backpack count, skill count or
  // skill levels lie outside their ranges; the computer player's working
  // values, which are not saved, keep what they held.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// A hero id that indexes the game's hero array.
inline bool IsValidHeroId(int id) { return id >= 0 && id < hero::kIds; }
