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
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gtk/gtk.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace kvl_test {

// ---------------------------------------------------------------------------
// Dialogs

namespace {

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
    g_list_free(children);
  }
}

// A button release on the first event box of the window.
void clickPicture(GtkWidget* window) {
  GtkWidget* box = gtk_bin_get_child(GTK_BIN(window));
  if (!box || !GTK_IS_EVENT_BOX(box)) return;
  GdkEvent* event = gdk_event_new(GDK_BUTTON_RELEASE);
  event->button.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(box)));
  event->button.button = 1;
  event->button.send_event = TRUE;
  gtk_widget_event(box, event);
  gdk_event_free(event);
}

}  // namespace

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

const std::string& OutputCapture::text() const { return gCaptured; }

GtkWidget* findNamed(GtkWidget* root, const std::string& name) {
  GtkWidget* found = nullptr;
  if (root) collectNamed(root, name, &found);
  return found;
}

std::string labelText(GtkWidget* root, const std::string& name) {
  GtkWidget* label = findNamed(root, name);
  return label && GTK_IS_LABEL(label) ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

DialogAnswerer::DialogAnswerer(std::deque<Answer> answers, std::vector<std::string> names)
    : answers_(std::move(answers)), names_(std::move(names)) {
  if (names_.empty()) names_ = {"AreYouSure", "ErrorDialog"};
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
  if (!dialog || g_object_get_data(G_OBJECT(dialog), "answered")) return G_SOURCE_CONTINUE;
  g_object_set_data(G_OBJECT(dialog), "answered", dialog);
  const gchar* title = gtk_window_get_title(GTK_WINDOW(dialog));
  (statistics ? self->statistics : self->shown)
      .push_back({gtk_widget_get_name(dialog), title ? title : "", labelText(dialog, "message")});
  if (self->inspect) self->inspect(dialog);
  Answer answer = statistics ? self->statisticsAnswer : Answer::Ok;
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
  options.setEnv["NO_AT_BRIDGE"] = "1";
  options.setEnv["SDL_AUDIODRIVER"] = "dummy";
  // Under the leak checker: the font library's caches are kept on purpose.
  options.setEnv["LSAN_OPTIONS"] = "suppressions=" + testing_support::fixturesDir() + "/lsan_child.supp";
  options.timeoutSeconds = 60;
  return options;
}

KvlFolders::KvlFolders(std::vector<std::string> without) {
  namespace fs = std::filesystem;
  const std::string kit = testing_support::datakitDir() + "/kvl";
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
  if (const char* old = std::getenv("HOME")) oldHome_ = old;
  setenv("HOME", home().c_str(), 1);
  setenv("KVL_DATA", data_.c_str(), 1);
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
  cairo_surface_flush(surface);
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
          if (std::abs(da - db) > 8) {
            ++differing;
            break;
          }
        }
      }
    }
    const double fraction = static_cast<double>(differing) / (static_cast<double>(width) * height);
    if (fraction > tolerance) {
      problem = std::to_string(differing) + " pixels differ from " + path;
    }
  }
  cairo_surface_destroy(golden);
  if (!problem.empty()) {
    const std::string actual = testing_support::buildDir() + "/actual_" + name;
    cairo_surface_write_to_png(surface, actual.c_str());
    problem += " (this run's picture: " + actual + ")";
  }
  return problem;
}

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

// ---------------------------------------------------------------------------
// Windows of other processes

namespace {
Display* xdisplay(void* display) { return static_cast<Display*>(display); }
}  // namespace

// Windows of tests running side by side come and go at any moment: a
// question about one that has just been destroyed answers BadWindow, which
// Xlib's default handler turns into an exit of the whole test.
static int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

XWindowWatcher::XWindowWatcher(const std::string& displayName) {
  XSetErrorHandler(ignoreXErrors);
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (!display) return;
  display_ = display;
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
}

XWindowWatcher::~XWindowWatcher() {
  if (display_) XCloseDisplay(xdisplay(display_));
}

std::string XWindowWatcher::nameOf(unsigned long window) {
  Display* display = xdisplay(display_);
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &items, &after, &value) ==
          Success &&
      value) {
    name.assign(reinterpret_cast<char*>(value), items);
    XFree(value);
    return name;
  }
  char* fetched = nullptr;
  if (XFetchName(display, window, &fetched) && fetched) {
    name = fetched;
    XFree(fetched);
  }
  return name;
}

unsigned long XWindowWatcher::waitForWindow(const std::string& name, int timeoutMs,
                                            const std::function<bool(unsigned long)>& accept) {
  if (!display_) return 0;
  Display* display = xdisplay(display_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // A program may map its window before giving it its name or its final
  // size: every window mapped by a watched process is asked again until it
  // qualifies or the time is up.
  std::vector<Window> mapped;
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && seen(event.xmap.window)) {
        mapped.push_back(event.xmap.window);
        mappedNames.push_back(nameOf(event.xmap.window));
      } else if (event.type == DestroyNotify) {
        std::erase(mapped, event.xdestroywindow.window);
      }
    }
    for (const Window window : mapped) {
      if (nameOf(window) == name && (!accept || accept(window))) return window;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return 0;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    ::poll(&connection, 1, static_cast<int>(std::min<long>(left, 50)));
  }
}

bool XWindowWatcher::seen(unsigned long window) {
  if (home_.empty()) return true;
  Display* display = xdisplay(display_);
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL,
                         &type, &format, &items, &after, &value) == Success &&
      value) {
    if (items == 1) pid = *reinterpret_cast<long*>(value);
    XFree(value);
  }
  if (pid <= 0) return false;
  const std::string environment = testing_support::readText("/proc/" + std::to_string(pid) + "/environ");
  const std::string wanted = "HOME=" + home_;
  for (size_t at = 0; at < environment.size();) {
    size_t end = environment.find('\0', at);
    if (end == std::string::npos) end = environment.size();
    if (environment.compare(at, end - at, wanted) == 0) return true;
    at = end + 1;
  }
  return false;
}

