// The videos that start-up and the menus play, each in both forms in
// data/video/: a motion-JPEG file (".mjpg", the SMJPEG container with JPEG
// frames) and an MPEG file (".mpg"). The frames are placeholder art: a
// colour that changes from frame to frame, a bar sweeping across, and the
// video's name. The logos and the intro carry a short tone (film_sound.h):
// the studio logo's motion-JPEG file stores it as APCM, the others as raw
// samples.
#include "game/resources/jpeg_frame.h"
#include "game/resources/smjpeg_file.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/film_sound.h"
#include "tools/datakit/mpeg_encoder.h"
#include "tools/datakit/placeholder_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace datakit {
namespace {

constexpr int kFramesPerSecond = 25;
constexpr int kScenarioFilmFrames = 50;
constexpr int kFrameMs = 1000 / kFramesPerSecond;
constexpr int kSoundRate = kFilmSoundRate;
constexpr int kJpegQuality = 75;

struct VideoRecipe {
  const char* name;  // the main part's name in the video table
  int width;
  int height;
  int frameCount;
  float hue;
  bool withSound;
};

// Sized as the screens show them: the logos at 640 x 480, the intro in its
// frame, the menu animation in its corner, the transfer film in its box
// (100 frames, so that a percentage is a frame), the score screen's film
// at the top of the screen.
const VideoRecipe kVideos[] = {
    {"orvixlogo", 640, 480, 25, 0.60f, true},
    {"dunmarlogo", 640, 480, 25, 0.05f, true},
    {"qzintro", 640, 240, 50, 0.33f, true},
    {"credits", 280, 208, 50, 0.80f, false},
    {"progressbar", 160, 160, 100, 0.15f, false},
    // The score screen's film and its loop, above the score's columns.
    {"hsanim", 640, 240, 25, 0.92f, false},
    {"hsloop", 640, 240, 25, 0.70f, false},
    // The results of a battle, between the results window's labels.
    {"win3", 256, 128, 10, 0.25f, false},
    {"losecstl", 256, 128, 10, 0.02f, false},
    {"losecslp", 256, 128, 10, 0.04f, false},
    {"rtstart", 256, 128, 10, 0.55f, false},
    {"rtloop", 256, 128, 10, 0.57f, false},
    {"surrender", 256, 128, 10, 0.12f, false},
    {"defendall", 256, 128, 10, 0.35f, false},
    {"defendloop", 256, 128, 10, 0.37f, false},
    {"lbstart", 256, 128, 10, 0.85f, false},
    {"lbloop", 256, 128, 10, 0.87f, false},
    // The defeat screen after a lost game, over the whole screen. The
    // program serves the music for a second and a half before it looks at
    // the film, whose clock runs meanwhile: the film lasts long enough to
    // be seen after that.
    {"losegame", 800, 600, 100, 0.98f, false},
    // The campaigns: each campaign's film in its frame of the selection
    // window, the closing film, and the scenarios' films and the epilogue
    // (with its loop) above the narration's text: those last two seconds,
    // long enough to be seen before a scenario begins.
    {"cgood1", 200, 116, 10, 0.10f, false},
    {"cgood2", 200, 116, 10, 0.14f, false},
    {"cgood3", 200, 116, 10, 0.18f, false},
    {"cneutral", 200, 116, 10, 0.40f, false},
    {"cevil1", 200, 116, 10, 0.95f, false},
    {"cevil2", 200, 116, 10, 0.90f, false},
    {"csecret", 200, 116, 10, 0.70f, false},
    {"endgame", 640, 240, 10, 0.55f, false},
    {"good1a", 320, 160, kScenarioFilmFrames, 0.11f, false},
    {"good1b", 320, 160, kScenarioFilmFrames, 0.12f, false},
    {"good1c", 320, 160, kScenarioFilmFrames, 0.13f, false},
    {"neutrala", 320, 160, kScenarioFilmFrames, 0.41f, false},
    {"neutralb", 320, 160, kScenarioFilmFrames, 0.42f, false},
    {"neutralc", 320, 160, kScenarioFilmFrames, 0.43f, false},
    {"evil1a", 320, 160, kScenarioFilmFrames, 0.96f, false},
    {"evil1b", 320, 160, kScenarioFilmFrames, 0.97f, false},
    {"evil1c", 320, 160, kScenarioFilmFrames, 0.98f, false},
    {"good2a", 320, 160, kScenarioFilmFrames, 0.15f, false},
    {"good2b", 320, 160, kScenarioFilmFrames, 0.16f, false},
    {"good2c", 320, 160, kScenarioFilmFrames, 0.17f, false},
    {"good2d", 320, 160, kScenarioFilmFrames, 0.19f, false},
    {"good3a", 320, 160, kScenarioFilmFrames, 0.20f, false},
    {"good3b", 320, 160, kScenarioFilmFrames, 0.21f, false},
    {"good3c", 320, 160, kScenarioFilmFrames, 0.22f, false},
    {"evil2a", 320, 160, kScenarioFilmFrames, 0.91f, false},
    {"evil2b", 320, 160, kScenarioFilmFrames, 0.92f, false},
    {"evil2c", 320, 160, kScenarioFilmFrames, 0.93f, false},
    {"evil2d", 320, 160, kScenarioFilmFrames, 0.94f, false},
    {"secreta", 320, 160, kScenarioFilmFrames, 0.71f, false},
    {"secretb", 320, 160, kScenarioFilmFrames, 0.72f, false},
    {"secretc", 320, 160, kScenarioFilmFrames, 0.73f, false},
    {"evil2ap1", 320, 160, kScenarioFilmFrames, 0.88f, false},
    {"evil2ap2", 320, 160, kScenarioFilmFrames, 0.89f, false},
    // The spell book's page turns, over its two pages.
    {"pgtrnlft", 592, 560, 8, 0.10f, false},
    {"pgtrnrgh", 592, 560, 8, 0.12f, false},
    // The tavern's film, in its window above the rumour.
    {"tavern", 256, 128, 10, 0.08f, false},
};

void drawFrame(const VideoRecipe& video, const GreyImage& name, int index, std::vector<uint8_t>& rgb) {
  const float t = float(index) / float(video.frameCount);
  const int barLeft = index * video.width / video.frameCount;
  const int barWidth = std::max(4, video.width / 16);
  const std::array<uint8_t, 3> bar{255, 255, 255};
  for (int y = 0; y < video.height; ++y) {
    for (int x = 0; x < video.width; ++x) {
      float hue = std::fmod(video.hue + 0.5f * t, 1.0f);
      float value = 0.35f + 0.4f * float(y) / float(video.height);
      std::array<uint8_t, 3> c = colourOfHsv(hue, 0.8f, value);
      if (x >= barLeft && x < barLeft + barWidth) c = colourOfHsv(hue, 0.3f, 0.9f);
      float ink = name.pixels[size_t(y) * video.width + x] / 255.0f;
      uint8_t* p = &rgb[(size_t(y) * video.width + x) * 3];
      for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::lround(c[i] + (bar[i] - c[i]) * ink));
    }
  }
}

