// The statistics windows on the test's X screen: the player's window from
// the menu and after games (pictures, figures, closing, its picture), the
// challenge window (results list, time and score digits), and both giving
// every column, text and picture its whole width.
#include "cards/app/kvl_program.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/app/statistics.h"
#include "cards/app/statistics_dialogs.h"
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/card_game.h"
#include "cards/game/challenge_game.h"
#include "cards/game/klondike.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_state.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using kvl_test::Answer;
using kvl_test::DialogAnswerer;
using kvl_test::findNamed;

namespace {

// Opens the statistics windows as real widgets and reads back their pictures, texts and layout.
// The fixture gives one player Klondike figures and deals a table; a test then sets gStatistics,
// or the challenge game's results, and opens a window. The opening call returns once the window is
// closed, so the checks sit in the inspect callback of a DialogAnswerer, which must exist before
// the window opens. Pictures are recognised by comparing their pixels with those of the resource
// ids, and layout by stored pictures or by measuring the widgets. The digit tests need no window
// and build their rows in a bare grid.
constexpr int16_t kKlondikeChoice = 12;
// Digit d is picture 10000 + d, so a 7 is 10007. The minus sign has the highest id of the set and
// ends the search in digitsIn.
constexpr int kColon = 10012;
constexpr int kMinus = 10013;

// Whether an image widget shows pixmap id of the text resource file.
bool shows(GtkWidget* image, int id) {
  // A null widget counts as not showing the picture, so the result of findNamed can be passed in
  // unchecked.
  if (!image || !GTK_IS_IMAGE(image)) return false;
  GdkPixbuf* shown = gtk_image_get_pixbuf(GTK_IMAGE(image));
  // This picture belongs to the caller and is released on both ways out; the one taken from the
  // image widget is borrowed and must not be.
  GdkPixbuf* picture = LoadPixmap(nullptr, id);
  if (!shown || !picture) {
    if (picture) g_object_unref(picture);
    return false;
  }
  // The sizes are compared before the pixels, so memcmp runs when both buffers have the same
  // length and does not read past the shorter one.
  const bool same = gdk_pixbuf_get_width(shown) == gdk_pixbuf_get_width(picture) &&
                    gdk_pixbuf_get_height(shown) == gdk_pixbuf_get_height(picture) &&
                    gdk_pixbuf_get_byte_length(shown) == gdk_pixbuf_get_byte_length(picture) &&
                    std::memcmp(gdk_pixbuf_read_pixels(shown), gdk_pixbuf_read_pixels(picture),
                                gdk_pixbuf_get_byte_length(shown)) == 0;
  g_object_unref(picture);
  return same;
}

// The children come in the container's order, which callers rely on to tell the verdict from the
// phrase below it. A null container gives an empty list, so a missing widget shows up as a wrong
// count. The GList is freed here, while the widgets stay the container's.
std::vector<GtkWidget*> childrenOf(GtkWidget* container) {
  std::vector<GtkWidget*> children;
  if (!container || !GTK_IS_CONTAINER(container)) return children;
  GList* list = gtk_container_get_children(GTK_CONTAINER(container));
  for (GList* child = list; child; child = child->next) children.push_back(GTK_WIDGET(child->data));
  g_list_free(list);
  return children;
}

// The pictures of a row of digit images, as ids among the digits, the
// colon and the minus sign (-1 for anything else).
std::vector<int> digitsIn(GtkWidget* row) {
  // Tries each child against the ids from 10000 to kMinus and keeps the first match. A child that
  // matches none still takes its place as -1, so a wrong picture cannot shorten the row unnoticed.
  // The row for 1:05 gives 10001, 10012, 10000, 10005.
  std::vector<int> ids;
  for (GtkWidget* child : childrenOf(row)) {
    int found = -1;
    for (int id = 10000; id <= kMinus && found < 0; ++id) {
      if (shows(child, id)) found = id;
    }
    ids.push_back(found);
  }
  return ids;
}

// The window drawn into a picture of its own size, compared with a golden
// picture.
std::string compareWindow(GtkWidget* window, const std::string& golden) {
  // Any layout still pending is done first.
  while (gtk_events_pending()) gtk_main_iteration();
  // Carries out a resize that is still queued, so that the size read next is the final one.
  gtk_container_check_resize(GTK_CONTAINER(window));
  const int width = gtk_widget_get_allocated_width(window);
  const int height = gtk_widget_get_allocated_height(window);
  // Drawing into a picture of the window's own size keeps whatever else is on the screen out of
  // the comparison.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(window, cr);
  cairo_destroy(cr);
  // An empty string means that the pictures match within the tolerance; otherwise the text goes
  // into the test's failure message. The surface is released after this, since the comparison
  // reads it.
  std::string problem = kvl_test::compareWithGolden(surface, golden, 0.02);
  cairo_surface_destroy(surface);
  return problem;
}

// What of a window does not get the room it asks for: every text, picture
// and button lies inside the window and is at least as wide as it asks to
// be; every column of a list is as wide as its title and its widest entry,
// and the list shows its columns side by side without cutting the last.
std::vector<std::string> cutParts(GtkWidget* window) {
  std::vector<std::string> cut;
  const int windowWidth = gtk_widget_get_allocated_width(window);
  // A std::function because the lambda calls itself for the children of each container. A button
  // is a container too, so the label inside it is measured as well as the button.
  std::function<void(GtkWidget*)> visit = [&](GtkWidget* widget) {
    const char* name = gtk_widget_get_name(widget);
    if (GTK_IS_LABEL(widget) || GTK_IS_IMAGE(widget) || GTK_IS_BUTTON(widget)) {
      int natural = 0;
      gtk_widget_get_preferred_width(widget, nullptr, &natural);
      int left = 0;
      int top = 0;
      // Moves the widget's left edge into the window's coordinates, since an allocation alone does
      // not give its place in the window.
      gtk_widget_translate_coordinates(widget, window, 0, 0, &left, &top);
      // The preferred width counts the margins, the allocation does not.
      natural -= gtk_widget_get_margin_start(widget) + gtk_widget_get_margin_end(widget);
      const int width = gtk_widget_get_allocated_width(widget);
      std::string what = std::string(G_OBJECT_TYPE_NAME(widget)) + " " + name;
      if (GTK_IS_LABEL(widget)) what += std::string(" \"") + gtk_label_get_text(GTK_LABEL(widget)) + "\"";
      if (width < natural) cut.push_back(what + " narrower than it asks");
      // A part may touch the edge but not cross it: in a window 300 wide, a left of 250 with a
      // width of 50 fits, and 51 is reported.
      if (left < 0 || left + width > windowWidth) cut.push_back(what + " past the window's edge");
    }
    if (GTK_IS_TREE_VIEW(widget)) {
      GtkTreeView* list = GTK_TREE_VIEW(widget);
      GtkTreeModel* model = gtk_tree_view_get_model(list);
      int columnsWidth = 0;
      for (int c = 0; c < static_cast<int>(gtk_tree_view_get_n_columns(list)); ++c) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(list, c);
        int wanted = 0;
        // The title's button gives the least width a column needs; the loop over the rows then
        // raises it to the widest entry.
        gtk_widget_get_preferred_width(gtk_tree_view_column_get_button(column), nullptr, &wanted);
        GtkTreeIter row;
        for (bool more = gtk_tree_model_get_iter_first(model, &row); more;
             more = gtk_tree_model_iter_next(model, &row)) {
          // A column's renderers hold one row's values at a time, so the row has to be loaded
          // before its size is asked for. Without this the same cell would be measured again and
          // again.
          gtk_tree_view_column_cell_set_cell_data(column, model, &row, FALSE, FALSE);
          int cellWidth = 0;
          gtk_tree_view_column_cell_get_size(column, nullptr, nullptr, nullptr, &cellWidth, nullptr);
          wanted = std::max(wanted, cellWidth);
        }
        const int width = gtk_tree_view_column_get_width(column);
        if (width < wanted) {
          cut.push_back(std::string("column \"") + gtk_tree_view_column_get_title(column) + "\" is " +
                        std::to_string(width) + " wide, its widest entry " + std::to_string(wanted));
        }
        columnsWidth += width;
      }
      // The list itself can be wider than what is seen of it, so the visible width is taken from
      // the parent. This expects the list to sit directly in its scrolled window.
      GtkWidget* shown = gtk_widget_get_parent(widget);
      if (gtk_widget_get_allocated_width(shown) < columnsWidth) {
        cut.push_back("the list shows " + std::to_string(gtk_widget_get_allocated_width(shown)) + " of its " +
                      std::to_string(columnsWidth) + " pixels of columns");
      }
    }
    if (GTK_IS_CONTAINER(widget)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
      for (GList* child = children; child; child = child->next) visit(GTK_WIDGET(child->data));
      g_list_free(children);
    }
  };
  while (gtk_events_pending()) gtk_main_iteration();
  // The walk starts after pending events are handled, because allocations read before the layout
  // is done would report cuts that are not there.
  visit(window);
  return cut;
}

