// The frame hand-off between a decoder thread and the main thread.
#include "game/resources/video_handoff.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {
// Pixels a converter may write past a row's end.
constexpr int kRowSlack = 64;
}  // namespace

uint16_t* FrameHandoff::Prepare(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  stride_ = (width_ + kRowSlack - 1) / kRowSlack * kRowSlack;
  pixels_.resize(size_t(stride_) * (height_ + 1) + kRowSlack);
  return pixels_.data();
}

bool FrameHandoff::Offer(int64_t dueMs) {
  if (IsClosed()) return false;
  due_.store(dueMs, std::memory_order_relaxed);
  offered_.store(true, std::memory_order_release);
  shown_.acquire();
  return !IsClosed();
}

// The size is written by the decoder before its offer and read by the main
// thread after seeing the offer, so the offer orders them.
int FrameHandoff::Width() const { return width_; }
int FrameHandoff::Height() const { return height_; }

SDL_Rect FrameHandoff::ShowInto(SDL_Surface* surface, int x, int y) {
  SDL_Rect shown{0, 0, 0, 0};
  if (!HasFrame()) return shown;
  if (surface && surface->format->BytesPerPixel == 2) {
    int left = std::max(x, 0);
    int top = std::max(y, 0);
    int right = std::min(x + width_, surface->w);
    int bottom = std::min(y + height_, surface->h);
    if (left < right && top < bottom) {
      for (int row = top; row < bottom; ++row) {
        const uint16_t* from = pixels_.data() + size_t(row - y) * stride_ + (left - x);
        auto* to = static_cast<uint8_t*>(surface->pixels) + row * surface->pitch + left * 2;
        std::memcpy(to, from, size_t(right - left) * 2);
      }
      shown = {left, top, right - left, bottom - top};
    }
  }
  offered_.store(false, std::memory_order_relaxed);
  shown_.release();
  return shown;
}

void FrameHandoff::Close() {
  if (closed_.exchange(true, std::memory_order_acq_rel)) return;
  offered_.store(false, std::memory_order_relaxed);
  shown_.release();
}
