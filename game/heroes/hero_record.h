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
#include <string>

class ByteReader;
class ByteWriter;
struct boat;
struct heroPlacement;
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
// A hero's spell points are held to 999.
inline constexpr int kMaxSpellPoints = 999;
// Morale and luck are held to -3..3.
inline constexpr int kMoraleLuckLimit = 3;
// The town types whose special buildings add morale and luck.
inline constexpr int kMoraleTownType = 0;
inline constexpr int kLuckTownType = 1;
inline constexpr uint32_t kHeroLuckForced = 1u << 22;
inline constexpr uint32_t kHeroMoraleForced = 1u << 23;
inline constexpr uint32_t kHeroUnlimitedMovement = 1u << 24;

// The screen row where the requesters of a hero's artifact and primary
// skill texts stand (ShowArtifactInfo, ShowPrimarySkillInfo).
inline constexpr int kArtifactTextTop = 28;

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
  // The computer player's route cost left beyond today's movement, and
  // the destination's tag (kept only in the campaign's hero image).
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
  // The computer player's threat value of the hero: what taking one of the
  // checking player's towns is worth to it, 0 when it threatens none.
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
  // The computer player is done with the hero for this turn; cleared as
  // the player's next turn starts, so it is not saved.
  uint8_t aiTurnDone = 0;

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
  // On a record of zero bytes, what Init sets of the fields the saved
  // record leaves alone: no towns visited, and the factor with the same
  // two draws. A saved record read over it then is what it would be over
  // an Init record.
  void InitUnsaved(int heroId);
  // Sets the hero up from the scenario's placement of it: position and
  // owner; then, for a hero the campaign carries into this scenario, its
  // carried record with a fresh army and no artifacts, else its class,
  // patrol and what the placement gives (name, portrait, skills, army,
  // artifacts, experience); spell points and movement at their maximum.
  void InitFromPlacement(const heroPlacement& placement);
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
  // A destination or roam centre outside a map of the size and levels
  // becomes none (a saved game's values are checked before they are used).
  void ForgetPlacesOutsideMap(int mapSize, int levels);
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
  // The hero's morale and luck (above 0 good, 0 neutral, below 0 bad)
  // against the enemy hero (or none); 0 with the no-morale (no-luck) flag;
  // held to -3..+3 with limit (hero_morale_luck.cpp). The texts list what
  // makes them up, empty when nothing does.
  int GetMorale(const hero* enemy, bool noMorale, bool limit) const;
  int GetLuck(const hero* enemy, bool noLuck, bool limit) const;
  std::string GetMoraleText() const;
  // What the hero's spell specialty adds to the spell's base value against
  // a creature of the level 0-6.
  int GetSpellSpecialtyBonus(int spell, int targetLevel, int base) const;
  std::string GetLuckText() const;

  // The secondary skills (hero_skills.cpp). A hero knows at most 8 of the
  // 28, each at level 1-3, listed in the order learned (skillPosition,
  // 1-based, 0 for a skill not known). Skills outside 0-27 are refused:
  // nothing changes and the answer is 0, false or -1.
  //
  // Raises a known skill by levels, or learns a new one at that level while
  // fewer than 8 are known; held to 3. Answers the gain. Levels below 1
  // change nothing (lowering is LowerSecondarySkill's).
  int AddSecondarySkill(int skill, int levels);
  // Lowers a known skill, not below 0; at 0 it is forgotten and the skills
  // listed after it move up. Answers the loss; levels below 1 change
  // nothing.
  int LowerSecondarySkill(int skill, int levels);
  // Level 0 forgets the skill; a known one takes the level, a new one is
  // learned at it (AddSecondarySkill). The level is held to 0-3.
  void SetSecondarySkill(int skill, int level);
  bool HasSecondarySkill(int skill) const;
  // The skill at the 0-based list position; -1 when none.
  int GetSkillAtPosition(int position) const;
  // Experience and levels (hero_levels.cpp). Adds the amount (held to the
  // int32 range) and answers the levels gained; with levelUp the level-ups
  // run. In a campaign scenario a local human's hero stops at the
  // scenario's experience cap, answering 0, and with message the player
  // is told (general text 2).
  int GainExperience(int amount, bool levelUp, bool message);
  // Brings the level in line with the experience: a lower level is simply
  // taken (no skill is lost); each level gained raises a primary skill by
  // the class's chances and offers up to two secondary skills, every draw
  // from the generator reseeded from the new level and levelUpSeed. A
  // local human picks in the level-up window, the computer by its rule.
  void CheckLevelUp();
  // One secondary skill to offer at a level-up: its level at least low and
  // below limit, not the excluded one; skill 7 and the school skills
  // (14-17) when their turn by the class has come, else drawn by the
  // class's skill chances. -1 when none qualifies.
  int PickSkillOffer(int low, int limit, int excluded);

  // The skill factors: each reads its skill's level in a small table,
  // raised by 5% per hero level when the hero knows the skill and has it as
  // its specialty, and some count worn artifacts and the owner's towns.
  // Extra share of ranged damage: 0 without skill 1.
  float GetArcheryFactor() const;
  // Multiplies land movement: 1 + skill 2's share.
  float GetLandMovementFactor() const;
  // View radius: skill 3, + 1 each for artifacts 52 and 53.
  int GetScoutingRadius() const;
  // Share of the surrender price paid: 1 - skill 4 and artifacts 66-68,
  // at least 0.1.
  float GetSurrenderCostFactor() const;
  // Spell points regained a day: skill 8 and artifacts 73-75.
  int GetDailySpellPointGain() const;
  // Chance to learn a spell seen in battle: 0 without skill 11; at most 1.
  float GetEagleEyeChance() const;
  // Share of the slain that rise: 0 without skill 12; artifacts 54-56 and
  // the owner's necromancy towns add; at most 1 with limit.
  float GetNecromancyFactor(bool limit) const;
  // Gold a day: skill 13, + 350 for a gold specialist.
  int GetDailyGold() const;
  // Multiplies experience awards: 1 + skill 21's share.
  float GetExperienceFactor() const;
  // Extra share of melee damage: skill 22.
  float GetOffenseFactor() const;
  // Multiplies damage taken: 1 - skill 23's share, at least 0.
  float GetArmorerFactor() const;
  // 1 + skill 24's share: maximum spell points are truncate(factor x 10 x
  // knowledge).
  float GetSpellPointFactor() const;
  // Multiplies spell damage: 1 + skill 25's share.
  float GetSorceryFactor() const;
  // Share of a hostile spell not resisted: 1 - skill 26 and artifacts
  // 57-59, at least 0.
  float GetResistanceFactor() const;
  // 1 + skill 27's share.
  float GetFirstAidFactor() const;

  // Specialty and movement (hero_movement.cpp).
  // The first and the third text of the hero's specialty; empty for an id
  // outside the table.
  const char* GetSpecialtyText() const;
  const char* GetSpecialtyEffectText() const;
  // A full day's movement points at sea or on land: from the sea skill,
  // lighthouses, shipyard towns and artifacts, or from the slowest
  // creature's speed, the land skill, artifacts and a visited object; a
  // computer player on a hard difficulty gets more. 1,000,000 with flag
  // bit 24.
  int GetMaxMovementPoints(bool atSea) const;
  // GetMaxMovementPoints for where the hero is now (in a boat or not).
  int GetMaxMovementNow() const;
  // Sea movement by the level of skill 5, raised for its specialist.
  int GetSeaMovementBonus() const;
  // Frames 0-25 of the hero lists' movement and spell-point bars.
  int GetMovementBarFrame() const;
  int GetSpellPointBarFrame() const;
  // The special ground (46, 21, 33) of the hero's cell; 0 off the map.
  int GetSpecialGroundKind() const;
  // The hero may stop on its cell: water in a boat, land otherwise, a
  // standable cell, and no object there of a kind nobody stands on.
  bool IsOnStandableCell() const;
  // The movement left covers leaving the hero's cell, as the path finder
  // costs it (gameEvents::CellMoveCost); false until the path finder
  // is there.
  bool HasMovementForStep() const;

  // Artifacts (hero_artifacts.cpp). The doll's 18 slots hold worn
  // artifacts (16 the catapult, 17 the spell book); the backpack keeps up
  // to 64 packed from index 0. Worn artifacts add gArtifactPrimaryBonus to
  // primarySkills while worn. Entries whose artifact lies outside 0-126, or
  // scrolls whose spell lies outside 0-69, are refused by every change:
  // nothing happens and the answer is false.
  //
  // Artifact 0 counts as worn only in slot 17.
  bool IsWearingArtifact(int id) const;
  // Worn or carried.
  bool HasArtifact(int id) const;
  // Doll slots holding an artifact other than 0 and 3-6; 0 with the flag.
  int CountWornArtifacts(bool flag) const;
  // backpackCount with raw; else the entries that are not war machines.
  int CountBackpackArtifacts(bool raw) const;
  // The highest occupied backpack index; -1 when empty.
  int GetLastBackpackIndex() const;
  // Battle bonuses of worn artifacts: spell duration (76-78), speed (69,
  // 97, 99) and hit points (94-96).
  int GetArtifactSpellDurationBonus() const;
  int GetArtifactSpeedBonus() const;
  int GetArtifactHitPointBonus() const;
  // Puts the artifact on in the slot (-1: the lowest free slot it may be
  // worn in); false when that slot is taken or not one of its slots.
  bool EquipArtifact(artifactEntry entry, int slot);
  // Takes off the slot's artifact; nothing for an empty slot.
  void UnequipArtifact(int slot);
  // Puts the entry into the backpack at index (-1, or past the packed
  // entries: the first empty one), moving later entries up; false when the
  // backpack is full, for a war machine, or for an index of 64 or more.
  bool AddToBackpack(artifactEntry entry, int index);
  // Removes the entry, moving later ones down; answers the index.
  int RemoveBackpackArtifact(int index);
  // Removes a carried copy of the artifact, else a worn one; false for
  // scrolls (id 1) and an artifact the hero does not have.
  bool UnequipArtifactById(int id);
  // Wears the artifact when tryEquip and a slot is free, else carries it
  // (a full backpack loses it); then the scenario's artifact victory is
  // tested.
  void GiveArtifact(artifactEntry entry, bool tryEquip);
  // A random artifact of classes 2, 4 or 8 not yet placed, or 1000 gold to
  // the owner when none is left; answers the artifact or -1.
  int GiveRandomTreasureArtifact();
  // A lost war-machine stack (119, 120, 121) takes its artifact (4, 6, 5)
  // off the doll.
  void LoseWarMachine(int creature);
  // Moves the other hero's artifacts (but 0, 2 and the war machines) into
  // this hero's backpack, worn ones first, until one does not fit.
  void TakeAllArtifacts(hero* other);
  // Takes off every artifact but the spell book and the catapult and
  // empties the backpack.
  void RemoveAllArtifacts();
  // The last carried artifact moves to the front (answered; -1 when the
  // backpack is empty), or the first to the back.
  int RotateBackpackRight();
  void RotateBackpackLeft();
  // The artifact's description; a scroll's names its spell in place of the
  // "[...]" part.
  std::string GetArtifactDescription(artifactEntry entry) const;
  // The message of an artifact going into the backpack, or that it is full.
  std::string GetBackpackMessage(int id) const;
  // The artifact's description, or primary skill 0-3's, in a requester: a
  // pop-up, or one with OK.
  void ShowArtifactInfo(artifactEntry entry, bool popup) const;
  void ShowPrimarySkillInfo(int skill, bool popup) const;

  // Spells (hero_spells.cpp).
  // The spells castable now: the spell book's, the worn scrolls', and those
  // the school books (86-89), artifact 123 (spells 0 and 1) and artifact
  // 124 (every level-5 spell) grant.
  void RecomputeCastableSpells();
  // Every spell 0-69 of the school bit becomes castable.
  void AddSpellsOfSchool(uint32_t schoolBit);
  // Spell points go down by the amount, not below 0; a local human's hero
  // list is redrawn.
  void SpendSpellPoints(int amount);
  // The highest level among the school skills of the mask's bits (3 when
  // forced by special ground); the school bit of the best skill, tested
  // 1, 2, 8, 4 with a tie keeping the earlier (0 for an empty mask).
  int GetBestSchoolLevel(uint32_t schools, bool forceExpert) const;
  uint32_t GetBestSchool(uint32_t schools) const;
  // The level 0-3 at which the hero casts the spell, and its cost in spell
  // points against the enemy army (or none), at least 1: 2 more against
  // creatures 20 and 21, 2 less with the hero's own 34 or 35.
  int GetSpellLevel(int spell, bool forceExpert) const;
  int GetSpellCost(int spell, const armyGroup* enemy, bool forceExpert) const;
  // The spell's damage from its base: the school's damage artifact, the
  // sorcery skill and, against a creature of the level 0-6 (-1 none), the
  // specialty.
  int GetSpellDamage(int spell, int base, int targetLevel) const;
  // Flying (the caster pays the Fly spell) and walking on water (the
  // caller pays) at the level.
  void StartFly(int level);
  void SetWaterWalkState(int level);
  // The boat the hero owns and is not aboard, else the nearest empty boat
  // of the current player or nobody (the later on a tie); null when none.
  boat* FindNearestBoat() const;
  // The Summon Boat spell can be cast now and finds a boat or has room to
  // make one; nothing is reserved.
  bool CanSummonBoat() const;
  // The position lies within the range of the hero's Visions spell.
  bool IsWithinVisionsRange(mapPoint position) const;

  // The 1,064-byte saved form, little-endian. Read refuses (false, the
  // record unchanged) a short record and one whose id, owner, class, army
  // creatures, artifacts, scroll spells, backpack count, skill count or
  // skill levels lie outside their ranges; the computer player's working
  // values, which are not saved, keep what they held.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;

  // The 1,122-byte image of the whole record (hero_image.cpp), as the
  // campaign's carried heroes and the hero messages between machines hold
  // it: every field at its fixed offset, little-endian, the padding bytes
  // written as 0 and ignored when read. ReadImage refuses what read refuses.
  static constexpr int kImageSize = 1122;
  bool ReadImage(ByteReader& reader);
  void WriteImage(ByteWriter& writer) const;
  // Every value that indexes a table or an array elsewhere (id, owner,
  // class, army, artifacts, scroll spells, counts, skill levels) is in its
  // range.
  bool HasSoundValues() const;

  // The rank of a hero the campaign carries on: the primary skill total
  // plus the levels of all 28 secondary skills.
  int GetCarryOverRank() const;
};

// A hero id that indexes the game's hero array.
inline bool IsValidHeroId(int id) { return id >= 0 && id < hero::kIds; }
