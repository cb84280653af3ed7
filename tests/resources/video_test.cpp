// Video playback on SDL's dummy video driver and a fake clock: the table,
// the choice between the two forms, motion-JPEG timing, seeking and
// redrawing, the hand-over from a main part to its loop part, the pause
// counter, playing until a key, sound through the mixer's music hook (raw
// and APCM), MPEG films on their decoder thread, and damaged files.
//
// Motion-JPEG fixtures are made here: frame i of a film is one flat colour
// that encodes the number i, so a pixel of the back buffer tells which
// frame is showing. MPEG films come from the data kit.
#include "game/resources/jpeg_frame.h"
#include "game/resources/mjpeg_video.h"
#include "game/resources/smjpeg_file.h"
#include "game/resources/sound_manager.h"
#include "game/resources/video.h"
#include "game/resources/video_audio.h"
#include "game/shell/display.h"
#include "game/shell/input_manager.h"
#include "game/shell/preferences.h"
#include "tests/shell/shell_fixtures.h"
#include "tests/support/test_support.h"
#include "tools/datakit/film_sound.h"
#include "zanthe/zanthe.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <thread>

#include <chrono>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace shell_testing;
using namespace testing_support;

namespace {

// Loops that wait on the decoder thread are bounded by real time, not by a
// count of passes: a busy machine may take many passes to decode a frame.
class DecoderDeadline {
 public:
  // Uses the steady clock, which neither the tests' fake clock nor a change of the system time
  // moves. The deadline is fixed when the object is made, so one object bounds a whole loop.
  explicit DecoderDeadline(int seconds = 120)
      : end_(std::chrono::steady_clock::now() + std::chrono::seconds(seconds)) {}
  // Gives up the processor first, so that the decoder thread can run between two passes. When time
  // runs out the loop simply ends, and the expectations after it report the failure.
  bool open() {
    std::this_thread::yield();
    return std::chrono::steady_clock::now() < end_;
  }

 private:
  std::chrono::steady_clock::time_point end_;
};

// Forty milliseconds a frame is 25 frames a second, so a film of 10 frames lasts 400 ms.
constexpr int kFrameMs = 40;

// The colour of frame number n (0-99): tens in green, units in red, steps
// far enough apart to survive JPEG and 16-bit pixels.
std::array<uint8_t, 3> colourOfNumber(int n) { return {uint8_t(n % 10 * 25), uint8_t(n / 10 % 10 * 25), 100}; }

// Undoes the colour code on a 5-6-5 pixel. Number 42 is red 50 and green 100. Red keeps 5 bits and
// comes back as 48, and 48 / 25 rounds to 2; green keeps 6 bits and comes back as 100, which gives
// 4. Rounding absorbs the bits lost, and a black pixel reads as 0.
int numberOfPixel(uint16_t pixel) {
  int red = (pixel >> 11 & 31) << 3;
  int green = (pixel >> 5 & 63) << 2;
  return int(std::lround(red / 25.0)) + 10 * int(std::lround(green / 25.0));
}

// Describes a film to build. When times is filled it needs an entry for every frame, since it is
// indexed by frame number. A lengthMs of 0 means the number of frames times kFrameMs.
struct FilmSpec {
  int frames = 5;
  int width = 32;
  int height = 24;
  int firstNumber = 0;
  bool sound = false;
  bool apcm = false;  // the sound as APCM rather than raw samples
  // When given: the time of each frame and the stated length, instead of
  // one frame every kFrameMs over the film's length.
  std::vector<uint32_t> times = {};
  uint32_t lengthMs = 0;
};

// Writes the film chunk by chunk. With sound, each frame's sound goes in ahead of the picture and
// with the same time.
std::vector<uint8_t> motionJpegFilm(const FilmSpec& spec) {
  SmjpegHeader header;
  header.lengthMs = spec.lengthMs ? spec.lengthMs : uint32_t(spec.frames * kFrameMs);
  header.hasVideo = true;
  header.video = {uint32_t(spec.frames), uint16_t(spec.width), uint16_t(spec.height), SmjpegVideoFormat::kJfif};
  header.hasAudio = spec.sound;
  header.audio = {22050, 16, 1, spec.apcm ? SmjpegAudioFormat::kAdpcm : SmjpegAudioFormat::kRawPcm};
  SmjpegWriter writer(header);
  // One encoder serves the whole film, so whatever state it keeps carries over from chunk to
  // chunk.
  datakit::ApcmEncoder encoder(1);
  for (int i = 0; i < spec.frames; ++i) {
    const uint32_t at = spec.times.empty() ? uint32_t(i * kFrameMs) : spec.times[size_t(i)];
    // At 22050 samples a second, 882 samples last 40 ms, exactly one frame. The raw form below
    // fills 1764 bytes with 0x10, which read as 16-bit samples are the same 0x1010.
    if (spec.sound && spec.apcm) writer.AddAudio(at, encoder.EncodeChunk(std::vector<int16_t>(882, 0x1010)));
    if (spec.sound && !spec.apcm) writer.AddAudio(at, std::vector<uint8_t>(882 * 2, 0x10));
    auto colour = colourOfNumber(spec.firstNumber + i);
    std::vector<uint8_t> rgb;
    for (int p = 0; p < spec.width * spec.height; ++p) rgb.insert(rgb.end(), colour.begin(), colour.end());
    writer.AddFrame(at, EncodeJpeg(spec.width, spec.height, rgb, 90));
  }
  return writer.Build();
}

// Rows are found by the pitch, which may be longer than the visible row, and pixels are two bytes
// wide. The caller must stay inside a 16-bit surface, as nothing is checked here.
uint16_t pixelAt(SDL_Surface* s, int x, int y) {
  return *reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 2);
}

// Pitch times height covers any padding at the row ends as well.
void clearSurface(SDL_Surface* s) { std::memset(s->pixels, 0, size_t(s->pitch) * s->h); }

std::string kitFilm(const std::string& file) { return datakitDir() + "/valdremoor/data/video/" + file; }

