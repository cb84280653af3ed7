// What crosses threads while an MPEG video plays: the frame hand-off
// between the decoder thread and the main thread, the decoder thread over
// the kit's films, and the sound queue between the decoder and the audio
// thread. This file is also built with ThreadSanitizer (video_threads_tsan),
// which fails the run on any data race.
#include "game/resources/mpeg_decoder.h"
#include "game/resources/video_audio.h"
#include "game/resources/video_handoff.h"
#include "tests/support/test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

// The tests here act as the main thread: they poll for an offered frame, read its due time, then
// show it, and showing it is what lets the producing thread go on. The hand-off tests fill frames
// by hand, so each pixel tells which frame it came from, while the decoder tests open a film,
// start it and pump frames through showFrames. Waiting is done by yielding, without sleeps, so the
// results rest on order and not on wall-clock time.
constexpr VideoPixelMasks kRgb565{0xF800, 0x07E0, 0x001F};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface makeSurface(int width, int height) {
  return Surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565));
}

uint16_t pixelAt(SDL_Surface* s, int x, int y) {
  // The pitch is in bytes and may exceed width * 2, so the row is found through a byte pointer
  // before the cast. Nothing checks x and y; they must lie inside the surface.
  return *reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 2);
}

std::string kitFilm(const char* name) { return datakitDir() + "/valdremoor/data/video/" + name; }

// Plays the main thread's part until the decoder has finished or shown
// `limit` frames: shows each frame offered and records when it was due.
std::vector<int64_t> showFrames(MpegDecoder& decoder, SDL_Surface* screen, size_t limit) {
  // The decoder must have been started. The limit is what ends the loop for a looping film, and
  // the caller still has to call Stop.
  std::vector<int64_t> due;
  while (due.size() < limit && !decoder.IsFinished()) {
    FrameHandoff* handoff = decoder.Handoff();
    if (!handoff->HasFrame()) {
      std::this_thread::yield();
      continue;
    }
    // The due time is read before ShowInto, because showing frees the decoder to replace the frame
    // and its time.
    due.push_back(handoff->DueMs());
    handoff->ShowInto(screen, 0, 0);
  }
  return due;
}

TEST(FrameHandoffTest, PassesEveryFrameInOrderAndWaitsForEach) {
  constexpr int kFrames = 200;
  FrameHandoff handoff;
  std::atomic<int> offered{0};
  std::thread decoder([&] {
    for (int i = 0; i < kFrames; ++i) {
      uint16_t* pixels = handoff.Prepare(8, 4);
      // Stride counts pixels, not bytes. Pixel p = 31 lands in row 3, column 7, and in frame 2
      // holds 231; the largest value, 199 * 100 + 31 = 19931, still fits 16 bits.
      for (int p = 0; p < 8 * 4; ++p) pixels[p / 8 * handoff.Stride() + p % 8] = uint16_t(i * 100 + p);
      // Stored before the offer, so that whoever sees frame i also sees i + 1 here. Stored
      // afterwards, it could still read i when the main thread checks it.
      offered = i + 1;
      if (!handoff.Offer(i * 40)) return;
    }
  });
  Surface screen = makeSurface(8, 4);
  for (int i = 0; i < kFrames; ++i) {
    while (!handoff.HasFrame()) std::this_thread::yield();
    // The decoder waits: it never gets ahead of the frame shown.
    EXPECT_EQ(offered.load(), i + 1);
    EXPECT_EQ(handoff.DueMs(), i * 40);
    ASSERT_EQ(handoff.Width(), 8);
    SDL_Rect shown = handoff.ShowInto(screen.get(), 0, 0);
    EXPECT_EQ(shown.w, 8);
    EXPECT_EQ(shown.h, 4);
    EXPECT_EQ(pixelAt(screen.get(), 0, 0), uint16_t(i * 100));
    EXPECT_EQ(pixelAt(screen.get(), 7, 3), uint16_t(i * 100 + 31));
  }
  decoder.join();
  EXPECT_FALSE(handoff.HasFrame());
}

