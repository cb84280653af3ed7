// The campaign scenarios' set-up options and starting bonuses, each a row
// of a table by campaign, scenario and bonus.
#include "game/state/campaign_bonuses.h"

#include "game/resources/artifact_ids.h"
#include "game/state/campaign_state.h"
#include "game/state/game.h"
#include "game/state/owned_objects.h"
#include "game/state/resource_kinds.h"
#include "game/state/turn_state.h"

#include <algorithm>

namespace {

// Applies a campaign's special cases from two tables, in two stages around the reading of the map.
// ApplyCampaignScenarioOptions goes first and changes only the set-up: town types, reserved
// heroes, the carry-in block and the difficulty. ApplyCampaignStartBonuses needs the heroes and
// towns in place, because most bonus rows find their receiver by map position. Both match rows
// against the campaign, scenario and bonus choice held in the world's campaign state.
struct OptionRow {
  int campaign;
  int scenario;
  int bonus;  // -1: any
  int townTypePlayer;  // -1: none
  int townType;
  int reservedHero;  // -1: none
};

// The row {0, 2, -1, 2, 3, -1} reads: in campaign 0, scenario 2, whatever the bonus, player 2 gets
// town type 3. In the rows that reserve a hero the town type 0 is not used, as their player is -1.
constexpr OptionRow kOptionRows[] = {
    {0, 2, -1, 2, 3, -1}, {2, 0, 0, -1, 0, 117}, {2, 0, 1, -1, 0, 123}, {4, 2, 0, 2, 3, -1}, {4, 2, 1, 2, 5, -1},
};

// Tells applyBonus how to read the rest of a row; a new kind needs its own case there.
enum class Bonus { Artifact, Scroll, Creatures, GarrisonCreatures, Skill, Build, BuildInFirstTowns, Gold, Rare, Wood };

struct BonusRow {
  int campaign;
  int scenario;
  int bonus;
  Bonus kind;
  // Where the receiving hero or town stands. Not read for the resource kinds or BuildInFirstTowns,
  // whose rows hold zeros here.
  int x, y, level;
  // Not read for the resource kinds, where the kind itself names the resource, nor for
  // BuildInFirstTowns.
  int what;    // artifact, spell, creature, skill, building
  int amount;  // creatures, skill level, resources
};

// The row {0, 0, 1, Creatures, 64, 57, 0, 0, 14} gives 14 of creature 0 to the hero at 64, 57 on
// level 0. Campaign 2 has no rows for scenario 0: its choices 0 and 1 act through the option rows,
// which reserve a hero. The positions must match the scenario's map, or the bonus finds nobody.
constexpr BonusRow kBonusRows[] = {
    {0, 0, 0, Bonus::Artifact, 64, 57, 0, 6, 0},
    {0, 0, 1, Bonus::Creatures, 64, 57, 0, 0, 14},
    {0, 0, 2, Bonus::Rare, 0, 0, 0, 0, 5},
    {0, 1, 0, Bonus::Creatures, 7, 35, 0, 12, 1},
    {0, 1, 1, Bonus::Creatures, 7, 35, 0, 9, 3},
    {0, 1, 2, Bonus::Scroll, 7, 35, 0, 48, 0},
    {0, 2, 0, Bonus::Artifact, 36, 54, 0, 91, 0},
    {0, 2, 1, Bonus::Artifact, 36, 54, 0, 34, 0},
    {0, 2, 2, Bonus::Artifact, 36, 54, 0, 115, 0},
    {1, 0, 0, Bonus::Gold, 0, 0, 0, 0, 10000},
    {1, 0, 1, Bonus::GarrisonCreatures, 49, 85, 0, 13, 2},
    {1, 0, 2, Bonus::GarrisonCreatures, 5, 104, 0, 41, 2},
    {1, 1, 0, Bonus::Scroll, 10, 65, 0, 31, 0},
    {1, 1, 1, Bonus::Scroll, 10, 65, 0, 16, 0},
    {1, 1, 2, Bonus::Scroll, 10, 65, 0, 44, 0},
    {1, 2, 0, Bonus::Skill, 63, 20, 0, 2, 3},
    {1, 2, 1, Bonus::Artifact, 63, 20, 0, 13, 0},
    {1, 2, 2, Bonus::Artifact, 63, 20, 0, 7, 0},
    {1, 3, 0, Bonus::Skill, 12, 36, 0, 5, 3},
    {1, 3, 1, Bonus::BuildInFirstTowns, 0, 0, 0, 0, 0},
    {1, 3, 2, Bonus::Build, 12, 35, 0, 2, 0},
    {2, 1, 0, Bonus::Creatures, 13, 35, 0, 93, 3},
    {2, 1, 1, Bonus::Creatures, 13, 35, 0, 95, 2},
    {2, 1, 2, Bonus::Creatures, 13, 35, 0, 97, 1},
    {3, 0, 0, Bonus::Artifact, 34, 1, 0, 98, 0},
    {3, 0, 1, Bonus::Skill, 34, 1, 0, 2, 1},
    {3, 0, 2, Bonus::Gold, 0, 0, 0, 0, 2500},
    {3, 1, 0, Bonus::GarrisonCreatures, 14, 95, 0, 5, 35},
    {3, 1, 1, Bonus::GarrisonCreatures, 60, 89, 0, 33, 35},
    {3, 1, 2, Bonus::GarrisonCreatures, 92, 56, 0, 19, 35},
    {3, 2, 0, Bonus::Artifact, 12, 63, 0, 36, 0},
    {3, 2, 1, Bonus::Artifact, 12, 63, 0, 89, 0},
    {3, 2, 2, Bonus::Artifact, 12, 63, 0, 124, 0},
    {4, 0, 0, Bonus::Scroll, 61, 52, 0, 55, 0},
    {4, 0, 1, Bonus::Artifact, 61, 52, 0, 31, 0},
    {4, 0, 2, Bonus::Creatures, 61, 52, 0, 42, 100},
    {4, 1, 0, Bonus::Build, 51, 59, 1, 32, 0},
    {4, 1, 1, Bonus::Build, 51, 59, 1, 0, 0},
    {4, 1, 2, Bonus::Build, 51, 59, 1, 23, 0},
    {5, 0, 0, Bonus::Scroll, 27, 6, 0, 24, 0},
    {5, 0, 1, Bonus::Creatures, 27, 6, 0, 66, 1},
    {5, 0, 2, Bonus::Build, 27, 6, 0, 22, 0},
    {5, 1, 0, Bonus::Artifact, 69, 29, 0, 55, 0},
    {5, 1, 1, Bonus::Build, 54, 5, 0, 21, 0},
    {5, 1, 2, Bonus::Build, 54, 5, 0, 18, 0},
    {5, 2, 0, Bonus::Artifact, 10, 7, 0, 104, 0},
    {5, 2, 1, Bonus::Scroll, 10, 7, 0, 33, 0},
    {5, 2, 2, Bonus::Creatures, 10, 7, 0, 59, 25},
    {5, 3, 0, Bonus::Scroll, 9, 7, 0, 24, 0},
    {5, 3, 1, Bonus::Artifact, 93, 23, 0, 56, 0},
    {5, 3, 2, Bonus::Creatures, 61, 7, 0, 69, 3},
    {6, 0, 0, Bonus::Artifact, 37, 49, 0, 98, 0},
    {6, 0, 1, Bonus::Gold, 0, 0, 0, 0, 5000},
    {6, 0, 2, Bonus::Creatures, 37, 49, 0, 20, 4},
    {6, 1, 0, Bonus::Build, 60, 63, 0, 2, 0},
    {6, 1, 1, Bonus::Gold, 0, 0, 0, 0, 5000},
    {6, 1, 2, Bonus::Creatures, 2, 1, 0, 23, 3},
    {6, 2, 0, Bonus::Creatures, 34, 35, 0, 23, 3},
    {6, 2, 1, Bonus::Creatures, 34, 35, 0, 22, 6},
    {6, 2, 2, Bonus::Wood, 0, 0, 0, 0, 12},
};

// The towns of the bonus that builds in each of three towns, in order.
constexpr int kFirstTowns[3][3] = {{12, 10, 0}, {12, 35, 0}, {8, 92, 0}};

// Answers null when no hero stands at the point or the id lies outside the hero table, so callers
// test the pointer before using it. The pointer refers into the world's own table, so changes
// through it are lasting.
hero* heroAt(game& world, int x, int y, int level) {
  const int id = world.FindHeroAt(mapPoint::Pack(x, y, level));
  return id >= 0 && id < hero::kIds ? &world.heroes[id] : nullptr;
}

// Works like heroAt, with the index checked against the number of towns on this map.
town* townAt(game& world, int x, int y, int level) {
  const int index = world.FindTownAt(x, y, level);
  return index >= 0 && index < static_cast<int>(world.towns.size()) ? &world.towns[static_cast<size_t>(index)]
                                                                     : nullptr;
}

void addCreatures(armyGroup& army, int creature, int count) {
  // Slot -1 joins an existing stack of the creature first and otherwise takes the first empty
  // slot. An army with seven other stacks is left as it is.
  if (army.CanAdd(creature)) army.Add(creature, count, -1);
}

void addResource(int resource, int amount) {
  // Resources go to the player whose turn is set in gTurn, so that has to be set beforehand; with
  // none set, nothing is given.
  if (gTurn.currentPlayer) gTurn.currentPlayer->resources[resource] += amount;
}

// Carries out one row. A position without a hero or town makes the case do nothing, and no other
// receiver is looked for.
void applyBonus(game& world, const BonusRow& row) {
  switch (row.kind) {
    case Bonus::Artifact:
    case Bonus::Scroll:
      if (hero* taker = heroAt(world, row.x, row.y, row.level)) {
        // A scroll is one artifact id with the spell in the second field; other artifacts carry -1
        // there.
        const artifactEntry entry = row.kind == Bonus::Scroll ? artifactEntry{kSpellScrollArtifact, row.what}
                                                              : artifactEntry{row.what, -1};
        taker->GiveArtifact(entry, true);
      }
      break;
    case Bonus::Creatures:
      if (hero* leader = heroAt(world, row.x, row.y, row.level)) addCreatures(leader->army, row.what, row.amount);
      break;
    case Bonus::GarrisonCreatures:
      if (town* defended = townAt(world, row.x, row.y, row.level)) {
        // The creatures join the army returned by GetGarrisonArmy, under the same rule of room as
        // a hero's army.
        addCreatures(defended->GetGarrisonArmy(), row.what, row.amount);
      }
      break;
    case Bonus::Skill:
      // The amount is the level to set, not a number of levels to add.
      if (hero* learner = heroAt(world, row.x, row.y, row.level)) learner->SetSecondarySkill(row.what, row.amount);
      break;
    case Bonus::Build:
      if (town* builder = townAt(world, row.x, row.y, row.level)) builder->BuildBuilding(row.what, false, false);
      break;
    case Bonus::BuildInFirstTowns:
      // Each of the three positions is looked up on its own, so a missing town does not keep the
      // others from being built in. The building is fixed at 0.
      for (const auto& place : kFirstTowns) {
        if (town* builder = townAt(world, place[0], place[1], place[2])) builder->BuildBuilding(0, false, false);
      }
      break;
    case Bonus::Gold: addResource(kResourceGold, row.amount); break;
    case Bonus::Wood: addResource(kResourceWood, row.amount); break;
    case Bonus::Rare:
      // The amount is given in full for each of the four, so 5 means 5 mercury, 5 sulfur, 5
      // crystal and 5 gems.
      for (int resource : {kResourceMercury, kResourceSulfur, kResourceCrystal, kResourceGems}) {
        addResource(resource, row.amount);
      }
      break;
  }
}

}  // namespace

