// Helpers for the tests of KVL's table, window and start-up: answering the
// program's modal dialogs from inside their loops, a scratch home and data
// folder for an in-process start-up, comparing surfaces with stored PNGs,
// and watching another process's windows on the test's X screen.
#pragma once

#include "cards/framework/grv_geometry.h"
#include "tests/support/test_support.h"
#include "tests/support/x_window_watcher.h"

#include <cairo.h>
#include <gdk/gdk.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;
class KVLWindow;

namespace kvl_test {

// How a dialog is answered (Click: a button release on its picture).
enum class Answer { Ok, Cancel, CloseBox, ReturnKey, EscapeKey, Click };

// One dialog that was shown: its widget name, title and message.
struct ShownDialog {
  std::string name;
  std::string title;
  std::string message;
};

// While alive, answers every window that opens whose name is one of names
// (by default "AreYouSure" and "ErrorDialog"; "*" stands for any top-level
// window but the game window), in order, with the queued answers (OK, or
// the close box without an OK button, when the queue is empty), and
// records what each showed. Statistics windows ("StatsWindow",
// "ChallengeStatsDlg") are closed with statisticsAnswer and recorded apart.
class DialogAnswerer {
 public:
  explicit DialogAnswerer(std::deque<Answer> answers = {}, std::vector<std::string> names = {});
  ~DialogAnswerer();
  DialogAnswerer(const DialogAnswerer&) = delete;
  DialogAnswerer& operator=(const DialogAnswerer&) = delete;

  std::vector<ShownDialog> shown;
  std::vector<ShownDialog> statistics;
  Answer statisticsAnswer = Answer::Ok;
  // Called with each dialog window before it is answered.
  std::function<void(GtkWidget*)> inspect;

 private:
  static int poll(void* self);
  bool wanted(GtkWidget* window) const;
  std::deque<Answer> answers_;
  std::vector<std::string> names_;
  unsigned source_ = 0;
};

// Sends a key release (or press) to a window, as the keyboard does.
void sendKey(GtkWidget* window, unsigned keyval, bool press = false);

// The mixer open on SDL's dummy sound driver with the kit's instruments
// for as long as this lives, then closed.
class OpenMixer {
 public:
  OpenMixer();
  ~OpenMixer();
  OpenMixer(const OpenMixer&) = delete;
  OpenMixer& operator=(const OpenMixer&) = delete;
};
// The kit's song (a MIDI file).
std::string kitSong();

// What the program prints (g_print) and logs as warnings while this lives,
// with the developer trace switched on.
class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;
  const std::string& text() const;
  bool contains(const std::string& part) const { return text().find(part) != std::string::npos; }

 private:
  void* oldPrint_ = nullptr;
  unsigned handler_ = 0;
  int16_t oldTrace_ = 0;
};

// A descendant widget by its name, or null.
GtkWidget* findNamed(GtkWidget* root, const std::string& name);
// The text of the label named name below root ("" when none).
std::string labelText(GtkWidget* root, const std::string& name);

// A scratch home folder and a data folder for KVL: the generated kit, or a
// copy of it without some of its folders. The porting library is set up on
// them and "KVL.txt" is loaded; configuration keys can be added.
class KvlFolders {
 public:
  // without: folders of the kit left out of the data folder ("pixmaps").
  explicit KvlFolders(std::vector<std::string> without = {});
  ~KvlFolders();
  KvlFolders(const KvlFolders&) = delete;
  KvlFolders& operator=(const KvlFolders&) = delete;

  const std::string& home() const { return home_.path(); }
  const std::string& data() const { return data_; }
  std::string prefsFolder() const { return home() + "/.zanthe/KVL"; }
  std::string prefsFile() const;

 private:
  testing_support::TempDir home_;
  testing_support::TempDir copy_;
  std::string data_;
  std::string oldHome_;
};

// The preferences key file at path (made when missing) open as the
// program's while this lives; then closed, and the players and keys
// forgotten (forgetPlayersAndKeys).
class PrefsFileInUse {
 public:
  explicit PrefsFileInUse(const std::string& path);
  ~PrefsFileInUse();
  PrefsFileInUse(const PrefsFileInUse&) = delete;
  PrefsFileInUse& operator=(const PrefsFileInUse&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// How a test runs the KVL program as a process: the kit as its data, home
// as its home folder, no sound device and no accessibility bridge.
testing_support::ProcessOptions kvlProcessOptions(const std::string& home);

// Compares a surface with the stored PNG fixture name: the sizes must be
// equal and at most tolerance (a fraction) of the pixels may differ by
// more than a little in a channel. With VM_UPDATE_GOLDENS set the fixture
// is written instead. On a mismatch the surface is saved beside the build
// for a look. Returns an empty string, or what differs.
std::string compareWithGolden(cairo_surface_t* surface, const std::string& name, double tolerance = 0.0);

// A widget as it draws itself now, at its allocated size or at width x
// height when given (the caller destroys the surface).
cairo_surface_t* drawnWidget(GtkWidget* widget, int width = 0, int height = 0);

// Another process's windows and input to them (tests/support).
using testing_support::XWindowWatcher;

// The program's window made as start-up makes it, its drawing area put in
// and shown; becomes gTheWindow.
KVLWindow* makeGameWindow();
// The window at size (1..7) with the table views for it, drawn with its
// buttons, shown and its events handled, then a game started as start-up
// starts one. Answers what allocating the views answered; nothing more is
// done when that is not 0.
int showGameWindowAt(KVLWindow* window, int16_t size);
// Deletes the game, the off-screen views and the window, then handles the
// pending events.
void closeGameWindow(KVLWindow* window);

// A left-button event at a table point of the window, as GTK hands it to
// the window: a press, double press or release, or motion with the button
// held.
void pointerEvent(KVLWindow* window, GdkEventType type, GRVPoint where);
// A left click (press and release) at a table point of the window.
void clickTable(KVLWindow* window, GRVPoint where);
// A key pressed or let go on the window.
void keyEvent(KVLWindow* window, GdkEventType type, unsigned keyval, uint16_t hardwareCode = 0);
// The players, the application object, the card list and the keyboard's
// state as before any test touched them.
void forgetPlayersAndKeys();
// Card cardNumber of the game's pile: its rectangle, and a point on the
// strip of it that shows when cards lie over it.
GRVRect cardRect(int16_t pile, int16_t cardNumber);
GRVPoint cardGrip(int16_t pile, int16_t cardNumber);
// The centre of card cardNumber of the game's pile.
GRVPoint cardCentre(int16_t pile, int16_t cardNumber);
// The pixels of the window differing from the table buffer.
int windowDifferences();
// The table drawn afresh from the game's piles (and the window's buttons)
// into a buffer of its own, the window left alone meanwhile: the pixels of
// the table buffer differing from it. With a name given, both pictures are
// saved beside the build when they differ ("<name>_buffer.png",
// "<name>_fresh.png").
int tableDifferences(const std::string& name = "");
// Visits the first width x height pixels of two surfaces side by side
// (0x00RRGGBB each).
void forEachPixelPair(cairo_surface_t* a, cairo_surface_t* b, int width, int height,
                      const std::function<void(int x, int y, uint32_t pixelA, uint32_t pixelB)>& visit);
// The pixels differing between the first width x height pixels of two
// surfaces.
int differingPixels(cairo_surface_t* a, cairo_surface_t* b, int width, int height);
// The pixels of a surface inside area (0x00RRGGBB each), row by row.
std::vector<uint32_t> pixelsIn(cairo_surface_t* surface, const GRVRect& area);

}  // namespace kvl_test
