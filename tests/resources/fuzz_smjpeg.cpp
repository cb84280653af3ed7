// Fuzz target: arbitrary bytes as a motion-JPEG video. The container must be
// refused or walked safely, every frame decoded or refused, and a player
// run over the file (play, advance on a clock, seek, redraw, rewind) must
// never crash or hang.
#include "game/resources/jpeg_frame.h"
#include "game/resources/mjpeg_video.h"
#include "game/resources/smjpeg_file.h"
#include "game/shell/timing.h"
#include "zanthe/zanthe.h"

#include <SDL.h>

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
  SmjpegChunk chunk;
  int frames = 0;
  for (size_t at = file.DataStart(), next; file.ChunkAt(at, chunk, next) && frames < 16; at = next) {
    if (chunk.type == SmjpegChunk::kVideo) {
      DrawJpegFrame(chunk.data, target, -5, 3, SmjpegHeader::kMaxFrameSide);
      ++frames;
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
