// JPEG frames through libjpeg. Its fatal errors jump back with longjmp, so
// the functions that call it keep no C++ object alive across the jump: the
// row buffers come from the library's own pools, freed with the decoder.
#include "game/resources/jpeg_frame.h"

#include "game/resources/pixel_format.h"

#include <SDL.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace {

struct ErrorTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorTrap*>(info->err)->jump, 1); }
// Warnings about damaged data are not worth a line on standard error.
void stayQuiet(j_common_ptr) {}

void trapErrors(ErrorTrap& trap) {
  jpeg_std_error(&trap.manager);
  trap.manager.error_exit = jumpBack;
  trap.manager.output_message = stayQuiet;
}

// One decoded row of red, green, blue bytes into the surface's pixels.
void storeRow(const JSAMPLE* rgb, int width, uint16_t* to, const SDL_PixelFormat* format) {
  for (int i = 0; i < width; ++i, rgb += 3) {
    to[i] = static_cast<uint16_t>(ChannelFromByte(rgb[0], format->Rmask) | ChannelFromByte(rgb[1], format->Gmask) |
                                  ChannelFromByte(rgb[2], format->Bmask));
  }
}

}  // namespace

bool DrawJpegFrame(std::span<const uint8_t> jpeg, SDL_Surface* target, int x, int y, int maxSide) {
  if (!target || target->format->BytesPerPixel != 2 || jpeg.empty()) return false;
  jpeg_decompress_struct info;
  ErrorTrap trap;
  info.err = &trap.manager;
  trapErrors(trap);
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
      info.image_width > JDIMENSION(maxSide) || info.image_height > JDIMENSION(maxSide)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             JDIMENSION(width) * 3, 1);
  // The part of each row that lands on the surface.
  const int firstColumn = x < 0 ? -x : 0;
  const int columns = std::min(width, target->w - x) - firstColumn;
  while (info.output_scanline < info.output_height) {
    const int rowY = y + static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, row, 1);
    if (columns > 0 && rowY >= 0 && rowY < target->h) {
      auto* to = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(target->pixels) + rowY * target->pitch);
      storeRow(row[0] + firstColumn * 3, columns, to + x + firstColumn, target->format);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

std::vector<uint8_t> EncodeJpeg(int width, int height, std::span<const uint8_t> rgb, int quality) {
  if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * height * 3) return {};
  jpeg_compress_struct info;
  ErrorTrap trap;
  info.err = &trap.manager;
  trapErrors(trap);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(trap.jump)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(rgb.data() + size_t(info.next_scanline) * width * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}
