// The video table, the playback state and the free functions that drive
// the one current video.
#include "game/resources/video.h"

#include "game/resources/mjpeg_video.h"
#include "game/resources/mpeg_video.h"
#include "game/resources/sound_manager.h"
#include "game/resources/video_audio.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/preferences.h"
#include "game/shell/seam.h"
#include "zanthe/zanthe.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

// Plays one video at a time, made of a main part and an optional loop part that follows it.
// StartVideo opens the parts and starts the first; UpdateVideo advances the current part,
// VideoFrameCallback notes the rectangle of a new frame in the back buffer, and ShowVideoFrame
// copies it to the screen. A driver repeats IsVideoPlaying, UpdateVideo and ShowVideoFrame in that
// order, as PlayVideoUntilKey and ServiceVideo do. IsVideoPlaying belongs in that cycle because it
// also makes the switch to the loop part.
VideoHooks gVideoHooks;

// A video's id is its position here, so inserting or removing a row renumbers all that follow, and
// the repeated "neutralc" row counts as an id of its own. An empty second name means there is no
// loop part.
const VideoTableEntry gVideoTable[kVideoCount] = {
    {"win3", "", {0, 0, 0, 0}},
    {"losecstl", "losecslp", {0, 0, 0, 0}},
    {"rtstart", "rtloop", {0, 0, 0, 0}},
    {"surrender", "", {0, 0, 0, 0}},
    {"defendall", "defendloop", {0, 0, 0, 0}},
    {"lbstart", "lbloop", {0, 0, 0, 0}},
    {"tavern", "", {0, 0, 0, 0}},
    {"cgood1", "", {0, 0, 0, 0}},
    {"cgood2", "", {0, 0, 0, 0}},
    {"cgood3", "", {0, 0, 0, 0}},
    {"cneutral", "", {0, 0, 0, 0}},
    {"cevil1", "", {0, 0, 0, 0}},
    {"cevil2", "", {0, 0, 0, 0}},
    {"csecret", "", {0, 0, 0, 0}},
    {"testing", "", {0, 0, 0, 0}},
    {"orvixlogo", "", {0, 0, 1, 0}},
    {"dunmarlogo", "", {0, 0, 1, 0}},
    {"qzintro", "", {0, 0, 1, 0}},
    {"endgame", "", {0, 0, 0, 0}},
    {"credits", "", {0, 0, 0, 0}},
    {"losegame", "", {0, 0, 0, 0}},
    {"hsanim", "hsloop", {0, 0, 0, 0}},
    {"pgtrnlft", "", {0, 0, 0, 0}},
    {"pgtrnrgh", "", {0, 0, 0, 0}},
    {"good1a", "", {0, 0, 0, 0}},
    {"good1b", "", {0, 0, 0, 0}},
    {"good1c", "", {0, 0, 0, 0}},
    {"neutrala", "", {0, 0, 0, 0}},
    {"neutralb", "", {0, 0, 0, 0}},
    {"neutralc", "", {0, 0, 0, 0}},
    {"neutralc", "", {0, 0, 0, 0}},
    {"evil1a", "", {0, 0, 0, 0}},
    {"evil1b", "", {0, 0, 0, 0}},
    {"evil1c", "", {0, 0, 0, 0}},
    {"good2a", "", {0, 0, 0, 0}},
    {"good2b", "", {0, 0, 0, 0}},
    {"good2c", "", {0, 0, 0, 0}},
    {"good2d", "", {0, 0, 0, 0}},
    {"good3a", "", {0, 0, 0, 0}},
    {"good3b", "", {0, 0, 0, 0}},
    {"good3c", "", {0, 0, 0, 0}},
    {"evil2a", "", {0, 0, 0, 0}},
    {"evil2b", "", {0, 0, 0, 0}},
    {"evil2c", "", {0, 0, 0, 0}},
    {"evil2d", "", {0, 0, 0, 0}},
    {"secreta", "", {0, 0, 0, 0}},
    {"secretb", "", {0, 0, 0, 0}},
    {"secretc", "", {0, 0, 0, 0}},
    {"evil2ap1", "evil2ap2", {0, 0, 1, 0}},
    {"progressbar", "", {0, 0, 0, 0}},
};

