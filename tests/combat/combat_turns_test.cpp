// The combat turn loop on hidden battles of the kit's creatures: the order
// of turns in a round, morale rolls, mana drain, the actions (defend,
// retreat and surrender, first aid, the automatic war machines, refused
// actions), the placement phase, stack movement, the hidden-battle rule,
// and whole rounds of the computer's least choices.
#include "game/combat/battle_message.h"
#include "game/combat/battle_net_messages.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/army_group.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/ui/requester.h"
#include "game/ui/hero_window.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kCreature = 6;
constexpr int kManaDrainer = 61;
constexpr int kArtifactNoEscape = 125;

using Turn = std::pair<int, int>;

class CombatTurnsTest : public ::testing::Test {
 public:
  CombatTurnsTest() {
    savedPreferences_ = gPreferences;
    gPreferences.quickCombat = 1;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    LoadCreatureTraits();
    gCombatManager = battle.get();
    gPathFinder = &finder;
    battle->BuildNeighbourTable();
    battle->SetupHexGeometry();
  }
  ~CombatTurnsTest() override {
    gCombatManager = nullptr;
    gPathFinder = nullptr;
    gPreferences = savedPreferences_;
  }

  // The side's next stack: the creature on the hex, ten strong, with the
  // speed and flags given (no two cells, no wings, no bow unless asked).
  combatStack& put(int side, int creature, int hex, int speed, uint32_t flags = 0) {
    const int index = battle->stackCount[side]++;
    combatStack& stack = battle->stacks[side][index];
    stack.SetupOnField(creature, 10, battle->heroes[side], side, index, hex, index);
    battle->RemoveStackFromHexes(stack);
    stack.creature.flags = flags;
    stack.creature.speed = speed;
    stack.morale = 0;
    battle->PlaceStackOnHexes(stack, hex);
    return stack;
  }

  // Every turn the round gives, in order, each stack taking it at once.
  std::vector<Turn> roundOrder() {
    std::vector<Turn> order;
    while (order.size() < 50 && battle->SelectNextStack(false)) {
      order.emplace_back(battle->activeSide, battle->activeStackIndex);
      battle->GetActiveStack()->creature.flags |= kStackHadTurn;
    }
    return order;
  }

  int execute(int kind, int a = -1, int b = -1) {
    battle->action.Set(kind, a, b);
    uiEvent event{};
    return battle->ExecuteAction(&event);
  }

  testing_support::ScreenHarness screen;
  pathFinder finder;
  std::unique_ptr<combatManager> battle = std::make_unique<combatManager>();

 private:
  preferences savedPreferences_;
};