// What the hooks were asked to do.
struct HookLog {
  int hides = 0;
  int shows = 0;
  std::vector<SDL_Rect> updates;
  std::vector<std::array<int, 3>> fades;
  // Called after each screen update (a frame shown or an area restored).
  std::function<void()> afterUpdate;
};
HookLog gLog;

// Replaces the display hooks with recorders. The lambdas capture nothing and write to the global
// log, so a test can empty gLog without installing them again. The flag of a fade is stored as 0
// or 1 to fit into the array of ints.
void installHooks() {
  gVideoHooks.hidePointer = [] { ++gLog.hides; };
  gVideoHooks.showPointer = [](bool) { ++gLog.shows; };
  gVideoHooks.updateScreenRect = [](int x, int y, int w, int h) {
    gLog.updates.push_back({x, y, w, h});
    if (gLog.afterUpdate) gLog.afterUpdate();
  };
  gVideoHooks.setFade = [](int mode, int steps, bool hold) { gLog.fades.push_back({mode, steps, hold ? 1 : 0}); };
}

// Gives each test its own home and data folders, a dummy display, an input manager and recorded
// hooks. No mixer is opened here; a test that needs sound calls openMixer itself.
class VideoTest : public ::testing::Test {
 protected:
  TempDir home;
  TempDir install;

  void SetUp() override {
    setenv("HOME", home.path().c_str(), 1);
    setenv("VALDREMOOR_DATA", install.path().c_str(), 1);
    // SDL picks its video driver when video starts, so this has to be set before SDL_Init.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    zanthe_resetstate();
    zanthe_setgamename("valdremoor");
    zanthe_initpaths("resources_tests");
    std::filesystem::create_directories(install.path() + "/data/video");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
    OpenDisplayOnce();
    ASSERT_TRUE(IsDisplayOpen());
    // Both surfaces start black, so a pixel of 0 later means that nothing was drawn there.
    clearSurface(GetBackSurface());
    clearSurface(gScreenLayer.videoSurface);
    // From here on a test moves time itself with advanceClock, which makes the frame times exact.
    useFakeClock();
    resetHooks();
    gLog = {};
    gVideoHooks = {};
    installHooks();
    gNoSound = false;
    gPreferences.effectsVolume = 5;
    gInputManager = new inputManager;
    gInputManager->Open(-1);
  }

  void TearDown() override {
    // The video is stopped first, while the display, the hooks and the mixer that it may be using
    // still exist.
    StopVideo();
    gVideoHooks = {};
    delete gInputManager;
    gInputManager = nullptr;
    // Mix_QuerySpec returns 0 when no audio device is open, so the mixer is closed only if a test
    // opened it.
    if (Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_CloseAudio();
    gScreenLayer.Reset();
    SDL_Quit();
    zanthe_resetstate();
  }

  std::string videoPath(const std::string& file) const { return install.path() + "/data/video/" + file; }
  // The name comes without its extension here, while addKitFilm takes the full file name. Writing
  // the same name again replaces the film, which the loops over cases rely on.
  void addFilm(const std::string& name, const FilmSpec& spec) {
    writeBytes(videoPath(name + ".mjpg"), motionJpegFilm(spec));
  }
  void addKitFilm(const std::string& file) {
    std::filesystem::copy_file(kitFilm(file), videoPath(file), std::filesystem::copy_options::overwrite_existing);
  }

  // The number of the motion-JPEG frame showing at (x, y) of the back buffer.
  static int numberAt(int x, int y) { return numberOfPixel(pixelAt(GetBackSurface(), x, y)); }

  // Lets time pass in steps, showing each new frame; the numbers shown at
  // (x, y) of the back buffer, -1 for a step that showed none.
  static std::vector<int> playSteps(int steps, int x, int y, int stepMs = kFrameMs) {
    std::vector<int> shown;
    // The loop also ends when the film does, so the result may hold fewer entries than steps.
    // Tests use its length to see when playback stopped.
    for (int i = 0; i < steps && IsVideoPlaying(); ++i) {
      bool fresh = UpdateVideo();
      if (fresh) ShowVideoFrame();
      shown.push_back(fresh ? numberAt(x, y) : -1);
      // Time moves on after the frame is recorded, so the first entry belongs to time 0.
      advanceClock(stepMs);
    }
    return shown;
  }

  // Gives null for an MPEG part as well as for no part, so checking the result also checks which
  // form was chosen.
  static MJPEG_video* motionJpegPart() { return dynamic_cast<MJPEG_video*>(CurrentVideoPart()); }

  // The mixer runs at the films' 22050 samples a second but with two channels, so a mono film has
  // to be doubled. As this returns void, a failed ASSERT ends only this call.
  static void openMixer() {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  }

  static void queueKey() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_SPACE;
    gInputManager->QueueKeyEvent(event, ' ');
  }
};

TEST_F(VideoTest, TableHasFiftyVideosWithTheirLoopPartsAndFadeFlags) {
  struct Row {
    int id;
    const char* main;
    const char* loop;
  };
  const Row rows[] = {{0, "win3", ""},          {1, "losecstl", "losecslp"}, {2, "rtstart", "rtloop"},
                      {4, "defendall", "defendloop"}, {5, "lbstart", "lbloop"}, {15, "orvixlogo", ""},
                      {17, "qzintro", ""},      {19, "credits", ""},         {21, "hsanim", "hsloop"},
                      {29, "neutralc", ""},     {30, "neutralc", ""},        {48, "evil2ap1", "evil2ap2"},
                      {49, "progressbar", ""}};
  for (const Row& row : rows) {
    EXPECT_STREQ(gVideoTable[row.id].mainPart, row.main) << row.id;
    EXPECT_STREQ(gVideoTable[row.id].loopPart, row.loop) << row.id;
  }
  // Every id is checked, so a fade flag set on any video other than these four fails too, and so
  // does an empty main part.
  for (int id = 0; id < kVideoCount; ++id) {
    bool fades = id == 15 || id == 16 || id == 17 || id == 48;
    EXPECT_EQ(gVideoTable[id].FadesWhenInterrupted(), fades) << id;
    EXPECT_NE(gVideoTable[id].mainPart[0], '\0') << id;
  }
}

