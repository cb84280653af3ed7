// The motion-JPEG player.
#include "game/resources/mjpeg_video.h"

#include "game/resources/jpeg_frame.h"
#include "game/resources/smjpeg_sound.h"
#include "game/resources/video_audio.h"
#include "game/shell/timing.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace {
// Stop waits for the queued sound at most this many 10 ms steps.
constexpr int kSoundDrainSteps = 100;
// Room for this much converted sound.
constexpr size_t kSoundQueueSeconds = 2;
}  // namespace

MJPEG_video::MJPEG_video() = default;

MJPEG_video::~MJPEG_video() {
  // The mixer must let go of the queue before sound_ is destroyed. A queue hooked by another film
  // is left alone.
  if (SoundHooked()) HookVideoAudio(nullptr);
}

bool MJPEG_video::Open(const char* path) { return path && file_.Load(path) && Prepare(); }

bool MJPEG_video::OpenBytes(std::vector<uint8_t> bytes) { return file_.Parse(std::move(bytes)) && Prepare(); }

// Walks the chunks once by their stamps, without decoding, to find when the film ends.
bool MJPEG_video::Prepare() {
  uint32_t lastChunkMs = 0;
  SmjpegChunk chunk;
  for (size_t at = file_.DataStart(), next; file_.ChunkAt(at, chunk, next); at = next) {
    lastChunkMs = std::max(lastChunkMs, chunk.timestampMs);
  }
  // The sum is capped so that it cannot wrap below lastChunkMs, which would give the clamp a
  // reversed range. With the last chunk at 5000 ms, a stated length of 60000 becomes 6000 and one
  // of 3000 becomes 5000.
  uint32_t latest = lastChunkMs > UINT32_MAX - 1000 ? UINT32_MAX : lastChunkMs + 1000;
  endMs_ = std::clamp(file_.Header().lengthMs, lastChunkMs, latest);
  position_ = file_.DataStart();
  return true;
}

void MJPEG_video::SetTarget(int x, int y, SDL_Surface* surface) {
  x_ = x;
  y_ = y;
  target_ = surface;
}

int MJPEG_video::FrameCount() const {
  return static_cast<int>(std::min<uint32_t>(file_.Header().video.frameCount, INT32_MAX));
}

bool MJPEG_video::SoundHooked() const { return sound_ && HookedVideoAudio() == sound_.get(); }

uint32_t MJPEG_video::ElapsedMs() const {
  // Subtracting unsigned keeps the difference right when the tick counter wraps; a negative result
  // counts as no time passed.
  int elapsed = static_cast<int>(static_cast<uint32_t>(GetTickCount()) - static_cast<uint32_t>(clockStart_));
  return static_cast<uint32_t>(std::max(elapsed, 0));
}

// Restarts the clock at zero but leaves position_ and ended_ alone, so playing a finished film
// again takes Rewind first, as the loop in Advance does.
void MJPEG_video::Play() {
  const SmjpegHeader& header = file_.Header();
  VideoAudioFormat mixer;
  bool withSound = VideoSoundOn() && header.hasAudio && header.audio.IsPlayable() && QueryMixerFormat(mixer);
  if (withSound && !sound_) {
    // A chunk never brings more sound than the queue can hold.
    soundSource_ = SmjpegSound::Create(header.audio, mixer, kSoundQueueSeconds);
    // The queue is made only once the converter exists, so a hooked sound_ means that soundSource_
    // is there too; QueueSound relies on this. Both are kept for later plays.
    if (soundSource_) sound_ = std::make_unique<VideoAudioQueue>(mixer, mixer.BytesPerSecond() * kSoundQueueSeconds);
  }
  if (withSound && sound_) {
    HookVideoAudio(sound_.get());
  } else if (SoundHooked()) {
    HookVideoAudio(nullptr);
  }
  paused_ = false;
  lastFrame_ = 0;
  clockOn_ = true;
  clockStart_ = GetTickCount();
}