class StatisticsWindows : public game_test::GameTable {
 protected:
  void SetUp() override {
    // The base class sets up first, since dealKlondike below works on its table.
    GameTable::SetUp();
    CPlayer& player = gPlayers[0];
    player.IPlayer("Ann");
    player.useWeaselVoice = 0;
    // Three games won of four played is what the window must show as 3 won, 1 lost and 75.0%.
    player.gamesWon[kKlondikeChoice] = 3;
    player.gamesPlayed[kKlondikeChoice] = 4;
    player.currentStreak[kKlondikeChoice] = 2;
    player.bestWinStreak[kKlondikeChoice] = 3;
    player.worstLossStreak[kKlondikeChoice] = 1;
    player.bestTime[kKlondikeChoice] = 95;
    player.totalScore[kKlondikeChoice] = 160;
    player.totalTime[kKlondikeChoice] = 7300;
    // gPlayer points into gPlayers, so TearDown clears the array and the pointer together.
    gPlayer = &player;
    gNumPlayers = 1;
    gCurrentPlayer = 0;
    CGame& game = dealKlondike(3);
    std::snprintf(game.gameName, sizeof game.gameName, "%s", "Klondike");
    gTableState.gameStarted = 1;
    gTableState.gameChoice = kKlondikeChoice;
  }
  void TearDown() override {
    gPlayers = {};
    gPlayer = nullptr;
    gNumPlayers = gCurrentPlayer = 0;
    // The tests write to gStatistics directly, so it is reset here to keep one test's time,
    // verdict and phrase from the next. The base class is torn down last, the reverse of SetUp.
    gStatistics.Reset();
    GameTable::TearDown();
  }
  // The player's window opened after a game with verdict status and phrase.
  static void showAfterGame(int16_t status, int16_t phrase) {
    // Sets what the window reads about the finished game and then opens it. The call comes back
    // when the window has been closed, so the caller needs its DialogAnswerer ready beforehand.
    gStatistics.gameStatus = status;
    gStatistics.whichPhrase = phrase;
    gStatistics.gameNumStatsToView = kKlondikeChoice;
    gStatistics.statsTime = 100;
    ShowStatisticsDialog(1);
  }

