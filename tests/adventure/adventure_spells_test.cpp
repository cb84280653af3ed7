// The adventure spells cast by the current hero (their costs, refusals and
// messages), the jump's target pop-ups and the hero teleport with its
// message 1051.
#include "game/adventure/adv_net_handler.h"
#include "game/adventure/event_replay.h"
#include "game/adventure/target_popups.h"
#include "game/adventure/view_world.h"
#include "game/heroes/spell_table.h"
#include "game/popups/spellbook_window.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/shell/key_symbols.h"
#include "game/state/event_record.h"
#include "game/state/owned_objects.h"
#include "game/town/town_record.h"
#include "game/ui/mouse_manager.h"
#include "game/town/screens/town_gate_window.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/hero_walk_fixture.h"
#include "tests/net/hosted_game.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

constexpr int kSchoolSkill = 15;  // the skill of school bit 1

// The computer's hero 1 of player 1 at (20, 20) casts: its messages are
// not shown, the cast answers the text it ended with.
class AdventureSpells : public HeroWalkWorld {
 protected:
  // The table is copied first and then overwritten with small known numbers, so the points left
  // after a cast can be worked out by hand in each test. The caster is made current last, because
  // a cast names only the spell and works on the current hero.
  void SetUp() override {
    HeroWalkWorld::SetUp();
    saved_ = gSpellTraits;
    for (int spell = 0; spell < 10; ++spell) {
      spellTraits& traits = gSpellTraits[spell];
      traits.schools = kSchoolBit1;
      // The index is the caster's school level. Starting from 100 points, one cast leaves 90, 91,
      // 92 or 93 at levels 0 to 3, which are the figures the tests expect.
      traits.cost[0] = 10, traits.cost[1] = 9, traits.cost[2] = 8, traits.cost[3] = 7;
      traits.effect[0] = traits.effect[1] = traits.effect[2] = traits.effect[3] = 100;
    }
    // For spell 8 the effect is a limit on casts a day, so level 3 allows three. Level 1 keeps the
    // 100 set in the loop, which leaves the casts at that level free of the limit.
    gSpellTraits[8].effect[0] = 1, gSpellTraits[8].effect[3] = 3;
    manager->PutCurrentHeroOnMap(false, false);
    // Player 1's town of the world is not in these tests.
    g().towns[1].owner = -1;
    // The portal tests rely on a player without towns: the first portal cast must find none, and
    // the list must hold just the towns a test adds.
    g().players[1].townCount = 0;
    caster = &placeHero(1, 1, 20, 20);
    caster->spellPoints = 100;
    selectPlayer(1);
    manager->SetCurrentHero(1, false, false, false);
  }
  // The spell table is global, so it is put back here. This also undoes the test that loads the
  // table anew.
  void TearDown() override {
    gSpellTraits = saved_;
    HeroWalkWorld::TearDown();
  }
  // Levels run from 0 to 3, as the level picks the entry of the four costs and effects filled in
  // by SetUp.
  void schoolLevel(int level) { caster->skillLevel[kSchoolSkill] = static_cast<int8_t>(level); }
  // Clicks the map cell inside the pop-up that the next cast runs.
  void aimAt(int x, int y) {
    // The step is only queued here and runs inside the pop-up. The view position is therefore read
    // at that moment, not when the test calls aimAt.
    screen.Then([this, x, y] {
      // Cells are 32 pixels wide, the map view starts 8 pixels in, and 16 more reach the middle of
      // the cell. A cell three columns right of the view's edge gives 8 + 96 + 16 = 120.
      const int px = 8 + (x - manager->viewPos.x()) * 32 + 16, py = 8 + (y - manager->viewPos.y()) * 32 + 16;
      screen.MoveTo(px, py);
      screen.Click(px, py);
    });
  }
  int cast(int spell) { return manager->CastAdventureSpell(spell); }
  // The player of the caster picks the list's row (-1: Cancel) in the
  // town portal's list that the next cast opens; the rows it saw, by
  // town name, are kept in listed.
  void pickPortalTown(int row) {
    // The list is shown to a human at this machine, so the computer's player is turned into one.
    // That lasts beyond the cast, until castAsComputer undoes it.
    g().players[1].human = 1;
    g().players[1].playsHere = 1;
    listed.clear();
    // The rows are read by the first queued step, while the window is still open. The steps after
    // it choose a row and close the window.
    screen.Then([this] {
      heroWindow* top = gWindowManager->GetTopWindow();
      // The nine row widgets have ids 4 to 12. Rows that are hidden are passed over, so listed
      // holds just the towns on show, from the top down.
      for (int item = 4; item < 13 && top; ++item) {
        auto* text = dynamic_cast<textWidget*>(top->FindWidget(item));
        if (text && (text->flags & kWidgetVisible)) listed.push_back(text->GetText());
      }
    });
    if (row >= 0) {
      // Rows count from 0 among the towns listed, not among the game's towns. The press only
      // selects the row; the Return queued below confirms it.
      screen.Then([row] {
        // The row pressed as the window's list takes it.
        uiEvent press{};
        press.type = kEventCommand;
        press.subtype = kCommandPressed;
        press.itemId = kGateFirstRow + row;
        if (gTownGateWindow) gTownGateWindow->HandleMessage(&press);
      });
    }
    screen.Key(row >= 0 ? kKeyReturn : kKeyEscape);
    screen.KeyUp(row >= 0 ? kKeyReturn : kKeyEscape);
  }
  // Needed after pickPortalTown before a later cast that ends in a message, since the messages are
  // kept from showing only for a computer's hero.
  void castAsComputer() {
    g().players[1].human = 0;
    g().players[1].playsHere = 0;
  }
  // Tests compare this count before and after a move, so records already made do not matter.
  size_t records() const { return gGame->eventRecords.size(); }