TEST_F(VideoTest, PlaysTheMotionJpegFileWhenPresentElseTheMpegFile) {
  struct Case {
    const char* what;
    bool mjpg;
    bool damagedMjpg;
    bool mpg;
    int expected;  // 0 nothing, 1 motion JPEG, 2 MPEG
  };
  // The presence of the motion-JPEG file decides, not whether it can be read: a damaged one beside
  // a good MPEG file plays nothing instead of falling back.
  const Case cases[] = {
      {"motion JPEG only", true, false, false, 1}, {"MPEG only", false, false, true, 2},
      {"both", true, false, true, 1},              {"damaged motion JPEG and MPEG", false, true, true, 0},
      {"neither", false, false, false, 0},
  };
  for (const Case& c : cases) {
    // Both files are removed first, because one left from the case before would change the choice.
    std::filesystem::remove(videoPath("credits.mjpg"));
    std::filesystem::remove(videoPath("credits.mpg"));
    if (c.mjpg) addKitFilm("credits.mjpg");
    if (c.damagedMjpg) writeBytes(videoPath("credits.mjpg"), std::vector<uint8_t>(300, 7));
    if (c.mpg) addKitFilm("credits.mpg");
    StartVideo(kVideoMenuAnimation, 0, 142, 280, 208, true, false);
    video* part = CurrentVideoPart();
    // The id is recorded even when no file could be opened.
    EXPECT_EQ(CurrentVideoId(), kVideoMenuAnimation) << c.what;
    EXPECT_EQ(part == nullptr, c.expected == 0) << c.what;
    EXPECT_EQ(IsVideoPlaying(), c.expected != 0) << c.what;
    if (part) {
      // The two forms are told apart by their thread: an MPEG film decodes on its own, a
      // motion-JPEG film does not.
      EXPECT_EQ(part->HasOwnThread(), c.expected == 2) << c.what;
    }
    StopVideo();
  }
}

TEST_F(VideoTest, MotionJpegFramesComeByTheClockAndLateOnesAreSkipped) {
  addFilm("surrender", {.frames = 10, .width = 40, .height = 30});
  StartVideo(3, 100, 50, 40, 30, false, true);
  ASSERT_NE(motionJpegPart(), nullptr);
  EXPECT_EQ(CurrentVideoPart()->FrameCount(), 10);

  ASSERT_TRUE(UpdateVideo()) << "frame 0 is due at once";
  EXPECT_EQ(numberAt(120, 65), 0);
  ShowVideoFrame();
  ASSERT_EQ(gLog.updates.size(), 1u);
  EXPECT_EQ(gLog.updates[0].x, 100);
  EXPECT_EQ(gLog.updates[0].y, 50);
  EXPECT_EQ(gLog.updates[0].w, 40);
  EXPECT_EQ(gLog.updates[0].h, 30);
  EXPECT_EQ(pixelAt(GetBackSurface(), 99, 50), 0) << "nothing drawn outside the frame";

  // Frame 1 is timed at 40 ms, so 39 ms is one short and the next millisecond makes it due.
  advanceClock(39);
  EXPECT_FALSE(UpdateVideo()) << "frame 1 is not due yet";
  advanceClock(1);
  ASSERT_TRUE(UpdateVideo());
  ShowVideoFrame();
  EXPECT_EQ(numberAt(120, 65), 1);

  // The clock now stands at 160 ms, the time of frame 4.
  advanceClock(3 * kFrameMs);
  ASSERT_TRUE(UpdateVideo());
  EXPECT_EQ(numberAt(120, 65), 4) << "frames 2 and 3 came due together with 4 and are skipped";
  // Skipped frames are still read from the file, so the count covers frames 0 to 4.
  EXPECT_EQ(motionJpegPart()->FramesRead(), 5);

  // The film lasts 400 ms: the last frame at 360 ms still gets its time.
  advanceClock(5 * kFrameMs);
  EXPECT_TRUE(UpdateVideo());
  EXPECT_EQ(numberAt(120, 65), 9);
  EXPECT_TRUE(IsVideoPlaying());
  // The clock reaches 400 ms, the stated length, and the UpdateVideo below ends the film.
  advanceClock(kFrameMs);
  ShowVideoFrame();
  UpdateVideo();
  EXPECT_FALSE(IsVideoPlaying());
}

TEST_F(VideoTest, SeekVideoPercentGoesForwardToTheFrameOfThePercentage) {
  struct Case {
    int frames;
    double percent;
    int framesRead;
  };
  // The frame reached is the percentage of the frame count, rounded down: 50% of 7 is 3.5, so
  // frame 3. One more than that has been read, as counting starts at frame 0. Likewise 33.3% of
  // 100 gives frame 33 and 34 read.
  const Case cases[] = {{100, 50, 51}, {100, 0, 1}, {100, 99.5, 100}, {7, 50, 4}, {100, 33.3, 34}};
  for (const Case& c : cases) {
    addFilm("progressbar", {.frames = c.frames});
    StartVideo(kVideoTransferProgress, 0, 0, 160, 160, false, false);
    SeekVideoPercent(c.percent);
    ASSERT_NE(motionJpegPart(), nullptr);
    EXPECT_EQ(motionJpegPart()->FramesRead(), c.framesRead) << c.frames << " frames, " << c.percent << "%";
    // The number is read before any ShowVideoFrame: seeking draws into the back buffer by itself
    // and leaves the frame marked as waiting to be shown.
    EXPECT_EQ(numberAt(10, 10), c.framesRead - 1) << "the frame reached is the one showing";
    EXPECT_TRUE(IsVideoFramePending());
    StopVideo();
  }
}

