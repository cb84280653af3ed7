// What the process tests that play a kit map share.
#include "tests/startup/played_game.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <span>
#include <thread>

#include "game/shell/preferences.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"

namespace testing_support {

void writePlayerPreferences(const std::string& home, const char* name, bool quickCombat) {
  ResetPreferences();
  preferences chosen = gPreferences;
  std::snprintf(chosen.playerName, sizeof chosen.playerName, "%s", name);
  chosen.confirmEndTurn = 0;
  chosen.showRouteFirst = 0;
  chosen.combatSpeed = 2;
  if (quickCombat) chosen.quickCombat = 1;
  ByteWriter writer;
  chosen.write(writer);
  const std::string folder = home + "/.zanthe/valdremoor";
  std::filesystem::create_directories(folder);
  writeBytes(folder + "/qzprefs", writer.data());
}

bool waitFor(const std::function<bool()>& condition, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return condition();
}

void settle(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The heroes of a saved game: the 128 records of 1,064 bytes that follow
// one another with ids 0 to 127.
std::vector<hero> savedHeroes(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::string problem;
  if (!gzipReadFile(path, bytes, size_t{64} << 20, &problem)) {
    ADD_FAILURE() << path << ": " << problem;
    return {};
  }
  // Where the id lies in a record: the byte that tells apart two records
  // whose ids alone differ.
  auto recordOf = [](int id) {
    hero marked;
    marked.id = id;
    ByteWriter writer;
    marked.write(writer);
    return writer.data();
  };
  const std::vector<uint8_t> first = recordOf(1), second = recordOf(2);
  constexpr size_t kRecord = hero::kSavedSize;
  size_t idAt = 0;
  while (idAt < first.size() && idAt < second.size() && first[idAt] == second[idAt]) ++idAt;
  if (first.size() != kRecord || idAt >= kRecord) {
    ADD_FAILURE() << "no id in a hero record";
    return {};
  }
  for (size_t start = 0; start + kRecord * hero::kIds <= bytes.size(); ++start) {
    bool all = true;
    for (int id = 0; id < hero::kIds && all; ++id) all = bytes[start + id * kRecord + idAt] == id;
    if (!all) continue;
    std::vector<hero> heroes(hero::kIds);
    ByteReader reader(std::span<const uint8_t>(bytes).subspan(start, kRecord * hero::kIds));
    for (hero& each : heroes) {
      if (!each.read(reader)) return {};
    }
    return heroes;
  }
  ADD_FAILURE() << path << " holds no hero records";
  return {};
}


}  // namespace testing_support