  KVLProgram program;
  game_test::ApplicationInUse inUse{program};
};

TEST_F(StatisticsWindows, FromTheMenuTheVerdictStandsAlone) {
  DialogAnswerer answerer;
  // Set inside the callback and checked after it. If no window opened, the expectations in the
  // callback would not run, and the test would otherwise pass for that reason.
  bool looked = false;
  answerer.inspect = [&](GtkWidget* window) {
    looked = true;
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window)), "Ann's statistics for Klondike");
    EXPECT_TRUE(gtk_window_get_resizable(GTK_WINDOW(window)));
    EXPECT_EQ(gtk_container_get_border_width(GTK_CONTAINER(window)), 10u);
    // A game's header picture is 12000 plus its choice, here 12012.
    EXPECT_TRUE(shows(findNamed(window, "pixmap1"), 12000 + kKlondikeChoice));
    const auto verdict = childrenOf(findNamed(window, "hbox3"));
    // A failed ASSERT leaves this callback and not the test, but it does keep verdict[0] from
    // being read in an empty list.
    ASSERT_EQ(verdict.size(), 1u);
    EXPECT_TRUE(shows(verdict[0], 24002));
    EXPECT_EQ(kvl_test::labelText(window, "WinLoss"), "Won: 3   Lost: 1 (75.0%)");
    EXPECT_EQ(compareWindow(window, "statistics_from_menu.png"), "");
  };
  JustViewStatistics(kKlondikeChoice);
  EXPECT_TRUE(looked);
  ASSERT_EQ(answerer.statistics.size(), 1u);
  EXPECT_EQ(answerer.statistics[0].name, "StatsWindow");
  EXPECT_EQ(gStatistics.statsTime, -1) << "put back once the window is closed";
}

