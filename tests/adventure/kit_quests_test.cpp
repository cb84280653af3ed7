// The errands of the kit's map "quests.qzm" as its player runs them,
// walking the first hero with the mouse: the seer whose artifact the hero
// carries rewards it at once, the other is taken on, and the quest log
// then lists only the open one.
#include "game/adventure/adventure_map_window.h"
#include "game/popups/quest_log_window.h"
#include "game/state/map_records.h"
#include "game/state/quest_texts.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace adventure_testing;

namespace {

class KitQuests : public KitGame {
 public:
  KitQuests() : KitGame("quests.qzm") {}

  // The entrance of the seer hut asking for the artifact.
  mapPoint seerAsking(int artifact) {
    for (int y = 0; y < g().map.size; ++y) {
      for (int x = 0; x < g().map.size; ++x) {
        const mapCell& cell = *g().map.CellAt(x, y, 0);
        if (cell.kind != 83 || !cell.HasFlag(kCellEntrance) || cell.value >= g().map.quests.size()) continue;
        if (g().map.quests[cell.value].artifact == artifact) return mapPoint::Pack(x, y, 0);
      }
    }
    return mapPoint::None();
  }
  // A free land cell next to the position, for a last walk of one step.
  mapPoint freeNeighbour(mapPoint where) {
    static constexpr int kOffsets[8][2] = {{0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}, {0, -1}, {-1, -1}, {1, -1}};
    for (const auto& offset : kOffsets) {
      const mapCell* cell = g().map.CellAt(where.x() + offset[0], where.y() + offset[1], 0);
      if (cell && cell->IsFreeLand() && cell->objectRefs.empty()) {
        return mapPoint::Pack(where.x() + offset[0], where.y() + offset[1], 0);
      }
    }
    return mapPoint::None();
  }
  // The hero is put down beside the hut (the way there crosses the map's
  // events) and steps in.
  void visitFromBeside(mapPoint seer) {
    const mapPoint beside = freeNeighbour(seer);
    ASSERT_FALSE(beside.IsNone());
    manager->PutCurrentHeroOnMap(false, false);
    visitor->placement.RemoveFromMap();
    visitor->placement.x = static_cast<int16_t>(beside.x());
    visitor->placement.y = static_cast<int16_t>(beside.y());
    visitor->placement.PlaceOnMap(kObjectHero, heroId);
    visitor->movementLeft = visitor->maxMovement = 2000;
    manager->SetCurrentHero(heroId, false, false, true);
    walkTo(seer);
  }
};

TEST_F(KitQuests, OneQuestFinishedAtOnceAndTheOtherTakenLeaveOnlyTheOtherInTheLog) {
  ASSERT_TRUE(LoadSeerHutTable());
  const mapPoint first = seerAsking(12);
  const mapPoint second = seerAsking(20);
  ASSERT_FALSE(first.IsNone());
  ASSERT_FALSE(second.IsNone());
  const size_t firstQuest = g().map.CellAt(first.x(), first.y(), 0)->value;
  const size_t secondQuest = g().map.CellAt(second.x(), second.y(), 0)->value;

  // The hero carries the first seer's artifact: offered, then handed over.
  ASSERT_TRUE(visitor->AddToBackpack(artifactEntry{12, -1}, -1));
  const int before = gold();
  answer();
  answer();
  visitFromBeside(first);
  EXPECT_EQ(g().map.quests[firstQuest].isDone, 1);
  EXPECT_EQ(gold(), before + 1000);
  EXPECT_FALSE(visitor->HasArtifact(12));

  // The second is taken on without its artifact.
  answer();
  answer();
  visitFromBeside(second);
  EXPECT_EQ(g().map.quests[secondQuest].acceptedBy, 1);
  EXPECT_EQ(g().map.quests[secondQuest].isDone, 0);
  EXPECT_EQ(screen.Pending(), 0u);

  TQuestLogWindow log;
  log.Fill(0);
  ASSERT_EQ(log.shown.size(), 1u);
  EXPECT_EQ(static_cast<size_t>(log.shown[0]), secondQuest);
}

}  // namespace
