// The statistics window and the challenge statistics window.
#include "cards/app/statistics_dialogs.h"

#include "cards/app/players.h"
#include "cards/app/statistics.h"
#include "cards/framework/grv_dialog.h"
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_window.h"
#include "cards/game/card_game.h"
#include "cards/game/challenge_game.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// Builds two modal windows from GTK widgets and the state held in gStatistics, gGame, gPlayer,
// gTableState and gChallengeGame. Each opener first settles statsTime, so that what is built
// afterwards finds the game's seconds there, then assembles nested boxes and hands the window to a
// GRVModalDialog on its own stack, whose Run destroys the window before returning. The list
// pointer below links the challenge window to DrawStats, which fills the list through it and does
// nothing while it is null. A picture for which CreatePixmapWidget gives null is left out and the
// rest of the window still opens.
GtkWidget* gChallengeList = nullptr;

namespace {

constexpr int16_t kTitleText = 701;
constexpr int16_t kCurrentStreakText = 707;
constexpr int16_t kBestStreakText = 708;
constexpr int16_t kWorstStreakText = 709;
constexpr int16_t kBestTimeText = 711;
constexpr int16_t kBestScoreText = 723;
constexpr int16_t kScoreText = 705;
constexpr int16_t kAverageTimeText = 713;
constexpr int16_t kTotalTimeText = 716;
constexpr int16_t kKeptForEachPlayerText = 3400;
constexpr int16_t kOkText = 100;

// A base, not a single picture: the game choice is added to it, so choice 5 shows picture 12005.
constexpr int kGameHeaders = 12000;
constexpr int kPhraseCheatedWin = 12198;
constexpr int kPhraseGaveUp = 12199;
constexpr int kPhraseWon = 12200;
constexpr int kChallengeMascot = 23000;
constexpr int kChallengeBanner = 11003;
// Base of ten consecutive pictures: digit d is kDigits + d, so 7 is picture 10007.
constexpr int kDigits = 10000;
constexpr int kColon = 10012;
constexpr int kMinus = 10013;

// Rows 0 to 9 of the figures table; the total time takes the last one, kFigureRows - 1.
constexpr int kFigureRows = 10;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 25;
// The list's least size; it grows to show its columns whole.
constexpr int kListWidth = 200;
constexpr int kListHeight = 150;
// Kept in the order of ListColumn, because challengeList uses one index for both the title and the
// store column.
constexpr const char* kColumnTitles[] = {"Name", "Time", "Score"};

// kListColumns is the count, so a new column goes before it and also needs a title and a type in
// gtk_list_store_new.
enum ListColumn { kNameColumn, kTimeColumn, kScoreColumn, kListColumns };

// The window both statistics windows are built in: transient for the
// program's window, centred, resizable, closed by its close box or Return.
GtkWidget* statisticsWindow(const char* name, GRVModalDialog* dialog) {
  // The null title gives an empty one, so both callers set their own afterwards.
  GtkWidget* window = GRVNewDialogWindow(name, nullptr, dialog);
  // Undoes the fixed size that GRVNewDialogWindow gives every dialog.
  gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
  gtk_widget_add_events(window, GDK_KEY_RELEASE_MASK);
  g_signal_connect(window, "key_release_event", G_CALLBACK(commonKeyRelease1), dialog);
  return window;
}

// The click is wired to the Cancel callback, so the dialog's result stays 0; both windows only
// need closing and ignore what Run returns.
GtkWidget* okButton(const char* label, GRVModalDialog* dialog) {
  GtkWidget* button = gtk_button_new_with_label(label);
  gtk_widget_set_name(button, "ok");
  gtk_widget_set_size_request(button, kButtonWidth, kButtonHeight);
  g_signal_connect(button, "clicked", G_CALLBACK(commonCancelPressed), dialog);
  return button;
}

void packPicture(GtkWidget* box, int id, const char* name = nullptr) {
  GtkWidget* picture = CreatePixmapWidget(id);
  if (!picture) return;
  if (name) gtk_widget_set_name(picture, name);
  gtk_box_pack_start(GTK_BOX(box), picture, FALSE, FALSE, 0);
}

GtkWidget* box(GtkOrientation orientation, const char* name, int spacing = 0) {
  GtkWidget* made = gtk_box_new(orientation, spacing);
  gtk_widget_set_name(made, name);
  return made;
}

// gStatistics.statsTime still to be worked out: the game's time so far.
void settleStatsTime() {
  if (gStatistics.statsTime != -1) return;
  const int32_t elapsed = gPlayer ? gPlayer->elapsedTime : 0;
  // A value other than -1 is kept as it is. Otherwise a game started at second 1000 and looked at
  // in second 1090, with 30 seconds already in elapsedTime, gives 120. Without a game only the
  // elapsed time counts, and without a player that is 0.
  gStatistics.statsTime = gGame ? SecondsNow() - gGame->startTime + elapsed : elapsed;
}

// The figures shown: those of the player of the current player's name.
const CPlayer& shownPlayer() {
  // Static because the function returns a reference, which must stay valid after the call.
  static const CPlayer nobody;
  if (!gPlayer) return nobody;
  // The entry in gPlayers is preferred; a negative index means the name is not listed, and the
  // current player's own record is shown instead.
  const int16_t index = FindPlayerIndex(gPlayer->name.c_str());
  return index >= 0 ? gPlayers[static_cast<size_t>(index)] : *gPlayer;
}

// The label is pushed right, against its value, and the value is centred in its cell. Both columns
// of the table have the same width.
void addFigure(GtkWidget* table, int row, int16_t label, const std::string& value) {
  GtkWidget* left = gtk_label_new(StringOrEmpty(label));
  gtk_label_set_xalign(GTK_LABEL(left), 1.0f);
  gtk_label_set_yalign(GTK_LABEL(left), 0.0f);
  gtk_grid_attach(GTK_GRID(table), left, 0, row, 1, 1);
  GtkWidget* right = gtk_label_new(value.c_str());
  gtk_label_set_xalign(GTK_LABEL(right), 0.5f);
  gtk_grid_attach(GTK_GRID(table), right, 1, row, 1, 1);
}

// The verdict picture, and after a game the phrase picture under it.
void packVerdict(GtkWidget* row) {
  if (gStatistics.whichPhrase == 0) {
    packPicture(row, gStatistics.gameStatus);
    return;
  }
  // With two pictures to show, a column of its own stacks them inside the horizontal row.
  GtkWidget* column = box(GTK_ORIENTATION_VERTICAL, "vbox3");
  packPicture(column, gStatistics.gameStatus);
  int phrase = kPhraseWon;
  // Any phrase value other than 1 counts as giving up, unless the game was both cheated in and
  // won, which has its own picture.
  if (gStatistics.whichPhrase != 1)
    phrase = gGame && gGame->cheated && gTableState.gameWon ? kPhraseCheatedWin : kPhraseGaveUp;
  packPicture(column, phrase);
  gtk_box_pack_start(GTK_BOX(row), column, FALSE, FALSE, 0);
}

GtkWidget* figures(const CPlayer& player) {
  GtkWidget* column = box(GTK_ORIENTATION_VERTICAL, "NormalHBox");
  GtkWidget* winLoss = gtk_label_new(CreateWinLossString(player).c_str());
  gtk_widget_set_name(winLoss, "WinLoss");
  gtk_box_pack_start(GTK_BOX(column), winLoss, FALSE, FALSE, 0);

  GtkWidget* table = gtk_grid_new();
  gtk_widget_set_name(table, "Figures");
  // Equal row heights make the empty rows as tall as a row of figures, so the groups stand clearly
  // apart.
  gtk_grid_set_row_homogeneous(GTK_GRID(table), TRUE);
  gtk_grid_set_column_homogeneous(GTK_GRID(table), TRUE);
  // Rows 0, 4 and 8 stay empty between the groups.
  for (int row : {0, 4, 8}) gtk_grid_attach(GTK_GRID(table), gtk_label_new(""), 0, row, 1, 1);
  addFigure(table, 1, kCurrentStreakText, CreateStreakString(player));
  addFigure(table, 2, kBestStreakText, CreateBestStreakString(player));
  addFigure(table, 3, kWorstStreakText, CreateWorstStreakString(player));
  // The value comes from CreateTimeString for every game; only the label changes, to the best
  // score for the game choice at pokerSquareIndex.
  addFigure(table, 5, gStatistics.gameNumStatsToView == gTableState.pokerSquareIndex ? kBestScoreText : kBestTimeText,
            CreateTimeString(player));
  addFigure(table, 6, kScoreText, CreateScoreString(player));
  addFigure(table, 7, kAverageTimeText, CreateAverageTimeString(player));
  addFigure(table, kFigureRows - 1, kTotalTimeText, CreateTotalTimeString(player, true));
  gtk_box_pack_start(GTK_BOX(column), table, TRUE, TRUE, 0);
  return column;
}

// The digit pictures of a number, most significant first.
void appendDigits(std::vector<int>& pictures, unsigned long n) {
  const std::string digits = std::to_string(n);
  // Zeros inside a number are kept: 507 appends 10005, 10000 and 10007, and 0 appends the single
  // picture 10000.
  for (char digit : digits) pictures.push_back(kDigits + (digit - '0'));
}

GtkWidget* digitRow(const std::vector<int>& pictures, const char* name) {
  GtkWidget* row = box(GTK_ORIENTATION_HORIZONTAL, name);
  for (int picture : pictures) packPicture(row, picture);
  return row;
}

GtkWidget* challengeList() {
  GtkListStore* store = gtk_list_store_new(kListColumns, G_TYPE_STRING, G_TYPE_STRING, G_TYPE_STRING);
  GtkWidget* list = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  // The view holds its own reference to the store, so after this the store lives as long as the
  // list; DrawStats gets it back from the view.
  g_object_unref(store);
  gtk_widget_set_name(list, "ChallengeList");
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(list), TRUE);
  for (int c = 0; c < kListColumns; ++c) {
    GtkTreeViewColumn* column =
        gtk_tree_view_column_new_with_attributes(kColumnTitles[c], gtk_cell_renderer_text_new(), "text", c, nullptr);
    // Each column is as wide as its title and widest entry; the names take
    // whatever room is left over.
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_AUTOSIZE);
    gtk_tree_view_column_set_expand(column, c == kNameColumn);
    gtk_tree_view_append_column(GTK_TREE_VIEW(list), column);
  }
  return list;
}

}  // namespace

