// The combat window on the kit's screen with a fake clock: the status line
// and the combat log (joined and split lines, hover texts held back, the
// log's expiry, scrolling), the chat entry and the chat commands, the
// panel's buttons at a turn's start, the placement bar's replacement, and
// the stacks' count boxes and drawing.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_globals.h"
#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/town/town_record.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/combat/bare_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a real combat window over a bare battle and reads back what it stored or drew. The
// fixture builds the window, registers it with the window manager and hands the battle a plain
// pointer to it. Tests then push texts, key events or battle fields in at one end and check log
// lines, widget flags, hues and pixels at the other. Preferences, the game pointer and the
// multiplayer mode are globals, so a test that changes one must put it back or leave that to the
// destructor.
class CombatWindowTest : public ::testing::Test {
 protected:
  CombatWindowTest() {
    savedPreferences_ = gPreferences;
    // The log takes no text in a hidden battle, so quick combat is switched off whatever the saved
    // preferences hold.
    gPreferences.quickCombat = 0;
    for (const TextTableInfo& table : kTextTableFiles) table.load();
    battle().windowReady = 1;
    // The second argument picks the bottom bar: false gives the control bar, true the placement
    // bar.
    window = std::make_unique<TCombatWindow>(battle(), false);
    // The manager and the battle get raw pointers while the fixture keeps ownership, so both must
    // let go before the window is destroyed.
    gWindowManager->AddWindow(window.get(), -1, false);
    battle().combatWindow = window.get();
  }
  ~CombatWindowTest() override {
    // Both borrowed pointers are withdrawn before reset() frees the window. The members outlive
    // this body, so the battle and the screen are still there while it runs.
    battle().combatWindow = nullptr;
    gWindowManager->RemoveWindow(window.get());
    window.reset();
    gPreferences = savedPreferences_;
  }

  combatManager& battle() { return bare.manager(); }

  uiEvent key(int symbol) {
    uiEvent event{};
    event.type = kEventKeyDown;
    event.subtype = symbol;
    return event;
  }

  // Members are built in this order and destroyed in reverse: screen and battle exist before the
  // constructor body creates the window.
  testing_support::ScreenHarness screen;
  testing_support::bareBattle bare;
  std::unique_ptr<TCombatWindow> window;

 private:
  preferences savedPreferences_;
};

TEST_F(CombatWindowTest, LogLinesJoinOrSplit) {
  // The second argument sends the text to the log, the third forces it over a log text still
  // showing. Two short halves fit on one line, so the newline becomes a space.
  window->SetStatusText("short\nline", true, false);
  ASSERT_EQ(window->LogLines().size(), 1u);
  EXPECT_EQ(window->LogLines()[0], "short line");
  EXPECT_EQ(window->LogShown(), 1);
  EXPECT_EQ(window->StatusText(), "short line");

  // 60 and 50 characters are too long to join, so the newline splits them into two log entries.
  // With the earlier line the log holds 1 + 2 = 3, of which the last two are shown.
  const std::string first(60, 'm');
  const std::string second(50, 'w');
  window->SetStatusText(first + "\n" + second, true, false);
  ASSERT_EQ(window->LogLines().size(), 3u);
  EXPECT_EQ(window->LogLines()[1], first);
  EXPECT_EQ(window->LogLines()[2], second);
  EXPECT_EQ(window->LogShown(), 2);
  EXPECT_EQ(window->StatusText(), first + "\n" + second);

  // Nothing reaches the log of a hidden battle or one that has ended.
  battle().battleOver = 1;
  window->SetStatusText("late", true, false);
  EXPECT_EQ(window->LogLines().size(), 3u);
}