TEST_F(VideoTest, SeekingStopsTheClockGoesOnlyForwardAndWaitsWhilePaused) {
  addFilm("progressbar", {.frames = 100});
  StartVideo(kVideoTransferProgress, 0, 0, 160, 160, false, false);
  SeekVideoPercent(50);
  EXPECT_EQ(numberAt(10, 10), 50);
  ShowVideoFrame();

  // The clock is off: time passing shows nothing new.
  advanceClock(2000);
  EXPECT_FALSE(UpdateVideo());
  EXPECT_EQ(numberAt(10, 10), 50);

  // Backwards only draws the frame showing again.
  clearSurface(GetBackSurface());
  // Frame 10 lies behind frame 50, so nothing more is read. The surface was cleared just before,
  // so the 50 found there must have been drawn again.
  SeekVideoPercent(10);
  EXPECT_EQ(motionJpegPart()->FramesRead(), 51);
  EXPECT_EQ(numberAt(10, 10), 50);

  PauseVideo();
  SeekVideoPercent(80);
  EXPECT_EQ(motionJpegPart()->FramesRead(), 51) << "no seeking while paused";
  ResumeVideo();

  // Past the end: the film is over.
  SeekVideoPercent(100);
  // All 100 frames are read and the last one, 99, stays drawn, although 100% would point one past
  // it.
  EXPECT_EQ(motionJpegPart()->FramesRead(), 100);
  EXPECT_EQ(numberAt(10, 10), 99);
  EXPECT_FALSE(IsVideoPlaying());
}

TEST_F(VideoTest, SeekVideoPercentDoesNothingOnMpeg) {
  addKitFilm("progressbar.mpg");
  StartVideo(kVideoTransferProgress, 300, 200, 160, 160, false, false);
  ASSERT_NE(CurrentVideoPart(), nullptr);
  ASSERT_TRUE(CurrentVideoPart()->HasOwnThread());
  // An MPEG part reports no frame count, so a percentage has nothing to refer to.
  EXPECT_EQ(CurrentVideoPart()->FrameCount(), 0);
  SeekVideoPercent(50);
  EXPECT_FALSE(IsVideoFramePending());
  // The point (380, 280) is the middle of the film's place: 300 + 80 across and 200 + 80 down.
  EXPECT_EQ(pixelAt(gScreenLayer.videoSurface, 380, 280), 0);
  EXPECT_EQ(pixelAt(GetBackSurface(), 380, 280), 0);
}

TEST_F(VideoTest, AMainPartHandsOverToItsLoopPart) {
  addFilm("rtstart", {.frames = 3, .firstNumber = 0});
  addFilm("rtloop", {.frames = 2, .firstNumber = 50});

  StartVideo(2, 0, 0, 32, 24, true, true);
  // The main part's frames fall at 0, 40 and 80 ms. The step at 120 ms finds it over and shows
  // nothing (-1) while the loop part takes its place. The loop part then repeats without such a
  // gap.
  EXPECT_EQ(playSteps(14, 5, 5), (std::vector<int>{0, 1, 2, -1, 50, 51, 50, 51, 50, 51, 50, 51, 50, 51}));
  EXPECT_TRUE(IsVideoPlaying()) << "the loop part loops while asked to";

  StartVideo(2, 0, 0, 32, 24, false, true);
  // Seven entries came back although fourteen steps were allowed: the last -1 is the step on which
  // the loop part ended, and playSteps stopped there.
  EXPECT_EQ(playSteps(14, 5, 5), (std::vector<int>{0, 1, 2, -1, 50, 51, -1}));
  EXPECT_FALSE(IsVideoPlaying()) << "without looping the loop part plays once";

  // Without a loop part the main part itself loops.
  addFilm("surrender", {.frames = 2, .firstNumber = 20});
  StartVideo(3, 0, 0, 32, 24, true, true);
  // A main part that repeats itself shows no empty step between rounds, since there is no
  // hand-over.
  EXPECT_EQ(playSteps(6, 5, 5), (std::vector<int>{20, 21, 20, 21, 20, 21}));
}

TEST_F(VideoTest, ServiceVideoDrivesOnlyAServicedVideo) {
  addFilm("surrender", {.frames = 3});
  // The last argument decides whether ServiceVideo may drive the video. With false it reads no
  // frame, even though frame 0 is due at once.
  StartVideo(3, 0, 0, 32, 24, false, false);
  ServiceVideo();
  EXPECT_EQ(motionJpegPart()->FramesRead(), 0);
  // Starting again without a stop replaces the video, and the count of frames read begins anew.
  StartVideo(3, 0, 0, 32, 24, false, true);
  ServiceVideo();
  EXPECT_EQ(motionJpegPart()->FramesRead(), 1);
  EXPECT_FALSE(IsVideoFramePending()) << "shown at once";
  EXPECT_EQ(gLog.updates.size(), 1u);
}

TEST_F(VideoTest, PausesNestAndRedrawAfterPaintingOver) {
  // No video: nothing to count.
  PauseVideo();
  // A pause without a video must not be counted, or the next video would start with a pause that
  // nobody ends.
  EXPECT_EQ(VideoPauseCount(), 0);
  ResumeVideo();

  addFilm("surrender", {.frames = 10});
  StartVideo(3, 0, 0, 32, 24, false, true);
  advanceClock(3 * kFrameMs);
  ASSERT_TRUE(UpdateVideo());
  ShowVideoFrame();
  EXPECT_EQ(numberAt(5, 5), 3);

  PauseVideo();
  PauseVideo();
  ResumeVideo();
  EXPECT_TRUE(CurrentVideoPart()->IsPaused()) << "two pauses need two resumes";
  advanceClock(kFrameMs);
  EXPECT_FALSE(UpdateVideo());
  clearSurface(GetBackSurface());
  RedrawVideoFrame();
  // The surface was just cleared, and black reads as number 0; a redraw would have put 3 there.
  EXPECT_EQ(numberAt(5, 5), 0) << "no redraw while paused";
  ResumeVideo();
  EXPECT_FALSE(CurrentVideoPart()->IsPaused());
  // One resume too many leaves the count at 0 instead of taking it below, so the next pause still
  // works.
  ResumeVideo();
  EXPECT_EQ(VideoPauseCount(), 0);

  RedrawVideoFrame();
  EXPECT_EQ(numberAt(5, 5), 3) << "the last frame again";
  // Redrawing reads nothing from the file: the count still covers just frames 0 to 3.
  EXPECT_EQ(motionJpegPart()->FramesRead(), 4);
  // The clock went on while paused, so the frame now due comes next.
  ASSERT_TRUE(UpdateVideo());
  EXPECT_EQ(numberAt(5, 5), 4);
}

