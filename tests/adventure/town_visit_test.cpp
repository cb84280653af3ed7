// Town visits (entered, taken, besieged), dwellings' level-0 creatures and
// recruitment, and the removal of a defeated hero.
#include "game/adventure/objects/dwellings.h"
#include "game/adventure/objects/hero_encounters.h"
#include "game/adventure/objects/town_visit.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/adventure_texts.h"
#include "game/adventure/map_battle.h"
#include "game/adventure/visit_texts.h"
#include "game/shell/key_symbols.h"
#include "game/popups/recruit_window.h"
#include "game/shell/manager_list.h"
#include "game/shell/shell_hooks.h"
#include "game/heroes/creature_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "tests/adventure/encounter_fixture.h"

namespace adventure_testing {
namespace {

class TownVisit : public EncounterWorld {
 public:
  void SetUp() override {
    EncounterWorld::SetUp();
    // The tests count on these 50 creatures of type 113: they win against 5, lose against 500, and
    // become 52 after a purchase of two.
    visitor->army.Add(113, 50, -1);
    SetMapScreens(&screens);
    runRecruitWindows();
  }
  // The managers and the list are members of the fixture, so the global pointers to them must be
  // cleared before it is destroyed.
  void TearDown() override {
    gManagerList = nullptr;
    gMouseHooks.manager = nullptr;
    gWindowHooks.manager = nullptr;
    EncounterWorld::TearDown();
  }
  // The town screen notes what it was opened on.
  struct townAndRecruitment : TestMapScreens {
    void OpenTownScreen(int index) override { gSeamCalls.push_back("town " + std::to_string(index)); }
  };
  townAndRecruitment screens;
  // Stands in for the mouse and window managers of the recruit window's
  // run: at the first event the window manager notes what the recruiting
  // manager offers, buys `buy` of the first creature and ends the run.
  struct standIn : baseManager {
    // One type plays both roles: with window false it is the mouse manager and leaves every event
    // untaken, with window true it acts on the recruit window.
    bool window = false;
    int buy = 0;
    int Open(int priority) override {
      MarkOpen(window ? kManagerWindow : kManagerMouse, priority, "stand-in");
      return 0;
    }
    void Close() override { state = kManagerClosed; }
    int Main(uiEvent* event) override {
      if (!window) return kEventNotTaken;
      // Without an open recruit window nothing is noted or bought, but the run is still ended
      // below.
      if (gRecruitWindow && gRecruitWindow->manager) {
        recruitUnit& unit = *gRecruitWindow->manager;
        std::string call = unit.viewOnly ? "recruit (other)" : "recruit";
        // Writes all four slots as type x count. A slot without a pool counts as 0, so an unused
        // one reads "-1x0", as in "recruit 113x9 -1x0 -1x0 -1x0".
        for (int i = 0; i < 4; ++i) {
          call += " " + std::to_string(unit.types[i]) + "x" + std::to_string(unit.pools[i] ? *unit.pools[i] : 0);
        }
        gSeamCalls.push_back(call);
        // Buying comes after the note, so the note holds the offer as it stood before the
        // purchase.
        if (buy > 0) {
          unit.amount = buy;
          unit.Buy();
        }
      }
      // The event is rewritten in place into an end-loop command, and kEventAct hands it back to
      // be carried out.
      event->type = kEventManagerControl;
      event->subtype = kControlEndLoop;
      return kEventAct;
    }
  };
  standIn mouse, windows;
  managerList list;
  // SetUp calls this with no purchase. A test calls it again just to change the amount; the hooks
  // are then set to the same objects.
  void runRecruitWindows(int buy = 0) {
    windows.window = true;
    windows.buy = buy;
    gMouseHooks.manager = &mouse;
    gWindowHooks.manager = &windows;
    gManagerList = &list;
  }
  // A town of the type and owner at (20, 20) with its entrance cell.
  town& townAt(int owner, int x = 20, int y = 20) {
    town& place98 = addTown(1, owner, x, y);
    // The cell carries the town's id as its value, which ties the map object to the town record.
    place(kObjectTown, place98.id, 1, x, y);
    return place98;
  }
  // Dwelling record index (kind 17) of the owner at (x, 30) with count
  // creatures of the one type.
  dwelling& dwellingAt(size_t index, int owner, int creature, int count, int x) {
    dwelling& record = g().dwellings[index];
    record.kind = 17;
    record.owner = static_cast<int8_t>(owner);
    record.x = static_cast<uint8_t>(x);
    record.y = 30;
    record.level = 0;
    record.creatures[0] = creature;
    record.available[0] = static_cast<int16_t>(count);
    return record;
  }
  // Moves the hero onto the town's own coordinates first, so that hero, cell and position agree
  // when VisitTown runs.
  void visit(town& target, bool human = true) {
    visitor->placement.x = target.x;
    visitor->placement.y = target.y;
    VisitTown(*manager, g().map.CellAt(target.x, target.y, 0), at(target.x, target.y), human);
  }
};

TEST_F(TownVisit, ANeutralEmptyTownIsTakenWithoutABattle) {
  town& neutral = townAt(-1);
  visit(neutral);
  EXPECT_EQ(neutral.owner, 0);
  // An unchanged army of 50 shows that no battle was fought.
  EXPECT_EQ(visitor->army.CountOfType(113), 50);
  EXPECT_EQ(gSeamCalls, (std::vector<std::string>{"town " + std::to_string(neutral.id)}));
}

TEST_F(TownVisit, AWonSiegeTakesTheTownButOpensNoScreen) {
  town& enemy = townAt(1);
  enemy.garrisonArmy.Add(113, 5, -1);
  visit(enemy);
  EXPECT_EQ(enemy.owner, 0);
  EXPECT_TRUE(gSeamCalls.empty());
  // A lost siege leaves the town.
  town& strong = townAt(1, 24, 20);
  strong.garrisonArmy.Add(113, 500, -1);
  visit(strong);
  EXPECT_EQ(strong.owner, 1);
  EXPECT_EQ(visitor->owner, -1) << "the loser leaves play";
}

TEST_F(TownVisit, WithAGarrisonHeroOnlyTheVisitingHeroFights) {
  town& enemy = townAt(1);
  hero& garrisonHero = addHero(8, 1, 20, 20);
  // Both heroes' armies are emptied first, so that the strengths are exactly 500 inside and 5 in
  // the gate. The visitor's 50 can beat only the 5, so the gate hero's defeat and the untouched
  // 500 show who fought.
  garrisonHero.army.Clear();
  garrisonHero.army.Add(113, 500, -1);
  hero& inGate = addHero(9, 1, 20, 20);
  inGate.army.Clear();
  inGate.army.Add(114, 5, -1);
  enemy.garrisonHero = 8;
  enemy.visitingHero = 9;
  visit(enemy);
  EXPECT_EQ(inGate.owner, -1) << "the loser leaves play";
  EXPECT_EQ(garrisonHero.army.CountOfType(113), 500);
  // Beating the hero in the gate does not take the town, and no screen follows.
  EXPECT_EQ(enemy.owner, 1);
  EXPECT_TRUE(gSeamCalls.empty());
}

TEST_F(TownVisit, OwnAndAlliedTownsOpenTheirScreen) {
  town& own = townAt(0);
  visit(own);
  EXPECT_EQ(gSeamCalls, (std::vector<std::string>{"town " + std::to_string(own.id)}));
  // An allied town: no artifact victory test, but the screen.
  g().header.teams[1] = 0;
  victoryCondition& victory = g().header.victory;
  victory.kind = 10;
  victory.appliesToComputers = 1;
  victory.artifact = 20;
  town& allied = townAt(1, 24, 20);
  victory.townX = allied.x;
  victory.townY = allied.y;
  // The artifact, the town's place and the condition all match here, as in the next test; only the
  // owner differs, so achieved staying 0 comes from the town being an ally's.
  visitor->GiveArtifact({20, -1}, false);
  gSeamCalls.clear();
  visit(allied);
  EXPECT_EQ(gSeamCalls, (std::vector<std::string>{"town " + std::to_string(allied.id)}));
  EXPECT_EQ(victory.achieved, 0);
}

TEST_F(TownVisit, BringingTheArtifactHomeEndsTheGame) {
  town& own = townAt(0);
  victoryCondition& victory = g().header.victory;
  victory.kind = 10;
  victory.appliesToComputers = 1;
  victory.artifact = 20;
  victory.townX = own.x;
  victory.townY = own.y;
  visitor->GiveArtifact({20, -1}, false);
  answer();  // the victory
  visit(own);
  // The victory takes the place of the town screen, which would otherwise open for an own town.
  EXPECT_TRUE(gSeamCalls.empty());
  EXPECT_EQ(victory.achieved, 1);
  EXPECT_EQ(gGameEnd.over, 1);
}

TEST_F(TownVisit, AnOwnDwellingGivesItsLevelZeroCreatures) {
  // Creature 0 is a first-tier creature, 4 a third-tier one.
  ASSERT_EQ(gCreatureTraits[0].level, 0);
  ASSERT_NE(gCreatureTraits[4].level, 0);
  // Sized for both records at once, so that the reference to the first stays valid when the second
  // is filled.
  g().dwellings.resize(2);
  dwelling& first = dwellingAt(0, 0, 0, 12, 30);
  mapCell* cell = place(17, 0, 0, 30, 30);
  answer();  // they join
  OpenDwellingRecruitment(*manager, *visitor, cell, at(30, 30));
  // All 12 join directly and empty the pool, without a recruit window.
  EXPECT_EQ(visitor->army.CountOfType(0), 12);
  EXPECT_EQ(first.available[0], 0);
  EXPECT_TRUE(gSeamCalls.empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, FormatString(GeneralTextOrEmpty(424).c_str(), 12, CreatureNameOrEmpty(0, true)));

  // None left: the player is told, and still no recruit window.
  answer();
  OpenDwellingRecruitment(*manager, *visitor, cell, at(30, 30));
  EXPECT_TRUE(gSeamCalls.empty());
  ASSERT_EQ(shown.size(), 2u);

  // Another player's dwelling of higher creatures opens the window.
  dwellingAt(1, 1, 4, 6, 32);
  // The cell value 1 selects the second record. Its owner is not the visitor's player, so the
  // window opens for viewing only and is noted as "recruit (other)".
  OpenDwellingRecruitment(*manager, *visitor, place(17, 1, 2, 32, 30), at(32, 30));
  EXPECT_EQ(gSeamCalls, (std::vector<std::string>{"recruit (other) 4x6 -1x0 -1x0 -1x0"}));
}

TEST_F(TownVisit, APoolIsRecruitedByTheWindowOrTheComputer) {
  int32_t count = 9;
  // The result is what remains in the pool; nothing is bought yet, so all 9 are left.
  EXPECT_EQ(RecruitFromPool(*manager, *visitor, 113, &count), 9);
  EXPECT_EQ(gSeamCalls, (std::vector<std::string>{"recruit 113x9 -1x0 -1x0 -1x0"}));
  // What the window buys leaves the pool.
  g().players[0].resources[6] = 100000;
  runRecruitWindows(2);
  EXPECT_EQ(RecruitFromPool(*manager, *visitor, 113, &count), 7);
  EXPECT_EQ(visitor->army.CountOfType(113), 52);
  // With the player no longer human, the pool goes to the computer player's override instead of
  // the window. It takes 4 of the 7 and leaves 3.
  g().players[0].human = 0;
  struct poolRecruiter : computerPlayer {
    void RecruitCreaturePool(hero*, int, int32_t* left) override { *left -= 4; }
  };
  // Static, so that the pointer given to SetComputerPlayer stays valid after the test body ends.
  static poolRecruiter computer;
  SetComputerPlayer(&computer);
  EXPECT_EQ(RecruitFromPool(*manager, *visitor, 113, &count), 3);
}

TEST_F(TownVisit, AnAlliesGuardedDwellingOffersWithoutAFightOrANewOwner) {
  g().header.teams[0] = 1;
  g().header.teams[1] = 1;
  g().dwellings.resize(1);
  dwelling& allied = dwellingAt(0, 1, 4, 6, 30);
  allied.guards.Add(113, 20, -1);
  mapCell* cell = place(17, 0, 0, 30, 30);
  answer();  // the offer
  VisitDwelling(*manager, *visitor, cell, at(30, 30), true);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, FormatString(AdventureEventText(35).c_str(), gCreatureGeneratorTexts[0] ? gCreatureGeneratorTexts[0] : "",
                                        CreatureNameOrEmpty(4, true)));
  // The owner and all 20 guards are unchanged, so accepting the offer neither started a fight nor
  // flagged the dwelling.
  EXPECT_EQ(allied.owner, 1);
  EXPECT_EQ(allied.guards.CountOfType(113), 20);
  EXPECT_EQ(gSeamCalls, (std::vector<std::string>{"recruit (other) 4x6 -1x0 -1x0 -1x0"}));
}

// Guards beaten, the offer cancelled: the dwelling is flagged all the same,
// and nothing is recruited.
TEST_F(TownVisit, BeatenGuardsThenACancelledOfferStillFlagTheDwelling) {
  struct beaten : townAndRecruitment {
    int battles = 0;
    // Reports a win without a real fight: the defenders are emptied and the outcome is 0.
    bool RunBattle(const mapBattleSetup& setup, mapBattleResult& result) override {
      ++battles;
      setup.defendingArmy->Clear();
      result.outcome = 0;
      return true;
    }
  };
  static beaten fights;
  // The object is static and keeps its count if the test is repeated in one process, so the count
  // starts again from 0.
  fights.battles = 0;
  SetMapScreens(&fights);
  g().dwellings.resize(1);
  dwelling& guarded = dwellingAt(0, -1, 4, 6, 30);
  guarded.guards.Add(113, 20, -1);
  mapCell* cell = place(17, 0, 0, 30, 30);
  // Answers are used in the order they are queued, so the fight's must come before the offer's.
  answer();                // fight the guards
  answer(kKeyEscape);      // the offer, cancelled
  VisitDwelling(*manager, *visitor, cell, at(30, 30), true);
  EXPECT_EQ(fights.battles, 1);
  EXPECT_EQ(guarded.owner, 0) << "flagged before the offer";
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].text, FormatString(AdventureEventText(35).c_str(),
                                        gCreatureGeneratorTexts[0] ? gCreatureGeneratorTexts[0] : "",
                                        CreatureNameOrEmpty(4, true)));
  EXPECT_TRUE(gSeamCalls.empty()) << "no recruit window";
  EXPECT_EQ(guarded.available[0], 6);
  // Both answers were used, so the visit asked exactly the two questions expected.
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(TownVisit, AFourCreatureDwellingNamesFourCreaturesEmptySlotsEmpty) {
  g().dwellings.resize(1);
  dwelling& own = dwellingAt(0, 0, 4, 6, 30);
  own.kind = 20;
  // Slots 0 and 1 hold creatures 4 and 6. The two left unset must give empty names in the text.
  own.creatures[1] = 6;
  mapCell* cell = place(20, 0, 1, 30, 30);
  answer(kKeyEscape);
  VisitDwelling(*manager, *visitor, cell, at(30, 30), true);
  ASSERT_EQ(shown.size(), 1u);
  // Subtype 1 of object 20 reads name 60, while subtype 0 of object 17 reads name 0: both kinds
  // share one name table at different offsets.
  EXPECT_EQ(shown[0].text,
            FormatString(AdventureEventText(36).c_str(), gCreatureGeneratorTexts[60] ? gCreatureGeneratorTexts[60] : "",
                         CreatureNameOrEmpty(4, true), CreatureNameOrEmpty(6, true), "", ""));
  EXPECT_TRUE(gSeamCalls.empty());
}

