// MPEG_video: an MPEG part whose decoder runs on a thread of its own.
// The main thread paces it: Advance takes the frame on offer once its time
// has come, and ShowFrame copies it onto the screen surface and lets the
// decoder go on. Frame counts and seeking are not available.
#pragma once

#include "game/resources/mpeg_decoder.h"
#include "game/resources/video.h"

#include <memory>

class VideoAudioQueue;

class MPEG_video : public video {
 public:
  MPEG_video();
  ~MPEG_video() override;

  bool Open(const char* path) override;
  // Frames go onto the screen surface itself, whatever the surface given.
  void SetTarget(int x, int y, SDL_Surface* surface) override;
  void SetLoop(bool loop) override { decoder_.SetLoop(loop); }
  void Play() override;
  bool HasOwnThread() const override { return true; }
  void Advance() override;
  void Redraw() override {}
  bool IsPlaying() const override;
  void Pause() override;
  bool IsPaused() const override { return paused_; }
  void Resume() override;
  void Stop() override;
  void Rewind() override;
  int FrameCount() const override { return 0; }
  void SeekToFrame(int) override {}
  void ShowFrame(int x, int y, int width, int height) override;

 private:
  bool SoundHooked() const;
  int64_t ElapsedMs() const;

  MpegDecoder decoder_;
  std::unique_ptr<VideoAudioQueue> sound_;
  SDL_Surface* screen_ = nullptr;
  int x_ = 0;
  int y_ = 0;
  bool started_ = false;
  bool paused_ = false;
  int clockStart_ = 0;
  int pausedAt_ = 0;
};