TEST_F(VideoTest, StopVideoClearsTheFlagsWithOrWithoutAVideo) {
  StopVideo();
  EXPECT_EQ(CurrentVideoPart(), nullptr);
  EXPECT_FALSE(IsVideoFramePending());

  addFilm("surrender", {.frames = 10});
  StartVideo(3, 0, 0, 32, 24, false, true);
  // The frame is drawn but not shown, and the pause adds a count, so StopVideo has both a waiting
  // frame and a pause to clear.
  UpdateVideo();
  PauseVideo();
  ASSERT_TRUE(IsVideoFramePending());
  StopVideo();
  EXPECT_EQ(CurrentVideoPart(), nullptr);
  EXPECT_FALSE(IsVideoFramePending());
  EXPECT_EQ(VideoPauseCount(), 0);
  EXPECT_FALSE(IsVideoPlaying());
  ServiceVideo();  // nothing current: nothing happens
  ShutdownVideo();
}

TEST_F(VideoTest, UnknownIdsAndMissingFilesPlayNothing) {
  // The first three ids lie outside the table. Id 0 is inside it, but its file does not exist in
  // the test's data folder.
  for (int id : {-1, kVideoCount, 1000, 0}) {
    StartVideo(id, 0, 0, 10, 10, true, true);
    EXPECT_EQ(CurrentVideoPart(), nullptr) << id;
    EXPECT_FALSE(IsVideoPlaying()) << id;
  }
  gLog.updates.clear();
  // The result is true because no key ended the video. The area is still restored, which is the
  // one update counted below.
  EXPECT_TRUE(PlayVideoUntilKey(0, 10, 20, 30, 40)) << "an absent video ends at once";
  ASSERT_EQ(gLog.updates.size(), 1u);
  EXPECT_EQ(gLog.updates[0].x, 10);
}

TEST_F(VideoTest, PlayVideoUntilKeyRunsToTheEndOrStopsAtAKeyOrAButton) {
  struct Case {
    const char* what;
    int id;
    Uint32 interruption;  // 0: none
    bool withFadeHook;
    bool ranToEnd;
    bool fades;
  };
  const Case cases[] = {
      {"no key", 3, 0, true, true, false},
      {"key in the intro fades", kVideoIntro, SDL_KEYDOWN, true, false, true},
      {"key elsewhere restores the area", 3, SDL_KEYDOWN, true, false, false},
      {"left button", 3, SDL_MOUSEBUTTONDOWN, true, false, false},
      {"key in the logo without a fade restores", kVideoPublisherLogo, SDL_KEYDOWN, false, false, false},
  };
  addFilm("surrender", {.frames = 6});
  addFilm("qzintro", {.frames = 6});
  addFilm("orvixlogo", {.frames = 6});
  for (const Case& c : cases) {
    // This also drops the callback of the case before, which refers to that case's own counter.
    // The hooks are then installed again, because a case may have removed the fade.
    gLog = {};
    installHooks();
    if (!c.withFadeHook) gVideoHooks.setFade = nullptr;
    int framesShown = 0;
    // The interruption comes while the second frame is on screen.
    gLog.afterUpdate = [&] {
      // Every screen update counts here, a restored area as well as a frame, so the total below
      // can tell the endings apart.
      if (++framesShown != 2 || !c.interruption) return;
      SDL_Event event{};
      event.type = c.interruption;
      if (c.interruption == SDL_KEYDOWN) {
        event.key.keysym.sym = SDLK_ESCAPE;
        gInputManager->QueueKeyEvent(event, 27);
      } else {
        event.button.button = SDL_BUTTON_LEFT;
        gInputManager->QueueMouseEvent(event);
      }
    };
    EXPECT_EQ(PlayVideoUntilKey(c.id, 80, 60, 32, 24), c.ranToEnd) << c.what;
    // The pointer is hidden once and shown once whichever way playback ends.
    EXPECT_EQ(gLog.hides, 1) << c.what;
    EXPECT_EQ(gLog.shows, 1) << c.what;
    EXPECT_EQ(CurrentVideoPart(), nullptr) << c.what;
    if (c.fades) {
      ASSERT_EQ(gLog.fades.size(), 1u) << c.what;
      // The logged fade is mode 1 in 4 steps, with the hold flag off.
      EXPECT_EQ(gLog.fades[0], (std::array<int, 3>{1, 4, 0})) << c.what;
    } else {
      EXPECT_TRUE(gLog.fades.empty()) << c.what;
      ASSERT_FALSE(gLog.updates.empty());
      const SDL_Rect& last = gLog.updates.back();
      EXPECT_EQ((std::array<int, 4>{last.x, last.y, last.w, last.h}), (std::array<int, 4>{80, 60, 32, 24})) << c.what;
    }
    // A full run makes 6 frame updates and one restore, 7 in all. An interruption during the
    // second frame makes 2 plus the restore, or just 2 when the screen fades instead.
    EXPECT_EQ(framesShown, c.ranToEnd ? 6 + 1 : 2 + (c.fades ? 0 : 1)) << c.what;
    // Input left over from this case would otherwise interrupt the next one at once.
    gInputManager->Flush();
  }
}

TEST_F(VideoTest, KeyReleasesAndPointerMotionDoNotInterrupt) {
  addFilm("surrender", {.frames = 4});
  // A key release and a pointer movement are queued at every screen update, so playback meets them
  // after each frame and must still run to the end.
  gLog.afterUpdate = [] {
    SDL_Event up{};
    up.type = SDL_KEYUP;
    up.key.keysym.sym = SDLK_a;
    gInputManager->QueueKeyEvent(up, 0);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    gInputManager->QueueMouseEvent(motion);
  };
  EXPECT_TRUE(PlayVideoUntilKey(3, 0, 0, 32, 24));
}

