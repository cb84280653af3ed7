// Two computer players play two weeks of the kit's small map "ai36.qzm",
// unseen, on the open adventure map: each colour's heroes move every day
// (a hero staying in a town on the last day of a week aside; a hero with
// nothing worth doing may end its day where it began), no resource goes
// below zero, and the same seed plays the same game to the same saved
// stream; the person, whose colour is their own as at a game's start,
// closes the notice of a colour that falls.
// On "Allied banners" the person's ally shares its surplus at the end of
// its first turn.
#include "game/ai/computer_services.h"
#include "game/ai/ai_player.h"
#include "game/ai/artifact_values.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/ai_towns.h"
#include "game/ai/army_builder.h"
#include "game/ai/hero_planning.h"
#include "game/ai/hero_routes.h"
#include "game/adventure/map_battle.h"
#include "game/heroes/artifact_rules.h"
#include "game/net/net_globals.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game_end_state.h"
#include "game/ui/hero_window.h"
#include "game/ui/requester.h"
#include "tests/adventure/kit_game_fixture.h"
#include "tests/ai/kit_match_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using adventure_testing::KitGame;

constexpr int kDays = 14;
constexpr int kWatcher = 2;
// The creature of the person's garrison: a strong town creature.
constexpr int kWatcherGuard = 13;

// What the test notes of each computer turn.
struct TurnNotes {
  int turns = 0;
  int heroMoves = 0;  // a hero's turn that took it elsewhere
  std::vector<std::string> stillTurns;  // turns in which no hero moved
  std::vector<std::string> negativeResources;
  // The colours whose heroes recruited at a dwelling or a pool, and whose
  // heroes upgraded creatures or learned a skill at an object.
  std::set<int> recruited;
  std::set<int> improved;
};
TurnNotes gNotes;

// The computer player, each of whose turns the test watches.
struct watchingComputer : aiComputerPlayer {
  void RunTurn(int playerIndex) override;
  void RecruitFromDwelling(hero* h, int dwellingIndex) override {
    const int before = h->army.GetTotalCount();
    aiComputerPlayer::RecruitFromDwelling(h, dwellingIndex);
    if (h->army.GetTotalCount() > before) gNotes.recruited.insert(h->owner);
  }
  void RecruitCreaturePool(hero* h, int type, int32_t* count) override {
    const int before = h->army.GetTotalCount();
    aiComputerPlayer::RecruitCreaturePool(h, type, count);
    if (h->army.GetTotalCount() > before) gNotes.recruited.insert(h->owner);
  }
  void UpgradeArmy(hero* h) override {
    const armyGroup before = h->army;
    aiComputerPlayer::UpgradeArmy(h);
    if (!std::equal(std::begin(before.type), std::end(before.type), std::begin(h->army.type))) {
      gNotes.improved.insert(h->owner);
    }
  }
  void LearnSkillAtObject(hero* h, mapCell* cell) override {
    const int before = h->skillCount;
    aiComputerPlayer::LearnSkillAtObject(h, cell);
    if (h->skillCount > before) gNotes.improved.insert(h->owner);
  }
};

void watchingComputer::RunTurn(int playerIndex) {
  game& world = *gGame;
  ++gNotes.turns;
  struct Before {
    int x, y;
    int movement;
    bool stayMayHappen;
  };
  std::map<int, Before> before;
  const player& p = world.players[playerIndex];
  for (int i = 0; i < p.heroCount; ++i) {
    const hero& h = world.heroes[p.heroes[i]];
    if (h.movementLeft <= 0) continue;
    const bool inTown = world.FindTownAt(h.placement.x, h.placement.y, h.placement.level) >= 0;
    before[h.id] = {h.placement.x, h.placement.y, h.movementLeft, inTown && world.day == 7};
  }
  gAIPlayer->RunTurn(playerIndex);
  if (gGameEnd.over) return;
  int mayMove = 0, moves = 0;
  for (const auto& [id, was] : before) {
    const hero& h = world.heroes[id];
    if (h.owner != playerIndex || was.stayMayHappen) continue;
    // A hero in its own town that two or more enemy heroes could take this
    // turn has nothing to go for and stays to defend it.
    if (const int townIndex = world.FindTownAt(was.x, was.y, h.placement.level);
        townIndex >= 0 && world.towns[townIndex].owner == playerIndex && AIThreatCounter(world.towns[townIndex]) > 1) {
      continue;
    }
    // Stationed in a town's garrison at the end of its move.
    if (!h.placement.isPlaced && world.players[playerIndex].FindHero(id) < 0) continue;
    ++mayMove;
    // A hero may walk to an object and back to its town the same day.
    const bool moved = h.placement.x != was.x || h.placement.y != was.y || h.movementLeft < was.movement;
    moves += moved ? 1 : 0;
  }
  gNotes.heroMoves += moves;
  if (mayMove > 0 && moves == 0) {
    gNotes.stillTurns.push_back("day " + std::to_string(world.DaysPlayed()) + ": player " +
                                std::to_string(playerIndex));
  }
  for (int i = 0; i < kPlayerCount; ++i) {
    for (int r = 0; r < 7; ++r) {
      if (world.players[i].resources[r] < 0) {
        gNotes.negativeResources.push_back("player " + std::to_string(i) + " resource " + std::to_string(r));
      }
    }
  }
}