void MJPEG_video::Advance() {
  if (paused_) return;
  // The clock is off before the first Play and after SeekToFrame, so a film being stepped by hand
  // does not run on by itself.
  if (clockOn_ && !ended_) ReadDueChunks();
  if (ended_ && loop_) {
    // The first frame comes at once, as the clock starts again.
    Rewind();
    Play();
    ReadDueChunks();
  }
}

// Reads from position_ up to the first chunk that is not due and leaves position_ on it for the
// next call. With pictures at 0, 40, 80 and 120 ms and the clock at 100, three are read, the one
// at 80 is drawn and the one at 120 waits.
void MJPEG_video::ReadDueChunks() {
  const uint32_t now = ElapsedMs();
  size_t due = 0;
  SmjpegChunk chunk;
  size_t next = 0;
  while (true) {
    if (!file_.ChunkAt(position_, chunk, next)) {
      // Running out of chunks is not yet the end: the last picture stays up until the clock
      // reaches endMs_.
      if (now >= endMs_) ended_ = true;
      break;
    }
    if (chunk.type == SmjpegChunk::kVideo) {
      if (chunk.timestampMs > now) break;
      due = position_;
      ++framesRead_;
    } else if (chunk.type == SmjpegChunk::kAudio) {
      if (chunk.timestampMs > now + kSoundLeadMs) break;
      // Sound that nobody is hooked to hear is passed over, so the pictures behind it are still
      // reached.
      if (SoundHooked()) QueueSound(chunk.data);
    }
    position_ = next;
  }
  if (due) ShowFrameAt(due);
}

bool MJPEG_video::ShowFrameAt(size_t position) {
  SmjpegChunk chunk;
  size_t next;
  if (!target_ || !file_.ChunkAt(position, chunk, next) || chunk.type != SmjpegChunk::kVideo) return false;
  if (!DrawJpegFrame(chunk.data, target_, x_, y_, SmjpegHeader::kMaxFrameSide)) return false;
  // Set only after a successful draw, so Redraw goes back to a picture that could be decoded.
  lastFrame_ = position;
  const SmjpegVideoFormat& format = file_.Header().video;
  VideoFrameCallback(target_, x_, y_, format.width, format.height);
  return true;
}

void MJPEG_video::QueueSound(std::span<const uint8_t> samples) {
  std::vector<uint8_t> converted = soundSource_->Convert(samples);
  if (!converted.empty()) sound_->Push(converted);
}

void MJPEG_video::Redraw() {
  if (lastFrame_) ShowFrameAt(lastFrame_);
}

void MJPEG_video::Stop() {
  // The film's sound plays out first, as long as the mixer still takes it.
  for (int step = 0; step < kSoundDrainSteps && SoundHooked() && sound_->Queued() > 0; ++step) {
    DelayMilliseconds(10);
  }
  ended_ = true;
}

void MJPEG_video::Rewind() {
  position_ = file_.DataStart();
  framesRead_ = 0;
  lastFrame_ = 0;
  ended_ = false;
}

// Moves forward only, counting pictures from the start. With one picture read, asking for 3 reads
// two more and draws the third; asking for a picture already passed redraws the current one, so
// going back takes Rewind first. Sound on the way is not queued.
void MJPEG_video::SeekToFrame(int frame) {
  clockOn_ = false;
  if (framesRead_ >= frame) {
    Redraw();
    return;
  }
  size_t last = 0;
  SmjpegChunk chunk;
  size_t next = 0;
  while (framesRead_ < frame) {
    if (!file_.ChunkAt(position_, chunk, next)) {
      ended_ = true;
      break;
    }
    if (chunk.type == SmjpegChunk::kVideo) {
      last = position_;
      ++framesRead_;
    }
    position_ = next;
  }
  // Only the frame reached is drawn: the ones passed on the way would be
  // covered by it at once.
  if (last) ShowFrameAt(last);
}
