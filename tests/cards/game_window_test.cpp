// The game window: routing of presses, drags and releases to the buttons,
// the score box and the game; the on-table buttons; focus, keys, closing;
// the window's drawing requests; and a change of window size.
#include "cards/app/kvl_app.h"
#include "cards/app/kvl_program.h"
#include "cards/app/kvl_window.h"
#include "cards/app/preferences.h"
#include "cards/app/statistics.h"
#include "cards/framework/grv_music.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/game_timer.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"

#include <SDL_mixer.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

using cards_test::pixelAt;

namespace {

struct Calls {
  int clicks = 0;
  int cheatClicks = 0;
  int16_t hiliteAtClick = -1;
  bool dragOnClick = false;
  int newGames = 0;
  int16_t newGameChoice = -1;
  int16_t newGameQuestion = -1;
  int helps = 0;
  int timerReadings = 0;
};
Calls gCalls;

// The timer's clock: a press on the window reads it only to restart the
// idle timer, so its readings count the restarts.
int32_t timerClock() { return ++gCalls.timerReadings; }

// A game without cards that records the presses it is given and the
// highlight it sees then; it may start a drag of its (absent) top card.
class RecordingGame : public CGame {
 public:
  void Click(GRVPoint) override {
    ++gCalls.clicks;
    gCalls.hiliteAtClick = gTheCardList.GetHiliteNumber();
    if (gCalls.dragOnClick) TrackCardDrag(2, 1, nullptr);
  }
  void CheatClick(GRVPoint) override { ++gCalls.cheatClicks; }
};

class GameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    gCalls = Calls{};
    SetTimerClock(timerClock);

    window = kvl_test::makeGameWindow();
    gFirstExpose = false;  // the start-up's first game is not dealt here
    gTableState.windowSize = 1;
    window->FixWindowSize();
    ASSERT_EQ(AllocateEverything(), 0);
    UpdateOffscreenViews();
    GRVRect table{0, 0, gTableState.windowHeight, gTableState.windowWidth};
    gTableBuffers.newMask.Set(&table);
    gTableBuffers.request.drawingMode = kWindowInstallMask;
    window->Draw();
    window->SetUpButtons();
    gTableState.gameChoice = 12;
    gTableState.mouseTrackingMode = kTrackingNothing;
    gGame = &game;
  }
  void TearDown() override {
    gGame = nullptr;
    gTableBuffers.Reset();
    if (window->window) gtk_widget_destroy(window->window);
    delete window;
    SetTimerClock(nullptr);
    gTimer = CTimer{};
    gTheCardList.ICardList();
    gTheCardList.hiliteNumber = 0;
    gTableState.Reset();
    PlayerFields().showScore = 0;
    gSaveHiliteNumber = 0;
    gPrefsData.reset();
  }

  static GRVPoint point(int h, int v) {
    GRVPoint p;
    p.h = static_cast<int16_t>(h);
    p.v = static_cast<int16_t>(v);
    return p;
  }
  static GRVPoint centreOf(const GRVRect& r) { return point((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
  uint32_t table(GRVPoint p) { return pixelAt(gTableBuffers.images.offscreen1->image.pixmap, p.h, p.v); }
  uint32_t screen(GRVPoint p) { return pixelAt(window->Drawable(), p.h, p.v); }
  uint32_t background(GRVPoint p) { return pixelAt(gTableBuffers.images.backgroundOffView->Image()->pixmap, p.h, p.v); }
  // A fingerprint of the table's pixels in an area.
  uint64_t tableArea(const GRVRect& r) {
    uint64_t sum = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x)
        sum = sum * 31 + pixelAt(gTableBuffers.images.offscreen1->image.pixmap, x, y);
    }
    return sum;
  }

  // The program, with the new games and the help the buttons ask for recorded.
  struct Program : KVLProgram {
    void NewGame(int16_t choice, int16_t question) override {
      ++gCalls.newGames;
      gCalls.newGameChoice = choice;
      gCalls.newGameQuestion = question;
    }
    void DisplayHelp() override { ++gCalls.helps; }
  };

  cards_test::KitData kit;
  Program program;
  game_test::ApplicationInUse inUse{program};
  RecordingGame game;
  KVLWindow* window = nullptr;
};

