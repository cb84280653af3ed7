// The sound of a motion-JPEG film, chunk by chunk, in the mixer's format.
// Raw chunks (8-bit unsigned or 16-bit big-endian samples) are converted
// as they are; APCM chunks (4-bit IMA ADPCM) are decoded by libavcodec
// first. Each APCM chunk stands alone: it opens with every channel's
// predictor (16 bits, big-endian), step index and a pad byte, then packs
// two samples a byte, high nibble first (one channel after the other in a
// stereo film).
//
// Chunks come from outside: an APCM chunk the decoder refuses becomes as
// much silence as it would have played, so the sound after it stays in
// step with the pictures; a chunk longer than the caller's limit is cut to
// it, so one chunk cannot ask for more memory than its sound could use.
#pragma once

#include "game/resources/smjpeg_file.h"
#include "game/resources/video_audio.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct _SDL_AudioStream;

// The APCM decoder over libavcodec, for one film's channel count.
class ApcmDecoder {
 public:
  ~ApcmDecoder();
  ApcmDecoder(const ApcmDecoder&) = delete;
  ApcmDecoder& operator=(const ApcmDecoder&) = delete;

  // Null for a channel count other than 1 or 2, or when the library has no
  // such decoder.
  static std::unique_ptr<ApcmDecoder> Create(int channels, int rate);

  // The samples a chunk of this many bytes holds, counted over all
  // channels (0 when it is too short for its channels' heads).
  static size_t SamplesIn(size_t chunkBytes, int channels);
  // The chunk's samples, interleaved, appended to out; false (and nothing
  // appended) when the decoder refuses the chunk.
  bool Decode(std::span<const uint8_t> chunk, std::vector<int16_t>& out);

 private:
  explicit ApcmDecoder(int channels) : channels_(channels) {}
  int channels_;
  AVCodecContext* codec_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
};

class SmjpegSound {
 public:
  ~SmjpegSound();
  SmjpegSound(const SmjpegSound&) = delete;
  SmjpegSound& operator=(const SmjpegSound&) = delete;

  // Null when the film's sound is not playable (SmjpegAudioFormat::
  // IsPlayable) or cannot be converted to the mixer's format. A chunk
  // yields at most maxSeconds of sound.
  static std::unique_ptr<SmjpegSound> Create(const SmjpegAudioFormat& film, const VideoAudioFormat& mixer,
                                             size_t maxSeconds);

  // The chunk's sound in the mixer's format; empty when it holds none.
  std::vector<uint8_t> Convert(std::span<const uint8_t> chunk);

 private:
  SmjpegSound() = default;
  std::vector<uint8_t> ConvertApcm(std::span<const uint8_t> chunk);
  std::vector<uint8_t> Take(const void* samples, size_t bytes);

  SmjpegAudioFormat film_;
  size_t maxFrames_ = 0;  // sample frames a chunk may hold
  std::unique_ptr<ApcmDecoder> apcm_;
  _SDL_AudioStream* converter_ = nullptr;
};
