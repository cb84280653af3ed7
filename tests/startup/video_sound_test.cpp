// The opening films' sound, heard as a player would hear it: valdremoor
// runs on the kit with SDL's disk audio driver, which writes everything
// the mixer plays to a file, and the studio logo's APCM sound must be
// found in it sample for sample.
#include "game/resources/smjpeg_sound.h"
#include "tests/support/test_support.h"
#include "tests/support/x_window_watcher.h"
#include "tools/datakit/film_sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using namespace testing_support;

namespace {

// The film's sound in the mixer's format, as the player hands it over.
std::vector<uint8_t> filmSoundForTheMixer(const std::string& path) {
  SmjpegFile film;
  if (!film.Load(path)) return {};
  // The format the sound manager opens the mixer with.
  auto sound = SmjpegSound::Create(film.Header().audio, {22050, AUDIO_S16LSB, 2}, 2);
  if (!sound) return {};
  std::vector<uint8_t> all;
  SmjpegChunk chunk;
  for (size_t at = film.DataStart(), next; film.ChunkAt(at, chunk, next); at = next) {
    if (chunk.type != SmjpegChunk::kAudio) continue;
    std::vector<uint8_t> part = sound->Convert(chunk.data);
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// Whether any of the runs lies whole in the captured sound. A run is short
// enough to fit between two gaps, should a busy machine let the mixer run
// dry for a moment.
bool holdsARun(const std::vector<uint8_t>& captured, const std::vector<std::vector<uint8_t>>& runs) {
  return std::any_of(runs.begin(), runs.end(), [&](const std::vector<uint8_t>& run) {
    return std::search(captured.begin(), captured.end(), run.begin(), run.end()) != captured.end();
  });
}

TEST(StartupSound, TheStudioLogoPlaysItsApcmSoundThroughTheMixer) {
  const std::string film = datakitDir() + "/valdremoor/data/video/" + datakit::kApcmFilm + ".mjpg";
  const std::vector<uint8_t> expected = filmSoundForTheMixer(film);
  ASSERT_EQ(expected.size(), size_t(22050 * 4)) << "one second of 16-bit stereo";
  // Runs of 1,024 sample frames from eight places in the tone.
  std::vector<std::vector<uint8_t>> runs;
  for (size_t frame = 2205; frame + 1024 < 22050; frame += 2205) {
    runs.emplace_back(expected.begin() + frame * 4, expected.begin() + (frame + 1024) * 4);
  }

  TempDir home;
  ProcessOptions options;
  const std::string captured = home.path() + "/mixer.raw";
  options.setEnv["HOME"] = home.path();
  options.setEnv["VALDREMOOR_DATA"] = datakitDir() + "/valdremoor";
  options.setEnv["SDL_AUDIODRIVER"] = "disk";
  options.setEnv["SDL_DISKAUDIOFILE"] = captured;
  // Under AddressSanitizer: the X server's GL driver, unloaded at exit,
  // leaves blocks that cannot be told from a leak of ours.
  options.setEnv["ASAN_OPTIONS"] = "detect_leaks=0";
  options.unsetEnv = {"SDL_VIDEODRIVER"};
  options.timeoutSeconds = 90;
  PrivateXServer server("1024x768x24");
  if (server.display().empty()) GTEST_SKIP() << "no X server";
  options.setEnv["DISPLAY"] = server.display();
  XWindowWatcher watcher(server.display());
  ASSERT_TRUE(watcher.ok());
  watcher.onlyProcessesWithHome(home.path());

  ProcessResult result;
  std::atomic<bool> ended{false};
  std::jthread program([&] {
    result = runProcess({binary("valdremoor"), "--nocdrom"}, options);
    ended = true;
  });
  unsigned long window = watcher.waitForWindow("Valdremoor", 30000, [&](unsigned long w) { return watcher.isViewable(w); });
  ASSERT_NE(window, 0u);
  // No key is pressed: the publisher's logo plays to its end, then the
  // studio's.
  bool heard = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!heard && !ended && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    heard = fileExists(captured) && holdsARun(readBytes(captured), runs);
  }
  closeAndAnswer(watcher, "Valdremoor", window, XK_Return, ended, 30000);
  program.join();
  EXPECT_TRUE(heard) << "the logo's decoded sound reached the mixer";
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0) << result.err;
}

}  // namespace
