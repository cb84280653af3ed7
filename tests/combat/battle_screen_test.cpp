// A battle shown on the kit's screen, played as a new player would: a human
// hero's three stacks against two weak computer stacks. The pointer tells
// what a click does, clicks walk and strike, keys wait and defend, and the
// battlefield with its grid and panel is compared with a stored picture.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/combat/spell_aiming.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/net/chat_log.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/random.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"
#include "tests/combat/shown_battle.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using BattleScreenTest = testing_support::ShownBattleTest;

TEST_F(BattleScreenTest, HoverClickWaitAndDefend) {
  ASSERT_EQ(battle.Open(-1), 0);
  ASSERT_NE(battle.combatWindow, nullptr);
  EXPECT_EQ(gCombatWindow, battle.combatWindow);
  untilHumanTurn();
  ASSERT_EQ(battle.activeSide, 0);
  combatStack& active = *battle.GetActiveStack();
  EXPECT_NE(active.sprite, nullptr);
  EXPECT_NE(battle.stacks[1][0].sprite, nullptr);
  EXPECT_EQ(battle.Drawn().figures[1][0].animGroup, 2);
  EXPECT_EQ(screen.CompareWithGolden("battle_grid_panel.png"), "");

  // An empty hex one step ahead: a walk, with its pointer.
  const int ahead = active.GetAdjacentHex(active.hex, kDirectionRight);
  ASSERT_TRUE(battle.hexes[ahead].GetStack() == nullptr);
  auto [x, y] = pointOf(ahead);
  battle.HoverAt(x, y);
  EXPECT_EQ(battle.hoveredHex, ahead);
  EXPECT_EQ(battle.hoverAction, 1);
  EXPECT_EQ(gMouseManager->GetFrame(), 1);
  battle.ClickHex(battle.hoverAction);
  EXPECT_EQ(battle.action.kind, kActionMove);
  EXPECT_EQ(battle.action.b, ahead);
  uiEvent none{};
  battle.Main(&none);
  EXPECT_EQ(battle.stacks[0][active.index].hex, ahead);

  // "w" waits and space defends, through the panel's buttons.
  untilHumanTurn();
  for (const int keySymbol : {static_cast<int>('w'), static_cast<int>(kKeySpace)}) {
    ASSERT_EQ(battle.activeSide, 0);
    combatStack& acting = *battle.GetActiveStack();
    uiEvent down{};
    down.type = kEventKeyDown;
    down.subtype = keySymbol;
    gWindowManager->SendEvent(&down);
    uiEvent up{};
    up.type = kEventKeyUp;
    up.subtype = keySymbol;
    gWindowManager->SendEvent(&up);
    ASSERT_EQ(up.type, kEventCommand) << keySymbol;
    battle.HandleHumanInput(&up);
    EXPECT_EQ(battle.action.kind, keySymbol == 'w' ? kActionWait : kActionDefend);
    battle.Main(&none);
    EXPECT_TRUE(acting.TestFlags(keySymbol == 'w' ? kStackWaiting : kStackDefending));
    untilHumanTurn();
  }
  battle.Close();
  EXPECT_EQ(gCombatWindow, nullptr);
}

TEST_F(BattleScreenTest, ApproachesFromTwoSides) {
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  ASSERT_EQ(battle.activeSide, 0);
  combatStack& active = *battle.GetActiveStack();
  // An enemy put two steps ahead of the active stack.
  combatStack& enemy = battle.stacks[1][0];
  battle.RemoveStackFromHexes(enemy);
  const int target = active.GetAdjacentHex(active.GetAdjacentHex(active.hex, kDirectionRight), kDirectionRight);
  enemy.hex = target;
  battle.PlaceStackOnHexes(enemy, target);
  auto [x, y] = pointOf(target);
  battle.HoverAt(x - 12, y - 10);
  ASSERT_EQ(battle.hoverAction, 7);
  const int firstFrame = gMouseManager->GetFrame();
  const int firstHex = battle.approachHex;
  battle.HoverAt(x - 14, y + 10);
  const int secondFrame = gMouseManager->GetFrame();
  EXPECT_NE(firstFrame, secondFrame);
  EXPECT_GE(firstFrame, 7);
  EXPECT_LE(secondFrame, 12);
  battle.ClickHex(battle.hoverAction);
  EXPECT_EQ(battle.action.kind, kActionMoveAndMelee);
  EXPECT_EQ(battle.action.a, battle.approachHex);
  EXPECT_EQ(battle.action.b, target);
  EXPECT_NE(firstHex, -1);
  battle.action.Clear();
  battle.Close();
}