  hero* caster = nullptr;
  // Filled while the next cast runs and emptied by each pickPortalTown, so it shows the latest
  // list alone.
  std::vector<std::string> listed;

 private:
  std::array<spellTraits, kSpellTraitCount> saved_;
};

TEST_F(AdventureSpells, TheSpellCasesCostMovementPointsAndCastsAsTheRulesSay) {
  struct Case {
    const char* name;
    // The level is the school level, and expectText is the text the cast answers, 0 for none. A
    // text does not always mean a refusal: visions answers 66 and is still paid, 100 - 10 = 90.
    int spell, level, movement, expectText, movementAfter, pointsAfter;
  };
  town& portal = addTown(0, 1, 30, 30);
  (void)portal;
  // The portal takes 200 movement points at level 3 (500 - 200 = 300) and 300 below it (500 - 300
  // = 200). With 299 at level 1 it is refused with 126, and neither movement nor spell points
  // change.
  const Case cases[] = {
      {"portal at expert costs 200", 9, 3, 500, 0, 300, 93},
      {"portal below expert costs 300", 9, 2, 500, 0, 200, 92},
      {"299 points are too few below expert", 9, 1, 299, 126, 299, 100},
      {"visions shows 66", 2, 0, 500, 66, 500, 90},
      {"disguise", 4, 1, 500, 0, 500, 91},
  };
  for (const Case& c : cases) {
    // A portal case leaves the hero at (30, 30), so each case puts him back. He must leave the map
    // while his placement still holds the old position; with x and y changed first, the wrong cell
    // would be cleared.
    caster->placement.RemoveFromMap();
    caster->placement.x = caster->placement.y = 20;
    caster->placement.PlaceOnMap(kObjectHero, 1);
    caster->movementLeft = c.movement;
    caster->spellPoints = 100;
    schoolLevel(c.level);
    // Only from level 2 does the portal open its list. Steps queued for the level 1 case would
    // never be used and would fail the check for pending ones.
    if (c.spell == 9 && c.level >= 2) pickPortalTown(0);
    EXPECT_EQ(cast(c.spell), c.expectText) << c.name;
    EXPECT_EQ(screen.Pending(), 0u) << c.name;
    castAsComputer();
    EXPECT_EQ(caster->movementLeft, c.movementAfter) << c.name;
    EXPECT_EQ(caster->spellPoints, c.pointsAfter) << c.name;
    if (c.spell == 9 && c.expectText == 0) {
      EXPECT_EQ(at(*caster), std::make_pair(30, 30)) << c.name;
    }
  }
  // The cast leaves its school level on the hero: visions was cast at level 0 and spell 4 at level
  // 1.
  EXPECT_EQ(caster->visionsLevel, 0);
  EXPECT_EQ(caster->spell4Level, 1);
}

