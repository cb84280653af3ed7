// The objects the visit dispatcher handles itself: the terrain reveal sold
// for gold, messages and signs, the reveal of every message object, the
// obelisks, the lookouts and their message to the other machines, the
// garrisons, the two-level passages and the windows of other subsystems
// they open.
#include "game/adventure/adv_net_handler.h"
#include "game/adventure/map_battle.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/adventure/puzzle_window.h"
#include "game/adventure/reveal_message.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/shell/key_symbols.h"
#include "game/shell/timing.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/ui/window_manager.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/turn_state.h"
#include "tests/adventure/join_window_probe.h"
#include "tests/adventure/visit_fixture.h"
#include "tests/net/hosted_game.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace adventure_testing;

namespace {

constexpr int kTerrainReveal = 13;
constexpr int kMessageObject = 27;
constexpr int kRevealMessages = 37;
constexpr int kObelisk = 57;
constexpr int kTower = 58;
constexpr int kBottle = 59;
constexpr int kBeacon = 60;
constexpr int kSign = 91;
constexpr int kPassage = 103;

// The map's screens that these visits open: the battle, counted (and left
// to the map's own stand-in); the puzzle window the map opens itself is
// counted as the test closes it (InPlaceObjects::closePuzzle).
struct CountingScreens : TestMapScreens {
  int puzzles = 0;
  int battles = 0;
  bool RunBattle(const mapBattleSetup&, mapBattleResult&) override {
    ++battles;
    return false;
  }
};

std::vector<std::string> gComputerCalls;

struct computerRecorder : computerPlayer {
  void VisitGarrison(hero* h, int index) override {
    gComputerCalls.push_back("garrison " + std::to_string(h->id) + " " + std::to_string(index));
  }
  void LearnSkillAtObject(hero*, mapCell*) override { gComputerCalls.push_back("university"); }
};

// A meeting at the far end of a passage, as the hero entry records it.
struct Meeting {
  uint32_t heroId;
  mapPoint position;
  bool human;
};
std::vector<Meeting> gMeetings;

class InPlaceObjects : public VisitWorld {
 public:
  void SetUp() override {
    VisitWorld::SetUp();
    SetMapScreens(&screens_);
    gComputerCalls.clear();
    gMeetings.clear();
    selectPlayer(0);
  }
  void TearDown() override {
    SetComputerPlayer(nullptr);
    VisitWorld::TearDown();
  }

  // A one-cell object on a level of a map made with two levels.
  mapCell* placeOn(int kind, uint32_t value, int x, int y, int level, int subtype = 0) {
    const uint16_t shape = state_testing::addTemplate(g().map, state_testing::shapeTemplate({"V"}, kind, subtype));
    const int index = state_testing::addObject(g().map, shape, x, y, level, value);
    EXPECT_TRUE(g().map.PlaceObject(index, true));
    return g().map.CellAt(x, y, level);
  }
  static mapPoint at(int x = 12, int y = 10, int level = 0) { return mapPoint::Pack(x, y, level); }
  // Nobody has seen anything.
  void shroudAll() {
    for (int level = 0; level < g().map.LevelCount(); ++level) {
      for (int y = 0; y < g().map.size; ++y) {
        for (int x = 0; x < g().map.size; ++x) *GetShroudCell(x, y, level) = 0;
      }
    }
  }
  static bool sees(int player, int x, int y, int level = 0) { return (GetShroudBits(x, y, level) >> player) & 1; }
  // Players 0 and 2 on one team; player 2 a human here too.
  void allyTwo() {
    g().header.teams[2] = 0;
    makeHuman(2);
  }