// The shade under the pointer and the active stack's outline, over the
// battlefield with its grid; the pop-ups stay hidden.
TEST_F(BattleScreenTest, HoverShadeGolden) {
  gPreferences.showCursorShadow = 1;
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  ASSERT_EQ(battle.activeSide, 0);
  combatStack& active = *battle.GetActiveStack();
  // One idle step draws the active stack with its outline.
  testing_support::ScreenHarness::Advance(200);
  battle.PumpCombatIdle();
  const int ahead = active.GetAdjacentHex(active.GetAdjacentHex(active.hex, kDirectionRight), kDirectionRight);
  auto [x, y] = pointOf(ahead);
  battle.HoverAt(x, y);
  EXPECT_EQ(battle.hoveredHex, ahead);
  EXPECT_EQ(screen.CompareWithGolden("battle_hover_shade.png"), "");
  battle.Close();
}

// The outline of the enemy stack under the pointer goes when the pointer
// moves on to an empty hex or off the battlefield: the stack is drawn as a
// whole new drawing of the battlefield draws it.
TEST_F(BattleScreenTest, TheHoverOutlineLeavesTheStackThePointerLeaves) {
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  ASSERT_EQ(battle.activeSide, 0);
  const combatStack& active = *battle.GetActiveStack();
  const int empty = active.GetAdjacentHex(active.hex, kDirectionRight);
  ASSERT_EQ(battle.hexes[empty].GetStack(), nullptr);
  const combatStack& enemy = battle.stacks[1][0];
  const auto [ex, ey] = pointOf(enemy.hex);
  const int left = ex - 60, top = ey - 110, width = 120, height = 140;
  const auto [emptyX, emptyY] = pointOf(empty);
  struct Case {
    const char* where;
    int x, y;
  } const cases[] = {{"an empty hex", emptyX, emptyY}, {"off the battlefield", 400, 590}};
  for (const Case& c : cases) {
    battle.HoverAt(ex, ey);
    ASSERT_EQ(battle.Drawn().hoverHighlightOn, 1) << c.where;
    testing_support::ScreenHarness::Advance(200);
    battle.PumpCombatIdle();
    const uint64_t outlined = screen.Checksum(left, top, width, height);
    battle.HoverAt(c.x, c.y);
    EXPECT_EQ(battle.Drawn().hoverHighlightOn, 0) << c.where;
    const uint64_t after = screen.Checksum(left, top, width, height);
    EXPECT_NE(after, outlined) << c.where;
    battle.DrawBattlefield(true, false, false, 0, true, false);
    EXPECT_EQ(screen.Checksum(left, top, width, height), after) << c.where << ": nothing of the outline is left";
  }
  battle.Close();
}

