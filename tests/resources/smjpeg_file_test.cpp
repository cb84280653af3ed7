// The SMJPEG container byte for byte, its refusal of damaged files, and the
// JPEG frames drawn into 16-bit surfaces.
#include "game/resources/jpeg_frame.h"
#include "game/resources/smjpeg_file.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Joins the parts in order, so an expected file can be written down field by field.
std::vector<uint8_t> bytesOf(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
// Takes the characters without the closing zero, so a chunk tag comes out as exactly four bytes.
std::vector<uint8_t> text(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

// The values have unequal bytes where it matters: 0x0102 or 0x0140 written in the wrong byte order
// would not match the golden bytes. The header announces 3 frames although the golden file holds
// one, so the count is read back as stated and not checked against the chunks.
SmjpegHeader sampleHeader() {
  SmjpegHeader header;
  header.lengthMs = 0x0102;
  header.hasAudio = true;
  header.audio = {22050, 16, 2, SmjpegAudioFormat::kRawPcm};
  header.hasVideo = true;
  header.video = {3, 0x0140, 0x00F0, SmjpegVideoFormat::kJfif};
  return header;
}

// The sample header, one sound chunk at 0 ms, one frame at 40 ms, the end.
const std::vector<uint8_t> kGolden = bytesOf({
    {0, '\n', 'S', 'M', 'J', 'P', 'E', 'G', 0, 0, 0, 0, 0, 0, 0x01, 0x02},
    text("_SND"), {0, 0, 0, 8, 0x56, 0x22, 16, 2}, text("NONE"),
    text("_VID"), {0, 0, 0, 12, 0, 0, 0, 3, 0x01, 0x40, 0x00, 0xF0}, text("JFIF"),
    text("HEND"),
    text("sndD"), {0, 0, 0, 0, 0, 0, 0, 2, 0xAB, 0xCD},
    text("vidD"), {0, 0, 0, 40, 0, 0, 0, 3, 1, 2, 3},
    text("DONE"),
});

TEST(SmjpegFileTest, WritesTheGoldenBytesAndReadsThemBack) {
  SmjpegWriter writer(sampleHeader());
  writer.AddAudio(0, std::vector<uint8_t>{0xAB, 0xCD});
  writer.AddFrame(40, std::vector<uint8_t>{1, 2, 3});
  // Pins the writer to the bytes by itself. The reader is then tested on the golden bytes, not on
  // the writer's output, so an error made alike in both cannot cancel out.
  EXPECT_EQ(writer.Build(), kGolden);

  SmjpegFile file;
  ASSERT_TRUE(file.Parse(kGolden));
  const SmjpegHeader& h = file.Header();
  EXPECT_EQ(h.lengthMs, 0x0102u);
  ASSERT_TRUE(h.hasAudio);
  EXPECT_EQ(h.audio.rate, 22050);
  EXPECT_EQ(h.audio.bits, 16);
  EXPECT_EQ(h.audio.channels, 2);
  EXPECT_EQ(h.audio.encoding, SmjpegAudioFormat::kRawPcm);
  ASSERT_TRUE(h.hasVideo);
  EXPECT_EQ(h.video.frameCount, 3u);
  EXPECT_EQ(h.video.width, 320);
  EXPECT_EQ(h.video.height, 240);

  SmjpegChunk chunk;
  size_t next = 0;
  // ChunkAt fills in the chunk and sets next to the position after it. Walking the film means
  // feeding next back in, starting from DataStart.
  ASSERT_TRUE(file.ChunkAt(file.DataStart(), chunk, next));
  EXPECT_EQ(chunk.type, SmjpegChunk::kAudio);
  EXPECT_EQ(chunk.timestampMs, 0u);
  EXPECT_EQ(std::vector<uint8_t>(chunk.data.begin(), chunk.data.end()), (std::vector<uint8_t>{0xAB, 0xCD}));
  ASSERT_TRUE(file.ChunkAt(next, chunk, next));
  EXPECT_EQ(chunk.type, SmjpegChunk::kVideo);
  EXPECT_EQ(chunk.timestampMs, 40u);
  EXPECT_EQ(chunk.data.size(), 3u);
  // The end marker and a position far past the end are both answered with false, so a loop over
  // the chunks needs no other stop condition.
  EXPECT_FALSE(file.ChunkAt(next, chunk, next)) << "DONE";
  EXPECT_FALSE(file.ChunkAt(file.Size() + 100, chunk, next));
}

TEST(SmjpegFileTest, SkipsHeaderChunksItDoesNotKnow) {
  std::vector<uint8_t> withText = kGolden;
  std::vector<uint8_t> textChunk = bytesOf({text("_TXT"), {0, 0, 0, 5}, text("hello")});
  // Offset 16 lies right behind the magic (8 bytes), the version (4) and the length (4), so the
  // unknown chunk comes before the sound and video headers.
  withText.insert(withText.begin() + 16, textChunk.begin(), textChunk.end());
  SmjpegFile file;
  ASSERT_TRUE(file.Parse(withText));
  EXPECT_EQ(file.Header().video.frameCount, 3u);
  // The text chunk is 4 + 4 + 5 = 13 bytes, the sound header 16, the video header 20 and "HEND" 4,
  // so the data starts at 16 + 13 + 16 + 20 + 4 = 69.
  EXPECT_EQ(file.DataStart(), 16 + textChunk.size() + 16 + 20 + 4);
}

TEST(SmjpegFileTest, RefusesEveryTruncationAndDamagedFields) {
  SmjpegFile file;
  // Covers each shorter prefix, from the empty file up to one that lacks just the last letter of
  // "DONE".
  for (size_t size = 0; size < kGolden.size(); ++size) {
    EXPECT_FALSE(file.Parse(std::vector<uint8_t>(kGolden.begin(), kGolden.begin() + size))) << size;
  }
  struct Damage {
    const char* what;
    size_t at;
    std::vector<uint8_t> bytes;
  };
  // Offsets: magic 0, version 8, "_SND" 16, its length 20, "_VID" 32, its
  // length 36, width 44, height 46, encoding 48, "HEND" 52, "sndD" length 64.
  const Damage damages[] = {
      {"magic", 1, {'x'}},
      {"version", 8, {0, 0, 0, 2}},
      {"sound chunk too short", 20, {0, 0, 0, 6}},
      {"video chunk too short", 36, {0, 0, 0, 11}},
      {"width 0", 44, {0, 0}},
      {"height past the limit", 46, {0x08, 0x01}},
      {"no JFIF frames", 48, {'A', 'V', 'C', '1'}},
      {"no HEND", 52, {'H', 'E', 'N', 'X'}},
      {"chunk past the end", 64, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  // Each case starts from a fresh copy and overwrites bytes in place, so the file keeps its size
  // and differs in one field. The height case, for example, writes 0x0801, which is 2,049.
  for (const Damage& d : damages) {
    std::vector<uint8_t> bytes = kGolden;
    std::copy(d.bytes.begin(), d.bytes.end(), bytes.begin() + d.at);
    EXPECT_FALSE(file.Parse(bytes)) << d.what;
  }
  std::vector<uint8_t> noVideo = kGolden;
  // Bytes 32 to 51 are the complete video header, so "HEND" follows directly on the sound header
  // and the file is otherwise well formed.
  noVideo.erase(noVideo.begin() + 32, noVideo.begin() + 52);
  EXPECT_FALSE(file.Parse(noVideo)) << "no video header";
  // The same object has just refused many files in a row, and none of them may leave state behind
  // that spoils a good one.
  EXPECT_TRUE(file.Parse(kGolden)) << "the parser is usable again";
  EXPECT_FALSE(file.Load("/no/such/file.mjpg"));
}

// A chunk may be timed up to and including the film's length, so 3000 passes and 3001 does not. It
// may also lie up to 1,000 ms behind an earlier one: going from 1000 back to 0 is accepted, from
// 2000 back to 40 is not. The first chunk to break a rule ends the data, even if later ones would
// fit again.
TEST(SmjpegFileTest, TheDataEndsAtTheFirstChunkTimedOutsideTheFilm) {
  struct Case {
    const char* what;
    std::vector<uint32_t> times;  // one chunk each, in a film of 3,000 ms
    size_t chunks;                // how many of them the file hands out
  };
  const Case cases[] = {
      {"all within the length", {0, 500, 3000}, 3},
      {"one past the length", {0, 40, 3001, 80}, 2},
      {"the largest time", {0, 0x7FFFFFFF, 80}, 1},
      {"the first one past the length", {4000, 0}, 0},
      {"a second behind", {0, 1000, 0}, 3},
      {"more than a second behind", {0, 2000, 40, 2000}, 2},
  };
  for (const Case& c : cases) {
    SmjpegHeader header = sampleHeader();
    header.lengthMs = 3000;
    SmjpegWriter writer(header);
    for (uint32_t at : c.times) writer.AddFrame(at, std::vector<uint8_t>{1, 2, 3});
    SmjpegFile file;
    ASSERT_TRUE(file.Parse(writer.Build())) << c.what << ": the container itself is whole";
    size_t chunks = 0;
    SmjpegChunk chunk;
    // next has no value at first. ChunkAt sets it before the step copies it into at, and the step
    // runs just after a successful call.
    for (size_t at = file.DataStart(), next; file.ChunkAt(at, chunk, next); at = next) ++chunks;
    EXPECT_EQ(chunks, c.chunks) << c.what;
    // Each chunk takes 15 bytes: tag, time and length of 4 each and 3 of data. With two chunks
    // accepted the data ends 30 bytes after its start, in front of the refused chunk.
    EXPECT_EQ(file.DataEnd(), file.DataStart() + c.chunks * 15) << c.what;
  }
}

TEST(SmjpegFileTest, PlaysRawPcmAndApcmSound) {
  struct Case {
    SmjpegAudioFormat format;
    bool playable;
  };
  // The bit depth matters for raw PCM, where 8 and 16 pass and 12 does not, but not for ADPCM,
  // where 4 and 16 pass alike. Three or six channels, a rate of 0 and an unknown encoding are
  // refused.
  const Case cases[] = {
      {{22050, 16, 2, SmjpegAudioFormat::kRawPcm}, true}, {{11025, 8, 1, SmjpegAudioFormat::kRawPcm}, true},
      {{22050, 16, 1, SmjpegAudioFormat::kAdpcm}, true},  {{22050, 4, 2, SmjpegAudioFormat::kAdpcm}, true},
      {{22050, 16, 3, SmjpegAudioFormat::kAdpcm}, false}, {{0, 16, 1, SmjpegAudioFormat::kAdpcm}, false},
      {{22050, 16, 1, FourCC("MP3 ")}, false},            {{22050, 12, 1, SmjpegAudioFormat::kRawPcm}, false},
      {{22050, 16, 6, SmjpegAudioFormat::kRawPcm}, false}, {{0, 16, 2, SmjpegAudioFormat::kRawPcm}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.format.IsPlayable(), c.playable) << int(c.format.bits) << " bits, " << int(c.format.channels);
  }
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

uint16_t pixelAt(SDL_Surface* s, int x, int y) {
  // Rows are stepped by the pitch in bytes, which may be larger than width * 2, so the address is
  // worked out on a byte pointer before the cast.
  return *reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 2);
}

TEST(JpegFrameTest, DrawsThroughTheSurfaceMasksCutToTheSurface) {
  // Left half red, right half blue.
  const int w = 32, h = 16;
  std::vector<uint8_t> rgb;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::array<uint8_t, 3> c = x < w / 2 ? std::array<uint8_t, 3>{255, 0, 0} : std::array<uint8_t, 3>{0, 0, 255};
      rgb.insert(rgb.end(), c.begin(), c.end());
    }
  }
  std::vector<uint8_t> jpeg = EncodeJpeg(w, h, rgb, 95);
  ASSERT_FALSE(jpeg.empty());
  // The two formats place red and green differently and differ in the width of green, so code with
  // fixed 5-6-5 shifts would fail on the second.
  for (Uint32 format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB555}) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> target(SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 16, format));
    // Clears the surface so that an untouched pixel reads as 0, which the check above the frame
    // relies on.
    std::memset(target->pixels, 0, size_t(target->pitch) * target->h);
    // The 32 by 16 frame at (-4, 2) overhangs the 20 by 10 surface on the left, right and bottom.
    // Its columns 4 to 23 and rows 0 to 7 stay visible, and the colour seam at column 16 lands on
    // surface column 12.
    ASSERT_TRUE(DrawJpegFrame(jpeg, target.get(), -4, 2, 64));
    const SDL_PixelFormat* f = target->format;
    // A pixel's channels on the 0-255 scale.
    auto rgbAt = [&](int x, int y) {
      uint16_t p = pixelAt(target.get(), x, y);
      // Dividing the masked value by its mask removes the shift and the channel width together: a
      // full five-bit red gives 0xF800 * 255 / 0xF800 = 255.
      return std::array<int, 3>{int((p & f->Rmask) * 255 / f->Rmask), int((p & f->Gmask) * 255 / f->Gmask),
                                int((p & f->Bmask) * 255 / f->Bmask)};
    };
    EXPECT_EQ(pixelAt(target.get(), 0, 1), 0) << "above the frame";
    // Pixel (1, 5) shows frame pixel (5, 3) in the red half, and (19, 9) shows (23, 7) in the blue
    // half. JPEG is lossy, so the checks use bounds and not exact colours.
    auto red = rgbAt(1, 5);
    EXPECT_GT(red[0], 220);
    EXPECT_LT(red[2], 40);
    auto blue = rgbAt(19, 9);
    EXPECT_LT(blue[0], 40);
    EXPECT_GT(blue[2], 220);
  }
}

