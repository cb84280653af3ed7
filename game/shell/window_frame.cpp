// The conversion of 5-6-5 pixels to the window's format and the nearest-
// pixel scaling of the screen into the window.
#include "game/shell/window_frame.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VM_X86_PIXELS 1
#endif

namespace {

#ifdef VM_X86_PIXELS
// The common window formats, four bytes with green in the second byte and
// red and blue in the first and third, built as two 16-bit halves per
// pixel: a 5-bit channel widens as (c * 33) >> 2, and green, kept at
// 0x03F0 of p >> 1, as (g * 0x41) & 0xFF00 straight into the high byte.
// kRedHigh: red in the third byte (XRGB), else blue (XBGR). Each converts
// whole steps of its width and answers how many pixels it did.
template <bool kRedHigh>
int convertHalvesSse2(const uint16_t* from, int count, uint32_t* to, uint16_t highBits) {
  const __m128i five = _mm_set1_epi16(0x1F), widenFive = _mm_set1_epi16(33), greenBits = _mm_set1_epi16(0x3F0),
                widenSix = _mm_set1_epi16(0x41), highByte = _mm_set1_epi16(short(0xFF00)),
                high = _mm_set1_epi16(short(highBits));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i low5 = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(p, five), widenFive), 2);
    const __m128i high5 = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(p, 11), widenFive), 2);
    const __m128i green =
        _mm_and_si128(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(p, 1), greenBits), widenSix), highByte);
    const __m128i lowHalf = _mm_or_si128(green, kRedHigh ? low5 : high5);
    const __m128i highHalf = _mm_or_si128(kRedHigh ? high5 : low5, high);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_unpacklo_epi16(lowHalf, highHalf));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 4), _mm_unpackhi_epi16(lowHalf, highHalf));
  }
  return i;
}

template <bool kRedHigh>
__attribute__((target("avx2"))) int convertHalvesAvx2(const uint16_t* from, int count, uint32_t* to,
                                                      uint16_t highBits) {
  const __m256i five = _mm256_set1_epi16(0x1F), widenFive = _mm256_set1_epi16(33),
                greenBits = _mm256_set1_epi16(0x3F0), widenSix = _mm256_set1_epi16(0x41),
                highByte = _mm256_set1_epi16(short(0xFF00)), high = _mm256_set1_epi16(short(highBits));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
    const __m256i low5 = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(p, five), widenFive), 2);
    const __m256i high5 = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(p, 11), widenFive), 2);
    const __m256i green = _mm256_and_si256(
        _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(p, 1), greenBits), widenSix), highByte);
    const __m256i lowHalf = _mm256_or_si256(green, kRedHigh ? low5 : high5);
    const __m256i highHalf = _mm256_or_si256(kRedHigh ? high5 : low5, high);
    // The unpacks interleave within each 128-bit lane.
    const __m256i first = _mm256_unpacklo_epi16(lowHalf, highHalf), second = _mm256_unpackhi_epi16(lowHalf, highHalf);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i + 8), _mm256_permute2x128_si256(first, second, 0x31));
  }
  return i;
}