TEST_F(GameWindow, ButtonsFollowTheGameState) {
  window->UpdateButtons();
  EXPECT_TRUE(window->dealButton.visible);
  EXPECT_FALSE(window->giveUpButton.visible);
  EXPECT_TRUE(window->helpButton.visible);
  // Pictures are on the table and on the screen, in the top-right corner.
  EXPECT_EQ(window->dealButton.rect, (GRVRect{30, 448, 55, 488}));
  EXPECT_EQ(window->helpButton.rect, (GRVRect{5, 448, 25, 488}));
  const GRVPoint deal = centreOf(window->dealButton.rect);
  EXPECT_NE(table(deal), background(deal));
  EXPECT_EQ(screen(deal), table(deal));

  gTableState.movedACard = 1;
  window->UpdateButtons();
  EXPECT_FALSE(window->dealButton.visible);
  EXPECT_TRUE(window->giveUpButton.visible);
  gTableState.movedACard = 0;
  game.cheated = 1;
  window->UpdateButtons();
  EXPECT_TRUE(window->giveUpButton.visible);

  window->HideButtons();
  EXPECT_EQ(table(deal), background(deal));
  EXPECT_EQ(screen(deal), background(deal));
}

TEST_F(GameWindow, APressOnAVisibleButtonIsTheButtonsAlone) {
  gTableState.gameStarted = 1;
  window->UpdateButtons();
  const GRVPoint help = centreOf(window->helpButton.rect);
  const uint64_t normal = tableArea(window->helpButton.rect);
  EXPECT_EQ(window->Click(help, 0, 0), 1);
  EXPECT_EQ(gTableState.mouseTrackingMode, kTrackingButton);
  EXPECT_EQ(gCurrentButtonToTrack, &window->helpButton);
  EXPECT_EQ(gInButton, 1);
  EXPECT_NE(tableArea(window->helpButton.rect), normal);  // pressed picture
  EXPECT_EQ(gCalls.clicks, 0);
  window->MouseUp(help, 0, 0);
  EXPECT_EQ(gCalls.helps, 1);
  EXPECT_EQ(tableArea(window->helpButton.rect), normal);
  EXPECT_EQ(gTableState.mouseTrackingMode, kTrackingNothing);
  EXPECT_EQ(gCurrentButtonToTrack, nullptr);

  const GRVPoint deal = centreOf(window->dealButton.rect);
  window->Click(deal, 0, 0);
  window->MouseUp(deal, 0, 0);
  EXPECT_EQ(gCalls.newGames, 1);
  EXPECT_EQ(gCalls.newGameChoice, 12);
  EXPECT_EQ(gCalls.newGameQuestion, 11000);
  EXPECT_EQ(gCalls.timerReadings, 2);  // each press restarts the idle timer
}

TEST_F(GameWindow, LeavingAPressedButtonRunsNothing) {
  window->UpdateButtons();
  const GRVRect area = window->helpButton.rect;
  const GRVPoint help = centreOf(area);
  const uint64_t normal = tableArea(area);
  window->Click(help, 0, 0);
  const uint64_t pressed = tableArea(area);
  EXPECT_NE(pressed, normal);
  window->MouseMoved(point(10, 200), 0, 0);
  EXPECT_EQ(gInButton, 0);
  EXPECT_EQ(tableArea(area), normal);
  window->MouseMoved(help, 0, 0);
  EXPECT_EQ(tableArea(area), pressed);
  window->MouseMoved(point(10, 200), 0, 0);
  window->MouseUp(point(10, 200), 0, 0);
  EXPECT_EQ(gCalls.helps, 0);
  EXPECT_EQ(tableArea(area), normal);
}

