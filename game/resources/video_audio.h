// The sound of a video. The decoders convert it to the mixer's output
// format and put it into a VideoAudioQueue; SDL_mixer's audio thread takes
// it out through the mixer's music hook, which stands in for the music
// while a video with sound plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

struct VideoAudioFormat {
  int rate = 0;
  uint16_t format = 0;  // an SDL audio format
  int channels = 0;
  int FrameBytes() const;
  size_t BytesPerSecond() const { return size_t(rate) * FrameBytes(); }
};

// The mixer's output format; false while the mixer is closed or its format
// is one the videos cannot feed.
bool QueryMixerFormat(VideoAudioFormat& format);

// Samples waiting for the audio thread, in the mixer's format. Shared
// between the thread that decodes and the audio thread, under its lock.
class VideoAudioQueue {
 public:
  VideoAudioQueue(const VideoAudioFormat& format, size_t capacityBytes);

  const VideoAudioFormat& Format() const { return format_; }
  // Appends whole sample frames; what does not fit is dropped, so a file
  // that puts its sound far ahead of its pictures cannot fill the memory.
  void Push(std::span<const uint8_t> bytes);
  // Fills out with queued samples and the rest with silence, and gives the
  // number of bytes that were samples; while paused, all silence and the
  // queue is kept.
  size_t Pull(uint8_t* out, size_t size);
  size_t Queued() const;
  void Clear();
  void SetPaused(bool paused);

 private:
  VideoAudioFormat format_;
  uint8_t silence_;
  mutable std::mutex lock_;
  std::vector<uint8_t> ring_;
  size_t head_ = 0;
  size_t count_ = 0;
  bool paused_ = false;
};

// Points the mixer's music hook at the queue (null takes the hook away and
// gives the mixer its music back). Main thread; when the call returns the
// audio thread no longer reads the queue that was hooked before.
void HookVideoAudio(VideoAudioQueue* queue);
// The queue the hook reads, null when none.
VideoAudioQueue* HookedVideoAudio();

// A damaged film is simply not shown, or its damaged sound kept silent: the
// media libraries' own notes about it would only fill standard error.
// Called before a decoder of theirs opens; only the first call acts.
void QuietenMediaLibraries();
