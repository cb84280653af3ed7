// A saved game of the errands' map with its quests under way (one of the
// kit saves whose parts seed the saved-game fuzz target) loads, and its
// quests come back with who took and who finished them.
// VM_UPDATE_GOLDENS=1 writes the save again from a fresh game.
#include "game/state/map_records.h"
#include "tests/state/saved_game_fixture.h"
#include "zanthe/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

class QuestSaves : public SavedGameTest {};

TEST_F(QuestSaves, TheKitSaveWithQuestsLoadsWithItsQuestsUnderWay) {
  const std::string seed =
      std::string(std::getenv("VM_TEST_FIXTURES")) + "/saved_games/kit-quests-save";
  if (const char* update = std::getenv("VM_UPDATE_GOLDENS"); update && std::string(update) == "1") {
    ASSERT_NO_FATAL_FAILURE(startKitGame("quests.qzm", false));
    ASSERT_GE(g().map.quests.size(), 2u);
    questRecord& finished = g().map.quests[0];
    finished.visitedBy = finished.acceptedBy = 1;
    finished.isDone = 1;
    finished.doneBy = 0;
    questRecord& taken = g().map.quests[1];
    taken.visitedBy = 3;
    taken.acceptedBy = 1;
    const std::vector<uint8_t> bytes = stream(g());
    ASSERT_TRUE(writeFileAtomically(seed, bytes, 0644));
  }
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(readWholeFile(seed, bytes, kMaxSavedGameBytes)) << seed;
  std::string problem;
  ASSERT_TRUE(load(bytes, &problem)) << problem;
  ASSERT_GE(g().map.quests.size(), 2u);
  const questRecord& finished = g().map.quests[0];
  EXPECT_EQ(finished.isDone, 1);
  EXPECT_EQ(finished.doneBy, 0);
  EXPECT_EQ(finished.acceptedBy, 1);
  const questRecord& taken = g().map.quests[1];
  EXPECT_EQ(taken.isDone, 0);
  EXPECT_EQ(taken.doneBy, -1);
  EXPECT_EQ(taken.visitedBy, 3);
  EXPECT_EQ(taken.acceptedBy, 1);
  EXPECT_TRUE(stream(g()) == bytes) << "written again to the same bytes";
}

}  // namespace
