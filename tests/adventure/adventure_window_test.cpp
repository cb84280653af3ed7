// The adventure window: its hero and town lists and their scroll buttons,
// the hidden screen, the roll-over line, the right-click help, the chat
// commands and a picture of the whole window.
#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_chat_line.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_view.h"
#include "game/heroes/hero_tables.h"
#include "game/net/chat_log.h"
#include "game/net/net_globals.h"
#include "game/resources/text_tables.h"
#include "game/shell/base_manager.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/shell/ui_event.h"
#include "game/state/chat_codes.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/text_entry_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/widget.h"
#include "tests/adventure/map_view_fixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

// Drives a real adventure window inside the world that MapViewWorld builds, and checks what the
// player would see or trigger. A test puts heroes, towns or chat lines into the game state, calls
// the window or its manager, then reads widget flags, the roll-over text or a picture of the
// screen. The fixture and the manager hold the same window, so a redraw through the manager shows
// what a test did through the window. The hide flag, the chat log, the preferences and the turn
// state are globals that outlive a test, so whoever changes them has to put them back.
class AdventureWindow : public MapViewWorld {
 public:
  void SetUp() override {
    MapViewWorld::SetUp();
    manager->window = new TAdventureMapWindow;
    window = manager->window;
  }
  void TearDown() override {
    // The flag is global; left at 1 it would empty the lists of the next test's window.
    gHideAdventureScreen = 0;
    MapViewWorld::TearDown();
  }
  // Gives player 0 heroes with ids 0 to count - 1, each at a position of its own: id 4 stands at
  // 7, 3.
  void giveHeroes(int count) {
    for (int id = 0; id < count; ++id) addHero(id, 0, 3 + id, 3);
  }
  // The widget is used without a null check, so the item must be one the window owns.
  bool shaded(int item) { return (window->FindWidget(item)->flags & kWidgetShaded) != 0; }
  bool sensitive(int item) { return (window->FindWidget(item)->flags & kWidgetMouseSensitive) != 0; }
  std::string rollOver() { return window->rollOverBar->text; }

  TAdventureMapWindow* window = nullptr;
};

TEST_F(AdventureWindow, HeroListButtonsAreEnabledOnlyWhileMoreHeroesLieBeyondTheFiveShown) {
  giveHeroes(5);
  // -1 names no list position: the lists are refreshed and stay where they were scrolled.
  window->UpdateHeroList(-1, false, false);
  EXPECT_TRUE(shaded(kAdvItemHeroListUp));
  EXPECT_TRUE(shaded(kAdvItemHeroListDown));

  // With six heroes the first one shown may be 0 or 1, since 6 - 5 = 1. At 0 there is room to go
  // down but not up.
  addHero(5, 0, 9, 3);
  window->UpdateHeroList(-1, false, false);
  EXPECT_TRUE(shaded(kAdvItemHeroListUp));
  EXPECT_FALSE(shaded(kAdvItemHeroListDown));
  window->ScrollHeroList(false);
  EXPECT_EQ(window->firstHeroShown, 1);
  EXPECT_FALSE(shaded(kAdvItemHeroListUp));
  EXPECT_TRUE(shaded(kAdvItemHeroListDown));
  // A second step down would leave the last slot empty, so the position stays at 1 and the down
  // button stays shaded.
  window->ScrollHeroList(false);
  EXPECT_EQ(window->firstHeroShown, 1) << "never past count - 5";
}

TEST_F(AdventureWindow, AskingForAListPositionBringsItIntoTheFiveShown) {
  giveHeroes(8);
  window->UpdateHeroList(2, false, false);
  EXPECT_EQ(window->firstHeroShown, 0) << "already shown";
  // Position 7 must become the last of the five, so the list starts at 7 - 4 = 3 and shows 3 to 7.
  window->UpdateHeroList(7, false, false);
  EXPECT_EQ(window->firstHeroShown, 3);
  // Position 2 now lies just above the shown range, and the list moves no further than needed: 2
  // becomes the first slot.
  window->UpdateHeroList(2, false, false);
  EXPECT_EQ(window->firstHeroShown, 2);
  window->UpdateHeroList(0, false, false);
  EXPECT_EQ(window->firstHeroShown, 0);
}

