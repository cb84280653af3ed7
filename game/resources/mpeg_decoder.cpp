// The MPEG decoder thread over libavformat, libavcodec, libswscale and
// libswresample.
#include "game/resources/mpeg_decoder.h"

#include "game/resources/video_audio.h"

#include <SDL_audio.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

struct MpegDecoder::Stream {
  int index = -1;
  AVCodecContext* codec = nullptr;
  AVRational timeBase{1, 1000};
  // Also runs for a stream given up halfway through opening; freeing a null context does nothing.
  ~Stream() { avcodec_free_context(&codec); }
};

// The picture and sound converters, rebuilt whenever what comes out of
// the decoders changes shape (a damaged file can change it mid-stream).
struct MpegDecoder::Converters {
  AVPixelFormat pictureFormat = AV_PIX_FMT_NONE;
  SwsContext* scaler = nullptr;

  SwrContext* resampler = nullptr;
  AVSampleFormat soundFormat = AV_SAMPLE_FMT_NONE;
  // What the resampler was made for.
  AVChannelLayout inLayout{};
  // These starting values make the first sound frame count as a change of input, which builds the
  // resampler.
  int inRate = 0;
  int inFormat = -1;
  // Remembers a failed setup, so that it is not tried again for each frame until the input
  // changes.
  bool resamplerFailed = false;
  std::vector<uint8_t> soundBuffer;

  ~Converters() {
    sws_freeContext(scaler);
    swr_free(&resampler);
    av_channel_layout_uninit(&inLayout);
  }
};

namespace {

// The FFmpeg picture format whose pixels have these channel masks, in the
// machine's byte order.
AVPixelFormat pictureFormatOf(const VideoPixelMasks& m) {
  struct Known {
    uint32_t red, green, blue;
    AVPixelFormat format;
  };
  static constexpr Known kKnown[] = {
      {0xF800, 0x07E0, 0x001F, AV_PIX_FMT_RGB565},
      {0x7C00, 0x03E0, 0x001F, AV_PIX_FMT_RGB555},
      {0x001F, 0x07E0, 0xF800, AV_PIX_FMT_BGR565},
      {0x001F, 0x03E0, 0x7C00, AV_PIX_FMT_BGR555},
  };
  for (const Known& k : kKnown) {
    // All three masks must match exactly; a 32-bit surface, for one, finds no entry and Start then
    // refuses.
    if (k.red == m.red && k.green == m.green && k.blue == m.blue) return k.format;
  }
  return AV_PIX_FMT_NONE;
}

// The FFmpeg sample format of an interleaved SDL audio format in the
// machine's byte order.
AVSampleFormat soundFormatOf(uint16_t sdlFormat) {
  switch (sdlFormat) {
    case AUDIO_U8:
      return AV_SAMPLE_FMT_U8;
    case AUDIO_S16SYS:
      return AV_SAMPLE_FMT_S16;
    case AUDIO_S32SYS:
      return AV_SAMPLE_FMT_S32;
    case AUDIO_F32SYS:
      return AV_SAMPLE_FMT_FLT;
    default:
      return AV_SAMPLE_FMT_NONE;
  }
}

bool isMpegPicture(AVCodecID id) { return id == AV_CODEC_ID_MPEG1VIDEO || id == AV_CODEC_ID_MPEG2VIDEO; }
bool isMpegSound(AVCodecID id) { return id == AV_CODEC_ID_MP1 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3; }

// For example, a stamp of 180000 in units of 1/90000 second gives 2000 ms.
int64_t toMs(int64_t timestamp, AVRational timeBase) { return av_rescale_q(timestamp, timeBase, AVRational{1, 1000}); }

}  // namespace

MpegDecoder::MpegDecoder() = default;

MpegDecoder::~MpegDecoder() {
  // The thread reads through format_ and the codecs, so it must be joined before Close frees them.
  Stop();
  Close();
}

// Works on a half-opened file too, as Open uses it on its failure paths. Closing the input also
// sets format_ back to null. The thread must not be running.
void MpegDecoder::Close() {
  video_.reset();
  audio_.reset();
  avformat_close_input(&format_);
}

