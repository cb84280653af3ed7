// Helpers for KVL's table, window and start-up tests.
#include "tests/cards/kvl_test_support.h"

#include "cards/app/kvl_app.h"
#include "cards/app/kvl_window.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_music.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_sound.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/game_start.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/piles.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "tests/cards/cards_test_support.h"
#include "zanthe/zanthe.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace kvl_test {

// ---------------------------------------------------------------------------
// Dialogs

namespace {

// Drives the program's own window and dialogs from inside the test process, and prepares and
// checks what surrounds them. Input is made as GTK events handed straight to widgets, dialogs are
// answered by an idle callback while the main loop runs, and pictures are compared pixel by pixel.
// Much of it works on the program's globals, such as gTheWindow, gGame and gTableBuffers, so the
// order counts: makeGameWindow, then showGameWindowAt, then clicks and comparisons, and
// closeGameWindow at the end.
void collectNamed(GtkWidget* widget, const std::string& name, GtkWidget** found) {
  if (*found) return;
  const gchar* own = gtk_widget_get_name(widget);
  if (own && name == own) {
    *found = widget;
    return;
  }
  if (GTK_IS_CONTAINER(widget)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child && !*found; child = child->next) {
      collectNamed(GTK_WIDGET(child->data), name, found);
    }
    // Frees the list alone; the widgets in it belong to their container.
    g_list_free(children);
  }
}

// A button release on the first event box of the window.
void clickPicture(GtkWidget* window) {
  GtkWidget* box = gtk_bin_get_child(GTK_BIN(window));
  if (!box || !GTK_IS_EVENT_BOX(box)) return;
  GdkEvent* event = gdk_event_new(GDK_BUTTON_RELEASE);
  // gdk_event_free drops a reference to the event's window, so the event needs one of its own;
  // without it the widget's window would lose a reference that is still counted on. The other
  // event helpers do the same.
  event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(box)));
  event->button.button = 1;
  event->button.send_event = TRUE;
  gtk_widget_event(box, event);
  gdk_event_free(event);
}

}  // namespace

// One call is half a keystroke, a press or a release. The window must be realised by now, or it
// has no GDK window to put in the event.
void sendKey(GtkWidget* window, unsigned keyval, bool press) {
  GdkEvent* event = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
  event->key.keyval = keyval;
  event->key.send_event = TRUE;
  gtk_widget_event(window, event);
  gdk_event_free(event);
}

OpenMixer::OpenMixer() {
  Mix_SetTimidityCfg((testing_support::datakitDir() + "/kvl/timidity/timidity.cfg").c_str());
  InitSound(4);
}

