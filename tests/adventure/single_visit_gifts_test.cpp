// The objects that give something once, visited through the dispatcher:
// what each gives, what it tells a human, the visited bits they set in the
// cell and the team's kind flags, and the morale the graves cost.
#include "game/adventure/objects/visit_handlers.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/hero_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "tests/adventure/visit_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

// Checks one-time gifts by placing a cell with a packed value, queueing the person's answers,
// sending a hero through VisitObject, and then reading back the hero, the player's resources, the
// cell and the shown texts. The answers must be queued before the visit they belong to, because
// visit() queues none. Cells, kind flags and the hero's visited masks carry over from one visit to
// the next within a test, so a test that wants a fresh start resets what it depends on.
class Gifts : public VisitWorld {
 public:
  // The cell and its position are passed separately, so x has to be the column the cell was placed
  // in.
  void visit(mapCell* cell, bool human, int x = 12) { VisitObject(*manager, *visitor, cell, at(x), human); }
  // Eight bits from bit 5 up, one per player: 0b101 means players 0 and 2, which is 5 << 5 = 160
  // in the raw value.
  static uint32_t visitedBits(const mapCell* cell) { return BitsOf(cell->value, 5, 8); }
  // The index is not the object type: type 107 sets entry 10, type 113 entry 12 and type 110 entry
  // 27.
  uint8_t kindFlag(int index) { return g().objectKindFlags[index]; }
};

TEST_F(Gifts, TheDrillMasterSellsAPointOncePerHeroForExactly1000Gold) {
  struct Case {
    const char* what;
    bool human;
    int gold;
    int attack, defence;
    int attackAfter, defenceAfter, goldAfter;
    std::vector<std::string> texts;
  } cases[] = {
      {"999 gold is too little", true, 999, 5, 5, 5, 5, 999, {AdventureEventText(160)}},
      {"1000 gold buys attack", true, 1000, 5, 5, 6, 5, 0, {AdventureEventText(158)}},
      {"a computer with 5 and 5 raises attack", false, 1000, 5, 5, 6, 5, 0, {}},
      {"a computer with more attack raises defence", false, 1500, 7, 5, 7, 6, 500, {}},
  };
  // Serves as both the column and the number in the cell's value, so the four cases use separate
  // objects in columns 12 to 15.
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    g().players[0].resources[6] = c.gold;
    visitor->primarySkills[0] = static_cast<int8_t>(c.attack);
    visitor->primarySkills[1] = static_cast<int8_t>(c.defence);
    // Forgets what earlier cases bought, so that a refusal can come from the gold alone.
    visitor->visitedMasks[9] = 0;
    // With 1000 gold a person has to pick a picture; with 999 there is just a message to close. A
    // computer's visit needs no input.
    if (c.human) {
      if (c.gold >= 1000) {
        choosePicture(kRequesterAnswerFirstPicture);
      } else {
        answer();
      }
    }
    mapCell* cell = place(107, static_cast<uint32_t>(x), 0, x, 10);
    visit(cell, c.human, x);
    EXPECT_EQ(visitor->primarySkills[0], c.attackAfter);
    EXPECT_EQ(visitor->primarySkills[1], c.defenceAfter);
    EXPECT_EQ(gold(), c.goldAfter);
    EXPECT_EQ(texts(), c.texts);
    EXPECT_NE(kindFlag(10) & 1, 0) << "the team's flag, even without the gold";
    ++x;
  }
  // Bought once: the same object refuses this hero.
  shown.clear();
  // Enough for five purchases, so the price cannot be the reason for the refusal. Column x - 1 =
  // 15 holds the last case's object, whose purchase is still in the hero's mask.
  g().players[0].resources[6] = 5000;
  answer();
  visit(g().map.CellAt(x - 1, 10, 0), true, x - 1);
  EXPECT_EQ(texts(), std::vector<std::string>{AdventureEventText(159)});
  EXPECT_EQ(gold(), 5000);
}

TEST_F(Gifts, TheGravesCostThreeMoraleOncePerHeroAlsoWhenEmptied) {
  const int artifact = 20;
  // Bit 0 says that something is buried, and the artifact number starts at bit 13: 20 << 13 | 1 =
  // 163841.
  const uint32_t full = 1u | static_cast<uint32_t>(artifact) << 13;
  mapCell* first = place(108, full, 0, 12, 10);
  mapCell* second = place(108, full, 0, 14, 10);
  mapCell* emptied = place(108, 0, 0, 16, 10);
  visitor->tempMorale = 0;
  // Two requesters come up: the question whether to dig, then the message about what was found.
  answer();
  answer();
  visit(first, true, 12);
  EXPECT_TRUE(visitor->HasArtifact(artifact));
  EXPECT_EQ(BitsOf(first->value, 0, 1), 0u) << "dug up";
  EXPECT_EQ(visitedBits(first), 1u);
  EXPECT_EQ(visitor->tempMorale, -3);
  answer();
  answer();
  visit(second, true, 14);
  // The second grave still yields its artifact, but the morale stays at -3 instead of falling to
  // -6.
  EXPECT_EQ(visitor->tempMorale, -3) << "once per hero";
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(161),
                                               FormatString(AdventureEventText(162).c_str(), ArtifactName(artifact)),
                                               AdventureEventText(161),
                                               FormatString(AdventureEventText(162).c_str(), ArtifactName(artifact))}));

  // Another hero digs at the emptied site: nothing, and its morale once.
  shown.clear();
  hero& other = addHero(5, 0, 15, 10);
  other.tempMorale = 0;
  answer();
  answer();
  // The penalty is kept per hero, so this one pays in full although the first hero has already
  // paid and there is nothing to find.
  VisitObject(*manager, other, emptied, at(16), true);
  EXPECT_EQ(other.tempMorale, -3);
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(161), AdventureEventText(163)}));
  // Declining digs nothing and costs nothing.
  hero& third = addHero(6, 0, 15, 10);
  third.tempMorale = 0;
  // One answer is enough, since declining ends the visit at the question. The hero has not dug
  // before, so its unchanged morale comes from declining.
  answer(kKeyEscape);
  VisitObject(*manager, third, emptied, at(16), true);
  EXPECT_EQ(third.tempMorale, 0);
}