class ComputerKitTurns : public KitGame {
 public:
  explicit ComputerKitTurns(const char* map = "ai36.qzm", std::vector<int> playing = {0, 1}, int watcher = kWatcher)
      : KitGame(map), colours(std::move(playing)), watcherColour(watcher) {}
  void SetUp() override {
    KitGame::SetUp();
    gAIPlayer = &ai;
    ConnectComputerPlayer();
    SetComputerPlayer(&watcher);
    gPreferences.hideOtherMoves = 1;
    for (int i = 0; i < kPlayerCount; ++i) {
      g().players[i].human = 0;
      g().players[i].playsHere = 0;
    }
    // The person at this machine watches as colour 2, which holds the
    // map's defended neutral town and plays no turns: a game without a
    // person in it would end at the first check.
    town* watched = nullptr;
    for (town& each : g().towns) {
      if (each.owner < 0 && each.GetGarrisonArmyConst().GetTotalCount() > 0) watched = &each;
    }
    ASSERT_NE(watched, nullptr);
    player& person = g().players[watcherColour];
    g().eliminated[watcherColour] = 0;
    person.human = 1;
    person.playsHere = 1;
    watched->owner = static_cast<int8_t>(watcherColour);
    person.towns[person.townCount++] = watched->id;
    // A garrison no computer hero can beat: the person keeps the town, and
    // no defeat notice waits for the person's answer.
    armyGroup& guards = watched->GetGarrisonArmy();
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      guards.type[slot] = kWatcherGuard;
      guards.count[slot] = 9999;
    }
    gTurn.localPlayerBit = 1 << watcherColour;
    gTurn.viewPlayerIndex = watcherColour;
    // The person's own colour, as the game's start sets it: the fall of a
    // computer colour is news to the person, not the person's defeat.
    gOwnPlayerIndex = watcherColour;
    gNotes = {};
    turnsDue = 0;
  }
  void TearDown() override {
    DisconnectComputerPlayer();
    gAIPlayer = nullptr;
    gOwnPlayerIndex = 0;
    KitGame::TearDown();
  }
  // Two weeks of rounds: each colour's turn as the turn flow starts it
  // (its heroes' movement for the day, its events), played by the computer
  // player, then the new day. The game's saved stream then. (The turn
  // flow's own loop would end a game without a human at once.)
  std::vector<uint8_t> playTwoWeeks() {
    playDays(kDays);
    ByteWriter writer;
    EXPECT_EQ(g().WriteSavedGame(writer), 0);
    std::vector<uint8_t> stream = writer.take();
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    testing_support::keepForComparison(std::string(test->test_suite_name()) + "." + test->name() + ".saved", stream);
    return stream;
  }
  // Rounds until the given number of days has been played.
  void playDays(int days) {
    while (g().DaysPlayed() <= days && !gGameEnd.over) {
      for (int colour : colours) {
        if (g().eliminated[colour]) continue;
        ++turnsDue;
        playTurn(colour);
        if (gGameEnd.over) break;
      }
      g().NewDay();
    }
  }
  void playTurn(int colour) {
    ai_testing::GiveTurnTo(colour);
    if (answersNotices) {
      // The person closes the notice of a colour that falls this turn.
      screen.ClearScript();
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    }
    g().StartPlayerTurn();
    ComputerPlayer().RunTurn(colour);
  }
  aiPlayer ai;
  watchingComputer watcher;
  std::vector<int> colours;
  int watcherColour;
  // The turns of colours still in the game when their turn came.
  int turnsDue = 0;
  bool answersNotices = false;
};

