// Small services every part of the card program uses: the recorded error
// code, the developer trace, random numbers, the millisecond clock, key and
// mouse state, the screen size, the date, and the framework's globals.
#pragma once

#include "cards/framework/grv_geometry.h"

#include <cstdint>
#include <map>

class GRVWindow;
class GRVApp;
class GRVMenu;
class GRVFileSpec;

// The framework's globals. The window, application and menu objects
// register themselves here; the window subclass keeps the input state.
extern GRVWindow* gGRVWindow;
extern GRVApp* gGRVApp;
extern GRVMenu* gGRVMenu;
extern bool gSuspended;
extern GRVFileSpec gAppsFolder;   // the start directory, set by GRVApp
extern int32_t gErrorCode;        // first error recorded, until a caller clears it
extern int16_t bDebugMessages;    // developer trace switch; zero for the whole run
extern int16_t gGRVMouseX;
extern int16_t gGRVMouseY;
extern uint8_t gIsMouseDown;
extern uint8_t gCurrentKeyPressed;
extern GRVRect gGrowLimit;
extern GRVRect gDragLimit;
extern uint32_t gRandSeed;        // the seed last given to SetRandSeed

// Developer trace: printed (g_print, with a newline) only while
// bDebugMessages is non-zero.
void VDebugStr(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Records code in gErrorCode when none is recorded and code is non-zero; a
// negative code is also traced.
void SetErrorCode(int32_t code);

// The C library's srand()/rand() as the card program uses them to deal: a
// seed names a deal on every machine.
void GRVSrand(uint32_t seed);
int32_t GRVRand();

// The low 16 bits of GRVRand() modulo n; 0 when n is 0.
uint16_t GetRandom(uint16_t n);
// The current time in seconds.
uint32_t GetRandSeed();
void SetRandSeed(uint32_t seed);

// Milliseconds of a monotonic clock. Tests replace the clock.
uint32_t GetFrameCounter();
using GRVClock = uint32_t (*)();
void SetFrameCounterClock(GRVClock clock);  // null restores the real clock

// (0, 0, screen height, screen width) of the default screen.
void GetMainScreen(GRVRect* rect);
// Whether a key whose key byte (the low 8 bits of its key value) is key
// is held down now, as the window's key presses and releases tell.
bool IsKeyDown(int16_t key);
void Beep();

// The keys held down: a press notes its key, a release lets it go, and
// losing the keyboard forgets them all (the releases go elsewhere). A key
// is known by its hardware code where the event has one, so that its
// release counts whatever the key value then (Shift let go first turns
// "A" into "a"); by its key value otherwise. A held key's repeats are
// presses of a key already noted.
class GRVKeysDown {
 public:
  bool Press(unsigned keyval, uint16_t hardwareCode = 0);  // true: a fresh press, not a repeat
  void Release(unsigned keyval, uint16_t hardwareCode = 0);
  void Clear();
  bool IsDown(uint8_t keyByte) const;

 private:
  // By key: the key value it was pressed with.
  std::map<unsigned, unsigned> down_;
};
extern GRVKeysDown gKeysDown;
// Ends the program with status 1.
[[noreturn]] void ExitToShell();

// The local date and time.
class GRVDate {
 public:
  virtual ~GRVDate() = default;
  // Fills every field from the local time now.
  void Get();

  int16_t year = 0;     // e.g. 1999
  int16_t month = 0;    // 1-12
  int16_t day = 0;      // 1-31
  int16_t hour = 0;
  int16_t minute = 0;
  int16_t second = 0;
  int16_t weekday = 0;  // 1 = Sunday ... 7
  int32_t seconds = 0;  // since 1970
};
