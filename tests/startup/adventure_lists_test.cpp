// The adventure screen's hero and town lists and its radar as the program
// draws them. The hot-seat hand-over: while "Bo, it is your turn." is up,
// nothing of either player's view shows (no heroes or towns in the lists,
// a black radar) and the buttons already wear the next player's colour;
// once it is closed the lists and the radar are that player's alone. Ann
// (player 0) explores the west of the map, Bo (player 1) the east; each has
// one hero and one town. A hero that fled a battle leaves its slot empty.
#include "game/shell/key_symbols.h"
#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_battle.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/net/net_globals.h"
#include "game/resources/sample.h"
#include "game/startup/program_interfaces.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/turn_state.h"
#include "tests/adventure/adventure_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

using namespace adventure_testing;

namespace {

constexpr int kRadarX = 630, kRadarY = 26, kRadarSide = 144;
constexpr int kPortraitX = 617, kMovementBarX = 610, kSpellBarX = 666, kFirstSlotY = 212, kSlotStep = 32;
constexpr int kTownSlotX = 747;
constexpr int kGrass = 2;
constexpr int kMapSize = 36;

// What the screen shows of the lists, the radar and the end-turn button.
struct seenScreen {
  std::vector<uint64_t> heroSlots;  // portrait and both bars of each slot
  std::vector<uint64_t> townSlots;
  std::vector<uint16_t> radar;
  uint64_t endTurnButton = 0;
};

class AdventureLists : public AdventureWorld {
 public:
  void SetUp() override {
    AdventureWorld::SetUp();
    // A map of 36 cells fills the radar, four pixels a cell.
    makeMap(kMapSize, false);
    g().header.mapSize = kMapSize;
    heroTraits_ = gHeroTraits;
    ASSERT_TRUE(LoadHeroTraits());
    ASSERT_TRUE(OpenSoundArchives());
    onlyPlayers({0, 1});
    SetGameEvents(&events_);
    // Bo plays at this machine too, in a hot-seat game, unless the test
    // says otherwise before the map opens.
    makeHuman(1);
    gMultiplayerMode = kMultiplayerHotSeat;
    gNetPlayerCount = 2;
    for (int y = 0; y < kMapSize; ++y) {
      for (int x = 0; x < kMapSize; ++x) {
        mapCell& c = *g().map.CellAt(x, y, 0);
        c.terrain = kGrass;
        c.SetFlag(kCellStandable, true);
        *GetShroudCell(x, y, 0) = x < kMapSize / 2 ? 1 : 2;
      }
    }
    g().towns[1].x = 30;  // Bo's town in Bo's east
    for (const auto& [id, owner, x] : {std::tuple{0, 0, 8}, std::tuple{1, 1, 26}}) {
      hero& h = addHero(id, owner, x, 18);
      h.movementLeft = h.maxMovement = 1500;
      h.portrait = static_cast<uint8_t>(id);
      h.placement.PlaceOnMap(kObjectHero, id);
    }
    gTurn.localPlayerBit = 1;
    gTurn.viewPlayerIndex = 0;
    answer();  // Ann's turn is announced as the map opens
    ASSERT_EQ(manager->Open(-1), 0);
    ASSERT_EQ(screen.Pending(), 0u);
    shown.clear();
  }
  void TearDown() override {
    gMultiplayerMode = kMultiplayerSingle;
    gTurn.hotSeatGame = 0;
    gNetPlayerCount = 0;
    AdventureWorld::TearDown();
    CloseSoundArchives();
    gHeroTraits = heroTraits_;
  }