TEST_F(CombatWindowTest, HoverTextsWaitForTheLog) {
  window->SetStatusText("hover", false, false);
  EXPECT_EQ(window->StatusText(), "hover");
  window->SetStatusText("struck", true, false);
  // The clock moves on by 1000, which is not enough to expire "struck", so the next hover text is
  // dropped.
  testing_support::ScreenHarness::Advance(1000);
  window->SetStatusText("dropped", false, false);
  EXPECT_EQ(window->StatusText(), "struck");
  // Forcing changes only the status text; the log line still counts as shown, as the check after
  // ExpireLog proves.
  window->SetStatusText("forced", false, true);
  EXPECT_EQ(window->StatusText(), "forced");
  window->ExpireLog();
  EXPECT_EQ(window->LogShown(), 1);
  // The log text is now 1000 + 2000 = 3000 old and expires. Expiry blanks the status line even
  // though the forced text had replaced the log's, and hover texts are accepted again.
  testing_support::ScreenHarness::Advance(2000);
  window->ExpireLog();
  EXPECT_EQ(window->LogShown(), 0);
  EXPECT_EQ(window->StatusText(), "");
  window->SetStatusText("shown again", false, false);
  EXPECT_EQ(window->StatusText(), "shown again");
}

TEST_F(CombatWindowTest, ScrollingStopsAtBothEnds) {
  window->SetStatusText("only", true, false);
  // One line leaves nowhere to scroll, so both directions stay at 0.
  window->ScrollLog(1);
  EXPECT_EQ(window->FirstLogLine(), 0);
  window->ScrollLog(-1);
  EXPECT_EQ(window->FirstLogLine(), 0);
  // Separate calls are not joined, however short. Five lines with two visible put the first
  // visible one at 5 - 2 = 3.
  for (const char* line : {"b", "c", "d", "e"}) window->SetStatusText(line, true, false);
  EXPECT_EQ(window->FirstLogLine(), 3);
  // Three steps would reach the top; the other three must change nothing. The same surplus tests
  // the bottom end below.
  for (int i = 0; i < 6; ++i) window->ScrollLog(-1);
  EXPECT_EQ(window->FirstLogLine(), 0);
  EXPECT_EQ(window->StatusText(), "only\nb");
  for (int i = 0; i < 6; ++i) window->ScrollLog(1);
  EXPECT_EQ(window->FirstLogLine(), 3);
  // The arrow keys scroll too.
  uiEvent up = key(273);
  // The key goes in through the battle, which has to find the window by its combatWindow pointer;
  // one step up takes 3 to 2.
  battle().HandleHumanInput(&up);
  EXPECT_EQ(window->FirstLogLine(), 2);
}

TEST_F(CombatWindowTest, TabOpensTheChatEntryOnlyWhileInactive) {
  CCombatChatEdit& entry = *window->chatEntry;
  uiEvent other = key('x');
  EXPECT_EQ(entry.HandleKey(&other), kEventNotTaken);
  EXPECT_FALSE(entry.IsChatActive());
  // The hidden entry still gets the window's keys: Tab opens it.
  ASSERT_FALSE(entry.IsVisible());
  uiEvent tab = key(kKeyTab);
  // Sent to the window rather than to the entry, to show that the key is passed on to a hidden
  // widget.
  EXPECT_EQ(window->SendMessage(&tab), kEventTaken);
  EXPECT_TRUE(entry.IsChatActive());
  // The status line is hidden while the entry is open and comes back when Escape closes it.
  EXPECT_EQ(window->panel->statusWidget->flags & kWidgetVisible, 0);
  // Open, Tab is an ordinary key of the entry.
  uiEvent again = key(kKeyTab);
  entry.HandleKey(&again);
  EXPECT_TRUE(entry.IsChatActive());
  uiEvent escape = key(kKeyEscape);
  EXPECT_EQ(entry.HandleKey(&escape), kEventTaken);
  EXPECT_FALSE(entry.IsChatActive());
  EXPECT_NE(window->panel->statusWidget->flags & kWidgetVisible, 0);
}