OpenMixer::~OpenMixer() {
  EndSong();
  ExitSound();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string kitSong() { return testing_support::datakitDir() + "/kvl/music/tune.mid"; }

namespace {
// Global because a GLib print handler is given the text and nothing else, with no pointer to a
// capture. So there can be one OutputCapture at a time: a second would clear what the first has
// gathered.
std::string gCaptured;
void capturePrint(const gchar* text) { gCaptured += text; }
void captureLog(const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
  gCaptured += message;
  gCaptured += "\n";
}
}  // namespace

OutputCapture::OutputCapture() {
  gCaptured.clear();
  oldPrint_ = reinterpret_cast<void*>(g_set_print_handler(capturePrint));
  handler_ = g_log_set_handler(nullptr, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                               captureLog, nullptr);
  oldTrace_ = bDebugMessages;
  bDebugMessages = 1;
}

OutputCapture::~OutputCapture() {
  bDebugMessages = oldTrace_;
  g_log_remove_handler(nullptr, handler_);
  g_set_print_handler(reinterpret_cast<GPrintFunc>(oldPrint_));
}

// A reference to the shared text: copy it to keep it past the next capture.
const std::string& OutputCapture::text() const { return gCaptured; }

GtkWidget* findNamed(GtkWidget* root, const std::string& name) {
  GtkWidget* found = nullptr;
  if (root) collectNamed(root, name, &found);
  return found;
}

// Gives the empty text as well when the name is not found or is not a label's.
std::string labelText(GtkWidget* root, const std::string& name) {
  GtkWidget* label = findNamed(root, name);
  return label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

DialogAnswerer::DialogAnswerer(std::deque<Answer> answers, std::vector<std::string> names)
    : answers_(std::move(answers)), names_(std::move(names)) {
  if (names_.empty()) names_ = {"AreYouSure", "ErrorDialog"};
  // The low priority lets GTK's own events and drawing go first, so a dialog is up before it is
  // answered. The source holds this object's address, which is why the destructor removes it.
  source_ = g_idle_add_full(G_PRIORITY_LOW, reinterpret_cast<GSourceFunc>(&DialogAnswerer::poll), this, nullptr);
}

DialogAnswerer::~DialogAnswerer() {
  if (source_) g_source_remove(source_);
}

bool DialogAnswerer::wanted(GtkWidget* window) const {
  const gchar* name = gtk_widget_get_name(window);
  if (!name || !gtk_widget_get_mapped(window)) return false;
  for (const std::string& wanted : names_) {
    if (wanted == name) return true;
    // "*" takes any ordinary toplevel window but the game's own; popups such as menus are of
    // another type.
    if (wanted == "*" && gtk_window_get_window_type(GTK_WINDOW(window)) == GTK_WINDOW_TOPLEVEL &&
        !(gTheWindow && gTheWindow->window == window)) {
      return true;
    }
  }
  return false;
}

int DialogAnswerer::poll(void* data) {
  auto* self = static_cast<DialogAnswerer*>(data);
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* dialog = nullptr;
  bool statistics = false;
  for (GList* w = windows; w; w = w->next) {
    GtkWidget* window = GTK_WIDGET(w->data);
    const gchar* name = gtk_widget_get_name(window);
    if (name && gtk_widget_get_mapped(window) &&
        (std::string(name) == "StatsWindow" || std::string(name) == "ChallengeStatsDlg")) {
      dialog = window;
      statistics = true;
    } else if (self->wanted(window)) {
      dialog = window;
      statistics = false;
    }
  }
  g_list_free(windows);
  // Returning CONTINUE keeps the poll alive for the next dialog. The mark stays on the widget, so
  // a dialog still open after its answer is not answered twice, while a new one of the same name
  // is answered afresh.
  if (!dialog || g_object_get_data(G_OBJECT(dialog), "answered")) return G_SOURCE_CONTINUE;
  g_object_set_data(G_OBJECT(dialog), "answered", dialog);
  const gchar* title = gtk_window_get_title(GTK_WINDOW(dialog));
  (statistics ? self->statistics : self->shown)
      .push_back({gtk_widget_get_name(dialog), title ? title : "", labelText(dialog, "message")});
  if (self->inspect) self->inspect(dialog);
  Answer answer = statistics ? self->statisticsAnswer : Answer::Ok;
  // Statistics windows leave the queue alone. Others take its front, or Ok once it is empty: with
  // Cancel as the one answer queued, the first dialog is cancelled and the second gets Ok.
  if (!statistics && !self->answers_.empty()) {
    answer = self->answers_.front();
    self->answers_.pop_front();
  }
  switch (answer) {
    case Answer::Ok:
      // A window without an OK button is closed by its close box.
      if (GtkWidget* ok = findNamed(dialog, "ok")) {
        gtk_button_clicked(GTK_BUTTON(ok));
      } else {
        gtk_window_close(GTK_WINDOW(dialog));
      }
      break;
    case Answer::Cancel:
      if (GtkWidget* cancel = findNamed(dialog, "cancel")) gtk_button_clicked(GTK_BUTTON(cancel));
      break;
    case Answer::CloseBox:
      gtk_window_close(GTK_WINDOW(dialog));
      break;
    case Answer::ReturnKey:
      sendKey(dialog, GDK_KEY_Return);
      break;
    case Answer::EscapeKey:
      sendKey(dialog, GDK_KEY_Escape);
      break;
    case Answer::Click:
      clickPicture(dialog);
      break;
  }
  return G_SOURCE_CONTINUE;
}

// ---------------------------------------------------------------------------
// Folders and files

PrefsFileInUse::PrefsFileInUse(const std::string& path) {
  ok_ = gDatabaseFile.Open(path, GRVKeyFile::kReadWrite, 0x81, 0) == kGRVNoErr;
}

PrefsFileInUse::~PrefsFileInUse() {
  gDatabaseFile.Close();
  forgetPlayersAndKeys();
}

testing_support::ProcessOptions kvlProcessOptions(const std::string& home) {
  testing_support::ProcessOptions options;
  options.setEnv["HOME"] = home;
  options.setEnv["KVL_DATA"] = testing_support::datakitDir() + "/kvl";
  // Keeps GTK from starting its accessibility bridge; the dummy driver below needs no sound
  // device.
  options.setEnv["NO_AT_BRIDGE"] = "1";
  options.setEnv["SDL_AUDIODRIVER"] = "dummy";
  // Under the leak checker the program inherits the tests' list of system
  // libraries whose blocks are not ours (tests/support/leak_suppressions.txt).
  options.timeoutSeconds = 60;
  return options;
}

KvlFolders::KvlFolders(std::vector<std::string> without) {
  namespace fs = std::filesystem;
  const std::string kit = testing_support::datakitDir() + "/kvl";
  // With nothing left out the kit is used where it stands; otherwise a folder of links to the rest
  // takes its place.
  if (without.empty()) {
    data_ = kit;
  } else {
    data_ = copy_.path();
    for (const auto& entry : fs::directory_iterator(kit)) {
      const std::string name = entry.path().filename().string();
      if (std::find(without.begin(), without.end(), name) != without.end()) continue;
      fs::create_symlink(entry.path(), fs::path(data_) / name);
    }
  }
  // Copied before setenv, which may make the pointer from getenv stale.
  if (const char* old = std::getenv("HOME")) oldHome_ = old;
  setenv("HOME", home().c_str(), 1);
  setenv("KVL_DATA", data_.c_str(), 1);
  // HOME and KVL_DATA are set by now: the state kept from an earlier test is dropped, then the
  // paths are worked out again, and the text database is opened last.
  zanthe_resetstate();
  zanthe_setgamename("KVL");
  zanthe_initpaths("KVL");
  InitializeDB(data_ + "/KVL.txt");
}

KvlFolders::~KvlFolders() {
  CloseDB();
  zanthe_resetstate();
  unsetenv("KVL_DATA");
  if (!oldHome_.empty()) setenv("HOME", oldHome_.c_str(), 1);
}

std::string KvlFolders::prefsFile() const { return prefsFolder() + "/KVL Preferences"; }

// ---------------------------------------------------------------------------
// Golden pictures

std::string compareWithGolden(cairo_surface_t* surface, const std::string& name, double tolerance) {
  const std::string path = testing_support::fixturesDir() + "/" + name;
  // Cairo may hold drawing back; flushing makes the pixel bytes current before they are read.
  cairo_surface_flush(surface);
  // With this variable set the picture is stored as the new golden one and the comparison passes.
  if (std::getenv("VM_UPDATE_GOLDENS")) {
    cairo_surface_write_to_png(surface, path.c_str());
    return "";
  }
  cairo_surface_t* golden = cairo_image_surface_create_from_png(path.c_str());
  std::string problem;
  if (cairo_surface_status(golden) != CAIRO_STATUS_SUCCESS) {
    problem = "cannot read " + path;
  } else if (cairo_image_surface_get_width(golden) != cairo_image_surface_get_width(surface) ||
             cairo_image_surface_get_height(golden) != cairo_image_surface_get_height(surface)) {
    problem = "size differs from " + path;
  } else {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const unsigned char* a = cairo_image_surface_get_data(surface);
    const unsigned char* b = cairo_image_surface_get_data(golden);
    // Rows may be padded, and the two surfaces need not pad alike, so each has its own stride.
    const int strideA = cairo_image_surface_get_stride(surface);
    const int strideB = cairo_image_surface_get_stride(golden);
    long differing = 0;
    for (int y = 0; y < height; ++y) {
      const auto* rowA = reinterpret_cast<const uint32_t*>(a + static_cast<size_t>(y) * strideA);
      const auto* rowB = reinterpret_cast<const uint32_t*>(b + static_cast<size_t>(y) * strideB);
      for (int x = 0; x < width; ++x) {
        for (int shift = 0; shift < 24; shift += 8) {
          int da = static_cast<int>((rowA[x] >> shift) & 0xFF);
          int db = static_cast<int>((rowB[x] >> shift) & 0xFF);
          // A channel may be off by 8: 100 against 108 passes, 109 does not. The break counts a
          // pixel once however many of its channels differ.
          if (std::abs(da - db) > 8) {
            ++differing;
            break;
          }
        }
      }
    }
    // With a tolerance of 0.001, a picture of 400 by 300 has 120000 pixels and may differ in 120
    // of them; 121 fail.
    const double fraction = static_cast<double>(differing) / (static_cast<double>(width) * height);
    if (fraction > tolerance) {
      problem = std::to_string(differing) + " pixels differ from " + path;
    }
  }
  // Right for a failed load too, as cairo then returns a surface in an error state, not null.
  cairo_surface_destroy(golden);
  if (!problem.empty()) {
    const std::string actual = testing_support::buildDir() + "/actual_" + name;
    cairo_surface_write_to_png(surface, actual.c_str());
    problem += " (this run's picture: " + actual + ")";
  }
  return problem;
}

// The caller owns the surface returned. If either measure is 0 or less, both are taken from the
// widget's present allocation.
cairo_surface_t* drawnWidget(GtkWidget* widget, int width, int height) {
  if (width <= 0 || height <= 0) {
    GtkAllocation size;
    gtk_widget_get_allocation(widget, &size);
    width = size.width;
    height = size.height;
  }
  cairo_surface_t* drawn = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(drawn);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  return drawn;
}

KVLWindow* makeGameWindow() {
  CreateKVLWindow();
  KVLWindow* window = gTheWindow;
  gtk_container_add(GTK_CONTAINER(window->eventBox), window->drawingArea);
  gtk_widget_show(window->drawingArea);
  return window;
}

// Returns 0, or the code of a failed allocation before anything is drawn or a game started. The
// size is set first because the steps after it work from gTableState, down to the table's width
// and height.
int showGameWindowAt(KVLWindow* window, int16_t size) {
  gTableState.windowSize = size;
  window->FixWindowSize();
  const int allocated = AllocateEverything();
  if (allocated != 0) return allocated;
  SetUpCardMask();
  UpdateOffscreenViews();
  // Top, left, bottom, right: the height comes before the width.
  GRVRect table{0, 0, gTableState.windowHeight, gTableState.windowWidth};
  gTableBuffers.newMask.Set(&table);
  gTableBuffers.request.drawingMode = kWindowInstallMask;
  window->Draw();
  window->SetUpButtons();
  window->MoveButtons();
  window->Show();
  while (gtk_events_pending()) gtk_main_iteration();
  // The game starts last: the buffers, the buttons and the window's first events are done with by
  // now.
  StartAGame(0, 0);
  return 0;
}

void closeGameWindow(KVLWindow* window) {
  delete gGame;
  // Cleared at once, as events are still handled below and the global would point to a deleted
  // game.
  gGame = nullptr;
  DisposeAllTheOffscreenStuff();
  if (window->window) gtk_widget_destroy(window->window);
  delete window;
  while (gtk_events_pending()) gtk_main_iteration();
}

// Coordinates are the event box's own. A motion carries the held first button in its state, so it
// reads as a drag; a press or release names the button instead.
void pointerEvent(KVLWindow* window, GdkEventType type, GRVPoint where) {
  GdkEvent* event = gdk_event_new(type);
  if (type == GDK_MOTION_NOTIFY) {
    event->motion.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window->eventBox)));
    event->motion.x = where.h;
    event->motion.y = where.v;
    event->motion.state = GDK_BUTTON1_MASK;
  } else {
    event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window->eventBox)));
    event->button.x = where.h;
    event->button.y = where.v;
    event->button.button = 1;
  }
  gtk_widget_event(window->eventBox, event);
  gdk_event_free(event);
}