TEST_F(CombatTurnsTest, TurnOrder) {
  struct Case {
    const char* what;
    void (*build)(CombatTurnsTest&);
    std::vector<Turn> order;
  };
  const Case cases[] = {
      {"equal speeds: side 0 first at the start, then the sides alternate",
       [](CombatTurnsTest& t) {
         t.put(0, kCreature, 18, 7), t.put(0, kCreature, 52, 7);
         t.put(1, kCreature, 32, 7), t.put(1, kCreature, 66, 7);
       },
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {"faster first, then the waiters slowest first; above 20 last",
       [](CombatTurnsTest& t) {
         t.put(0, kCreature, 18, 25).creature.flags |= kStackWaiting;
         t.put(0, kCreature, 52, 4).creature.flags |= kStackWaiting;
         t.put(1, kCreature, 32, 6).creature.flags |= kStackWaiting;
         t.put(1, kCreature, 66, 3);
       },
       {{1, 1}, {0, 1}, {1, 0}, {0, 0}}},
      {"good morale before everyone, side 0 first; then the catapult",
       [](CombatTurnsTest& t) {
         t.put(0, kCreature, 18, 9);
         t.put(0, kCreatureCatapult, 35, 0, kStackWarMachine);
         t.put(1, kCreature, 32, 5).creature.flags |= kStackGoodMoralePending;
         t.put(0, kCreature, 52, 3).creature.flags |= kStackGoodMoralePending;
       },
       {{0, 2}, {1, 0}, {0, 1}, {0, 0}}},
      {"the ammunition cart never acts, a disabled stack is skipped",
       [](CombatTurnsTest& t) {
         t.put(0, kCreatureAmmoCart, 1, 0, kStackWarMachine);
         t.put(0, kCreature, 52, 6).spellDuration[kSpellBlindness] = 2;
         t.put(1, kCreature, 66, 6);
         t.put(1, kCreatureBallista, 33, 0, kStackWarMachine);
       },
       {{1, 0}, {1, 1}}},
      {"placing: only the placing side's mobile stacks",
       [](CombatTurnsTest& t) {
         t.battle->placementPhase = 1;
         t.battle->extraPlacementColumns = -1;
         t.put(0, kCreature, 18, 9);
         t.put(1, kCreature, 32, 5);
         t.put(1, kCreatureBallista, 33, 0, kStackWarMachine);
         t.put(1, kCreature, 66, 8);
       },
       {{1, 2}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    battle = std::make_unique<combatManager>();
    gCombatManager = battle.get();
    battle->BuildNeighbourTable();
    battle->SetupHexGeometry();
    c.build(*this);
    battle->activeSide = 1;
    EXPECT_EQ(roundOrder(), c.order);
  }
}

TEST_F(CombatTurnsTest, MoraleRollsComeFromTheSharedGenerator) {
  combatStack& brave = put(0, kCreature, 18, 5);
  combatStack& coward = put(1, kCreature, 32, 5);
  brave.morale = 3;
  coward.morale = -3;
  int extraTurns = 0;
  int lostHuman = 0;
  int lostComputer = 0;
  for (int seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    // Good morale: one draw, an extra turn on 1-3 of 24.
    SeedRandom(seed);
    const int roll = RandomBetween(1, 24);
    const int after = RandomBetween(1, 1000);
    SeedRandom(seed);
    brave.creature.flags = kStackHadTurn;
    const bool extra = battle->TryGoodMorale(0, 0);
    EXPECT_EQ(extra, roll <= 3);
    EXPECT_EQ(brave.TestFlags(kStackGoodMoralePending), extra);
    EXPECT_EQ(brave.TestFlags(kStackHadTurn), !extra);
    EXPECT_EQ(RandomBetween(1, 1000), after);
    extraTurns += extra;

    // Bad morale: a human side draws once; a computer side whose first
    // roll loses draws again, and a 1 of 4 saves it.
    for (const bool human : {true, false}) {
      battle->isHuman[1] = human;
      SeedRandom(seed);
      const int first = RandomBetween(1, 12);
      const int second = RandomBetween(1, 4);
      const bool twoDraws = first <= 3 && !human;
      // What the generator gives next after one or two draws.
      SeedRandom(seed);
      RandomBetween(1, 12);
      if (twoDraws) RandomBetween(1, 4);
      const int next = RandomBetween(1, 1000);
      SeedRandom(seed);
      coward.creature.flags = 0;
      const bool lost = battle->TryBadMorale(1, 0);
      const bool expected = first <= 3 && (human || second != 1);
      EXPECT_EQ(lost, expected);
      EXPECT_EQ(coward.TestFlags(kStackHadTurn), expected);
      EXPECT_EQ(RandomBetween(1, 1000), next);
      (human ? lostHuman : lostComputer) += lost;
    }
  }
  EXPECT_GT(extraTurns, 0);
  EXPECT_GT(lostHuman, lostComputer);
  EXPECT_GT(lostComputer, 0);
  // A defending stack rolls nothing.
  brave.creature.flags = kStackDefending;
  SeedRandom(5);
  const int next = RandomBetween(1, 1000);
  SeedRandom(5);
  EXPECT_FALSE(battle->TryGoodMorale(0, 0));
  EXPECT_EQ(RandomBetween(1, 1000), next);
}

TEST_F(CombatTurnsTest, ManaDrain) {
  hero enemy;
  battle->heroes[1] = &enemy;
  put(0, kManaDrainer, 18, 5);
  put(1, kCreature, 32, 5);
  for (const auto& [before, after] : {std::pair{1, 0}, std::pair{5, 3}, std::pair{0, 0}}) {
    enemy.spellPoints = static_cast<int16_t>(before);
    battle->ActivateStack(0, 0);
    EXPECT_EQ(enemy.spellPoints, after);
  }
  enemy.spellPoints = 5;
  battle->waitingPass = 1;
  battle->ActivateStack(0, 0);
  EXPECT_EQ(enemy.spellPoints, 5);
  EXPECT_EQ(battle->activeSide, 0);
}

TEST_F(CombatTurnsTest, DefendLastsUntilTheNextTurn) {
  for (const auto& [defence, bonus] : {std::pair{4, 1}, std::pair{14, 2}}) {
    SCOPED_TRACE(defence);
    battle = std::make_unique<combatManager>();
    gCombatManager = battle.get();
    battle->BuildNeighbourTable();
    combatStack& stack = put(0, kCreature, 18, 5);
    put(1, kCreature, 32, 4);
    stack.creature.defence = defence;
    battle->ActivateStack(0, 0);
    EXPECT_EQ(execute(kActionDefend), kEventTaken);
    EXPECT_TRUE(stack.TestFlags(kStackDefending | kStackHadTurn));
    EXPECT_EQ(stack.defendBonus, bonus);
    EXPECT_EQ(stack.creature.defence, defence + bonus);
    // The turn went on to the other side.
    EXPECT_EQ(battle->activeSide, 1);
    battle->ActivateStack(0, 0);
    execute(kActionDefend);
    EXPECT_EQ(stack.creature.defence, defence + bonus);
    stack.turnBegun = 0;
    stack.BeginTurn();
    EXPECT_EQ(stack.creature.defence, defence);
    EXPECT_FALSE(stack.TestFlags(kStackDefending));
  }
}

// What each requester showed, answered with OK.
class CombatRequesterTest : public CombatTurnsTest {
 protected:
  void answerNext() {
    screen.Then([this] {
      heroWindow* window = GetRequesterWindow();
      auto* text = window ? dynamic_cast<textWidget*>(window->FindWidget(1)) : nullptr;
      shown.push_back(text ? text->text : "(no requester)");
    });
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
  }
  std::vector<std::string> shown;
};

TEST_F(CombatRequesterTest, RetreatAndSurrender) {
  auto world = std::make_unique<game>();
  gGame = world.get();
  hero leaders[2];
  std::snprintf(leaders[0].name, sizeof leaders[0].name, "Arven");
  std::snprintf(leaders[1].name, sizeof leaders[1].name, "Brisa");
  for (int side = 0; side < 2; ++side) {
    battle->heroes[side] = &leaders[side];
    battle->owner[side] = side;
    gGame->players[side].resources[6] = 10000;
  }
  put(0, kCreature, 18, 5);
  put(1, kCreature, 32, 4);

  // Both end the battle with the other side the winner.
  auto fightOn = [&] {
    battle->retreated[0] = battle->surrendered[0] = 0;
    battle->battleOver = 0;
    battle->outcome = 3;
  };
  battle->ActivateStack(0, 0);
  EXPECT_EQ(execute(kActionRetreat), kEventAct);
  EXPECT_EQ(battle->retreated[0], 1);
  EXPECT_EQ(battle->outcome, 1);
  EXPECT_EQ(gGame->players[0].resources[6], 10000);
  EXPECT_EQ(gGame->players[1].resources[6], 10000);
  fightOn();

  EXPECT_EQ(execute(kActionSurrender, 1234), kEventAct);
  EXPECT_EQ(battle->surrendered[0], 1);
  EXPECT_EQ(battle->outcome, 1);
  EXPECT_EQ(gGame->players[0].resources[6], 10000 - 1234);
  EXPECT_EQ(gGame->players[1].resources[6], 10000 + 1234);
  fightOn();

  // The artifact forbids both; the same stack chooses again.
  leaders[1].doll[0].id = kArtifactNoEscape;
  ASSERT_TRUE(leaders[1].IsWearingArtifact(kArtifactNoEscape));
  answerNext();
  answerNext();
  execute(kActionRetreat);
  execute(kActionSurrender, 500);
  EXPECT_EQ(shown, (std::vector<std::string>{FormatString(GetGeneralText(341), "Arven"),
                                             FormatString(GetGeneralText(342), "Arven")}));
  EXPECT_EQ(battle->retreated[0] + battle->surrendered[0], 0);
  EXPECT_EQ(gGame->players[0].resources[6], 10000 - 1234);
  EXPECT_EQ(battle->activeSide, 0);
  EXPECT_EQ(battle->activeStackIndex, 0);
  EXPECT_FALSE(battle->action.IsPending());
  gGame = nullptr;
}

TEST_F(CombatTurnsTest, FirstAidAndTheAutomaticWarMachines) {
  combatStack& tent = put(0, kCreatureFirstAidTent, 1, 0, kStackWarMachine);
  combatStack& a = put(0, kCreature, 18, 5);
  combatStack& b = put(0, kCreature, 52, 5);
  put(1, kCreature, 32, 4);
  a.creature.hitPoints = b.creature.hitPoints = 200;

  // Nobody hurt: the tent defends.
  battle->ActivateStack(0, 0);
  ASSERT_TRUE(battle->AutoFirstAidAction());
  EXPECT_EQ(battle->action.kind, kActionDefend);
  // The most damaged stack, the later one on ties.
  a.damageOnTop = b.damageOnTop = 30;
  ASSERT_TRUE(battle->AutoFirstAidAction());
  EXPECT_EQ(battle->action.kind, kActionFirstAid);
  EXPECT_EQ(battle->action.b, b.hex);
  a.damageOnTop = 40;
  ASSERT_TRUE(battle->AutoFirstAidAction());
  EXPECT_EQ(battle->action.b, a.hex);

  // Heals 1-25, the roll of the shared generator, never beyond the damage.
  bool sawHigh = false;
  for (int seed = 1; seed <= 60; ++seed) {
    for (const int damage : {150, 4}) {
      SeedRandom(seed);
      const int roll = RandomBetween(1, 25);
      SeedRandom(seed);
      a.damageOnTop = damage;
      tent.creature.flags &= ~kStackHadTurn;
      battle->action.Set(kActionFirstAid, -1, a.hex);
      battle->FirstAidHeal(tent);
      EXPECT_EQ(a.damageOnTop, damage - std::min(roll, damage));
      EXPECT_TRUE(tent.TestFlags(kStackHadTurn));
      sawHigh = sawHigh || roll > 20;
    }
  }
  EXPECT_TRUE(sawHigh);

  // A catapult without a fort skips its turn.
  battle->stacks[0][1].RemoveAllSpells();
  combatStack& catapult = put(0, kCreatureCatapult, 35, 0, kStackWarMachine);
  battle->ActivateStack(0, catapult.index);
  ASSERT_TRUE(battle->AutoCatapultAction());
  EXPECT_EQ(battle->action.kind, kActionSkip);
}

TEST_F(CombatTurnsTest, RefusedActionsChangeNothing) {
  combatStack& stack = put(0, kCreature, 18, 5);
  put(1, kCreature, 32, 4);
  battle->ActivateStack(0, 0);
  const struct {
    int kind, a, b;
  } refused[] = {{kActionMove, -1, 187}, {kActionMove, -1, -5}, {kActionMoveAndMelee, -5, 32},
                 {kActionMoveAndMelee, 19, 187}, {kActionShoot, -1, -1}, {kActionFirstAid, -1, 400},
                 {0, -1, -1}, {13, -1, 20}, {-2, -1, 20}};
  for (const auto& r : refused) {
    SCOPED_TRACE(testing::Message() << r.kind << " " << r.a << " " << r.b);
    EXPECT_EQ(execute(r.kind, r.a, r.b), kEventTaken);
    EXPECT_FALSE(battle->action.IsPending());
    EXPECT_EQ(stack.hex, 18);
    EXPECT_FALSE(stack.TestFlags(kStackHadTurn | kStackWaiting | kStackDefending));
    EXPECT_EQ(battle->activeSide, 0);
    EXPECT_EQ(battle->activeStackIndex, 0);
  }
  // The same move within the field is carried out.
  execute(kActionMove, -1, 20);
  EXPECT_EQ(stack.hex, 20);
  EXPECT_EQ(battle->activeSide, 1);
}

TEST_F(CombatTurnsTest, PlacementPhase) {
  combatStack& placed = put(0, kCreature, HexFromColumnRow(1, 3), 2);
  put(1, kCreature, HexFromColumnRow(15, 3), 4);
  battle->placementPhase = 1;
  battle->extraPlacementColumns = 2;
  // Side 0 places in columns 1-5, however slow it is.
  EXPECT_TRUE(placed.FindPath(HexFromColumnRow(5, 7), false));
  EXPECT_FALSE(placed.FindPath(HexFromColumnRow(6, 3), false));
  EXPECT_TRUE(placed.MoveTo(HexFromColumnRow(5, 7), false));
  EXPECT_EQ(placed.hex, HexFromColumnRow(5, 7));
  placed.MoveTo(HexFromColumnRow(1, 3), false);

  battle->extraPlacementColumns = -1;
  combatStack& other = battle->stacks[1][0];
  EXPECT_TRUE(other.FindPath(HexFromColumnRow(13, 9), false));
  EXPECT_FALSE(other.FindPath(HexFromColumnRow(12, 3), false));

  // Button 30722: a new round, side 1 controlling until the first stack
  // of the round is chosen.
  battle->roundCounter = 3;
  battle->EndPlacementPhase();
  EXPECT_EQ(battle->placementPhase, 0);
  EXPECT_EQ(battle->roundCounter, 1);
  EXPECT_EQ(battle->activeSide, 1);
  EXPECT_EQ(battle->controllingSide, 1);

  // A computer placing side ends the phase after a round without action.
  battle->placementPhase = 1;
  battle->actionTakenThisRound = 0;
  battle->StartNewRound();
  EXPECT_EQ(battle->placementPhase, 0);
  EXPECT_EQ(battle->roundCounter, 0);
  // ... or once the round counter has passed 2, however busy it was.
  battle->placementPhase = 1;
  for (int round = 1; round <= 3; ++round) {
    battle->actionTakenThisRound = 1;
    battle->StartNewRound();
    EXPECT_EQ(battle->placementPhase, round < 3 ? 1 : 0) << round;
  }
}

TEST_F(CombatTurnsTest, Movement) {
  const int start = HexFromColumnRow(4, 5);
  combatStack& walker = put(0, kCreature, start, 3);
  put(1, kCreature, HexFromColumnRow(15, 0), 3);

  // An impossible order changes nothing.
  for (const int target : {187, -1, HexFromColumnRow(15, 0), HexFromColumnRow(12, 5), HexFromColumnRow(0, 5)}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(walker.MoveTo(target, false));
    EXPECT_EQ(walker.hex, start);
    EXPECT_EQ(battle->hexes[start].GetStack(), &walker);
  }

  // Binding roots leave no route.
  walker.spellDuration[kSpellBindingRoots] = 255;
  EXPECT_FALSE(walker.FindPath(start + 1, false));
  EXPECT_FALSE(walker.MoveTo(start + 1, false));
  EXPECT_EQ(walker.hex, start);
  walker.spellDuration[kSpellBindingRoots] = 0;

  // Hidden quicksand on the way is revealed and ends the walk there.
  const int sand = start + 1;
  battle->obstacles.push_back(obstacleEntry{});
  battle->obstacles.back().hex = static_cast<uint8_t>(sand);
  battle->obstacles.back().ownerSide = 1;
  battle->obstacles.back().revealed = 0;
  battle->hexes[sand].obstacleIndex = 0;
  battle->hexes[sand].features |= kHexQuicksand;
  EXPECT_FALSE(walker.MoveTo(start + 3, false));
  EXPECT_EQ(walker.hex, sand);
  EXPECT_EQ(battle->obstacles[0].revealed, 1);
  EXPECT_EQ(battle->hexes[start].GetStack(), nullptr);
  EXPECT_EQ(battle->hexes[sand].GetStack(), &walker);
  // A clear walk within the speed arrives.
  EXPECT_TRUE(walker.MoveTo(sand + 2, false));
  EXPECT_EQ(walker.hex, sand + 2);
  EXPECT_EQ(walker.hexesWalked, 2);
  // Known now, the quicksand takes the rest of a turn: the hex beyond it
  // is out of reach.
  EXPECT_FALSE(walker.MoveTo(sand - 1, false));
  EXPECT_EQ(walker.hex, sand + 2);

  // A two-hex flyer facing right that lands to its left turns and stands
  // on the cells the order pointed at.
  const int perch = HexFromColumnRow(9, 8);
  combatStack& flyer = put(0, kCreature, perch, 8, kStackTwoHex | kStackFlies);
  ASSERT_TRUE(flyer.FacesRight());
  const int landing = HexFromColumnRow(4, 8);
  EXPECT_TRUE(flyer.MoveTo(landing, false));
  EXPECT_FALSE(flyer.FacesRight());
  EXPECT_EQ(flyer.hex, landing + 1);
  EXPECT_EQ(flyer.GetSecondHex(), landing);
  EXPECT_EQ(battle->hexes[landing].GetStack(), &flyer);
  EXPECT_EQ(battle->hexes[landing + 1].GetStack(), &flyer);
  EXPECT_EQ(battle->hexes[perch].GetStack(), nullptr);
  EXPECT_EQ(battle->hexes[perch + 1].GetStack(), nullptr);
  // Too far for its wings: nothing changes.
  EXPECT_FALSE(flyer.MoveTo(HexFromColumnRow(14, 8), false));
  EXPECT_EQ(flyer.hex, landing + 1);

  // While placing, a walk is not limited by the speed.
  battle->placementPhase = 1;
  battle->extraPlacementColumns = 5;
  EXPECT_TRUE(walker.MoveTo(HexFromColumnRow(10, 1), false));
  EXPECT_EQ(walker.hex, HexFromColumnRow(10, 1));
}

// A two-hex walker whose route leads behind it turns on the way, which
// moves its reference cell to its other cell: the walk still follows the
// cells of the route searched with its first facing, and ends on the
// cells the order pointed at, on either side of the field.
TEST_F(CombatTurnsTest, ATwoHexWalkerThatTurnsEndsWhereItsRouteWasSearched) {
  struct walkCase {
    int side;
    int fromColumn, fromRow;
    int toColumn, toRow;
  };
  const walkCase cases[] = {
      {0, 8, 5, 5, 5},  {0, 8, 5, 6, 3},  {0, 8, 5, 6, 7},  {0, 8, 4, 5, 6},  {0, 4, 5, 1, 5},  {0, 3, 4, 1, 7},
      {1, 8, 5, 11, 5}, {1, 8, 5, 10, 3}, {1, 8, 5, 10, 7}, {1, 8, 4, 11, 6}, {1, 12, 5, 15, 5}, {1, 13, 4, 15, 7},
  };
  for (const walkCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " from " << c.fromColumn << "," << c.fromRow << " to "
                                    << c.toColumn << "," << c.toRow);
    battle = std::make_unique<combatManager>();
    gCombatManager = battle.get();
    battle->BuildNeighbourTable();
    battle->SetupHexGeometry();
    const int start = HexFromColumnRow(c.fromColumn, c.fromRow);
    const int target = HexFromColumnRow(c.toColumn, c.toRow);
    combatStack& walker = put(c.side, kCreature, start, 10, kStackTwoHex);
    put(1 - c.side, kCreature, HexFromColumnRow(c.side == 0 ? 15 : 1, 0), 3);
    const bool facedRight = walker.FacesRight();
    ASSERT_EQ(facedRight, c.side == 0);
    // The route, searched with the first facing, leads behind the walker.
    ASSERT_TRUE(walker.FindPath(target, false));
    int reference = start;
    bool behind = false;
    const auto& route = finder.Route();
    for (auto step = route.rbegin(); step != route.rend(); ++step) {
      const int d = (*step)->direction;
      behind = behind || (facedRight ? d >= 3 && d <= 5 : d <= 2);
      reference = walker.GetAdjacentHex(reference, d);
    }
    ASSERT_EQ(reference, target);
    ASSERT_TRUE(behind);
    EXPECT_TRUE(walker.MoveTo(target, false));
    const int beside = target + (facedRight ? 1 : -1);
    EXPECT_EQ(battle->hexes[target].GetStack(), &walker);
    EXPECT_EQ(battle->hexes[beside].GetStack(), &walker);
    EXPECT_TRUE(walker.hex == target || walker.GetSecondHex() == target);
    EXPECT_TRUE(walker.hex == beside || walker.GetSecondHex() == beside);
    // Turned back, it stands as the route was searched.
    if (walker.FacesRight() != facedRight) walker.TurnAround(false);
    EXPECT_EQ(walker.hex, target);
  }
}

TEST_F(CombatTurnsTest, HiddenBattles) {
  auto world = std::make_unique<game>();
  gGame = world.get();
  for (const int tutorial : {0, 1}) {
    for (const int quick : {0, 1}) {
      gGame->tutorial = static_cast<uint8_t>(tutorial);
      gPreferences.quickCombat = quick;
      EXPECT_EQ(battle->IsBattleHidden(), !tutorial && quick) << tutorial << quick;
    }
  }
  // In a network game two human owners decide by their own choices; a
  // side of a computer player or of nobody leaves it to this machine's.
  gGame->tutorial = 0;
  gNetGameActive = 1;
  for (int colour : {0, 1}) gGame->players[colour].human = 1;
  gGame->players[2].human = 0;
  gGame->players[2].quickCombat = 1;
  struct sides {
    int attacker, defender;
    int attackerQuick, defenderQuick, local;
    bool twoHumans, hidden;
  };
  const sides cases[] = {
      {0, 1, 0, 0, 1, true, false},   // neither wants quick combat
      {0, 1, 1, 0, 1, true, false},   // only one does
      {0, 1, 0, 1, 1, true, false},
      {0, 1, 1, 1, 0, true, true},    // both do, whatever this machine's choice
      {0, 2, 1, 0, 0, false, false},  // a computer defender: this machine's choice
      {0, 2, 0, 0, 1, false, true},
      {0, -1, 1, 0, 0, false, false},  // an ownerless defender (a neutral army)
      {-1, 1, 0, 1, 1, false, true},
  };
  for (const sides& c : cases) {
    SCOPED_TRACE(testing::Message() << c.attacker << " against " << c.defender << ", quick " << c.attackerQuick
                                    << c.defenderQuick << ", here " << c.local);
    battle->owner[0] = c.attacker;
    battle->owner[1] = c.defender;
    gGame->players[0].quickCombat = c.attackerQuick;
    gGame->players[1].quickCombat = c.defenderQuick;
    gPreferences.quickCombat = c.local;
    EXPECT_EQ(battle->IsTwoHumanNetworkBattle(), c.twoHumans);
    EXPECT_EQ(battle->BothPlayersQuickCombat(), c.twoHumans && c.hidden);
    EXPECT_EQ(battle->IsBattleHidden(), c.hidden);
  }
  // Outside a network game two human owners are two players of one
  // machine, who go by this machine's choice.
  gNetGameActive = 0;
  battle->owner[0] = 0;
  battle->owner[1] = 1;
  gPreferences.quickCombat = 1;
  gGame->players[0].quickCombat = 0;
  EXPECT_FALSE(battle->IsTwoHumanNetworkBattle());
  EXPECT_TRUE(battle->IsBattleHidden());
  // Never in the tutorial.
  gNetGameActive = 1;
  gGame->players[0].quickCombat = 1;
  gGame->tutorial = 1;
  EXPECT_FALSE(battle->IsBattleHidden());
  gNetGameActive = 0;
  gGame = nullptr;
}

// A shown battle takes one message per call from the messenger: a remote
// player's action is carried out with the seed it came with, one the
// battle could not make is refused and changes nothing, and the end of
// placement starts the first round.
TEST_F(CombatTurnsTest, MessagesOfTheOtherMachine) {
  gPreferences.quickCombat = 0;
  netMessenger messenger;
  gNetMessenger = &messenger;
  gNetGameActive = 1;
  combatStack& remote = put(1, kCreature, HexFromColumnRow(14, 5), 5);
  put(0, kCreature, HexFromColumnRow(2, 5), 4);
  battle->isHuman[1] = 1;
  battle->owner[0] = 0;
  battle->owner[1] = 1;
  battle->ActivateStack(1, 0);
  battle->thisMachineActs = 0;
  auto arrive = [](netMessagePtr message, int colour) {
    message->colour = colour;
    gNetMessenger->QueueMessage(std::move(message));
  };
  auto action = [](int kind, int b, int seed) {
    combatAction made;
    made.Set(kind, -1, b);
    return MakeBattleActionMessage(made, seed);
  };
  uiEvent event{};
  // Nothing arrived: the remote stack waits.
  EXPECT_EQ(battle->Main(&event), kEventTaken);
  EXPECT_EQ(remote.hex, HexFromColumnRow(14, 5));
  arrive(action(kActionMove, 187, 5), 1);
  arrive(action(kActionMove, HexFromColumnRow(12, 5), 77), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(battle->Main(&event), kEventTaken);
  const std::string refused = testing::internal::GetCapturedStderr();
  EXPECT_NE(refused.find("refused network message 1006 from player 1: "), std::string::npos) << refused;
  EXPECT_EQ(remote.hex, HexFromColumnRow(14, 5));
  EXPECT_EQ(battle->activeSide, 1);
  EXPECT_EQ(battle->Main(&event), kEventTaken);
  EXPECT_EQ(remote.hex, HexFromColumnRow(12, 5));
  EXPECT_EQ(LastRandomSeed(), 77);
  EXPECT_EQ(battle->activeSide, 0);

  battle->placementPhase = 1;
  battle->extraPlacementColumns = 2;
  battle->thisMachineActs = 0;
  arrive(MakeEndOfPlacementMessage(), 0);
  battle->Main(&event);
  EXPECT_EQ(battle->placementPhase, 0);
  EXPECT_EQ(battle->roundCounter, 1);
  gNetGameActive = 0;
  gNetMessenger = nullptr;
}

// In a battle between two machines' humans, the machine that plays its
// human's side automatically weighs that side's spells alone, before the
// towers' shots both machines roll: those draws come from a generator of
// their own and leave the shared sequence as it was. A computer's side
// rolls from the shared sequence as before.
TEST_F(CombatTurnsTest, AHumansAutomaticSpellLeavesTheSharedRollsAsTheyWere) {
  // Two machines' humans own the sides.
  auto world = std::make_unique<game>();
  gGame = world.get();
  world->players[0].human = world->players[1].human = 1;
  gNetGameActive = 1;
  // A computer player that draws three times as it weighs its spells.
  struct drawingCaster : computerPlayer {
    void CastSpell(combatManager&) override {
      for (int& draw : draws) draw = RandomInRange(75, 100);
    }
    int draws[3] = {};
  } caster;
  SetComputerPlayer(&caster);
  struct restore {
    ~restore() {
      SetComputerPlayer(nullptr);
      gNetGameActive = 0;
      gGame = nullptr;
    }
  } restored;
  gPreferences.quickCombat = 0;
  put(0, kCreature, HexFromColumnRow(2, 5), 4);
  put(1, kCreature, HexFromColumnRow(14, 5), 4);
  battle->owner[0] = 0;
  battle->owner[1] = 1;
  battle->isHuman[0] = battle->isHuman[1] = 1;
  battle->activeSide = battle->controllingSide = 0;
  battle->activeStackIndex = 0;
  ASSERT_FALSE(battle->IsBattleHidden());

  // What the shared sequence gives from seed 5.
  SeedRandom(5);
  int shared[4] = {};
  for (int& draw : shared) draw = RandomInRange(75, 100);

  SeedRandom(5);
  const uint64_t drawsBefore = RandomDrawCount();
  battle->AICastSpell();
  EXPECT_EQ(RandomDrawCount(), drawsBefore) << "the shared count stays";
  // The spell's rolls are the ones the seed gives, from where the shared
  // sequence stood ...
  EXPECT_EQ(caster.draws[0], shared[0]);
  EXPECT_EQ(caster.draws[1], shared[1]);
  EXPECT_EQ(caster.draws[2], shared[2]);
  // ... and the next shared roll (the towers') is the seed's first, as on
  // the machine that waits.
  EXPECT_EQ(RandomInRange(75, 100), shared[0]);

  // A computer's side rolls from the shared sequence.
  battle->isHuman[0] = 0;
  SeedRandom(5);
  battle->AICastSpell();
  EXPECT_EQ(RandomDrawCount(), drawsBefore + 4);
  EXPECT_EQ(caster.draws[2], shared[2]);
  EXPECT_EQ(RandomInRange(75, 100), shared[3]);

  // A human's side outside a battle of two machines does too.
  battle->isHuman[0] = 1;
  gNetGameActive = 0;
  SeedRandom(5);
  battle->AICastSpell();
  EXPECT_EQ(RandomInRange(75, 100), shared[3]);
}

TEST(CombatIdlePump, FrameIntervalFollowsTheCombatSpeed) {
  EXPECT_EQ(combatManager::IdleFrameInterval(0), 100);
  EXPECT_EQ(combatManager::IdleFrameInterval(1), 63);
  EXPECT_EQ(combatManager::IdleFrameInterval(2), 40);
}

// Ten rounds of two computer sides on a battle set up and opened from the
// same place twice: every stack ends on the same hex. The creatures are
// made too tough to fall within ten rounds.
TEST_F(CombatTurnsTest, RoundsOfTheComputerRepeatExactly) {
  const auto savedCreatures = gCreatureTraits;
  for (int slot = 0; slot < 5; ++slot) {
    gCreatureTraits[kCreature + slot].hitPoints = 1000000;
    gCreatureTraits[kCreature + 20 + slot].hitPoints = 1000000;
  }
  auto fight = [&] {
    combatManager fresh;
    gCombatManager = &fresh;
    armyGroup armies[2];
    for (int slot = 0; slot < 5; ++slot) {
      armies[0].Add(kCreature + slot, 5 + slot, slot);
      armies[1].Add(kCreature + 20 + slot, 5 + slot, slot);
    }
    fresh.SetupBattle(mapPoint::Pack(7, 9, 0), nullptr, &armies[0], -1, nullptr, nullptr, &armies[1], 7, 9, false);
    EXPECT_EQ(fresh.Open(-1), 0);
    int moves = 0;
    for (int call = 0; call < 5000 && fresh.roundCounter < 10; ++call) {
      const int before = fresh.GetActiveStack()->hex;
      uiEvent event{};
      EXPECT_EQ(fresh.Main(&event), kEventTaken);
      moves += fresh.GetActiveStack()->hex != before;
    }
    EXPECT_EQ(fresh.roundCounter, 10);
    std::vector<int> hexes;
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < fresh.stackCount[side]; ++i) hexes.push_back(fresh.stacks[side][i].hex);
    }
    fresh.Close();
    gCombatManager = battle.get();
    return std::pair{hexes, moves};
  };
  const auto [first, firstMoves] = fight();
  const auto [second, secondMoves] = fight();
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.size(), 10u);
  EXPECT_EQ(firstMoves, secondMoves);
  EXPECT_GT(firstMoves, 5);
  gCreatureTraits = savedCreatures;
}

}  // namespace