  CountingScreens screens_;
};

// The terrain reveal costs exactly 1000 gold, shows the subtype's terrain
// to the buyer's team, and is bought for the buyer alone: an ally may buy
// it again, and the buyer is told it has it already.
TEST_F(InPlaceObjects, TheTerrainRevealSellsForAThousandGoldToEachPlayerOnce) {
  allyTwo();
  shroudAll();
  g().map.CellAt(20, 20, 0)->terrain = kTerrainWater;
  mapCell* seer = place(kTerrainReveal, 0, 0);
  struct Case {
    int player;
    int gold;
    int key;
    int text;
    int goldAfter;
    uint8_t buyersAfter;
  } cases[] = {
      {0, 999, kKeyReturn, 28, 999, 0},     // too poor, nothing asked
      {0, 1000, kKeyEscape, 25, 1000, 0},   // declined
      {0, 1000, kKeyReturn, 25, 0, 1},      // bought with exactly 1000
      {0, 5000, kKeyReturn, 24, 5000, 1},   // bought already
      {2, 1000, kKeyReturn, 25, 0, 1 | 4},  // the ally buys its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goldAfter);
    selectPlayer(c.player);
    g().players[c.player].resources[6] = c.gold;
    const size_t before = shown.size();
    answer(c.key);
    VisitObject(*manager, *visitor, seer, at(), true);
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().text, AdventureEventText(c.text));
    EXPECT_EQ(g().players[c.player].resources[6], c.goldAfter);
    EXPECT_EQ(g().revealBuyers[0], c.buyersAfter);
    if (c.player == 0 && c.buyersAfter == 1) {
      EXPECT_TRUE(sees(0, 20, 20)) << "the water is shown";
      EXPECT_TRUE(sees(2, 20, 20)) << "to the buyer's team";
      EXPECT_FALSE(sees(0, 21, 20)) << "the land is not";
    }
  }
  EXPECT_EQ(screen.Pending(), 0u);

  // Subtypes 1 and 2 offer their own terrain; a subtype outside 0-2 sells
  // nothing and says nothing.
  selectPlayer(0);
  for (int subtype : {1, 2}) {
    g().players[0].resources[6] = 1000;
    mapCell* other = place(kTerrainReveal, 0, subtype, 14 + subtype, 10);
    answer(kKeyEscape);
    VisitObject(*manager, *visitor, other, at(14 + subtype, 10), true);
    EXPECT_EQ(shown.back().text, AdventureEventText(25 + subtype));
  }
  mapCell* broken = place(kTerrainReveal, 0, 3, 18, 10);
  const size_t before = shown.size();
  testing::internal::CaptureStderr();
  VisitObject(*manager, *visitor, broken, at(18, 10), true);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(shown.size(), before);
  EXPECT_EQ(g().players[0].resources[6], 1000);
}

// Types 27, 44 and 80 tell a human their text; a computer's hero passes.
TEST_F(InPlaceObjects, MessageObjectsTellAHumanTheirText) {
  for (const auto& [kind, text] : {std::pair{kMessageObject, 48}, {44, 70}, {80, 114}}) {
    mapCell* object = place(kind, 0);
    answer();
    VisitObject(*manager, *visitor, object, at(), true);
    EXPECT_EQ(shown.back().text, AdventureEventText(text)) << kind;
    const size_t before = shown.size();
    VisitObject(*manager, *visitor, object, at(), false);
    EXPECT_EQ(shown.size(), before) << kind;
    EXPECT_EQ(object->kind, kind) << "the object stays";
  }
}

// The clock of these tests notes where the view stood whenever the program
// waited, and when it first stood there.
std::vector<std::pair<mapPoint, uint32_t>> gViews;

void noteViewAndWait(uint32_t ms) {
  if (gAdvManager && (gViews.empty() || !(gViews.back().first == gAdvManager->viewPos))) {
    gViews.push_back({gAdvManager->viewPos, testing_support::ScreenHarness::Now()});
  }
  testing_support::ScreenHarness::Advance(ms);
}

// The noting clock while it lives; then the harness's plain one again.
struct NotingClock {
  NotingClock() {
    gViews.clear();
    SetShellClock({[] { return testing_support::ScreenHarness::Now(); }, noteViewAndWait});
  }
  ~NotingClock() {
    SetShellClock({[] { return testing_support::ScreenHarness::Now(); },
                   [](uint32_t ms) { testing_support::ScreenHarness::Advance(ms); }});
  }
};