// Surrender is offered only where both sides have a hero: against
// wandering monsters its key does nothing; against a hero the offer names
// that hero.
TEST_F(BattleScreenTest, SurrenderIsOfferedOnlyToAHeroAndNamesIt) {
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  ASSERT_EQ(battle.activeSide, 0);
  std::vector<std::string> offers;
  // The surrender key; an offer shown is noted and cancelled.
  auto pressSurrender = [&] {
    screen.Then([&] {
      heroWindow* requester = GetRequesterWindow();
      auto* text = requester ? dynamic_cast<textWidget*>(requester->FindWidget(1)) : nullptr;
      offers.push_back(text ? text->text : "(no requester)");
    });
    screen.Key(kKeyEscape);
    screen.KeyUp(kKeyEscape);
    uiEvent down{};
    down.type = kEventKeyDown;
    down.subtype = 's';
    gWindowManager->SendEvent(&down);
    uiEvent up{};
    up.type = kEventKeyUp;
    up.subtype = 's';
    gWindowManager->SendEvent(&up);
    if (up.type == kEventCommand) battle.HandleHumanInput(&up);
    screen.ClearScript();
  };

  pressSurrender();
  EXPECT_TRUE(offers.empty()) << "no offer to wandering monsters: " << offers.front();
  EXPECT_FALSE(battle.action.IsPending());

  hero foe;
  foe.owner = 1;
  std::snprintf(foe.name, sizeof foe.name, "Vesna");
  battle.heroes[1] = &foe;
  battle.UpdatePointerForTurn();
  pressSurrender();
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_NE(offers[0].find("Vesna"), std::string::npos) << offers[0];
  EXPECT_EQ(offers[0].rfind("Vesna", 0), 0u) << "the side's hero is its subject: " << offers[0];
  battle.heroes[1] = nullptr;
  battle.Close();
}

// The move shadow with the option on: shown for the first stack as the
// battle starts, then for each stack whose turn it is, none left of the
// stack before.
TEST_F(BattleScreenTest, MoveShadowFollowsTheTurns) {
  gPreferences.showMoveShadow = 1;
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  ASSERT_EQ(battle.activeSide, 0);
  auto shown = [&] {
    return std::vector<uint8_t>(std::begin(battle.Drawn().shownShadowMarks), std::end(battle.Drawn().shownShadowMarks));
  };
  auto reachOf = [&](combatStack& stack) {
    battle.ComputeMoveShadow(stack);
    return std::vector<uint8_t>(std::begin(battle.shadowMarks), std::end(battle.shadowMarks));
  };
  combatStack& first = *battle.GetActiveStack();
  const std::vector<uint8_t> atStart = shown();
  EXPECT_EQ(atStart, reachOf(first));
  EXPECT_EQ(atStart[first.hex], 1);
  EXPECT_GT(std::count(atStart.begin(), atStart.end(), 3), 5) << "the stack's reach shaded";
  EXPECT_EQ(screen.CompareWithGolden("move_shadow_first_stack.png", 0, 0, 800, 556), "");

  battle.action.Set(kActionWait, -1, -1);
  uiEvent none{};
  battle.Main(&none);
  untilHumanTurn();
  combatStack& second = *battle.GetActiveStack();
  ASSERT_NE(&second, &first);
  const std::vector<uint8_t> next = shown();
  EXPECT_NE(next, atStart);
  EXPECT_EQ(next, reachOf(second));
  EXPECT_EQ(next[first.hex], 0) << "the stack before has no shadow of its own left";
  EXPECT_EQ(screen.CompareWithGolden("move_shadow_second_stack.png", 0, 0, 800, 556), "");
  battle.Close();
}

// With the cursor shadow on, the shade under the pointer goes while a
// spell is aimed: no hex stays marked where the pointer was.
TEST_F(BattleScreenTest, TheShadeUnderThePointerGoesWhileASpellIsAimed) {
  gPreferences.showCursorShadow = 1;
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  combatStack& active = *battle.GetActiveStack();
  // Three steps ahead: away from the stack, whose pose may change.
  int ahead = active.hex;
  for (int step = 0; step < 3; ++step) ahead = active.GetAdjacentHex(ahead, kDirectionRight);
  ASSERT_EQ(battle.hexes[ahead].GetStack(), nullptr);
  const combatHex& cell = battle.hexes[ahead];
  auto area = [&] { return screen.Checksum(cell.left, cell.top, 45, 52); };
  const uint64_t clear = area();
  auto [x, y] = pointOf(ahead);
  battle.HoverAt(x, y);
  ASSERT_NE(area(), clear) << "the hex under the pointer is shaded";
  uint64_t aiming = 0;
  screen.Then([&] { aiming = area(); });
  screen.Key(kKeyEscape);
  RunAimingLoop(battle, aimingLoop::target, 15);
  EXPECT_EQ(aiming, clear);
  EXPECT_EQ(battle.action.kind, kActionNone);
  battle.Close();
}