// The same layouts 32 pixels at a time in AVX-512, the last step masked so
// that every pixel is done here. Each channel is put together from two
// shifts of the pixel by one bitwise select (a ternary logic op): blue
// (c << 3) | (c >> 2), green (g << 2) | (g >> 4), red as blue from the high
// byte; fewer operations than the multiplies above. The input's quarters
// are reordered first, so that the in-lane unpacks give the pixels in order.
// The ternary logic op that takes the first operand where the third is set
// and the second elsewhere.
constexpr int kSelectBits = 0xE4;
template <bool kRedHigh>
__attribute__((target("avx512f,avx512bw"))) int convertHalvesAvx512(const uint16_t* from, int count, uint32_t* to,
                                                                    uint16_t highBits) {
  const __m512i order = _mm512_set_epi64(7, 3, 6, 2, 5, 1, 4, 0);
  const __m512i fiveLow = _mm512_set1_epi16(0x00F8), sixHigh = _mm512_set1_epi16(short(0xFC00)),
                lowByte = _mm512_set1_epi16(0x00FF), fromHighByte = _mm512_set1_epi16(short(0xFFF8)),
                high = _mm512_set1_epi16(short(highBits));
  for (int i = 0; i < count; i += 32) {
    // The last step's pixels beyond the count are neither read nor written.
    const int left = count - i;
    const __mmask32 taken = left >= 32 ? ~__mmask32{0} : (__mmask32{1} << left) - 1;
    // (Zero-masked with every lane kept: the unmasked form's header leaves
    // a register the compiler takes for unset.)
    const __m512i p =
        _mm512_maskz_permutexvar_epi64(__mmask8(0xFF), order, _mm512_maskz_loadu_epi16(taken, from + i));
    // Blue widened in the low byte (the high byte left over), green
    // widened in the high byte (the low byte left over), red widened in
    // the low byte with nothing above it.
    const __m512i blue =
        _mm512_ternarylogic_epi32(_mm512_slli_epi16(p, 3), _mm512_srli_epi16(p, 2), fiveLow, kSelectBits);
    const __m512i green =
        _mm512_ternarylogic_epi32(_mm512_slli_epi16(p, 5), _mm512_srli_epi16(p, 1), sixHigh, kSelectBits);
    const __m512i red =
        _mm512_ternarylogic_epi32(_mm512_srli_epi16(p, 8), _mm512_srli_epi16(p, 13), fromHighByte, kSelectBits);
    const __m512i lowHalf = _mm512_ternarylogic_epi32(kRedHigh ? blue : red, green, lowByte, kSelectBits);
    const __m512i highHalf = _mm512_or_si512(kRedHigh ? red : _mm512_and_si512(blue, lowByte), high);
    _mm512_mask_storeu_epi32(to + i, static_cast<__mmask16>(taken), _mm512_unpacklo_epi16(lowHalf, highHalf));
    _mm512_mask_storeu_epi32(to + i + 16, static_cast<__mmask16>(taken >> 16), _mm512_unpackhi_epi16(lowHalf, highHalf));
  }
  return count;
}
#endif

// Eight pixels at a time through the compiler's vector types: plain SSE2
// on every x86-64, and portable C++ elsewhere.
using pixels16 = uint16_t __attribute__((vector_size(16)));
using pixels32 = uint32_t __attribute__((vector_size(32)));
constexpr int kVectorPixels = 8;

// A channel of bits widened to eight by repeating its top bits.
constexpr uint32_t widen(uint32_t value, int bits) {
  return bits == 5 ? (value << 3) | (value >> 2) : (value << 2) | (value >> 4);
}

// A value of the format, its low bytes stored in memory order.
template <int kBytes>
void putPixel(uint8_t* to, uint32_t value) {
  if constexpr (kBytes == 4) {
    std::memcpy(to, &value, 4);
  } else if constexpr (kBytes == 2) {
    const uint16_t half = static_cast<uint16_t>(value);
    std::memcpy(to, &half, 2);
  } else {
    // SDL keeps three-byte pixels in memory as the low three bytes of the
    // value in the machine's order.
    if constexpr (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
      to[0] = uint8_t(value), to[1] = uint8_t(value >> 8), to[2] = uint8_t(value >> 16);
    } else {
      to[0] = uint8_t(value >> 16), to[1] = uint8_t(value >> 8), to[2] = uint8_t(value);
    }
  }
}

// Values spread to window columns: each column takes the value of its
// screen column.
template <int kBytes>
void spreadRow(const uint32_t* values, const int* sourceColumn, int firstSource, int count, uint8_t* to) {
  for (int i = 0; i < count; ++i) putPixel<kBytes>(to + i * kBytes, values[sourceColumn[i] - firstSource]);
}