void ShowStatisticsDialog(int16_t) {
  settleStatsTime();
  // Declared here so that it outlives the window: the window's callbacks keep its address, and Run
  // destroys the window before this function returns.
  GRVModalDialog dialog;
  GtkWidget* window = statisticsWindow(kStatsWindowName, &dialog);
  gtk_container_set_border_width(GTK_CONTAINER(window), 10);
  // Player name, title text and game name are joined without added spaces, so any spacing has to
  // come from the texts themselves.
  const std::string title =
      PlayerFields().name + StringOrEmpty(kTitleText) + (gGame ? std::string(gGame->gameName) : std::string());
  gtk_window_set_title(GTK_WINDOW(window), title.c_str());

  GtkWidget* contents = box(GTK_ORIENTATION_VERTICAL, "vbox1");
  gtk_container_add(GTK_CONTAINER(window), contents);
  packPicture(contents, kGameHeaders + gStatistics.gameNumStatsToView, "pixmap1");

  GtkWidget* row = box(GTK_ORIENTATION_HORIZONTAL, "hbox2");
  GtkWidget* column = box(GTK_ORIENTATION_VERTICAL, "vbox2");
  GtkWidget* verdict = box(GTK_ORIENTATION_HORIZONTAL, "hbox3");
  packVerdict(verdict);
  gtk_box_pack_start(GTK_BOX(column), verdict, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(column), figures(shownPlayer()), TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(row), column, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(contents), row, TRUE, TRUE, 0);

  GtkWidget* bottom = box(GTK_ORIENTATION_HORIZONTAL, "hbox4");
  gtk_box_pack_start(GTK_BOX(bottom), gtk_label_new(StringOrEmpty(kKeptForEachPlayerText)), FALSE, FALSE, 0);
  gtk_box_pack_end(GTK_BOX(bottom), okButton(StringOrEmpty(kOkText), &dialog), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(contents), bottom, FALSE, FALSE, 10);

  dialog.Run(window);
}