// Every message object is revealed for the visitor's team, column by
// column, top to bottom, the surface first; a human's view stops at each
// for two seconds and then goes back.
TEST_F(InPlaceObjects, TheRevealOfMessageObjectsGoesColumnByColumnSurfaceFirst) {
  makeMap(40, true);
  shroudAll();
  const std::pair<int, int> surface[] = {{30, 5}, {5, 20}, {5, 3}};
  for (const auto& [x, y] : surface) placeOn(kMessageObject, 0, x, y, 0);
  placeOn(kMessageObject, 0, 2, 2, 1);
  // A cell of the kind that is not its object's entrance is passed by.
  mapCell* object = placeOn(kRevealMessages, 0, 12, 10, 0);
  g().map.CellAt(20, 30, 0)->kind = kMessageObject;

  const mapPoint view = mapPoint::Pack(3, 4, 0);
  manager->viewPos = view;
  NotingClock clock;
  answer();
  const uint32_t start = testing_support::ScreenHarness::Now();
  VisitObject(*manager, *visitor, object, at(), true);
  const uint32_t end = testing_support::ScreenHarness::Now();
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(61)}));

  auto viewOf = [](int x, int y, int level) { return mapPoint::Pack((x - 9) & 0x3FF, (y - 8) & 0x3FF, level); };
  std::vector<mapPoint> seen;
  for (const auto& [where, tick] : gViews) {
    if (!(where == view)) seen.push_back(where);
  }
  EXPECT_EQ(seen, (std::vector<mapPoint>{viewOf(5, 3, 0), viewOf(5, 20, 0), viewOf(30, 5, 0), viewOf(2, 2, 1)}));
  for (size_t i = 1; i + 1 < gViews.size(); ++i) {
    if (gViews[i].first == view || gViews[i + 1].first == view) continue;
    EXPECT_EQ(gViews[i + 1].second - gViews[i].second, 2000u) << i;
  }
  EXPECT_GE(end - start, 4 * 2000u);
  EXPECT_LT(end - start, 4 * 2000u + 100);
  EXPECT_EQ(manager->viewPos, view) << "the view goes back";
  EXPECT_TRUE(sees(0, 5, 13) && sees(0, 2, 2, 1) && sees(0, 39, 5)) << "within 10 cells";
  EXPECT_FALSE(sees(0, 20, 30)) << "no entrance: passed by";
  EXPECT_FALSE(sees(0, 5, 34)) << "beyond 10 cells";

  // A computer's visit reveals the same without a word or a wait.
  selectPlayer(1);
  const uint32_t before = testing_support::ScreenHarness::Now();
  VisitObject(*manager, *visitor, object, at(), false);
  EXPECT_EQ(testing_support::ScreenHarness::Now(), before);
  EXPECT_EQ(texts().size(), 1u);
  EXPECT_TRUE(sees(1, 30, 5) && sees(1, 2, 2, 1));
}

// In a network game the reveal lets the messages held back while the
// visit began be handled again, when this machine's player visits.
TEST_F(InPlaceObjects, TheRevealOfMessageObjectsReleasesHeldMessagesForThisMachinesPlayer) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  ASSERT_NE(gNetMessenger, nullptr);
  CAdvMgrNetMsgHandler handler;
  gNetMessenger->SetHandler(&handler);
  mapCell* object = place(kRevealMessages, 0);
  for (const auto& [player, heldAfter] : {std::pair{1, true}, {0, false}}) {
    selectPlayer(player);
    handler.SetHold(true);
    VisitObject(*manager, *visitor, object, at(), false);
    EXPECT_EQ(handler.GetHold(), heldAfter) << player;
  }
  gNetMessenger->SetHandler(nullptr);
}

