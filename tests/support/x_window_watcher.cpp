// Another process's windows through Xlib and the XTEST extension.
#include "tests/support/x_window_watcher.h"

#include "tests/support/test_support.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <chrono>
#include <thread>

namespace testing_support {

namespace {
Display* xdisplay(void* display) { return static_cast<Display*>(display); }
}  // namespace

// Windows of tests running side by side come and go at any moment: a
// question about one that has just been destroyed answers BadWindow, which
// Xlib's default handler turns into an exit of the whole test.
static int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// The error handler holds for the whole process, not just this connection. An empty name lets Xlib
// take the DISPLAY variable. If the display does not open, waitForWindow, waitForName and
// processOf return at once with nothing found.
XWindowWatcher::XWindowWatcher(const std::string& displayName) {
  XSetErrorHandler(ignoreXErrors);
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (!display) return;
  display_ = display;
  // Asks for the mapping and destruction of the root's direct children. XSync waits until the
  // server has taken the request, so a program started after the constructor cannot map a window
  // unnoticed; windows mapped earlier raise no event.
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
}

XWindowWatcher::~XWindowWatcher() {
  if (display_) XCloseDisplay(xdisplay(display_));
}

// Prefers the UTF-8 title and falls back to the older WM_NAME. A window without either, or one
// already destroyed, gives an empty name. The length 1024 counts 32-bit units, so up to 4096 bytes
// are read.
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

namespace {

// The window's class (the second string of WM_CLASS), empty when it has none.
std::string classOf(Display* display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return {};
  // Copied before the two strings are freed; Xlib allocates each of them separately.
  std::string name = hint.res_class ? hint.res_class : "";
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return name;
}

}  // namespace

// Returns the newest window whose title or class is name and which accept, if given, agrees to, or
// 0 when time runs out. Only windows whose MapNotify this call reads are candidates: the list is
// local, and events taken by an earlier call, or by waitForName, do not come back.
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
        // This is the name at the moment the event is read, which may still be empty.
        mappedNames.push_back(nameOf(event.xmap.window));
      } else if (event.type == DestroyNotify) {
        // A destroyed window must leave the list, since the server may give its number to a new
        // window.
        std::erase(mapped, event.xdestroywindow.window);
      }
    }
    for (auto window = mapped.rbegin(); window != mapped.rend(); ++window) {
      if ((nameOf(*window) == name || classOf(display, *window) == name) && (!accept || accept(*window))) {
        return *window;
      }
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    // Checked after a full pass, so even a timeout of 0 looks once at the events already waiting.
    if (left <= 0) return 0;
    // Sleeps until the server sends something, but 50 ms at most: a title set after mapping raises
    // no event selected here, so it is found only by asking again.
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    ::poll(&connection, 1, static_cast<int>(std::min<long>(left, 50)));
  }
}

long XWindowWatcher::processOf(unsigned long window) {
  if (!display_) return 0;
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
    // Xlib hands out 32-bit property items as an array of long, even where long has 64 bits, so
    // the value has to be read as one. The result stays 0 when the window does not name its
    // process.
    if (items == 1) pid = *reinterpret_cast<long*>(value);
    XFree(value);
  }
  return pid;
}

// Tells the watched programs from others by the HOME they were started with; an empty home_
// accepts every window. A window that names no process, or whose process environment cannot be
// read, is not accepted.
bool XWindowWatcher::seen(unsigned long window) {
  if (home_.empty()) return true;
  const long pid = processOf(window);
  if (pid <= 0) return false;
  const std::string environment = testing_support::readText("/proc/" + std::to_string(pid) + "/environ");
  const std::string wanted = "HOME=" + home_;
  // Entries end in a zero byte and are compared whole, so with home_ "/tmp/a" neither
  // "HOME=/tmp/ab" nor "OLDHOME=/tmp/a" matches. For "A=1", a zero byte and "HOME=/tmp/a", the
  // first entry spans 0 to 3 and the next starts at 4.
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
  // Selected before the name is first read, so a change that comes just after that reading still
  // wakes the poll below.
  XSelectInput(display, window, PropertyChangeMask);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      // The events serve only to wake the loop and are dropped, MapNotify among them; the name
      // itself is always read afresh.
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
  // Screen -1 is the one the pointer is on, and x and y count from the root window's corner, not
  // from a program's window. The last argument is a delay, and CurrentTime is 0, so the event
  // happens at once.
  XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
  XSync(display, False);
}