TEST_F(AdventureWindow, WhileTheScreenIsHiddenEverySlotIsEmptyAndInsensitive) {
  giveHeroes(3);
  window->UpdateHeroList(-1, false, false);
  window->UpdateTownList(-1, false, false);
  EXPECT_TRUE(sensitive(kAdvItemHeroPortrait));
  // Three heroes fill slots 0 to 2, so the fourth portrait has nothing to click even before the
  // screen is hidden.
  EXPECT_FALSE(sensitive(kAdvItemHeroPortrait + 3)) << "an empty slot";
  gHideAdventureScreen = 1;
  window->UpdateHeroList(-1, true, false);
  window->UpdateTownList(-1, true, false);
  // The slots of a list have consecutive item ids, so base id plus slot finds each widget.
  for (int slot = 0; slot < kAdvListSlots; ++slot) {
    SCOPED_TRACE(slot);
    for (int item : {kAdvItemHeroPortrait, kAdvItemMovementBar, kAdvItemSpellBar, kAdvItemTownIcon}) {
      EXPECT_FALSE(sensitive(item + slot));
    }
    // An emptied movement bar must also fall back to frame 0, or it would still show the movement
    // of a hero from before the screen was hidden.
    EXPECT_EQ(static_cast<iconWidget*>(window->FindWidget(kAdvItemMovementBar + slot))->frame, 0);
  }
}

TEST_F(AdventureWindow, TheRollOverLineChangesOncePerWidgetAndEmptiesOffThem) {
  giveHeroes(1);
  // The class is set before the pointer reaches the portrait, because the expected line is built
  // from the hero's name and class 2.
  g().heroes[0].heroClass = 2;
  window->UpdateHeroList(-1, false, false);
  window->UpdateRollOver(695, 212);  // kingdom overview
  EXPECT_EQ(rollOver(), gHelpText[4][2].name);
  // A marker written straight into the bar: if the next call rewrote the text for the same widget,
  // the marker would be gone.
  window->rollOverBar->SetText("changed");
  window->UpdateRollOver(700, 220);
  EXPECT_EQ(rollOver(), "changed") << "the same widget: no change";
  window->UpdateRollOver(640, 228);  // the first hero's portrait
  const std::string heroText =
      FormatString(GetGeneralText(16), g().heroes[0].name, gHeroClassTraits[2].name);
  EXPECT_EQ(rollOver(), heroText);
  window->UpdateRollOver(790, 10);  // no widget
  EXPECT_EQ(rollOver(), "");
}

// Back from the map, whose cells write the line, the pointer over the
// same widget as before shows that widget's text again.
TEST_F(AdventureWindow, TheRollOverLineExplainsAWidgetAgainAfterTheMap) {
  // The window skips a widget it has already explained, so ShowRollOverText has to make it forget
  // that widget. Otherwise the second call at the same point would leave the map's text standing.
  window->UpdateRollOver(695, 212);  // kingdom overview
  const std::string kingdom = rollOver();
  // An empty text here would let the later comparison pass without proving anything.
  ASSERT_FALSE(kingdom.empty());
  window->ShowRollOverText("a cell of the map");
  window->UpdateRollOver(695, 212);
  EXPECT_EQ(rollOver(), kingdom);
  window->ShowRollOverText("a cell of the map");
  window->UpdateRollOver(790, 10);  // no widget
  EXPECT_EQ(rollOver(), "");
}

// The resource bar's amounts, pictures and calendar line lie above the
// window's own widgets: the pointer over each shows its help.
TEST_F(AdventureWindow, TheRollOverLineExplainsTheResourceBar) {
  // The bar's top left corner on the screen; the case positions below are measured from it.
  const int barX = 3, barY = 575;
  struct barCase {
    int item;
    int x;  // the centre of the item, from the bar's left
  };
  std::vector<barCase> cases;
  // The seven resources stand 84 apart. For i = 6 the amount is item 1007 at 37 + 504 + 25 = 566,
  // and its picture is item 1015 at 526.
  for (int i = 0; i < 7; ++i) {
    cases.push_back({1001 + i, 37 + 84 * i + 25});  // the amount
    cases.push_back({1009 + i, 37 + 84 * i - 15});  // its picture
  }
  cases.push_back({1008, 607 + 90});  // the calendar line
  for (const barCase& c : cases) {
    const int pair = TAdventureMapWindow::GetHelpIndex(c.item);
    // A pair of -1 would turn into a huge index in the cast below, so the test stops here instead.
    ASSERT_GE(pair, 0) << c.item;
    // Amount and picture of one resource share a help text. Moving off the widgets first empties
    // the line, so the picture cannot pass on the text its amount left behind.
    window->UpdateRollOver(790, 10);
    window->UpdateRollOver(barX + c.x, barY + 12);
    EXPECT_EQ(rollOver(), gHelpText[4][static_cast<size_t>(pair)].name) << c.item;
  }
  // Over the gold, as the player sees the line.
  window->UpdateRollOver(790, 10);
  window->UpdateRollOver(barX + 37 + 84 * 6 + 25, barY + 12);
  // The compared strip is the roll-over line alone; an empty result means that the picture
  // matches.
  EXPECT_EQ(screen.CompareWithGolden("rollover_gold.png", 8, 556, 592, 18), "");
}

