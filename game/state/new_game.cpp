// A new game from a scenario: the set-up that loads the map, resolves its
// random elements, builds the towns and places the heroes, gives each
// player its starting resources and bonus, and leaves the game at day 1,
// with the pieces of it the set-up runs in turn.
#include "game/net/net_globals.h"
#include "game/shell/random.h"
#include "game/state/net_turn_mark.h"
#include "game/state/campaign_bonuses.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/resource_kinds.h"
#include "game/state/starting_bonuses.h"
#include "game/state/turn_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

// Turns a scenario into a game ready to play on day 1. SetupNewGame runs the steps in a fixed
// order, because later ones build on earlier ones: the map is loaded before its cells are scanned,
// and towns are built before heroes are put into them. The steps pass little to each other and
// work on the game's own fields; hasMainTown, for one, tells whether a main town still waits for
// its hero. Starting resources come last, when it is known who is in the game and who has a hero.
uint8_t gStartingBonusChoice[kPlayerCount] = {};

namespace {

using startingAmounts = std::array<int32_t, kResourceCount>;

// One row for each difficulty from 0 to 4. A row is copied straight into a player's resources, so
// its columns must follow the order of the resource constants. Humans get less with each step,
// down to nothing.
constexpr startingAmounts kHumanStart[5] = {{30, 15, 30, 15, 15, 15, 30000},
                                            {20, 10, 20, 10, 10, 10, 20000},
                                            {15, 7, 15, 7, 7, 7, 15000},
                                            {10, 4, 10, 4, 4, 4, 10000},
                                            {0, 0, 0, 0, 0, 0, 0}};
// Runs the other way: the computer's amounts rise up to row 2 and then stay the same.
constexpr startingAmounts kComputerStart[5] = {{5, 2, 5, 2, 2, 2, 5000},
                                               {10, 4, 10, 4, 4, 4, 7500},
                                               {15, 7, 15, 7, 7, 7, 10000},
                                               {15, 7, 15, 7, 7, 7, 10000},
                                               {15, 7, 15, 7, 7, 7, 10000}};
constexpr startingAmounts kTutorialStart = {50, 50, 50, 50, 50, 50, 50000};

constexpr int kHumanPersonality = 3;
constexpr int kGrailSearchRadius = 127;
constexpr int kGrailMarginX = 10;
constexpr int kGrailMarginY = 9;

void giveResourceBonus(player& receiving, int townType) {
  // Drawn for every town type, even those that use r instead, so moving it into the cases would
  // change how many random numbers a call takes.
  const int a = RandomInRange(3, 6);
  int32_t* amounts = receiving.resources;
  switch (townType) {
    case 0:
    case 4:
    case 6:
    case 7: {
      // One roll serves both, so wood and ore rise by the same amount.
      const int r = RandomInRange(5, 10);
      amounts[kResourceWood] += r;
      amounts[kResourceOre] += r;
      break;
    }
    case 1: amounts[kResourceCrystal] += a; break;
    case 2: amounts[kResourceGems] += a; break;
    case 3: amounts[kResourceMercury] += a; break;
    case 5: amounts[kResourceSulfur] += a; break;
    default: break;
  }
}

}  // namespace

void game::SelectFirstHumanPlayer() {
  // The search stops at the last colour without testing it, so that colour is chosen when no
  // player is human.
  int first = 0;
  while (first < kPlayerCount - 1 && !players[first].IsHuman()) ++first;
  SetCurrentPlayer(first);
  gNetTurnPlayer = first;
  // A mark left from another game would make NetTurnFollowsRefusal judge this one by the wrong
  // date.
  ClearNetTurnMark();
  gTurn.ViewFrom(GetLocalPlayerIndex());
}

void game::PrepareHeroesForNewGame() {
  for (int id = 0; id < hero::kIds; ++id) {
    hero& each = heroes[id];
    // Gives 40 to 90.
    each.experience = RandomInRange(0, 50) + 40;
    GiveHeroStartingArmy(id, 0, false);
    each.maxMovement = each.movementLeft = each.GetMaxMovementNow();
    each.levelUpSeed = static_cast<uint8_t>(RandomInRange(1, 255));
    each.lastSkill7OfferLevel = 0;
    each.lastSchoolOfferLevel = 0;
  }
}