TEST_F(ComputerKitTurns, TwoComputerPlayersPlayTwoWeeksAndTheSameSeedPlaysTheSameGame) {
  answersNotices = true;
  int heroes = 0;
  for (int i = 0; i < 2; ++i) heroes += g().players[i].heroCount;
  ASSERT_GE(heroes, 4);
  const std::vector<uint8_t> first = playTwoWeeks();
  EXPECT_FALSE(gGameEnd.over);
  EXPECT_EQ(g().DaysPlayed(), kDays + 1);
  // Each colour took each day's turn while it was in the game; a colour
  // beaten on the way has no more turns.
  EXPECT_EQ(gNotes.turns, turnsDue);
  EXPECT_GE(turnsDue, kDays);
  // At least one day's walk of every hero there was at the start.
  EXPECT_GE(gNotes.heroMoves, heroes * kDays / 2);
  EXPECT_TRUE(gNotes.stillTurns.empty()) << testing::PrintToString(gNotes.stillTurns);
  EXPECT_TRUE(gNotes.negativeResources.empty()) << testing::PrintToString(gNotes.negativeResources);

  TearDown();
  SetUp();
  const std::vector<uint8_t> second = playTwoWeeks();
  EXPECT_TRUE(first == second) << "the same seed played a different game";
}

// The map of every object kind, every one of its four colours played by
// the computer for two weeks while a person watches as colour 7: no window
// waits for a person's answer (the screen harness stops the test at one),
// no resource goes below zero, and the game saves.
class EveryKindTurns : public ComputerKitTurns {
 public:
  EveryKindTurns() : ComputerKitTurns("medium.qzm", {0, 1, 2, 3}, 7) {}
  void SetUp() override {
    ComputerKitTurns::SetUp();
    // The person is nobody's ally: no gift waits for an answer.
    g().header.teams[watcherColour] = -1;
    InitAIPlayerTables();
  }
  void TearDown() override {
    FreeArtifactEffectTable();
    ComputerKitTurns::TearDown();
  }
};

TEST_F(EveryKindTurns, FourComputerColoursPlayTwoWeeksWithoutAWindowForAPerson) {
  const std::vector<uint8_t> first = playTwoWeeks();
  EXPECT_TRUE(gNotes.negativeResources.empty()) << testing::PrintToString(gNotes.negativeResources);
  EXPECT_FALSE(gGameEnd.over);
  EXPECT_EQ(g().DaysPlayed(), kDays + 1);
  // Every colour took each day's turn, its heroes walked, and they
  // recruited at the dwellings or pools they reached.
  int playing = 0;
  for (int colour : colours) playing += g().eliminated[colour] ? 0 : 1;
  EXPECT_EQ(playing, 4) << "two weeks take no colour out";
  EXPECT_EQ(gNotes.turns, 4 * kDays);
  EXPECT_GE(gNotes.heroMoves, 4 * kDays / 2);
  EXPECT_FALSE(gNotes.recruited.empty());
  EXPECT_FALSE(first.empty());
}

// "Two warlords": the first heroes start with artifacts in their backpacks
// and more on the ground beside them; asked as a visit asks after giving
// artifacts, the computer wears what serves them; two weeks then play the
// same game from the same seed.
class WarlordTurns : public ComputerKitTurns {
 public:
  WarlordTurns() : ComputerKitTurns("warlords.qzm") {}
  // The artifact effect lists, as the program's start builds them.
  void SetUp() override {
    ComputerKitTurns::SetUp();
    InitAIPlayerTables();
  }
  void TearDown() override {
    FreeArtifactEffectTable();
    ComputerKitTurns::TearDown();
  }
  // The artifacts worn in doll slots 0-15 by the colour's heroes, war
  // machines aside (a hero the game puts in a town's gate may bring one).
  int wornBy(int colour) {
    int worn = 0;
    const player& p = g().players[colour];
    for (int i = 0; i < p.heroCount; ++i) {
      const hero& h = g().heroes[p.heroes[i]];
      for (int slot = 0; slot < hero::kFirstWarMachineSlot; ++slot) {
        const int id = h.doll[slot].id;
        worn += id >= 0 && !IsWarMachineArtifact(id) ? 1 : 0;
      }
    }
    return worn;
  }
  // The colour's main town, the map's first of its towns; the second
  // colour also holds two towns of the town-gate type.
  town& mainTown(int colour) {
    town& home = g().towns[static_cast<size_t>(colour)];
    EXPECT_EQ(home.owner, colour);
    return home;
  }
};