void XWindowWatcher::click(int x, int y) {
  Display* display = xdisplay(display_);
  movePointer(x, y);
  XTestFakeButtonEvent(display, Button1, True, CurrentTime);
  XTestFakeButtonEvent(display, Button1, False, CurrentTime);
  XSync(display, False);
  // Clicks, button presses and typed keys each add one here; releases add nothing.
  ++presses_;
}

// Press and release are separate calls, so a drag can move the pointer between them. The button
// stays down until a call with down false.
void XWindowWatcher::setButton(unsigned int button, bool down) {
  Display* display = xdisplay(display_);
  XTestFakeButtonEvent(display, button, down ? True : False, CurrentTime);
  XSync(display, False);
  if (down) ++presses_;
}

// The key goes to whichever window has the keyboard focus. No modifier is held, so a capital's
// keysym presses the plain letter key. A keysym with no key on the keyboard map is neither sent
// nor counted.
void XWindowWatcher::typeKey(unsigned long keysym) {
  Display* display = xdisplay(display_);
  const KeyCode key = XKeysymToKeycode(display, keysym);
  if (key == 0) return;
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XSync(display, False);
  ++presses_;
}

bool XWindowWatcher::isViewable(unsigned long window) {
  XWindowAttributes attributes;
  // IsViewable also requires each parent window to be mapped. Window 0 and a destroyed window both
  // give false.
  return window != 0 && XGetWindowAttributes(xdisplay(display_), window, &attributes) &&
         attributes.map_state == IsViewable;
}

// Sends the request a window manager's close button would send. The program decides what to do
// with it and may ask a question first, so the window can still be there afterwards.
void XWindowWatcher::closeWindow(unsigned long window) {
  Display* display = xdisplay(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask the message goes to the client that created the window.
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
  // The position is relative to the parent window, which is a window manager's frame where there
  // is one. On failure the result keeps Geometry's initial values.
  if (XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth)) {
    result = Geometry{x, y, static_cast<int>(width), static_cast<int>(height)};
  }
  return result;
}

uint32_t XWindowWatcher::pixel(unsigned long window, int x, int y) {
  Display* display = xdisplay(display_);
  // The server refuses a rectangle that reaches outside the window or the screen, and the image is
  // then null. The 0 returned for that equals black, so a caller cannot tell the two apart.
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  const uint32_t colour = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
  XDestroyImage(image);
  return colour;
}

std::vector<uint32_t> XWindowWatcher::pixels(unsigned long window, int x, int y, int width, int height) {
  Display* display = xdisplay(display_);
  XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<uint32_t> colours(static_cast<size_t>(width) * static_cast<size_t>(height));
  uint32_t* out = colours.data();
  // A 24-bit screen's image holds a 32-bit word a pixel in this machine's
  // byte order: read row by row rather than a call a pixel.
  const bool words = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000u &&
                     image->green_mask == 0xFF00u && image->blue_mask == 0xFFu;
  for (int row = 0; row < height; ++row) {
    if (words) {
      // Rows may be padded, so each one starts at a multiple of bytes_per_line, while the output
      // is packed.
      std::memcpy(out, image->data + static_cast<size_t>(row) * static_cast<size_t>(image->bytes_per_line),
                  static_cast<size_t>(width) * 4);
      // The word's top byte is not part of the colour and may hold anything; clearing it lets
      // colours be compared as plain 0xRRGGBB.
      for (int column = 0; column < width; ++column) out[column] &= 0xFFFFFFu;
    } else {
      for (int column = 0; column < width; ++column) {
        out[column] = static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFFu;
      }
    }
    out += width;
  }
  XDestroyImage(image);
  return colours;
}

// Closes the named window and keeps typing the answer key until another thread sets ended or the
// time is up. It does not report which of the two happened, so the caller has to look at ended.
void closeAndAnswer(XWindowWatcher& watcher, const std::string& name, unsigned long window, unsigned long keysym,
                    const std::atomic<bool>& ended, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  unsigned long closed = 0;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    // The window may have been replaced meanwhile, so a new one of the same name is sought for 100
    // ms. If none comes, window is 0 and only the key is typed in this round.
    if (!watcher.isViewable(window)) {
      window = watcher.waitForWindow(name, 100, [&](unsigned long w) { return watcher.isViewable(w); });
    }
    // Each window is asked to close once in a row: window 5 gets one request and then only keys,
    // and if window 9 takes its place, that one gets its own request.
    if (window != 0 && window != closed) {
      watcher.closeWindow(window);
      closed = window;
    }
    watcher.typeKey(keysym);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace testing_support
