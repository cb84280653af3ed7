// MJPEG_video: a motion-JPEG part, decoded on the main thread. Its clock
// starts with Play; each Advance reads the chunks that have come due,
// queues their sound (raw or APCM, SmjpegSound) and draws the latest due
// frame into the target surface (frames that came due together are
// skipped but for the last).
#pragma once

#include "game/resources/smjpeg_file.h"
#include "game/resources/video.h"

#include <memory>
#include <vector>

class SmjpegSound;
class VideoAudioQueue;

class MJPEG_video : public video {
 public:
  MJPEG_video();
  ~MJPEG_video() override;

  bool Open(const char* path) override;
  // As Open, for the bytes of a film held in memory.
  bool OpenBytes(std::vector<uint8_t> bytes);
  void SetTarget(int x, int y, SDL_Surface* surface) override;
  void SetLoop(bool loop) override { loop_ = loop; }
  void Play() override;
  bool HasOwnThread() const override { return false; }
  void Advance() override;
  void Redraw() override;
  bool IsPlaying() const override { return !ended_; }
  void Pause() override { paused_ = true; }
  bool IsPaused() const override { return paused_; }
  void Resume() override { paused_ = false; }
  void Stop() override;
  void Rewind() override;
  int FrameCount() const override;
  void SeekToFrame(int frame) override;

  // How many frames the decoder has read (shown or skipped).
  int FramesRead() const { return framesRead_; }

 private:
  // Sound this far ahead of the clock is queued already, so the mixer
  // never runs dry between two passes of the game loop.
  static constexpr uint32_t kSoundLeadMs = 100;

  // Times the film just loaded and puts it at its start.
  bool Prepare();
  void ReadDueChunks();
  bool ShowFrameAt(size_t position);
  void QueueSound(std::span<const uint8_t> samples);
  bool SoundHooked() const;
  uint32_t ElapsedMs() const;

  SmjpegFile file_;
  // When the film is over: its stated length, but no later than a second
  // after its last chunk and no earlier than that chunk.
  uint32_t endMs_ = 0;
  size_t position_ = 0;
  size_t lastFrame_ = 0;  // position of the frame shown last, 0 = none
  int framesRead_ = 0;
  bool ended_ = false;
  bool clockOn_ = false;
  int clockStart_ = 0;
  bool paused_ = false;
  bool loop_ = false;

  SDL_Surface* target_ = nullptr;
  int x_ = 0;
  int y_ = 0;

  std::unique_ptr<VideoAudioQueue> sound_;
  std::unique_ptr<SmjpegSound> soundSource_;
};