TEST(FrameHandoffTest, ClosingLetsAWaitingDecoderGoAndRefusesLaterOffers) {
  FrameHandoff handoff;
  // -1 means that Offer has not returned yet, which tells a missing answer from a refusal (0).
  std::atomic<int> answer{-1};
  std::thread decoder([&] {
    handoff.Prepare(2, 2);
    answer = handoff.Offer(0) ? 1 : 0;
  });
  while (!handoff.HasFrame()) std::this_thread::yield();
  // Closes with the frame still unshown, so Offer can return only because of the close, and must
  // answer false.
  handoff.Close();
  decoder.join();
  EXPECT_EQ(answer.load(), 0);
  EXPECT_FALSE(handoff.HasFrame());
  handoff.Prepare(2, 2);
  EXPECT_FALSE(handoff.Offer(40)) << "no wait once closed";
  handoff.Close();  // twice is harmless
}

TEST(FrameHandoffTest, ShowsOnlyThePartInsideTheSurface) {
  FrameHandoff handoff;
  std::thread decoder([&] {
    uint16_t* pixels = handoff.Prepare(8, 4);
    for (int p = 0; p < 32; ++p) pixels[p / 8 * handoff.Stride() + p % 8] = uint16_t(p);
    handoff.Offer(0);
  });
  while (!handoff.HasFrame()) std::this_thread::yield();
  Surface screen = makeSurface(5, 3);
  // 0xFFFF occurs nowhere in the frame, whose values run from 0 to 31, so any pixel still holding
  // it was not written.
  std::memset(screen->pixels, 0xFF, size_t(screen->pitch) * screen->h);
  // At x = -2 the 8 columns cover -2 to 5, of which 0 to 4 exist, showing frame columns 2 to 6. At
  // y = 1 only rows 1 and 2 exist, showing frame rows 0 and 1.
  SDL_Rect shown = handoff.ShowInto(screen.get(), -2, 1);
  decoder.join();
  EXPECT_EQ(shown.x, 0);
  EXPECT_EQ(shown.y, 1);
  EXPECT_EQ(shown.w, 5);
  EXPECT_EQ(shown.h, 2);
  EXPECT_EQ(pixelAt(screen.get(), 0, 0), 0xFFFF) << "row above the frame untouched";
  EXPECT_EQ(pixelAt(screen.get(), 0, 1), 2) << "frame column 2, row 0";
  EXPECT_EQ(pixelAt(screen.get(), 4, 2), 8 + 6) << "frame column 6, row 1";
}

TEST(VideoAudioQueueTest, KeepsWholeFramesDropsTheOverflowAndFillsSilence) {
  VideoAudioQueue queue({22050, AUDIO_S16SYS, 2}, 10);
  std::vector<uint8_t> in = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  queue.Push(in);
  EXPECT_EQ(queue.Queued(), 8u) << "two whole 4-byte frames fit into 10 bytes";
  uint8_t out[12];
  // Asks for 12 bytes while 8 are queued: the return value counts real sound only, and the last
  // four bytes must be overwritten with silence.
  EXPECT_EQ(queue.Pull(out, sizeof out), 8u);
  EXPECT_EQ(std::vector<uint8_t>(out, out + 12), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}));
  queue.Push(in);
  queue.SetPaused(true);
  // out[0] still holds 1 from the first pull, so reading 0 proves that a paused pull writes
  // silence and doesn't leave the buffer alone.
  queue.Pull(out, 4);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(queue.Queued(), 8u) << "a paused queue keeps its samples";
  queue.SetPaused(false);
  queue.Pull(out, 4);
  EXPECT_EQ(out[0], 1) << "the ring wrapped in order";
  VideoAudioQueue unsigned8({22050, AUDIO_U8, 1}, 4);
  unsigned8.Pull(out, 2);
  EXPECT_EQ(out[0], 0x80) << "silence of unsigned samples";
}