TEST_F(AdventureWindow, ControlsGoInactiveWhileAnotherManagerRunsAndComeBack) {
  window->SetControlsDisabled(true);
  for (widget* w : window->ownedWidgets) EXPECT_TRUE(w->IsFrozen()) << w->itemId;
  window->SetControlsDisabled(false);
  for (widget* w : window->ownedWidgets) EXPECT_FALSE(w->IsFrozen()) << w->itemId;
  // Enabling the controls again must not open the chat line as a side effect.
  EXPECT_FALSE(window->chatLine->IsVisible()) << "the chat line stays hidden";
}

// The cases sit at the ends of the id ranges. Items 15 and 29 share pair 14, and an amount shares
// its pair with the picture 8 ids higher, as 1001 and 1009 do with 19. Ids 0, 37 and 1016 have no
// help and give -1.
TEST_F(AdventureWindow, HelpPairsFollowTheItemTable) {
  struct Case {
    int item;
    int pair;
  } cases[] = {{1, 0},    {14, 13},   {15, 14},   {29, 14},   {30, 15},   {31, 16}, {36, 17}, {1007, 18},
               {1015, 18}, {1001, 19}, {1009, 19}, {1006, 24}, {1014, 24}, {1008, 25}, {200, 26}, {0, -1},
               {37, -1},  {1016, -1}};
  for (const Case& c : cases) EXPECT_EQ(TAdventureMapWindow::GetHelpIndex(c.item), c.pair) << c.item;
}

TEST_F(AdventureWindow, RightClickHelpStandsAgainstTheMapsRightEdge) {
  const char* text = gHelpText[4][11].text;  // end turn
  const int width = MeasureRequester(text).first;
  // Stays -1 if no requester is up when the step runs, so the test fails on the position instead
  // of reading a null pointer.
  int shownAt = -1;
  screen.Then([&] {
    if (heroWindow* requester = GetRequesterWindow()) shownAt = requester->x;
  });
  screen.Click(400, 300);
  uiEvent press = MakeCommand(kCommandHelp, kAdvItemEndTurn);
  EXPECT_TRUE(window->ShowRightClickHelp(press));
  // The left edge is 592 less the measured width, which puts the requester's right edge at 592
  // whatever the length of the text.
  EXPECT_EQ(shownAt, 592 - width);
  press.itemId = kAdvItemChatDisplay;
  EXPECT_FALSE(window->ShowRightClickHelp(press)) << "no help pair";
}

TEST_F(AdventureWindow, ChatCommandsActOnlyWhenTheyFindWhatTheyNeed) {
  g().players[0].selectedHero = -1;
  std::string text = "rallytheranks";  // army: needs a hero
  // The text is passed by reference and tells the outcome: a command that acts replaces it, and
  // otherwise it stays as typed and goes out as chat.
  HandleAdventureChatCommand(text);
  EXPECT_EQ(text, "rallytheranks") << "no hero: sent unchanged";
  EXPECT_EQ(g().chatCommandUsed, 0);

  hero& h = addHero(4, 0, 3, 3);
  g().players[0].selectedHero = 4;
  h.army.type[0] = 2;
  h.army.count[0] = 7;
  // Type -1 with count 0 marks a free slot. The six slots after the first are emptied so that the
  // command can fill them.
  for (int slot = 1; slot < 7; ++slot) h.army.type[slot] = -1, h.army.count[slot] = 0;
  HandleAdventureChatCommand(text);
  EXPECT_EQ(text, GeneralTextOrEmpty(261));
  EXPECT_EQ(h.army.type[0], 2);
  EXPECT_EQ(h.army.count[0], 7) << "an existing stack keeps its creatures";
  for (int slot = 1; slot < 7; ++slot) {
    EXPECT_EQ(h.army.type[slot], 13);
    EXPECT_EQ(h.army.count[slot], 5);
  }
  EXPECT_EQ(g().chatCommandUsed, 1);
  EXPECT_EQ(g().campaign.cheatUsed, 0) << "not a campaign";
  // The campaign mark depends on this flag at the time of the call, so it is raised around the
  // call and dropped straight after.
  gIsCampaignGame = true;
  // The previous call overwrote the text with its answer, so the command is typed again.
  text = "rallytheranks";
  HandleAdventureChatCommand(text);
  gIsCampaignGame = false;
  EXPECT_EQ(g().campaign.cheatUsed, 1);

  // Case does not matter; the resources command needs no hero.
  g().players[0].selectedHero = -1;
  const int gold = g().players[0].resources[6];
  text = "FillTheCoffers";
  HandleAdventureChatCommand(text);
  EXPECT_EQ(g().players[0].resources[6], gold + 100000);
  // The whole line has to match; one extra character makes it ordinary chat.
  text = "fillthecoffers!";
  HandleAdventureChatCommand(text);
  EXPECT_EQ(text, "fillthecoffers!") << "no command";
  // The encoder cuts long input: 300 letters come out as 199.
  EXPECT_EQ(EncodeChatCommand(std::string(300, 'a')).size(), 199u);
}