void clickTable(KVLWindow* window, GRVPoint where) {
  pointerEvent(window, GDK_BUTTON_PRESS, where);
  pointerEvent(window, GDK_BUTTON_RELEASE, where);
}

void keyEvent(KVLWindow* window, GdkEventType type, unsigned keyval, uint16_t hardwareCode) {
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window->window)));
  event->key.keyval = keyval;
  event->key.hardware_keycode = hardwareCode;
  gtk_widget_event(window->window, event);
  gdk_event_free(event);
}

// Tests that run in one process share these globals, so without this each would start with what
// the last one left.
void forgetPlayersAndKeys() {
  gPlayers = {};
  gPlayer = nullptr;
  gNumPlayers = gCurrentPlayer = 0;
  gApp = nullptr;
  gTheCardList.ICardList();
  gTheCardList.hiliteNumber = 0;
  gTheCardList.heldKey = ' ';
  gIsShiftPressed = gIsControlPressed = gIsMenuPressed = 0;
  // A key a test left held would swallow the next test's first press of it
  // as a repeat.
  gKeysDown.Clear();
}

GRVRect cardRect(int16_t pile, int16_t cardNumber) {
  GRVRect r;
  gGame->GetPile(pile)->GetCardRect(cardNumber, &r);
  return r;
}