TEST_F(WarlordTurns, TwoWarlordsPlayTwoWeeksWearingWhatServesThem) {
  int carried = 0;
  for (int colour : {0, 1}) {
    const player& p = g().players[colour];
    for (int i = 0; i < p.heroCount; ++i) carried += g().heroes[p.heroes[i]].backpackCount;
  }
  ASSERT_GE(carried, 8) << "both warlords carry their artifacts";
  ASSERT_EQ(wornBy(0) + wornBy(1), 0);
  int left = 0;
  for (int colour : {0, 1}) {
    const player& p = g().players[colour];
    for (int i = 0; i < p.heroCount; ++i) {
      hero& h = g().heroes[p.heroes[i]];
      ComputerPlayer().EquipBackpackArtifacts(&h);
      left += h.backpackCount;
    }
  }
  // Of three for the two ring slots two are worn, of two for one slot one;
  // the morale and luck artifacts are worn.
  EXPECT_EQ(wornBy(0), 3);
  EXPECT_EQ(wornBy(1), 3);
  EXPECT_EQ(left, 2);
  const std::set<int> startingArtifacts = {0, 7, 8, 20, 21, 46, 48, 49, 50};
  const std::vector<uint8_t> first = playTwoWeeks();
  EXPECT_EQ(g().DaysPlayed(), kDays + 1);
  EXPECT_TRUE(gNotes.negativeResources.empty()) << testing::PrintToString(gNotes.negativeResources);
  // The objects beside each warlord: an artifact bought or picked up and
  // worn, creatures recruited, and creatures upgraded or a skill learned.
  for (int colour : {0, 1}) {
    SCOPED_TRACE(colour);
    int gained = 0;
    const player& p = g().players[colour];
    for (int i = 0; i < p.heroCount; ++i) {
      const hero& h = g().heroes[p.heroes[i]];
      for (int slot = 0; slot < hero::kFirstWarMachineSlot; ++slot) {
        gained += h.doll[slot].id >= 0 && !startingArtifacts.count(h.doll[slot].id) ? 1 : 0;
      }
    }
    EXPECT_GE(gained, 1) << "a new artifact worn";
    EXPECT_TRUE(gNotes.recruited.count(colour)) << "recruited";
  }
  // The least destination search leads one colour's heroes to richer
  // targets for the whole two weeks; the other upgrades or learns.
  EXPECT_FALSE(gNotes.improved.empty()) << "upgraded or learned";

  TearDown();
  SetUp();
  for (int colour : {0, 1}) {
    const player& p = g().players[colour];
    for (int i = 0; i < p.heroCount; ++i) ComputerPlayer().EquipBackpackArtifacts(&g().heroes[p.heroes[i]]);
  }
  const std::vector<uint8_t> second = playTwoWeeks();
  EXPECT_TRUE(first == second) << "the same seed played a different game";
}

// Each warlord's town, with mines of every kind near it, a marketplace
// allowed and buildings priced for two weeks of income, builds at least
// three buildings more than it started with, and no resource goes below
// zero.
TEST_F(WarlordTurns, EachWarlordsTownBuildsThreeBuildingsInTwoWeeks) {
  std::map<int, int> before;
  for (int colour : {0, 1}) before[mainTown(colour).id] = std::popcount(mainTown(colour).builtBuildings);
  playTwoWeeks();
  EXPECT_TRUE(gNotes.negativeResources.empty()) << testing::PrintToString(gNotes.negativeResources);
  for (const auto& [id, count] : before) {
    const town& t = g().towns[id];
    EXPECT_GE(std::popcount(t.builtBuildings), count + 3) << "town " << id << " of colour " << int{t.owner};
  }
}

// The colour's worth in the field: its heroes' armies and its towns'
// defenders.
int64_t worthOf(const game& world, int colour) {
  int64_t worth = 0;
  const player& p = world.players[colour];
  for (int i = 0; i < p.heroCount; ++i) worth += world.heroes[p.heroes[i]].army.GetAIValue();
  for (int i = 0; i < p.townCount; ++i) worth += world.towns[p.towns[i]].GetGarrisonArmyConst().GetAIValue();
  return worth;
}