// The solo-play word, exactly, hands this machine's player to the computer
// in every kind of game; the line goes out as chat either way.
TEST_F(AdventureWindow, TheSoloPlayWordHandsTheTurnsToTheComputer) {
  const struct {
    const char* typed;
    int mode;
    bool solo;
  } cases[] = {{"wembut", kMultiplayerSingle, true},
               {"wembut", kMultiplayerHotSeat, true},
               {"wembut!", kMultiplayerSingle, false},
               {"Wembut", kMultiplayerSingle, false}};
  // Solo play overwrites speeds and automatic combat settings, so the player's own are kept aside
  // and put back at the end.
  const preferences saved = gPreferences;
  const int shroudBit = gTurn.localPlayerBit;
  for (const auto& c : cases) {
    gTurn.soloPlay = 0;
    gMultiplayerMode = c.mode;
    // Fresh preferences for each case, so that values set by an earlier solo case cannot satisfy a
    // later one.
    gPreferences = preferences{};
    gChatLog.Clear();
    window->chatLine->SetText(c.typed);
    window->chatLine->SendToAll();
    EXPECT_EQ(gTurn.soloPlay, c.solo ? 1 : 0) << c.typed;
    EXPECT_EQ(gChatLog.LineCount(), 1) << "sent as chat: " << c.typed;
    // The logged line may hold more than the typed words, so they are searched for within it.
    EXPECT_NE(std::string(gChatLog.Line(0)).find(c.typed), std::string::npos);
    if (!c.solo) continue;
    EXPECT_EQ(gTurn.soloPlayPlayer, g().GetLocalPlayerIndex());
    EXPECT_EQ(gPreferences.otherMoveSpeed, 4);
    EXPECT_EQ(gPreferences.ownMoveSpeed, 4);
    for (int32_t field : {gPreferences.autoCombatCreatures, gPreferences.autoCombatSpells,
                          gPreferences.autoCombatMachine118, gPreferences.autoCombatMachine119,
                          gPreferences.autoCombatMachine120}) {
      EXPECT_EQ(field, 1);
    }
    EXPECT_EQ(gPreferences.combatSpeed, 2);
  }
  gPreferences = saved;
  gTurn.localPlayerBit = shroudBit;
  gTurn.soloPlay = 0;
  gMultiplayerMode = kMultiplayerSingle;
  gChatLog.Clear();
}

// Command 4 gives the current hero the experience of its next level, and
// the level-up runs.
TEST_F(AdventureWindow, TheExperienceCommandRaisesTheHeroALevel) {
  hero& h = addHero(4, 0, 3, 3);
  g().players[0].selectedHero = 4;
  h.level = 3;
  h.experience = 2500;
  std::string text = "WisdomComes";
  HandleAdventureChatCommand(text);
  EXPECT_EQ(text, GeneralTextOrEmpty(261));
  // The command adds the missing 1200 to the 2500 points the hero has, giving 3700, and the level
  // follows from 3 to 4.
  EXPECT_EQ(h.experience, 2500 + 1200);
  EXPECT_EQ(h.level, 4);
  EXPECT_EQ(g().chatCommandUsed, 1);
}