bool MpegDecoder::Open(const std::string& path) {
  Stop();
  Close();
  QuietenMediaLibraries();
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  av_dict_set(&options, "format_whitelist", "mpeg,mpegvideo", 0);
  int opened = avformat_open_input(&format_, path.c_str(), nullptr, &options);
  // The open call leaves the options it did not use in the dictionary, so it is freed whether or
  // not the file opened.
  av_dict_free(&options);
  if (opened < 0) {
    format_ = nullptr;
    return false;
  }
  if (avformat_find_stream_info(format_, nullptr) < 0) {
    Close();
    return false;
  }
  auto openStream = [this](AVMediaType type, bool (*wanted)(AVCodecID)) -> std::unique_ptr<Stream> {
    const AVCodec* codec = nullptr;
    int index = av_find_best_stream(format_, type, -1, -1, &codec, 0);
    // The codec is checked before anything is allocated for it, so a stream of another kind is
    // never opened. Later failures return null too, and the unique_ptr frees what was made.
    if (index < 0 || !codec || !wanted(codec->id)) return nullptr;
    auto stream = std::make_unique<Stream>();
    stream->index = index;
    stream->timeBase = format_->streams[index]->time_base;
    stream->codec = avcodec_alloc_context3(codec);
    if (!stream->codec || avcodec_parameters_to_context(stream->codec, format_->streams[index]->codecpar) < 0) {
      return nullptr;
    }
    // One decoding thread: ours.
    stream->codec->thread_count = 1;
    if (avcodec_open2(stream->codec, codec, nullptr) < 0) return nullptr;
    return stream;
  };
  video_ = openStream(AVMEDIA_TYPE_VIDEO, isMpegPicture);
  if (!video_) {
    Close();
    return false;
  }
  // A missing or unusable sound stream is no failure; audio_ stays null and the film plays silent.
  audio_ = openStream(AVMEDIA_TYPE_AUDIO, isMpegSound);
  const AVCodecParameters* picture = format_->streams[video_->index]->codecpar;
  width_ = picture->width;
  height_ = picture->height;
  // Tests the size the file states. DeliverPicture tests each decoded picture again, since it can
  // differ.
  if (width_ <= 0 || height_ <= 0 || width_ > kMaxPictureSide || height_ > kMaxPictureSide) {
    Close();
    return false;
  }
  AVRational rate = format_->streams[video_->index]->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = format_->streams[video_->index]->r_frame_rate;
  // Whole milliseconds per picture: 25/1 gives 40 and 30000/1001 gives 33. Without a usable rate
  // it is 40. The lower bound of 1 keeps due times moving forward when this step is used.
  frameMs_ = rate.num > 0 && rate.den > 0 ? std::clamp<int64_t>(1000 * int64_t(rate.den) / rate.num, 1, 1000) : 40;
  finished_ = false;
  return true;
}

bool MpegDecoder::Start(const VideoPixelMasks& masks, VideoAudioQueue* sound) {
  // With the thread already there, the call succeeds but the new masks and queue are ignored; Stop
  // has to come first for them to count.
  if (!format_ || IsRunning()) return format_ != nullptr;
  converters_ = std::make_unique<Converters>();
  converters_->pictureFormat = pictureFormatOf(masks);
  if (converters_->pictureFormat == AV_PIX_FMT_NONE) return false;
  sound_ = nullptr;
  if (sound && audio_) {
    converters_->soundFormat = soundFormatOf(sound->Format().format);
    // Only the pointer is kept, so the queue must outlive the thread.
    if (converters_->soundFormat != AV_SAMPLE_FMT_NONE) sound_ = sound;
  }
  finished_ = false;
  // A fresh hand-off for each start, because Stop closes the old one; a pointer taken from Handoff
  // earlier is no longer valid. It must be in place before the thread is created, which uses it at
  // once.
  handoff_ = std::make_unique<FrameHandoff>();
  thread_ = std::thread(&MpegDecoder::Run, this);
  return true;
}

void MpegDecoder::Stop() {
  // A thread that ended by itself is still joinable, so IsRunning stays true after the film
  // finishes until this join.
  if (!thread_.joinable()) return;
  // Closing comes before joining: the thread may be waiting for its picture to be shown, and the
  // join would then never return.
  handoff_->Close();
  thread_.join();
}

void MpegDecoder::Rewind() {
  Stop();
  if (format_) SeekToStart();
  // Together with the -1 below, this makes the next Run time its first picture at 0.
  timedThisPass_ = false;
  lastDueMs_ = -1;
  finished_ = false;
}

