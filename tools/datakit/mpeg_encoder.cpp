// The kit's MPEG encoder over libavformat, libavcodec and libswscale.
#include "tools/datakit/mpeg_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace datakit {
namespace {

// Turns pictures and optional mono samples into a finished MPEG system stream held in memory.
// encodeMpeg sets up the muxer, opens a Track for each stream and writes the header, then converts
// and encodes one picture at a time, each followed by the sound due up to its end. Both encoders
// are drained before the trailer is written, and only then is the buffer taken out. A failed check
// throws an exception that names the step.
void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("MPEG encoder: ") + what);
}

// One encoder feeding one stream of the muxer.
struct Track {
  // Owned by the track. It stays null for the sound of a silent film, which encodeMpeg tests
  // before using that track.
  AVCodecContext* codec = nullptr;
  // Belongs to the muxer and is freed with it, so the destructor leaves it alone.
  AVStream* stream = nullptr;
  ~Track() { avcodec_free_context(&codec); }

  // Sends a frame (null: the end) and writes every packet that comes out.
  void encode(AVFormatContext* muxer, const AVFrame* frame) {
    check(avcodec_send_frame(codec, frame) >= 0, "send frame");
    AVPacket* packet = av_packet_alloc();
    // One frame may yield no packet or several. The loop normally ends when the encoder wants more
    // input or, after the null frame, has nothing left.
    while (avcodec_receive_packet(codec, packet) >= 0) {
      // The encoder counts in its own time base and the muxer in the stream's. With 1/25 s against
      // 1/90000 s, time 1 becomes 3600.
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The muxer takes over the packet's data and leaves the packet blank, so the loop can use it
      // again.
      check(av_interleaved_write_frame(muxer, packet) >= 0, "write packet");
    }
    av_packet_free(&packet);
  }
};

void openTrack(Track& track, AVFormatContext* muxer, const AVCodec* codec) {
  // Flags must be set before avcodec_open2, and the stream's parameters are copied after it,
  // because opening fills some of them in.
  track.codec->flags |= AV_CODEC_FLAG_BITEXACT;
  if (muxer->oformat->flags & AVFMT_GLOBALHEADER) track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  check(avcodec_open2(track.codec, codec, nullptr) >= 0, "open encoder");
  track.stream = avformat_new_stream(muxer, nullptr);
  check(track.stream != nullptr, "new stream");
  check(avcodec_parameters_from_context(track.stream->codecpar, track.codec) >= 0, "stream parameters");
  // Only a wish: avformat_write_header may choose another time base, which is why encode rescales.
  track.stream->time_base = track.codec->time_base;
}

}  // namespace

