// The records the kit maps' objects carry, and the heroes of their own.
#include "tools/datakit/scenario/map_builder.h"

#include "game/town/building_tables.h"
#include "tools/datakit/names.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace datakit::kitmaps {

// Fills the records that make placed objects and heroes differ from one another. fillRecord picks
// the fields by the template's kind and derives its variations from n, a number drawn from
// counter_, so the order in which objects are placed decides what each one carries. Heroes are set
// up apart from that: customHero writes a complete sample hero, while dressHero overwrites just
// the parts its outfit holds and leaves the rest as it found them. Lists too long for a hero's
// fixed arrays end in a runtime_error rather than being cut.
void MapBuilder::customHero(heroPlacement& hero, int identity) {
  hero.heroId = identity;
  hero.hasName = 1;
  // Passing the name through "%s" keeps a percent sign in it from being read as a format; a name
  // too long for the field is cut and still terminated.
  std::snprintf(hero.name, sizeof hero.name, "%s", HeroName(200 + identity).c_str());
  hero.experience = 500 + identity;
  hero.hasPortrait = 1;
  hero.portrait = static_cast<uint8_t>(identity);
  hero.hasSkills = 1;
  hero.skillCount = 2;
  hero.skills[0] = 3;
  hero.skillLevels[0] = 2;
  hero.skills[1] = 7;
  hero.skillLevels[1] = 1;
  hero.hasArmy = 1;
  for (int slot = 0; slot < 7; ++slot) {
    // Slots 0 to 2 get creatures 0, 2 and 4 with counts 10, 7 and 4; the other four get -1 and 0,
    // the same empty slot setArmy writes.
    hero.armyTypes[slot] = slot < 3 ? slot * 2 : -1;
    hero.armyCounts[slot] = static_cast<int16_t>(slot < 3 ? 10 - slot * 3 : 0);
  }
  hero.formation = 1;
  hero.hasArtifacts = 1;
  std::fill(std::begin(hero.worn), std::end(hero.worn), 255);
  hero.worn[0] = 30;
  hero.backpackCount = 2;
  hero.backpack[0] = 20;
  hero.backpack[1] = 12;
  hero.patrol = 0;
}

// The bit of the scenario's building masks that stands for the town
// type's building.
int MapBuilder::mapBitOf(int townType, int building) {
  for (int bit = 0; bit < kMapBuildingBits; ++bit) {
    // townType indexes the table unchecked, so a TownPlan's -1 has to be turned into the town's
    // own type before the call.
    if (gMapBuildingIndex[static_cast<size_t>(townType)][static_cast<size_t>(bit)] == building) return bit;
  }
  // A building absent from the type's row also gives 0, which the caller cannot tell from a match
  // at bit 0.
  return 0;
}

// The record each kind carries, with values that vary over the map.
// The hero's stacks, {creature, count} each, the other slots empty.
void MapBuilder::setArmy(heroPlacement& hero, const HeroOutfit::Pairs& army) {
  // Checked before any slot is written, so a refused army leaves the old stacks whole.
  if (army.size() > std::size(hero.armyTypes)) throw std::runtime_error("a hero with too many stacks");
  for (size_t slot = 0; slot < std::size(hero.armyTypes); ++slot) {
    const bool used = slot < army.size();
    hero.armyTypes[slot] = used ? army[slot].first : -1;
    hero.armyCounts[slot] = static_cast<int16_t>(used ? army[slot].second : 0);
  }
}

// The parts of its own the outfit gives the hero.
void MapBuilder::dressHero(heroPlacement& hero, const HeroOutfit& outfit) {
  // Id 0 counts as given; only a negative one keeps the old identity. The name is not touched, so
  // it stays whatever was set before.
  if (outfit.heroId >= 0) {
    hero.heroId = outfit.heroId;
    hero.portrait = static_cast<uint8_t>(outfit.heroId);
  }
  if (outfit.experience >= 0) hero.experience = outfit.experience;
  if (outfit.skills) {
    if (outfit.skills->size() > heroPlacement::kMaxSkills) throw std::runtime_error("a hero with too many skills");
    hero.skillCount = static_cast<int32_t>(outfit.skills->size());
    for (size_t i = 0; i < outfit.skills->size(); ++i) {
      hero.skills[i] = static_cast<uint8_t>((*outfit.skills)[i].first);
      hero.skillLevels[i] = static_cast<uint8_t>((*outfit.skills)[i].second);
    }
  }
  if (outfit.army) {
    hero.hasArmy = 1;
    setArmy(hero, *outfit.army);
  }
  // A given list replaces all worn artifacts, even when it is empty; if a slot is named twice, the
  // later pair wins.
  if (outfit.worn) {
    std::fill(std::begin(hero.worn), std::end(hero.worn), 255);
    for (const auto& [slot, artifact] : *outfit.worn) {
      if (slot < 0 || static_cast<size_t>(slot) >= std::size(hero.worn)) throw std::runtime_error("no such slot");
      hero.worn[slot] = static_cast<uint8_t>(artifact);
    }
  }
  if (outfit.backpack) {
    if (outfit.backpack->size() > std::size(hero.backpack)) throw std::runtime_error("a backpack too full");
    hero.backpackCount = static_cast<uint8_t>(outfit.backpack->size());
    for (size_t i = 0; i < outfit.backpack->size(); ++i) hero.backpack[i] = static_cast<uint8_t>((*outfit.backpack)[i]);
  }
}