// The two viewing spells open the view world in their modes at the
// caster's level, and are paid once it is closed.
TEST_F(AdventureSpells, TheViewingSpellsShowTheWorldInTheirModes) {
  struct Case {
    int spell, level;
    std::array<int, 7> seen;  // open, resources, mines, terrain, artifacts, heroes, towns
    int pointsAfter;
  };
  // Each higher level keeps what the lower one shows and adds to it: spell 3 goes from resources
  // to mines to terrain, spell 5 from artifacts to heroes to towns.
  const Case cases[] = {
      {3, 1, {1, 1, 0, 0, 0, 0, 0}, 91}, {3, 2, {1, 1, 1, 0, 0, 0, 0}, 92}, {3, 3, {1, 1, 1, 1, 0, 0, 0}, 93},
      {5, 0, {1, 0, 0, 0, 1, 0, 0}, 90}, {5, 2, {1, 0, 0, 0, 1, 1, 0}, 92}, {5, 3, {1, 0, 0, 0, 1, 1, 1}, 93},
  };
  for (const Case& c : cases) {
    caster->spellPoints = 100;
    schoolLevel(c.level);
    std::array<int, 7> seen{};
    // Stays -1 if the queued step never runs, so a view that did not open cannot pass for one that
    // did.
    int pointsWhileOpen = -1;
    // The step is queued ahead of Escape so that it looks while the view is open. It may hold
    // references to the locals because the cast below runs it before this pass of the loop ends.
    screen.Then([&] {
      seen = {gViewWorldOpen ? 1 : 0, gViewWorld.showResourceSymbols, gViewWorld.showMineSymbols, gViewWorld.revealTerrain,
              gViewWorld.showArtifactSymbols, gViewWorld.showHeroSymbols, gViewWorld.showTownSymbols};
      pointsWhileOpen = caster->spellPoints;
    });
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    EXPECT_EQ(cast(c.spell), 0) << c.spell << " " << c.level;
    EXPECT_EQ(seen, c.seen) << c.spell << " " << c.level;
    EXPECT_EQ(pointsWhileOpen, 100) << c.spell << " " << c.level;
    EXPECT_EQ(caster->spellPoints, c.pointsAfter) << c.spell << " " << c.level;
    EXPECT_FALSE(gViewWorldOpen);
  }
}

// Each step changes one condition to reach the next refusal. The points, movement and position are
// checked once at the end, so they cover all the casts together.
TEST_F(AdventureSpells, PortalRefusalsPayNothing) {
  caster->movementLeft = 500;
  EXPECT_EQ(cast(9), 125) << "no team town";
  town& own = addTown(0, 1, 30, 30);
  caster->flags |= kHeroInBoat;
  EXPECT_EQ(cast(9), 136) << "in a boat";
  caster->flags &= ~kHeroInBoat;
  // Below level 2 the portal considers the nearest town alone, and a visitor there refuses the
  // cast. A free town has -1 here.
  own.visitingHero = 5;
  EXPECT_EQ(cast(9), 124) << "the nearest town has a visitor";
  // From level 2 a visited town is left out of the list instead of causing a refusal, so the same
  // town now gives an empty list and the answer 0, not 124.
  schoolLevel(2);
  pickPortalTown(-1);
  EXPECT_EQ(cast(9), 0) << "the list holds no town without a visitor: nothing";
  EXPECT_TRUE(listed.empty());
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(caster->spellPoints, 100);
  EXPECT_EQ(caster->movementLeft, 500);
  EXPECT_EQ(at(*caster), std::make_pair(20, 20));
}