int poolsOf(const town& t) {
  int sum = 0;
  for (int16_t pool : t.available) sum += pool;
  return sum;
}

// The hero each new game puts in a main town's gate buys the town's pools
// on its first day and leaves with them, or stands guard; when two enemy
// heroes reach the town a stronger hero of the colour may come home and
// guard it with what was bought.
TEST_F(WarlordTurns, AHeroStartingInItsTownLeavesOnTheFirstDayWithThePoolsBoughtIn) {
  for (int colour : {0, 1}) {
    town& home = mainTown(colour);
    hero* guest = AIHeroById(home.visitingHero);
    ASSERT_NE(guest, nullptr) << colour;
    const int pools = poolsOf(home);
    const int value = guest->army.GetAIValue();
    ASSERT_GT(pools, 0) << "the first two dwellings' recruits wait";
    playTurn(colour);
    EXPECT_LT(poolsOf(home), pools) << colour;
    const bool gone = guest->placement.x != home.x || guest->placement.y != home.y;
    if (!gone && home.garrisonHero >= 0 && home.garrisonHero != guest->id) {
      // Two enemy heroes reach the town: it keeps its heroes, and the
      // colour's stronger hero took what was bought to guard it.
      EXPECT_EQ(g().heroes[home.garrisonHero].owner, colour);
      EXPECT_GT(home.GetGarrisonArmyConst().GetAIValue(), value) << colour;
      continue;
    }
    EXPECT_GT(guest->army.GetAIValue(), value) << colour;
    EXPECT_TRUE(gone || home.garrisonHero == guest->id) << colour << ": it left or stood guard";
  }
}

// With nobody of the other colour in the field, each colour grows: its
// heroes' armies and garrisons are worth more after eight days.
TEST_F(WarlordTurns, EachColourAloneIsWorthMoreAfterEightDays) {
  for (int colour : {0, 1}) {
    TearDown();
    SetUp();
    player& other = g().players[1 - colour];
    while (other.heroCount > 0) g().heroes[other.heroes[0]].RemoveFromPlayer(false, true);
    const int64_t before = worthOf(g(), colour);
    playDays(8);
    EXPECT_GT(worthOf(g(), colour), before) << "colour " << colour;
    EXPECT_TRUE(gNotes.negativeResources.empty()) << testing::PrintToString(gNotes.negativeResources);
  }
}

// Two weeks of both colours: each main town holds four buildings more, a
// dwelling among them.
TEST_F(WarlordTurns, EachWarlordsTownBuildsFourBuildingsADwellingAmongThemInTwoWeeks) {
  std::map<int, uint64_t> before;
  for (int colour : {0, 1}) before[mainTown(colour).id] = mainTown(colour).builtBuildings;
  playTwoWeeks();
  EXPECT_TRUE(gNotes.negativeResources.empty()) << testing::PrintToString(gNotes.negativeResources);
  constexpr uint64_t kDwellings = ((uint64_t{1} << 14) - 1) << kBuildingFirstDwelling;
  for (const auto& [id, built] : before) {
    const town& t = g().towns[id];
    EXPECT_GE(std::popcount(t.builtBuildings), std::popcount(built) + 4) << "town " << id;
    EXPECT_NE(t.builtBuildings & ~built & kDwellings, 0u) << "town " << id << ": no new dwelling";
  }
}

// The first colour, left without heroes, hires one at its end of turn
// (the second colour's town has no tavern: its hire would buy one first).
TEST_F(WarlordTurns, AColourWithoutHeroesHiresOne) {
  EXPECT_FALSE(mainTown(1).IsBuilt(kBuildingTavern));
  player& p = g().players[0];
  ASSERT_TRUE(mainTown(0).IsBuilt(kBuildingTavern));
  while (p.heroCount > 0) g().heroes[p.heroes[0]].RemoveFromPlayer(false, true);
  const int32_t gold = p.resources[6];
  const int32_t offered[2] = {p.tavernHeroes[0], p.tavernHeroes[1]};
  playTurn(0);
  // Enemy heroes reach the town: the hired hero stays and guards it,
  // leaving the colour's list of heroes in the field.
  const town& home = mainTown(0);
  const int hired = p.heroCount > 0 ? p.heroes[0] : home.garrisonHero;
  ASSERT_GE(hired, 0);
  EXPECT_TRUE(hired == offered[0] || hired == offered[1]);
  EXPECT_LT(p.resources[6], gold);
}