class MpegDecoderTest : public ::testing::Test {
 protected:
  // Larger than the 160 x 160 film, so its frames are shown whole. Each test gets a new one with
  // its fixture.
  Surface screen = makeSurface(640, 480);
};

TEST_F(MpegDecoderTest, ShowsEveryPictureOfTheFilmDueOneFrameApart) {
  MpegDecoder decoder;
  ASSERT_TRUE(decoder.Open(kitFilm("progressbar.mpg")));
  EXPECT_EQ(decoder.Width(), 160);
  EXPECT_EQ(decoder.Height(), 160);
  EXPECT_FALSE(decoder.HasAudio());
  ASSERT_TRUE(decoder.Start(kRgb565, nullptr));
  std::vector<int64_t> due = showFrames(decoder, screen.get(), 1000);
  ASSERT_EQ(due.size(), 100u);
  EXPECT_EQ(due.front(), 0);
  for (size_t i = 1; i < due.size(); ++i) EXPECT_EQ(due[i] - due[i - 1], 40) << i;
  // The last frame: its name in white over a coloured field; no longer black.
  EXPECT_NE(pixelAt(screen.get(), 80, 140), 0);
  decoder.Stop();
  EXPECT_TRUE(decoder.IsFinished());
}

TEST_F(MpegDecoderTest, StopsWhileItsThreadWaitsAndStartsAgainFromTheStart) {
  MpegDecoder decoder;
  ASSERT_TRUE(decoder.Open(kitFilm("credits.mpg")));
  ASSERT_TRUE(decoder.Start(kRgb565, nullptr));
  // The limit ends this after three frames. The wait below lets a fourth be offered, so Stop has
  // to release a thread whose frame nobody will show.
  EXPECT_EQ(showFrames(decoder, screen.get(), 3).size(), 3u);
  while (!decoder.Handoff()->HasFrame()) std::this_thread::yield();
  decoder.Stop();
  EXPECT_FALSE(decoder.IsRunning());
  EXPECT_FALSE(decoder.IsFinished());

  // Without going back, the second run could not give all 50 frames with the first due at 0.
  decoder.Rewind();
  ASSERT_TRUE(decoder.Start(kRgb565, nullptr));
  std::vector<int64_t> due = showFrames(decoder, screen.get(), 1000);
  ASSERT_EQ(due.size(), 50u);
  EXPECT_EQ(due.front(), 0);
}

TEST_F(MpegDecoderTest, LoopsWithTheClockGoingOn) {
  MpegDecoder decoder;
  ASSERT_TRUE(decoder.Open(kitFilm("credits.mpg")));
  decoder.SetLoop(true);
  ASSERT_TRUE(decoder.Start(kRgb565, nullptr));
  // The film has 50 frames, so 130 cross the seam twice, at 50 and 100. Frame 50 must be due at
  // 2000 ms, not at 0 again.
  std::vector<int64_t> due = showFrames(decoder, screen.get(), 130);
  ASSERT_EQ(due.size(), 130u);
  EXPECT_FALSE(decoder.IsFinished());
  for (size_t i = 1; i < due.size(); ++i) EXPECT_EQ(due[i] - due[i - 1], 40) << i;
  decoder.Stop();
}

