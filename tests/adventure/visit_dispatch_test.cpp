// The visit dispatcher: which entry each object type reaches with which
// arguments and for whom, what the two entry points do around a visit,
// and the visit sounds.
#include "game/adventure/visit_dispatch.h"
#include "game/resources/sample.h"
#include "game/screens/hill_fort_window.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/town/screens/market_window.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/visit_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

// These tests drive object visits and compare what the dispatch reached with tables of expected
// results. The Dispatch fixture swaps the filled handlers of gVisitTable for recorders, so a visit
// leaves a Reached in gReached instead of changing the game; a test that needs the real effect
// puts the default entry back first. Visits enter through VisitObject, VisitWithCurrentHero or
// HeroVisitAt, and gReached must be cleared before a visit whose records are to be counted. The
// later tests use VisitWorld directly, with the real table and a recording computer player.
struct Reached {
  int type;
  char slot;  // '1', '2' the handlers, 'c' the computer branch
  bool human;
  int arguments[3];
  mapPoint view;      // the view when the entry ran
  int searchValid;    // the path search flag then
  size_t soundsHeard;
};
// Global because the recorders are free functions with no fixture to write to.
std::vector<Reached> gReached;

// The slot is a template argument so that each table position gets its own function, which stamps
// its own tag on the record.
template <char Slot>
void record(const visitCall& call) {
  // Everything is copied at the moment of the call, so later changes to the view or the search
  // flag don't show. The count of samples heard so far gives the order: 1 here means the sound
  // came before the handler.
  gReached.push_back({call.cell->kind, Slot, call.human,
                      {call.arguments[0], call.arguments[1], call.arguments[2]}, call.manager.viewPos,
                      gRouteSearch.valid, gHeardSamples.size()});
}

class Dispatch : public VisitWorld {
 public:
  // Only filled slots are replaced. An empty slot stays empty, so the dispatcher still has to
  // choose between the handlers and the computer branch as it does with the real table. The base
  // TearDown puts the default table back.
  void SetUp() override {
    VisitWorld::SetUp();
    gReached.clear();
    for (visitEntry& entry : gVisitTable) {
      if (entry.handlers[0]) entry.handlers[0] = record<'1'>;
      if (entry.handlers[1]) entry.handlers[1] = record<'2'>;
      if (entry.computerHandler) entry.computerHandler = record<'c'>;
    }
  }
  // Writes the kind straight onto the cell without placing an object, which is enough while the
  // recorders stand in for the handlers. The kind stays on the cell afterwards.
  std::vector<Reached> visitAs(int type, bool human) {
    gReached.clear();
    mapCell& cell = *g().map.CellAt(12, 10, 0);
    cell.kind = type;
    VisitObject(*manager, *visitor, &cell, at(), human);
    return gReached;
  }
};

// Kinds with no first handler; the test of the default table relies on this set too.
const std::set<int> kNothing = {18, 19, 21, 26, 36, 40, 46, 50, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77};
// Kinds that reach the first handler for a human and nothing for a computer.
const std::set<int> kHumanOnly = {2, 13, 27, 44, 59, 80, 83, 91, 95, 97, 99};
// Kinds where a computer goes to its own branch, while a human still gets the first handler.
const std::set<int> kComputerBranch = {7, 33, 35, 57, 104, 106};

TEST_F(Dispatch, EachTypeReachesItsEntryForWhomItShould) {
  for (int type = kFirstVisitType; type <= kLastVisitType; ++type) {
    const std::vector<Reached> human = visitAs(type, true);
    const std::vector<Reached> computer = visitAs(type, false);
    if (kNothing.count(type)) {
      EXPECT_TRUE(human.empty() && computer.empty()) << type;
      continue;
    }
    // Type 111 runs both of its handlers in one visit, so it leaves two records where the others
    // leave one.
    const size_t calls = type == 111 ? 2 : 1;
    // Stops the test on a wrong count, since the next line indexes the first record.
    ASSERT_EQ(human.size(), calls) << type;
    EXPECT_TRUE(human[0].human && human[0].slot == '1' && human[0].type == type) << type;
    if (kHumanOnly.count(type)) {
      EXPECT_TRUE(computer.empty()) << type;
    } else {
      ASSERT_EQ(computer.size(), calls) << type;
      EXPECT_FALSE(computer[0].human) << type;
      EXPECT_EQ(computer[0].slot, kComputerBranch.count(type) ? 'c' : '1') << type;
    }
  }
  // The loop looks only at first records, so the order of the two handlers of 111 is checked here.
  const std::vector<Reached> twice = visitAs(111, false);
  EXPECT_EQ(twice[0].slot, '1');
  EXPECT_EQ(twice[1].slot, '2');
}