// The second colour's two towns of the town-gate type lie far apart. Its
// hero in the nearer one, sent to the cell below the farther one's gate,
// crosses by the town gate: it buys the gate in both towns, spends 100
// points on the crossing and one step, and ends the move there, where it
// could never walk in a day. (The route's gate step must survive the
// search going on past the farther town.)
TEST_F(WarlordTurns, AHeroCrossesToTheFarGateTownByTheTownGate) {
  constexpr int kGateTownType = 3;
  constexpr int kTownGate = 22;
  std::vector<town*> gateTowns;
  for (town& t : g().towns) {
    if (t.type == kGateTownType && t.owner == 1) gateTowns.push_back(&t);
  }
  ASSERT_EQ(gateTowns.size(), 2u);
  hero& h = g().heroes[g().players[1].heroes[0]];
  const auto distanceTo = [&h](const town* t) {
    return std::max(std::abs(h.placement.x - t->x), std::abs(h.placement.y - t->y));
  };
  if (distanceTo(gateTowns[0]) > distanceTo(gateTowns[1])) std::swap(gateTowns[0], gateTowns[1]);
  town& near = *gateTowns[0];
  town& far = *gateTowns[1];
  EXPECT_GE(std::abs(near.x - far.x) + std::abs(near.y - far.y), 30) << "far apart";
  for (town* t : gateTowns) {
    ASSERT_FALSE(t->IsBuilt(kTownGate));
    ASSERT_TRUE(t->CanBuild(kTownGate));
  }
  std::fill(std::begin(g().players[1].resources), std::end(g().players[1].resources), 100000);
  ai_testing::GiveTurnTo(1);
  g().StartPlayerTurn();
  manager->TeleportHero(h, mapPoint::Pack(near.x, near.y, near.level), nullptr, false, false, false);
  h.movementLeft = h.maxMovement = 1500;
  manager->SetCurrentHero(h.id, false, false, false);
  h.destX = far.x;
  h.destY = far.y + 1;
  h.destLevel = far.level;
  aiDestination destination;
  destination.position = mapPoint::Pack(far.x, far.y + 1, far.level);
  destination.value = 1000;
  const auto arrived = [&] { return h.placement.x == far.x && h.placement.y == far.y + 1; };
  for (int stop = 0; stop < 4 && h.movementLeft > 0 && !arrived(); ++stop) AIMoveHeroToDestination(h, destination, true);
  EXPECT_TRUE(arrived()) << "at " << int{h.placement.x} << ", " << int{h.placement.y};
  EXPECT_LE(h.movementLeft, 1500 - 100 - 50);
  EXPECT_GE(h.movementLeft, 1500 - 100 - 200);
  EXPECT_TRUE(near.IsBuilt(kTownGate));
  EXPECT_TRUE(far.IsBuilt(kTownGate));
  EXPECT_LT(g().players[1].resources[6], 100000);
}