TEST_F(GameWindow, AHiddenButtonTracksButNeverHighlights) {
  window->HideButtons();
  window->giveUpButton.rect = GRVRect{30, 448, 55, 488};
  const GRVPoint place = point(460, 40);
  const uint32_t before = table(place);
  // Pressed directly, as a caller that does not test PtInButton would.
  EXPECT_EQ(window->giveUpButton.TrackButtonPress(), 1);
  EXPECT_EQ(gTableState.mouseTrackingMode, kTrackingButton);
  EXPECT_EQ(gInButton, 0);
  EXPECT_EQ(table(place), before);
  window->MouseUp(place, 0, 0);
  EXPECT_EQ(gCalls.newGames, 0);
  // A press where a hidden button sits goes past it (the release above
  // brought the buttons back).
  window->HideButtons();
  EXPECT_EQ(window->Click(place, 0, 0), 0);
  EXPECT_EQ(gTableState.mouseTrackingMode, kTrackingNothing);
}

TEST_F(GameWindow, TheGameSeesPressesOnlyOnceStarted) {
  window->Click(point(100, 150), 0, 0);
  EXPECT_EQ(gCalls.clicks, 0);
  gTableState.gameStarted = 1;
  window->Click(point(100, 150), 0, 0);
  EXPECT_EQ(gCalls.clicks, 1);
  gTableState.cheatMode = 1;
  window->Click(point(100, 150), 0, 0);
  EXPECT_EQ(gCalls.cheatClicks, 1);
}

TEST_F(GameWindow, AHighlightComesBackAfterAClickAndAfterADrag) {
  gTableState.gameStarted = 1;
  gTheCardList.hiliteNumber = 5;
  window->Click(point(100, 150), 0, 0);  // no drag: restored at once
  EXPECT_EQ(gCalls.hiliteAtClick, 0);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 5);
  gCalls.dragOnClick = true;
  window->Click(point(100, 150), 0, 0);
  EXPECT_EQ(gCalls.hiliteAtClick, 0);
  EXPECT_EQ(gTableState.mouseTrackingMode, kTrackingOneCard);
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 0);  // not while the drag lasts
  GRVPoint moved = point(120, 160);
  gGRVMouseX = moved.h;
  gGRVMouseY = moved.v;
  window->MouseMoved(moved, 0, 0);
  // The drag followed the pointer.
  EXPECT_EQ(game.drag.gTheMouse.h, moved.h);
  EXPECT_EQ(game.drag.gTheMouse.v, moved.v);
  window->MouseUp(moved, 0, 0);
  EXPECT_EQ(game.drag.gLastRect, game.drag.gNewRect);  // and was released
  EXPECT_EQ(gTheCardList.GetHiliteNumber(), 5);
  // The release reaches the window a second time: only the highlight and
  // the buttons are seen to.
  game.drag.gNewRect = GRVRect{1, 2, 3, 4};
  window->MouseUp(moved, 0, 0);
  EXPECT_NE(game.drag.gLastRect, game.drag.gNewRect);
  EXPECT_EQ(gTableState.mouseTrackingMode, kTrackingNothing);
}

TEST_F(GameWindow, TheScoreBoxOpensTheStatistics) {
  gTableState.gameStarted = 1;
  PlayerFields().showScore = 1;
  // The game's score box lies at gTableState.scoreRect.
  game.scoreLeft = 23;
  game.scoreTop = 203;
  game.DrawScore();
  ASSERT_EQ(gTableState.scoreRect, (GRVRect{200, 20, 246, 110}));
  const GRVPoint inside = point(50, 220);
  const GRVPoint outside = point(200, 150);
  const GRVPoint paper = point(24, 205);  // inside the box's frame, beside the digits
  const uint32_t plain = table(paper);
  gStatistics.gameNumStatsToView = -1;
  kvl_test::DialogAnswerer answerer;
  window->Click(inside, 0, 0);
  EXPECT_EQ(gTableState.mouseTrackingMode, kTrackingScore);
  const uint32_t pressed = table(paper);
  EXPECT_NE(pressed, plain);
  EXPECT_EQ(screen(paper), pressed);
  EXPECT_EQ(gCalls.clicks, 1);  // the game sees the press too
  window->MouseMoved(outside, 0, 0);
  EXPECT_EQ(table(paper), plain);
  window->MouseMoved(inside, 0, 0);
  EXPECT_EQ(table(paper), pressed);
  window->MouseUp(inside, 0, 0);
  EXPECT_EQ(table(paper), plain);
  EXPECT_EQ(gStatistics.gameNumStatsToView, 12);  // the statistics of the game choice
  ASSERT_EQ(answerer.statistics.size(), 1u);
  EXPECT_EQ(answerer.statistics[0].name, "StatsWindow");

  gStatistics.gameNumStatsToView = -1;
  window->Click(inside, 0, 0);
  window->MouseMoved(outside, 0, 0);
  window->MouseUp(outside, 0, 0);
  EXPECT_EQ(gStatistics.gameNumStatsToView, -1);
  EXPECT_EQ(answerer.statistics.size(), 1u);

  PlayerFields().showScore = 0;
  window->Click(inside, 0, 0);
  EXPECT_EQ(gTableState.mouseTrackingMode, kTrackingNothing);
}