TEST_F(Dispatch, FixedArgumentsGoWithTheirTypes) {
  struct Case {
    int type;
    int arguments[3];
  } cases[] = {
      {24, {41, 42, 11}},  {84, {119, 120, 10}}, {85, {122, 123, 9}}, {88, {127, 19, 0}}, {89, {128, 20, 0}},
      {90, {129, 21, 0}},  {27, {48, 0, 0}},     {44, {70, 0, 0}},    {80, {114, 0, 0}},  {58, {98, 0, 0}},
      {60, {99, 0, 0}},    {59, {1, 0, 0}},      {91, {0, 0, 0}},
  };
  // Visited as a human, because several of these types (27, 44, 59, 80 and 91) do nothing for a
  // computer. All three arguments are compared, so unused ones must be zero: type 27 has to give
  // 48, 0, 0.
  for (const Case& c : cases) {
    const std::vector<Reached> reached = visitAs(c.type, true);
    ASSERT_EQ(reached.size(), 1u) << c.type;
    EXPECT_TRUE(std::equal(std::begin(c.arguments), std::end(c.arguments), reached[0].arguments)) << c.type;
  }
}

TEST_F(Dispatch, TypesOutsideTheTableDoNothingAndTheSelectionIsRefreshedFirst) {
  // A kind of -1 would index before the table if the range were not tested first.
  for (int type : {-1, 0, 1, 114, 160, 1000}) EXPECT_TRUE(visitAs(type, true).empty()) << type;
  // The view starts away from the hero at (10, 10), so a record holding the centred view proves
  // that the refresh came before the handler.
  manager->viewPos = mapPoint::Pack(30, 30, 0);
  manager->heroLifted = 0;
  const std::vector<Reached> reached = visitAs(79, true);
  ASSERT_EQ(reached.size(), 1u);
  EXPECT_EQ(reached[0].view, mapPoint::Pack(10 - kMapViewCentreX, 10 - kMapViewCentreY, 0))
      << "the selection (which centres the view on the hero) ran before the handler";
}

TEST_F(Dispatch, TheDefaultTableLeavesOnlyTheNothingTypesEmpty) {
  const visitTable& table = DefaultVisitTable();
  for (int type = 0; type < static_cast<int>(table.size()); ++type) {
    const bool empty = !table[static_cast<size_t>(type)].handlers[0];
    EXPECT_EQ(empty, type < kFirstVisitType || kNothing.count(type) != 0) << type;
  }
}

TEST_F(Dispatch, TheCurrentHerosVisitTestsTheResourceVictoryAfterwards) {
  onlyPlayers({0, 1});
  mapCell* cell = place(79, 3, 6);
  gRouteSearch.valid = 1;
  g().header.victory.kind = 2;  // the resources gathered
  g().header.victory.resource = 6;
  g().header.victory.amount = 1;
  // The real handler is needed here: a recorder would add no gold, and the victory could not be
  // met.
  gVisitTable[79] = DefaultVisitTable()[79];
  // Given before the visit, because the message comes up inside the call.
  answer();  // the victory's message
  manager->VisitWithCurrentHero(cell, at());
  ASSERT_EQ(gHeardSamples.size(), 1u) << "a pile has no visit sound";
  // The sample is recorded as name, slash and group, and the pickup names end in a number, so only
  // the first six letters are compared.
  EXPECT_EQ(gHeardSamples[0].substr(0, 6), "pickup") << "the pile faded away";
  // The fixture starts the player at 0 gold, so the pile's value of 3 was paid as 300, well over
  // the victory's amount of 1.
  EXPECT_EQ(gold(), 300);
  EXPECT_EQ(g().header.victory.winner, 0) << "the resource victory was tested after the visit";
  EXPECT_EQ(gGameEnd.over, 1);
}

TEST_F(Dispatch, TheCurrentHerosVisitRunsWithTheSearchInvalidAndAfterTheSound) {
  mapCell* cell = place(82, 1);
  // Set beforehand so that the 0 in the record can only come from the visit clearing it before the
  // handler ran.
  gRouteSearch.valid = 1;
  manager->VisitWithCurrentHero(cell, at());
  ASSERT_EQ(gReached.size(), 1u);
  EXPECT_TRUE(gReached[0].human);
  EXPECT_EQ(gReached[0].searchValid, 0);
  EXPECT_EQ(gReached[0].soundsHeard, 1u);
  EXPECT_EQ(gHeardSamples, (std::vector<std::string>{"Chest.wav/2"}));
}

