// Motion-JPEG film sound: the APCM decoder over libavcodec and the
// conversion of each chunk to the mixer's format through an SDL audio
// stream.
#include "game/resources/smjpeg_sound.h"

#include <SDL_audio.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
// Each channel's head: predictor (2 bytes), step index, pad byte.
constexpr size_t kApcmHeadBytes = 4;
}  // namespace

// Every early return after the allocation drops the unique_ptr, whose destructor frees whatever
// was made; the library's free functions accept a pointer to null. Rate and channel layout must be
// set before avcodec_open2, since the decoder reads them as it opens.
std::unique_ptr<ApcmDecoder> ApcmDecoder::Create(int channels, int rate) {
  if (channels != 1 && channels != 2) return nullptr;
  QuietenMediaLibraries();
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_ADPCM_IMA_SMJPEG);
  if (!codec) return nullptr;
  std::unique_ptr<ApcmDecoder> decoder(new ApcmDecoder(channels));
  decoder->codec_ = avcodec_alloc_context3(codec);
  decoder->packet_ = av_packet_alloc();
  decoder->frame_ = av_frame_alloc();
  if (!decoder->codec_ || !decoder->packet_ || !decoder->frame_) return nullptr;
  decoder->codec_->sample_rate = rate;
  av_channel_layout_default(&decoder->codec_->ch_layout, channels);
  // Decode collects a chunk's samples right after sending it, so no frame threading may hold
  // output back.
  decoder->codec_->thread_count = 1;
  if (avcodec_open2(decoder->codec_, codec, nullptr) < 0) return nullptr;
  return decoder;
}

ApcmDecoder::~ApcmDecoder() {
  av_frame_free(&frame_);
  av_packet_free(&packet_);
  avcodec_free_context(&codec_);
}

// Testing before subtracting keeps the unsigned difference from wrapping. A stereo head is 8
// bytes, so 108 bytes give (108 - 8) * 2 = 200 samples, or 100 frames.
size_t ApcmDecoder::SamplesIn(size_t chunkBytes, int channels) {
  const size_t head = kApcmHeadBytes * size_t(channels);
  // Two nibbles a byte, whatever the channel count.
  return chunkBytes > head ? (chunkBytes - head) * 2 : 0;
}

bool ApcmDecoder::Decode(std::span<const uint8_t> chunk, std::vector<int16_t>& out) {
  if (SamplesIn(chunk.size(), channels_) == 0 || chunk.size() > size_t(INT_MAX)) return false;
  // A packet of the library's own, for the zero padding its readers expect
  // past the end.
  if (av_new_packet(packet_, static_cast<int>(chunk.size())) < 0) return false;
  std::memcpy(packet_->data, chunk.data(), chunk.size());
  // The old length is the point to roll back to, and shows at the end whether anything was
  // appended.
  const size_t before = out.size();
  bool ok = avcodec_send_packet(codec_, packet_) >= 0;
  av_packet_unref(packet_);
  while (ok && avcodec_receive_frame(codec_, frame_) >= 0) {
    // The copy below reads data[0] as interleaved 16-bit samples, so a planar format or another
    // channel count has to be refused.
    ok = frame_->format == AV_SAMPLE_FMT_S16 && frame_->ch_layout.nb_channels == channels_ && frame_->nb_samples >= 0;
    if (ok) {
      const auto* samples = reinterpret_cast<const int16_t*>(frame_->data[0]);
      out.insert(out.end(), samples, samples + size_t(frame_->nb_samples) * size_t(channels_));
    }
    av_frame_unref(frame_);
  }
  if (!ok) out.resize(before);
  return ok && out.size() > before;
}

std::unique_ptr<SmjpegSound> SmjpegSound::Create(const SmjpegAudioFormat& film, const VideoAudioFormat& mixer,
                                                 size_t maxSeconds) {
  if (!film.IsPlayable()) return nullptr;
  std::unique_ptr<SmjpegSound> sound(new SmjpegSound);
  sound->film_ = film;
  // The limit is in sample frames: 2 seconds at 22050 Hz are 44100, for mono and stereo alike.
  sound->maxFrames_ = maxSeconds * film.rate;
  // Decoded APCM arrives as native-endian integers, unlike the big-endian raw 16-bit samples
  // below.
  SDL_AudioFormat from = AUDIO_S16SYS;
  if (film.encoding == SmjpegAudioFormat::kAdpcm) {
    sound->apcm_ = ApcmDecoder::Create(film.channels, film.rate);
    if (!sound->apcm_) return nullptr;
  } else {
    from = film.bits == 8 ? AUDIO_U8 : AUDIO_S16MSB;
  }
  sound->converter_ = SDL_NewAudioStream(from, film.channels, film.rate, mixer.format, uint8_t(mixer.channels),
                                         mixer.rate);
  if (!sound->converter_) return nullptr;
  return sound;
}

SmjpegSound::~SmjpegSound() {
  if (converter_) SDL_FreeAudioStream(converter_);
}

// Raw sound is cut to whole sample frames: with 16-bit stereo a frame is 4 bytes, so 1003 bytes
// pass on 1000.
std::vector<uint8_t> SmjpegSound::Convert(std::span<const uint8_t> chunk) {
  if (apcm_) return ConvertApcm(chunk);
  const size_t frame = size_t(film_.bits / 8) * film_.channels;
  return Take(chunk.data(), std::min(chunk.size() / frame, maxFrames_) * frame);
}

std::vector<uint8_t> SmjpegSound::ConvertApcm(std::span<const uint8_t> chunk) {
  const size_t head = kApcmHeadBytes * film_.channels;
  // Two samples a byte: a mono byte holds two frames, a stereo byte one.
  chunk = chunk.first(std::min(chunk.size(), head + maxFrames_ * film_.channels / 2));
  std::vector<int16_t> samples;
  // The silence is measured on the chunk after the cut; one too short for its heads gives no
  // samples, and Take then returns an empty result.
  if (!apcm_->Decode(chunk, samples)) samples.assign(ApcmDecoder::SamplesIn(chunk.size(), film_.channels), 0);
  return Take(samples.data(), samples.size() * sizeof(int16_t));
}

// The stream lives across chunks and is not flushed here, so when resampling it may keep a few
// samples back and deliver them with a later chunk.
std::vector<uint8_t> SmjpegSound::Take(const void* samples, size_t bytes) {
  if (bytes == 0 || bytes > size_t(INT_MAX) || SDL_AudioStreamPut(converter_, samples, static_cast<int>(bytes)) != 0) {
    return {};
  }
  std::vector<uint8_t> converted(static_cast<size_t>(std::max(SDL_AudioStreamAvailable(converter_), 0)));
  int got = converted.empty() ? 0 : SDL_AudioStreamGet(converter_, converted.data(), static_cast<int>(converted.size()));
  converted.resize(static_cast<size_t>(std::max(got, 0)));
  return converted;
}