TEST_F(StatisticsWindows, AfterAGameThePhraseStandsUnderTheVerdict) {
  // The phrase picture follows from the phrase number and the game's flags. Phrase 1 after a win
  // gives 12200. With phrase -1, a cheated game that was won gives 12198, and the two that were
  // not won give 12199 whether cheated or not.
  struct Case {
    const char* what;
    int16_t phrase;
    uint8_t cheated;
    uint8_t won;
    int16_t status;
    int picture;
    const char* golden;
  } const cases[] = {
      {"a win", 1, 0, 1, kVerdictWonWell, 12200, nullptr},
      {"given up with counted cheats and a win", -1, 1, 1, kVerdictCheated, 12198, "statistics_cheated_win.png"},
      {"given up with counted cheats", -1, 1, 0, kVerdictCheated, 12199, nullptr},
      {"given up", -1, 0, 0, kVerdictLost, 12199, nullptr},
  };
  for (const Case& c : cases) {
    // The flags belong to the game and the table, not to gStatistics, so showAfterGame does not
    // set them and they must be in place before it opens the window.
    gGame->cheated = c.cheated;
    gTableState.gameWon = c.won;
    DialogAnswerer answerer;
    bool looked = false;
    answerer.inspect = [&](GtkWidget* window) {
      looked = true;
      const auto pictures = childrenOf(findNamed(window, "vbox3"));
      ASSERT_EQ(pictures.size(), 2u) << c.what;
      // The verdict constants are picture ids themselves, so the status of the case serves as the
      // expected picture as well.
      EXPECT_TRUE(shows(pictures[0], c.status)) << c.what;
      EXPECT_TRUE(shows(pictures[1], c.picture)) << c.what;
      if (c.golden) {
        EXPECT_EQ(compareWindow(window, c.golden), "") << c.what;
      }
    };
    showAfterGame(c.status, c.phrase);
    EXPECT_TRUE(looked) << c.what;
  }
}

TEST_F(StatisticsWindows, ReturnTheCloseBoxAndOkCloseIt) {
  // That showAfterGame returns at all shows that the answer closed the window; the count adds that
  // exactly one was opened. Each round has its own answerer, so the counts do not add up.
  for (Answer answer : {Answer::ReturnKey, Answer::CloseBox, Answer::Ok}) {
    DialogAnswerer answerer;
    answerer.statisticsAnswer = answer;
    showAfterGame(kVerdictWon, 1);
    EXPECT_EQ(answerer.statistics.size(), 1u) << static_cast<int>(answer);
  }
  // Escape does not: the window waits for one of them.
  DialogAnswerer answerer;
  answerer.statisticsAnswer = Answer::EscapeKey;
  answerer.inspect = [](GtkWidget* window) {
    // Clicks OK once the Escape key has been handled.
    g_idle_add(
        [](gpointer data) -> gboolean {
          gtk_button_clicked(GTK_BUTTON(findNamed(GTK_WIDGET(data), "ok")));
          // Runs once; a repeated call would reach for a window that has been closed.
          return G_SOURCE_REMOVE;
        },
        window);
  };
  showAfterGame(kVerdictWon, 1);
  EXPECT_EQ(answerer.statistics.size(), 1u);
}