TEST_F(TownVisit, ADwellingNameOutsideItsTableDoesNothing) {
  g().dwellings.resize(1);
  dwelling& own = dwellingAt(0, -1, 4, 6, 30);
  own.guards.Add(113, 20, -1);
  // Subtype 59 has no name for object 17. The visit must stop before the guards are even offered
  // as a fight, so no answer is queued.
  mapCell* cell = place(17, 0, 59, 30, 30);
  VisitDwelling(*manager, *visitor, cell, at(30, 30), true);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(own.owner, -1);
}

TEST_F(TownVisit, ARecruitObjectOfACreatureOutsideTheTableDoesNothing) {
  // The subtype is the creature, here 122, and the value is the number left, which must stay 9.
  mapCell* cell = place(78, 9, 122, 30, 30);
  VisitRecruitObject(*manager, *visitor, cell, at(30, 30), true);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(gSeamCalls.empty());
  EXPECT_EQ(cell->value, 9u);
}

TEST_F(TownVisit, ARecruitObjectWithNoneLeftNeverRecruits) {
  mapCell* cell = place(78, 0, 113, 30, 30);
  answer();
  VisitRecruitObject(*manager, *visitor, cell, at(30, 30), true);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(gSeamCalls.empty());

  // With creatures left, the offer and then the window; what is bought
  // leaves the cell.
  g().players[0].resources[6] = 100000;
  runRecruitWindows(3);
  // The low part of the value is the count, 8, and the upper bits hold other data. Buying 3 must
  // lower the count to 5 and keep the upper bits.
  mapCell* full = place(78, 0x00050000u | 8u, 113, 32, 30);
  answer();
  VisitRecruitObject(*manager, *visitor, full, at(32, 30), true);
  EXPECT_EQ(gSeamCalls, (std::vector<std::string>{"recruit 113x8 -1x0 -1x0 -1x0"}));
  EXPECT_EQ(full->value, 0x00050000u | 5u);
}

TEST_F(TownVisit, ADefeatedHeroLeavesPlayAndAKeptHerosLossIsTested) {
  hero& loser = addHero(8, 1, 30, 30);
  // The hero must stand on the map first, or the later check that it is no longer placed would
  // prove nothing.
  loser.placement.PlaceOnMap(kObjectHero, 8);
  // A null hero must be accepted and do nothing.
  RemoveDefeatedHero(*manager, nullptr, -1);
  lossCondition& loss = g().header.loss;
  loss.kind = 1;
  loss.hero = 8;
  RemoveDefeatedHero(*manager, &loser, -1);
  // The hero is gone from its player's list as well as from the map, and the loss is charged to
  // player 1, its former owner.
  EXPECT_EQ(g().players[1].FindHero(8), -1);
  EXPECT_FALSE(loser.placement.isPlaced);
  EXPECT_EQ(loss.lost, 1);
  EXPECT_EQ(loss.loser, 1);
}

}  // namespace
}  // namespace adventure_testing