// Tries a jump to byte 0 first, then a seek by timestamp. Used by Rewind once the thread is
// stopped and by the thread itself when looping, so the two never share format_.
bool MpegDecoder::SeekToStart() {
  bool moved = av_seek_frame(format_, -1, 0, AVSEEK_FLAG_BYTE) >= 0 ||
               avformat_seek_file(format_, -1, INT64_MIN, 0, INT64_MAX, 0) >= 0;
  for (Stream* stream : {video_.get(), audio_.get()}) {
    // Drops what the decoders still hold from before the jump, which would otherwise come out
    // among the first pictures.
    if (stream) avcodec_flush_buffers(stream->codec);
  }
  return moved;
}

void MpegDecoder::Run() {
  AVPacket* packet = av_packet_alloc();
  // After a plain Stop the due times go on from the last one: with 2000 ms due last and 40 ms a
  // picture, the base is 2040.
  int64_t loopBaseMs = lastDueMs_ < 0 ? 0 : lastDueMs_ + frameMs_;
  picturesThisPass_ = 0;
  // Without a packet the loop is skipped, and the film still counts as finished below.
  bool going = packet != nullptr;
  while (going && !handoff_->IsClosed()) {
    if (av_read_frame(format_, packet) >= 0) {
      if (packet->stream_index == video_->index) {
        // False when the hand-off refused the picture or no frame could be allocated; either ends
        // the thread. The result for sound is ignored.
        going = DecodePacket(*video_, packet, loopBaseMs);
      } else if (audio_ && packet->stream_index == audio_->index) {
        DecodePacket(*audio_, packet, loopBaseMs);
      }
      // The packet is reused for each read, so its data must be released every time.
      av_packet_unref(packet);
      continue;
    }
    // The end of the file, or damage the demuxer cannot read past: what the
    // decoders still hold comes out, then the film ends or starts again.
    going = DecodePacket(*video_, nullptr, loopBaseMs);
    if (audio_) DecodePacket(*audio_, nullptr, loopBaseMs);
    // A pass that showed no picture would loop for ever doing nothing.
    if (!going || !loop_.load() || picturesThisPass_ == 0 || !SeekToStart()) break;
    timedThisPass_ = false;
    // Due times keep rising across loops, so the main thread's clock need not restart: a last
    // picture due at 9960 ms with a 40 ms step puts the next pass at 10000.
    loopBaseMs = lastDueMs_ + frameMs_;
    picturesThisPass_ = 0;
  }
  av_packet_free(&packet);
  // Set only when the film ended by itself, not when Stop closed the hand-off. The release pairs
  // with the acquire in IsFinished.
  if (!handoff_->IsClosed()) finished_.store(true, std::memory_order_release);
}

// Hands one packet to the decoder and takes out whatever frames are ready, which may be none or
// several. A null packet drains the frames still held back at the end of a pass.
bool MpegDecoder::DecodePacket(Stream& stream, const AVPacket* packet, int64_t& loopBaseMs) {
  // Damaged packets are refused by the decoder and skipped.
  if (avcodec_send_packet(stream.codec, packet) < 0 && packet) return true;
  AVFrame* frame = av_frame_alloc();
  if (!frame) return false;
  bool going = true;
  while (going && avcodec_receive_frame(stream.codec, frame) >= 0) {
    if (&stream == video_.get()) {
      going = DeliverPicture(frame, loopBaseMs);
    } else if (sound_) {
      DeliverSound(frame);
    }
    av_frame_unref(frame);
  }
  av_frame_free(&frame);
  // Draining leaves the decoder at its end; it takes packets again once
  // flushed.
  if (!packet) avcodec_flush_buffers(stream.codec);
  return going;
}