// A computer hero that attacks a shooting army arranges its army just
// before the battle: merged, split as the split for battle says (its
// walkers too, the enemy's shooters outweighing its own), arranged.
TEST_F(WarlordTurns, AComputerHeroSplitsItsArmyBeforeABattleAgainstShooters) {
  struct recordingBattle : adventure_testing::TestMapScreens {
    armyGroup attackers;
    int fought = 0;
    bool RunBattle(const mapBattleSetup& setup, mapBattleResult& result) override {
      ++fought;
      attackers = *setup.attackingArmy;
      result.outcome = 1;
      return true;
    }
  } battle;
  SetMapScreens(&battle);
  std::vector<int> shooters, walkers;
  for (int id = 0; id < kFirstNeutralCreature; ++id) {
    (gCreatureTraits[id].flags & kCreatureShoots ? shooters : walkers).push_back(id);
  }
  ASSERT_GE(shooters.size(), 5u);
  hero& attacker = g().heroes[g().players[0].heroes[0]];
  hero& defender = g().heroes[g().players[1].heroes[0]];
  // The defender is a person at another machine's seat that this one
  // plays: the battle is fought, not estimated.
  g().players[1].human = 1;
  attacker.army.Clear();
  attacker.army.Add(shooters[0], 5, 0);
  attacker.army.Add(walkers[0], 3000, 1);
  attacker.army.Add(shooters[0], 5, 2);
  defender.army.Clear();
  for (int i = 1; i <= 4; ++i) defender.army.Add(shooters[static_cast<size_t>(i)], 30, i - 1);
  hero expected = attacker;
  AIMergeArmies(expected, &defender, &defender.army);
  ASSERT_GT(expected.army.CountStacks(), 2) << "the walkers are split";
  gTurn.currentPlayerIndex = 0;
  gTurn.currentPlayer = &g().players[0];
  gTurn.currentPlayerBit = 1;
  const mapPoint at = mapPoint::Pack(defender.placement.x, defender.placement.y, defender.placement.level);
  StartAdventureBattle(*manager,
                       {.position = at,
                        .attacker = &attacker,
                        .attackingArmy = &attacker.army,
                        .defendingPlayer = 1,
                        .defender = &defender,
                        .defendingArmy = &defender.army,
                        .seed = 5},
                       defeatedHeroes::kStay);
  SetMapScreens(nullptr);
  ASSERT_EQ(battle.fought, 1);
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    EXPECT_EQ(battle.attackers.type[slot], expected.army.type[slot]) << slot;
    EXPECT_EQ(battle.attackers.count[slot], expected.army.count[slot]) << slot;
  }
}

}  // namespace

namespace {

// "Allied banners": raiders empty the person's stores on the first day; the
// allied computer of the second colour, with its marketplace and a full
// treasury, ends its first turn by sharing its surplus, which the person
// at this machine sees in one gift requester and holds at once; it asks
// for nothing, as it lacks nothing.
class AlliedBannersTurn : public KitGame {
 public:
  static constexpr int kPerson = 0;
  static constexpr int kAlly = 1;
  AlliedBannersTurn() : KitGame("banners.qzm") {}
  void SetUp() override {
    KitGame::SetUp();
    gAIPlayer = &ai;
    ConnectComputerPlayer();
    InitAIPlayerTables();
    gPreferences.hideOtherMoves = 1;
  }
  void TearDown() override {
    FreeArtifactEffectTable();
    DisconnectComputerPlayer();
    gAIPlayer = nullptr;
    KitGame::TearDown();
  }
  // The colour's turn as the turn flow starts it: its heroes' movement,
  // its events, then its play.
  void playTurnOf(int colour) {
    ai_testing::GiveTurnTo(colour);
    g().StartPlayerTurn();
    ComputerPlayer().RunTurn(colour);
  }
  aiPlayer ai;
};

TEST_F(AlliedBannersTurn, TheAllyEndsItsFirstTurnWithAGiftThePersonSeesAndHolds) {
  ASSERT_TRUE(g().AreAllies(kPerson, kAlly));
  ASSERT_FALSE(g().AreAllies(2, kAlly));
  // The first day's events of the person: the raid, then the day's gold.
  answer();
  answer();
  g().RunTimedEvents();
  ASSERT_EQ(shown.size(), 2u);
  const int32_t before[7] = {0, 0, 0, 0, 0, 0, 1000};
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), g().players[kPerson].resources));
  shown.clear();

  std::string golden = "(no requester)";
  screen.Then([&] {
    if (heroWindow* window = GetRequesterWindow()) {
      golden = screen.CompareWithGolden("allied_banners_gift.png", window->x, window->y, window->width,
                                        window->height);
    }
  });
  answer();
  playTurnOf(kAlly);
  ASSERT_EQ(shown.size(), 1u) << testing::PrintToString(texts());
  EXPECT_EQ(shown[0].text, FormatString(GetGeneralText(359), gPlayerColorNames[kAlly]));
  EXPECT_EQ(golden, "");
  const player& person = g().players[kPerson];
  const player& ally = g().players[kAlly];
  for (int r = 0; r < 6; ++r) {
    EXPECT_GE(person.resources[r], 5) << "resource " << r;
    EXPECT_GE(ally.resources[r], 20) << "resource " << r;
  }
  EXPECT_GE(person.resources[6], 1000 + 5000);
  EXPECT_GE(ally.resources[6], 10000);
}

}  // namespace
