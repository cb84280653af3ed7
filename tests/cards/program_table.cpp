// The fixture of the program's dialog and command tests.
#include "tests/cards/program_table.h"

#include "cards/app/background_manager.h"
#include "cards/app/kvl_menu.h"
#include "cards/app/kvl_window.h"
#include "cards/app/players.h"
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/player_fields.h"
#include "cards/game/saved_game.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "tests/cards/kvl_test_support.h"

#include <gtk/gtk.h>

#include <cstring>

namespace kvl_test {

namespace {
// A deal whose eight of spades (pile 5, card 4) goes on a red nine.
constexpr int32_t kSeed = 1;
}  // namespace

void ProgramTable::SetUp() {
  ASSERT_TRUE(cards_test::startGtk());
  game_test::useFakeClock(5);
  SetUpColors();
  gApp = &app;
  // The file lives in the fixture's temporary folder, which outlasts TearDown, so TearDown can
  // close it before the folder goes.
  ASSERT_EQ(gDatabaseFile.Open(dir.path() + "/prefs", GRVKeyFile::kReadWrite, 0x81, 0), kGRVNoErr);
  gBGManager.IBGManager();
  ASSERT_TRUE(AddOnePlayer("", 0));
  PlayerFields().showPlayableCards = 0;
  PlayerFields().winnableGamesOn = 1;
  // Each game's list is replaced, not added to, so kSeed is named in it whatever an earlier test
  // left there.
  gWinnableGames[kKlondike] = {1, kSeed};
  gWinnableGames[kFreeCell] = {1, kSeed};
  gTableState.gameChoice = kKlondike;
  window = makeGameWindow();
  gFirstExpose = false;
  gKVLMenu.Init(666);
  ConnectInputHandlers();
  ASSERT_EQ(showGameWindowAt(window, 4), 0);
  ASSERT_NE(gGame, nullptr);
}

// The tables and settings reset here are globals that outlive the fixture; whatever stayed set
// would reach the next test in the same process.
void ProgramTable::TearDown() {
  closeGameWindow(window);
  gDatabaseFile.Close();
  for (auto& list : gWinnableGames) list.clear();
  gBGManager.FREE();
  game_test::forgetSavedGame();
  SetFrameCounterClock(nullptr);
  forgetPlayersAndKeys();
  PlayerFields() = QuietPlayerFields();
  gTableState.Reset();
}

// Handles what is ready now, including events that handlers queue meanwhile, but doesn't wait for
// a timer that isn't due yet.
void ProgramTable::pump() {
  while (gtk_events_pending()) gtk_main_iteration();
}

// Needs the untouched deal: pile 5 then has four cards, so card 4 is its top one, and a single
// click sends it to pile 8. A failed assertion only leaves this function, not the calling test.
void ProgramTable::moveACard() {
  ASSERT_EQ(game_test::cardsOf(*gGame, 5).back(), game_test::card("8S"));
  clickTable(window, cardCentre(5, 4));
  ASSERT_EQ(game_test::cardsOf(*gGame, 8).back(), game_test::card("8S"));
  ASSERT_EQ(gTableState.movedACard, 1);
}

GtkWidget* ProgramTable::shownWindow(const std::string& name) {
  // The caller owns the list but not the windows in it, so only the links are freed and the
  // returned widget is borrowed.
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* w = windows; w; w = w->next) {
    GtkWidget* candidate = GTK_WIDGET(w->data);
    const gchar* own = gtk_widget_get_name(candidate);
    if (own && name == own && gtk_widget_get_mapped(candidate)) found = candidate;
  }
  g_list_free(windows);
  return found;
}

bool ProgramTable::showsPixmap(GtkWidget* image, int id) {
  if (!image || !GTK_IS_IMAGE(image) || gtk_image_get_storage_type(GTK_IMAGE(image)) != GTK_IMAGE_PIXBUF) return false;
  GdkPixbuf* shown = gtk_image_get_pixbuf(GTK_IMAGE(image));
  GdkPixbuf* expected = LoadPixmap(nullptr, id);
  // The loop below walks both buffers by the shown picture's size, so equal sizes must be settled
  // first; a pixmap that didn't load counts as a mismatch.
  bool same = expected && gdk_pixbuf_get_width(shown) == gdk_pixbuf_get_width(expected) &&
              gdk_pixbuf_get_height(shown) == gdk_pixbuf_get_height(expected);
  if (same) {
    // Compared as the picture shows: colour only, transparent pixels as black.
    const int width = gdk_pixbuf_get_width(shown);
    for (int y = 0; y < gdk_pixbuf_get_height(shown) && same; ++y) {
      // Rows may be padded: 5 pixels of 3 bytes take 15 bytes but can have a stride of 16, so each
      // row starts from its own picture's stride.
      const guchar* a = gdk_pixbuf_read_pixels(shown) + static_cast<size_t>(y) * gdk_pixbuf_get_rowstride(shown);
      const guchar* b = gdk_pixbuf_read_pixels(expected) + static_cast<size_t>(y) * gdk_pixbuf_get_rowstride(expected);
      const int channelsA = gdk_pixbuf_get_n_channels(shown);
      const int channelsB = gdk_pixbuf_get_n_channels(expected);
      for (int x = 0; x < width && same; ++x, a += channelsA, b += channelsB) {
        const bool clearB = channelsB == 4 && b[3] == 0;
        const bool clearA = channelsA == 4 && a[3] == 0;
        if (clearA || clearB) continue;
        same = std::memcmp(a, b, 3) == 0;
      }
    }
  }
  // LoadPixmap's result is released here, while the shown pixbuf still belongs to the image.
  if (expected) g_object_unref(expected);
  return same;
}

}  // namespace kvl_test
