// The MP3 music in mp3/: short generated chords, one track per terrain
// music name, four combat tracks and the three the computer player's turns
// play, encoded with libavcodec's MP3 encoder
// as a plain stream of MP3 frames.
#include "tools/datakit/datakit.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace datakit {
namespace {

constexpr int kRate = 22050;
constexpr int kSeconds = 2;

// Gives the encoder's packets to out; a null frame drains it.
void drain(AVCodecContext* context, AVFrame* frame, AVPacket* packet, std::vector<uint8_t>& out) {
  if (avcodec_send_frame(context, frame) < 0) throw std::runtime_error("the MP3 encoder refused a frame");
  while (avcodec_receive_packet(context, packet) == 0) {
    out.insert(out.end(), packet->data, packet->data + packet->size);
    av_packet_unref(packet);
  }
}

std::vector<uint8_t> encodeChord(double root) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP3);
  if (!codec) throw std::runtime_error("no MP3 encoder in libavcodec");
  AVCodecContext* context = avcodec_alloc_context3(codec);
  context->sample_rate = kRate;
  context->bit_rate = 32000;
  context->sample_fmt = AV_SAMPLE_FMT_S16P;
  av_channel_layout_default(&context->ch_layout, 1);
  if (avcodec_open2(context, codec, nullptr) < 0) throw std::runtime_error("the MP3 encoder would not open");
  AVFrame* frame = av_frame_alloc();
  frame->nb_samples = context->frame_size;
  frame->format = context->sample_fmt;
  av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
  av_frame_get_buffer(frame, 0);
  AVPacket* packet = av_packet_alloc();
  std::vector<uint8_t> out;
  const int total = kRate * kSeconds;
  for (int start = 0; start < total; start += context->frame_size) {
    av_frame_make_writable(frame);
    auto* samples = reinterpret_cast<int16_t*>(frame->data[0]);
    for (int i = 0; i < context->frame_size; ++i) {
      double t = double(start + i) / kRate;
      double value = start + i < total ? (std::sin(2 * M_PI * root * t) + std::sin(2 * M_PI * root * 1.25 * t) +
                                          std::sin(2 * M_PI * root * 1.5 * t)) / 3
                                       : 0;
      samples[i] = static_cast<int16_t>(std::lround(value * 8000));
    }
    frame->pts = start;
    drain(context, frame, packet, out);
  }
  drain(context, nullptr, packet, out);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&context);
  return out;
}

void writeMusic(Kit& kit) {
  const char* const tracks[] = {"water", "grass", "snow",     "swamp",    "lava",     "sand",    "dirt",
                                "rough", "underground", "combat01", "combat02", "combat03", "combat04",
                                "aitheme0", "aitheme1", "aitheme2", "MainMenu",
                                // The towns' tracks, by town type.
                                "CstleTown", "Rampart", "TowerTown", "InfernoTown", "necroTown", "dungeon",
                                "StrongHold", "FortressTown",
                                // The results of a battle.
                                "win battle", "losecombat", "defend castle", "retreat battle",
                                "surrender battle", "losecastle"};
  double root = 196;
  for (const char* track : tracks) {
    kit.write(std::string("valdremoor/mp3/") + track + ".mp3", encodeChord(root));
    root *= 1.06;
  }
}
DATAKIT_STEP(160, writeMusic);

// The music of a won scenario, before the high-score list.
void writeWinScenarioMusic(Kit& kit) { kit.write("valdremoor/mp3/Win Scenario.mp3", encodeChord(262)); }
DATAKIT_STEP(161, writeWinScenarioMusic);

// The campaigns' themes, played while a briefing is open.
void writeCampaignThemes(Kit& kit) {
  double root = 220;
  for (const char* track : {"GoodTheme", "NeutralTheme", "EvilTheme", "SecretTheme"}) {
    kit.write(std::string("valdremoor/mp3/") + track + ".mp3", encodeChord(root));
    root *= 1.12;
  }
}
DATAKIT_STEP(162, writeCampaignThemes);

}  // namespace
}  // namespace datakit
