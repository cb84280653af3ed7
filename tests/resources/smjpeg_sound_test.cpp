// Motion-JPEG film sound: the APCM chunk layout against hand-worked
// samples, damaged chunks kept silent, chunks cut to the caller's limit,
// and the kit's APCM film against the tone it was made from.
#include "game/resources/smjpeg_sound.h"
#include "tests/support/test_support.h"
#include "tools/datakit/film_sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace testing_support;

namespace {

VideoAudioFormat sixteenBits(int channels, int rate = 22050) { return {rate, AUDIO_S16SYS, channels}; }

// Reads the samples in the machine's own byte order, as AUDIO_S16SYS has them. An odd last byte is
// dropped by the division.
std::vector<int16_t> samplesOf(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// How far decoded sound lies from its source: the largest difference of a
// sample and the root of the mean square difference.
struct SoundError {
  int largest = 0;
  double rms = 0;
};
// channel is the first index and channels the stride, so (1, 2) compares the right side of
// interleaved stereo. The loop stops at the shorter input, so callers check that the sizes agree
// first; otherwise missing sound would go unnoticed.
SoundError errorOf(const std::vector<int16_t>& decoded, const std::vector<int16_t>& source, size_t channel = 0,
                   size_t channels = 1) {
  SoundError error;
  double sum = 0;
  size_t count = 0;
  for (size_t i = channel; i < decoded.size() && i < source.size(); i += channels, ++count) {
    int difference = std::abs(int(decoded[i]) - int(source[i]));
    error.largest = std::max(error.largest, difference);
    // Squared as a double, since a difference can reach 65,535 and its square does not fit an int.
    sum += double(difference) * difference;
  }
  error.rms = count ? std::sqrt(sum / double(count)) : 0;
  return error;
}

double rmsOf(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += double(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

// 4-bit ADPCM follows a smooth tone to within a fraction of its step
// size; these bounds hold for tones of the kit's loudness and pitch, and a
// wrong nibble order, channel order or step table breaks them many times
// over.
constexpr int kMostSampleError = 400;
// The ratio is one of amplitudes, so 30 corresponds to 20 * log10(30), or 29.5 dB.
constexpr double kLeastSignalToError = 30;  // in amplitude, about 30 dB

void expectWithinTheCodecsError(const SoundError& error, double signalRms, const char* what) {
  EXPECT_LE(error.largest, kMostSampleError) << what;
  // The lower bound on the error keeps a perfect match from dividing by zero.
  EXPECT_GE(signalRms / std::max(error.rms, 1e-9), kLeastSignalToError) << what << ": error " << error.rms;
}

TEST(ApcmDecoderTest, DecodesTheChunkLayout) {
  struct Case {
    const char* what;
    int channels;
    std::vector<uint8_t> chunk;
    std::vector<int16_t> samples;
  };
  // Predictor 1000 and step 7 (index 0): the nibbles 1 to 10 move the
  // predictor by 1, 3, 4, 7, then 12 with step 9, 20 with step 13, 41 with
  // step 23, and back down with step 50.
  const Case cases[] = {
      {"mono, high nibble first",
       1,
       {0x03, 0xE8, 0, 0, 0x12, 0x34, 0x56, 0x78, 0x9A},
       {1001, 1004, 1008, 1015, 1027, 1047, 1088, 1082, 1066, 1041}},
      {"stereo, left in the high nibble",
       2,
       {0x03, 0xE8, 10, 0, 0xFF, 0xFE, 20, 0, 0x12, 0x34, 0x56},
       {1006, 29, 1020, 79, 1042, 167}},
      {"held at the top and the foot", 2, {0x7F, 0xFF, 88, 0, 0x80, 0x00, 88, 0, 0x7F}, {32767, -32768}},
  };
  for (const Case& c : cases) {
    auto decoder = ApcmDecoder::Create(c.channels, 22050);
    ASSERT_NE(decoder, nullptr) << c.what;
    // Each byte after the heads holds two samples: (9 - 4) * 2 = 10 for the mono case and (11 - 8)
    // * 2 = 6 for the stereo one, counted over both channels.
    EXPECT_EQ(ApcmDecoder::SamplesIn(c.chunk.size(), c.channels), c.samples.size()) << c.what;
    // The 5 stands for earlier sound. Decode must append behind it, not replace it.
    std::vector<int16_t> out = {5};
    ASSERT_TRUE(decoder->Decode(c.chunk, out)) << c.what;
    std::vector<int16_t> expected = {5};
    expected.insert(expected.end(), c.samples.begin(), c.samples.end());
    EXPECT_EQ(out, expected) << c.what << ": appended to what was there";
  }
  EXPECT_EQ(ApcmDecoder::Create(0, 22050), nullptr);
  EXPECT_EQ(ApcmDecoder::Create(3, 22050), nullptr);
}

TEST(ApcmDecoderTest, DamagedChunksGiveSilenceOfTheirLengthAndTheNextChunkDecodes) {
  struct Case {
    const char* what;
    int channels;
    std::vector<uint8_t> chunk;
    size_t silentSamples;
  };
  // The highest valid step index is 88. A chunk with a bad index still tells its length, so (6 -
  // 4) * 2 = 4 silent samples are due in mono and (11 - 8) * 2 = 6 in stereo. A chunk that ends in
  // or right after its heads holds no samples and gives none.
  const Case cases[] = {
      {"empty", 1, {}, 0},
      {"only the head", 1, {0x03, 0xE8, 0, 0}, 0},
      {"cut inside the second head", 2, {0x03, 0xE8, 0, 0, 0x01, 0x02}, 0},
      {"step index 89", 1, {0x03, 0xE8, 89, 0, 0x12, 0x34}, 4},
      {"step index 255 on the right", 2, {0x03, 0xE8, 3, 0, 0x00, 0x10, 255, 0, 0x12, 0x34, 0x56}, 6},
  };
  for (const Case& c : cases) {
    auto decoder = ApcmDecoder::Create(c.channels, 22050);
    std::vector<int16_t> out;
    // The decoder just refuses and adds nothing to out. Filling the gap with silence is the work
    // of SmjpegSound::Convert, tested below on the same chunk.
    EXPECT_FALSE(decoder->Decode(c.chunk, out)) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;

    auto sound = SmjpegSound::Create({22050, 16, uint8_t(c.channels), SmjpegAudioFormat::kAdpcm},
                                     sixteenBits(c.channels), 2);
    ASSERT_NE(sound, nullptr) << c.what;
    EXPECT_EQ(samplesOf(sound->Convert(c.chunk)), std::vector<int16_t>(c.silentSamples, 0)) << c.what;
    // Each chunk brings its own predictor and step index, so a damaged one cannot spoil its
    // successor. The two bytes behind the zeroed heads hold four samples, in mono as in stereo.
    std::vector<uint8_t> good(size_t(4 * c.channels), 0);
    good.insert(good.end(), {0x77, 0x77});
    EXPECT_EQ(samplesOf(sound->Convert(good)).size(), 4u) << c.what << ": the chunk after it";
  }
}

TEST(SmjpegSoundTest, ConvertsRawAndApcmChunksAndCutsThemToTheLimit) {
  struct Case {
    const char* what;
    uint32_t encoding;
    std::vector<uint8_t> chunk;
    size_t count;                  // mono samples at the film's rate
    std::vector<int16_t> samples;  // when given, the samples themselves
  };
  std::vector<uint8_t> longApcm = {0x00, 0x10, 0, 0};
  // 1,000 bytes of nibbles are 2,000 samples, or two seconds at this rate, of which the limit of
  // one second lets 1,000 through.
  longApcm.resize(4 + 1000, 0x11);
  // Raw samples come high byte first, so 0xFF 0xFE is -2, and the unpaired 0x99 is dropped. The
  // short APCM chunk starts at 16; nibble 1 adds 7/4 = 1 and nibble 0 adds 7/8 = 0, hence 17
  // twice.
  const Case cases[] = {
      {"raw, big-endian", SmjpegAudioFormat::kRawPcm, {0x12, 0x34, 0xFF, 0xFE, 0x99}, 2, {0x1234, -2}},
      {"APCM", SmjpegAudioFormat::kAdpcm, {0x00, 0x10, 0, 0, 0x10}, 2, {17, 17}},
      {"APCM of two seconds", SmjpegAudioFormat::kAdpcm, longApcm, 1000, {}},
      {"raw of three seconds", SmjpegAudioFormat::kRawPcm, std::vector<uint8_t>(2 * 3000, 1), 1000, {}},
  };
  for (const Case& c : cases) {
    // A film of 1,000 samples a second whose chunks may bring one second.
    auto sound = SmjpegSound::Create({1000, 16, 1, c.encoding}, sixteenBits(1, 1000), 1);
    ASSERT_NE(sound, nullptr) << c.what;
    std::vector<int16_t> samples = samplesOf(sound->Convert(c.chunk));
    EXPECT_EQ(samples.size(), c.count) << c.what;
    if (!c.samples.empty()) {
      EXPECT_EQ(samples, c.samples) << c.what;
    }
  }
  EXPECT_EQ(SmjpegSound::Create({22050, 16, 3, SmjpegAudioFormat::kAdpcm}, sixteenBits(2), 2), nullptr);
  EXPECT_EQ(SmjpegSound::Create({22050, 16, 1, FourCC("MP3 ")}, sixteenBits(2), 2), nullptr);
}

TEST(SmjpegSoundTest, TheKitsApcmFilmDecodesToItsToneWithinTheCodecsError) {
  SmjpegFile film;
  ASSERT_TRUE(film.Load(datakitDir() + "/valdremoor/data/video/" + datakit::kApcmFilm + ".mjpg"));
  const SmjpegHeader& header = film.Header();
  ASSERT_TRUE(header.hasAudio);
  EXPECT_EQ(header.audio.encoding, SmjpegAudioFormat::kAdpcm);
  EXPECT_EQ(header.audio.channels, 1);
  EXPECT_EQ(header.audio.rate, datakit::kFilmSoundRate);

  auto sound = SmjpegSound::Create(header.audio, sixteenBits(1), 2);
  ASSERT_NE(sound, nullptr);
  std::vector<int16_t> decoded;
  SmjpegChunk chunk;
  int chunks = 0;
  for (size_t at = film.DataStart(), next; film.ChunkAt(at, chunk, next); at = next) {
    if (chunk.type != SmjpegChunk::kAudio) continue;
    std::vector<int16_t> part = samplesOf(sound->Convert(chunk.data));
    // Equal counts show that no chunk of the film was cut at the two-second limit.
    EXPECT_EQ(part.size(), ApcmDecoder::SamplesIn(chunk.data.size(), 1)) << "chunk " << chunks;
    decoded.insert(decoded.end(), part.begin(), part.end());
    ++chunks;
  }
  const std::vector<int16_t> tone = datakit::filmTone(int(header.video.frameCount), 25);
  // The film carries one sound chunk for each frame.
  EXPECT_EQ(chunks, int(header.video.frameCount));
  ASSERT_EQ(decoded.size(), tone.size());
  expectWithinTheCodecsError(errorOf(decoded, tone), rmsOf(tone), "the kit's film");
  // The codec is lossy, so an exact match would mean that the film holds the samples in some other
  // form.
  EXPECT_NE(decoded, tone) << "the film holds APCM, not the samples themselves";
}

TEST(SmjpegSoundTest, StereoApcmKeepsEachChannelToItsSide) {
  // A low tone on the left, a higher and quieter one on the right.
  std::vector<int16_t> source;
  for (int i = 0; i < 4410; ++i) {
    // Both tones swell from silence over the first 400 sample pairs, so neither begins with a jump
    // that the codec's step size would have to catch up with.
    double fade = std::min(1.0, i / 400.0);
    source.push_back(int16_t(std::lround(6000 * fade * std::sin(i * 2 * M_PI * 300 / 22050))));
    source.push_back(int16_t(std::lround(3000 * fade * std::sin(i * 2 * M_PI * 900 / 22050))));
  }
  // One encoder and one converter serve the complete sound, as they would in a film, so the joins
  // between chunks are tested too.
  datakit::ApcmEncoder encoder(2);
  auto sound = SmjpegSound::Create({22050, 16, 2, SmjpegAudioFormat::kAdpcm}, sixteenBits(2), 2);
  ASSERT_NE(sound, nullptr);
  std::vector<int16_t> decoded;
  // Each chunk takes 441 pairs, 20 ms at 22,050 Hz, so the 4,410 pairs make ten chunks.
  for (size_t at = 0; at < source.size(); at += 2 * 441) {
    std::span<const int16_t> part(source.data() + at, std::min<size_t>(2 * 441, source.size() - at));
    std::vector<int16_t> out = samplesOf(sound->Convert(encoder.EncodeChunk(part)));
    decoded.insert(decoded.end(), out.begin(), out.end());
  }
  ASSERT_EQ(decoded.size(), source.size());
  std::vector<int16_t> left, right;
  // The loudness is measured for each side by itself, because the right tone has half the
  // amplitude of the left and a shared figure would make its error look smaller than it is.
  for (size_t i = 0; i < source.size(); i += 2) {
    left.push_back(source[i]);
    right.push_back(source[i + 1]);
  }
  expectWithinTheCodecsError(errorOf(decoded, source, 0, 2), rmsOf(left), "left");
  expectWithinTheCodecsError(errorOf(decoded, source, 1, 2), rmsOf(right), "right");
}

}  // namespace