TEST_F(StatisticsWindows, TheScoredGameShowsItsBestScore) {
  // The game at this index counts points, so its figures carry a best score where the others have
  // a best time.
  gStatistics.gameNumStatsToView = gTableState.pokerSquareIndex;
  DialogAnswerer answerer;
  // The texts are copied while the window is up, because its labels are gone once
  // ShowStatisticsDialog returns.
  std::vector<std::string> labels;
  answerer.inspect = [&](GtkWidget* window) {
    for (GtkWidget* child : childrenOf(findNamed(window, "Figures"))) {
      if (GTK_IS_LABEL(child)) labels.push_back(gtk_label_get_text(GTK_LABEL(child)));
    }
  };
  gStatistics.statsTime = 0;
  ShowStatisticsDialog(1);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Best score:"), labels.end());
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "Best time:"), labels.end());
}

TEST_F(StatisticsWindows, AMissingPictureIsLeftOutAndLogged) {
  // Replaces the header picture of choice 12, 12000 + 12, with a file that does not exist.
  GRVTextDatabase().Parse("12012 PIXMAP \"no_such_header.xpm\"\n");
  // Static because the log handler cannot capture. The initial value is applied once in the life
  // of the process, so the count is also set to 0 on each run of the test.
  static int warnings = 0;
  warnings = 0;
  const guint handler = g_log_set_handler(
      nullptr, G_LOG_LEVEL_WARNING,
      [](const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
        // Other warnings may pass through this handler; just the one about the picture is counted.
        if (std::string(message) == "Couldn't create pixmap") ++warnings;
      },
      nullptr);
  DialogAnswerer answerer;
  bool looked = false;
  answerer.inspect = [&](GtkWidget* window) {
    looked = true;
    // The picture's widget is left out altogether, and the figures below it are still built.
    EXPECT_EQ(findNamed(window, "pixmap1"), nullptr);
    EXPECT_NE(findNamed(window, "Figures"), nullptr);
  };
  JustViewStatistics(kKlondikeChoice);
  // The handler is taken off before the checks, so that later tests log as usual.
  g_log_remove_handler(nullptr, handler);
  EXPECT_TRUE(looked);
  EXPECT_EQ(warnings, 1);
}

// ---------------------------------------------------------------------------
// The challenge window

TEST_F(StatisticsWindows, ChallengeTimeDigits) {
  // From 3600 seconds on the row has hours, minutes and seconds, below that minutes and seconds.
  // The leading figure is not padded, and zero minutes are left out before the colon: 65 gives
  // 1:05, 0 gives :00, 36059 gives 10:00:59 and 360061 gives 100:01:01.
  struct Case {
    int32_t seconds;
    std::vector<int> pictures;
  } const cases[] = {
      {65, {10001, kColon, 10000, 10005}},
      {3600, {10001, kColon, 10000, 10000, kColon, 10000, 10000}},
      {0, {kColon, 10000, 10000}},
      {600, {10001, 10000, kColon, 10000, 10000}},
      {36000 + 59, {10001, 10000, kColon, 10000, 10000, kColon, 10005, 10009}},
      // A hundred hours and more: every digit of the hours, none past 9.
      {360000 + 61, {10001, 10000, 10000, kColon, 10000, 10001, kColon, 10000, 10001}},
  };
  for (const Case& c : cases) {
    gStatistics.statsTime = c.seconds;
    // A new grid starts with a floating reference. Sinking it makes the test the owner, so that
    // the unref at the end frees the grid and the digits in it.
    GtkWidget* table = g_object_ref_sink(gtk_grid_new());
    CreateTimeImage(nullptr, table);
    EXPECT_EQ(digitsIn(findNamed(table, "TimeDigits")), c.pictures) << c.seconds;
    g_object_unref(table);
  }
}