// An obelisk uncovers its piece for the visitor's whole team: an ally that
// comes later is told it knows the piece and sees no puzzle; a computer's
// visit sets the puzzle's target instead of opening it.
TEST_F(InPlaceObjects, AnObeliskVisitedByAnAllyCountsAsVisited) {
  allyTwo();
  g().obeliskCount = 2;
  mapCell* obelisk = place(kObelisk, 1);
  answer();
  // The puzzle map follows the message: counted and closed with Return.
  screen.Then([this] {
    if (dynamic_cast<TPuzzleWindow*>(gWindowManager->GetTopWindow())) ++screens_.puzzles;
  });
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  VisitObject(*manager, *visitor, obelisk, at(), true);
  EXPECT_EQ(texts().back(), AdventureEventText(96));
  EXPECT_EQ(screens_.puzzles, 1);
  EXPECT_EQ(g().obeliskVisits[1], 1 | 4);

  selectPlayer(2);
  answer();
  VisitObject(*manager, *visitor, obelisk, at(), true);
  EXPECT_EQ(texts().back(), AdventureEventText(97));
  EXPECT_EQ(screens_.puzzles, 1) << "no puzzle map for the ally";

  selectPlayer(3);
  visitor->owner = 3;
  const size_t before = shown.size();
  VisitObject(*manager, *visitor, obelisk, at(), false);
  EXPECT_EQ(shown.size(), before);
  EXPECT_EQ(screens_.puzzles, 1);
  EXPECT_EQ(g().obeliskVisits[1], 1 | 4 | 8);

  // A record outside the obelisks' table: nothing, and a line.
  selectPlayer(0);
  mapCell* stray = place(kObelisk, kMaxObelisks, 0, 14, 10);
  testing::internal::CaptureStderr();
  VisitObject(*manager, *visitor, stray, at(14, 10), true);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(shown.size(), before);
}

// Types 58 and 60 reveal 20 cells around them for the visitor's team and
// tell the other machines (1021); a human is told first.
TEST_F(InPlaceObjects, LookoutsRevealTwentyCellsAndTellTheOtherMachines) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  for (const auto& [kind, text] : {std::pair{kTower, 98}, {kBeacon, 99}}) {
    SCOPED_TRACE(kind);
    shroudAll();
    mapCell* lookout = place(kind, 0, 0, 5, 5);
    network.Take();
    const size_t records = g().eventRecords.size();
    answer();
    VisitObject(*manager, *visitor, lookout, at(5, 5), true);
    EXPECT_EQ(texts().back(), AdventureEventText(text));
    EXPECT_TRUE(sees(0, 25, 5) && sees(0, 5, 25));
    EXPECT_FALSE(sees(0, 26, 5));
    EXPECT_GT(g().eventRecords.size(), records) << "recorded for the replay";
    const std::vector<netMessage> sent = network.Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, kMessageRevealArea);
    const std::optional<revealAreaMessage> reveal = ReadRevealAreaMessage(sent[0]);
    ASSERT_TRUE(reveal.has_value());
    EXPECT_EQ(reveal->position, at(5, 5));
    EXPECT_EQ(reveal->player, 0);
    EXPECT_EQ(reveal->radius, 20);
  }
  // A computer's hero reveals without a word.
  selectPlayer(1);
  shroudAll();
  const size_t before = shown.size();
  VisitObject(*manager, *visitor, place(kTower, 0, 0, 30, 30), at(30, 30), false);
  EXPECT_EQ(shown.size(), before);
  EXPECT_TRUE(sees(1, 30, 10));
  EXPECT_EQ(network.Take().size(), 1u);
}

