// The input manager and the 30 ms tick.
//
// The tick is split across two threads. SDL lets only the thread that made
// the window pump its events and draw, so the SDL half of the tick (drain
// SDL's events into the ring, the grab, iconify and screenshot keys, the
// quit request, flushing the pending screen rectangles) runs on the main
// thread from the idle pump whenever 30 ms have passed. The network poll
// needs no window and must go on while the main thread is busy in a long
// load or a modal wait, so it keeps its 30 ms SDL timer thread, where the
// network library takes its own registry lock.
#include "game/shell/input_manager.h"

#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_report.h"
#include "game/shell/key_symbols.h"
#include "game/shell/screenshot.h"
#include "game/shell/seam.h"
#include "game/shell/shell_hooks.h"
#include "zanthe/zanthe.h"

#include <cstdio>

std::atomic<bool> gWindowHasFocus{true};
MapDragPoint gMapDragStart;
std::atomic<int> gMapDragViewStart{0};
int gAdventureBattleRunning = 0;
bool gViewWorldOpen = false;
inputManager* gInputManager = nullptr;

namespace {
constexpr Uint32 kTickInterval = 30;
// A flood of events is taken over several ticks rather than all at once.
constexpr int kMaxEventsPerPoll = 4096;

Uint32 networkTimerTick(Uint32 interval, void* /*unused*/) {
  if (void (*poll)() = gNetworkHooks.pollAll.load()) poll();
  return interval;
}

// The middle button drags the adventure map only where the map is in charge.
bool mapDragAllowed() {
  return !CallHook(gWindowHooks.inModalLoop, false) && gAdventureBattleRunning == 0 &&
         !CallHook(gGameHooks.mainMenuOpen, false) && !gViewWorldOpen;
}

// The first character of a UTF-8 text, 0 when it is empty or malformed.
int firstCharacter(const char* text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  unsigned lead = bytes[0];
  int extra;
  int value;
  if (lead < 0x80) return static_cast<int>(lead);
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    return 0;
  }
  for (int i = 1; i <= extra; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (bytes[i] & 0x3F);
  }
  return value;
}

// SDL reports the character a key typed as a text event right behind the
// key press; take it with the press so that the two stay one record.
int takeTypedCharacter() {
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1) return 0;
  if (next.type != SDL_TEXTINPUT) return 0;
  SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
  return firstCharacter(next.text.text);
}

void handleKeyDown(const SDL_Event& event) {
  int character = takeTypedCharacter();
  // The game takes one record per press; held keys do not repeat.
  if (event.key.repeat) return;
  NoteInputTaken();
  int key = GameKeySymbol(event.key.keysym.sym);
  bool control = (event.key.keysym.mod & KMOD_CTRL) != 0;
  if (control && key == 'g') {
    x11_togglegrab();
  } else if (control && key == 'z') {
    if (!IsFullScreenDisplay()) {
      x11_iconify(1);
      PauseForFocusLoss();
    }
  } else if (key == kKeyPrintScreen || key == kKeyF13) {
    if (gScreenLayer.videoSurface) SaveScreenshot(gScreenLayer.videoSurface, zanthe_getprefpath());
  }
  // The game sees these keys too.
  if (gInputManager) gInputManager->QueueKeyEvent(event, character);
}

void handleFocusChange(bool gained) {
  if (x11_getgrab()) {
    x11_setgrab(gained ? 1 : 0, 0);
    SDL_Window* window = GetDisplayWindow();
    if (gained && gScreenLayer.videoSurface && window)
      SDL_WarpMouseInWindow(window, gScreenLayer.videoSurface->w / 2, gScreenLayer.videoSurface->h / 2);
  }
  gWindowHasFocus = gained;
  if (gained && IsFocusPaused()) ResumeAfterFocus();
}

void handleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      handleFocusChange(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      handleFocusChange(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      PauseForFocusLoss();
      break;
    case SDL_WINDOWEVENT_RESTORED:
      ResumeAfterFocus();
      break;
    // Uncovered or resized, the window shows the screen again at the next
    // flush, even when nothing new was drawn.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      RequestDisplayRepaint();
      break;
    default:
      break;
  }
}
}  // namespace

int ModifierFlagsOf(SDL_Keymod modifiers) {
  int flags = 0;
  if (modifiers & KMOD_SHIFT) flags |= kModifierShift;
  if (modifiers & KMOD_CTRL) flags |= kModifierControl;
  if (modifiers & KMOD_ALT) flags |= kModifierAlt;
  return flags;
}

int GetModifierFlags() { return ModifierFlagsOf(SDL_GetModState()); }

void PollSdlEvents() {
  SDL_Event event;
  for (int taken = 0; taken < kMaxEventsPerPoll && SDL_PollEvent(&event) == 1; ++taken) {
    switch (event.type) {
      case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
      case SDL_KEYDOWN:
        handleKeyDown(event);
        break;
      case SDL_KEYUP:
        if (gInputManager) gInputManager->QueueKeyEvent(event, 0);
        break;
      case SDL_MOUSEBUTTONDOWN:
        NoteInputTaken();
        if (gInputManager) gInputManager->QueueMouseEvent(event);
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONUP:
        if (gInputManager) gInputManager->QueueMouseEvent(event);
        break;
      case SDL_QUIT:
        gQuitRequested = true;
        break;
      default:
        break;
    }
  }
  FlushScreenRects();
}