TEST_F(StatisticsWindows, ChallengeScoreDigits) {
  // Without a cheat the score is the number of cards on the foundations; with one it is the score
  // kept from before. In the second case three cards are home, yet -12 must be shown.
  struct Case {
    const char* what;
    int16_t home;    // cards on the foundations
    uint8_t cheated;  // then the score before the cheat counts
    int16_t before;
    std::vector<int> pictures;
  } const cases[] = {
      {"7", 7, 0, 0, {10007}},
      {"-12", 3, 1, -12, {kMinus, 10001, 10002}},
      {"100", 0, 1, 100, {10001, 10000, 10000}},
      {"0", 0, 0, 0, {10000}},
      {"52", 52, 0, 0, {10005, 10002}},
      // A thousand and more (a frozen score from a damaged record): every
      // digit, none past 9.
      {"-1234", 0, 1, -1234, {kMinus, 10001, 10002, 10003, 10004}},
  };
  for (const Case& c : cases) {
    game_test::clearTable(*gGame);
    for (int16_t suit = 1; suit <= 4; ++suit) {
      std::vector<game_test::Card> home;
      // Fills the foundations suit by suit, up to 13 cards each. For 7, the first suit takes ace
      // to seven and the others stay empty, as the second suit's ace would be card 14; for 52, all
      // four are full.
      for (int16_t value = 1; value <= 13 && 13 * (suit - 1) + value <= c.home; ++value) {
        home.push_back(game_test::up(value, suit));
      }
      game_test::lay(*gGame, static_cast<int16_t>(CKlondike::kFirstFoundation + suit - 1), home);
    }
    gGame->cheated = c.cheated;
    PlayerFields().currentScore = c.before;
    GtkWidget* table = g_object_ref_sink(gtk_grid_new());
    CreateScoreImage(nullptr, table);
    EXPECT_EQ(digitsIn(findNamed(table, "ScoreDigits")), c.pictures) << c.what;
    g_object_unref(table);
  }
  // Before the first game the score is 0.
  gTableState.gameStarted = 0;
  // currentScore still holds the -1234 of the last case, which must not show once the game counts
  // as not started.
  gGame->cheated = 0;
  GtkWidget* table = g_object_ref_sink(gtk_grid_new());
  CreateScoreImage(nullptr, table);
  // The braces make this a list with the single id 10000; parentheses would make ten thousand
  // zeros.
  EXPECT_EQ(digitsIn(findNamed(table, "ScoreDigits")), std::vector<int>{10000});
  g_object_unref(table);
}

// Both windows on the screen give every text, picture and column the room
// it asks for: the challenge list's times of hours and the last column's
// title and entries are whole, and so are the digit pictures.
TEST_F(StatisticsWindows, EveryColumnFitsItsWidestEntry) {
  // Called before the fields are filled, so that the results below go into a challenge game
  // already set up.
  gChallengeGame.IChallengeGame();
  gChallengeGame.numberOfCards = 52;
  gChallengeGame.resultCount = 3;
  gChallengeGame.results[0] = {"Ann", 300, 52};
  // The long name, the time of 9:59:59 and the signed four-digit score are there to stretch each
  // of the three columns.
  gChallengeGame.results[1] = {"Bartholomew the Second", 35999, -1234};
  gChallengeGame.results[2] = {"Cid", 0, 40};
  gStatistics.gameNumStatsToView = kKlondikeChoice;
  gStatistics.statsTime = 35999;
  for (bool challenge : {true, false}) {
    // ViewStatistics picks the challenge window or the player's window by this flag, so the loop
    // measures both with the same figures.
    gPlayingChallengeGame = challenge;
    DialogAnswerer answerer;
    std::vector<std::string> cut;
    answerer.inspect = [&](GtkWidget* window) { cut = cutParts(window); };
    ViewStatistics();
    // Needed before the check of cut, because a window that did not open would leave cut empty and
    // look like a perfect fit.
    ASSERT_EQ(answerer.statistics.size(), 1u) << challenge;
    EXPECT_EQ(cut, std::vector<std::string>{}) << answerer.statistics[0].name;
  }
}