TEST_F(VideoTest, FramesAreCutToTheBackBuffer) {
  addFilm("surrender", {.frames = 2, .width = 64, .height = 48, .firstNumber = 7});
  gVideoHooks.updateScreenRect = nullptr;  // the screen layer's own copy
  // A film 64 wide at x = -20 covers columns 0 to 43, as -20 + 64 = 44. From y = 580 just the 20
  // rows down to 599 fit. Drawing outside the buffer would write past its memory.
  StartVideo(3, -20, 580, 64, 48, false, true);
  ASSERT_TRUE(UpdateVideo());
  EXPECT_EQ(numberAt(0, 599), 7);
  EXPECT_EQ(numberAt(43, 580), 7);
  EXPECT_EQ(pixelAt(GetBackSurface(), 44, 580), 0);
  ShowVideoFrame();
  // With the update hook removed, ShowVideoFrame must still bring the frame to the screen surface.
  EXPECT_EQ(pixelAt(gScreenLayer.videoSurface, 0, 599), pixelAt(GetBackSurface(), 0, 599));
}

TEST_F(VideoTest, MpegPlaysOnItsThreadOntoTheScreenSurface) {
  addKitFilm("progressbar.mpg");
  StartVideo(kVideoTransferProgress, 300, 200, 160, 160, false, true);
  ASSERT_NE(CurrentVideoPart(), nullptr);
  int shown = 0;
  // Time moves 10 ms a pass, and the decoder thread works in real time, so many passes may show
  // nothing. The exact 100 below means that no frame was lost or shown twice.
  for (DecoderDeadline deadline; IsVideoPlaying() && deadline.open();) {
    if (UpdateVideo()) {
      ShowVideoFrame();
      ++shown;
    }
    advanceClock(10);
  }
  EXPECT_FALSE(IsVideoPlaying());
  EXPECT_EQ(shown, 100);
  EXPECT_NE(pixelAt(gScreenLayer.videoSurface, 380, 280), 0) << "frames on the screen surface";
  EXPECT_EQ(pixelAt(gScreenLayer.videoSurface, 299, 280), 0) << "only at the film's place";
  EXPECT_EQ(pixelAt(GetBackSurface(), 380, 280), 0) << "the back buffer keeps what lies under the film";
  EXPECT_TRUE(gLog.updates.empty()) << "nothing copied from the back buffer";
}

TEST_F(VideoTest, MpegPausesAndStopsWhileItsThreadWaits) {
  addKitFilm("credits.mpg");
  StartVideo(kVideoMenuAnimation, 0, 142, 280, 208, true, true);
  // Shows the next frame, however many passes that takes, and gives false if the real-time
  // deadline passes first. Each pass moves the fake clock by 5 ms.
  auto showNext = [] {
    for (DecoderDeadline deadline; deadline.open();) {
      if (UpdateVideo()) {
        ShowVideoFrame();
        return true;
      }
      advanceClock(5);
    }
    return false;
  };
  ASSERT_TRUE(showNext());
  ASSERT_TRUE(showNext());
  PauseVideo();
  // These passes add up to 20 seconds of fake time, in which a film that was not paused would have
  // had frames due.
  for (int i = 0; i < 200; ++i) {
    advanceClock(100);
    EXPECT_FALSE(UpdateVideo());
  }
  ResumeVideo();
  ASSERT_TRUE(showNext());
  // Looping: more frames than the film has.
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(showNext()) << i;
  EXPECT_TRUE(IsVideoPlaying());
  // The decoder waits for its next frame to be shown; stopping lets it end.
  StopVideo();
  EXPECT_EQ(CurrentVideoPart(), nullptr);
}

TEST_F(VideoTest, SoundGoesThroughTheMusicHookWhenSoundIsOn) {
  struct Case {
    const char* what;
    const char* file;
    bool mixerOpen;
    bool soundOff;
    int effectsVolume;
    bool hooked;
  };
  const Case cases[] = {
      {"motion JPEG", "orvixlogo.mjpg", true, false, 5, true},
      {"MPEG", "orvixlogo.mpg", true, false, 5, true},
      {"sound off for the run", "orvixlogo.mjpg", true, true, 5, false},
      {"effects volume 0", "orvixlogo.mpg", true, false, 0, false},
      {"no mixer", "orvixlogo.mjpg", false, false, 5, false},
  };
  for (const Case& c : cases) {
    // The mixer stays open from case to case, so it is opened or closed here only when this case
    // needs the other state.
    if (c.mixerOpen && !Mix_QuerySpec(nullptr, nullptr, nullptr)) openMixer();
    if (!c.mixerOpen && Mix_QuerySpec(nullptr, nullptr, nullptr)) Mix_CloseAudio();
    // A motion-JPEG file left from an earlier case would be chosen before the MPEG one.
    std::filesystem::remove(videoPath("orvixlogo.mjpg"));
    std::filesystem::remove(videoPath("orvixlogo.mpg"));
    addKitFilm(c.file);
    gNoSound = c.soundOff;
    gPreferences.effectsVolume = c.effectsVolume;
    StartVideo(kVideoPublisherLogo, 80, 60, 640, 480, false, true);
    ASSERT_NE(CurrentVideoPart(), nullptr) << c.what;
    EXPECT_EQ(HookedVideoAudio() != nullptr, c.hooked) << c.what;
    if (c.hooked) {
      // The sound of the first frames reaches the queue or the mixer.
      size_t queued = 0;
      // The MPEG sound is decoded on the other thread and may arrive late, so the loop goes on
      // until something is queued.
      for (DecoderDeadline deadline; queued == 0 && IsVideoPlaying() && deadline.open();) {
        if (UpdateVideo()) ShowVideoFrame();
        queued = HookedVideoAudio()->Queued();
        advanceClock(10);
      }
      EXPECT_GT(queued, 0u) << c.what;
    }
    StopVideo();
    // After the stop nothing may be hooked, or the mixer's thread would go on reading from a film
    // that is gone.
    EXPECT_EQ(HookedVideoAudio(), nullptr) << c.what;
  }
}