TEST_F(MpegDecoderTest, SendsItsSoundToAQueueThatAnotherThreadEmpties) {
  MpegDecoder decoder;
  ASSERT_TRUE(decoder.Open(kitFilm("orvixlogo.mpg")));
  EXPECT_TRUE(decoder.HasAudio());
  // Room for four seconds at 4 bytes a frame, 352,800 bytes. The film's one second fits even if
  // the mixer thread hardly runs, so no overflow can spoil the total.
  VideoAudioQueue queue({22050, AUDIO_S16SYS, 2}, 22050 * 4 * 4);
  std::atomic<bool> done{false};
  std::atomic<size_t> pulled{0};
  // Stands in for the mixer's audio thread.
  std::thread mixer([&] {
    std::vector<uint8_t> buffer(4096);
    while (!done) {
      pulled += queue.Pull(buffer.data(), buffer.size());
      std::this_thread::yield();
    }
  });
  ASSERT_TRUE(decoder.Start(kRgb565, &queue));
  EXPECT_EQ(showFrames(decoder, screen.get(), 1000).size(), 25u);
  done = true;
  mixer.join();
  // One second of mono sound at 22,050 Hz as 16-bit stereo, give or take
  // the encoder's last partial frame.
  size_t total = pulled + queue.Queued();
  EXPECT_GT(total, 22050u * 4 * 9 / 10);
  EXPECT_LT(total, 22050u * 4 * 11 / 10);
}

TEST_F(MpegDecoderTest, RefusesWhatIsNoMpegFilm) {
  TempDir dir;
  writeBytes(dir.file("garbage.mpg"), std::vector<uint8_t>(5000, 0x47));
  writeBytes(dir.file("empty.mpg"), {});
  // A playlist would make a permissive reader open other files.
  writeText(dir.file("list.mpg"), "#EXTM3U\n#EXTINF:1,\n" + kitFilm("credits.mpg") + "\n");
  for (const std::string& path : {dir.file("garbage.mpg"), dir.file("empty.mpg"), dir.file("list.mpg"),
                                  dir.file("missing.mpg"), kitFilm("credits.mjpg")}) {
    MpegDecoder decoder;
    EXPECT_FALSE(decoder.Open(path)) << path;
    // Start must also refuse after a failed Open.
    EXPECT_FALSE(decoder.Start(kRgb565, nullptr)) << path;
  }
}

TEST_F(MpegDecoderTest, PlaysATruncatedFilmToWhereItBreaksOff) {
  std::vector<uint8_t> film = readBytes(kitFilm("progressbar.mpg"));
  TempDir dir;
  for (size_t keep : {film.size() / 2, film.size() / 5, size_t(3000)}) {
    writeBytes(dir.file("cut.mpg"), std::vector<uint8_t>(film.begin(), film.begin() + keep));
    MpegDecoder decoder;
    // A cut may leave too little to open, and refusing it is accepted. One that opens must end by
    // itself with fewer than the full 100 frames.
    if (!decoder.Open(dir.file("cut.mpg"))) continue;
    ASSERT_TRUE(decoder.Start(kRgb565, nullptr));
    EXPECT_LT(showFrames(decoder, screen.get(), 1000).size(), 100u) << keep;
    decoder.Stop();
    EXPECT_TRUE(decoder.IsFinished()) << keep;
  }
}