TEST_F(AdventureWindow, TheWholeWindowWithItsListsMatchesItsPicture) {
  // One hero more than the list shows, so the picture also covers a live scroll button.
  giveHeroes(6);
  addTown(1, 0, 20, 20);
  addTown(2, 0, 24, 20);
  g().players[0].selectedHero = 1;
  // All ten terrains get the grass sprite, so the picture does not depend on the terrain of a
  // cell.
  for (int t = 0; t < 10; ++t) manager->terrainSprites[t] = kit("grastl.def");
  manager->radarSprite = kit("radar.def");
  manager->viewPos = mapPoint::Pack(2, 2, 0);
  manager->RedrawAdventureScreen(false);
  EXPECT_EQ(screen.CompareWithGolden("adventure_window.png"), "");
}

}  // namespace

namespace {

// Builds a key press as the window receives it. The key is in the subtype, and keys below 256 are
// repeated in the item id as the character; higher keys carry 0 there.
uiEvent keyDown(int key) {
  uiEvent event;
  event.type = kEventKeyDown;
  event.subtype = key;
  event.itemId = key < 256 ? key : 0;
  return event;
}

}  // namespace

// The chat over the map: the log's lines at the display's foot and the
// chat line, woken by Tab through the window, over the roll-over line.
TEST_F(AdventureWindow, TheChatDisplayAndTheOpenChatLineOverTheMap) {
  for (int t = 0; t < 10; ++t) manager->terrainSprites[t] = kit("grastl.def");
  gChatLog.Clear();
  gChatLog.AddLine("%s: %s", "Ann", "Meet me at the mill.");
  gChatLog.AddSystemMessage("%s", "Bo has joined the game.");
  gChatLog.AddLine("%s %s", "Bo", "waves from the river");
  // Tab has to come first: it opens the line, and the keys after it spell "on my way". A closed
  // line would not take the letters.
  for (int key : std::initializer_list<int>{kKeyTab, 'o', 'n', ' ', 'm', 'y', ' ', 'w', 'a', 'y'}) {
    uiEvent typed = keyDown(key);
    EXPECT_EQ(window->SendMessage(&typed), kEventTaken) << key;
  }
  EXPECT_TRUE(window->chatLine->IsChatActive());
  // The redraw comes after the log is filled and the keys are sent, so both the display and the
  // open line are up to date in the pictures.
  manager->RedrawAdventureScreen(false);
  EXPECT_EQ(window->chatDisplay->text,
            "Ann: Meet me at the mill.\nBo has joined the game.\nBo waves from the river");
  EXPECT_EQ(screen.CompareWithGolden("map_chat.png", 8, 8, 592, 566), "");
  // The open line, pixel for pixel: the text in the middle of the bar and
  // the caret after it.
  EXPECT_EQ(screen.CompareWithGolden("map_chat_line.png", 8, 556, 592, 18, 0.0), "");
  uiEvent escape = keyDown(kKeyEscape);
  window->SendMessage(&escape);
  EXPECT_FALSE(window->chatLine->IsVisible());
  gChatLog.Clear();
}

// The chat line opens with Tab or with a click on the bar it shares with
// the roll-over line; while it is closed a letter is the map's hot key.
TEST_F(AdventureWindow, TheChatLineOpensWithTabOrAClickOnItsBarAndOtherwiseLeavesTheKeysToTheMap) {
  uiEvent letter = keyDown('c');
  EXPECT_EQ(window->chatLine->HandleMessage(&letter), kEventNotTaken);
  EXPECT_FALSE(window->chatLine->IsChatActive());

  uiEvent press;
  press.type = kEventCommand;
  press.subtype = kCommandPressed;
  press.itemId = kAdvItemRollOver;
  bool stop = false;
  // The click goes in through the manager, as a press on the roll-over bar, not on the hidden chat
  // line itself.
  manager->HandleClick(&press, &stop);
  EXPECT_TRUE(window->chatLine->IsChatActive());
  EXPECT_TRUE(window->chatLine->IsVisible());
  EXPECT_EQ(window->chatLine->HandleMessage(&letter), kEventTaken) << "the open line takes the letter";
  // Just one letter: the one refused while the line was closed left nothing behind.
  EXPECT_EQ(window->chatLine->GetText(), std::string("c"));
  uiEvent escape = keyDown(kKeyEscape);
  window->SendMessage(&escape);
  EXPECT_FALSE(window->chatLine->IsChatActive());

  uiEvent tab = keyDown(kKeyTab);
  EXPECT_EQ(window->SendMessage(&tab), kEventTaken);
  EXPECT_TRUE(window->chatLine->IsChatActive());
  window->SendMessage(&escape);
}