// The message travels in 32 bytes: the header, the packed position, a zero
// byte, the player and the radius; the map's handler reveals it.
TEST_F(InPlaceObjects, TheRevealMessageGoldenAndItsReceiver) {
  const std::vector<uint8_t> golden = {
      0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFD, 0x03, 0, 0, 32, 0, 0, 0, 0, 0, 0, 0,  // header
      0x0C, 0x0C, 0x00, 0,                                                          // (12, 3, 0)
      2, 0, 0, 0,                                                                   // player 2
      3, 0, 0, 0,                                                                   // radius 3
  };
  const netMessagePtr made = MakeRevealAreaMessage(kMessageRevealArea, {at(12, 3), 2, 3});
  EXPECT_EQ(NetMessageBytes(*made), golden);

  shroudAll();
  netMessagePtr received = NetMessageFromBytes(golden);
  ASSERT_NE(received, nullptr);
  received->colour = 2;
  gNetTurnPlayer = 2;
  CAdvMgrNetMsgHandler handler;
  handler.HandleMessage(std::move(received));
  EXPECT_TRUE(sees(2, 12, 3) && sees(2, 15, 3) && sees(2, 12, 0));
  EXPECT_FALSE(sees(2, 16, 3));
  EXPECT_FALSE(sees(0, 12, 3)) << "for the player named only";

  // Another length, or a sender whose turn it is not, reveals nothing.
  shroudAll();
  std::vector<uint8_t> longer = golden;
  longer[12] = 33;
  longer.push_back(0);
  netMessagePtr tooLong = NetMessageFromBytes(longer);
  ASSERT_NE(tooLong, nullptr);
  tooLong->colour = 2;
  netMessagePtr outOfTurn = NetMessageFromBytes(golden);
  outOfTurn->colour = 1;
  testing::internal::CaptureStderr();
  handler.HandleMessage(std::move(tooLong));
  handler.HandleMessage(std::move(outOfTurn));
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(sees(2, 12, 3));
  gNetTurnPlayer = 0;
}

