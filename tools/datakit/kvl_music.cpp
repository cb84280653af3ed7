// KVL's one song of its own: a short standard MIDI file of a few long
// notes, which the music tests name in a player's play list.
#include "tools/datakit/kvl_kit.h"
#include "zanthe/byte_io.h"

#include <cstdint>
#include <vector>

namespace datakit::kvl {
namespace {

constexpr uint16_t kTicksPerBeat = 96;
// Slow enough that the song still plays while a test looks at it.
constexpr uint32_t kMicrosecondsPerBeat = 1500000;
constexpr uint8_t kBeatsPerNote = 4;

// A delta time as MIDI writes it: seven bits a byte, most significant
// first, every byte but the last with its top bit set.
void deltaTime(ByteWriter& out, uint32_t ticks) {
  uint8_t groups[5];
  int count = 0;
  do {
    groups[count++] = static_cast<uint8_t>(ticks & 0x7F);
    ticks >>= 7;
  } while (ticks != 0);
  while (count > 1) out.u8(static_cast<uint8_t>(groups[--count] | 0x80));
  out.u8(groups[0]);
}

std::vector<uint8_t> tune() {
  ByteWriter track;
  deltaTime(track, 0);  // tempo
  track.u8(0xFF);
  track.u8(0x51);
  track.u8(3);
  track.u8(static_cast<uint8_t>(kMicrosecondsPerBeat >> 16));
  track.u8(static_cast<uint8_t>(kMicrosecondsPerBeat >> 8));
  track.u8(static_cast<uint8_t>(kMicrosecondsPerBeat));
  deltaTime(track, 0);  // piano on channel 1
  track.u8(0xC0);
  track.u8(0);
  for (uint8_t note : {60, 64, 67, 72}) {
    deltaTime(track, 0);
    track.u8(0x90);
    track.u8(note);
    track.u8(96);
    deltaTime(track, uint32_t{kTicksPerBeat} * kBeatsPerNote);
    track.u8(0x80);
    track.u8(note);
    track.u8(64);
  }
  deltaTime(track, 0);  // end of track
  track.u8(0xFF);
  track.u8(0x2F);
  track.u8(0);

  ByteWriter file;
  file.bytes("MThd", 4);
  file.u32be(6);
  file.u16be(0);  // format 0: a single track
  file.u16be(1);  // tracks
  file.u16be(kTicksPerBeat);
  file.bytes("MTrk", 4);
  file.u32be(static_cast<uint32_t>(track.data().size()));
  file.bytes(track.data());
  return file.take();
}

void writeKvlMusic(Kit& kit) { kit.write("kvl/music/tune.mid", tune()); }
DATAKIT_STEP(24, writeKvlMusic);

}  // namespace
}  // namespace datakit::kvl