void game::PrepareArtifactFlags() {
  // Used starts as a copy of excluded, so an excluded artifact also counts as used. Later steps
  // only add to it.
  std::copy(std::begin(artifactExcluded), std::end(artifactExcluded), artifactUsed);
  if (gIsCampaignGame) {
    const int c = campaign.campaignId;
    const int s = campaign.scenarioIndex;
    if (c >= 0 && c < campaignState::kCampaigns && s >= 0 && s < campaignState::kScenarios) {
      const campaignScenarioRecord& rules = campaign.scenarioRules[c][s];
      for (int32_t artifact : {rules.keyArtifact1, rules.keyArtifact2}) {
        if (artifact < 0 || artifact >= kArtifactCount) continue;
        // The campaign's key artifacts are both excluded and used, whereas those found on the map
        // below are only marked used.
        artifactExcluded[artifact] = 1;
        artifactUsed[artifact] = 1;
      }
    }
  }
  for (const mapCell& cell : map.cells) {
    if (cell.kind == 5 && cell.HasFlag(kCellEntrance) && cell.subtype >= 0 && cell.subtype < kArtifactCount) {
      artifactUsed[cell.subtype] = 1;
    }
  }
}

// Pairs exits greedily in list order: each unpaired one takes the nearest unpaired exit on another
// level, and both sides are recorded. An early exit can thus take the partner that lies closer to
// a later one. Exits left without a candidate keep -1.
void game::PairExits() {
  // Only newly added entries get -1; pairs already recorded stay.
  pairedExitPartners.resize(pairedExits.size(), -1);
  const size_t count = pairedExits.size();
  for (size_t i = 0; i < count; ++i) {
    if (pairedExitPartners[i] != -1) continue;
    const mapPoint from = pairedExits[i];
    int best = -1;
    int bestDistance = 0;
    // Looking forward is enough: an earlier exit still unpaired on another level would already
    // have taken this one.
    for (size_t j = i + 1; j < count; ++j) {
      const mapPoint to = pairedExits[j];
      if (pairedExitPartners[j] != -1 || to.level() == from.level()) continue;
      const int dx = to.x() - from.x();
      const int dy = to.y() - from.y();
      // Distances are cut to whole cells, so offsets (3, 4) and (3, 5) both give 5. On such a tie
      // the exit earlier in the list wins.
      const int distance = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
      if (best < 0 || distance < bestDistance) {
        best = static_cast<int>(j);
        bestDistance = distance;
      }
    }
    if (best < 0) continue;
    pairedExitPartners[i] = best;
    pairedExitPartners[static_cast<size_t>(best)] = static_cast<int32_t>(i);
  }
}

void game::PlaceGrail() {
  // A given position with radius 0 is exact and is used without testing the ground.
  if (grailX != -1 && grailRadius == 0) {
    grailBuried = 1;
    return;
  }
  if (grailX == -1) {
    // With neither a position nor an obelisk, grailX stays -1 and nothing is buried.
    if (obeliskCount == 0) return;
    grailX = static_cast<int16_t>(map.size / 2);
    grailY = static_cast<int16_t>(map.size / 2);
    grailLevel = static_cast<uint8_t>(RandomInRange(1, map.LevelCount()) - 1);
    // From the centre this reaches past the edges, leaving the margins to set the limits: at size
    // 144, x runs from 72 - 127, raised to 10, up to 134.
    grailRadius = kGrailSearchRadius;
  }
  const int r = grailRadius;
  const int left = std::max(grailX - r, kGrailMarginX);
  const int right = std::min(grailX + r, map.size - kGrailMarginX);
  const int top = std::max(grailY - r, kGrailMarginY);
  const int bottom = std::min(grailY + r, map.size - kGrailMarginY);
  auto freeCellsOn = [&](int level) {
    std::vector<mapPoint> cells;
    for (int x = left; x <= right; ++x) {
      for (int y = top; y <= bottom; ++y) {
        const mapCell* cell = map.CellAt(x, y, level);
        if (cell && cell->IsFreeLand()) cells.push_back(mapPoint::Pack(x, y, level));
      }
    }
    return cells;
  };
  // A level the map does not have becomes 0.
  int level = grailLevel < map.LevelCount() ? grailLevel : 0;
  std::vector<mapPoint> found = freeCellsOn(level);
  // Tries the other level before giving up; 1 - level swaps 0 and 1, so this holds for two levels
  // at most.
  if (found.empty() && map.LevelCount() > 1) found = freeCellsOn(level = 1 - level);
  if (found.empty()) {
    // Nowhere to bury it: the game has no grail.
    grailX = -1;
    grailY = -1;
    grailLevel = 255;
    grailBuried = 0;
    return;
  }
  const mapPoint chosen = found[static_cast<size_t>(RandomInRange(0, static_cast<int>(found.size()) - 1))];
  grailX = static_cast<int16_t>(chosen.x());
  grailY = static_cast<int16_t>(chosen.y());
  grailLevel = static_cast<uint8_t>(chosen.level());
  grailBuried = 1;
}