TEST_F(CombatWindowTest, ChatCommandsOfSinglePlayerBattles) {
  // Three enemy stacks in column 10, on rows 1, 3 and 5, so that a command has to clear more than
  // one.
  for (int i = 0; i < 3; ++i) bare.place(1, i, HexFromColumnRow(10, 2 * i + 1), 3, 0, false);
  bare.place(0, 0, HexFromColumnRow(3, 5), 3, 0, true);
  battle().controllingSide = 0;

  // In a hot-seat game a typed line is only a line.
  gMultiplayerMode = kMultiplayerHotSeat;
  window->chatEntry->SetText("smitethefoes");
  window->chatEntry->SendToAll();
  EXPECT_TRUE(battle().stacks[1][0].IsInBattle());
  gMultiplayerMode = kMultiplayerSingle;

  std::string typed = "not a command";
  // The text is passed by reference: an unknown line comes back unchanged, a command is replaced
  // by its reply, here general text 261.
  CheckChatCommand(battle(), typed);
  EXPECT_EQ(typed, "not a command");
  typed = "smitethefoes";
  CheckChatCommand(battle(), typed);
  EXPECT_EQ(typed, GeneralTextOrEmpty(261));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(battle().stacks[1][i].IsInBattle()) << i;
  EXPECT_TRUE(battle().stacks[0][0].IsInBattle());

  auto world = std::make_unique<game>();
  // The commands mark their use in the game record, which is checked at the end; the global is
  // cleared there before the record is freed.
  gGame = world.get();
  hero leader;
  battle().heroes[0] = &leader;
  typed = "tomeofallmagic";
  CheckChatCommand(battle(), typed);
  EXPECT_EQ(leader.spellPoints, 999);
  // This one removes the controlling side's own stack, where the earlier command spared it and
  // removed the enemy's.
  typed = "yieldthefield";
  CheckChatCommand(battle(), typed);
  EXPECT_FALSE(battle().stacks[0][0].IsInBattle());
  EXPECT_EQ(gGame->chatCommandUsed, 1);
  gGame = nullptr;
}

TEST_F(CombatWindowTest, PanelAtATurnsStart) {
  hero leaders[2];
  bare.place(0, 0, HexFromColumnRow(3, 5), 3, 0, true);
  bare.place(1, 0, HexFromColumnRow(12, 5), 3, 0, false);
  battle().controllingSide = 0;
  battle().isLocalHuman[0] = 1;
  battle().isHuman[0] = 1;
  // Enabled, or shaded (drawn so, and out of the mouse's and the keys'
  // reach): never half of it.
  auto enabled = [&](int id) {
    widget* w = window->FindWidget(id);
    // A missing widget counts as not enabled.
    if (!w) return false;
    const bool shaded = (w->flags & kWidgetShaded) != 0;
    // The two flags must agree: a button drawn shaded but still clickable, or the reverse, fails
    // here for whichever button is asked about.
    EXPECT_EQ(shaded, (w->flags & kWidgetNoHitTest) != 0) << id;
    return !shaded;
  };
  battle().UpdatePointerForTurn();
  EXPECT_FALSE(enabled(kCombatItemSurrender));  // no heroes
  EXPECT_FALSE(enabled(kCombatItemRetreat));
  EXPECT_FALSE(enabled(kCombatItemCast));
  EXPECT_TRUE(enabled(kCombatItemAutoCombat));
  EXPECT_TRUE(enabled(kCombatItemWait));

  battle().heroes[0] = &leaders[0];
  battle().heroes[1] = &leaders[1];
  auto world = std::make_unique<game>();
  gGame = world.get();
  // Artifact 0 is the spell book. In the backpack it must not enable casting; only the worn slot
  // counts.
  ASSERT_TRUE(leaders[0].AddToBackpack({0, -1}, -1));
  battle().UpdatePointerForTurn();
  EXPECT_TRUE(enabled(kCombatItemSurrender));
  EXPECT_TRUE(enabled(kCombatItemRetreat));
  EXPECT_FALSE(enabled(kCombatItemCast)) << "the spell book only in the backpack";
  // The book is moved by hand, so the slot and the count are both cleared to keep the backpack
  // consistent.
  leaders[0].backpack[0] = artifactEntry{};
  leaders[0].backpackCount = 0;
  leaders[0].doll[hero::kSpellBookSlot] = artifactEntry{0, -1};
  battle().UpdatePointerForTurn();
  EXPECT_TRUE(enabled(kCombatItemCast)) << "the spell book worn";
  // Three conditions change before a single refresh, and cast, wait and auto combat must all come
  // out shaded.
  battle().heroCastThisRound[0] = 1;
  battle().waitingPass = 1;
  battle().isHuman[1] = 1;
  battle().UpdatePointerForTurn();
  EXPECT_FALSE(enabled(kCombatItemCast));
  EXPECT_FALSE(enabled(kCombatItemWait));
  EXPECT_FALSE(enabled(kCombatItemAutoCombat));
  window->Redraw(false);
  // Compares the bottom strip, from y 556 to 600 across 800 pixels; an empty result means a match.
  EXPECT_EQ(screen.CompareWithGolden("panel_shaded_buttons.png", 0, 556, 800, 44), "");

  // A town's defender may neither retreat nor surrender.
  town defended{};
  battle().town = &defended;
  // Side 1 is the defender, so the town set above now belongs to the side whose turn it is.
  battle().controllingSide = 1;
  battle().isLocalHuman[1] = 1;
  battle().UpdatePointerForTurn();
  EXPECT_FALSE(enabled(kCombatItemSurrender));
  EXPECT_FALSE(enabled(kCombatItemRetreat));
  for (const int keySymbol : {static_cast<int>('r'), static_cast<int>('s')}) {
    uiEvent down = key(keySymbol);
    // The manager would turn a live button's shortcut into a command event in place, so the
    // event's type is read after sending.
    gWindowManager->SendEvent(&down);
    EXPECT_NE(down.type, kEventCommand) << "a shaded button takes no key: " << static_cast<char>(keySymbol);
  }
  battle().town = nullptr;
  gGame = nullptr;
}