// The kit's APCM film played through with its sound queue paused (the
// mixer's thread takes silence and leaves the queue), so that everything
// the player queued is still there to compare: its tone
// on both sides, and a chunk the decoder refuses as silence of its own
// length, the rest of the sound unmoved.
TEST_F(VideoTest, TheKitsApcmFilmQueuesItsToneAndADamagedChunkAsSilence) {
  openMixer();
  const std::vector<uint8_t> film = readBytes(kitFilm(std::string(datakit::kApcmFilm) + ".mjpg"));
  // The step index of the fourth sound chunk: after the chunk's type, time
  // and length, and the predictor.
  std::vector<uint8_t> damaged = film;
  SmjpegFile parsed;
  ASSERT_TRUE(parsed.Parse(film));
  SmjpegChunk chunk;
  int soundChunks = 0;
  for (size_t at = parsed.DataStart(), next; parsed.ChunkAt(at, chunk, next); at = next) {
    // The counter rises only on sound chunks, so 3 picks the fourth. Type, time and length take 4
    // bytes each, which makes 12, and the predictor takes 2 more.
    if (chunk.type == SmjpegChunk::kAudio && soundChunks++ == 3) damaged[at + 12 + 2] = 200;
  }
  // Samples in one chunk for one channel: 882, or 40 ms of sound.
  constexpr size_t kSamplesPerChunk = 22050 / 25;

  auto playAndTakeTheSound = [&](const std::vector<uint8_t>& bytes) {
    writeBytes(videoPath("dunmarlogo.mjpg"), bytes);
    StartVideo(kVideoStudioLogo, 80, 60, 640, 480, false, true);
    VideoAudioQueue* queue = HookedVideoAudio();
    EXPECT_NE(queue, nullptr);
    // Paused right after the start and before the first UpdateVideo, so that the mixer cannot take
    // away sound from the first chunks.
    if (queue) queue->SetPaused(true);
    int frames = 0;
    // The limit of 100 steps, four seconds of fake time, ends the loop even if the film does not.
    for (int step = 0; IsVideoPlaying() && step < 100; ++step) {
      if (UpdateVideo()) {
        ShowVideoFrame();
        ++frames;
      }
      advanceClock(kFrameMs);
    }
    EXPECT_EQ(frames, 25) << "every frame shows";
    std::vector<int16_t> sound;
    if (queue) {
      // Once unhooked, the mixer's thread no longer reads the queue.
      HookVideoAudio(nullptr);
      // A paused queue hands out silence, so the pause is lifted before the sound is pulled.
      queue->SetPaused(false);
      // Queued counts bytes, and a sample takes two.
      sound.resize(queue->Queued() / 2);
      queue->Pull(reinterpret_cast<uint8_t*>(sound.data()), sound.size() * 2);
    }
    StopVideo();
    return sound;
  };

  const std::vector<int16_t> whole = playAndTakeTheSound(film);
  const std::vector<int16_t> tone = datakit::filmTone(25, 25);
  // The tone has one channel, while the mixer's sound holds a left and a right sample for each of
  // its values.
  ASSERT_EQ(whole.size(), 2 * tone.size()) << "stereo, at the film's rate";
  int largest = 0;
  for (size_t i = 0; i < tone.size(); ++i) {
    ASSERT_EQ(whole[2 * i], whole[2 * i + 1]) << i;
    largest = std::max(largest, std::abs(whole[2 * i] - tone[i]));
  }
  EXPECT_LE(largest, 400) << "within the codec's error of the tone";

  const std::vector<int16_t> withSilence = playAndTakeTheSound(damaged);
  ASSERT_EQ(withSilence.size(), whole.size());
  for (size_t i = 0; i < whole.size(); ++i) {
    // Dividing by 2 turns the index into a sample of one channel and dividing by 882 into a chunk,
    // so the silence covers indices 5292 to 7055. Everything else must match exactly, so the
    // damage may not spread into the chunks that follow.
    const bool inTheDamagedChunk = i / 2 / kSamplesPerChunk == 3;
    ASSERT_EQ(withSilence[i], inTheDamagedChunk ? 0 : whole[i]) << i;
  }
}

TEST_F(VideoTest, DamagedMotionJpegFilesPlayNothing) {
  const std::vector<uint8_t> good = motionJpegFilm({.frames = 3});
  // Works on a copy, so each case carries its own damage and the good film stays as it was.
  auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> copy = good;
    std::copy(bytes.begin(), bytes.end(), copy.begin() + at);
    return copy;
  };
  auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
  // With APCM sound the first data chunk, a sound chunk, starts at 56, its
  // length at 64.
  std::vector<uint8_t> apcmPastTheEnd = motionJpegFilm({.frames = 3, .sound = true, .apcm = true});
  // Checks the layout that the patch below relies on: if the header ever changed size, the length
  // would be written in the wrong place.
  ASSERT_EQ(std::string(apcmPastTheEnd.begin() + 56, apcmPastTheEnd.begin() + 60), "sndD");
  const uint8_t pastTheEnd[] = {0x7F, 0xFF, 0xFF, 0xFF};
  // Lengths in the file have their high byte first, so these four bytes are the largest positive
  // 32-bit number.
  std::copy(std::begin(pastTheEnd), std::end(pastTheEnd), apcmPastTheEnd.begin() + 64);
  // The header: magic 0-7, version 8, length 12, "_VID" 16, its length 20,
  // frames 24, width 28, height 30, encoding 32, "HEND" 36.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"magic", patched(2, {'X'})},
      {"version", patched(8, {0, 0, 0, 1})},
      {"chunk length past the end", patched(20, {0x7F, 0, 0, 0})},
      {"video chunk too short", patched(20, {0, 0, 0, 4})},
      {"width 0", patched(28, {0, 0})},
      {"too wide", patched(28, {0x40, 0})},
      {"not JFIF", patched(32, {'M', 'J', 'P', 'G'})},
      {"no HEND", patched(36, {'H', 'E', 'N', 'X'})},
      {"no DONE", cut(good.size() - 4)},
      {"cut inside a frame", cut(good.size() / 2)},
      {"cut inside the header", cut(30)},
      {"a sound chunk's length past the end", apcmPastTheEnd},
  };
  for (const Case& c : cases) {
    writeBytes(videoPath("surrender.mjpg"), c.bytes);
    StartVideo(3, 0, 0, 32, 24, true, true);
    EXPECT_EQ(CurrentVideoPart(), nullptr) << c.what;
    EXPECT_FALSE(IsVideoPlaying()) << c.what;
    EXPECT_TRUE(PlayVideoUntilKey(3, 0, 0, 32, 24)) << c.what;
    // The same bytes are opened without a file, which shows that the parser itself refuses them.
    EXPECT_FALSE(MJPEG_video().OpenBytes(c.bytes)) << c.what << ", from memory";
  }
  MJPEG_video fromMemory;
  // The undamaged film must open, or the refusals above would prove nothing.
  ASSERT_TRUE(fromMemory.OpenBytes(good));
  EXPECT_EQ(fromMemory.FrameCount(), 3);
}

