// Fuzz target: arbitrary bytes as "hiscore.dat" laid over the default
// lists. Every name read ends within its field, the lists always write
// back to 2,200 bytes, and what was read reads back the same.
#include "game/menus/high_scores.h"
#include "zanthe/byte_io.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  highScoreManager manager;
  for (highScoreTable& table : manager.tables) {
    for (int row = 0; row < kHighScoreRows; ++row) {
      table[row].playerName = "Player";
      table[row].scenarioName = "Scenario";
      table[row].score = 300 - 10 * row;
    }
  }
  const std::vector<uint8_t> defaults = manager.Image();
  check(manager.LoadImage(std::span<const uint8_t>(data, size)));
  for (const highScoreTable& table : manager.tables) {
    for (const highScoreRow& row : table) {
      check(row.playerName.size() <= static_cast<size_t>(kHighScoreNameLength));
      check(row.scenarioName.size() <= static_cast<size_t>(kHighScoreNameLength));
    }
  }
  const std::vector<uint8_t> image = manager.Image();
  check(image.size() == kHighScoreFileSize);
  // Beyond the file, the defaults stay.
  if (size < kHighScoreFileSize) {
    const size_t firstUntouchedRow = (size + kHighScoreRowSize - 1) / kHighScoreRowSize * kHighScoreRowSize;
    for (size_t i = firstUntouchedRow; i < kHighScoreFileSize; ++i) check(image[i] == defaults[i]);
  }
  highScoreManager again;
  check(again.LoadImage(image));
  check(again.Image() == image);
  return 0;
}
