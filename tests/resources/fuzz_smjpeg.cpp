// Fuzz target: arbitrary bytes as a motion-JPEG video. The container must be
// refused or walked safely, every frame decoded or refused, every sound
// chunk (raw or APCM) converted to the mixer's format or made silent, and a
// player run over the file (play, advance on a clock, seek, redraw, rewind)
// must never crash or hang.
#include "game/resources/jpeg_frame.h"
#include "game/resources/mjpeg_video.h"
#include "game/resources/smjpeg_file.h"
#include "game/resources/smjpeg_sound.h"
#include "game/shell/timing.h"
#include "zanthe/zanthe.h"

#include <SDL.h>

#include <memory>
#include <vector>

const char zanthe_versionbanner[] = "fuzz\n";

namespace {
uint32_t gNow = 1000;
uint32_t fakeTicks() { return gNow; }
void fakeDelay(uint32_t ms) { gNow += ms; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 16, SDL_PIXELFORMAT_RGB565);
  SetShellClock({fakeTicks, fakeDelay});

  SmjpegFile file;
  if (!file.Parse(std::vector<uint8_t>(data, data + size))) return 0;
  // The mixer's format as the game opens it.
  std::unique_ptr<SmjpegSound> sound;
  if (file.Header().hasAudio) sound = SmjpegSound::Create(file.Header().audio, {22050, AUDIO_S16LSB, 2}, 2);
  SmjpegChunk chunk;
  int frames = 0;
  int soundChunks = 0;
  for (size_t at = file.DataStart(), next; file.ChunkAt(at, chunk, next) && frames < 16; at = next) {
    if (chunk.type == SmjpegChunk::kVideo) {
      DrawJpegFrame(chunk.data, target, -5, 3, SmjpegHeader::kMaxFrameSide);
      ++frames;
    } else if (chunk.type == SmjpegChunk::kAudio && sound && soundChunks++ < 64) {
      // About two seconds of 16-bit stereo at most (and what the rate
      // converter held back), however long the chunk.
      if (sound->Convert(chunk.data).size() > size_t(3 * 22050 * 4)) __builtin_trap();
    }
  }

  MJPEG_video player;
  if (!player.OpenBytes(std::vector<uint8_t>(data, data + size))) __builtin_trap();  // parsed above, so it opens
  player.SetTarget(10, -4, target);
  player.SetLoop(true);
  player.Play();
  for (int step = 0; step < 20; ++step) {
    gNow += 37;
    player.Advance();
  }
  player.SeekToFrame(player.FrameCount() / 2 + 1);
  player.Redraw();
  player.Rewind();
  player.SeekToFrame(3);
  player.Stop();
  return 0;
}