// Returns true for a picture it has to skip, so decoding goes on; only the hand-off's answer can
// stop it.
bool MpegDecoder::DeliverPicture(const AVFrame* frame, int64_t loopBaseMs) {
  if (frame->width <= 0 || frame->height <= 0 || frame->width > kMaxPictureSide || frame->height > kMaxPictureSide ||
      frame->format < 0) {
    return true;
  }
  Converters& c = *converters_;
  // The scaler is reused while size and format stay the same and replaced when they change. Source
  // and target sizes are equal, so only the pixel format is converted.
  c.scaler = sws_getCachedContext(c.scaler, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                  frame->height, c.pictureFormat, SWS_POINT, nullptr, nullptr, nullptr);
  if (!c.scaler) return true;
  uint16_t* pixels = handoff_->Prepare(frame->width, frame->height);
  uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels), nullptr, nullptr, nullptr};
  // The hand-off's stride counts 16-bit pixels, while the scaler wants bytes.
  int strides[4] = {handoff_->Stride() * 2, 0, 0, 0};
  sws_scale(c.scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);

  // The first picture of a pass is due at its start, each later one as far
  // after the one before as their timestamps are apart (at most
  // kMaxPictureStepMs), and none earlier than the one before.
  int64_t pts = frame->best_effort_timestamp;
  int64_t due;
  if (pts == AV_NOPTS_VALUE) {
    due = lastDueMs_ < 0 ? loopBaseMs : lastDueMs_ + frameMs_;
  } else {
    int64_t ms = toMs(pts, video_->timeBase);
    if (!timedThisPass_) {
      // The file's own stamps need not start at zero, so the first one only sets the reference for
      // those after it.
      due = loopBaseMs;
    } else if (int64_t step = ms - lastPtsMs_; step >= -kMaxPictureStepMs && step <= kMaxPictureStepMs) {
      // Counts from the unheld time, so that one held-back picture does not shift the rest. If a
      // picture timed at 1000 is followed by steps of -20 and +60, the times are 980, held to
      // 1000, and then 1040.
      due = lastTimedDueMs_ + step;
    } else {
      // With stamps 1000, 1040, 9000 and 9040 and a 40 ms picture, the third steps 7960 and comes
      // 40 ms after the second instead. The fourth is measured from 9000, so normal spacing
      // returns at once.
      due = lastTimedDueMs_ + frameMs_;
    }
    timedThisPass_ = true;
    lastPtsMs_ = ms;
    lastTimedDueMs_ = due;
  }
  if (due < lastDueMs_) due = lastDueMs_;
  // The hand-off's pacing depends on this never going down, and Run builds the next pass's base on
  // it.
  lastDueMs_ = due;
  ++picturesThisPass_;
  return handoff_->Offer(due);
}

// Sound is pushed in the order it is decoded; its timestamps are not looked at.
void MpegDecoder::DeliverSound(const AVFrame* frame) {
  Converters& c = *converters_;
  const VideoAudioFormat& out = sound_->Format();
  bool sameInput = c.inRate == frame->sample_rate && c.inFormat == frame->format &&
                   av_channel_layout_compare(&c.inLayout, &frame->ch_layout) == 0;
  if (!sameInput) {
    // The old resampler and layout go before new ones are made, and the new input is noted even if
    // setup fails, so the same input is not tried again.
    swr_free(&c.resampler);
    av_channel_layout_uninit(&c.inLayout);
    c.inRate = frame->sample_rate;
    c.inFormat = frame->format;
    c.resamplerFailed = av_channel_layout_copy(&c.inLayout, &frame->ch_layout) < 0;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, out.channels);
    if (!c.resamplerFailed) {
      c.resamplerFailed =
          swr_alloc_set_opts2(&c.resampler, &outLayout, c.soundFormat, out.rate, &c.inLayout,
                              AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
          swr_init(c.resampler) < 0;
    }
    av_channel_layout_uninit(&outLayout);
  }
  if (c.resamplerFailed || !c.resampler) return;
  // An upper bound that includes samples the resampler still holds from earlier calls, so the
  // buffer has room for the whole result.
  int room = swr_get_out_samples(c.resampler, frame->nb_samples);
  if (room <= 0) return;
  const size_t frameBytes = size_t(out.FrameBytes());
  c.soundBuffer.resize(size_t(room) * frameBytes);
  uint8_t* planes[1] = {c.soundBuffer.data()};
  int made = swr_convert(c.resampler, planes, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  // The count is in samples per channel, so it is multiplied by the size of one sample for all
  // channels: 1152 samples at 4 bytes (16-bit stereo) are 4608 bytes. Only what was made is
  // queued, not the whole buffer.
  if (made > 0) sound_->Push({c.soundBuffer.data(), size_t(made) * frameBytes});
}
