// Copy and paste between a text field and another X client, through the
// PRIMARY selection and the clipboard of an X server of the test's own.
#include "game/shell/display.h"
#include "game/ui/text_entry_widget.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using testing_support::PrivateXServer;

namespace {

uiEvent ctrl(char letter) {
  uiEvent event;
  event.type = kEventKeyDown;
  event.subtype = letter;
  event.flags = kModifierControl;
  return event;
}

// Asks the selection's owner for its text as UTF-8, the way another
// program pastes; SDL answers while its events are pumped. Taking a
// selection is itself a request on SDL's own connection: until the server
// has seen it, the selection has no owner and the server answers "no text"
// by itself, so such an answer is asked again (a field that never takes the
// selection still ends with "<no text>" at the deadline).
std::string readSelection(Display* display, Window window, Atom selection) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom property = XInternAtom(display, "VM_PASTE", False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string text = "<no answer>";
  while (std::chrono::steady_clock::now() < deadline) {
    // The game's loop pumps SDL's events all the time, which also sends
    // what SDL still holds for the server (taking the selection, say).
    SDL_PumpEvents();
    XConvertSelection(display, selection, utf8, property, window, CurrentTime);
    XFlush(display);
    bool answered = false;
    Atom answeredProperty = None;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
      SDL_PumpEvents();
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionNotify && event.xselection.requestor == window) {
          answered = true;
          answeredProperty = event.xselection.property;
        }
      }
      if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!answered) return text;
    text = "<no text>";
    if (answeredProperty == None) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1 << 16, True, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
      text.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    return text;
  }
  return text;
}

// Another program that owns PRIMARY and hands its UTF-8 text to whoever
// asks, on a thread and an X connection of its own.
class SelectionOwner {
 public:
  SelectionOwner(const std::string& displayName, std::string text) : text_(std::move(text)) {
    thread_ = std::thread([this, displayName] { Run(displayName); });
    while (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~SelectionOwner() {
    stop_ = true;
    thread_.join();
  }
  bool owns() const { return owns_; }

 private:
  void Run(const std::string& displayName) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) {
      ready_ = true;
      return;
    }
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    XSetSelectionOwner(display, XA_PRIMARY, window, CurrentTime);
    owns_ = XGetSelectionOwner(display, XA_PRIMARY) == window;
    XSync(display, False);
    ready_ = true;
    while (!stop_) {
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionRequest) continue;
        const XSelectionRequestEvent& request = event.xselectionrequest;
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = display;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = None;
        if (request.target == targets) {
          const Atom offered[] = {targets, utf8};
          XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(offered), 2);
          reply.property = request.property;
        } else if (request.target == utf8) {
          XChangeProperty(display, request.requestor, request.property, utf8, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text_.data()), static_cast<int>(text_.size()));
          reply.property = request.property;
        }
        XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(display);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
  }

  std::string text_;
  std::thread thread_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> owns_{false};
};

TEST(TextEntryClipboardTest, RoundTripThroughTheXSelections) {
  XInitThreads();
  PrivateXServer server("640x480x24");
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  setenv("DISPLAY", server.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    textEntryWidget field(0, 0, 200, 20, 40, "Caf\xE9 au lait", nullptr, 1, 0, nullptr, 0, 3, 0, 0, 0, 0);
    field.SetActive(true);

    // Copied from the field, pasted by another program.
    uiEvent copy = ctrl('c');
    ASSERT_EQ(field.HandleMessage(&copy), kEventAct);
    Display* reader = XOpenDisplay(server.display().c_str());
    ASSERT_NE(reader, nullptr);
    Window window = XCreateSimpleWindow(reader, DefaultRootWindow(reader), 0, 0, 1, 1, 0, 0, 0);
    EXPECT_EQ(readSelection(reader, window, XA_PRIMARY), "Caf\xC3\xA9 au lait");
    EXPECT_EQ(readSelection(reader, window, XInternAtom(reader, "CLIPBOARD", False)), "Caf\xC3\xA9 au lait");
    XDestroyWindow(reader, window);
    XCloseDisplay(reader);

    // Another program's selection pasted into the field, the selection
    // first; what the fonts cannot show stays out.
    {
      SelectionOwner other(server.display(), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x93 {x}\n");
      ASSERT_TRUE(other.owns());
      uiEvent clear = ctrl('u');
      field.HandleMessage(&clear);
      uiEvent paste = ctrl('v');
      ASSERT_EQ(field.HandleMessage(&paste), kEventAct);
      EXPECT_EQ(field.text, "Gr\xFC\xDF" "e  x");
    }
  }
  SDL_Quit();
}

}  // namespace