std::vector<uint8_t> motionJpeg(const VideoRecipe& video, const GreyImage& name, const std::vector<int16_t>& sound) {
  SmjpegHeader header;
  header.lengthMs = uint32_t(video.frameCount * kFrameMs);
  header.hasVideo = true;
  header.video.frameCount = uint32_t(video.frameCount);
  header.video.width = uint16_t(video.width);
  header.video.height = uint16_t(video.height);
  header.hasAudio = !sound.empty();
  const bool apcm = std::string(video.name) == kApcmFilm;
  header.audio = {kSoundRate, 16, 1, apcm ? SmjpegAudioFormat::kAdpcm : SmjpegAudioFormat::kRawPcm};
  SmjpegWriter writer(header);
  ApcmEncoder encoder(1);
  std::vector<uint8_t> rgb(size_t(video.width) * video.height * 3);
  const size_t soundPerFrame = kSoundRate / kFramesPerSecond;
  for (int index = 0; index < video.frameCount; ++index) {
    uint32_t at = uint32_t(index * kFrameMs);
    if (!sound.empty()) {
      const size_t first = std::min(sound.size(), index * soundPerFrame);
      std::span<const int16_t> part(sound.data() + first, std::min(sound.size(), first + soundPerFrame) - first);
      if (apcm) {
        writer.AddAudio(at, encoder.EncodeChunk(part));
      } else {
        ByteWriter samples(ByteOrder::Big);
        for (int16_t sample : part) samples.i16(sample);
        writer.AddAudio(at, samples.data());
      }
    }
    drawFrame(video, name, index, rgb);
    std::vector<uint8_t> jpeg = EncodeJpeg(video.width, video.height, rgb, kJpegQuality);
    if (jpeg.empty()) throw std::runtime_error(std::string("cannot encode a frame of ") + video.name);
    writer.AddFrame(at, jpeg);
  }
  return writer.Build();
}

void writeVideos(Kit& kit) {
  for (const VideoRecipe& video : kVideos) {
    GreyImage name = nameCoverage(VideoTitle(video.name), video.width, video.height);
    std::vector<int16_t> sound = video.withSound ? filmTone(video.frameCount, kFramesPerSecond) : std::vector<int16_t>{};
    const std::string base = std::string("valdremoor/data/video/") + video.name;
    kit.write(base + ".mjpg", motionJpeg(video, name, sound));

    MpegRecipe recipe;
    recipe.width = video.width;
    recipe.height = video.height;
    recipe.framesPerSecond = kFramesPerSecond;
    recipe.frameCount = video.frameCount;
    recipe.sound = sound;
    recipe.soundRate = kSoundRate;
    kit.write(base + ".mpg", encodeMpeg(recipe, [&](int index, std::vector<uint8_t>& rgb) {
                drawFrame(video, name, index, rgb);
              }));
  }
}
DATAKIT_STEP(120, writeVideos);

}  // namespace
}  // namespace datakit