void spreadRow(int bytesPerPixel, const uint32_t* values, const int* sourceColumn, int firstSource, int count,
               uint8_t* to) {
  switch (bytesPerPixel) {
    case 4: spreadRow<4>(values, sourceColumn, firstSource, count, to); break;
    case 3: spreadRow<3>(values, sourceColumn, firstSource, count, to); break;
    default: spreadRow<2>(values, sourceColumn, firstSource, count, to); break;
  }
}

// The screen pixel shown at window pixel `at` (from the viewport's edge)
// of a side of `length` screen pixels shown over `scaled`: stepped in
// 16.16 fixed point from half a step in, as SDL's nearest-pixel stretch
// steps, so that the columns and rows doubled or dropped are the ones the
// renderer doubled or dropped. Points before the edge give negative pixels.
int64_t shownPixel(int64_t at, int length, int scaled) {
  const int64_t step = (int64_t(length) << 16) / scaled;
  const int64_t position = step / 2 + at * step;
  return position >= 0 ? position >> 16 : -((-position + 0xFFFF) >> 16);
}

// For a side of `length` screen pixels shown over `scaled` window pixels:
// the screen pixel each window pixel shows, and for each screen pixel and
// one past the end, the first window pixel that shows it or a later one.
void mapSide(int length, int scaled, std::vector<int>& source, std::vector<int>& first) {
  source.resize(size_t(scaled));
  first.assign(size_t(length) + 1, scaled);
  int next = 0;
  for (int i = 0; i < scaled; ++i) {
    const int shown = static_cast<int>(shownPixel(i, length, scaled));
    source[size_t(i)] = shown;
    while (next <= shown) first[size_t(next++)] = i;
  }
}

}  // namespace