  seenScreen look() {
    seenScreen seen;
    for (int slot = 0; slot < kAdvListSlots; ++slot) {
      // The insides of the portrait and of the two bars beside it (their
      // edges show the window's frame, which differs from slot to slot).
      const int top = kFirstSlotY + kSlotStep * slot;
      seen.heroSlots.push_back(screen.ScreenChecksum(kPortraitX + 2, top + 2, 44, 28) ^
                               (screen.ScreenChecksum(kMovementBarX + 2, top + 3, 4, 28) * 3) ^
                               (screen.ScreenChecksum(kSpellBarX + 2, top + 3, 4, 28) * 7));
      seen.townSlots.push_back(screen.ScreenChecksum(kTownSlotX, kFirstSlotY + kSlotStep * slot, 48, 32));
    }
    for (int y = 0; y < kRadarSide; ++y) {
      for (int x = 0; x < kRadarSide; ++x) seen.radar.push_back(screen.ScreenPixel(kRadarX + x, kRadarY + y));
    }
    seen.endTurnButton = screen.ScreenChecksum(679, 356, 64, 32);
    return seen;
  }
  // The turn ends and the next player's hand-over is answered; what the
  // screen showed while it was up.
  seenScreen handOver() {
    seenScreen during;
    screen.Then([&] { during = look(); });
    answer();
    g().EndPlayerTurn();
    EXPECT_EQ(screen.Pending(), 0u);
    return during;
  }
  // The radar as a drawing for the view as it now is gives it.
  std::vector<uint16_t> freshRadar() {
    manager->RedrawRadar(true, false, false, false);
    return look().radar;
  }

 private:
  programGameEvents events_;
  decltype(gHeroTraits) heroTraits_;
};

using HotSeatHandOver = AdventureLists;

TEST_F(HotSeatHandOver, TheNextPlayerSeesNothingOfTheLastPlayersViewAndThenOnlyTheirOwn) {
  seenScreen last = look();
  EXPECT_EQ(last.radar, freshRadar());
  for (int next : {1, 0}) {
    const seenScreen during = handOver();
    ASSERT_EQ(gTurn.currentPlayerIndex, next);
    EXPECT_EQ(texts(), (std::vector<std::string>{next == 1 ? "Bo, it is your turn." : "Ann, it is your turn."}));
    shown.clear();
    const uint64_t emptySlot = during.heroSlots[kAdvListSlots - 1];
    const uint64_t emptyTown = during.townSlots[kAdvListSlots - 1];
    for (int slot = 0; slot < kAdvListSlots; ++slot) {
      EXPECT_EQ(during.heroSlots[slot], emptySlot) << "no hero shows during the hand-over, slot " << slot;
      EXPECT_EQ(during.townSlots[slot], emptyTown) << "no town shows during the hand-over, slot " << slot;
    }
    EXPECT_EQ(std::count(during.radar.begin(), during.radar.end(), 0), kRadarSide * kRadarSide)
        << "the radar is black during the hand-over";

    const seenScreen turn = look();
    EXPECT_EQ(turn.endTurnButton, during.endTurnButton) << "the buttons wear the next player's colour at once";
    EXPECT_EQ(turn.radar, freshRadar()) << "the radar is the new player's";
    EXPECT_NE(turn.radar, last.radar) << "and not the last player's";
    EXPECT_NE(turn.heroSlots[0], emptySlot) << "the new player's hero";
    EXPECT_NE(turn.heroSlots[0], last.heroSlots[0]) << "not the last player's";
    EXPECT_NE(turn.townSlots[0], emptyTown) << "the new player's town";
    for (int slot = 1; slot < kAdvListSlots; ++slot) {
      EXPECT_EQ(turn.heroSlots[slot], emptySlot) << "nobody else's hero, slot " << slot;
      EXPECT_EQ(turn.townSlots[slot], emptyTown) << "nobody else's town, slot " << slot;
    }
    last = turn;
  }
}

// A hero that flees a battle leaves the list, and the slot it had (with
// the selection frame on it) shows empty.
TEST_F(AdventureLists, AHeroThatFledLeavesItsSlotEmpty) {
  struct fleeingCombat : TestMapScreens {
    bool RunBattle(const mapBattleSetup&, mapBattleResult& result) override {
      gBattleLoserFled = true;
      result.outcome = 1;
      result.retreat = true;
      return true;
    }
  } combat;
  SetMapScreens(&combat);
  hero& runner = addHero(2, 0, 12, 18);
  runner.movementLeft = runner.maxMovement = 1500;
  runner.portrait = 2;
  runner.placement.PlaceOnMap(kObjectHero, 2);
  manager->SetCurrentHero(2, false, false, true);
  ASSERT_EQ(g().players[0].heroes[1], 2) << "the second of the list, shown in the second slot";
  const seenScreen before = look();
  ASSERT_NE(before.heroSlots[1], before.heroSlots[kAdvListSlots - 1]);

  armyGroup monsters;
  monsters.Add(5, 50, 0);
  // The hero rises a level on the way (its experience starts at none): its
  // first offer is taken.
  for (int key : {int{'1'}, int{kKeyReturn}}) {
    screen.Key(key, key);
    screen.KeyUp(key, key);
  }
  StartAdventureBattle(*manager,
                       {.position = mapPoint::Pack(13, 18, 0),
                        .attacker = &runner,
                        .attackingArmy = &runner.army,
                        .defendingArmy = &monsters,
                        .seed = 7},
                       defeatedHeroes::kRemoved);
  gBattleLoserFled = false;
  EXPECT_EQ(runner.owner, -1) << "the hero left the player";
  const seenScreen after = look();
  EXPECT_NE(after.heroSlots[0], after.heroSlots[kAdvListSlots - 1]);
  EXPECT_EQ(after.heroSlots[1], after.heroSlots[kAdvListSlots - 1]) << "the fled hero's slot is empty";
}

// A hero spending spell points in a battle, or its player's gold changing
// there, draws nothing of the map's window (its lists, its resource bar)
// over the battle's screen.
TEST_F(AdventureLists, NothingOfTheMapIsDrawnOverABattle) {
  hero& caster = g().heroes[0];
  caster.spellPoints = 10;
  const int gold = g().players[0].resources[kResourceGold];
  {
    combatManager battle;
    TCombatWindow battleWindow(battle, false);
    screen.FillBack(0x1234);
    const uint64_t before = screen.Checksum();
    caster.SpendSpellPoints(3);
    caster.GiveResourceToOwner(kResourceGold, 100);
    EXPECT_EQ(screen.Checksum(), before);
  }
  EXPECT_EQ(caster.spellPoints, 7);
  EXPECT_EQ(g().players[0].resources[kResourceGold], gold + 100);
}

}  // namespace

