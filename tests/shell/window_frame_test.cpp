// The window frame: 5-6-5 pixels converted to the window formats SDL
// gives, the screen placed and scaled as SDL's renderer placed and scaled
// a logical size (compared with SDL's own software renderer), and the
// display presenting into a resized window on SDL's dummy driver.
#include "game/shell/display.h"
#include "game/shell/window_frame.h"
#include "tests/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

namespace {

struct surfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using surfacePtr = std::unique_ptr<SDL_Surface, surfaceDeleter>;

uint16_t pattern(int x, int y) { return uint16_t(x * 7 + y * 131 + 3); }

surfacePtr screenOfPattern(int width, int height) {
  surfacePtr screen(SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565));
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(screen->pixels) + y * screen->pitch);
    for (int x = 0; x < width; ++x) row[x] = pattern(x, y);
  }
  return screen;
}

uint32_t pixelAt(const SDL_Surface* surface, int x, int y) {
  const uint8_t* at = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
  uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

// An XRGB pixel back to 5-6-5 by its top bits.
uint16_t reduced(uint32_t pixel) {
  return uint16_t(((pixel >> 19 & 0x1F) << 11) | ((pixel >> 10 & 0x3F) << 5) | (pixel >> 3 & 0x1F));
}

TEST(PixelConverter, WidensEachChannelByItsTopBits) {
  SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_RGB888);
  pixelConverter converter;
  ASSERT_TRUE(converter.SetFormat(format));
  const struct {
    uint16_t pixel;
    uint32_t shown;
  } cases[] = {
      {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}, {0xF800, 0xFF0000}, {0x07E0, 0x00FF00},
      {0x001F, 0x0000FF}, {0x0821, 0x080408}, {0x8410, 0x848284}, {0x7BEF, 0x7B7D7B},
      {0x0020, 0x000400}, {0x0100, 0x002000}, {0x0400, 0x008200}, {0xFFE0, 0xFFFF00},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(converter.Convert(c.pixel), c.shown) << std::hex << c.pixel;
    uint32_t row[1];
    converter.ConvertValues(&c.pixel, 1, row);
    EXPECT_EQ(row[0], c.shown) << std::hex << c.pixel;
  }
  SDL_FreeFormat(format);
}

// Every 5-6-5 value, in rows of every length around the eight-pixel step,
// against SDL_MapRGB of the widened channels, in every format of 2, 3 and
// 4 bytes a window is likely to have.
TEST(PixelConverter, EveryValueInEveryFormatIsSdlsMapOfTheWidenedChannels) {
  std::vector<uint16_t> every(65536);
  std::iota(every.begin(), every.end(), uint16_t{0});
  for (Uint32 id : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_BGR888,
                    SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_BGRX8888,
                    SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_BGR565,
                    SDL_PIXELFORMAT_RGB555, SDL_PIXELFORMAT_ARGB1555, SDL_PIXELFORMAT_RGB444}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(id));
    SDL_PixelFormat* format = SDL_AllocFormat(id);
    ASSERT_NE(format, nullptr);
    pixelConverter converter;
    ASSERT_TRUE(converter.SetFormat(format));
    ASSERT_EQ(converter.BytesPerPixel(), format->BytesPerPixel);
    const int bytes = format->BytesPerPixel;
    std::vector<uint8_t> row(every.size() * size_t(bytes) + 8);
    // An odd start and a length that leaves a tail.
    converter.ConvertRow(every.data() + 3, int(every.size()) - 3 - 5, row.data());
    int wrong = 0;
    for (size_t i = 3; i + 5 < every.size(); ++i) {
      const uint16_t p = every[i];
      const Uint8 r = Uint8((p >> 11 << 3) | (p >> 13)), g = Uint8((p >> 5 & 0x3F) << 2 | (p >> 9 & 3)),
                  b = Uint8((p & 0x1F) << 3 | (p >> 2 & 7));
      const uint32_t expected = SDL_MapRGB(format, r, g, b);
      uint32_t got = 0;
      const uint8_t* at = row.data() + (i - 3) * size_t(bytes);
      if (bytes == 4) {
        std::memcpy(&got, at, 4);
      } else if (bytes == 2) {
        uint16_t half;
        std::memcpy(&half, at, 2);
        got = half;
      } else {
        got = uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16;
      }
      wrong += got != expected || converter.Convert(p) != expected;
      if (wrong == 1 && (got != expected || converter.Convert(p) != expected)) {
        ADD_FAILURE() << std::hex << "pixel " << p << ": " << got << " and " << converter.Convert(p) << ", not "
                      << expected;
      }
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeFormat(format);
  }
}

TEST(PixelConverter, RefusesFormatsItCannotWrite) {
  for (Uint32 id : {SDL_PIXELFORMAT_INDEX8, SDL_PIXELFORMAT_ARGB2101010}) {
    SDL_PixelFormat* format = SDL_AllocFormat(id);
    pixelConverter converter;
    EXPECT_FALSE(converter.SetFormat(format)) << SDL_GetPixelFormatName(id);
    SDL_FreeFormat(format);
  }
}