TEST_F(StatisticsWindows, TheChallengeWindowListsTheResultsAndSelectsTheLast) {
  gChallengeGame.IChallengeGame();
  // The target score: a result of 52 is listed as "Win", while 40 and -3 are listed as numbers.
  gChallengeGame.numberOfCards = 52;
  gChallengeGame.resultCount = 3;
  gChallengeGame.results[0] = {"Ann", 3725, 52};
  gChallengeGame.results[1] = {"Bea", 65, 40};
  gChallengeGame.results[2] = {"Cid", 0, -3};
  gPlayingChallengeGame = 1;

  struct Row {
    std::string name, time, score;
    // Lets whole vectors of rows be compared in one expectation below.
    bool operator==(const Row&) const = default;
  };
  std::vector<Row> rows;
  int selected = -1;
  int listWidth = 0;
  DialogAnswerer answerer;
  answerer.inspect = [&](GtkWidget* window) {
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window)), "ChallengeStatsDlg");
    const auto top = childrenOf(findNamed(window, "hbox1"));
    ASSERT_EQ(top.size(), 2u);
    EXPECT_TRUE(shows(top[0], 23000));
    EXPECT_TRUE(shows(top[1], 11003));
    EXPECT_TRUE(shows(findNamed(window, "pixmap1"), 12000 + gStatistics.gameNumStatsToView));
    GtkWidget* list = findNamed(window, "ChallengeList");
    // gChallengeList points at the list while the window is open and must be null again once it
    // has closed, which is checked after ViewStatistics returns.
    ASSERT_EQ(list, gChallengeList);
    GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(list));
    GtkTreeIter row;
    for (bool more = gtk_tree_model_get_iter_first(model, &row); more; more = gtk_tree_model_iter_next(model, &row)) {
      gchar* cells[3] = {};
      // The model hands out copies of its strings, so each cell is freed after the row has taken
      // its text. The -1 ends the list of columns.
      gtk_tree_model_get(model, &row, 0, &cells[0], 1, &cells[1], 2, &cells[2], -1);
      rows.push_back({cells[0], cells[1], cells[2]});
      for (gchar* cell : cells) g_free(cell);
      if (gtk_tree_selection_iter_is_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(list)), &row)) {
        // The row was added just above, so its index is the current size less one.
        selected = static_cast<int>(rows.size()) - 1;
      }
    }
    const char* const kTitles[] = {"Name", "Time", "Score"};
    for (int c = 0; c < 3; ++c) {
      GtkTreeViewColumn* column = gtk_tree_view_get_column(GTK_TREE_VIEW(list), c);
      EXPECT_STREQ(gtk_tree_view_column_get_title(column), kTitles[c]);
    }
    listWidth = gtk_widget_get_allocated_width(findNamed(window, "scrolledwindow1"));
    // This callback serves two windows in this test. The second shows another game's header, so
    // the stored picture is compared in the first round alone.
    if (gStatistics.gameNumStatsToView == kKlondikeChoice) {
      EXPECT_EQ(compareWindow(window, "challenge_statistics.png"), "");
    }
  };
  gStatistics.gameNumStatsToView = kKlondikeChoice;
  gStatistics.statsTime = 65;
  ViewStatistics();
  ASSERT_EQ(answerer.statistics.size(), 1u);
  EXPECT_EQ(answerer.statistics[0].name, "ChallengeStatsDlg");
  // A time is split into hours, minutes and seconds of two digits each: 3725 is 3600 + 2 * 60 + 5
  // and reads 01:02:05. Unlike the digit pictures, the list pads the hours and shows them when
  // they are zero.
  EXPECT_EQ(rows, (std::vector<Row>{{"Ann", "01:02:05", "Win"}, {"Bea", "00:01:05", "40"}, {"Cid", "00:00:00", "-3"}}));
  // The last result is the selected row, index 2 of three.
  EXPECT_EQ(selected, 2);
  EXPECT_GE(listWidth, 200);
  EXPECT_EQ(gChallengeList, nullptr);

  // The scored game shows the number even where it is the target.
  gStatistics.gameNumStatsToView = gTableState.pokerSquareIndex;
  // The callback appends to the same vector, so without this the second window would bring it to
  // six rows and rows[0] would still be the first window's "Win".
  rows.clear();
  ViewStatistics();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].score, "52");
}

}  // namespace