// The cases cover a point paid (5 to 4), movement that stops at 0 instead of going negative, and a
// destination at (13, 10) that survives a visit to (12, 10).
TEST_F(Dispatch, AnotherHerosVisitPaysAPointClearsAReachedDestinationAndNeverAsksAHuman) {
  struct Case {
    int movement;
    int destX;
    int destY;
    int movementAfter;
    int destXAfter;
  } cases[] = {
      {5, 12, 10, 4, -1},
      {0, 12, 10, 0, -1},
      {1, 13, 10, 0, 13},
  };
  for (const Case& c : cases) {
    visitor->movementLeft = c.movement;
    visitor->destX = c.destX;
    visitor->destY = c.destY;
    visitor->destLevel = 0;
    gReached.clear();
    mapCell* cell = g().map.CellAt(12, 10, 0);
    cell->kind = 91;  // a sign: nothing for a computer
    HeroVisitAt(*manager, cell, *visitor, at());
    EXPECT_TRUE(gReached.empty());
    cell->kind = 79;
    // Movement is set again in case the first visit spent a point. The destination is not, so the
    // checks below cover both visits together.
    visitor->movementLeft = c.movement;
    HeroVisitAt(*manager, cell, *visitor, at());
    ASSERT_EQ(gReached.size(), 1u);
    EXPECT_FALSE(gReached[0].human);
    EXPECT_EQ(visitor->movementLeft, c.movementAfter) << c.movement;
    EXPECT_EQ(visitor->destX, c.destXAfter);
    EXPECT_EQ(visitor->destY, c.destXAfter == -1 ? -1 : c.destY);
  }
}

TEST_F(Dispatch, VisitSoundsByType) {
  struct Case {
    int type;
    const char* sound;
  } cases[] = {
      {2, "Mystery.wav"},      {4, "Nomad.wav"},          {86, "Treasure.wav"}, {103, "Cavehead.wav"},
      {110, "Morale.wav"},     {12, "Expernce.wav"},      {60, "Lighthouse.wav"}, {52, "Luck.wav"},
      {85, "Rogue.wav"},       {107, "Military.wav"},     {25, "Dragon.wav"},   {112, "Genie.wav"},
      {80, "GetProtection.wav"}, {113, "Gazebo.wav"},     {49, "Faerie.wav"},   {106, "Store.wav"},
      {101, "Chest.wav"},      {83, "Quest.wav"},         {108, "Graveyard.wav"}, {96, "Temple.wav"},
      {111, "Danger.wav"},     {3, nullptr},              {54, nullptr},        {79, nullptr},
      {98, nullptr},           {114, nullptr},            {-1, nullptr},
  };
  for (const Case& c : cases) {
    // A missing name becomes "-", because a std::string must not be built from a null pointer.
    const char* sound = VisitSoundName(c.type, 0);
    EXPECT_EQ(std::string(sound ? sound : "-"), std::string(c.sound ? c.sound : "-")) << c.type;
  }
  g().mines.resize(2);
  // For a mine the second argument is an index into the mines, and guards change the sound. With
  // two records, index 2 is the first one past the end.
  g().mines[0].guardCount = 150;
  EXPECT_STREQ(VisitSoundName(kObjectMine, 0), "mystery.wav");
  EXPECT_STREQ(VisitSoundName(kObjectMine, 1), "flagmine.wav");
  EXPECT_EQ(VisitSoundName(kObjectMine, 2), nullptr) << "a mine record the game lacks plays nothing";
}

std::vector<std::string> gComputerCalls;

// Notes each call as text, so one comparison checks the calls, their order and their arguments.
struct visitRecorder : computerPlayer {
  void VisitArtifactMerchant(hero* h, int index) override {
    gComputerCalls.push_back("merchant " + std::to_string(h->id) + " " + std::to_string(index));
  }
  void UpgradeArmy(hero* h) override { gComputerCalls.push_back("upgrade " + std::to_string(h->id)); }
  void LearnSkillAtObject(hero*, mapCell* cell) override {
    gComputerCalls.push_back("university " + std::to_string(cell->kind));
  }
  void VisitMachineFactory(hero*) override { gComputerCalls.push_back("factory"); }
};

