// A picture passed from a decoder thread to the main thread. The decoder
// converts a frame into the hand-off's pixels, offers it and waits; the
// main thread copies it to the screen when it is due and lets the decoder
// go on. The wait is a semaphore that only the main thread releases (once
// per frame shown, and once on closing), so the pixels always have exactly
// one owner and nothing is ever unlocked by a thread that did not lock it.
#pragma once

#include <atomic>
#include <cstdint>
#include <semaphore>
#include <vector>

struct SDL_Surface;
struct SDL_Rect;

class FrameHandoff {
 public:
  // Decoder thread, between offers: the pixels of the next frame, width x
  // height 16-bit pixels, rows Stride() pixels apart. Converters write
  // whole blocks of pixels, so rows and the buffer have room to spare.
  uint16_t* Prepare(int width, int height);
  int Stride() const { return stride_; }
  // Decoder thread: offers the prepared frame, due dueMs after playback
  // began, and waits until the main thread has shown it. False once the
  // hand-off is closed: the decoder must stop.
  bool Offer(int64_t dueMs);

  // Main thread: whether a frame is on offer, and when it is due.
  bool HasFrame() const { return offered_.load(std::memory_order_acquire) && !IsClosed(); }
  int64_t DueMs() const { return due_.load(std::memory_order_relaxed); }
  int Width() const;
  int Height() const;
  // Main thread, with a frame on offer: copies it to the surface with its
  // top-left corner at (x, y), cut to the surface, and gives the part
  // copied (empty when none); then lets the decoder go on.
  SDL_Rect ShowInto(SDL_Surface* surface, int x, int y);

  // Main thread: a waiting decoder goes on, and every later offer fails at
  // once. The frame on offer is dropped.
  void Close();
  bool IsClosed() const { return closed_.load(std::memory_order_acquire); }

 private:
  std::vector<uint16_t> pixels_;
  int width_ = 0;
  int height_ = 0;
  int stride_ = 0;
  std::atomic<bool> offered_{false};
  std::atomic<int64_t> due_{0};
  std::atomic<bool> closed_{false};
  std::counting_semaphore<> shown_{0};
};
