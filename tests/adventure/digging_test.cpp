// Digging for the grail with the current hero: the refusals (a step taken
// today, a full pack, water, a covered cell) for a human and for a
// computer, the grail found, a second dig at the same cell and a grail
// that does not fit into the pack.
#include "game/heroes/artifact_tables.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "tests/adventure/hero_walk_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

constexpr uint32_t kNoTarget = 0xFFFFFF;
constexpr int kGrail = 2;

class Digging : public HeroWalkWorld {
 protected:
  void SetUp() override {
    HeroWalkWorld::SetUp();
    walker->maxMovement = walker->movementLeft = 1500;
    digger = &placeHero(1, 1, 14, 14);
    digger->maxMovement = digger->movementLeft = 1500;
    g().grailX = 10;
    g().grailY = 10;
    g().grailLevel = 0;
    g().grailBuried = 1;
  }
  // The holes dug at the cell.
  int holesAt(int x, int y) {
    int holes = 0;
    for (const mapObject& object : g().map.objects) {
      const objectTemplate* shape = object.GetTemplate();
      if (shape && shape->kind == kObjectHole && object.x == x && object.y == y) ++holes;
    }
    return holes;
  }
  // The player's hero digs; a human's requesters are each answered with OK.
  void dig(int playerIndex, int requesters) {
    selectPlayer(playerIndex);
    manager->SetCurrentHero(playerIndex == 0 ? 0 : 1, false, false, false);
    for (int i = 0; i < requesters; ++i) answer();
    manager->DigForArtifact();
  }

  hero* digger = nullptr;
};

// One dig of the table: who digs, what is changed first, the general texts
// shown (a human's), whether a hole is dug and a computer's target dropped.
struct DigCase {
  const char* name;
  int playerIndex;
  std::function<void(hero& h, mapCell& c, game& g)> prepare;
  std::vector<int> texts;
  bool hole;
  bool targetCleared;
};

const DigCase kDigCases[] = {
    {"OneStepTaken", 0, [](hero& h, mapCell&, game&) { h.movementLeft -= 100; }, {57}, false, false},
    {"AFullPackByItsCount", 0, [](hero& h, mapCell&, game&) { h.backpackCount = 64; }, {248}, false, false},
    {"Water", 0, [](hero&, mapCell& c, game&) { c.terrain = kTerrainWater; }, {61}, false, false},
    {"ACoveredCell", 0, [](hero&, mapCell& c, game&) { c.SetFlag(kCellStandable, false); }, {98}, false, false},
    {"AComputerThatMoved", 1, [](hero& h, mapCell&, game&) { h.movementLeft = 10; }, {}, false, true},
    {"AComputerWithAFullPack", 1, [](hero& h, mapCell&, game&) { h.backpackCount = 64; }, {}, false, true},
    {"AComputerOnWater", 1, [](hero&, mapCell& c, game&) { c.terrain = kTerrainWater; }, {}, false, true},
    {"AComputerElsewhere", 1, [](hero&, mapCell&, game&) {}, {}, true, false},
    {"NothingHere", 0, [](hero&, mapCell&, game& g) { g.grailX = 11; }, {60}, true, false},
};

void PrintTo(const DigCase& c, std::ostream* out) { *out << c.name; }

class DigTable : public Digging, public ::testing::WithParamInterface<DigCase> {};

TEST_P(DigTable, EachDigEitherRefusesOrLeavesAHole) {
  const DigCase& c = GetParam();
  hero& who = c.playerIndex == 0 ? *walker : *digger;
  g().players[c.playerIndex].puzzleTarget = mapPoint::Pack(3, 3, 0);
  c.prepare(who, cell(who.placement.x, who.placement.y), g());
  const int movementBefore = who.movementLeft;
  const size_t objectsBefore = g().map.objects.size();
  dig(c.playerIndex, static_cast<int>(c.texts.size()));
  std::vector<std::string> expected;
  for (int entry : c.texts) expected.push_back(GetGeneralText(entry));
  EXPECT_EQ(texts(), expected);
  EXPECT_EQ(holesAt(who.placement.x, who.placement.y), c.hole ? 1 : 0);
  EXPECT_EQ(who.movementLeft, c.hole ? 0 : movementBefore);
  if (!c.hole) {
    EXPECT_EQ(g().map.objects.size(), objectsBefore) << "a refusal changes nothing";
  }
  // A dig reads every puzzle again (no target on this map); a refusal
  // drops only a computer's.
  EXPECT_EQ(g().players[c.playerIndex].puzzleTarget.bits == kNoTarget, c.targetCleared || c.hole);
  EXPECT_EQ(g().grailBuried, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DigTable, ::testing::ValuesIn(kDigCases),
                         [](const ::testing::TestParamInfo<DigCase>& info) { return std::string(info.param.name); });

TEST_F(Digging, TheGrailGoesToTheHeroAndEveryPlayerReadsThePuzzleAgain) {
  for (int i = 0; i < kPlayerCount; ++i) g().players[i].puzzleTarget = mapPoint::Pack(3, 3, 0);
  dig(0, 2);
  ASSERT_EQ(shown.size(), 2u);
  // The text ends with the grail's name and a stop; the grail is pictured.
  EXPECT_EQ(shown[0].text, std::string(GetGeneralText(59)) + ArtifactName(kGrail) + ".");
  EXPECT_EQ(shown[0].pictureKind, kPictureArtifact);
  EXPECT_EQ(shown[0].pictureValue, kGrail);
  EXPECT_EQ(shown[1].text, walker->GetArtifactDescription({kGrail, -1}));
  EXPECT_TRUE(walker->HasArtifact(kGrail));
  EXPECT_EQ(gGameEnd.grailFinder, 0);
  EXPECT_EQ(g().grailBuried, 0);
  EXPECT_EQ(holesAt(10, 10), 1);
  EXPECT_EQ(walker->movementLeft, 0);
  EXPECT_EQ(g().players[0].puzzleTarget.bits, kNoTarget) << "no grail left to look for";
  EXPECT_EQ(g().players[1].puzzleTarget.bits, kNoTarget);
  EXPECT_EQ(g().players[2].puzzleTarget, mapPoint::Pack(3, 3, 0)) << "out of the game: not read again";

  // The next day the hero digs in the same place: the hole it left decides
  // the cell now, which is no longer clear land.
  walker->movementLeft = walker->maxMovement;
  shown.clear();
  dig(0, 1);
  EXPECT_EQ(texts(), std::vector<std::string>{GetGeneralText(98)});
  EXPECT_EQ(holesAt(10, 10), 1);
  EXPECT_EQ(walker->movementLeft, walker->maxMovement);
}

TEST_F(Digging, AGrailThatDoesNotFitStaysBuried) {
  for (int i = 0; i < 64; ++i) walker->backpack[i] = {10 + i % 50, -1};
  walker->backpackCount = 63;  // the stored count is not full
  dig(0, 1);
  EXPECT_EQ(texts(), std::vector<std::string>{GetGeneralText(58)});
  EXPECT_EQ(g().grailBuried, 1);
  EXPECT_EQ(gGameEnd.grailFinder, -1);
  EXPECT_FALSE(walker->HasArtifact(kGrail));
  EXPECT_EQ(holesAt(10, 10), 1);
  EXPECT_EQ(walker->movementLeft, 0);
}

}  // namespace