// The lower grid has two columns: time digits above the game header on the left, score digits
// above OK on the right.
void ViewChallengeStatistics() {
  settleStatsTime();
  GRVModalDialog dialog;
  GtkWidget* window = statisticsWindow(kChallengeStatsName, &dialog);
  gtk_window_set_title(GTK_WINDOW(window), kChallengeStatsName);

  GtkWidget* contents = box(GTK_ORIENTATION_VERTICAL, "vbox1", 10);
  gtk_container_add(GTK_CONTAINER(window), contents);
  GtkWidget* pictures = box(GTK_ORIENTATION_HORIZONTAL, "hbox1", 10);
  packPicture(pictures, kChallengeMascot);
  packPicture(pictures, kChallengeBanner);
  gtk_box_pack_start(GTK_BOX(contents), pictures, FALSE, FALSE, 0);

  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_widget_set_name(scrolled, "scrolledwindow1");
  // Rows scroll; the columns are never cut: the window widens for them.
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_widget_set_size_request(scrolled, kListWidth, kListHeight);
  // Must be set before DrawStats is called below, which finds the list only through this pointer.
  gChallengeList = challengeList();
  gtk_container_add(GTK_CONTAINER(scrolled), gChallengeList);
  gtk_box_pack_start(GTK_BOX(contents), scrolled, TRUE, TRUE, 0);

  GtkWidget* table = gtk_grid_new();
  gtk_widget_set_name(table, "table1");
  CreateTimeImage(window, table);
  CreateScoreImage(window, table);
  // Without a header picture its cell stays empty and OK keeps its place in the second column.
  if (GtkWidget* header = CreatePixmapWidget(kGameHeaders + gStatistics.gameNumStatsToView)) {
    gtk_widget_set_name(header, "pixmap1");
    gtk_grid_attach(GTK_GRID(table), header, 0, 1, 1, 1);
  }
  GtkWidget* ok = okButton("OK", &dialog);
  gtk_widget_set_margin_start(ok, 10);
  gtk_widget_set_margin_end(ok, 10);
  gtk_widget_set_margin_top(ok, 10);
  gtk_widget_set_margin_bottom(ok, 10);
  gtk_grid_attach(GTK_GRID(table), ok, 1, 1, 1, 1);
  gtk_box_pack_start(GTK_BOX(contents), table, FALSE, FALSE, 0);

  DrawStats();
  dialog.Run(window);
  // Run has destroyed the list along with its window, so the pointer must not be used again; null
  // makes a later DrawStats return at once.
  gChallengeList = nullptr;
}

