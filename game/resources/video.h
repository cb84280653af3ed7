// Video playback. A video is chosen by id from the video table; each id
// names a main part and an optional loop part that follows it. A part is
// played from "data/video/<name>.mjpg" as motion JPEG when that file
// exists, else from "data/video/<name>.mpg" as MPEG. At most one video
// plays at a time; the free functions below start, drive, pause and stop
// it, all on the main thread.
//
// Motion-JPEG frames are drawn into the back buffer and copied to the
// screen by the main thread. MPEG frames are decoded on a thread of their
// own and put on the screen surface (not the back buffer, so the area can
// be restored from the back buffer when a key ends the video): the decoder
// hands each frame to the main thread and waits until it has been shown.
#pragma once

#include <cstdint>

struct SDL_Surface;

// One part of a video, played by a decoder of its own kind.
class video {
 public:
  virtual ~video() = default;
  // Loads the file; false when it cannot be played.
  virtual bool Open(const char* path) = 0;
  // Where frames go: the top-left corner on the given surface.
  virtual void SetTarget(int x, int y, SDL_Surface* surface) = 0;
  // Whether to start again at the end.
  virtual void SetLoop(bool loop) = 0;
  // Starts, with the sound through the mixer when sound is on.
  virtual void Play() = 0;
  // Frames come from a decoder thread.
  virtual bool HasOwnThread() const = 0;
  // Decodes and draws the frame that is due, if any.
  virtual void Advance() {}
  // Draws the last frame again.
  virtual void Redraw() = 0;
  virtual bool IsPlaying() const = 0;
  virtual void Pause() = 0;
  virtual bool IsPaused() const = 0;
  virtual void Resume() = 0;
  virtual void Stop() = 0;
  virtual void Rewind() = 0;
  virtual int FrameCount() const = 0;
  // Goes forward until frame (counted from 1) has been shown.
  virtual void SeekToFrame(int frame) = 0;
  // Puts the frame drawn last, x, y, width, height, on the screen: by
  // default copied from the back buffer.
  virtual void ShowFrame(int x, int y, int width, int height);
};

inline constexpr int kVideoCount = 50;

struct VideoTableEntry {
  const char* mainPart;
  const char* loopPart;  // empty: none
  // Only the third is used: 1 fades the screen to black when the user
  // interrupts the video.
  uint8_t flags[4];
  bool FadesWhenInterrupted() const { return flags[2] == 1; }
};
extern const VideoTableEntry gVideoTable[kVideoCount];

// The ids the program refers to by name.
enum : int {
  kVideoPublisherLogo = 15,
  kVideoStudioLogo = 16,
  kVideoIntro = 17,
  kVideoMenuAnimation = 19,
  kVideoTransferProgress = 49,
};

// What video playback needs of the mouse pointer and the window manager,
// which sit above it; start-up fills them in. A null hook is skipped, or
// does what its comment says.
struct VideoHooks {
  // mouseManager::HidePointer and mouseManager::ShowPointer(force).
  void (*hidePointer)() = nullptr;
  void (*showPointer)(bool force) = nullptr;
  // heroWindowManager::UpdateScreenRect. Null: the screen layer copies the
  // rectangle, cut to the screen.
  void (*updateScreenRect)(int x, int y, int width, int height) = nullptr;
  // heroWindowManager::SetFade(mode, steps, hold). Null: no fade, and an
  // interrupted video's area is restored instead.
  void (*setFade)(int mode, int steps, bool hold) = nullptr;
};
extern VideoHooks gVideoHooks;

// Starts video id with its frames' top-left corner at (x, y); width and
// height are not used. loop: the loop part (or, without one, the main
// part) starts again at its end. serviced: ServiceVideo drives it.
// Unknown ids and missing files play nothing.
void StartVideo(int id, int x, int y, int width, int height, bool loop, bool serviced);
void StopVideo();
// Plays video id until it ends or a key press or mouse button press
// interrupts it, with the pointer hidden; true when it ran to its end.
bool PlayVideoUntilKey(int id, int x, int y, int width, int height);
// The modal loop's service: drives a serviced video.
void ServiceVideo();
// Advances the current video; true when a new frame waits to be shown.
bool UpdateVideo();
// Whether the frame waiting to be shown meets the screen rectangle.
bool VideoFrameMeets(int x, int y, int width, int height);
// Whether a video plays; a main part that ended hands over to its loop
// part here.
bool IsVideoPlaying();
void ShowVideoFrame();
// Draws the current frame again, after a window painted over it.
void RedrawVideoFrame();
// A nested pause: the first PauseVideo pauses, the ResumeVideo that
// balances it resumes.
void PauseVideo();
void ResumeVideo();
// Moves a motion-JPEG video to a percentage of its frames.
void SeekVideoPercent(double percent);
void ShutdownVideo();

// Called by the decoders once a frame is drawn: the rectangle waits to be
// shown by ShowVideoFrame.
void VideoFrameCallback(SDL_Surface* surface, int x, int y, int width, int height);
// Whether a video's sound plays: sound is not off for the run and the
// effects volume is not 0 (the mixer must be open as well).
bool VideoSoundOn();
// The player of one part, opened and aimed at (x, y); null when the name is
// empty or no file of it can be played.
video* CreateVideoPlayer(const char* name, int x, int y);

// Start-up and termination hooks of the media layer.
bool InitializeMedia();
void ShutdownMedia();
void VideoStartHook();
void VideoResumeHook();
void VideoSoundOnOff();
void VideoRealignBuffers();

// The playback state, for those who check on it (the tests).
int CurrentVideoId();
video* CurrentVideoPart();
bool IsVideoFramePending();
int VideoPauseCount();
