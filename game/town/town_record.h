// The plain record of one town, held in the game object's town array and
// addressed by its index there, with its saved form and its rules: set-up
// from the scenario, the buildings it may build and what building them
// does, its mage guild, its gold and weekly growth, and the heroes inside.
//
// The rules live beside the parts they belong to: town_record.cpp (set-up
// and queries), town_saved_form.cpp, town_buildings.cpp, town_events.cpp,
// mage_guild.cpp, town_economy.cpp and town_heroes.cpp; the per-type tables
// they read are in building_tables.h and building_costs.h.
#pragma once

#include "game/state/army_group.h"
#include "game/town/building_ids.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;
struct hero;
struct hordeEntry;
struct mapCell;
struct player;
struct townEvent;
struct townSetup;

inline constexpr int kTownTypes = 8;

// The one-bit mask of a building index in a town's building masks.
inline constexpr uint64_t BuildingBit(int building) { return uint64_t{1} << building; }
// Every building 0-43.
inline constexpr uint64_t kAllBuildings = (uint64_t{1} << kBuildingCount) - 1;

// Spells shown at mage guild levels 1-5; a type-2 town with building 22
// shows one more at each level.
inline constexpr int kGuildSpellsPerLevel[5] = {5, 4, 3, 2, 1};

// Seven amounts in resource order 0-6 (6 is gold).
using resourceAmounts = std::array<int32_t, 7>;

// The terrain each of the eight town types is at home on.
extern const int gTownNativeTerrain[kTownTypes];
// What building 15 yields each day, by town type, resources 0-6.
extern const resourceAmounts gTownTypeInfo[kTownTypes];

struct town {
  static constexpr int kDwellingSlots = 14;
  static constexpr int kGuildLevels = 5;
  static constexpr int kGuildSlots = 6;
  static constexpr int kSavedSize = 393;

  // A fresh town: owner -1, no heroes, an empty army, type 0 and only the
  // basic hall (10) standing and built. allowedBuildings is left to the
  // set-up.
  town();

  uint8_t id = 0;
  int8_t owner = -1;
  uint8_t builtToday = 0;  // new days to wait before building again
  uint8_t reserved1 = 0;
  uint8_t type = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t level = 0;
  uint8_t boatX = 0;  // 255: no water for a shipyard
  uint8_t boatY = 0;
  int8_t garrisonHero = -1;
  int8_t visitingHero = -1;
  uint8_t mageGuildLevel = 0;
  int16_t available[kDwellingSlots] = {};
  // Cleared whenever the town changes owner; the computer player keeps its
  // count of enemy heroes that threaten the town here (0: none known).
  uint8_t reserved2 = 0;
  uint8_t weeklyBonusReady = 1;
  uint8_t bonusResourceAmount = 0;
  int32_t bonusResourceKind = -1;
  int32_t extraCreature = -1;
  int16_t extraAvailable = 0;
  int32_t guildSpells[kGuildLevels][kGuildSlots];
  uint8_t guildSpellCount[kGuildLevels] = {};
  char name[13] = {};
  uint32_t bannedSpells[3] = {};  // bit i of the 70: spell i is never drawn
  armyGroup garrisonArmy;
  int32_t outsideDwellings[kDwellingSlots] = {};
  uint64_t standingBuildings = BuildingBit(kBuildingBasicHall);
  uint64_t builtBuildings = BuildingBit(kBuildingBasicHall);
  uint64_t allowedBuildings = 0;

  // --- Set-up from the scenario (town_record.cpp) ---

  // Sets the town up at the start of a scenario from its set-up entry; the
  // town is gGame's town of its id, whose position and name are set
  // before. The owner goes through
  // game::SetTownOwner, the garrison and buildings come from the entry (a
  // neutral town's garrison drawn at random), and the mage guild's spells
  // are drawn once for the whole game. False, with nothing changed, for an
  // entry whose town type or owner names none (the scenario reader refuses
  // such files).
  bool InitFromMap(const townSetup& record);
  void InitGarrisonFromMap(const townSetup& record);
  void InitBuildingsFromMap(const townSetup& record);
  // Takes the water cell for the shipyard's boats when it lies on the map,
  // is water, is not blocked and holds nothing but a boat.
  bool TrySetBoatCell(int cellX, int cellY);

  // --- Queries (town_record.cpp) ---

  // What building 15 yields each day, resources 0-6; nothing for a type
  // outside the table.
  const resourceAmounts& GetFactionInfo() const;
  // The name of the town's type; empty when the texts are not loaded.
  const char* GetTypeName() const;
  int GetNativeTerrain() const;
  // The index of the town's small picture: by type, fort, built today and
  // the alternate set.
  int GetIconIndex(bool alternate) const;
  // The army that defends the town: the garrison hero's, else the town's.
  armyGroup& GetGarrisonArmy();
  const armyGroup& GetGarrisonArmyConst() const;
  bool HasDefenders() const;
  // The owner's record; null for a town without an owner.
  player* GetOwnerPlayer() const;
  // The town's entrance cell on the map; null when it lies outside.
  mapCell* GetCell() const;

  // --- Buildings (town_buildings.cpp) ---