void game::PlaceMainTownHeroes() {
  for (int j = 0; j < kPlayerCount; ++j) {
    const mapHeaderPlayer& entry = header.players[j];
    // Also skips players whose chosen hero SetupNewGame has already placed, since it clears this
    // flag for them.
    if (!entry.hasMainTown) continue;
    const int townIndex = FindTownAt(entry.mainTown.x(), entry.mainTown.y(), entry.mainTown.level());
    if (townIndex < 0) continue;
    town& main = towns[static_cast<size_t>(townIndex)];
    int chosen = -1;
    bool campaignChoice = false;
    if (gIsCampaignGame && campaign.campaignId == 2 && campaign.scenarioIndex == 0) {
      const campaignScenarioRecord& rules = campaign.scenarioRules[2][0];
      const int block = rules.carryInBlock;
      // Any other block names no colour, and the ordinary choice below is used.
      const int named = block == 0 || block == 1 ? rules.humanColour[block] : -1;
      if (named == j && campaign.bonusChoice >= 0 && campaign.bonusChoice <= 2) {
        static constexpr int kCampaignHeroes[2] = {117, 123};
        // Choice 0 gives hero 117, choice 1 gives 123, and choice 2 picks a hero for town type 7.
        chosen = campaign.bonusChoice < 2 ? kCampaignHeroes[campaign.bonusChoice] : PickHeroForTownType(7, j, 0);
        campaignChoice = true;
      }
    }
    if (!campaignChoice) {
      // A main town of nobody's takes the town type of its colour.
      const int typeOwner = main.owner >= 0 ? main.owner : j;
      chosen = PickHeroForTownType(setup.townType[typeOwner], j, 0);
      // The pick is noted only where 255 shows that no starting hero was set.
      if (!gIsCampaignGame && IsValidHeroId(chosen) && setup.startingHero[j] == 255) {
        setup.startingHero[j] = static_cast<uint8_t>(chosen);
      }
    }
    if (!IsValidHeroId(chosen)) continue;
    // The hero belongs to the town's owner, not to j; in a town without an owner he stays free.
    heroOwner[chosen] = main.owner >= 0 ? static_cast<uint8_t>(main.owner) : kHeroFree;
    main.PutHeroAtTown(chosen, j, true);
    main.visitingHero = static_cast<int8_t>(chosen);
    main.TeachSpellsToHeroes(nullptr);
  }
}