TEST_F(CombatWindowTest, PlacementBarGivesWayToTheControlBar) {
  battle().combatWindow = nullptr;
  gWindowManager->RemoveWindow(window.get());
  // The new window is built before the assignment destroys the old one, which is why the old one
  // was unhooked from battle and manager first.
  window = std::make_unique<TCombatWindow>(battle(), true);
  gWindowManager->AddWindow(window.get(), -1, false);
  battle().combatWindow = window.get();
  EXPECT_NE(window->FindWidget(kCombatItemPlacementDone), nullptr);
  // The placement bar has no status line, so this pointer is null until the control bar takes
  // over.
  EXPECT_EQ(window->panel->statusWidget, nullptr);
  EXPECT_NE(window->FindWidget(kCombatItemWait)->flags & kWidgetShaded, 0);
  window->Redraw(false);
  EXPECT_EQ(screen.CompareWithGolden("placement_bar.png", 0, 556, 800, 44), "");
  // The swap happens inside the same window: the Done button goes, the status line appears and
  // Wait is usable without a turn refresh.
  window->ReplacePanelWithControlBar();
  EXPECT_EQ(window->FindWidget(kCombatItemPlacementDone), nullptr);
  ASSERT_NE(window->panel->statusWidget, nullptr);
  EXPECT_EQ(window->FindWidget(kCombatItemWait)->flags & kWidgetShaded, 0);
}

TEST_F(CombatWindowTest, CountBoxes) {
  combatStack& small = bare.place(0, 0, HexFromColumnRow(4, 5), 3, 0, true);
  combatStack& large = bare.place(0, 1, HexFromColumnRow(4, 7), 3, kStackTwoHex, true);
  int sx = 0, sy = 0, lx = 0, ly = 0;
  small.GetCountBoxOffset(&sx, &sy);
  large.GetCountBoxOffset(&lx, &ly);
  // Offsets are relative to the stack, so the differing rows do not matter; the second hex moves
  // the box 44 pixels further forward.
  EXPECT_EQ(lx - sx, 44);
  EXPECT_EQ(sy, -15);
  // Blocked in front: over the stack itself.
  battle().hexes[small.hex + 1].features |= kHexBlocked;
  int bx = 0, by = 0;
  small.GetCountBoxOffset(&bx, &by);
  EXPECT_EQ(bx, sx - 37);
  combatStack& left = bare.place(1, 0, HexFromColumnRow(12, 5), 3, 0, false);
  left.GetCountBoxOffset(&bx, &by);
  EXPECT_EQ(bx, -52);
  EXPECT_EQ(by, -30);

  // Without spells the hue is 0.75; a balance of -1 gives 0 and +1 about a third.
  EXPECT_FLOAT_EQ(CountBoxHue(small), 0.75f);
  small.spellDuration[kSpellSlow] = 2;  // hostile
  EXPECT_FLOAT_EQ(small.GetSpellBalance(), -1.0f);
  EXPECT_NEAR(CountBoxHue(small), 0.0f, 1e-4);
  // Slow is taken off first, so the balance counts bloodlust alone.
  small.spellDuration[kSpellSlow] = 0;
  small.spellDuration[kSpellBloodlust] = 2;  // friendly
  EXPECT_FLOAT_EQ(small.GetSpellBalance(), 1.0f);
  EXPECT_NEAR(CountBoxHue(small), 0.3334f, 1e-3);
}