// The film with the timestamps of its video packets number `from` up to
// `to` (counting those that carry one) moved by shiftMs. The kit's films are
// MPEG-1 system streams: a packet's header may hold stuffing, a buffer size,
// then a presentation stamp and maybe a decoding stamp, 33 bits at 90 kHz
// each, spread over five bytes between marker bits.
std::vector<uint8_t> restamped(std::vector<uint8_t> film, int from, int to, int64_t shiftMs) {
  auto shift = [&](uint8_t* b) {
    int64_t ts = int64_t(b[0] >> 1 & 7) << 30 | int64_t(b[1]) << 22 | int64_t(b[2] >> 1) << 15 | int64_t(b[3]) << 7 |
                 int64_t(b[4] >> 1);
    // 90 ticks make a millisecond, so an hour is 324,000,000. Moving a stamp of 36,000 back by
    // that goes below zero, and the mask wraps it to 8,265,970,592, as a 33-bit clock would.
    ts = (ts + shiftMs * 90) & ((int64_t(1) << 33) - 1);
    // The upper four bits are kept because they tell which stamps follow; the lowest bit is the
    // marker.
    b[0] = uint8_t((b[0] & 0xF0) | (ts >> 29 & 0x0E) | 1);
    b[1] = uint8_t(ts >> 22);
    b[2] = uint8_t((ts >> 14 & 0xFE) | 1);
    b[3] = uint8_t(ts >> 7);
    b[4] = uint8_t((ts << 1 & 0xFE) | 1);
  };
  int stamped = 0;
  for (size_t i = 0; i + 20 < film.size(); ++i) {
    if (film[i] != 0 || film[i + 1] != 0 || film[i + 2] != 1 || film[i + 3] != 0xE0) continue;
    // Skips the four start code bytes and the two-byte packet length.
    size_t at = i + 6;
    while (at < i + 22 && film[at] == 0xFF) ++at;
    if ((film[at] & 0xC0) == 0x40) at += 2;
    int kind = film[at] >> 4;
    // 2 means a presentation stamp alone, 3 one followed by a decoding stamp. Anything else
    // carries none and is not counted.
    if (kind != 2 && kind != 3) continue;
    if (stamped >= from && stamped < to) {
      shift(&film[at]);
      // Both stamps move together, so the distance between them stays the same.
      if (kind == 3) shift(&film[at + 5]);
    }
    ++stamped;
  }
  EXPECT_GT(stamped, from) << "the film has that many stamped packets";
  return film;
}

TEST_F(MpegDecoderTest, AStampFarFromTheOneBeforeHoldsNothingUp) {
  constexpr int64_t kHour = 3600 * 1000;
  struct Case {
    const char* what;
    int from, to;
    int64_t shiftMs;
  };
  // A range of 10 to 11 moves a single stamp, a lone outlier; 10 to 1000 runs past the film's end,
  // so the clock jumps once and stays shifted.
  const Case cases[] = {
      {"one picture stamped an hour late", 10, 11, kHour},
      {"one picture stamped an hour early", 10, 11, -kHour},
      {"the first picture stamped an hour late", 0, 1, kHour},
      {"every picture from the tenth on stamped an hour late", 10, 1000, kHour},
      {"every picture from the tenth on stamped an hour early", 10, 1000, -kHour},
  };
  std::vector<uint8_t> film = readBytes(kitFilm("progressbar.mpg"));
  TempDir dir;
  for (const Case& c : cases) {
    writeBytes(dir.file("stamped.mpg"), restamped(film, c.from, c.to, c.shiftMs));
    MpegDecoder decoder;
    ASSERT_TRUE(decoder.Open(dir.file("stamped.mpg"))) << c.what;
    ASSERT_TRUE(decoder.Start(kRgb565, nullptr)) << c.what;
    std::vector<int64_t> due = showFrames(decoder, screen.get(), 1000);
    EXPECT_EQ(due.size(), 100u) << c.what;
    ASSERT_FALSE(due.empty()) << c.what;
    EXPECT_EQ(due.front(), 0) << c.what;
    // The film still plays in its four seconds, one frame after another.
    std::vector<int64_t> steps;
    for (size_t i = 1; i < due.size(); ++i) steps.push_back(due[i] - due[i - 1]);
    // Compares the whole list, so a failure prints every step and shows where the jump got
    // through.
    EXPECT_EQ(steps, std::vector<int64_t>(steps.size(), 40)) << c.what;
    decoder.Stop();
    EXPECT_TRUE(decoder.IsFinished()) << c.what;
  }
}

TEST_F(MpegDecoderTest, RefusesPixelMasksItCannotConvertTo) {
  MpegDecoder decoder;
  ASSERT_TRUE(decoder.Open(kitFilm("credits.mpg")));
  // These masks need 24 bits, while the hand-off's pixels have 16. Start must refuse without
  // leaving a thread running, although the film itself opened.
  EXPECT_FALSE(decoder.Start({0xFF0000, 0xFF00, 0xFF}, nullptr));
  EXPECT_FALSE(decoder.IsRunning());
}

}  // namespace
