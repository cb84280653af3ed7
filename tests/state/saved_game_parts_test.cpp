// The saved-game fuzz target's seeds: the parts of the kit's whole saves
// (fixtures/saved_games/kit-*), each as its writer writes it, after its
// selector. The parts of a save written one after the other are the whole
// save; each seed reads back to the same bytes, and the seeds damaged in a
// value are refused. VM_UPDATE_GOLDENS=1 writes the seeds again.
#include "game/state/turn_state.h"
#include "tests/state/saved_game_fixture.h"
#include "tests/state/saved_game_parts.h"
#include "zanthe/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace state_testing;
using namespace saved_game_parts;

namespace {

class SavedGameParts : public SavedGameTest {
 protected:
  static std::string fixtures() { return std::getenv("VM_TEST_FIXTURES"); }
  static std::string corpus() { return fixtures() + "/../corpus/fuzz_saved_game_state/"; }

  // The seeds of a whole save: every part but the heroes, and the record
  // of each hero that is not free. Checks that the parts one after the
  // other are the whole save.
  void splitSave(const std::string& name, std::map<std::string, std::vector<uint8_t>>& seeds) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> whole;
    ASSERT_TRUE(readWholeFile(fixtures() + "/saved_games/" + name, whole, kMaxSavedGameBytes)) << name;
    std::string problem;
    ASSERT_TRUE(load(whole, &problem)) << problem;
    std::vector<uint8_t> joined;
    const auto add = [&](uint8_t selector, const std::string& part, bool seed) {
      std::vector<uint8_t> bytes = writtenPart(g(), selector);
      ASSERT_FALSE(bytes.empty()) << part;
      int heroId = -1;
      const size_t shape = partOf(selector, heroId) && partOf(selector, heroId)->sized ? 2 : 0;
      joined.insert(joined.end(), bytes.begin() + static_cast<std::ptrdiff_t>(shape), bytes.end());
      bytes.insert(bytes.begin(), selector);
      if (seed) seeds[name + "-" + part] = std::move(bytes);
    };
    for (size_t i = 0; i < kPartCount; ++i) {
      add(static_cast<uint8_t>(i), kParts[i].name, true);
      if (i != kHeroesAfter) continue;
      for (int id = 0; id < hero::kIds; ++id) {
        add(static_cast<uint8_t>(kHeroSelector + id), "hero-" + std::to_string(id), g().heroOwner[id] != kHeroFree);
      }
    }
    EXPECT_TRUE(joined == whole) << "the parts one after the other are the whole save";
  }

  // Reads a seed into a game of its own as the fuzz target does: true when
  // it is read; then what is written reads back and writes to the same
  // bytes. (The head's human flags are written from the player records,
  // which a head leaves alone, so the first writing need not be the seed.)
  static bool readsBack(const std::vector<uint8_t>& seed, bool& sameBytes) {
    const auto world = std::make_unique<game>();
    game* const before = gGame;
    const int current = gTurn.currentPlayerIndex;
    const bool campaign = gIsCampaignGame;
    gGame = world.get();
    ByteReader reader(std::span<const uint8_t>(seed).subspan(1));
    const bool read = readPart(*world, seed[0], reader, nullptr);
    const std::vector<uint8_t> first = writtenPart(*world, seed[0]);
    ByteReader again(first);
    sameBytes = read && reader.remaining() == 0 && !first.empty() && readPart(*world, seed[0], again, nullptr) &&
                again.remaining() == 0 && writtenPart(*world, seed[0]) == first;
    gGame = before;
    gTurn.currentPlayerIndex = current;
    gIsCampaignGame = campaign;
    return read;
  }
};

TEST_F(SavedGameParts, TheKitSavesSplitIntoTheFuzzSeeds) {
  std::map<std::string, std::vector<uint8_t>> seeds;
  for (const char* name : {"kit-small07-save", "kit-quests-save", "kit-small07-campaign-save",
                           "kit-small07-campaign-rules-save"}) {
    ASSERT_NO_FATAL_FAILURE(splitSave(name, seeds));
  }
  // Damaged in a value each: the first cell's terrain -1, the first hero
  // owner 200, a hero's record in the next hero's slot.
  std::map<std::string, std::vector<uint8_t>> refused;
  refused["bad-map-cell-terrain-minus1"] = seeds.at("kit-small07-save-map");
  refused["bad-map-cell-terrain-minus1"][1 + 2] = 0xFF;
  refused["bad-values-hero-owner-200"] = seeds.at("kit-small07-save-values");
  refused["bad-values-hero-owner-200"][1 + 2 + 8] = 200;
  const auto someHero = seeds.lower_bound("kit-small07-save-hero-");
  ASSERT_TRUE(someHero != seeds.end() && someHero->first.starts_with("kit-small07-save-hero-"));
  std::vector<uint8_t> otherSlot = someHero->second;
  otherSlot[0] = static_cast<uint8_t>(kHeroSelector + (otherSlot[0] - kHeroSelector + 1) % hero::kIds);
  refused["bad-hero-record-of-another-slot"] = otherSlot;

  if (const char* update = std::getenv("VM_UPDATE_GOLDENS"); update && std::string(update) == "1") {
    std::filesystem::remove_all(corpus());
    std::filesystem::create_directories(corpus());
    for (const auto* each : {&seeds, &refused}) {
      for (const auto& [file, bytes] : *each) ASSERT_TRUE(writeFileAtomically(corpus() + file, bytes, 0644));
    }
  }
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus())) {
    ++files;
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(seeds.count(file) || refused.count(file)) << file << " is no part of the kit's saves";
  }
  EXPECT_EQ(files, seeds.size() + refused.size());
  for (const auto* each : {&seeds, &refused}) {
    for (const auto& [file, bytes] : *each) {
      SCOPED_TRACE(file);
      std::vector<uint8_t> kept;
      ASSERT_TRUE(readWholeFile(corpus() + file, kept, kMaxSavedGameBytes));
      EXPECT_TRUE(kept == bytes) << "the seed is the part as written now";
      bool sameBytes = false;
      EXPECT_EQ(readsBack(bytes, sameBytes), each == &seeds);
      if (each == &seeds) {
        EXPECT_TRUE(sameBytes);
      }
    }
  }
}

}  // namespace