// The panel's buttons answer the mouse as their keys do: Retreat clicked
// (or "r") asks, and OK retreats; the pointer over a button shows its
// status text; with no enemy hero Surrender is shaded, and neither its
// click nor its key does anything.
TEST_F(BattleScreenTest, PanelButtonsAnswerTheMouseAsTheirKeys) {
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  ASSERT_EQ(battle.activeSide, 0);
  TCombatWindow& window = *battle.combatWindow;
  ASSERT_NE(window.FindWidget(kCombatItemSurrender)->flags & kWidgetShaded, 0);
  EXPECT_EQ(window.FindWidget(kCombatItemRetreat)->flags & kWidgetShaded, 0);
  EXPECT_EQ(screen.CompareWithGolden("battle_panel_surrender_shaded.png", 0, 556, 800, 44), "");
  constexpr int kRetreatX = 105 + 24, kSurrenderX = 54 + 24, kButtonY = 556 + 5 + 18;
  struct pressing {
    const char* how;
    bool mouse;
    int x, keySymbol;
    int kind;
  };
  const pressing cases[] = {
      {"r", false, 0, 'r', kActionRetreat},
      {"Retreat clicked", true, kRetreatX, 0, kActionRetreat},
      {"Surrender clicked", true, kSurrenderX, 0, 0},
      {"s", false, 0, 's', 0},
  };
  for (const pressing& press : cases) {
    SCOPED_TRACE(press.how);
    battle.action.Clear();
    uiEvent event{};
    if (press.mouse) {
      event.type = kEventLeftDown;
      event.subtype = event.x = press.x;
      event.itemId = event.y = kButtonY;
      screen.LeftUp(press.x, kButtonY);
    } else {
      event.type = kEventKeyDown;
      event.subtype = press.keySymbol;
      uiEvent down = event;
      gWindowManager->SendEvent(&down);
      event.type = kEventKeyUp;
    }
    // The requester's OK, for the question a button asks.
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
    gWindowManager->SendEvent(&event);
    if (press.kind != 0) {
      ASSERT_EQ(event.type, kEventCommand);
      EXPECT_EQ(event.itemId, kCombatItemRetreat);
    } else if (event.type == kEventCommand) {
      EXPECT_NE(event.itemId, kCombatItemSurrender) << "a shaded button makes no command";
    }
    if (event.type == kEventCommand) battle.HandleHumanInput(&event);
    if (press.kind != 0) {
      EXPECT_EQ(battle.action.kind, press.kind);
    } else {
      EXPECT_FALSE(battle.action.IsPending());
    }
    screen.ClearScript();
  }
  battle.action.Clear();

  const HelpTextPair* retreatHelp = CombatButtonHelp(kCombatItemRetreat);
  ASSERT_NE(retreatHelp, nullptr);
  window.ExpireLog();
  battle.HoverAt(kRetreatX, kButtonY);
  EXPECT_EQ(window.StatusText(), retreatHelp->name ? retreatHelp->name : "");
  battle.HoverAt(400, 590);
  EXPECT_EQ(window.StatusText(), "") << "the text goes with the pointer";
  battle.Close();
}