TEST_F(Gifts, GoldResourcesAndSkillsAreGivenOnceAndMarkTheVisitor) {
  // Player 0 and 2 on one team: both bits are set.
  g().header.teams[2] = g().header.teams[0];
  // The low five bits count units of 500 gold: 3 units give 1500, and taking them clears the
  // count.
  mapCell* gold3 = place(109, 3, 0, 12, 10);
  visit(gold3, false);
  EXPECT_EQ(gold(), 1500);
  EXPECT_EQ(BitsOf(gold3->value, 0, 5), 0u);
  EXPECT_EQ(visitedBits(gold3), 0b101u);
  mapCell* noGold = place(109, 0, 0, 13, 10);
  answer();
  visit(noGold, true, 13);
  EXPECT_EQ(gold(), 1500);
  EXPECT_EQ(visitedBits(noGold), 0b101u) << "no units, still visited";

  // The resource number is in the low bits and the amount starts at bit 13, so this is 4 of
  // resource 2. The visit clears the amount.
  mapCell* ore = place(112, 2u | 4u << 13, 0, 14, 10);
  visit(ore, false, 14);
  EXPECT_EQ(resource(2), 4);
  EXPECT_EQ(BitsOf(ore->value, 13, 4), 0u);
  EXPECT_EQ(visitedBits(ore), 0b101u);
  testing::internal::CaptureStderr();
  visit(place(112, 9u | 4u << 13, 0, 15, 10), false, 15);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("resource 9"), std::string::npos);

  // A hero of 8 skills learns nothing, but the bits and the flag are set.
  visitor->skillCount = 8;
  answer();
  mapCell* teacher = place(113, 5u << 13, 0, 16, 10);
  visit(teacher, true, 16);
  EXPECT_FALSE(visitor->HasSecondarySkill(5));
  EXPECT_EQ(visitedBits(teacher), 0b101u);
  EXPECT_NE(kindFlag(12) & 1, 0);
  // With room for a skill, the same hero learns from the same teacher: the visited bits set by the
  // failed visit do not block a later one.
  visitor->skillCount = 0;
  answer();
  visit(teacher, true, 16);
  EXPECT_TRUE(visitor->HasSecondarySkill(5));
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         AdventureEventText(165), FormatString(AdventureEventText(173).c_str(), SecondarySkillName(5)),
                         FormatString(AdventureEventText(171).c_str(), SecondarySkillName(5))}));
}

TEST_F(Gifts, AnArtifactOrSkillOutsideItsTableGivesNothing) {
  testing::internal::CaptureStderr();
  // Artifact 127 and, below, skill 40 are outside their tables. Both must be reported by number on
  // standard error and leave the hero unchanged.
  mapCell* grave = place(108, 1u | 127u << 13, 0, 12, 10);
  visit(grave, false);
  mapCell* teacher = place(113, 40u << 13, 0, 13, 10);
  visit(teacher, false, 13);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("artifact 127"), std::string::npos) << errors;
  EXPECT_NE(errors.find("secondary skill 40"), std::string::npos) << errors;
  EXPECT_EQ(visitor->CountBackpackArtifacts(true), 0);
  EXPECT_EQ(visitor->skillCount, 0);
  EXPECT_EQ(visitedBits(teacher), 1u) << "visited all the same";
}

TEST_F(Gifts, TheFairGivesMoraleAndMovementOnce) {
  visitor->tempMorale = 0;
  visitor->maxMovement = visitor->movementLeft = 1000;
  mapCell* fair = place(110, 0);
  visit(fair, false);
  // The second visit must add nothing: a repeat would bring the morale to 2 and both movement
  // values to 1800.
  visit(fair, false);
  EXPECT_EQ(visitor->tempMorale, 1);
  EXPECT_EQ(visitor->maxMovement, 1400);
  EXPECT_EQ(visitor->movementLeft, 1400);
  EXPECT_NE(kindFlag(27) & 1, 0);
}

}  // namespace
