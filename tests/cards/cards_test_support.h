// Helpers for the card program's tests: pixels of surfaces, off-screen
// views ready to draw into, GTK on the test's X screen, and the data kit
// as the program's data folder.
#pragma once

#include "cards/framework/grv_image.h"
#include "cards/framework/grv_region.h"
#include "cards/framework/grv_view.h"
#include "zanthe/byte_io.h"

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cards_test {

// 0x00RRGGBB of a pixel of an RGB24 surface.
uint32_t pixelAt(cairo_surface_t* surface, int x, int y);
void setPixel(cairo_surface_t* surface, int x, int y, uint32_t rgb);
// The 16-bit colour whose pixel value is rgb.
GRVColor colorOf(uint32_t rgb);

// A rectangle from its four sides (top, left, bottom, right).
GRVRect rect(int top, int left, int bottom, int right);
// Sets a region to a rectangle.
void setRegion(GRVRegion& region, int top, int left, int bottom, int right);

// An off-screen view bound to its own image, cleared to white.
struct OffscreenCanvas {
  OffscreenCanvas(int width, int height);
  GRVImage image;
  GRVOffView view;
  uint32_t at(int x, int y) { return pixelAt(image.pixmap, x, y); }
};

// A record's bytes as its codec writes them, and little-endian fields of
// such bytes.
template <class Record>
std::vector<uint8_t> encode(const Record& record) {
  ByteWriter out;
  record.write(out);
  return out.take();
}
uint16_t u16At(const std::vector<uint8_t>& bytes, size_t at);
uint32_t u32At(const std::vector<uint8_t>& bytes, size_t at);

// Starts GTK once on the test's display; false without a display.
bool startGtk();

// While alive, what the program prints (g_print, which its developer
// traces use) is collected in printed instead; with traces set, the
// developer traces are switched on meanwhile.
class PrintCapture {
 public:
  explicit PrintCapture(bool traces = true);
  ~PrintCapture();
  PrintCapture(const PrintCapture&) = delete;
  PrintCapture& operator=(const PrintCapture&) = delete;

  std::string printed;

 private:
  void (*old_)(const char*) = nullptr;
  PrintCapture* outer_ = nullptr;
  bool traces_;
};

// Makes the generated data kit the program's data folder (through the
// porting library, with a scratch home folder) and loads its "KVL.txt".
class KitData {
 public:
  KitData();
  ~KitData();

 private:
  std::string home_;
  std::string oldHome_;
};

}  // namespace cards_test