TEST_F(VisitWorld, TheComputersVisitsOfWindowObjectsGoToTheComputerPlayer) {
  gComputerCalls.clear();
  // Static, so the pointer handed over stays valid after the test body ends.
  static visitRecorder computer;
  SetComputerPlayer(&computer);
  // Two stocks make index 1 valid and index 2 missing.
  g().merchantStocks.resize(2);
  bool fortShown = false;
  int32_t* merchantStock = nullptr;
  for (const auto& [kind, value] : {std::pair{7, 1u}, {7, 2u}, {35, 0u}, {104, 0u}, {106, 0u}}) {
    mapCell* cell = g().map.CellAt(12, 10, 0);
    cell->kind = kind;
    cell->value = value;
    // The computer visits before any input is queued for the human's visit, so the keys below are
    // left for the human's windows.
    VisitObject(*manager, *visitor, cell, at(), false);
    if (kind == 35) {
      // A human's hero gets the hill fort's window, which Return closes.
      screen.Then([&] { fortShown = dynamic_cast<THillFortWindow*>(gWindowManager->GetTopWindow()) != nullptr; });
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    }
    // A human is asked at the factory before its window, and declines.
    if (kind == 106) answer(kKeyEscape);
    // A human trades at a merchant whose stock the game holds over that
    // stock, and leaves with Escape.
    if (kind == 7 && value == 1) {
      screen.Then([&] {
        auto* face = dynamic_cast<type_market_window*>(gWindowManager->GetTopWindow());
        // Keeps the address, not the contents: the comparison after the loop proves that the
        // window trades on the game's own stock and not on a copy.
        merchantStock = face ? face->market.artifactStock : nullptr;
      });
      screen.Key(kKeyEscape);
      screen.KeyUp(kKeyEscape);
    }
    VisitObject(*manager, *visitor, cell, at(), true);
  }
  EXPECT_EQ(merchantStock, g().merchantStocks[1].artifacts);
  EXPECT_TRUE(fortShown);
  // Input left over would mean that an expected window never opened to take it.
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(gComputerCalls, (std::vector<std::string>{"merchant 3 1", "upgrade 3", "university 104", "factory"}))
      << "a stock the game lacks is not visited; a human goes to the windows";
  EXPECT_EQ(g().objectKindFlags[14], 1) << "the hill fort is marked for the team";
}

TEST_F(VisitWorld, ACellFindsItsDefinitionAndMapEventOnlyWhereTheMapHasThem) {
  g().map.guardedMessages.resize(3);
  g().map.rewards.resize(2);
  mapCell cell;
  // The definition's index sits from bit 19 up and the event's in the low bits: this value gives 2
  // and 1, the last entries of the two lists.
  cell.value = 0x80000000u | 2u << 19 | 1;
  EXPECT_EQ(manager->GetCellObjectDefinition(cell), &g().map.guardedMessages[2]);
  EXPECT_EQ(manager->GetMapEventOfCell(cell), &g().map.rewards[1]);
  // Indexes 3 and 2 are each one past the end.
  cell.value = 0x80000000u | 3u << 19 | 2;
  EXPECT_EQ(manager->GetCellObjectDefinition(cell), nullptr);
  EXPECT_EQ(manager->GetMapEventOfCell(cell), nullptr);
}

TEST_F(VisitWorld, TheKitsSoundArchiveHoldsEveryVisitAndFadeSound) {
  ASSERT_TRUE(OpenSoundArchives());
  std::set<std::string> names = {"flagmine", "killfade"};
  for (int type = kFirstVisitType; type <= kLastVisitType; ++type) {
    if (const char* name = VisitSoundName(type, 0)) {
      const std::string file = name;
      // The extension is cut off because the archive is asked for bare names. The set merges kinds
      // that share a sound, but it tells upper from lower case.
      names.insert(file.substr(0, file.find('.')));
    }
  }
  for (int n = 1; n <= 7; ++n) names.insert("pickup0" + std::to_string(n));
  // 21 different visit sounds, the two named above and seven pickups make 30.
  EXPECT_EQ(names.size(), 21u + 2 + 7);
  for (const std::string& name : names) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ResourceManager::ReadSoundEntry(name.c_str(), bytes)) << name;
  }
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ResourceManager::ReadSoundEntry("mystery", bytes)) << "names are found without regard to case";
  CloseSoundArchives();
}

}  // namespace
