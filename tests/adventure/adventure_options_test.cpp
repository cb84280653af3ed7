// The adventure pop-ups' base closing itself in network games, the
// adventure options window (its picture, disabled buttons, help and
// choices), the system options' choices, and the load bar.
#include "game/adventure/adventure_options_window.h"
#include "game/adventure/view_world.h"
#include "game/shell/input_manager.h"
#include "game/menus/scenario_info.h"
#include "game/net/net_globals.h"
#include "game/popups/adv_popup.h"
#include "game/resources/text_tables.h"
#include "game/screens/system_options_window.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/resources/bitmap16.h"
#include "game/shell/key_symbols.h"
#include "game/ui/button.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/adventure_fixture.h"
#include "tests/net/hosted_game.h"
#include "tests/ui/player_colours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace adventure_testing;
using testing_support::ScreenHarness;

namespace {

// A plain pop-up that keeps its loop running until something closes it.
// A plain pop-up with a closing OK button at its top left.
class PlainPopup : public CAdvPopup {
 public:
  PlainPopup() : CAdvPopup(300, 200, 200, 100, kWindowSaveUnder) {
    // Widget positions count from the window's corner, so this button covers x 300 to 363 and y
    // 200 to 231 of the screen; a click at (310, 210) falls inside it and ends the loop with the
    // OK answer.
    AddWidget(Own(new button(0, 0, 64, 32, kRequesterAnswerOk, "iOk6432.def", 0, 1, kButtonCloses, 0, 0)));
  }
  ~PlainPopup() override { DeleteOwnedWidgets(); }
};

// A handler that keeps every message for later while it holds.
class HoldingHandler : public CNetMsgHandler {
 public:
  // While the hold is on, the message moves into the pending slot, where GetPendingMessage finds
  // it later; otherwise it is let go and 1 is returned.
  int HandleMessage(netMessagePtr message) override {
    if (GetHold()) {
      SetPendingMessage(std::move(message));
      return 0;
    }
    return 1;
  }
};

// The timer hook's lambda captures nothing, so the flag it reads has to live outside the fixture.
bool gTimerExpired = false;

class Popups : public AdventureWorld {
 public:
  // The base SetUp must run first, because it sets the turn timer hook back to null and would wipe
  // one installed earlier. The flag is cleared here since a test may leave it true.
  void SetUp() override {
    AdventureWorld::SetUp();
    gTimerExpired = false;
    gRequesterHooks.turnTimerExpired = [] { return gTimerExpired; };
  }
};

// No step of the script clicks the button, so the cancel answer can come only from the popup
// closing itself. The empty queue at the end shows that it did not close before the timer was made
// to expire: steps would have been left over.
TEST_F(Popups, InANetworkGameAnExpiredTurnTimerClosesThem) {
  net_testing::HostedGame hosted;
  ASSERT_TRUE(hosted.ready());
  PlainPopup popup;
  screen.MoveTo(5, 5);
  screen.Then([] { gTimerExpired = true; });
  screen.MoveTo(6, 6);
  EXPECT_EQ(popup.RunModal(false), kRequesterAnswerCancel);
  EXPECT_EQ(screen.Pending(), 0u);
}

// The handler keeps a message only under a hold, and the test never turns one on itself. The
// pending message checked at the end therefore proves two things: the hold was on when the message
// came, and closing the popup did not use the message up.
TEST_F(Popups, InANetworkGameAHeldMessageClosesThem) {
  net_testing::HostedGame hosted;
  ASSERT_TRUE(hosted.ready());
  HoldingHandler handler;
  ASSERT_NE(gNetMessenger, nullptr);
  gNetMessenger->SetHandler(&handler);
  PlainPopup popup;
  screen.MoveTo(5, 5);
  screen.Then([] { QueuePlayerDropped(77); });
  screen.MoveTo(6, 6);
  EXPECT_EQ(popup.RunModal(false), kRequesterAnswerCancel);
  EXPECT_EQ(screen.Pending(), 0u);
  ASSERT_NE(handler.GetPendingMessage(), nullptr) << "the message waits for the map";
  // The handler is a local of this test, so the messenger has to let go of it before the test
  // returns.
  gNetMessenger->SetHandler(nullptr);
}

TEST_F(Popups, OutsideNetworkGamesTheyNeverCloseByThemselves) {
  PlainPopup popup;
  // Time passes and the pointer moves; nothing closes it until its button
  // is clicked.
  for (int i = 0; i < 20; ++i) {
    // The pointer runs from x 10 to 29 at y 10, well outside the popup, which starts at (300,
    // 200).
    screen.MoveTo(10 + i, 10);
    ScreenHarness::Advance(1000);
  }
  // Runs inside the modal loop, after the twenty moves and before the click: a result of -1 means
  // that nothing has closed the popup yet.
  screen.Then([] { EXPECT_EQ(gWindowManager->modalResult, -1); });
  screen.Click(310, 210);
  EXPECT_EQ(popup.RunModal(false), kRequesterAnswerOk);
  EXPECT_EQ(screen.Pending(), 0u);
}

class OptionsWindow : public AdventureWorld {
 public:
  // Player 0 gets hero 5 and has it selected, the state in which digging is allowed; tests that
  // need another state change it from here.
  void SetUp() override {
    AdventureWorld::SetUp();
    onlyPlayers({0, 1});
    addHero(5, 0);
    g().players[0].selectedHero = 5;
  }
  // The centre of an item of the window on the screen.
  static std::pair<int, int> centreOf(heroWindow& window, int itemId) {
    // A widget's position is relative to its window, hence the sum of both. The item must exist in
    // the window, as the result of the search is used unchecked.
    widget* w = window.FindWidget(itemId);
    return {window.x + w->x + w->width / 2, window.y + w->y + w->height / 2};
  }
  static bool disabled(heroWindow& window, int itemId) {
    return (window.FindWidget(itemId)->flags & kWidgetDisabled) != 0;
  }
};

// A record of player 1's turn, for player 0 to replay.
void otherPlayersRecord() {
  // The record is made under whichever player is current, so the index is switched to 1 just
  // around the call and then put back. Only the index changes; the current player pointer stays as
  // it was.
  const int current = gTurn.currentPlayerIndex;
  gTurn.currentPlayerIndex = 1;
  RecordPlayerDeath(*gGame, 7);
  gTurn.currentPlayerIndex = current;
}

TEST_F(OptionsWindow, LooksAsItShould) {
  ui_test::PlayerColours colours;
  // Without another player's record the replay button would be disabled and the picture would
  // differ.
  otherPlayersRecord();
  TAdventureOptionsWindow window;
  gWindowManager->AddWindow(&window, -1, true);
  EXPECT_EQ(window.x, (800 - kOptionsWindowWidth) / 2);
  EXPECT_EQ(window.y, (600 - kOptionsWindowHeight) / 2);
  EXPECT_EQ(screen.CompareWithGolden("adventure_options.png", window.x, window.y, kOptionsWindowWidth,
                                     kOptionsWindowHeight),
            "");
  // The window is a local, so it is taken off the window manager's list before it is destroyed.
  gWindowManager->RemoveWindow(&window);
}

TEST_F(OptionsWindow, DigAndReplayNeedTheLocalHumansTurnAndDigAHero) {
  struct Case {
    const char* what;
    int current;
    int selectedHero;
    bool digDisabled;
    bool replayDisabled;
  } cases[] = {
      {"the local human with a hero", 0, 5, false, false},
      {"the local human without a hero", 0, -1, true, false},
      {"another player's turn", 1, 5, true, true},
  };
  otherPlayersRecord();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    selectPlayer(c.current);
    gTurn.currentPlayer->selectedHero = static_cast<int8_t>(c.selectedHero);
    // Built after the turn and the hero are set, and never opened: the disabled flags are read
    // straight after construction, so a new window is needed for each case.
    TAdventureOptionsWindow window;
    EXPECT_EQ(disabled(window, kOptionsDig), c.digDisabled);
    EXPECT_EQ(disabled(window, kOptionsReplay), c.replayDisabled);
    for (int item : {kOptionsViewWorld, kOptionsPuzzleMap, kOptionsScenarioInfo, kOptionsOk}) {
      EXPECT_FALSE(disabled(window, item)) << item;
    }
  }
  // Nothing of another player's to replay.
  selectPlayer(0);
  // Player 0 is current here, so the one record left is his own. Replay stays disabled although
  // the list is not empty, which tells "no records" apart from "none by another player".
  gGame->ClearEventRecords();
  RecordPlayerDeath(*gGame, 7);
  TAdventureOptionsWindow window;
  EXPECT_TRUE(disabled(window, kOptionsReplay));
}

