// The smaller records the game object keeps in growable arrays beside the
// map: mines, dwellings, garrisons, boats, creature banks, sign texts and
// the lists of artifacts, skills and rumours that map objects index. A map
// object keeps its record's index in its value word.
#pragma once

#include "game/state/army_group.h"
#include "game/state/map_occupant.h"
#include "game/state/resource_kinds.h"

#include <cstdint>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

inline constexpr int kMaxBoats = 64;
inline constexpr int kMaxObelisks = 48;

// A mine, or a lighthouse (resource 100).
struct mine {
  int8_t owner = -1;
  uint8_t resource = 0;
  uint8_t abandoned = 0;
  int32_t guard = -1;
  uint8_t guardCount = 0;
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t level = 0;

  // The saved form (8 bytes): owner, resource, abandoned, the guard as one
  // byte, the guard count, x, y, level. Read refuses an owner outside -1..7
  // and a resource that is neither 0-6 nor 100.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

struct dwelling {
  static constexpr int kSlots = 4;

  uint8_t kind = 255;  // 17 one creature, 20 four creatures
  uint8_t subtype = 255;
  int32_t creatures[4] = {-1, -1, -1, -1};
  int16_t available[4] = {};
  armyGroup guards;
  uint8_t x = 255;
  uint8_t y = 255;
  uint8_t level = 255;
  int8_t owner = -1;
  uint8_t spare = 255;

  // Sets the dwelling up for its kind and subtype (set before): its
  // creatures from the dwelling tables, stocked, then given to the owner.
  void InitFromMap(int8_t newOwner);
  // A week's creatures in every slot; a dwelling of a town's creatures is
  // also guarded by three weeks of each creature of level 4 or higher.
  void Restock();
  // A dwelling of a town's creatures adds one to the weekly recruits of
  // that creature in each of its owner's towns of that type: the bonus
  // moves with the owner.
  void SetOwner(int8_t newOwner);
  // Adds change to the recruits of the first creature in each town of its
  // type the owner holds (-1 takes the bonus back, +1 gives it); nothing
  // without an owner or for creatures of no town.
  void ChangeTownGrowth(int change) const;
  // The town type the first creature belongs to; -1 for none.
  int TownTypeOfCreatures() const;

  // The saved form: owner, kind, subtype, the four creatures as one byte
  // each, the four counts, x, y, level, the guards, spare. Read refuses an
  // owner outside -1..7, a kind other than 17 and 20, and creatures outside
  // the creature table.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// The creature of a one-creature dwelling (kind 17) by subtype, 0-63.
inline constexpr int kOneCreatureDwellingTypes = 64;
// The four creatures of a four-creature dwelling (kind 20) by subtype, 0-1.
inline constexpr int kFourCreatureDwellingTypes = 2;
int32_t DwellingCreature(int kind, int subtype, int slot);

struct garrison {
  int8_t owner = -1;
  armyGroup army;
  uint8_t x = 0;
  uint8_t y = 0;
  uint8_t level = 0;
  uint8_t spare = 0;

  // The saved form: owner, the army, x, y, level. Read refuses an owner
  // outside -1..7 and creatures outside the creature table.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// The kind a bought boat is drawn with (boatKind): the first set of boat
// pictures.
inline constexpr int kBoughtBoatKind = 1;
struct boat {
  mapOccupant placement;
  uint8_t inUse = 0;
  uint8_t index = 0;
  uint8_t boatKind = 0;
  uint8_t facing = 0;
  uint8_t owner = 255;
  int32_t hero = -1;
  uint8_t aboard = 0;

  // The sprite group of the boat's own facing (FacingSpriteGroup).
  int GetFacingSpriteGroup() const { return FacingSpriteGroup(facing); }

  // The saved form: in use, index, boat kind, facing, owner, the hero as
  // 16 bits, aboard, the placement. Read refuses an owner that is neither
  // 0-7 nor 255 and a hero that is neither -1 nor 0-127.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// A creature bank on the map: its guards and the treasure they keep, set
// up from the creature-bank table (SetUpCreatureBank).
struct creatureBank {
  armyGroup guards;
  int32_t resources[kResourceCount] = {};
  int32_t rewardCreature = -1;
  int8_t rewardCount = 0;
  std::vector<int32_t> artifacts;  // in the order drawn

  // The saved form: the guards, the resources, the reward creature, the
  // count byte and the artifacts (a 16-bit count and the ids). Read
  // refuses creatures and artifacts outside their tables.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// The text of a sign or bottle object.
struct signText {
  uint8_t hasText = 0;
  std::string text;

  // The saved form: the text (16-bit length and its bytes), then hasText.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// The artifacts one artifact merchant of the map offers.
struct merchantStock {
  int32_t artifacts[7] = {};
};

// Four secondary-skill ids that a map object offers.
struct skillSet {
  int32_t skills[4] = {};
};

// One of the scenario's own tavern rumours.
struct mapRumour {
  std::string text;
  uint8_t shown = 0;
};