// chosenHeroes has one entry for each colour, or is null when nobody chose. Entries of placed
// heroes become -1 in the caller's array. After a false return the heroes are already rerolled and
// the file name replaced, so the game held before is not restored.
bool game::SetupNewGame(const char* fileName, int32_t* chosenHeroes, std::string* problem) {
  gSettingUpNewGame = true;
  PrepareHeroesForNewGame();
  byteAfterMapName1 = 8;
  byteAfterMapName2 = 0;
  std::memset(mapFileName, 0, sizeof mapFileName);
  // The zeroed buffer and the byte held back keep the name terminated; a longer name is cut.
  if (fileName) std::strncpy(mapFileName, fileName, sizeof mapFileName - 1);

  // The colours whose human players chose a hero to start in their main
  // towns: the heroes are kept out of the scenario's random draws.
  auto choseHero = [&](int colour) {
    // First used before LoadScenarioMap, so the header must already be filled when SetupNewGame is
    // called.
    return chosenHeroes && IsHumanPlayer(colour) && header.players[colour].hasMainTown &&
           IsValidHeroId(chosenHeroes[colour]);
  };
  auto noteStartingHero = [this](int colour, int heroId) {
    if (setup.startingHero[colour] == 255) setup.startingHero[colour] = static_cast<uint8_t>(heroId);
  };
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (!choseHero(colour)) continue;
    heroOwner[chosenHeroes[colour]] = static_cast<uint8_t>(colour);
    noteStartingHero(colour, chosenHeroes[colour]);
  }

  if (LoadScenarioMap(mapFileName, chosenHeroes, problem) != 0) {
    gSettingUpNewGame = false;
    return false;
  }
  for (int i = 0; i < kPlayerCount; ++i) {
    player& each = players[i];
    each.colour = static_cast<int8_t>(i);
    each.townCount = 0;
    std::fill(std::begin(each.towns), std::end(each.towns), kNoTown);
    each.selectedTown = kNoTown;
    each.heroCount = 0;
    std::fill(std::begin(each.heroes), std::end(each.heroes), -1);
    each.selectedHero = -1;
  }
  ClearEventRecords();

  // Needs the loaded cells, and comes before ResolveRandomObjects so that the flags are already
  // set when that runs.
  PrepareArtifactFlags();
  ResolveRandomObjects();
  InitMapObjects();
  PairExits();
  PlaceGrail();
  BuildTownsFromScenario();
  ComputerPlayer().AnalyzeMap();
  PlaceScenarioHeroes();

  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (!choseHero(colour)) continue;
    const mapPoint main = header.players[colour].mainTown;
    const int townIndex = FindTownAt(main.x(), main.y(), main.level());
    if (townIndex < 0) continue;
    const int chosen = chosenHeroes[colour];
    town& place = towns[static_cast<size_t>(townIndex)];
    place.PutHeroAtTown(chosen, colour, true);
    place.TeachSpellsToHeroes(&heroes[chosen]);
    // Keeps PlaceMainTownHeroes from adding a second hero here.
    header.players[colour].hasMainTown = 0;
    chosenHeroes[colour] = -1;
    noteStartingHero(colour, chosen);
  }
  PlaceMainTownHeroes();

  // Has to wait until towns and heroes are all placed, or players would count as out too early.
  for (int i = 0; i < kPlayerCount; ++i) eliminated[i] = players[i].heroCount == 0 && players[i].townCount == 0;
  day = 1;
  week = 1;
  month = 1;
  mapTavernHeroes[0] = -1;
  mapTavernHeroes[1] = -1;
  RefreshTaverns();
  ResolveScenarioConditions(true);

  const int difficulty = std::clamp<int>(setup.difficulty, 0, 4);
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (eliminated[colour]) continue;
    player& each = players[colour];
    const startingAmounts* amounts;
    if (each.IsHuman()) {
      each.personality = kHumanPersonality;
      amounts = tutorial ? &kTutorialStart : &kHumanStart[difficulty];
    } else {
      each.personality = RandomInRange(0, 2);
      amounts = &kComputerStart[difficulty];
    }
    // Overwrites whatever was there, so bonuses must be added after it.
    std::copy(amounts->begin(), amounts->end(), each.resources);
    if (!gIsCampaignGame) {
      int bonus = gStartingBonusChoice[colour];
      // A player without a hero draws only 1 or 2, leaving out 0.
      if (bonus == kBonusRandom) bonus = each.heroes[0] == -1 ? RandomInRange(1, 2) : RandomInRange(0, 2);
      setup.startingBonus[colour] = static_cast<uint8_t>(bonus);
      if (bonus == kBonusArtifact && IsValidHeroId(each.heroes[0])) {
        heroes[each.heroes[0]].GiveArtifact({PickRandomArtifact(2), -1}, true);
      } else if (bonus == kBonusGold) {
        // Adds 500 to 1000 in steps of 100.
        each.resources[kResourceGold] += RandomInRange(5, 10) * 100;
      } else if (bonus == kBonusResource) {
        giveResourceBonus(each, setup.townType[colour]);
      }
    }
    const uint8_t handicap = setup.handicap[colour];
    if (handicap != 0) {
      const double kept = handicap == 1 ? 0.85 : 0.7;
      // Comes after the bonus, which is therefore cut as well. Fractions are dropped: 7 becomes 5
      // at 0.85 and 4 at 0.7.
      for (int32_t& amount : each.resources) amount = static_cast<int32_t>(amount * kept);
    }
  }

  MarkMonsterGuardedCells();
  ChooseWeeklyRumour();
  DrawMerchantArtifacts();
  // Runs after the handicap, so what it gives is not reduced.
  if (gIsCampaignGame) ApplyCampaignStartBonuses(*this);
  gSettingUpNewGame = false;
  return true;
}