TEST_F(OptionsWindow, ARightPressShowsTheItemsHelpAndAClickClosesWithTheItem) {
  std::vector<std::string> helps;
  for (int item : {kOptionsViewWorld, kOptionsDig, kOptionsOk}) {
    TAdventureOptionsWindow window;
    auto [x, y] = centreOf(window, item);
    screen.RightDown(x, y);
    // Runs between the press and the release, while the help is still up. A missing popup or one
    // without a text widget gives "(none)", which fails the comparison at the end instead of
    // crashing here.
    screen.Then([&] {
      heroWindow* popup = GetRequesterWindow();
      auto* text = popup ? dynamic_cast<textWidget*>(popup->FindWidget(1)) : nullptr;
      helps.push_back(text ? text->text : "(none)");
    });
    screen.RightUp(x, y);
    // The click comes after the release, so that the window has the input again; it must return
    // the id of the very item whose help was shown.
    screen.Click(x, y);
    EXPECT_EQ(window.RunModal(false), item);
    EXPECT_EQ(screen.Pending(), 0u);
  }
  EXPECT_EQ(helps, (std::vector<std::string>{"Shows the whole world as your scouts know it.",
                                             "Your hero digs here for the grail; it takes all the movement left.",
                                             "Closes this window."}));
}

TEST_F(OptionsWindow, TheStatusBarNamesTheItemUnderThePointer) {
  TAdventureOptionsWindow window;
  auto [x, y] = centreOf(window, kOptionsPuzzleMap);
  std::string shown;
  screen.MoveTo(x, y);
  screen.Then([&] { shown = window.statusBar->text; });
  // A point of the window with no item under it, where the status text has to go back to empty.
  screen.MoveTo(window.x + 150, window.y + 100);
  screen.Then([&] { EXPECT_EQ(window.statusBar->text, ""); });
  auto [okX, okY] = centreOf(window, kOptionsOk);
  screen.Click(okX, okY);
  EXPECT_EQ(window.RunModal(false), kOptionsOk);
  EXPECT_EQ(shown, "Puzzle map");
}