inputManager::inputManager() { timer_ = SDL_AddTimer(kTickInterval, networkTimerTick, nullptr); }

inputManager::~inputManager() {
  if (timer_) SDL_RemoveTimer(timer_);
}

int inputManager::Open(int /*argument*/) {
  std::lock_guard<std::mutex> hold(lock_);
  for (uiEvent& record : ring_) record = uiEvent{};
  readIndex_ = 0;
  writeIndex_ = 0;
  MarkOpen(kManagerInput, -1, "inputManager");
  return 0;
}

void inputManager::Close() {
  if (state != kManagerOpen) return;
  std::lock_guard<std::mutex> hold(lock_);
  readIndex_ = 0;
  writeIndex_ = 0;
  state = kManagerClosed;
}

int inputManager::Main(uiEvent* /*event*/) { return kEventNotTaken; }

namespace {
inputManager::EventSource gEventSource = nullptr;
}

void inputManager::SetEventSource(EventSource source) { gEventSource = source; }

uiEvent inputManager::Take(bool advance) {
  PumpIdle();
  if (gEventSource && state == kManagerOpen) {
    bool empty;
    {
      std::lock_guard<std::mutex> hold(lock_);
      empty = readIndex_ == writeIndex_;
    }
    uiEvent scripted;
    if (empty && gEventSource(scripted)) Append(scripted);
  }
  std::lock_guard<std::mutex> hold(lock_);
  if (state != kManagerOpen || readIndex_ == writeIndex_) {
    if (advance) NoteNoInput();
    return uiEvent{};
  }
  uiEvent record = ring_[readIndex_];
  if (advance) readIndex_ = (readIndex_ + 1) % kRingSize;
  return record;
}

uiEvent inputManager::GetEvent() { return Take(true); }

uiEvent inputManager::PeekEvent() { return Take(false); }

void inputManager::Flush() {
  YieldToSystem();
  std::lock_guard<std::mutex> hold(lock_);
  readIndex_ = 0;
  writeIndex_ = 0;
}

void inputManager::TranslateKeyToChar(uiEvent& record) {
  if (record.character() != 0 || record.keySymbol() >= 256) record.subtype = record.character();
}

void inputManager::Append(const uiEvent& record) {
  std::lock_guard<std::mutex> hold(lock_);
  ring_[writeIndex_] = record;
  writeIndex_ = (writeIndex_ + 1) % kRingSize;
  // A full ring gives up its oldest record.
  if (writeIndex_ == readIndex_) readIndex_ = (readIndex_ + 1) % kRingSize;
}

bool inputManager::QueueKeyEvent(const SDL_Event& event, int character) {
  if (state != kManagerOpen) return true;
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
    std::fputs("Not a keyboard event!\n", stderr);
    return true;
  }
  uiEvent record;
  record.type = event.type == SDL_KEYDOWN ? kEventKeyDown : kEventKeyUp;
  record.subtype = GameKeySymbol(event.key.keysym.sym);
  record.itemId = character;
  // The modifiers that came with the key, not those held when the queue is
  // drained a little later.
  record.flags = ModifierFlagsOf(static_cast<SDL_Keymod>(event.key.keysym.mod));
  Append(record);
  return false;
}

bool inputManager::QueueMouseEvent(const SDL_Event& event) {
  if (state != kManagerOpen || mouseAppending_.exchange(true)) return true;
  int type = kEventNone;
  int x = 0;
  int y = 0;
  switch (event.type) {
    case SDL_MOUSEMOTION:
      type = kEventMouseMove;
      x = event.motion.x;
      y = event.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      x = event.button.x;
      y = event.button.y;
      if (event.button.button == SDL_BUTTON_LEFT) {
        type = down ? kEventLeftDown : kEventLeftUp;
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        type = down ? kEventRightDown : kEventRightUp;
      } else if (event.button.button == SDL_BUTTON_MIDDLE && mapDragAllowed()) {
        if (down) {
          gMapDragViewStart = CallHook(gGameHooks.mapViewPosition, 0);
          gMapDragStart.y = y;
          gMapDragStart.x = x;
        } else {
          gMapDragStart.x = -1;
          gMapDragStart.y = -1;
        }
      }
      break;
    }
    default:
      std::fputs("Not a mouse event!\n", stderr);
      break;
  }
  bool queued = type != kEventNone;
  if (queued) AppendPointerRecord(type, x, y);
  mouseAppending_ = false;
  return !queued;
}

void inputManager::AppendPointerRecord(int type, int x, int y) {
  uiEvent record;
  record.type = type;
  record.subtype = x;
  record.itemId = y;
  record.x = x;
  record.y = y;
  record.flags = GetModifierFlags();
  Append(record);
}

void inputManager::PostMouseMove() {
  int x = 0;
  int y = 0;
  if (gMouseHooks.getPosition) {
    gMouseHooks.getPosition(&x, &y);
  } else {
    SDL_GetMouseState(&x, &y);
  }
  if (state != kManagerOpen || mouseAppending_.exchange(true)) return;
  AppendPointerRecord(kEventMouseMove, x, y);
  mouseAppending_ = false;
}
