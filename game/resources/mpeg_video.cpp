// The MPEG player's main-thread side.
#include "game/resources/mpeg_video.h"

#include "game/resources/video_audio.h"
#include "game/shell/display.h"
#include "game/shell/timing.h"

#include <SDL.h>

namespace {
// Room for this much converted sound: MPEG system streams carry their sound
// a little ahead of the pictures.
constexpr size_t kSoundQueueSeconds = 4;
}  // namespace

MPEG_video::MPEG_video() = default;

MPEG_video::~MPEG_video() {
  // The mixer lets go of the queue first, then the thread is stopped. The explicit Stop is needed
  // because sound_ is declared after decoder_ and so is destroyed before it, while the thread
  // could still be pushing into it.
  if (SoundHooked()) HookVideoAudio(nullptr);
  decoder_.Stop();
}

bool MPEG_video::Open(const char* path) { return path && decoder_.Open(path); }

void MPEG_video::SetTarget(int x, int y, SDL_Surface* /*surface*/) {
  x_ = x;
  y_ = y;
  screen_ = gScreenLayer.videoSurface;
}

bool MPEG_video::SoundHooked() const { return sound_ && HookedVideoAudio() == sound_.get(); }

int64_t MPEG_video::ElapsedMs() const {
  // The unsigned difference survives a wrap of the tick counter; read as signed, it is negative
  // while the clock's start lies ahead.
  return static_cast<int32_t>(static_cast<uint32_t>(GetTickCount()) - static_cast<uint32_t>(clockStart_));
}

void MPEG_video::Play() {
  // Rewinding also joins the ended thread. Without that IsRunning would stay true and the decoder
  // would not be started again below.
  if (decoder_.IsFinished()) decoder_.Rewind();
  VideoAudioFormat mixer;
  bool withSound = VideoSoundOn() && decoder_.HasAudio() && QueryMixerFormat(mixer);
  if (withSound && !sound_) {
    sound_ = std::make_unique<VideoAudioQueue>(mixer, mixer.BytesPerSecond() * kSoundQueueSeconds);
  }
  paused_ = false;
  if (!decoder_.IsRunning()) {
    const SDL_PixelFormat* format = screen_ ? screen_->format : nullptr;
    VideoPixelMasks masks;
    if (format) masks = {format->Rmask, format->Gmask, format->Bmask};
    // Without a screen surface there are no masks to convert to, so the film does not start and
    // IsPlaying stays false.
    started_ = format && decoder_.Start(masks, withSound ? sound_.get() : nullptr);
    clockStart_ = GetTickCount();
  }
  if (sound_) sound_->SetPaused(false);
  if (withSound && started_) {
    HookVideoAudio(sound_.get());
  } else if (SoundHooked()) {
    HookVideoAudio(nullptr);
  }
}

// Offers at most one picture a call and does nothing until it is due: one due at 2000 ms waits for
// the first call with the clock at 2000 or later.
void MPEG_video::Advance() {
  FrameHandoff* handoff = decoder_.Handoff();
  if (paused_ || !handoff || !handoff->HasFrame() || ElapsedMs() < handoff->DueMs()) return;
  VideoFrameCallback(screen_, x_, y_, handoff->Width(), handoff->Height());
}

void MPEG_video::ShowFrame(int /*x*/, int /*y*/, int /*width*/, int /*height*/) {
  FrameHandoff* handoff = decoder_.Handoff();
  if (!handoff || !handoff->HasFrame()) return;
  SDL_Rect shown = handoff->ShowInto(screen_, x_, y_);
  if (shown.w > 0 && shown.h > 0) QueueScreenRects(&shown, 1, true);
}

bool MPEG_video::IsPlaying() const { return started_ && !decoder_.IsFinished(); }

void MPEG_video::Pause() {
  if (paused_) return;
  paused_ = true;
  pausedAt_ = GetTickCount();
  if (sound_) sound_->SetPaused(true);
}

void MPEG_video::Resume() {
  if (!paused_) return;
  paused_ = false;
  // The pictures' clock stood still while paused.
  uint32_t pausedFor = static_cast<uint32_t>(GetTickCount()) - static_cast<uint32_t>(pausedAt_);
  // Moves the start on by the length of the pause. A film started at tick 1000, paused at 5000 and
  // resumed at 8000 gets start 4000, so 4000 ms have passed both before and after.
  clockStart_ = static_cast<int>(static_cast<uint32_t>(clockStart_) + pausedFor);
  if (sound_) sound_->SetPaused(false);
}

void MPEG_video::Stop() {
  decoder_.Stop();
  started_ = false;
}

void MPEG_video::Rewind() {
  decoder_.Rewind();
  started_ = false;
  // Cleared only after the decoder's thread has been joined, so it cannot push old sound in again.
  if (sound_) sound_->Clear();
}