// View world opens over the map and Escape closes it; the scenario
// information opens over the map once the options window has closed, and
// Escape closes it.
TEST_F(OptionsWindow, TheChoicesOfTheAdventureOptions) {
  struct Case {
    int item;
    bool information;  // the scenario information is shown, and closed with Escape
    bool world;        // the view world is shown, and closed with Escape
  } cases[] = {
      {kOptionsViewWorld, false, true},
      {kOptionsScenarioInfo, true, false},
      {kOptionsOk, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // Opened by nobody: it only tells where the item lies. OpenAdventureOptions makes a window of
    // its own, and the click is queued beforehand because that call does not return until the
    // player is done.
    TAdventureOptionsWindow probe;
    auto [x, y] = centreOf(probe, c.item);
    screen.Click(x, y);
    bool informationShown = false;
    bool worldShown = false;
    if (c.information || c.world) {
      screen.MoveTo(x, y);
      // By the time this step runs the click has opened the next screen, so the top window's type
      // tells which one it is. Both flags are compared for each case, so the wrong screen fails as
      // well as a missing one. The OK case queues none of these steps, as nothing would be there
      // to take them.
      screen.Then([&] {
        informationShown = dynamic_cast<CScenarioInfoDlg*>(gWindowManager->GetTopWindow()) != nullptr;
        worldShown = dynamic_cast<TViewWorldWindow*>(gWindowManager->GetTopWindow()) != nullptr;
      });
      screen.Key(kKeyEscape);
      screen.KeyUp(kKeyEscape);
    }
    EXPECT_FALSE(manager->OpenAdventureOptions());
    EXPECT_EQ(informationShown, c.information);
    EXPECT_EQ(worldShown, c.world);
    EXPECT_FALSE(gViewWorldOpen);
    EXPECT_EQ(screen.Pending(), 0u);
  }
}

TEST_F(OptionsWindow, TheChoicesOfTheSystemOptions) {
  struct Case {
    int item;
    int answer;  // the question's key; 0 none asked
    bool stops;
    int pending;
  } cases[] = {
      // The load window opens over the map; backed out of, the map stays.
      {kSystemLoad, kKeyReturn, false, kMenuNone},
      {kSystemQuit, kKeyReturn, true, kMenuQuit},
      {kSystemMainMenu, kKeyReturn, true, kMenuMainMenu},
      {kSystemMainMenu, kKeyEscape, false, kMenuNone},
      {kSystemSave, 0, false, kMenuNone},
      {kSystemRestart, kKeyReturn, true, kMenuRestart},
      {kSystemRestart, kKeyEscape, false, kMenuNone},
      {kSystemReturn, 0, false, kMenuNone},
  };
  const std::string leave = GeneralTextOrEmpty(579);
  const std::string restart = "Restart the scenario from its first day?";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // A case may leave its choice behind: the confirmed main menu sets kMenuMainMenu, and the
    // cancelled one right after it expects kMenuNone.
    gPendingMenuChoice = kMenuNone;
    TSystemOptionsWindow probe;
    auto [x, y] = centreOf(probe, c.item);
    auto [returnX, returnY] = centreOf(probe, kSystemReturn);
    screen.Click(x, y);
    // Queued behind the click, so it meets the question that the click raises. Save and return ask
    // nothing and have 0 here. After a cancelled main menu the window is still open and needs a
    // click on its return button, while a cancelled restart ends the call without one.
    if (c.answer) answer(c.answer);
    // A question the player cancelled leaves the window open.
    if (c.answer == kKeyEscape && c.item != kSystemRestart) screen.Click(returnX, returnY);
    // The save and the load open the selection window, which the player
    // leaves.
    if (c.item == kSystemLoad) {
      // No saved game: the window says so first.
      screen.MoveTo(10, 10);
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    }
    // One Escape leaves the selection window; with it the call returns false and no menu choice is
    // pending.
    if (c.item == kSystemSave || c.item == kSystemLoad) {
      screen.Key(kKeyEscape);
      screen.KeyUp(kKeyEscape);
    }
    EXPECT_EQ(manager->OpenSystemOptions(), c.stops);
    EXPECT_EQ(gPendingMenuChoice, c.pending);
    EXPECT_EQ(screen.Pending(), 0u);
  }
  // The questions in the order of the cases: load, quit and the main menu twice ask about leaving,
  // then restart twice. Six texts for eight cases, since save and return ask none.
  EXPECT_EQ(texts(), (std::vector<std::string>{leave, leave, leave, leave, restart, restart}));
}

