// Helpers for the card program's tests.
#include "tests/cards/cards_test_support.h"

#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"
#include "tests/support/test_support.h"
#include "zanthe/zanthe.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>

// The card program defines its banner; the tests stand in for it.
const char zanthe_versionbanner[] = "KVL version 1.0";

namespace cards_test {

// Reads the image memory directly, so cairo must first flush any pending drawing. Rows are stride
// bytes apart, which may be more than the width needs. The top byte is masked off, so only colour
// is compared. The coordinates must lie inside the surface.
uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x] & 0xFFFFFF;
}

// Flushing before the write and marking the surface dirty after it keeps cairo's view in step with
// the memory changed behind its back.
void setPixel(cairo_surface_t* surface, int x, int y, uint32_t rgb) {
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride)[x] = rgb;
  cairo_surface_mark_dirty(surface);
}

GRVColor colorOf(uint32_t rgb) {
  // Multiplying by 257 repeats the byte in both halves of 16 bits: 0x12 becomes 0x1212 and 0xFF
  // becomes 0xFFFF, so full intensity stays full.
  auto widen = [](uint32_t byte) { return static_cast<uint16_t>(byte * 257); };
  return GRVColor{widen((rgb >> 16) & 0xFF), widen((rgb >> 8) & 0xFF), widen(rgb & 0xFF)};
}

GRVRect rect(int top, int left, int bottom, int right) {
  return GRVRect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                 static_cast<int16_t>(right)};
}

void setRegion(GRVRegion& region, int top, int left, int bottom, int right) {
  GRVRect r = rect(top, left, bottom, right);
  region.Set(&r);
}

OffscreenCanvas::OffscreenCanvas(int width, int height) {
  InitOffscreenView(&view, &image, static_cast<int16_t>(width), static_cast<int16_t>(height));
  // Painted white so that tests start from known pixels.
  cairo_t* cr = cairo_create(image.pixmap);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
}

// Low byte first: 0x34, 0x12 gives 0x1234. The caller makes sure that both bytes exist.
uint16_t u16At(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at) {
  // The last byte is widened to unsigned before the shift, since a value of 0x80 or more would not
  // fit in a signed int.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

namespace {
// GLib's print handler gets no user data, so the capture in use is kept here.
PrintCapture* gCapture = nullptr;
void collect(const gchar* text) {
  if (gCapture) gCapture->printed += text;
}
}  // namespace

// Captures may be nested: the one before is remembered, and text goes to the innermost only. They
// must be destroyed in reverse order, or a handler and a pointer already out of date would be put
// back.
PrintCapture::PrintCapture(bool traces) : outer_(gCapture), traces_(traces) {
  gCapture = this;
  old_ = g_set_print_handler(collect);
  if (traces_) bDebugMessages = 1;
}

PrintCapture::~PrintCapture() {
  if (traces_) bDebugMessages = 0;
  g_set_print_handler(old_);
  gCapture = outer_;
}

bool startGtk() {
  // No accessibility bridge: the tests need no session bus.
  setenv("NO_AT_BRIDGE", "1", 1);
  // GTK is initialised on the first call only, and later calls return the same result. The check
  // variant reports a missing display as false instead of ending the program.
  static bool started = gtk_init_check(nullptr, nullptr);
  return started;
}

KitData::KitData() {
  home_ = (std::filesystem::temp_directory_path() / "kvl_home_XXXXXX").string();
  // mkdtemp replaces the X characters in the string itself. On failure the name is cleared, so the
  // destructor has no directory to remove.
  if (!mkdtemp(home_.data())) home_.clear();
  if (const char* old = std::getenv("HOME")) oldHome_ = old;
  setenv("HOME", home_.c_str(), 1);
  // The environment is set before the paths are worked out, and the database is opened last
  // because its file name comes from the data path.
  setenv("KVL_DATA", (testing_support::datakitDir() + "/kvl").c_str(), 1);
  zanthe_resetstate();
  zanthe_setgamename("KVL");
  zanthe_initpaths("KVL");
  InitializeDB(std::string(zanthe_getdatapath()) + "/KVL.txt");
}

KitData::~KitData() {
  CloseDB();
  zanthe_resetstate();
  unsetenv("KVL_DATA");
  if (!oldHome_.empty()) setenv("HOME", oldHome_.c_str(), 1);
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
}

}  // namespace cards_test