// A stack walking in a group without frames takes no step and draws
// nothing. The hover shade keeps what it covers in its nineteen slots: a
// longer list shades its first nineteen hexes, the next shade puts the
// field back under the old ones, and no shade leaves none shaded.
TEST_F(CombatWindowTest, WalkingWithoutFramesDrawsNothingAndHoverShadeKeepsToItsSlots) {
  Bitmap16Bit& back = *gWindowManager->GetBackBuffer();
  Bitmap16Bit& field = *battle().Drawn().background;
  auto pixelsOf = [](const Bitmap16Bit& picture) {
    std::vector<uint16_t> all;
    for (int y = 0; y < picture.GetHeight(); ++y) {
      const uint16_t* row = picture.GetPixelAddress(0, y);
      // Rows are copied one by one at exactly the picture's width, so pixel (x, y) lies at y *
      // width + x, as the lookup in the shade check expects.
      all.insert(all.end(), row, row + picture.GetWidth());
    }
    return all;
  };
  constexpr uint16_t kFieldColour = 0x1234;
  field.FillRect(0, 0, field.GetWidth(), field.GetHeight(), kFieldColour);
  const std::vector<uint16_t> screenBefore = pixelsOf(back);
  combatStack& walker = bare.place(0, 0, HexFromColumnRow(4, 5), 3, 0, true);
  walker.ShowPose(0, 3);
  walker.Draw(battle().hexes[walker.hex].x, battle().hexes[walker.hex].y, false);
  EXPECT_TRUE(pixelsOf(back) == screenBefore) << "the walker draws nothing";

  gPreferences.showCursorShadow = 1;
  battle().Drawn().shadowPicture = ResourceManager::GetBitmap8("ccellshd.pcx");
  ASSERT_NE(battle().Drawn().shadowPicture, nullptr);
  // The field as the battle draws it with no shade: each shade draws the
  // battlefield again.
  battle().ShadeHoveredHexes(1, {0});
  // Shading one hex and then none leaves the field freshly drawn, so the copy taken next is the
  // baseline instead of the flat fill.
  battle().ShadeHoveredHexes(2, {});
  const std::vector<uint16_t> fieldBefore = pixelsOf(field);
  // The hexes whose middle the shade has darkened.
  auto shaded = [&] {
    std::vector<int> found;
    for (int hex = 0; hex < kBattleHexes; ++hex) {
      const combatHex& cell = battle().hexes[hex];
      const int x = cell.left + kHexPictureWidth / 2, y = cell.top + kHexPictureHeight / 2;
      // Hexes whose middle lies outside the picture are skipped, as there is no pixel to read.
      if (x < 0 || y < 0 || x >= field.GetWidth() || y >= field.GetHeight()) continue;
      if (*field.GetPixelAddress(x, y) != fieldBefore[static_cast<size_t>(y * field.GetWidth() + x)]) {
        found.push_back(hex);
      }
    }
    return found;
  };
  std::vector<int> many;
  // Forty hexes, 20 to 59, for nineteen slots: only 20 to 38 may be shaded.
  for (int hex = 20; hex < 60; ++hex) many.push_back(hex);
  battle().ShadeHoveredHexes(7, many);
  const std::vector<int> first(many.begin(), many.begin() + kHoverSlots);
  EXPECT_EQ(shaded(), first) << "the first nineteen of the list";
  // Hex 30 was already shaded, so this also checks that it stays shaded while its eighteen
  // neighbours in the list are restored.
  battle().ShadeHoveredHexes(8, {30});
  EXPECT_EQ(shaded(), std::vector<int>{30}) << "the old shade is gone";
  battle().ShadeHoveredHexes(-1, {});
  EXPECT_EQ(shaded(), std::vector<int>{}) << "no hex is left shaded";
  // The test loaded this picture itself, so it releases it and clears the battle's pointer to it.
  ResourceManager::Release(battle().Drawn().shadowPicture);
  battle().Drawn().shadowPicture = nullptr;
}

}  // namespace
