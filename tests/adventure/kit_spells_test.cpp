// The kit's spells map as its player casts there: the first hero, an
// expert of every school wearing the books, jumps next to the lake with
// the dimension door, brings the lake's near boat beside it, sinks the far
// one and travels by town portal to the player's second town; the spell
// button opens the book and a spell chosen there is cast.
#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/popups/spellbook_window.h"
#include "game/shell/key_symbols.h"
#include "game/state/owned_objects.h"
#include "game/town/screens/town_gate_window.h"
#include "game/town/town_record.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

using namespace adventure_testing;

namespace {

class KitSpells : public KitGame {
 public:
  KitSpells() : KitGame("spells.qzm") {}

  void SetUp() override {
    KitGame::SetUp();
    ResetSpellbookState();
  }
  // Clicks the map cell inside the target pop-up that the next cast runs.
  void aimAt(int x, int y) {
    screen.Then([this, x, y] {
      const int px = 8 + (x - manager->viewPos.x()) * 32 + 16, py = 8 + (y - manager->viewPos.y()) * 32 + 16;
      screen.MoveTo(px, py);
      screen.Click(px, py);
    });
  }
  mapCell& cell(int x, int y) { return *g().map.CellAt(x, y, 0); }
  boat* boatAt(int x, int y) {
    for (boat& each : g().boats) {
      if (each.inUse && each.placement.x == x && each.placement.y == y) return &each;
    }
    return nullptr;
  }
};

TEST_F(KitSpells, TheHeroJumpsBringsABoatSinksAnotherAndTravelsToItsSecondTown) {
  hero& caster = *visitor;
  for (int spell = 0; spell < 10; ++spell) EXPECT_EQ(caster.castable[spell], 1) << spell;
  for (int skill = 14; skill <= 17; ++skill) EXPECT_EQ(caster.skillLevel[skill], 3);
  ASSERT_GT(caster.spellPoints, 40);
  // The crossing's gate is two columns east and two rows up of the hero.
  const int gx = caster.placement.x + 2, gy = caster.placement.y - 2;
  boat* near = boatAt(gx - 11, gy + 3);
  boat* far = boatAt(gx - 15, gy + 4);
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);

  aimAt(gx - 10, gy + 3);
  EXPECT_EQ(manager->CastAdventureSpell(8), 0);
  EXPECT_EQ(caster.placement.x, gx - 10);
  EXPECT_EQ(caster.placement.y, gy + 3);

  EXPECT_EQ(manager->CastAdventureSpell(0), 0);
  EXPECT_EQ(boatAt(gx - 11, gy + 4), near) << "the first free water to the south-west";
  EXPECT_EQ(cell(gx - 11, gy + 4).kind, kObjectBoat);

  aimAt(gx - 15, gy + 4);
  EXPECT_EQ(manager->CastAdventureSpell(1), 0);
  EXPECT_EQ(far->inUse, 0);
  EXPECT_NE(cell(gx - 15, gy + 4).kind, kObjectBoat);

  const town* second = nullptr;
  int listed = 0;
  for (const town& each : g().towns) {
    if (each.owner == 0 && each.visitingHero == -1) second = &each, ++listed;
  }
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(listed, 1) << "the portal's list holds the second town alone";
  // The expert picks it in the portal's list: its row, then OK.
  screen.Then([] {
    // The row pressed as the window's list takes it.
    uiEvent press{};
    press.type = kEventCommand;
    press.subtype = kCommandPressed;
    press.itemId = kGateFirstRow + 0;
    if (gTownGateWindow) gTownGateWindow->HandleMessage(&press);
  });
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  EXPECT_EQ(manager->CastAdventureSpell(9), 0);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(caster.placement.x, second->x);
  EXPECT_EQ(caster.placement.y, second->y);
}

TEST_F(KitSpells, TheSpellButtonCastsTheSpellChosenInTheBook) {
  hero& caster = *visitor;
  caster.spell4Level = -1;
  const int points = caster.spellPoints;
  // The book opens on the adventure spells of every school: the slot of
  // the disguise, which says nothing, is clicked.
  int slot = -1;
  {
    TSpellbookWindow book(caster, nullptr, kBookFromMap, false);
    EXPECT_EQ(book.GetSpellKind(), kShowAdventureSpells);
    for (int s = 0; s < kSpellbookSlots; ++s) {
      if (book.GetSlotSpell(s) == 4) slot = s;
    }
  }
  ASSERT_GE(slot, 0);
  screen.Then([&] {
    constexpr int kColumns[4] = {117, 203, 333, 419};
    screen.Click(90 + kColumns[(slot / 6) * 2 + slot % 2] + 39, 2 + 89 + 96 * ((slot % 6) / 2) + 32);
  });
  uiEvent press = MakeCommand(kCommandClicked, kAdvItemCastSpell);
  bool stop = false;
  manager->HandleButton(&press, &stop);
  EXPECT_EQ(caster.spell4Level, 3) << "the disguise at expert";
  EXPECT_EQ(caster.spellPoints, points - caster.GetSpellCost(4, nullptr, false));
}

}  // namespace