// A day's message comes over the map of the player whose day it is, as
// the screen shows it: not over the hand-over's covered map nor over a map
// drawn but not yet shown.
TEST_F(HotSeatHandOver, ADaysMessageComesOverTheMapOfThePlayerWhoseDayItIs) {
  timedEvent purse;
  purse.message = "Bo finds a purse.";
  purse.resources[6] = 100;
  purse.players = 1 << 1;
  purse.firstDay = static_cast<uint16_t>(g().DaysPlayed());
  g().map.timedEvents = {purse};
  g().players[1].selectedHero = 1;  // as Bo left it at the end of a turn
  g().players[1].selectedTown = 255;
  // The map view's strip left of the message.
  constexpr int kStripX = 8, kStripY = 8, kStripWidth = 200, kStripHeight = 544;
  uint64_t shownStrip = 0, drawnStrip = 0;
  std::string compared;
  answer();  // Bo's hand-over
  screen.Then([&] {
    shownStrip = screen.ScreenChecksum(kStripX, kStripY, kStripWidth, kStripHeight);
    drawnStrip = screen.Checksum(kStripX, kStripY, kStripWidth, kStripHeight);
    compared = screen.CompareWithGolden("day_message_over_map.png");
  });
  answer();  // the purse
  g().EndPlayerTurn();
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Bo, it is your turn.", "Bo finds a purse."}));
  EXPECT_EQ(shownStrip, drawnStrip) << "the screen shows the map as drawn under the message";
  EXPECT_EQ(compared, "");
}