// At 1144 x 900 the renderer's single precision made 857 rows, not 858.
TEST(WindowFrame, TheScreenIsFittedAndCentredAsTheRendererFittedIt) {
  const struct {
    int width, height;
    frameViewport expected;
  } cases[] = {
      {800, 600, {0, 0, 800, 600}},     {1600, 1200, {0, 0, 1600, 1200}}, {1024, 768, {0, 0, 1024, 768}},
      {1000, 600, {100, 0, 800, 600}},  {800, 700, {0, 50, 800, 600}},    {1280, 1024, {0, 32, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}}, {640, 600, {0, 60, 640, 480}},  {400, 300, {0, 0, 400, 300}},
      {801, 600, {0, 0, 800, 600}},     {1144, 900, {0, 21, 1144, 857}},   {1, 1, {0, 0, 1, 1}},
      {0, 600, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const frameViewport got = FitScreenInWindow(800, 600, c.width, c.height);
    EXPECT_EQ(got.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(got.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(got.w, c.expected.w) << c.width << "x" << c.height;
    EXPECT_EQ(got.h, c.expected.h) << c.width << "x" << c.height;
  }
}

// SDL's software renderer drawing the screen as a streaming texture at a
// logical size of 800 x 600 into a surface of the window's size: what the
// window showed before it drew its own surface.
surfacePtr rendererFrame(SDL_Surface* screen, int width, int height) {
  surfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888));
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
  SDL_RenderSetLogicalSize(renderer, screen->w, screen->h);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, screen->w, screen->h);
  SDL_UpdateTexture(texture, nullptr, screen->pixels, screen->pitch);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  return target;
}

// Pixels of the two that differ once reduced to 5-6-5 (the renderer
// widens channels its own way).
int differingPixels(const SDL_Surface* a, const SDL_Surface* b) {
  int differing = 0;
  for (int y = 0; y < a->h; ++y) {
    for (int x = 0; x < a->w; ++x) differing += reduced(pixelAt(a, x, y)) != reduced(pixelAt(b, x, y));
  }
  return differing;
}

class WindowFrameScaling : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_Quit(); }
};

// Window sizes whose scale the renderer works out exactly: the same,
// larger, smaller, letterboxed, pillarboxed and an unscaled screen with
// bars.
const int kWindowSizes[][2] = {{800, 600}, {1000, 750}, {1280, 1024}, {1024, 600}, {640, 480},
                               {1920, 1080}, {1200, 900}, {500, 600}, {1600, 1200}};

TEST_F(WindowFrameScaling, TheWholeScreenLooksAsTheRendererDrewIt) {
  surfacePtr screen = screenOfPattern(800, 600);
  for (const auto& size : kWindowSizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    surfacePtr window(SDL_CreateRGBSurfaceWithFormat(0, size[0], size[1], 32, SDL_PIXELFORMAT_RGB888));
    SDL_FillRect(window.get(), nullptr, 0x123456);
    windowFrame frame;
    ASSERT_TRUE(frame.Prepare(window.get(), 800, 600));
    EXPECT_FALSE(frame.Prepare(window.get(), 800, 600)) << "nothing changed";
    frame.DrawWhole(screen.get(), window.get());
    surfacePtr expected = rendererFrame(screen.get(), size[0], size[1]);
    EXPECT_EQ(differingPixels(window.get(), expected.get()), 0);
  }
}

// Rectangles drawn one by one (bars and the rest drawn whole first, from
// a screen since changed) come to the same window as the whole changed
// screen drawn at once, and each reports the window rectangle it covered.
TEST_F(WindowFrameScaling, RectanglesDrawnOneByOneMatchTheWholeScreen) {
  surfacePtr before(SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565));
  SDL_FillRect(before.get(), nullptr, 0x1234);
  surfacePtr after = screenOfPattern(800, 600);
  const SDL_Rect rects[] = {{0, 0, 800, 600}, {0, 0, 1, 1},     {799, 599, 1, 1}, {100, 50, 300, 20},
                            {-20, -10, 50, 40}, {790, 590, 50, 50}, {333, 333, 7, 3}, {900, 0, 10, 10}};
  for (const auto& size : {std::array{800, 600}, std::array{1000, 750}, std::array{640, 480},
                            std::array{1024, 600}, std::array{500, 600}}) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    for (const SDL_Rect& rect : rects) {
      SCOPED_TRACE(std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.w) + "x" +
                   std::to_string(rect.h));
      surfacePtr window(SDL_CreateRGBSurfaceWithFormat(0, size[0], size[1], 32, SDL_PIXELFORMAT_RGB888));
      windowFrame frame;
      frame.Prepare(window.get(), 800, 600);
      frame.DrawWhole(before.get(), window.get());
      surfacePtr untouched(SDL_DuplicateSurface(window.get()));
      const SDL_Rect covered = frame.Draw(after.get(), window.get(), rect);

      // Expected: the old frame where the screen did not change, the new
      // one where it did (as the whole new screen would show it).
      surfacePtr whole(SDL_CreateRGBSurfaceWithFormat(0, size[0], size[1], 32, SDL_PIXELFORMAT_RGB888));
      surfacePtr mixed(SDL_DuplicateSurface(before.get()));
      SDL_Rect onScreen{0, 0, 800, 600};
      SDL_Rect changed{};
      SDL_IntersectRect(&rect, &onScreen, &changed);
      SDL_Rect at = changed;
      SDL_BlitSurface(after.get(), &changed, mixed.get(), &at);
      frame.DrawWhole(mixed.get(), whole.get());
      int differing = 0, outside = 0;
      for (int y = 0; y < size[1]; ++y) {
        for (int x = 0; x < size[0]; ++x) {
          differing += pixelAt(window.get(), x, y) != pixelAt(whole.get(), x, y);
          const bool inCovered =
              x >= covered.x && x < covered.x + covered.w && y >= covered.y && y < covered.y + covered.h;
          outside += !inCovered && pixelAt(window.get(), x, y) != pixelAt(untouched.get(), x, y);
        }
      }
      EXPECT_EQ(differing, 0);
      EXPECT_EQ(outside, 0) << "drawn beyond the rectangle it reported";
      if (changed.w == 0 || changed.h == 0) {
        EXPECT_TRUE(covered.w == 0 || covered.h == 0);
      }
    }
  }
}