void MapBuilder::fillRecord(const KitTemplate& entry, scenarioObject& object) {
  const int kind = entry.kind;
  // Every call uses up a number, even for kinds that ignore it, so one more object placed early
  // shifts the records of those after it.
  const int n = counter_++;
  auto message = [&](const char* text) {
    object.hasMessage = 1;
    object.message.message = text;
    object.message.hasGuards = static_cast<uint8_t>(n % 2);
    object.message.guards.Clear();
    // For n = 9 this adds creature 29 (28 + 1) with a count of 7 (3 + 4); an even n leaves the
    // guards empty.
    if (object.message.hasGuards) object.message.guards.Add(28 + n % 8, 3 + n % 5, -1);
  };
  switch (kind) {
    case 5:
    case 65:
    case 66:
    case 67:
    case 68:
    case 69:
      if (n % 3 == 0) message("A guarded relic lies here.");
      break;
    case 6:
    case 26:
      object.reward = sampleReward(n);
      // With the two flags below this repeats every four numbers: an odd n gives 0xFF and
      // eventForComputers 1, and the third flag is 1 when n % 4 is 2 or 3.
      object.eventPlayers = static_cast<uint8_t>(n % 2 ? 0xFF : 0x03);
      object.eventForComputers = static_cast<uint8_t>(n % 2);
      object.eventThirdFlag = static_cast<uint8_t>((n / 2) % 2);
      break;
    case 17:
    case 20:
    case 42:
    case 87:
      object.owner = 255;
      break;
    case 53:
      object.owner = 255;
      object.allowedResources = static_cast<uint8_t>(n % 2 ? 0x41 : 0x00);
      break;
    case kObjectGarrison:
      object.owner = 255;
      object.army.Clear();
      object.army.Add(0, 20, -1);
      object.army.Add(2, 8, -1);
      break;
    case kObjectGrail:
      object.grailRadius = static_cast<uint8_t>(n % 2 ? 0 : 6);
      break;
    case 59:
    case 91:
      object.text = kind == 91 ? "North: the old keep." : "A note in a bottle.";
      break;
    case 76:
    case 79:
      object.amount = static_cast<uint32_t>(n % 3 == 0 ? 0 : 5 + n % 20);
      if (n % 4 == 0) message("Wood, guarded.");
      break;
    case 81:
      // Remainders 0 to 3 of n by 4 give the type and bonus pairs 0/0, 1/1, 2/15 and 255/3.
      object.bonusType = static_cast<uint8_t>(n % 4 == 3 ? 255 : n % 4);
      object.bonus = static_cast<uint8_t>(n % 4 == 2 ? 15 : n % 4);
      break;
    case 83:
      object.quest.artifact = 12;
      // The kind runs from 1 to 10, which skips the "none" row and stays inside the reward table.
      setQuestReward(object.quest, 1 + n % 10);
      break;
    case 88:
    case 89:
    case 90:
      // A spell of the shrine's level (1-3), or 255: one drawn at the
      // start of the game.
      object.spell = static_cast<uint8_t>(n % 2 ? 255 : 10 + kind - 88);
      break;
    case 93:
      message("A scroll, guarded.");
      object.spell = 23;
      break;
    default:
      if (isMonsterKind(kind)) {
        object.monsterCount = static_cast<uint16_t>(kind == 54 ? 5 + n % 30 : 0);
        // A counter separate from n, so successive monsters step through 0 to 4 whatever is placed
        // between them.
        object.disposition = static_cast<uint8_t>(disposition_++ % 5);
        object.hasTreasure = static_cast<uint8_t>(n % 4 == 0);
        if (object.hasTreasure) {
          object.treasure.message = "They guard a chest.";
          object.treasure.resources[6] = 500;
          // n is a multiple of 4 here, so every second such number brings the artifact: 8 gives
          // 20, 12 gives -1.
          object.treasure.artifact = n % 8 == 0 ? 20 : -1;
        }
        object.monsterFlag1 = static_cast<uint8_t>(n % 2);
        object.monsterFlag2 = static_cast<uint8_t>((n / 2) % 2);
      }
      break;
  }
}

// A reward of the kind with values its rules take: amounts within their
// fields, ids inside their tables, a skill level of 1-3.
void MapBuilder::setQuestReward(questRecord& quest, int kind) {
  struct Values {
    int32_t first;
    int32_t second;
  };
  // The row number is the reward kind, so the order must not change. What the two values mean
  // depends on the row: gold is resource 6 and its amount, a secondary skill is its id and level.
  static constexpr Values kRewards[] = {
      {0, 0},     {1000, 0}, {10, 0}, {1, 0}, {1, 0},  // none, experience, spell points, morale, luck
      {6, 1000},  {2, 2},    {2, 2},  {2, 0}, {2, 0},  // gold, primary skill, secondary skill, artifact, spell
      {2, 10},                                         // creatures
  };
  // kind is not checked against the table; callers must keep it between 0 and 10.
  quest.rewardKind = kind;
  quest.rewardValue1 = kRewards[kind].first;
  quest.rewardValue2 = kRewards[kind].second;
}

// n decides only whether the chest has guards (odd numbers do); everything else is the same for
// each reward, with one or more values set for every sort of gain.
rewardRecord MapBuilder::sampleReward(int n) {
  rewardRecord reward;
  reward.hasMessage = 1;
  reward.guarded.message = "You find a chest.";
  reward.guarded.hasGuards = static_cast<uint8_t>(n % 2);
  if (reward.guarded.hasGuards) reward.guarded.guards.Add(42, 6, -1);
  reward.experience = 1000;
  reward.spellPoints = 5;
  reward.morale = 1;
  reward.luck = -1;
  reward.resources[0] = 10;
  reward.resources[6] = 1500;
  reward.primarySkills[1] = 1;
  reward.skills = {{2, 1}};
  reward.artifacts = {7};
  reward.spells = {15, 16};
  reward.creatures.Add(14, 10, -1);
  reward.creatures.Add(16, 4, -1);
  return reward;
}

}  // namespace datakit::kitmaps