class LoadBar : public AdventureWorld {};

TEST_F(LoadBar, TwentyStepsAtMost) {
  ShowLoadProgress();
  Bitmap16Bit& back = screen.Back();
  // Checksum of the column that step i fills, counted from 0; passing kLoadProgressSteps gives the
  // column just past the last step.
  auto stepChecksum = [&](int i) {
    return screen.Checksum(kLoadProgressX + kLoadProgressStepWidth * i, kLoadProgressY, kLoadProgressStepWidth,
                           kLoadProgressHeight);
  };
  (void)back;
  for (int i = 0; i < kLoadProgressSteps; ++i) {
    // Taken just before the advance, so the comparison shows that this step drew in its own
    // column.
    const uint64_t before = stepChecksum(i);
    AdvanceLoadProgress(true);
    EXPECT_EQ(LoadProgressSteps(), i + 1);
    EXPECT_NE(stepChecksum(i), before) << "step " << i << " is drawn at x " << kLoadProgressX + 18 * i;
  }
  // The bar is full now. Five more advances must leave the count, the column past the end and the
  // whole screen unchanged.
  const uint64_t beyond = stepChecksum(kLoadProgressSteps);
  const uint64_t whole = screen.Checksum();
  for (int i = 0; i < 5; ++i) AdvanceLoadProgress(true);
  EXPECT_EQ(LoadProgressSteps(), kLoadProgressSteps);
  EXPECT_EQ(stepChecksum(kLoadProgressSteps), beyond);
  EXPECT_EQ(screen.Checksum(), whole);
  // Hiding sets the count back to 0, and an advance after it must not start counting again.
  HideLoadProgress();
  EXPECT_EQ(LoadProgressSteps(), 0);
  AdvanceLoadProgress(true);
  EXPECT_EQ(LoadProgressSteps(), 0) << "nothing while the bar is not shown";
}

}  // namespace