TEST(WindowFrame, AWindowPointIsTheScreenPixelShownUnderIt) {
  const struct {
    int width, height, x, y, screenX, screenY;
  } cases[] = {
      {800, 600, 0, 0, 0, 0},         {800, 600, 799, 599, 799, 599}, {800, 600, 345, 123, 345, 123},
      {1600, 1200, 1, 1, 0, 0},       {1600, 1200, 2, 3, 1, 1},       {1600, 1200, 1599, 1199, 799, 599},
      {1000, 600, 100, 0, 0, 0},      {1000, 600, 99, 10, -1, 10},    {1000, 600, 899, 599, 799, 599},
      {1000, 600, 900, 300, 800, 300}, {1280, 1024, 640, 31, 400, -1}, {1280, 1024, 640, 32, 400, 0},
      {400, 300, 200, 150, 401, 301}, {400, 300, 399, 299, 799, 599},
  };
  for (const auto& c : cases) {
    int x = c.x, y = c.y;
    WindowPointToScreenPoint(FitScreenInWindow(800, 600, c.width, c.height), 800, 600, &x, &y);
    EXPECT_EQ(x, c.screenX) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    EXPECT_EQ(y, c.screenY) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
  }
}

// The display itself in a window resized on SDL's dummy driver: the first
// flush after the resize draws the whole window again, scaled, with its
// bars, and a rectangle presented later changes only its own part.
TEST_F(WindowFrameScaling, TheDisplayScalesIntoAResizedWindow) {
  OpenDisplayOnce();
  ASSERT_TRUE(IsDisplayOpen());
  surfacePtr screen = screenOfPattern(800, 600);
  SDL_BlitSurface(screen.get(), nullptr, GetBackSurface(), nullptr);
  PresentRect({0, 0, 800, 600});
  FlushScreenRects();
  SDL_Surface* window = SDL_GetWindowSurface(GetDisplayWindow());
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->w, 800);
  EXPECT_EQ(differingPixels(window, rendererFrame(screen.get(), 800, 600).get()), 0);

  // The first flush after the resize, of one small rectangle, draws the
  // whole window anew, before the window's size event asks for it.
  SDL_SetWindowSize(GetDisplayWindow(), 1000, 600);
  SDL_Rect part{200, 100, 50, 40};
  SDL_FillRect(GetBackSurface(), &part, 0xF800);
  PresentRect({200, 100, 250, 140});
  FlushScreenRects();
  EXPECT_EQ(PendingScreenRectCount(), 0);
  SDL_BlitSurface(GetBackSurface(), nullptr, screen.get(), nullptr);
  SDL_Surface* resized = SDL_GetWindowSurface(GetDisplayWindow());
  ASSERT_EQ(resized->w, 1000);
  EXPECT_EQ(differingPixels(resized, rendererFrame(screen.get(), 1000, 600).get()), 0);
  EXPECT_EQ(pixelAt(resized, 100 + 220, 120), 0xFF0000u);

  // Later rectangles change their own part only.
  SDL_FillRect(resized, nullptr, 0);
  SDL_Rect other{700, 500, 20, 20};
  SDL_FillRect(GetBackSurface(), &other, 0x001F);
  PresentRect({700, 500, 720, 520});
  FlushScreenRects();
  EXPECT_EQ(pixelAt(resized, 100 + 710, 510), 0x0000FFu);
  EXPECT_EQ(pixelAt(resized, 100 + 220, 120), 0u) << "not drawn again";

  int x = 100 + 220, y = 120;
  WindowPointToScreen(&x, &y);
  EXPECT_EQ(x, 220);
  EXPECT_EQ(y, 120);
  x = 5, y = 5;
  WindowPointToScreen(&x, &y);
  EXPECT_EQ(x, 0) << "a point on a bar is at the screen's edge";
  gScreenLayer.Reset();
}

}  // namespace