TEST_F(VideoTest, DamagedFramesAreSkippedAndTheFilmStillEnds) {
  SmjpegHeader header;
  header.lengthMs = 200;
  header.hasVideo = true;
  header.video = {5, 32, 24, SmjpegVideoFormat::kJfif};
  SmjpegWriter writer(header);
  for (int i = 0; i < 5; ++i) {
    auto colour = colourOfNumber(42);
    std::vector<uint8_t> rgb;
    for (int p = 0; p < 32 * 24; ++p) rgb.insert(rgb.end(), colour.begin(), colour.end());
    // Only frame 2 is a real JPEG. The others are 100 to 300 bytes of one repeated value, so their
    // chunks are well formed and only the pictures in them fail to decode.
    std::vector<uint8_t> frame = i == 2 ? EncodeJpeg(32, 24, rgb, 90) : std::vector<uint8_t>(100 + i * 50, uint8_t(i * 37));
    writer.AddFrame(uint32_t(i * kFrameMs), frame);
  }
  writeBytes(videoPath("surrender.mjpg"), writer.Build());
  StartVideo(3, 0, 0, 32, 24, false, true);
  std::vector<int> shown = playSteps(100, 5, 5);
  // The steps fall at 0, 40, 80, 120, 160 and 200 ms. The good frame is due at 80, so it is the
  // third entry, and the film ends on the sixth.
  EXPECT_EQ(shown, (std::vector<int>{-1, -1, 42, -1, -1, -1})) << "only the good frame; over after 200 ms";
  EXPECT_FALSE(IsVideoPlaying());
}

TEST_F(VideoTest, AFrameTimedOutsideTheFilmEndsItThereWithinItsLength) {
  struct Case {
    const char* what;
    std::vector<uint32_t> times;
    uint32_t lengthMs;
    std::vector<int> shown;  // the frames that play before the film ends
  };
  // Times may step back a little but not far: 1200 after 1500 is accepted, while 100 after 3000
  // ends the film. A time beyond the stated length ends it too, and the frames after it are not
  // shown even if their own times would fit.
  const Case cases[] = {
      {"a time of 25 days", {0, 40, 0x7FFFFFFF, 120, 160}, 200, {0, 1}},
      {"41 s in a film of 200 ms", {0, 40, 41000, 120, 160}, 200, {0, 1}},
      {"the first frame past the length", {201, 240}, 200, {}},
      {"far out of order", {0, 1500, 3000, 100, 3100}, 4000, {0, 1, 2}},
      // Frames 1 and 2 come due together: only the later one in the file shows.
      {"a little out of order", {0, 1500, 1200, 1600}, 2000, {0, 2, 3}},
  };
  for (const Case& c : cases) {
    FilmSpec spec{.frames = int(c.times.size()), .sound = true, .times = c.times, .lengthMs = c.lengthMs};
    addFilm("surrender", spec);
    StartVideo(3, 0, 0, 32, 24, false, true);
    ASSERT_NE(motionJpegPart(), nullptr) << c.what;
    std::vector<int> shown;
    uint32_t elapsed = 0;
    // The loop may run one frame time past the stated length, so a film that lasts too long is
    // caught by the check on elapsed below.
    for (; elapsed <= c.lengthMs + kFrameMs; elapsed += 10) {
      if (UpdateVideo()) {
        ShowVideoFrame();
        shown.push_back(numberAt(5, 5));
      }
      if (!IsVideoPlaying()) break;
      advanceClock(10);
    }
    EXPECT_FALSE(IsVideoPlaying()) << c.what;
    EXPECT_LE(elapsed, c.lengthMs) << c.what << ": the film ends within its length";
    EXPECT_EQ(shown, c.shown) << c.what;
    StopVideo();
  }
}

TEST_F(VideoTest, DamagedMpegFilesPlayNothingOrEndByThemselves) {
  std::vector<uint8_t> film = readBytes(kitFilm("progressbar.mpg"));
  // Three kinds of damage: 4000 copies of one byte, the first third of a good film, and a film
  // with every 97th byte from 500 on changed. The pattern is fixed, so each run meets the same
  // damage.
  const std::vector<std::vector<uint8_t>> damaged = {
      std::vector<uint8_t>(4000, 0xB3),
      std::vector<uint8_t>(film.begin(), film.begin() + film.size() / 3),
      [&] {
        std::vector<uint8_t> copy = film;
        for (size_t i = 500; i < copy.size(); i += 97) copy[i] ^= 0x5A;
        return copy;
      }(),
  };
  for (const auto& bytes : damaged) {
    writeBytes(videoPath("progressbar.mpg"), bytes);
    StartVideo(kVideoTransferProgress, 0, 0, 160, 160, false, true);
    // Whether such a file starts at all is left open; it must just not go on for ever. If the
    // decoder hung, the deadline would end this loop and the check after it would fail.
    for (DecoderDeadline deadline; IsVideoPlaying() && deadline.open();) {
      if (UpdateVideo()) ShowVideoFrame();
      advanceClock(10);
    }
    EXPECT_FALSE(IsVideoPlaying());
    StopVideo();
  }
}

TEST_F(VideoTest, TheLoggingStubsWriteTheirNames) {
  ::testing::internal::CaptureStderr();
  VideoSoundOnOff();
  VideoRealignBuffers();
  // The whole output is compared, so each of the two calls writes its name once and nothing more.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "VideoSoundOnOff()\nVideoRealignBuffers()\n");
  EXPECT_TRUE(InitializeMedia());
}

}  // namespace