TEST_F(GameWindow, FocusKeysAndClosing) {
  // A song that follows the focus pauses while the window is without it.
  kvl_test::OpenMixer mixer;
  ASSERT_EQ(PlaySongFile(kvl_test::kitSong()), GRVSongStart::Playing);
  gMusicFollowsFocus = 0;
  WindowFocusIn(nullptr, nullptr, nullptr);
  EXPECT_FALSE(Mix_PausedMusic());
  WindowFocusOut(nullptr, nullptr, nullptr);
  EXPECT_TRUE(Mix_PausedMusic());
  WindowFocusIn(nullptr, nullptr, nullptr);
  EXPECT_FALSE(Mix_PausedMusic());
  // Otherwise it plays on.
  gMusicFollowsFocus = 1;
  gGRVMouseX = 5;
  gTimer.on = 1;
  WindowFocusOut(nullptr, nullptr, nullptr);
  EXPECT_FALSE(Mix_PausedMusic());
  EXPECT_EQ(gTimer.on, 0);  // the timer stops
  EXPECT_EQ(gGRVMouseX, -1);
  EXPECT_EQ(gGRVMouseY, -1);

  // A held key repeats as presses without releases: only the first
  // reaches the keyboard handling, which records the key pressed.
  GdkEventKey key{};
  key.type = GDK_KEY_PRESS;
  key.keyval = GDK_KEY_k;
  WindowKeyPress(nullptr, &key, nullptr);
  EXPECT_EQ(gCurrentKeyPressed, 'k');
  gCurrentKeyPressed = 0;
  WindowKeyPress(nullptr, &key, nullptr);
  WindowKeyPress(nullptr, &key, nullptr);
  EXPECT_EQ(gCurrentKeyPressed, 0);
  key.type = GDK_KEY_RELEASE;
  gCurrentKeyPressed = 'k';
  WindowKeyRelease(nullptr, &key, nullptr);
  EXPECT_EQ(gCurrentKeyPressed, ' ');
  key.type = GDK_KEY_PRESS;
  WindowKeyPress(nullptr, &key, nullptr);
  EXPECT_EQ(gCurrentKeyPressed, 'k');
  // Losing the focus forgets what was held.
  gCurrentKeyPressed = 0;
  WindowFocusOut(nullptr, nullptr, nullptr);
  WindowKeyPress(nullptr, &key, nullptr);
  EXPECT_EQ(gCurrentKeyPressed, 'k');

  gPrefsData = std::make_unique<PrefsData>();
  window->Move(37, 59);
  window->Show();
  while (gtk_events_pending()) gtk_main_iteration();
  WindowDeleteEvent(nullptr, nullptr, nullptr);
  EXPECT_EQ(gPrefsData->windowLeft, 37);
  EXPECT_EQ(gPrefsData->windowTop, 59);
  EXPECT_EQ(gTableBuffers.images.offscreen1, nullptr);
}

std::string gPrinted;
void capturePrint(const gchar* text) { gPrinted += text; }