frameViewport FitScreenInWindow(int screenWidth, int screenHeight, int windowWidth, int windowHeight) {
  if (screenWidth <= 0 || screenHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
  // Compared as the renderer compares them, so a window of nearly the
  // screen's proportions is filled as it was.
  const float wanted = float(screenWidth) / float(screenHeight);
  const float real = float(windowWidth) / float(windowHeight);
  frameViewport viewport{0, 0, windowWidth, windowHeight};
  if (std::abs(wanted - real) < 0.0001f) return viewport;
  // The other side is worked out in single precision as the renderer
  // worked it out, so that it comes to the same pixel.
  if (wanted > real) {
    // Bars above and below.
    const float scale = float(windowWidth) / float(screenWidth);
    viewport.h = std::max(1, int(std::floor(double(float(screenHeight) * scale))));
    viewport.y = (windowHeight - viewport.h) / 2;
  } else {
    const float scale = float(windowHeight) / float(screenHeight);
    viewport.w = std::max(1, int(std::floor(double(float(screenWidth) * scale))));
    viewport.x = (windowWidth - viewport.w) / 2;
  }
  return viewport;
}

void WindowPointToScreenPoint(const frameViewport& viewport, int screenWidth, int screenHeight, int* x, int* y) {
  if (viewport.w <= 0 || viewport.h <= 0) return;
  *x = static_cast<int>(shownPixel(*x - viewport.x, screenWidth, viewport.w));
  *y = static_cast<int>(shownPixel(*y - viewport.y, screenHeight, viewport.h));
}

// ---- pixelConverter ----

bool pixelConverter::SetFormat(const SDL_PixelFormat* format) {
  bytesPerPixel_ = 0;
  if (!format || format->palette || format->BytesPerPixel < 2 || format->BytesPerPixel > 4) return false;
  // SDL_MapRGB's narrowing needs channels of at most eight bits.
  for (uint32_t mask : {format->Rmask, format->Gmask, format->Bmask}) {
    if (mask == 0 || std::popcount(mask) > 8) return false;
  }
  auto place = [format](uint32_t red, uint32_t green, uint32_t blue) {
    return ((red >> format->Rloss) << format->Rshift) | ((green >> format->Gloss) << format->Gshift) |
           ((blue >> format->Bloss) << format->Bshift);
  };
  // The high byte holds red and green's top three bits, the low byte
  // green's other three and blue. Widening repeats a channel's top bits
  // below it, and those of green come from the high byte alone, so each
  // byte's part of every channel is its own and the two parts combine by
  // OR; narrowing only shifts them.
  for (uint32_t byte = 0; byte < 256; ++byte) {
    const uint32_t red = byte >> 3, greenHigh = byte & 7, greenLow = byte >> 5, blue = byte & 0x1F;
    const uint32_t highGreen = (greenHigh << 5) | (greenHigh >> 1);
    high_[byte] = place(widen(red, 5), highGreen, 0) | format->Amask;
    low_[byte] = place(0, greenLow << 2, widen(blue, 5));
  }
  bytesPerPixel_ = format->BytesPerPixel;
  sameAsScreen_ = format->format == SDL_PIXELFORMAT_RGB565;
  byteChannels_ = bytesPerPixel_ == 4 && format->Rloss == 0 && format->Gloss == 0 && format->Bloss == 0 &&
                  std::popcount(format->Rmask) == 8 && std::popcount(format->Gmask) == 8 &&
                  std::popcount(format->Bmask) == 8;
  halves_ = nullptr;
#ifdef VM_X86_PIXELS
  const bool halvesLayout = byteChannels_ && format->Gshift == 8 && (format->Amask == 0 || format->Amask == 0xFF000000u);
  const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  const bool avx2 = __builtin_cpu_supports("avx2");
  if (halvesLayout && format->Rshift == 16 && format->Bshift == 0) {
    halves_ = avx512 ? convertHalvesAvx512<true> : avx2 ? convertHalvesAvx2<true> : convertHalvesSse2<true>;
  } else if (halvesLayout && format->Rshift == 0 && format->Bshift == 16) {
    halves_ = avx512 ? convertHalvesAvx512<false> : avx2 ? convertHalvesAvx2<false> : convertHalvesSse2<false>;
  }
  highBits_ = static_cast<uint16_t>(format->Amask >> 16);
#endif
  redShift_ = format->Rshift;
  greenShift_ = format->Gshift;
  blueShift_ = format->Bshift;
  alpha_ = format->Amask;
  return true;
}

void pixelConverter::ConvertValues(const uint16_t* from, int count, uint32_t* to) const {
  int i = 0;
  if (halves_) {
    i = halves_(from, count, to, highBits_);
  } else if (byteChannels_) {
    for (; i + kVectorPixels <= count; i += kVectorPixels) {
      pixels16 pixel;
      std::memcpy(&pixel, from + i, sizeof pixel);
      const pixels16 red = pixel >> 11, green = (pixel >> 5) & 0x3F, blue = pixel & 0x1F;
      const pixels16 red8 = (red << 3) | (red >> 2), green8 = (green << 2) | (green >> 4),
                     blue8 = (blue << 3) | (blue >> 2);
      const pixels32 value = (__builtin_convertvector(red8, pixels32) << redShift_) |
                             (__builtin_convertvector(green8, pixels32) << greenShift_) |
                             (__builtin_convertvector(blue8, pixels32) << blueShift_) | alpha_;
      std::memcpy(to + i, &value, sizeof value);
    }
  }
  for (; i < count; ++i) to[i] = Convert(from[i]);
}

void pixelConverter::ConvertRow(const uint16_t* from, int count, uint8_t* to) const {
  if (sameAsScreen_) {
    std::memcpy(to, from, size_t(count) * 2);
  } else if (bytesPerPixel_ == 4 && reinterpret_cast<uintptr_t>(to) % alignof(uint32_t) == 0) {
    ConvertValues(from, count, reinterpret_cast<uint32_t*>(to));
  } else {
    for (int i = 0; i < count; ++i) {
      const uint32_t value = Convert(from[i]);
      uint8_t* at = to + i * bytesPerPixel_;
      if (bytesPerPixel_ == 4) {
        putPixel<4>(at, value);
      } else if (bytesPerPixel_ == 3) {
        putPixel<3>(at, value);
      } else {
        putPixel<2>(at, value);
      }
    }
  }
}

// ---- windowFrame ----

bool windowFrame::Prepare(const SDL_Surface* window, int screenWidth, int screenHeight) {
  if (!window) return false;
  if (window->w == windowWidth_ && window->h == windowHeight_ && window->format->format == windowFormat_ &&
      screenWidth == screenWidth_ && screenHeight == screenHeight_) {
    return false;
  }
  windowWidth_ = window->w;
  windowHeight_ = window->h;
  windowFormat_ = window->format->format;
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  ready_ = converter_.SetFormat(window->format) && screenWidth > 0 && screenHeight > 0;
  viewport_ = FitScreenInWindow(screenWidth, screenHeight, window->w, window->h);
  if (viewport_.w <= 0 || viewport_.h <= 0) ready_ = false;
  scaled_ = viewport_.w != screenWidth || viewport_.h != screenHeight;
  if (scaled_) {
    mapSide(screenWidth, viewport_.w, sourceColumn_, firstColumn_);
    mapSide(screenHeight, viewport_.h, sourceRow_, firstRow_);
  }
  rowValues_.resize(size_t(std::max(screenWidth, 0)));
  return true;
}

SDL_Rect windowFrame::Draw(const SDL_Surface* screen, SDL_Surface* window, const SDL_Rect& asked) {
  if (!ready_ || !screen || !window) return {0, 0, 0, 0};
  // Only what lies on the screen.
  const SDL_Rect bounds{0, 0, std::min(screen->w, screenWidth_), std::min(screen->h, screenHeight_)};
  SDL_Rect rect;
  if (!SDL_IntersectRect(&asked, &bounds, &rect)) return {0, 0, 0, 0};
  const int bytes = converter_.BytesPerPixel();
  auto screenRow = [screen, &rect](int y) {
    return reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch) +
           rect.x;
  };
  auto windowAt = [window, bytes](int x, int y) {
    return static_cast<uint8_t*>(window->pixels) + y * window->pitch + x * bytes;
  };
  if (!scaled_) {
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
      converter_.ConvertRow(screenRow(y), rect.w, windowAt(viewport_.x + rect.x, viewport_.y + y));
    }
    return {viewport_.x + rect.x, viewport_.y + rect.y, rect.w, rect.h};
  }
  const int left = firstColumn_[size_t(rect.x)], right = firstColumn_[size_t(rect.x + rect.w)];
  const int top = firstRow_[size_t(rect.y)], bottom = firstRow_[size_t(rect.y + rect.h)];
  if (left >= right || top >= bottom) return {0, 0, 0, 0};
  const size_t rowBytes = size_t(right - left) * size_t(bytes);
  int shownRow = -1;
  for (int y = top; y < bottom; ++y) {
    uint8_t* to = windowAt(viewport_.x + left, viewport_.y + y);
    const int source = sourceRow_[size_t(y)];
    if (source == shownRow) {
      // A screen row shown on several window rows is spread once.
      std::memcpy(to, to - window->pitch, rowBytes);
      continue;
    }
    shownRow = source;
    converter_.ConvertValues(screenRow(source), rect.w, rowValues_.data());
    spreadRow(bytes, rowValues_.data(), sourceColumn_.data() + left, rect.x, right - left, to);
  }
  return {viewport_.x + left, viewport_.y + top, right - left, bottom - top};
}

void windowFrame::DrawWhole(const SDL_Surface* screen, SDL_Surface* window) {
  if (!ready_ || !screen || !window) return;
  SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
  Draw(screen, window, {0, 0, screenWidth_, screenHeight_});
}