// Without rules for the current scenario nothing is changed, not even the difficulty. It must run
// before the map is read, while the town types and hero owners can still take effect.
void ApplyCampaignScenarioOptions(game& world) {
  campaignState& state = world.campaign;
  campaignScenarioRecord* rules = CurrentCampaignRules(state);
  if (!rules) return;
  for (const OptionRow& row : kOptionRows) {
    if (row.campaign != state.campaignId || row.scenario != state.scenarioIndex) continue;
    // A row with bonus -1 applies to any choice; the others need an exact match.
    if (row.bonus >= 0 && row.bonus != state.bonusChoice) continue;
    if (row.townTypePlayer >= 0) world.setup.townType[row.townTypePlayer] = row.townType;
    if (row.reservedHero >= 0) world.heroOwner[row.reservedHero] = kHeroInTavern;
  }
  // The value 2 leaves the block to the bonus: choice 1 takes block 1, and choices 0 and 2 take
  // block 0. The result replaces the 2 in the record, so a second call finds the matter settled.
  if (rules->carryInBlock == 2) rules->carryInBlock = state.bonusChoice == 1 ? 1 : 0;
  world.setup.difficulty = static_cast<uint8_t>(std::clamp<int>(rules->difficulty, 0, 4));
}

// Two independent parts: what was carried over from before, then the bonus chosen now. A carried
// artifact of -1 skips the first part along with its key.
void ApplyCampaignStartBonuses(game& world) {
  campaignState& state = world.campaign;
  if (state.carriedArtifact != -1) {
    player& local = world.GetLocalPlayer();
    if (IsValidHeroId(local.selectedHero)) {
      world.heroes[local.selectedHero].GiveArtifact(artifactEntry{state.carriedArtifact, -1}, true);
    }
    const int colour = state.carriedKeyColour;
    const int localIndex = world.GetLocalPlayerIndex();
    if (colour >= 0 && colour < kPlayerCount && localIndex >= 0 && localIndex < kPlayerCount) {
      // Each colour has one byte with a bit per player: player 2 sets bit 2, which adds 4. The
      // other players' bits are kept. The key does not depend on there being a selected hero.
      world.subtypeVisitBits[colour] = static_cast<uint8_t>(world.subtypeVisitBits[colour] | 1 << localIndex);
    }
  }
  for (const BonusRow& row : kBonusRows) {
    if (row.campaign == state.campaignId && row.scenario == state.scenarioIndex && row.bonus == state.bonusChoice) {
      applyBonus(world, row);
      // The first matching row ends the search, so a choice grants one row; a second row for the
      // same three numbers would not be reached.
      return;
    }
  }
}