// The chat over the battlefield: the log's lines in the chat display and
// the chat entry, opened by Tab, over the status line; Enter sends the line
// into the log and the display shows it.
TEST_F(BattleScreenTest, TheChatDisplayAndTheOpenChatEntry) {
  gChatLog.Clear();
  ASSERT_EQ(battle.Open(-1), 0);
  untilHumanTurn();
  TCombatWindow& window = *battle.combatWindow;
  gChatLog.AddLine("%s: %s", "Ann", "Hold the left flank.");
  gChatLog.AddSystemMessage("%s", "Bo has joined the game.");
  const auto typeKey = [](int keySymbol) {
    uiEvent down{};
    down.type = kEventKeyDown;
    down.subtype = keySymbol;
    down.itemId = keySymbol < 256 ? keySymbol : 0;
    gWindowManager->SendEvent(&down);
  };
  for (int key : std::initializer_list<int>{kKeyTab, 'c', 'h', 'a', 'r', 'g', 'e', '!'}) typeKey(key);
  ASSERT_TRUE(window.chatEntry->IsChatActive());
  // The battle's loop shows the lines as they come, on the display too:
  // all of them, whole.
  battle.PumpCombatIdle();
  EXPECT_EQ(std::string(window.chatDisplay->text), "Ann: Hold the left flank.\nBo has joined the game.");
  EXPECT_EQ(screen.CompareWithGolden("battle_chat.png"), "");
  // Below the pointer, which the display shows over the battlefield.
  const int chatTop = 360, chatHeight = 542 - chatTop;
  FlushScreenRects();
  EXPECT_EQ(screen.ScreenChecksum(75, chatTop, 520, chatHeight), screen.Checksum(75, chatTop, 520, chatHeight));

  typeKey(kKeyReturn);
  EXPECT_FALSE(window.chatEntry->IsChatActive());
  ASSERT_EQ(gChatLog.LineCount(), 3);
  const std::string sent = world->GetPlayerName(world->GetLocalPlayerIndex()) + ": charge!";
  EXPECT_EQ(std::string(gChatLog.Line(2)), sent);
  battle.PumpCombatIdle();
  EXPECT_EQ(std::string(window.chatDisplay->text), "Ann: Hold the left flank.\nBo has joined the game.\n" + sent);
  FlushScreenRects();
  EXPECT_EQ(screen.ScreenChecksum(75, chatTop, 520, chatHeight), screen.Checksum(75, chatTop, 520, chatHeight))
      << "the second line shows on the display without a redraw";
  battle.Close();
  gChatLog.Clear();
}

// The opening's sound and the battle's music are this machine's own: a
// battle shown and the same battle hidden (quick combat) leave the shared
// generator at the same roll, so a battle's outcome does not hang on
// whether it is watched.
TEST_F(BattleScreenTest, ShownOrHiddenTheOpeningLeavesTheSharedRollsAlike) {
  soundManager sound;
  gSoundManager = &sound;
  auto open = [&](bool hidden) {
    gPreferences.quickCombat = hidden ? 1 : 0;
    combatManager fresh;
    gCombatManager = &fresh;
    armyGroup sides[2] = {armies[0], armies[1]};
    SeedRandom(4242);
    fresh.SetupBattle(mapPoint::Pack(5, 5, 0), &leader, &sides[0], -1, nullptr, nullptr, &sides[1], 5, 5, false);
    const uint64_t before = RandomDrawCount();
    EXPECT_EQ(fresh.Open(-1), 0);
    EXPECT_EQ(fresh.combatWindow == nullptr, hidden);
    const uint64_t drawn = RandomDrawCount() - before;
    const int next = RandomInRange(0, 1 << 30);
    fresh.Close();
    gCombatManager = &battle;
    return std::pair{drawn, next};
  };
  const auto shown = open(false);
  const auto hidden = open(true);
  EXPECT_EQ(shown.first, hidden.first);
  EXPECT_EQ(shown.second, hidden.second);
  gPreferences.quickCombat = 0;
  gSoundManager = nullptr;
}

}  // namespace