void DrawStats() {
  // Rows are appended without clearing the store, so the list has to be freshly built; a second
  // call on the same list would repeat every row.
  if (!gChallengeList) return;
  GtkListStore* store = GTK_LIST_STORE(gtk_tree_view_get_model(GTK_TREE_VIEW(gChallengeList)));
  const CChallengeGame& record = gChallengeGame;
  GtkTreeIter row{};
  // Keeps the index inside the results array whatever the stored count says; a negative count
  // gives an empty list.
  const int16_t count = std::clamp<int16_t>(record.resultCount, 0, CChallengeGame::kMaxResults);
  for (int16_t i = 0; i < count; ++i) {
    const CChallengeResult& result = record.results[static_cast<size_t>(i)];
    // A score equal to the number of cards reads "Win": with 52 cards, 52 shows as "Win" and 51 as
    // "51". The game choice at pokerSquareIndex shows its number even then.
    const bool won =
        result.score == record.numberOfCards && gStatistics.gameNumStatsToView != gTableState.pokerSquareIndex;
    const std::string score = won ? "Win" : std::to_string(result.score);
    gtk_list_store_append(store, &row);
    gtk_list_store_set(store, &row, kNameColumn, result.playerName.c_str(), kTimeColumn,
                       MakeTimeString(result.time).c_str(), kScoreColumn, score.c_str(), -1);
  }
  // After the loop, row still points at the last line appended. With no results it was never set,
  // hence the check.
  if (count > 0) gtk_tree_selection_select_iter(gtk_tree_view_get_selection(GTK_TREE_VIEW(gChallengeList)), &row);
}

void CreateTimeImage(GtkWidget* /*window*/, GtkWidget* table) {
  // Expects statsTime to be settled: the -1 marker would turn into a huge unsigned number of
  // seconds here.
  const auto t = static_cast<uint32_t>(gStatistics.statsTime);
  const uint32_t h = t / 3600;
  const uint32_t m = (t - 3600 * h) / 60;
  const uint32_t s = t % 60;
  std::vector<int> pictures;
  // Turns true at the first digit shown. Until then leading zeros are dropped, after it they are
  // kept: 3725 seconds give 1:02:05, 65 give 1:05 and 40 give :40.
  bool shown = false;
  if (h / 10 != 0) {
    // The tens of hours may have more than one digit: 123 hours append 12 here and 3 below.
    appendDigits(pictures, h / 10);
    shown = true;
  }
  // A zero is still needed after a tens digit, or 10 hours would read as 1.
  if (shown || h % 10 != 0) {
    pictures.push_back(kDigits + static_cast<int>(h % 10));
    pictures.push_back(kColon);
    shown = true;
  }
  for (uint32_t digit : {m / 10, m % 10}) {
    if (digit == 0 && !shown) continue;
    pictures.push_back(kDigits + static_cast<int>(digit));
    shown = true;
  }
  // The colon and both second digits are drawn even when no minutes were, so 0 seconds give :00.
  pictures.push_back(kColon);
  pictures.push_back(kDigits + static_cast<int>(s / 10));
  pictures.push_back(kDigits + static_cast<int>(s % 10));
  gtk_grid_attach(GTK_GRID(table), digitRow(pictures, "TimeDigits"), 0, 0, 1, 1);
}

void CreateScoreImage(GtkWidget* /*window*/, GtkWidget* table) {
  int32_t score = 0;
  // Stays 0 unless a game has started. After cheating the score comes from the player's
  // currentScore instead of being asked from the game.
  if (gTableState.gameStarted && gGame) score = gGame->cheated ? PlayerFields().currentScore : gGame->Score();
  std::vector<int> pictures;
  if (score < 0) pictures.push_back(kMinus);
  // The minus picture stands for the sign, so only the magnitude is split into digits: -15 gives
  // minus, 1, 5.
  appendDigits(pictures, static_cast<unsigned long>(std::abs(static_cast<long>(score))));
  gtk_grid_attach(GTK_GRID(table), digitRow(pictures, "ScoreDigits"), 1, 0, 1, 1);
}
