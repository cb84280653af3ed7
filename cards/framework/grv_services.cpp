// The framework's globals and small services.
#include "cards/framework/grv_services.h"

#include "cards/framework/grv_file_spec.h"
#include "zanthe/additive_random.h"

#include <gdk/gdk.h>
#include <glib.h>

#include <cstdarg>
#include <cstdlib>
#include <ctime>

// Holds the state the rest of the framework shares and the small functions around it. Random
// numbers come from one generator behind GRVRand, which GetRandom narrows to a range and
// SetRandSeed restarts. Time comes through a replaceable function pointer, and held keys are kept
// in a map that presses and releases update.
GRVWindow* gGRVWindow = nullptr;
GRVApp* gGRVApp = nullptr;
GRVMenu* gGRVMenu = nullptr;
bool gSuspended = false;
GRVFileSpec gAppsFolder{GRVFileSpec::kUnset};
int32_t gErrorCode = 0;
int16_t bDebugMessages = 0;
int16_t gGRVMouseX = 0;
int16_t gGRVMouseY = 0;
uint8_t gIsMouseDown = 0;
uint8_t gCurrentKeyPressed = 0;
GRVRect gGrowLimit;
GRVRect gDragLimit;
uint32_t gRandSeed = 0;

namespace {
// Built at first use, so a call made while other globals are still being initialised finds it
// ready.
AdditiveRandom& generator() {
  static AdditiveRandom random;
  return random;
}

// The cast keeps the low 32 bits, so the count wraps after about 49.7 days; unsigned differences
// between two readings stay right across the wrap.
uint32_t monotonicMilliseconds() { return static_cast<uint32_t>(g_get_monotonic_time() / 1000); }
GRVClock gClock = monotonicMilliseconds;
}  // namespace

void VDebugStr(const char* format, ...) {
  if (bDebugMessages == 0) return;
  va_list args;
  va_start(args, format);
  gchar* text = g_strdup_vprintf(format, args);
  va_end(args);
  g_print("%s\n", text);
  g_free(text);
}

// The first error sticks: -5 followed by 7 leaves -5. Passing 0 does not clear it.
void SetErrorCode(int32_t code) {
  if (gErrorCode != 0 || code == 0) return;
  gErrorCode = code;
  if (code < 0) VDebugStr("ErrorCode %d set.", code);
}

void GRVSrand(uint32_t seed) { generator().seed(seed); }
int32_t GRVRand() { return generator().next(); }

uint16_t GetRandom(uint16_t n) {
  if (n == 0) return 0;
  // Masking first keeps the value from being negative, so the answer lies in 0 to n - 1: 65541 has
  // the low bits 5, and with n = 52 gives 5. Changing this arithmetic changes what a seed deals.
  return static_cast<uint16_t>((static_cast<uint32_t>(GRVRand()) & 0xFFFF) % n);
}

uint32_t GetRandSeed() { return static_cast<uint32_t>(std::time(nullptr)); }

void SetRandSeed(uint32_t seed) {
  gRandSeed = seed;
  GRVSrand(seed);
}

uint32_t GetFrameCounter() { return gClock(); }
void SetFrameCounterClock(GRVClock clock) { gClock = clock ? clock : monotonicMilliseconds; }

void GetMainScreen(GRVRect* rect) {
  *rect = GRVRect{};
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  // A display need not name a primary monitor; the first one serves then.
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  rect->bottom = static_cast<int16_t>(area.height);
  rect->right = static_cast<int16_t>(area.width);
}

GRVKeysDown gKeysDown;

namespace {
// A hardware code and a key value never stand for the same key.
unsigned keyOf(unsigned keyval, uint16_t hardwareCode) {
  // The top bit marks hardware codes: code 38 becomes 0x80000026.
  return hardwareCode != 0 ? 0x80000000u | hardwareCode : keyval;
}
}  // namespace

bool GRVKeysDown::Press(unsigned keyval, uint16_t hardwareCode) {
  // emplace leaves an existing entry alone, so a repeat answers false and the key value of the
  // first press stays.
  return down_.emplace(keyOf(keyval, hardwareCode), keyval).second;
}
void GRVKeysDown::Release(unsigned keyval, uint16_t hardwareCode) { down_.erase(keyOf(keyval, hardwareCode)); }
void GRVKeysDown::Clear() { down_.clear(); }

bool GRVKeysDown::IsDown(uint8_t keyByte) const {
  for (const auto& [key, keyval] : down_) {
    // The map is ordered by key identity, so the values have to be searched. BackSpace, 0xFF08,
    // matches the byte 0x08.
    if ((keyval & 0xFF) == keyByte) return true;
  }
  return false;
}

// Only the release of the key itself ends its being down: other keys
// pressed and let go meanwhile (BackSpace, Space) change nothing.
bool IsKeyDown(int16_t key) { return key >= 0 && key <= 0xFF && gKeysDown.IsDown(static_cast<uint8_t>(key)); }

void Beep() {
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_beep(display);
}

void ExitToShell() { std::exit(1); }

void GRVDate::Get() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  year = static_cast<int16_t>(local.tm_year + 1900);
  month = static_cast<int16_t>(local.tm_mon + 1);
  day = static_cast<int16_t>(local.tm_mday);
  hour = static_cast<int16_t>(local.tm_hour);
  minute = static_cast<int16_t>(local.tm_min);
  second = static_cast<int16_t>(local.tm_sec);
  weekday = static_cast<int16_t>(local.tm_wday + 1);
  seconds = static_cast<int32_t>(now);
}