  bool IsBuilt(int building) const;
  bool IsStanding(int building) const;
  // A fort, citadel or castle stands.
  bool IsFortified() const;
  // The seven amounts the building costs this town's type.
  const resourceAmounts& GetBuildingCost(int building) const;
  void CopyBuildingCost(int building, int32_t out[7]) const;
  // The resources with a positive amount, in order; their number (0-7).
  int GetCostItems(int building, int kinds[7], int amounts[7]) const;
  bool IsBuildingAllowed(int building) const;
  // The type has the building but this town may never have it.
  bool IsBuildingForbidden(int building) const;
  void SetAllowedBuildings(uint64_t excluded);
  bool HasWater() const;
  // The building can be built today: not built yet (a shipyard needs
  // water, a capitol an owner without one), allowed, its prerequisites
  // built, and the town has not built today.
  bool CanBuild(int building) const;
  // The building could be built some day, its prerequisites all allowed.
  bool CanEverBuild(int building) const;
  // Buildings 0-43 whose prerequisites are built, whatever the day.
  uint64_t GetBuildableBuildings() const;
  // The player whose turn it is (not the town's owner) can pay the
  // building's cost for this town's type.
  bool CanAffordBuilding(int building) const;
  // Pays for and builds the building; false, with nothing changed, when the
  // town has no owner, cannot build it or the owner cannot pay.
  bool BuyBuilding(int building);
  // Builds it with all that follows (guild, spells for the heroes inside,
  // map picture, victory test, revealed map, visitor bonuses); answers the
  // building actually shown, a horde building taking its dwelling's place.
  int BuildBuilding(int building, bool setBuiltToday, bool visitorBonuses);
  // Puts the building into the standing mask with what it replaces
  // removed, moves the recruits of an upgraded dwelling and adds the hall
  // companions of types 1 and 4. Callers follow it with UpdateBuiltMask.
  int AddBuilding(int building);
  void UpdateBuiltMask();
  // A captured capitol whose new owner already has one becomes a city hall.
  void DemoteDuplicateCapitol();
  // Shows the boat in the dock (20) while a boat or hero is on the boat cell.
  void UpdateBoatInDock();
  // The horde table entry of building 18, 19, 24 or 25; null otherwise.
  const hordeEntry* GetGrowthBuildingInfo(int building) const;
  // The prerequisites of the building for this town (the tutorial's
  // blacksmith rule applied).
  uint64_t GetPrerequisites(int building) const;
  // The siege towers: 4 shots and one per allowed building standing.
  void CountBuiltBuildings(int* shots, int* attack) const;

  // --- Town events (town_events.cpp) ---

  // Builds the event's buildings and adds its creatures to the pools, and
  // tells a local human owner.
  void ApplyEventBuildings(const townEvent& event);
  // The texts of the two event messages, for the buildings and for the
  // creatures (pictures of kind 21: count x 65536 + creature).
  std::string NewBuildingsText(const std::vector<int>& buildings) const;
  std::string NewCreaturesText(const std::vector<uint32_t>& creaturePictures) const;
  // Show them with the pictures when the current player is a local human
  // and owns the town; the lists are emptied either way.
  void ShowNewBuildingsMessage(std::vector<int>& buildings) const;
  void ShowNewCreaturesMessage(std::vector<uint32_t>& creaturePictures) const;

  // --- Mage guild (mage_guild.cpp) ---

  // Draws the spells of all five levels, once for the whole game.
  void DrawGuildSpells();
  void CountGuildSpells();
  // The hero (or, with none, the hero in the gate and then the garrison
  // hero) learns the guild's spells its wisdom allows, when it wears the
  // spell book and the guild stands.
  void TeachSpellsToHeroes(hero* learner);

  // --- Economy (town_economy.cpp) ---

  int16_t GetGoldIncome(bool withResourceSilo) const;
  int16_t GetWeeklyGrowth(int slot) const;
  int GetFortGrowthBonus(int creature) const;
  int GetHordeBuildingFor(int slot) const;
  int GetHordeBonusFor(int slot) const;
  int GetArtifactGrowthBonus(int slot) const;
  // The new week's recruits; creatures a and b (-1 or 255 for none) grow by
  // extra more.
  void AddWeeklyRecruits(int creatureA, int creatureB, int extra);
  // Changes the pool of the slot holding the creature, never below 0.
  void AddRecruits(int32_t creature, int change);
  // Changes a slot's pool, keeping it within 0 and the largest count the
  // pool holds.
  void ChangePool(int slot, int change);
  void AdjustOutsideDwellings(int creature, int delta);
  void PickRandomOwnedDwellingCreature();
  // The slot's creature; -1 for a slot outside 0-13.
  int GetDwellingCreature(int slot) const;

  // --- Heroes in town (town_heroes.cpp) ---

  void GiveVisitorBonuses(hero& visitor);
  // The player hires one of its two tavern heroes into the town; false,
  // with nothing changed, for a hero not in its tavern.
  bool HireHero(int heroId, int playerIndex);
  // The hero (-1 none) joins the player at the town's entrance.
  void PutHeroAtTown(int heroId, int playerIndex, bool clearFlags);
  // The garrison hero steps out into the gate; false when there is none or
  // its owner has no room for another hero on the map.
  bool MoveGarrisonHeroOut();
  // The hero in the gate and the garrison hero change places; false, with
  // nothing changed, unless both are there and the garrison hero can join
  // its owner on the map.
  bool SwapVisitorAndGarrison();
  // Out of the owner's town list; owner -1.
  void RemoveFromOwner();

  // The 393-byte saved form, little-endian. Read refuses (false, the record
  // unchanged) a short record and one whose values would index outside
  // their tables; the name is cut at 12 characters.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;

  // The 348-byte image of the whole record that a battle between machines
  // carries: every field at its 32-bit-aligned offset, little-endian, the
  // padding written as 0 and ignored when read; the building masks low word
  // first. ReadImage refuses (false, the record unchanged) what read
  // refuses and a bonus resource outside -1..6.
  static constexpr int kImageSize = 348;
  bool ReadImage(ByteReader& reader);
  void WriteImage(ByteWriter& writer) const;
};