namespace {

// The one current video: its two parts, which of them plays, and how it is
// driven. Main thread only; the MPEG decoder thread talks to its own part
// through the part's frame hand-off, never to this state.
struct Playback {
  // The two parts are owned here; loopPart stays null when the entry names none or it cannot be
  // opened.
  std::unique_ptr<video> mainPart;
  std::unique_ptr<video> loopPart;
  // Points at one of the two parts without owning it, and is null when no video is active. It must
  // be cleared before the parts are destroyed.
  video* current = nullptr;
  // Keeps the last requested id even after StopVideo, so it does not tell whether a video is
  // running.
  int id = -1;
  bool serviced = false;
  // Counts nested pauses; only the first and the last of them reach the part.
  int pauseCount = 0;
  bool framePending = false;
  // Meaningful only while framePending is set.
  SDL_Rect pendingRect{0, 0, 0, 0};
};
Playback gPlayback;

// Copies a back-buffer rectangle to the screen.
void updateScreenRect(int x, int y, int width, int height) {
  if (gVideoHooks.updateScreenRect) {
    gVideoHooks.updateScreenRect(x, y, width, height);
  } else {
    // The hook takes a width and height, PresentRect takes edges: x 10 with width 20 gives a right
    // edge of 30.
    PresentRect({x, y, x + width, y + height});
  }
}

bool readable(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// Only presses count; events of other types, such as pointer movement, let the video run on.
bool isInterruption(const uiEvent& event) {
  return event.type == kEventKeyDown || event.type == kEventLeftDown || event.type == kEventRightDown;
}

}  // namespace

void video::ShowFrame(int x, int y, int width, int height) { updateScreenRect(x, y, width, height); }

// The caller owns the returned player. Null means an empty name, no readable file or a failed
// open; StartVideo relies on the empty-name case for entries without a loop part.
video* CreateVideoPlayer(const char* name, int x, int y) {
  if (!name || !*name) return nullptr;
  std::unique_ptr<video> player;
  std::string path = zanthe_getdatafile(std::string("data/video/") + name + ".mjpg");
  if (readable(path)) {
    player = std::make_unique<MJPEG_video>();
  } else {
    path = zanthe_getdatafile(std::string("data/video/") + name + ".mpg");
    if (!readable(path)) return nullptr;
    player = std::make_unique<MPEG_video>();
  }
  // A present but unplayable motion-JPEG file does not fall back to MPEG.
  if (!player->Open(path.c_str())) return nullptr;
  player->SetTarget(x, y, GetBackSurface());
  return player.release();
}

void StartVideo(int id, int x, int y, int /*width*/, int /*height*/, bool loop, bool serviced) {
  // Comes first because it resets the serviced flag, the pause count and the pending frame, which
  // would otherwise leak into or wipe the new video's state.
  StopVideo();
  // Frames are drawn into the back buffer, which the display provides.
  if (!GetBackSurface()) return;
  gPlayback.serviced = serviced;
  // Stored before the range check, so CurrentVideoId reports even an id that was refused.
  gPlayback.id = id;
  if (id < 0 || id >= kVideoCount) return;
  const VideoTableEntry& entry = gVideoTable[id];
  gPlayback.mainPart.reset(CreateVideoPlayer(entry.mainPart, x, y));
  if (!gPlayback.mainPart) return;
  // Opened in advance so that the switch needs no file access. The loop setting goes to this part
  // when it exists, since IsVideoPlaying moves on only after the main part has ended.
  gPlayback.loopPart.reset(CreateVideoPlayer(entry.loopPart, x, y));
  (gPlayback.loopPart ? gPlayback.loopPart : gPlayback.mainPart)->SetLoop(loop);
  gPlayback.current = gPlayback.mainPart.get();
  gPlayback.current->Play();
}

void StopVideo() {
  if (gPlayback.current) {
    // Cleared before the parts stop, so that VideoFrameCallback ignores a frame reported during
    // the shutdown.
    gPlayback.current = nullptr;
    // The mixer lets go of the parts' sound before they go away; stopping
    // an MPEG part lets its waiting decoder thread go on and end.
    HookVideoAudio(nullptr);
    for (auto* part : {&gPlayback.mainPart, &gPlayback.loopPart}) {
      if (*part) (*part)->Stop();
      part->reset();
    }
  }
  // Reset even when no part was active, because StartVideo sets the serviced flag before it knows
  // whether the video opens.
  gPlayback.serviced = false;
  gPlayback.framePending = false;
  gPlayback.pauseCount = 0;
}

bool PlayVideoUntilKey(int id, int x, int y, int width, int height) {
  // Looping is off, so that the playback can end by itself; a loop part, if there is one, still
  // follows the main part.
  StartVideo(id, x, y, width, height, false, true);
  CallHook(gVideoHooks.hidePointer);
  bool interrupted = false;
  while (!interrupted && IsVideoPlaying()) {
    PumpIdle();
    YieldToSystem();
    uiEvent event = gInputManager ? gInputManager->GetEvent() : uiEvent{};
    if (isInterruption(event)) interrupted = true;
    if (UpdateVideo()) ShowVideoFrame();
  }
  StopVideo();
  // The id is checked again because StartVideo accepts an id outside the table and merely plays
  // nothing.
  bool fades = interrupted && id >= 0 && id < kVideoCount && gVideoTable[id].FadesWhenInterrupted();
  if (fades && gVideoHooks.setFade) {
    gVideoHooks.setFade(1, 4, false);
  } else {
    updateScreenRect(x, y, width, height);
  }
  CallHook(gVideoHooks.showPointer, false);
  // A video that could not be started also gives true, since the loop ends at once without an
  // interruption.
  return !interrupted;
}

void ServiceVideo() {
  // The order of the tests matters: IsVideoPlaying may switch parts, and UpdateVideo then advances
  // the right one.
  if (gPlayback.serviced && IsVideoPlaying() && UpdateVideo()) ShowVideoFrame();
}

bool UpdateVideo() {
  if (gPlayback.current) gPlayback.current->Advance();
  // Also true for a frame left over from an earlier call that has not been shown yet.
  return gPlayback.framePending;
}

bool VideoFrameMeets(int x, int y, int width, int height) {
  if (!gPlayback.framePending) return false;
  const SDL_Rect& r = gPlayback.pendingRect;
  // Rectangles that merely touch do not meet: a frame at x 0 with width 100 misses an area
  // starting at x 100, as 100 < 100 is false.
  return r.x < x + width && x < r.x + r.w && r.y < y + height && y < r.y + r.h;
}

bool IsVideoPlaying() {
  video* current = gPlayback.current;
  if (!current) return false;
  if (current->IsPlaying()) return true;
  // The switch goes one way and happens inside this query. After the loop part ends the answer is
  // false, but the part stays current until StopVideo.
  if (current == gPlayback.mainPart.get() && gPlayback.loopPart) {
    gPlayback.current = gPlayback.loopPart.get();
    gPlayback.current->Play();
    return true;
  }
  return false;
}

void VideoFrameCallback(SDL_Surface* /*surface*/, int x, int y, int width, int height) {
  if (!gPlayback.current) return;
  // Only the latest rectangle is kept; a second frame before ShowVideoFrame replaces the first.
  gPlayback.pendingRect = {x, y, width, height};
  gPlayback.framePending = true;
}

void ShowVideoFrame() {
  if (!gPlayback.framePending) return;
  // Cleared so that each reported frame is copied once; a further call without a new frame does
  // nothing.
  gPlayback.framePending = false;
  if (gPlayback.current) {
    const SDL_Rect& r = gPlayback.pendingRect;
    gPlayback.current->ShowFrame(r.x, r.y, r.w, r.h);
  }
}

void RedrawVideoFrame() {
  if (gPlayback.current && !gPlayback.current->IsPaused()) gPlayback.current->Redraw();
}

void PauseVideo() {
  if (!gPlayback.current) return;
  // After two calls the count is 2, and one ResumeVideo leaves it at 1 with the part still paused.
  if (gPlayback.pauseCount++ == 0) gPlayback.current->Pause();
}

void ResumeVideo() {
  // Ignoring a surplus call keeps the count from going negative, which would make the next
  // PauseVideo miss the part.
  if (!gPlayback.current || gPlayback.pauseCount == 0) return;
  if (--gPlayback.pauseCount == 0) gPlayback.current->Resume();
}

void SeekVideoPercent(double percent) {
  video* current = gPlayback.current;
  if (!current || current->IsPaused() || !std::isfinite(percent)) return;
  // Done in 64 bits: the frame count comes from the file.
  double product = std::trunc(double(current->FrameCount()) * percent);
  // Frames count from 1 here: 50 percent of 200 frames gives 10000 / 100 + 1 = 101, and 0 percent
  // gives 1.
  double frame = std::trunc(product / 100 + 1);
  // Converting a double outside int's range is undefined, so it is limited first; NaN, which clamp
  // would let through, was already refused above.
  frame = std::clamp(frame, double(INT32_MIN), double(INT32_MAX));
  current->SeekToFrame(static_cast<int>(frame));
}

void ShutdownVideo() { StopVideo(); }

bool VideoSoundOn() {
  return !gNoSound && gPreferences.effectsVolume != 0;
}

// Nothing needs setting up, so this succeeds unconditionally, and the three functions after it are
// empty.
bool InitializeMedia() { return true; }
void ShutdownMedia() {}
void VideoStartHook() {}
void VideoResumeHook() {}
void VideoSoundOnOff() { std::fputs("VideoSoundOnOff()\n", stderr); }
void VideoRealignBuffers() { std::fputs("VideoRealignBuffers()\n", stderr); }

int CurrentVideoId() { return gPlayback.id; }
video* CurrentVideoPart() { return gPlayback.current; }
bool IsVideoFramePending() { return gPlayback.framePending; }
int VideoPauseCount() { return gPlayback.pauseCount; }