// Two below the top edge hits the card even where others are fanned over it; cardCentre suits a
// card that lies uncovered.
GRVPoint cardGrip(int16_t pile, int16_t cardNumber) {
  const GRVRect r = cardRect(pile, cardNumber);
  return GRVPoint{static_cast<int16_t>(r.top + 2), static_cast<int16_t>((r.left + r.right) / 2)};
}

GRVPoint cardCentre(int16_t pile, int16_t cardNumber) {
  GRVRect r;
  gGame->GetPile(pile)->GetCardRect(cardNumber, &r);
  return GRVPoint{static_cast<int16_t>((r.top + r.bottom) / 2), static_cast<int16_t>((r.left + r.right) / 2)};
}

// Both must be image surfaces of 32-bit pixels, at least width by height in size. The top byte
// holds no colour and is masked off, so visit compares colours alone.
void forEachPixelPair(cairo_surface_t* a, cairo_surface_t* b, int width, int height,
                      const std::function<void(int x, int y, uint32_t pixelA, uint32_t pixelB)>& visit) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const unsigned char* dataA = cairo_image_surface_get_data(a);
  const unsigned char* dataB = cairo_image_surface_get_data(b);
  const int strideA = cairo_image_surface_get_stride(a);
  const int strideB = cairo_image_surface_get_stride(b);
  for (int y = 0; y < height; ++y) {
    const auto* rowA = reinterpret_cast<const uint32_t*>(dataA + static_cast<size_t>(y) * strideA);
    const auto* rowB = reinterpret_cast<const uint32_t*>(dataB + static_cast<size_t>(y) * strideB);
    for (int x = 0; x < width; ++x) visit(x, y, rowA[x] & 0xFFFFFF, rowB[x] & 0xFFFFFF);
  }
}

