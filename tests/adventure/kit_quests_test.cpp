// The errands of the kit's map "quests.qzm" as its player runs them,
// walking the heroes with the mouse: the seer whose artifact the hero
// carries rewards it at once, the other is taken on, and the quest log
// then lists only the open one; the gate stays shut until the key giver
// of its colour was visited; the shrouding object hides the land from the
// computer; the captive joins the first player and brings the first seer
// its artifact.
#include "game/adventure/adventure_map_window.h"
#include "game/heroes/artifact_tables.h"
#include "game/popups/quest_log_window.h"
#include "game/shell/format.h"
#include "game/state/map_data.h"
#include "game/state/map_records.h"
#include "game/state/quest_texts.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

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
  // The entrance of the kind nearest the first hero.
  mapPoint nearest(int kind) {
    mapPoint best = mapPoint::None();
    int bestDistance = INT_MAX;
    for (int y = 0; y < g().map.size; ++y) {
      for (int x = 0; x < g().map.size; ++x) {
        const mapCell& cell = *g().map.CellAt(x, y, 0);
        if (cell.kind != kind || !cell.HasFlag(kCellEntrance)) continue;
        const int dx = x - visitor->placement.x, dy = y - visitor->placement.y;
        if (dx * dx + dy * dy < bestDistance) {
          bestDistance = dx * dx + dy * dy;
          best = mapPoint::Pack(x, y, 0);
        }
      }
    }
    return best;
  }
  const mapCell& cellAt(mapPoint where) { return *g().map.CellAt(where.x(), where.y(), where.level()); }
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
    // The view centred on the hero, which sees around it, so that the
    // click finds the object.
    g().RevealArea(beside.x(), beside.y(), 0, 0, 3, false);
    manager->viewPos = mapPoint::Pack(beside.x() - 9, beside.y() - 8, 0);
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

TEST_F(KitQuests, TheGateOpensOnlyOnceTheKeyGiverOfItsColourWasVisited) {
  const mapPoint gate = nearest(9);
  const mapPoint giver = nearest(10);
  ASSERT_FALSE(gate.IsNone());
  ASSERT_FALSE(giver.IsNone());
  const int colour = cellAt(gate).subtype;
  ASSERT_EQ(cellAt(giver).subtype, colour);
  ASSERT_EQ(g().subtypeVisitBits[colour], 0);

  answer();
  visitFromBeside(gate);
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(18)}));
  EXPECT_EQ(cellAt(gate).kind, 9) << "shut without the key";

  answer();
  visitFromBeside(giver);
  EXPECT_EQ(texts().back(), AdventureEventText(19));
  EXPECT_EQ(g().subtypeVisitBits[colour], 1);

  answer();
  visitFromBeside(gate);
  EXPECT_EQ(texts().back(), AdventureEventText(17));
  EXPECT_NE(cellAt(gate).kind, 9) << "opened";
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(KitQuests, TheShroudingObjectHidesTheLandAroundItFromTheComputer) {
  const mapPoint object = nearest(15);
  ASSERT_FALSE(object.IsNone());
  *GetShroudCell(object.x(), object.y(), 0) |= 2;
  answer();
  visitFromBeside(object);
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(31)}));
  EXPECT_EQ(GetShroudBits(object.x(), object.y(), 0) & 3, 1) << "the first player sees it, the computer no more";
  EXPECT_EQ(cellAt(object).kind, 15);
}

TEST_F(KitQuests, TheCaptiveJoinsTheFirstPlayerWhereThePrisonStood) {
  const mapPoint prison = nearest(62);
  ASSERT_FALSE(prison.IsNone());
  const int captive = static_cast<int>(cellAt(prison).value);
  ASSERT_TRUE(IsValidHeroId(captive));
  ASSERT_EQ(g().heroOwner[captive], 65);
  const int heroesBefore = g().players[0].heroCount;
  EXPECT_EQ(heroesBefore, 3) << "the first player's three heroes: the freed one comes fourth in the list";
  answer();
  visitFromBeside(prison);
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(102)}));
  const hero& freed = g().heroes[captive];
  EXPECT_EQ(freed.owner, 0);
  EXPECT_EQ(g().players[0].heroCount, heroesBefore + 1);
  EXPECT_EQ(g().players[0].heroes[heroesBefore], captive);
  EXPECT_EQ(freed.placement.x, prison.x());
  EXPECT_EQ(freed.placement.y, prison.y());
  EXPECT_EQ(cellAt(prison).kind, kObjectHero);
  EXPECT_FALSE(freed.HasArtifact(20)) << "nobody on the map carries the second seer's artifact";
}

// The way the process test plays the errands, walk by walk from the
// map's second hero: beside the prison two rows below it, the captive
// freed; the freed hero, who carries the first seer's artifact, below
// each seer's door in turn. The first quest is done, the second taken.
TEST_F(KitQuests, TheFreedCaptiveBringsTheFirstSeerItsArtifactAndTakesTheSecondQuest) {
  ASSERT_TRUE(LoadSeerHutTable());
  ASSERT_EQ(g().players[0].heroCount, 3);
  heroId = g().players[0].heroes[1];
  visitor = &g().heroes[heroId];
  manager->SetCurrentHero(heroId, false, false, true);
  const int x = visitor->placement.x, y = visitor->placement.y;
  ASSERT_EQ(cellAt(mapPoint::Pack(x, y + 2, 0)).kind, 62);
  walkTo(mapPoint::Pack(x + 1, y + 2, 0));
  answer();
  walkTo(mapPoint::Pack(x, y + 2, 0));
  ASSERT_EQ(g().players[0].heroCount, 4);
  heroId = g().players[0].heroes[3];
  visitor = &g().heroes[heroId];
  ASSERT_EQ(visitor->placement.x, x);
  ASSERT_EQ(visitor->placement.y, y + 2);
  manager->SetCurrentHero(heroId, false, false, true);
  const int before = gold();
  walkTo(mapPoint::Pack(x + 3, y + 3, 0));
  answer();
  answer();
  walkTo(mapPoint::Pack(x + 3, y + 2, 0));
  EXPECT_EQ(gold(), before + 1000);
  EXPECT_EQ(visitor->placement.x, x + 3) << "the hero stands in the seer's door";
  EXPECT_EQ(visitor->placement.y, y + 2);
  walkTo(mapPoint::Pack(x + 2, y + 6, 0));
  answer();
  answer();
  walkTo(mapPoint::Pack(x + 2, y + 5, 0));
  EXPECT_EQ(screen.Pending(), 0u);
  std::vector<std::string> expected = {AdventureEventText(102)};
  ASSERT_EQ(g().map.quests.size(), 2u);
  for (const questRecord& quest : g().map.quests) {
    expected.push_back(FormatString(QuestText(4, quest.textVariant).c_str(), ArtifactName(quest.artifact)));
    expected.push_back(quest.artifact == 12 ? FormatString(QuestText(3, quest.textVariant).c_str(), ArtifactName(12))
                                            : QuestText(5, quest.textVariant));
  }
  EXPECT_EQ(texts(), expected);
  TQuestLogWindow log;
  log.Fill(0);
  ASSERT_EQ(log.shown.size(), 1u);
  EXPECT_EQ(g().map.quests[static_cast<size_t>(log.shown[0])].artifact, 20);
}

}  // namespace