// From advanced level on the portal lists the team's towns without a
// visitor, in the towns' order, and takes the hero to the one picked;
// Cancel leaves it where it is and pays nothing.
TEST_F(AdventureSpells, ThePortalListsTheTeamsFreeTownsAndGoesToThePickedOne) {
  // Visited is left out for its visitor and Enemy for its owner. First and Second remain as rows 0
  // and 1, so picking row 1 leads to (10, 36).
  const struct {
    const char* name;
    int owner, x, y, visitor;
  } towns[] = {{"Visited", 1, 30, 30, 5}, {"First", 1, 35, 30, -1}, {"Enemy", 2, 35, 35, -1}, {"Second", 1, 10, 36, -1}};
  for (const auto& each : towns) {
    town& place = addTown(0, each.owner, each.x, each.y);
    place.visitingHero = static_cast<int8_t>(each.visitor);
    std::snprintf(place.name, sizeof place.name, "%s", each.name);
  }
  caster->movementLeft = 500;
  schoolLevel(2);
  // Cancel comes first, so the same hero, unmoved and with nothing paid, can cast again below.
  pickPortalTown(-1);
  EXPECT_EQ(cast(9), 0);
  EXPECT_EQ(at(*caster), std::make_pair(20, 20));
  EXPECT_EQ(caster->spellPoints, 100);
  pickPortalTown(1);
  EXPECT_EQ(cast(9), 0);
  EXPECT_EQ(listed, (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(at(*caster), std::make_pair(10, 36));
  EXPECT_EQ(caster->spellPoints, 92);
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(AdventureSpells, TheDimensionDoorJumpsCostsAndCountsItsCasts) {
  schoolLevel(3);
  // Fewer points than a jump normally takes: the jump is still allowed and uses up what is left,
  // down to 0. Only a hero with no movement at all is refused.
  caster->movementLeft = 100;
  aimAt(23, 21);
  EXPECT_EQ(cast(8), 0);
  EXPECT_EQ(at(*caster), std::make_pair(23, 21)) << "a hero with 100 points left still jumps";
  EXPECT_EQ(caster->movementLeft, 0);
  EXPECT_EQ(caster->spellPoints, 93);
  EXPECT_EQ(caster->dimensionDoorCasts, 1);
  EXPECT_EQ(cast(8), 126) << "no movement left";

  caster->movementLeft = 1000;
  // Three casts reach the limit SetUp gave for level 3. The refusal comes before the target pop-up
  // opens, so no click is queued for it.
  caster->dimensionDoorCasts = 3;
  EXPECT_EQ(cast(8), 339) << "effect[3] casts a day";

  // A jump onto water from land does not happen but still costs.
  caster->dimensionDoorCasts = 0;
  schoolLevel(1);
  water(25, 21);
  // The pop-up accepts the water cell, and only the jump itself fails, with text 71. The cast is
  // paid as usual: 1000 - 300 = 700 movement, 93 - 9 = 84 spell points and one cast counted.
  aimAt(25, 21);
  EXPECT_EQ(cast(8), 71);
  EXPECT_EQ(at(*caster), std::make_pair(23, 21));
  EXPECT_EQ(caster->movementLeft, 700) << "300 below expert";
  EXPECT_EQ(caster->spellPoints, 84);
  EXPECT_EQ(caster->dimensionDoorCasts, 1);

  // Escape cancels: nothing paid.
  screen.Then([this] { screen.Key(kKeyEscape); });
  EXPECT_EQ(cast(8), 0);
  EXPECT_EQ(caster->movementLeft, 700);
  EXPECT_EQ(caster->dimensionDoorCasts, 1);
}

TEST_F(AdventureSpells, BringingABoatFindsOrMakesOneNextToTheHero) {
  // The only water beside the hero, so a boat that is made must appear here.
  water(21, 20);
  schoolLevel(1);
  EXPECT_EQ(cast(0), 336) << "no boat anywhere below advanced";
  EXPECT_EQ(caster->spellPoints, 100);
  schoolLevel(2);
  EXPECT_EQ(cast(0), 0);
  // Must stop the test on failure, as the lines below read the first boat.
  ASSERT_EQ(g().CountBoats(), 1);
  EXPECT_EQ(g().boats[0].boatKind, 1) << "a made boat is of the kind its message makes";
  EXPECT_EQ(cell(21, 20).kind, kObjectBoat);
  EXPECT_EQ(caster->spellPoints, 92);

  // A boat elsewhere is brought.
  water(19, 19);
  water(30, 30);
  g().boats[0].placement.RemoveFromMap();
  g().boats[0].placement.x = g().boats[0].placement.y = 30;
  g().boats[0].placement.PlaceOnMap(kObjectBoat, 0);
  // With this cell dry again, (19, 19) is the only water next to the hero, which fixes where the
  // boat has to arrive.
  cell(21, 20).terrain = kGrassTerrain;
  EXPECT_EQ(cast(0), 0);
  EXPECT_EQ(g().boats[0].placement.x, 19) << "the first free water neighbour, north-west last";
  EXPECT_EQ(cell(30, 30).kind, 0);

  // The ground is changed while the hero is off the map, and he is then stamped on the new
  // terrain.
  caster->placement.RemoveFromMap();
  water(20, 20);
  caster->placement.PlaceOnMap(kObjectHero, 1);
  EXPECT_EQ(cast(0), 334) << "on water";

  // With 64 boats in use, none of them free for this player, none comes.
  caster->placement.RemoveFromMap();
  cell(20, 20).terrain = kGrassTerrain;
  caster->placement.PlaceOnMap(kObjectHero, 1);
  g().boats[0].placement.RemoveFromMap();
  g().boats[0].inUse = 0;
  // Each call takes one more boat slot until none is left and the answer is negative. Boat 0 was
  // given up above, so its slot is filled again too.
  while (g().CreateBoat(1, 39, 0, 0, true, 1) >= 0) {
  }
  EXPECT_EQ(g().CountBoats(), 64);
  // Noted instead of written as a number, because earlier casts in this test have already been
  // paid.
  const int points = caster->spellPoints;
  EXPECT_EQ(cast(0), 336);
  EXPECT_EQ(caster->spellPoints, points);
}

TEST_F(AdventureSpells, SpecialGroundAndIdsOutsideTheAdventureSpells) {
  // Adventure spells are 0 to 9, so these are the ids just outside both ends. They answer 0 like a
  // cast that worked; the unchanged points tell the difference.
  EXPECT_EQ(cast(-1), 0);
  EXPECT_EQ(cast(10), 0);
  EXPECT_EQ(caster->spellPoints, 100);

  // Fly and water walk already active change nothing and cost nothing.
  caster->flyLevel = 1;
  caster->waterWalkLevel = 2;
  EXPECT_EQ(cast(6), 0);
  EXPECT_EQ(cast(7), 0);
  EXPECT_EQ(caster->spellPoints, 100);
  EXPECT_EQ(caster->flyLevel, 1);
  // Flying must be inactive again, since an active flight answers 0 and the refusal in a boat
  // would not be reached.
  caster->flyLevel = -1;
  caster->flags |= kHeroInBoat;
  EXPECT_EQ(cast(6), 193);
  caster->flags &= ~kHeroInBoat;
  schoolLevel(2);
  EXPECT_EQ(cast(6), 0);
  EXPECT_EQ(caster->flyLevel, 2);
  EXPECT_EQ(caster->spellPoints, 92);
}

TEST_F(AdventureSpells, TheSpellButtonCastsTheBooksChoiceExceptOnGroundWithoutMagic) {
  // This replaces the fixture's costs with the loaded ones, which is why the last check asks only
  // for fewer than 100 points.
  ASSERT_TRUE(LoadSpellTraits());
  caster->castable[4] = 1;
  // Level 0 is a valid result of the cast, so -1 marks that nothing was cast.
  caster->spell4Level = -1;
  auto chooseDisguise = [this] {
    int slot = -1;
    {
      // A first book serves only to find the slot of spell 4. It is gone at the end of this block,
      // before CastSpellFromBook runs and the queued click lands.
      TSpellbookWindow book(*caster, nullptr, kBookFromMap, false);
      for (int s = 0; s < kSpellbookSlots; ++s) {
        if (book.GetSlotSpell(s) == 4) slot = s;
      }
    }
    ASSERT_GE(slot, 0);
    screen.Then([this, slot] {
      constexpr int kColumns[4] = {117, 203, 333, 419};
      // Six slots fill a page, two to a row. Slot 3 is on the first page, second column, second
      // row: x = 90 + 203 + 39 = 332 and y = 2 + 89 + 96 + 32 = 219.
      screen.Click(90 + kColumns[(slot / 6) * 2 + slot % 2] + 39, 2 + 89 + 96 * ((slot % 6) / 2) + 32);
    });
    manager->CastSpellFromBook();
  };
  // A garrison of subtype 1 under the hero: ground 33.
  caster->placement.RemoveFromMap();
  cell(20, 20).kind = kObjectGarrison;
  cell(20, 20).subtype = 1;
  cell(20, 20).SetFlag(kCellEntrance, true);
  caster->placement.PlaceOnMap(kObjectHero, 1);
  // Confirms the ground first; otherwise the missing cast below could have another cause.
  ASSERT_EQ(caster->GetSpecialGroundKind(), 33);
  chooseDisguise();
  EXPECT_EQ(caster->spell4Level, -1) << "nothing is cast there";
  EXPECT_EQ(caster->spellPoints, 100);

  // The same choice is repeated on plain ground. That it works here shows that the ground, not the
  // click, stopped the first one.
  caster->placement.RemoveFromMap();
  cell(20, 20).kind = 0;
  cell(20, 20).subtype = 0;
  cell(20, 20).SetFlag(kCellEntrance, false);
  caster->placement.PlaceOnMap(kObjectHero, 1);
  chooseDisguise();
  EXPECT_EQ(caster->spell4Level, 0);
  EXPECT_LT(caster->spellPoints, 100);
}

TEST_F(AdventureSpells, TheScuttleTargetMustNameABoatInUse) {
  // The cell claims to hold boat 7, but no such boat was created. The pop-up accepts the cell by
  // its kind; the cast then reports to stderr and sinks nothing.
  entrance(22, 20, kObjectBoat, 7);
  water(22, 20);
  aimAt(22, 20);
  testing::internal::CaptureStderr();
  EXPECT_EQ(cast(1), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(cell(22, 20).kind, kObjectBoat) << "nothing sinks";

  // The made-up boat is cleared away before a real one is put on the same cell. Both casts answer
  // 0, so the cell and the boat's use flag tell them apart.
  cell(22, 20).kind = 0;
  cell(22, 20).SetFlag(kCellEntrance, false);
  const int index = g().CreateBoat(22, 20, 0, -1, true, 1);
  ASSERT_GE(index, 0);
  aimAt(22, 20);
  EXPECT_EQ(cast(1), 0);
  EXPECT_EQ(g().boats[static_cast<size_t>(index)].inUse, 0);
  EXPECT_NE(cell(22, 20).kind, kObjectBoat);
}

TEST(HeroTeleportMessage, TheTeleportTravelsInTwentyFourBytes) {
  heroTeleportMessage sent;
  sent.heroId = 5;
  // The point is packed with x from bit 0, y from bit 10 and the level from bit 20: 10 + 20 * 1024
  // + 1048576 = 0x10500A, sent low byte first as 0A 50 10.
  sent.to = mapPoint::Pack(10, 20, 1);
  ByteWriter payload;
  sent.write(payload);
  const netMessagePtr message = MakeNetMessage(kMessageHeroTeleport, payload.data());
  // The type 0x041B is 1051, low byte first. The total of 24 is the 20 bytes of header plus 4 of
  // payload: the hero's id and three bytes of point.
  const std::vector<uint8_t> expected = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x1B, 0x04, 0, 0,
                                         24,   0,    0,    0,    0, 0, 0, 0, 5,    0x0A, 0x50, 0x10};
  EXPECT_EQ(NetMessageBytes(*message), expected);
  heroTeleportMessage received;
  ByteReader reader(std::span<const uint8_t>(expected).subspan(netMessage::kHeaderSize));
  ASSERT_TRUE(received.read(reader));
  EXPECT_EQ(received.heroId, 5);
  EXPECT_EQ(received.to, sent.to);
  // Three bytes are one fewer than the payload needs, so reading must fail instead of giving a
  // partial hero or target.
  ByteReader shortReader(std::span<const uint8_t>(expected).subspan(netMessage::kHeaderSize, 3));
  EXPECT_FALSE(heroTeleportMessage{}.read(shortReader));
}

using Teleport = AdventureSpells;

// The first flag after the pointer marks a remote teleport and the last one a replay. The three
// moves follow on from each other, each starting where the one before ended.
TEST_F(Teleport, ALocalTeleportRecordsOnceARemoteOrReplayedOneNever) {
  const size_t before = records();
  manager->TeleportHero(*caster, mapPoint::Pack(25, 25, 0), nullptr, false, true, false);
  EXPECT_EQ(at(*caster), std::make_pair(25, 25));
  // Must stop the test if no record was added, as the next line reads the last one.
  ASSERT_EQ(records(), before + 1);
  EXPECT_EQ(gGame->eventRecords.back()->Kind(), 2);

  const size_t afterLocal = records();
  // A remote one: the hero is stamped at the target, the view stays where
  // the hero was.
  const mapPoint view = manager->viewPos;
  manager->TeleportHero(*caster, mapPoint::Pack(5, 30, 0), nullptr, true, true, false);
  EXPECT_EQ(records(), afterLocal);
  EXPECT_EQ(manager->viewPos, view);
  EXPECT_EQ(cell(5, 30).kind, kObjectHero);
  EXPECT_EQ(cell(25, 25).kind, 0);

  manager->TeleportHero(*caster, mapPoint::Pack(26, 25, 0), nullptr, false, false, true);
  EXPECT_EQ(records(), afterLocal) << "replayed";
  EXPECT_EQ(at(*caster), std::make_pair(26, 25));
}

TEST_F(Teleport, AReceivedTeleportMovesTheHeroWithoutRecording) {
  // The message below carries the colour of the player whose turn it is. The global is set back at
  // the end for the tests that follow.
  gNetTurnPlayer = 1;
  caster->placement.PlaceOnMap(kObjectHero, 1);
  const size_t before = records();
  CAdvMgrNetMsgHandler handler;
  // Hero 1, then the packed point: 0x2008 is 8 + 8 * 1024, so the target is (8, 8) on level 0.
  netMessagePtr received = MakeNetMessage(kMessageHeroTeleport, std::vector<uint8_t>{1, 0x08, 0x20, 0x00});
  received->colour = 1;
  testing::internal::CaptureStderr();
  handler.HandleMessage(std::move(received));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(at(*caster), std::make_pair(8, 8));
  EXPECT_EQ(cell(8, 8).kind, kObjectHero);
  EXPECT_EQ(records(), before);
  gNetTurnPlayer = 0;
}

// In a network game that broadcasts its moves, only a teleport made here
// goes out: one 1051 of 24 bytes to the other machines. The replay of it
// and a teleport another machine reported are this machine's news alone.
TEST_F(Teleport, OnlyALocalTeleportSendsItsMessage) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  // Take hands over what was sent and empties it. Dropping the messages of the setup here makes
  // the counts below start from nothing.
  network.Take();
  const size_t before = records();
  manager->TeleportHero(*caster, mapPoint::Pack(25, 25, 0), nullptr, false, true, false);
  EXPECT_EQ(at(*caster), std::make_pair(25, 25));
  EXPECT_EQ(records(), before + 1);
  const std::vector<netMessage> sent = network.Take();
  ASSERT_EQ(sent.size(), 1u) << "a local teleport";
  // The header carries this machine's colour and network id as the
  // messenger sends it, then type 1051 and total 24, uncompressed; hero 1
  // and (25, 25) on level 0 packed.
  ByteWriter header;
  header.i32(gOwnPlayerIndex);
  header.i32(gOwnNetId.load());
  std::vector<uint8_t> expected = header.data();
  // The target (25, 25) packs to 25 + 25 * 1024 = 0x6419, hence 19 64 00 after the hero's id.
  expected.insert(expected.end(), {0x1B, 0x04, 0, 0, 24, 0, 0, 0, 0, 0, 0, 0, 1, 0x19, 0x64, 0x00});
  EXPECT_EQ(NetMessageBytes(sent[0]), expected);

  const size_t afterLocal = records();
  // The hero already stands at the target, so the position cannot reveal an extra teleport; the
  // unchanged record count and the empty network are what matter.
  ReplayEventRecords(*manager, g());
  EXPECT_EQ(at(*caster), std::make_pair(25, 25));
  EXPECT_EQ(records(), afterLocal);
  EXPECT_TRUE(network.Take().empty()) << "the replay";

  manager->TeleportHero(*caster, mapPoint::Pack(5, 30, 0), nullptr, true, true, false);
  EXPECT_EQ(at(*caster), std::make_pair(5, 30));
  EXPECT_TRUE(network.Take().empty()) << "a remote teleport";

  gNetTurnPlayer = 1;
  CAdvMgrNetMsgHandler handler;
  netMessagePtr received = MakeNetMessage(kMessageHeroTeleport, std::vector<uint8_t>{1, 0x08, 0x20, 0x00});
  received->colour = 1;
  handler.HandleMessage(std::move(received));
  gNetTurnPlayer = 0;
  EXPECT_EQ(at(*caster), std::make_pair(8, 8));
  EXPECT_EQ(records(), afterLocal);
  EXPECT_TRUE(network.Take().empty()) << "a received teleport";
}

// The pop-ups' target tests, result and pointer.
using TargetPopups = AdventureSpells;

TEST_F(TargetPopups, ValidCellsCloseWithOneEscapeAndTheNetworkWithZero) {
  cell(12, 12).SetFlag(kCellBlocked, true);
  entrance(13, 12, kObjectBoat, 0);
  struct Case {
    const char* name;
    bool door;
    int x, y;
    int result;
  };
  const Case cases[] = {{"door on open ground", true, 14, 12, 1},
                        {"boat's entrance for the scuttle", false, 13, 12, 1}};
  for (const Case& c : cases) {
    aimAt(c.x, c.y);
    TDimensionDoorWindow door;
    TSkuttleBoatWindow scuttle;
    // Both windows exist in every pass, but only the chosen one is run. The cast gives both
    // branches the base type, so the reference binds to the window itself and not to a copy.
    TMapTargetWindow& popup = c.door ? static_cast<TMapTargetWindow&>(door) : scuttle;
    EXPECT_EQ(RunMapTargetWindow(popup), c.result) << c.name;
    EXPECT_EQ(gMouseManager->GetFrame(), c.door ? kDimensionDoorPointer : kScuttleBoatPointer) << c.name;
  }
  screen.Then([this] { screen.Key(kKeyEscape); });
  TDimensionDoorWindow escaped;
  EXPECT_EQ(RunMapTargetWindow(escaped), 0);

  uiEvent event;
  TSkuttleBoatWindow closed;
  // Set as if the pointer were over a valid cell. Closing for the network must replace it with 0,
  // so the caller sees a cancel and not a chosen target.
  gWindowManager->modalResult = 1;
  EXPECT_EQ(closed.CloseForNetwork(&event), kEventAct);
  EXPECT_EQ(gWindowManager->modalResult, 0);
  EXPECT_EQ(event.subtype, kCommandClose);
}

// The pop-up shows its target pointer from its first event, before the
// pointer moves, over every cell of the map (a click closes it only on a
// valid one), and the plain pointer off the map.
TEST_F(TargetPopups, TheTargetPointerShowsAtOnceOverEveryCell) {
  cell(12, 12).SetFlag(kCellBlocked, true);
  // The pointer is parked on a blocked cell before the window opens, so no move inside the pop-up
  // can be what sets the target pointer.
  pointerTo(8 + (12 - manager->viewPos.x()) * 32 + 16, 8 + (12 - manager->viewPos.y()) * 32 + 16);
  // Starts from the plain pointer, so that the frame read later must come from the pop-up.
  gMouseManager->SetPointer(0, 1);
  int atOnce = -1, result = -1, offTheMap = -1;
  screen.KeyUp('q');  // any first event that is no move
  screen.Then([&] {
    atOnce = gMouseManager->GetFrame();
    result = gWindowManager->modalResult;
  });
  screen.MoveTo(700, 300);
  screen.Then([&] { offTheMap = gMouseManager->GetFrame(); });
  screen.Key(kKeyEscape);
  TSkuttleBoatWindow scuttle;
  EXPECT_EQ(RunMapTargetWindow(scuttle), 0);
  EXPECT_EQ(atOnce, kScuttleBoatPointer) << "over a cell that is no boat, before any move";
  EXPECT_EQ(result, 0) << "a click there would not close it";
  EXPECT_EQ(offTheMap, 0);
}

TEST_F(TargetPopups, MovingWithinACellTestsNothingAgainAndLeavingTheViewResets) {
  TDimensionDoorWindow door;
  cell(12, 12).SetFlag(kCellBlocked, true);
  // Events go straight to the window without running it, so the modal result can be read and
  // changed between two moves.
  auto move = [&](int px, int py) {
    uiEvent event;
    event.type = kEventMouseMove;
    event.subtype = event.x = px;
    event.itemId = event.y = py;
    door.HandleMessage(&event);
  };
  // Starts 4 pixels inside the cell. The later move adds 8 and reaches 12 of 32, which is still
  // the same cell.
  const int px = 8 + (14 - manager->viewPos.x()) * 32 + 4, py = 8 + (12 - manager->viewPos.y()) * 32 + 4;
  move(px, py);
  EXPECT_EQ(gWindowManager->modalResult, 1);
  // A marker that differs from both 0 and 1: a new test of the cell would overwrite it.
  gWindowManager->modalResult = 7;
  move(px + 8, py + 8);
  EXPECT_EQ(gWindowManager->modalResult, 7) << "the same cell is not tested again";
  move(700, 300);
  EXPECT_EQ(gWindowManager->modalResult, 0) << "outside the map view";
  uiEvent click = MakeCommand(kCommandPressed, 0);
  EXPECT_EQ(door.HandleMessage(&click), kEventTaken) << "a click with result 0 does not close";
}

}  // namespace
