// Fuzz target: arbitrary bytes as a 'plyr' record are read, clamped and
// written back without a crash or stray access; what comes back keeps
// every text ended within its field and every count within the lists.
#include "cards/app/players.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <cstdint>
#include <cstdlib>

const char zanthe_versionbanner[] = "KVL version 1.0";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPlayer player;
  ByteReader in(data, size);
  if (!player.read(in)) return 0;
  if (player.name.size() >= CPlayer::kNameBytes || player.comparisonName.size() >= CPlayer::kNameBytes) std::abort();
  if (player.backgroundName.size() >= CPlayer::kLongTextBytes ||
      player.midiCommandLine.size() >= CPlayer::kLongTextBytes) {
    std::abort();
  }
  if (player.numberOfSongs < 0 || player.numberOfSongs > CPlayer::kMaxSongs) std::abort();
  if (player.playListLength < 0 || player.playListLength > CPlayer::kMaxSongs) std::abort();
  for (int16_t entry : player.playList) {
    if (entry < -1 || entry >= player.numberOfSongs) std::abort();
  }
  for (const std::string& song : player.songNames) {
    if (song.size() >= CPlayer::kLongTextBytes) std::abort();
  }
  ByteWriter out;
  player.write(out);
  if (out.size() != CPlayer::kBytes) std::abort();
  // Once clamped, a record reads back as it was written.
  CPlayer again;
  ByteReader back(out.data());
  if (!again.read(back)) std::abort();
  ByteWriter second;
  again.write(second);
  if (second.data() != out.data()) std::abort();
  return 0;
}