// A sign without a text of its own reads the sign line of its column
// (modulo 25); its own text, even an empty one, comes first. The bottle
// (59) is taken away once read; the sign (91) stays.
TEST_F(InPlaceObjects, SignsReadTheirOwnTextOrTheLineOfTheirColumn) {
  g().signTexts.resize(3);
  g().signTexts[1] = {1, "Beware the bridge."};
  g().signTexts[2] = {1, ""};
  struct Case {
    int kind;
    uint32_t record;
    int x;
    std::string text;
    bool stays;
  } cases[] = {
      {kSign, 0, 30, gSignTexts[5], true},
      {kSign, 0, 4, gSignTexts[4], true},
      {kSign, 1, 6, "Beware the bridge.", true},
      {kSign, 2, 8, "", true},
      {kBottle, 0, 12, gSignTexts[12], false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    mapCell* sign = place(c.kind, c.record, 0, c.x, 12);
    answer();
    VisitObject(*manager, *visitor, sign, at(c.x, 12), true);
    EXPECT_EQ(texts().back(), c.text);
    EXPECT_EQ(sign->kind == c.kind, c.stays);
  }
  // No record, or one the game lacks: nothing is said (the latter with a
  // line on standard error).
  const size_t before = shown.size();
  VisitObject(*manager, *visitor, place(kSign, 0xFFFFFFFFu, 0, 20, 20), at(20, 20), true);
  testing::internal::CaptureStderr();
  VisitObject(*manager, *visitor, place(kSign, 3, 0, 22, 20), at(22, 20), true);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(shown.size(), before);
}

// A garrison of the visitor's team opens its window without a fight; an
// enemy garrison is fought when it holds creatures and changes hands
// without a fight when it holds none; the computer's visit goes to the
// computer player after the same rules.
TEST_F(InPlaceObjects, GarrisonsOfTheTeamOpenAndEmptyEnemyGarrisonsChangeHands) {
  JoinWindowProbe probe;
  onlyPlayers({0, 2, 4});
  allyTwo();
  g().garrisons.resize(3);
  for (size_t i = 0; i < 3; ++i) {
    g().garrisons[i].x = static_cast<uint8_t>(14 + i);
    g().garrisons[i].y = 10;
  }
  g().garrisons[0].owner = 2;  // the ally's
  g().garrisons[0].army.Add(1, 5, 0);
  g().garrisons[1].owner = 4;  // an enemy's, empty
  g().garrisons[2].owner = -1;  // nobody's, guarded
  g().garrisons[2].army.Add(1, 3, 0);
  visitor->army.Add(2, 50, 0);

  probe.expect(screen);
  VisitObject(*manager, *visitor, place(kObjectGarrison, 0, 0, 14, 10), at(14, 10), true);
  EXPECT_EQ(probe.opened, 1);
  EXPECT_EQ(probe.offered, (std::vector<std::pair<int, int>>{{1, 5}}));
  EXPECT_EQ(screens_.battles, 0);
  EXPECT_EQ(g().garrisons[0].owner, 2) << "the ally keeps it";

  probe.expect(screen);
  VisitObject(*manager, *visitor, place(kObjectGarrison, 1, 0, 15, 10), at(15, 10), true);
  EXPECT_EQ(probe.opened, 2);
  EXPECT_EQ(screens_.battles, 0);
  EXPECT_EQ(g().garrisons[1].owner, 0);

  probe.expect(screen);
  VisitObject(*manager, *visitor, place(kObjectGarrison, 2, 0, 16, 10), at(16, 10), true);
  EXPECT_EQ(screens_.battles, 1);
  EXPECT_EQ(probe.opened, 3) << "the stronger visitor won";
  EXPECT_EQ(g().garrisons[2].owner, 0);
  EXPECT_EQ(screen.Pending(), 0u);

  // The computer player's visit of its own garrison, and of a record the
  // game lacks (nothing, and a line).
  static computerRecorder computer;
  SetComputerPlayer(&computer);
  selectPlayer(4);
  visitor->owner = 4;
  g().garrisons[1].owner = 4;
  VisitObject(*manager, *visitor, g().map.CellAt(15, 10, 0), at(15, 10), false);
  testing::internal::CaptureStderr();
  VisitObject(*manager, *visitor, place(kObjectGarrison, 3, 0, 17, 10), at(17, 10), false);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(gComputerCalls, (std::vector<std::string>{"garrison 3 1"}));
}

void recordMeeting(const visitCall& call) {
  gMeetings.push_back({call.cell ? call.cell->value : 0xFFFFFFFFu, call.position, call.human});
}

// The passage leads to its partner on the other level. A hero standing
// there is met first (the far end revealed around it); while an ally still
// stands there the visitor stays. Without a partner a human is told so.
TEST_F(InPlaceObjects, APassageWhosePartnerHoldsAnAllyMeetsItAndStays) {
  makeMap(40, true);
  shroudAll();
  allyTwo();
  gVisitTable[kObjectHero].handlers[0] = recordMeeting;
  mapCell* entrance = placeOn(kPassage, 0, 12, 10, 0);
  placeOn(kPassage, 1, 20, 30, 1);
  g().pairedExits = {at(12, 10, 0), at(20, 30, 1)};
  g().pairedExitPartners = {1, 0};
  hero& ally = addHero(8, 2, 20, 30);
  ally.placement.level = 1;
  ally.placement.PlaceOnMap(kObjectHero, 8);
  ASSERT_EQ(g().map.CellAt(20, 30, 1)->kind, kObjectHero);

  VisitObject(*manager, *visitor, entrance, at(12, 10), true);
  ASSERT_EQ(gMeetings.size(), 1u);
  EXPECT_EQ(gMeetings[0].heroId, 8u);
  EXPECT_EQ(gMeetings[0].position, at(20, 30, 1));
  EXPECT_TRUE(gMeetings[0].human);
  EXPECT_TRUE(sees(0, 21, 31, 1));
  EXPECT_FALSE(sees(0, 22, 30, 1)) << "radius 1";
  EXPECT_EQ(visitor->placement.level, 0) << "the visitor stays";
  EXPECT_EQ(g().map.CellAt(20, 30, 1)->value, 8u);

  // The ally gone, the visitor comes out at the partner.
  ally.placement.RemoveFromMap();
  VisitObject(*manager, *visitor, entrance, at(12, 10), true);
  EXPECT_EQ(gMeetings.size(), 1u);
  EXPECT_EQ(visitor->placement.x, 20);
  EXPECT_EQ(visitor->placement.y, 30);
  EXPECT_EQ(visitor->placement.level, 1);
  EXPECT_TRUE(texts().empty());

  // No partner: a human is told, a computer's turn goes on without a word.
  mapCell* lone = placeOn(kPassage, 2, 5, 5, 0);
  g().pairedExits.push_back(at(5, 5, 0));
  g().pairedExitPartners.push_back(-1);
  VisitObject(*manager, *visitor, lone, at(5, 5), false);
  EXPECT_TRUE(texts().empty());
  answer();
  VisitObject(*manager, *visitor, lone, at(5, 5), true);
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(153)}));
}