TEST_F(GameWindow, DrawingRequestsOfTheWindow) {
  // Mode 1 brings a rectangle of the table to the window.
  GRVColor red{0xFFFF, 0, 0};
  gTableBuffers.images.offscreen1->SetForeColor(&red);
  GRVRect spot{100, 100, 110, 120};
  gTableBuffers.images.offscreen1->Paint(&spot);
  EXPECT_NE(screen(point(105, 105)), 0xFF0000u);
  CopyOffscreen1ToWindow(spot);
  EXPECT_EQ(screen(point(105, 105)), 0xFF0000u);
  EXPECT_NE(screen(point(121, 105)), 0xFF0000u);

  // Mode 2 from the second buffer; mode 23 fills white.
  GRVColor blue{0, 0, 0xFFFF};
  gTableBuffers.images.offscreen2->SetForeColor(&blue);
  gTableBuffers.images.offscreen2->Paint(&spot);
  gTableBuffers.request.srcRect = gTableBuffers.request.destRect = spot;
  gTableBuffers.request.drawingMode = kWindowFromOffscreen2;
  window->Draw();
  EXPECT_EQ(screen(point(105, 105)), 0x0000FFu);
  gTableBuffers.request.srcRect = gTableBuffers.request.destRect = spot;
  gTableBuffers.request.drawingMode = kWindowFillWhite;
  window->Draw();
  EXPECT_EQ(screen(point(105, 105)), 0xFFFFFFu);
  EXPECT_EQ(gTableBuffers.request.drawingMode, 0);

  gPrinted.clear();
  GPrintFunc old = g_set_print_handler(capturePrint);
  for (int16_t mode : {kWindowFromCardsView, kWindowFrameOval, kWindowFrameRoundRect, kWindowPaintBlendRgn}) {
    gTableBuffers.request.drawingMode = mode;
    window->Draw();
  }
  g_set_print_handler(old);
  EXPECT_EQ(gPrinted,
            "kCopyFromCardsView in ExposeEvent() not implemented\nkFrameOval: not implemented\n"
            "kFrameRoundRect: not implemented\nkPaintBlendRgn on GameWindow\n");
}

TEST_F(GameWindow, AChosenSizeMovesTheButtonsAndRedrawsEverything) {
  window->UpdateButtons();
  window->ApplyChosenSize(4);
  EXPECT_EQ(gTableState.windowSize, 4);
  EXPECT_EQ(gTableState.windowWidth, 800);
  EXPECT_EQ(gTableBuffers.images.offscreen1->bounds, (GRVRect{0, 0, 500, 800}));
  EXPECT_EQ(window->helpButton.rect.left, 740);
  EXPECT_EQ(window->helpButton.rect.right, 780);
  EXPECT_FALSE(window->helpButton.visible);
  EXPECT_TRUE(gDoUpdateDraw);
  // The next expose redraws the table and brings the buttons back.
  ExposeEvent(window->drawingArea, nullptr, nullptr);
  EXPECT_FALSE(gDoUpdateDraw);
  EXPECT_TRUE(window->helpButton.visible);
  EXPECT_TRUE(window->dealButton.visible);
  const GRVPoint help = centreOf(window->helpButton.rect);
  EXPECT_NE(table(help), background(help));
  EXPECT_EQ(screen(help), table(help));
  EXPECT_EQ(screen(point(10, 400)), background(point(10, 400)));
}

}  // namespace

namespace {

// A stored window place: kept while any of the window is on a screen,
// else moved the least way onto the first screen.
TEST(WindowPlace, APlaceOffEveryScreenComesBackOntoTheFirst) {
  const std::vector<ScreenArea> one = {{0, 0, 1024, 768}};
  const std::vector<ScreenArea> two = {{0, 0, 1024, 768}, {1024, 0, 800, 600}};
  struct Case {
    const char* what;
    std::vector<ScreenArea> screens;
    int left, top;
    int wantLeft, wantTop;
  } cases[] = {
      {"on the screen", one, 70, 90, 70, 90},
      {"partly off to the right", one, 1000, 90, 1000, 90},
      {"far up and left", one, -32768, -32768, 0, 0},
      {"far right", one, 32767, 100, 1024 - 636, 100},
      {"below the screen", one, 50, 2000, 50, 768 - 480},
      {"on the second screen", two, 1200, 50, 1200, 50},
      {"past the second screen", two, 3000, 50, 1024 - 636, 50},
      {"no screen known", {}, -32768, 5, -32768, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int left = c.left, top = c.top;
    PlaceOnAScreen(left, top, 636, 480, c.screens);
    EXPECT_EQ(left, c.wantLeft);
    EXPECT_EQ(top, c.wantTop);
  }
}

}  // namespace