bool XWindowWatcher::waitForName(unsigned long window, const std::function<bool(const std::string&)>& accept,
                                 int timeoutMs) {
  if (!display_) return false;
  Display* display = xdisplay(display_);
  XSelectInput(display, window, PropertyChangeMask);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
    }
    if (accept(nameOf(window))) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    ::poll(&connection, 1, static_cast<int>(std::min<long>(left, 50)));
  }
}

void XWindowWatcher::movePointer(int x, int y) {
  Display* display = xdisplay(display_);
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XSync(display, False);
}

void XWindowWatcher::click(int x, int y) {
  Display* display = xdisplay(display_);
  movePointer(x, y);
  XTestFakeButtonEvent(display, Button1, True, CurrentTime);
  XTestFakeButtonEvent(display, Button1, False, CurrentTime);
  XSync(display, False);
}

void XWindowWatcher::typeKey(unsigned long keysym) {
  Display* display = xdisplay(display_);
  const KeyCode key = XKeysymToKeycode(display, keysym);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XSync(display, False);
}

void XWindowWatcher::closeWindow(unsigned long window) {
  Display* display = xdisplay(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

void XWindowWatcher::moveWindow(unsigned long window, int x, int y) {
  XMoveWindow(xdisplay(display_), window, x, y);
  XFlush(xdisplay(display_));
}

XWindowWatcher::Geometry XWindowWatcher::geometry(unsigned long window) {
  Geometry result;
  Display* display = xdisplay(display_);
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  if (XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth)) {
    result = Geometry{x, y, static_cast<int>(width), static_cast<int>(height)};
  }
  return result;
}

KVLWindow* makeGameWindow() {
  CreateKVLWindow();
  KVLWindow* window = gTheWindow;
  gtk_container_add(GTK_CONTAINER(window->eventBox), window->drawingArea);
  gtk_widget_show(window->drawingArea);
  return window;
}

int showGameWindowAt(KVLWindow* window, int16_t size) {
  gWindowSize = size;
  window->FixWindowSize();
  const int allocated = AllocateEverything();
  if (allocated != 0) return allocated;
  SetUpCardMask();
  UpdateOffscreenViews();
  GRVRect table{0, 0, gWindowHeight, gWindowWidth};
  gNewMask.Set(&table);
  gDrawingMode = kWindowInstallMask;
  window->Draw();
  window->SetUpButtons();
  window->MoveButtons();
  window->Show();
  while (gtk_events_pending()) gtk_main_iteration();
  StartAGame(0, 0);
  return 0;
}

void closeGameWindow(KVLWindow* window) {
  delete gGame;
  gGame = nullptr;
  DisposeAllTheOffscreenStuff();
  if (window->window) gtk_widget_destroy(window->window);
  delete window;
  while (gtk_events_pending()) gtk_main_iteration();
}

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

void keyEvent(KVLWindow* window, GdkEventType type, unsigned keyval) {
  GdkEvent* event = gdk_event_new(type);
  event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window->window)));
  event->key.keyval = keyval;
  gtk_widget_event(window->window, event);
  gdk_event_free(event);
}

void forgetPlayersAndKeys() {
  gPlayers = {};
  gPlayer = nullptr;
  gNumPlayers = gCurrentPlayer = 0;
  gApp = nullptr;
  gTheCardList.ICardList();
  gTheCardList.hiliteNumber = 0;
  gTheCardList.heldKey = ' ';
  gIsShiftPressed = gIsControlPressed = gIsMenuPressed = 0;
}

GRVRect cardRect(int16_t pile, int16_t cardNumber) {
  GRVRect r;
  gGame->GetPile(pile)->GetCardRect(cardNumber, &r);
  return r;
}

GRVPoint cardGrip(int16_t pile, int16_t cardNumber) {
  const GRVRect r = cardRect(pile, cardNumber);
  return GRVPoint{static_cast<int16_t>(r.top + 2), static_cast<int16_t>((r.left + r.right) / 2)};
}

GRVPoint cardCentre(int16_t pile, int16_t cardNumber) {
  GRVRect r;
  gGame->GetPile(pile)->GetCardRect(cardNumber, &r);
  return GRVPoint{static_cast<int16_t>((r.top + r.bottom) / 2), static_cast<int16_t>((r.left + r.right) / 2)};
}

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

int windowDifferences() {
  return differingPixels(gTheWindow->Drawable(), gOffscreen1->image.pixmap, gWindowWidth, gWindowHeight);
}

int tableDifferences(const std::string& name) {
  KVLOffscreen* fresh = nullptr;
  if (CreateOffscreen(&fresh) != 0 || !gOffscreen1) return -1;
  KVLOffscreen* kept = gOffscreen1;
  GRVWindow* window = gGRVWindow;
  GRVView* drawView = gDrawView;
  gGRVWindow = nullptr;
  gOffscreen1 = fresh;
  // Its own region for its mask: the program's shared ones are left alone.
  GRVRegion whole;
  whole.Set(&fresh->bounds);
  fresh->SetMask(&whole);
  DrawWholeTable();
  gOffscreen1 = kept;
  gGRVWindow = window;
  gDrawView = drawView;
  const int count = differingPixels(kept->image.pixmap, fresh->image.pixmap, gWindowWidth, gWindowHeight);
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