// A meeting at the far end that the visitor wins leaves the partner free
// (the beaten hero gone) and the visitor goes through; one that leaves the
// visitor with no owner (here a fight that neither side survives) sends it
// nowhere, though the partner is free.
TEST_F(InPlaceObjects, APassageIsEnteredAfterAFightAtItsPartnerOnlyByTheWinner) {
  makeMap(40, true);
  mapCell* entrance = placeOn(kPassage, 0, 12, 10, 0);
  placeOn(kPassage, 1, 20, 30, 1);
  g().pairedExits = {at(12, 10, 0), at(20, 30, 1)};
  g().pairedExitPartners = {1, 0};
  hero& enemy = addHero(8, 4, 20, 30);
  enemy.placement.level = 1;
  for (bool visitorWins : {false, true}) {
    SCOPED_TRACE(visitorWins);
    enemy.placement.PlaceOnMap(kObjectHero, 8);
    gVisitTable[kObjectHero].handlers[0] = visitorWins ? +[](const visitCall&) {
      gGame->heroes[8].placement.RemoveFromMap();
    } : +[](const visitCall& call) {
      // Neither side has creatures left: both leave the map's play.
      gGame->heroes[8].placement.RemoveFromMap();
      call.visitor.owner = -1;
    };
    VisitObject(*manager, *visitor, entrance, at(12, 10), true);
    EXPECT_EQ(visitor->placement.level, visitorWins ? 1 : 0);
    visitor->owner = 0;
  }
}

// The thieves guild tells its text before its window; the war machine
// factory asks before its window; a university opens its window, but in
// solo play, or when the game lacks its skills, opens none.
TEST_F(InPlaceObjects, TheGuildTellsAndTheFactoryAsksBeforeTheirWindows) {
  answer();
  // The guild's window that follows is closed as a player closes it.
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  VisitObject(*manager, *visitor, place(97, 0), at(), true);
  EXPECT_EQ(texts().back(), AdventureEventText(142));
  EXPECT_EQ(screen.Pending(), 0u) << "the guild's window took the key";

  answer(kKeyEscape);
  VisitObject(*manager, *visitor, place(106, 0, 0, 14, 10), at(14, 10), true);
  EXPECT_EQ(texts().back(), AdventureEventText(157));
  EXPECT_EQ(screen.Pending(), 0u) << "declined: no recruit window";

  static computerRecorder computer;
  SetComputerPlayer(&computer);
  g().skillSets.resize(1);
  mapCell* university = place(104, 0, 0, 16, 10);
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  VisitObject(*manager, *visitor, university, at(16, 10), true);
  EXPECT_EQ(screen.Pending(), 0u) << "the university's window took the key";
  EXPECT_EQ(g().objectKindFlags[24], 1) << "the window's visit marks the kind for the team";
  EXPECT_TRUE(gComputerCalls.empty());
  g().objectKindFlags[24] = 0;
  gTurn.soloPlay = 1;
  VisitObject(*manager, *visitor, university, at(16, 10), true);
  gTurn.soloPlay = 0;
  EXPECT_EQ(gComputerCalls, (std::vector<std::string>{"university"}));
  EXPECT_EQ(g().objectKindFlags[24], 0);
  university->value = 1u << 13;
  testing::internal::CaptureStderr();
  VisitObject(*manager, *visitor, university, at(16, 10), true);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(g().objectKindFlags[24], 0);

  // A merchant whose stock the game lacks is not visited.
  testing::internal::CaptureStderr();
  VisitObject(*manager, *visitor, place(7, 5, 0, 18, 10), at(18, 10), true);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