int differingPixels(cairo_surface_t* a, cairo_surface_t* b, int width, int height) {
  int count = 0;
  forEachPixelPair(a, b, width, height, [&count](int, int, uint32_t pixelA, uint32_t pixelB) {
    count += pixelA != pixelB;
  });
  return count;
}

std::vector<uint32_t> pixelsIn(cairo_surface_t* surface, const GRVRect& area) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  std::vector<uint32_t> pixels;
  // Right and bottom are left out, and the area is cut to the surface: left -3 and right 2 give x
  // 0 and 1. An area wholly outside gives no pixels.
  for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, height); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, width); ++x) {
      pixels.push_back(row[x] & 0xFFFFFF);
    }
  }
  return pixels;
}

int windowDifferences() {
  // 0 means that the window shows just what the table buffer holds, with no slack for small colour
  // differences.
  return differingPixels(gTheWindow->Drawable(), gTableBuffers.images.offscreen1->image.pixmap, gTableState.windowWidth,
                         gTableState.windowHeight);
}

int tableDifferences(const std::string& name) {
  KVLOffscreen* fresh = nullptr;
  // -1 says that no comparison was possible, which 0 would hide.
  if (CreateOffscreen(&fresh) != 0 || !gTableBuffers.images.offscreen1) return -1;
  KVLOffscreen* kept = gTableBuffers.images.offscreen1;
  GRVWindow* window = gGRVWindow;
  GRVView* drawView = gTableBuffers.request.drawView;
  // For one redraw the fresh buffer stands in for the kept one and no window is set, so that the
  // kept picture is left as it was.
  gGRVWindow = nullptr;
  gTableBuffers.images.offscreen1 = fresh;
  // Its own region for its mask: the program's shared ones are left alone.
  GRVRegion whole;
  whole.Set(&fresh->bounds);
  fresh->SetMask(&whole);
  DrawWholeTable();
  // All three globals are put back before the comparison, so a difference found does not leave the
  // program on the fresh buffer.
  gTableBuffers.images.offscreen1 = kept;
  gGRVWindow = window;
  gTableBuffers.request.drawView = drawView;
  // Anything that piecemeal drawing left behind in the kept buffer shows up as a difference from
  // the full redraw.
  const int count =
      differingPixels(kept->image.pixmap, fresh->image.pixmap, gTableState.windowWidth, gTableState.windowHeight);
  if (count != 0 && !name.empty()) {
    const std::string stem = testing_support::buildDir() + "/" + name;
    cairo_surface_write_to_png(kept->image.pixmap, (stem + "_buffer.png").c_str());
    cairo_surface_write_to_png(fresh->image.pixmap, (stem + "_fresh.png").c_str());
  }
  delete fresh;
  return count;
}

}  // namespace kvl_test

// The font library keeps its configuration caches for the life of the
// process on purpose; dialogs with text bring it in.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