TEST(JpegFrameTest, RefusesDamagedAndOversizedPictures) {
  std::vector<uint8_t> rgb(64 * 48 * 3, 128);
  std::vector<uint8_t> jpeg = EncodeJpeg(64, 48, rgb, 80);
  std::unique_ptr<SDL_Surface, SurfaceDeleter> target(
      SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 16, SDL_PIXELFORMAT_RGB565));
  EXPECT_TRUE(DrawJpegFrame(jpeg, target.get(), 0, 0, 64));
  // The limit includes its own value: the 64 pixel wide picture was just drawn with a limit of 64
  // and is refused with 63.
  EXPECT_FALSE(DrawJpegFrame(jpeg, target.get(), 0, 0, 63)) << "wider than allowed";
  EXPECT_FALSE(DrawJpegFrame({}, target.get(), 0, 0, 64));
  // The filler bytes lack the marker that starts a JPEG stream, so the refusal must come from the
  // decoder and not from a length check.
  EXPECT_FALSE(DrawJpegFrame(std::vector<uint8_t>(500, 0x55), target.get(), 0, 0, 64));
  std::vector<uint8_t> header(jpeg.begin(), jpeg.begin() + 40);
  EXPECT_FALSE(DrawJpegFrame(header, target.get(), 0, 0, 64)) << "cut inside the header";
  EXPECT_TRUE(EncodeJpeg(0, 10, rgb, 80).empty());
  // A 64 by 48 picture needs 9,216 bytes of colour. Ten must give an empty result and not a read
  // past the end of the buffer.
  EXPECT_TRUE(EncodeJpeg(64, 48, std::vector<uint8_t>(10), 80).empty());
}

}  // namespace
