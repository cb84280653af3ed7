// Another process's windows on an X server: waiting for them, their names,
// geometry and pixels, closing them, and input to them through XTEST, for
// tests that run a program as a real process.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Another process's top-level windows on the test's X screen (or on the
// X server of display), and input to them as a user gives it.
class XWindowWatcher {
 public:
  explicit XWindowWatcher(const std::string& display = "");
  ~XWindowWatcher();
  XWindowWatcher(const XWindowWatcher&) = delete;
  XWindowWatcher& operator=(const XWindowWatcher&) = delete;

  bool ok() const { return display_ != nullptr; }
  // Only windows of processes whose environment holds this HOME are seen,
  // so that tests running side by side on the screen do not meet.
  void onlyProcessesWithHome(const std::string& home) { home_ = home; }
  // Waits for a window named name, or of that window class, to be mapped
  // (and accepted, when a test is given); the one mapped last when several
  // qualify; 0 after timeoutMs. The class counts because a program may
  // retitle its window before a busy machine lets the watcher look at it.
  // Names of every window mapped meanwhile are recorded in mappedNames.
  unsigned long waitForWindow(const std::string& name, int timeoutMs,
                              const std::function<bool(unsigned long window)>& accept = {});
  // Waits until the window's name satisfies accept; false after timeoutMs.
  bool waitForName(unsigned long window, const std::function<bool(const std::string&)>& accept, int timeoutMs);
  // The window exists and is mapped on the screen. A program may replace
  // its window by a new one of the same name (SDL does for a renderer).
  bool isViewable(unsigned long window);
  // Asks the window to close, as its close box does.
  void closeWindow(unsigned long window);
  // Input through the server's XTEST extension, as the devices give it:
  // the pointer moved to a screen point, the left button pressed and let
  // go where the pointer is, a key (an X key symbol) pressed and let go.
  // Each returns once the server has handled it. The screen is shared: a
  // test that gives input runs its own X server.
  void movePointer(int x, int y);
  void click(int x, int y);
  void typeKey(unsigned long keysym);
  // How many key and button presses have been given so far.
  unsigned presses() const { return presses_; }
  // A pointer button (1 left, 3 right) pressed or let go where the pointer
  // is.
  void setButton(unsigned int button, bool down);
  // Moves the window, as a window manager would.
  void moveWindow(unsigned long window, int x, int y);
  struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  Geometry geometry(unsigned long window);
  std::string nameOf(unsigned long window);
  // The process that owns the window (its _NET_WM_PID), 0 when unknown.
  long processOf(unsigned long window);
  // The colour of a pixel of the window as 0xRRGGBB; 0 when it cannot be
  // read.
  uint32_t pixel(unsigned long window, int x, int y);
  // The colours of a rectangle of the window, row by row; empty when it
  // cannot be read.
  std::vector<uint32_t> pixels(unsigned long window, int x, int y, int width, int height);

  std::vector<std::string> mappedNames;

 private:
  bool seen(unsigned long window);
  void* display_ = nullptr;
  std::string home_;
  std::atomic<unsigned> presses_{0};
};

// Asks the program's window named name to close (the one given, or the
// one that replaced it), then presses the key (an X key symbol) every
// 100 ms until ended is set or timeoutMs have passed: the key answers
// whatever the program asks on its way out.
void closeAndAnswer(XWindowWatcher& watcher, const std::string& name, unsigned long window, unsigned long keysym,
                    const std::atomic<bool>& ended, int timeoutMs);

}  // namespace testing_support
