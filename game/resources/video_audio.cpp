// The video sound queue and the mixer's music hook.
#include "game/resources/video_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {
// Carries decoded video sound to SDL_mixer: Push copies bytes into a ring buffer, and the mixer's
// music hook calls feedMixer, which Pulls them out again. The oldest byte sits at head_ and count_
// bytes follow it, wrapping at the ring's end; both change only under the lock, since the two
// sides run on different threads. The mixer keeps a bare pointer to the hooked queue, so a queue
// must be unhooked before it is destroyed.
VideoAudioQueue* gHooked = nullptr;

void feedMixer(void* queue, Uint8* stream, int length) {
  static_cast<VideoAudioQueue*>(queue)->Pull(stream, size_t(std::max(length, 0)));
}
}  // namespace

int VideoAudioFormat::FrameBytes() const { return int(SDL_AUDIO_BITSIZE(format) / 8) * channels; }

bool QueryMixerFormat(VideoAudioFormat& format) {
  int rate = 0;
  Uint16 sdlFormat = 0;
  int channels = 0;
  if (Mix_QuerySpec(&rate, &sdlFormat, &channels) == 0) return false;
  format = {rate, sdlFormat, channels};
  // Unsigned formats other than 8 bits have no single silence byte.
  bool silenceByte = SDL_AUDIO_ISSIGNED(sdlFormat) || sdlFormat == AUDIO_U8;
  return rate > 0 && channels > 0 && format.FrameBytes() > 0 && silenceByte;
}

VideoAudioQueue::VideoAudioQueue(const VideoAudioFormat& format, size_t capacityBytes)
    : format_(format), silence_(format.format == AUDIO_U8 ? 0x80 : 0), ring_(std::max<size_t>(capacityBytes, 1)) {}

void VideoAudioQueue::Push(std::span<const uint8_t> bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  size_t frame = size_t(std::max(format_.FrameBytes(), 1));
  // Cut to the free room, then down to whole sample frames, so that the channels cannot slip out
  // of step: with 4-byte frames and 10 bytes free, a 16-byte push stores 8.
  size_t taken = std::min(bytes.size(), ring_.size() - count_) / frame * frame;
  size_t at = (head_ + count_) % ring_.size();
  size_t first = std::min(taken, ring_.size() - at);
  std::memcpy(ring_.data() + at, bytes.data(), first);
  std::memcpy(ring_.data(), bytes.data() + first, taken - first);
  count_ += taken;
}

size_t VideoAudioQueue::Pull(uint8_t* out, size_t size) {
  std::lock_guard<std::mutex> hold(lock_);
  size_t taken = paused_ ? 0 : std::min(size, count_);
  // The run up to the ring's end is copied first and the rest from its start; when nothing wraps,
  // the second copy has length 0.
  size_t first = std::min(taken, ring_.size() - head_);
  std::memcpy(out, ring_.data() + head_, first);
  std::memcpy(out + first, ring_.data(), taken - first);
  head_ = (head_ + taken) % ring_.size();
  count_ -= taken;
  // An underrun or a pause must still fill the whole buffer, or the mixer would play whatever it
  // held before.
  std::memset(out + taken, silence_, size - taken);
  return taken;
}

size_t VideoAudioQueue::Queued() const {
  std::lock_guard<std::mutex> hold(lock_);
  return count_;
}

void VideoAudioQueue::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  head_ = count_ = 0;
}

void VideoAudioQueue::SetPaused(bool paused) {
  std::lock_guard<std::mutex> hold(lock_);
  paused_ = paused;
}

void HookVideoAudio(VideoAudioQueue* queue) {
  if (queue == gHooked) return;
  // The mixer takes its audio lock while it swaps the hook, so the old
  // queue is out of use once this returns.
  if (queue) {
    Mix_HookMusic(feedMixer, queue);
  } else {
    Mix_HookMusic(nullptr, nullptr);
  }
  gHooked = queue;
}

VideoAudioQueue* HookedVideoAudio() { return gHooked; }

void QuietenMediaLibraries() {
  static std::once_flag quiet;
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
}