std::vector<uint8_t> encodeMpeg(const MpegRecipe& recipe,
                                const std::function<void(int, std::vector<uint8_t>&)>& frameRgb) {
  // The muxer's notes on buffer sizes are of no use to the kit's reader.
  av_log_set_level(AV_LOG_ERROR);
  AVFormatContext* muxer = nullptr;
  check(avformat_alloc_output_context2(&muxer, nullptr, "mpeg", nullptr) >= 0, "muxer");
  muxer->flags |= AVFMT_FLAG_BITEXACT;
  check(avio_open_dyn_buf(&muxer->pb) >= 0, "memory output");

  Track picture;
  const AVCodec* pictureCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG1VIDEO);
  check(pictureCodec != nullptr, "no MPEG-1 encoder");
  picture.codec = avcodec_alloc_context3(pictureCodec);
  picture.codec->width = recipe.width;
  picture.codec->height = recipe.height;
  picture.codec->time_base = {1, recipe.framesPerSecond};
  picture.codec->framerate = {recipe.framesPerSecond, 1};
  picture.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  picture.codec->bit_rate = 600000;
  picture.codec->gop_size = 12;
  // Without B-frames, packets leave the encoder in display order.
  picture.codec->max_b_frames = 0;
  picture.codec->thread_count = 1;
  openTrack(picture, muxer, pictureCodec);

  Track sound;
  if (!recipe.sound.empty()) {
    const AVCodec* soundCodec = avcodec_find_encoder(AV_CODEC_ID_MP2);
    check(soundCodec != nullptr, "no layer II encoder");
    sound.codec = avcodec_alloc_context3(soundCodec);
    sound.codec->sample_fmt = AV_SAMPLE_FMT_S16;
    sound.codec->sample_rate = recipe.soundRate;
    av_channel_layout_default(&sound.codec->ch_layout, 1);
    sound.codec->bit_rate = 64000;
    // One tick per sample, so a sound frame's pts is simply the position of its first sample.
    sound.codec->time_base = {1, recipe.soundRate};
    openTrack(sound, muxer, soundCodec);
  }
  // Both tracks must be open by now, as the header needs all the streams.
  check(avformat_write_header(muxer, nullptr) >= 0, "header");

  AVFrame* yuv = av_frame_alloc();
  yuv->format = AV_PIX_FMT_YUV420P;
  yuv->width = recipe.width;
  yuv->height = recipe.height;
  check(av_frame_get_buffer(yuv, 0) >= 0, "picture buffer");
  SwsContext* toYuv = sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_RGB24, recipe.width, recipe.height,
                                     AV_PIX_FMT_YUV420P, SWS_BICUBIC | SWS_BITEXACT | SWS_ACCURATE_RND, nullptr,
                                     nullptr, nullptr);
  check(toYuv != nullptr, "colour converter");

  AVFrame* samples = nullptr;
  if (sound.codec) {
    samples = av_frame_alloc();
    samples->format = AV_SAMPLE_FMT_S16;
    samples->sample_rate = recipe.soundRate;
    // The encoder sets its frame size when it is opened; for layer II it is 1152 samples.
    samples->nb_samples = sound.codec->frame_size;
    av_channel_layout_default(&samples->ch_layout, 1);
    check(av_frame_get_buffer(samples, 0) >= 0, "sound buffer");
  }
  size_t soundAt = 0;

  std::vector<uint8_t> rgb(size_t(recipe.width) * recipe.height * 3);
  for (int index = 0; index < recipe.frameCount; ++index) {
    frameRgb(index, rgb);
    // The encoder may still hold the previous picture's buffer; this gives the frame a fresh one
    // in that case.
    check(av_frame_make_writable(yuv) >= 0, "writable picture");
    const uint8_t* planes[1] = {rgb.data()};
    int strides[1] = {recipe.width * 3};
    sws_scale(toYuv, planes, strides, 0, recipe.height, yuv->data, yuv->linesize);
    yuv->pts = index;
    picture.encode(muxer, yuv);
    // The sound up to the end of this picture, in whole encoder frames.
    size_t soundUntil = std::min(recipe.sound.size(), size_t(index + 1) * recipe.soundRate / recipe.framesPerSecond);
    // At 22050 Hz and 25 pictures a second, picture 0 ends at sample 882, too early for a frame of
    // 1152; picture 1 ends at 1764 and lets one out. A rest shorter than a frame is not encoded.
    while (samples && soundAt + size_t(samples->nb_samples) <= soundUntil) {
      check(av_frame_make_writable(samples) >= 0, "writable sound");
      std::memcpy(samples->data[0], recipe.sound.data() + soundAt, size_t(samples->nb_samples) * 2);
      samples->pts = static_cast<int64_t>(soundAt);
      sound.encode(muxer, samples);
      soundAt += size_t(samples->nb_samples);
    }
  }
  picture.encode(muxer, nullptr);
  if (sound.codec) sound.encode(muxer, nullptr);
  check(av_write_trailer(muxer) >= 0, "trailer");

  uint8_t* buffer = nullptr;
  // Closes the memory output and hands its buffer over, to be released with av_free. Clearing pb
  // keeps the muxer from pointing at the closed output.
  int size = avio_close_dyn_buf(muxer->pb, &buffer);
  muxer->pb = nullptr;
  std::vector<uint8_t> out(buffer, buffer + std::max(size, 0));
  av_free(buffer);
  sws_freeContext(toYuv);
  av_frame_free(&yuv);
  av_frame_free(&samples);
  avformat_free_context(muxer);
  return out;
}

}  // namespace datakit
