// Map events and event objects: what a bundle gives and how a human sees
// it, grouped in requesters of eight pictures; guards that must be beaten
// first; events that stay, fire again or go.
#include "game/adventure/adv_manager.h"
#include "game/adventure/objects/map_events.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/shell/format.h"
#include "game/state/map_records.h"
#include "tests/adventure/join_window_probe.h"
#include "tests/adventure/visit_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

struct battleLog {
  std::vector<mapBattleSetup> fought;
  mapBattleResult answer;
};
battleLog gBattles;

// Fixture that can test rewards in two ways: grant() calls the reward code directly with a record,
// while add() plus a placed cell goes through the whole visit with its guards and flags.
class MapEvents : public VisitWorld {
 public:
  // Nothing is calculated here. The setup is noted and the preset answer comes back, so a test
  // must set gBattles.answer before the visit that fights.
  struct notedBattles : TestMapScreens {
    bool RunBattle(const mapBattleSetup& setup, mapBattleResult& result) override {
      gBattles.fought.push_back(setup);
      result = gBattles.answer;
      return true;
    }
  };

  void SetUp() override {
    VisitWorld::SetUp();
    gBattles = battleLog{};
    SetMapScreens(&battles);
    for (int i = 0; i < kPlayerCount; ++i) g().players[i].townCount = 1;
    visitor->army.Clear();
    visitor->army.Add(5, 10, 0);
    visitor->factor = 0;
  }
  // The record joins the map's list; its index.
  uint32_t add(const rewardRecord& record) {
    // The index matters because a map cell carries it in the low bits of its value, next to the
    // event's flag bits.
    g().map.rewards.push_back(record);
    return static_cast<uint32_t>(g().map.rewards.size() - 1);
  }
  // No cell is involved, so guards and flags play no part. The result tells whether anything was
  // given: a record with only a message yields false.
  bool grant(const rewardRecord& record, bool human, const std::string& text = "") {
    return GrantEventRewards(*manager, text, *visitor, nullptr, at(), human, record);
  }
  std::string title(int text) const { return FormatString(AdventureEventText(text).c_str(), visitor->name); }
  // The message flag follows the text, so an empty message counts as none. Guards are creatures of
  // type 5 in slot 0, and zero guards leave the guard flag at its default.
  static rewardRecord withMessage(const std::string& message, int guards = 0) {
    rewardRecord record;
    record.guarded.message = message;
    record.hasMessage = message.empty() ? 0 : 1;
    if (guards > 0) {
      record.guarded.hasGuards = 1;
      record.guarded.guards.Add(5, guards, 0);
    }
    return record;
  }

  notedBattles battles;
};

// The rows cover a gain cut at 999, a loss that stops at 0 and a loss that leaves points over.
// Each has its own title.
TEST_F(MapEvents, SpellPointsStopAtTheirLimitsUnderTheirTitles) {
  struct Case {
    int now, change, after, titleText;
  } cases[] = {
      {990, 50, 999, 175},
      {30, -50, 0, 176},
      {80, -50, 30, 177},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    visitor->spellPoints = static_cast<int16_t>(c.now);
    rewardRecord record;
    record.spellPoints = c.change;
    // One answer is queued for each requester expected. A requester that finds none stops the
    // test, so the number of answers is itself a check.
    answer();
    EXPECT_TRUE(grant(record, true));
    EXPECT_EQ(visitor->spellPoints, c.after);
    EXPECT_EQ(shown.back().text, title(c.titleText));
    EXPECT_EQ(shown.back().pictureKind, kPictureSpellPoints);
    // The picture carries the change that really happened, not the one in the record: 999 - 990 =
    // 9 in the first row, although the record says 50.
    EXPECT_EQ(shown.back().pictureValue, c.after - c.now);
  }
}

TEST_F(MapEvents, NinePicturesShowAsEightUnderTheMessageThenOneUnderTheTitle) {
  rewardRecord record;
  record.experience = 100;
  for (int i = 0; i < 4; ++i) record.primarySkills[i] = 1;
  // One picture for experience, four for primary skills and four for these make nine, one more
  // than a requester holds. The last, skill 4, moves to a second requester.
  for (int skill : {1, 2, 3, 4}) record.skills.push_back(rewardSkill{skill, 1});
  answer();
  answer();
  EXPECT_TRUE(grant(record, true, "A shrine!"));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "A shrine!");
  EXPECT_EQ(shown[0].pictureKind, kPictureExperience);
  EXPECT_EQ(shown[1].text, title(175));
  EXPECT_EQ(shown[1].pictureKind, kPictureSecondarySkill);
  // Skill 4 at level 1: three pictures for each skill give 12, then the level and an offset of 2
  // make 15.
  EXPECT_EQ(shown[1].pictureValue, 4 * 3 + 1 + 2);
  // The record's 100 is scaled by the hero's own factor and cut to a whole number.
  EXPECT_EQ(visitor->experience, static_cast<int>(100 * visitor->GetExperienceFactor()));
}

TEST_F(MapEvents, WhatDoesNotFitOrIsNotInTheTablesIsSkipped) {
  rewardRecord message = withMessage("Only words.");
  answer();
  EXPECT_FALSE(grant(message, true, message.guarded.message));
  EXPECT_EQ(texts(), (std::vector<std::string>{"Only words."}));
  EXPECT_EQ(shown.back().pictureKind, kPictureNone);

  fillBackpack();
  rewardRecord artifacts;
  artifacts.artifacts = {33};
  EXPECT_FALSE(grant(artifacts, false)) << "a full backpack drops it silently";
  EXPECT_FALSE(visitor->HasArtifact(33));

  // Room in the backpack again, so the refusals below come from the ids and not from lack of
  // space.
  visitor->backpackCount = 0;
  rewardRecord strange;
  // Ids on both sides of the valid range: too high and negative. Every entry in this record must
  // be refused, because a single one accepted would turn the result true.
  strange.artifacts = {127, -3};
  strange.spells = {70};
  strange.skills = {rewardSkill{28, 1}};
  strange.creatures.type[0] = 122;
  strange.creatures.count[0] = 4;
  EXPECT_FALSE(grant(strange, false));
  // Nothing shows a human either: a requester would find no answer
  // queued and stop the test.
  EXPECT_FALSE(grant(strange, true));

  // These fields are signed bytes and must stop at their ends, not wrap: -126 - 5 = -131 becomes
  // -128, and 125 + 10 = 135 becomes 127.
  visitor->tempMorale = -126;
  visitor->primarySkills[0] = 125;
  rewardRecord bytes;
  bytes.morale = -5;
  bytes.primarySkills[0] = 10;
  EXPECT_TRUE(grant(bytes, false));
  EXPECT_EQ(visitor->tempMorale, -128);
  EXPECT_EQ(visitor->primarySkills[0], 127);
  visitor->tempLuck = 125;
  rewardRecord luck;
  luck.luck = 5;
  EXPECT_TRUE(grant(luck, false));
  EXPECT_EQ(visitor->tempLuck, 127);
}

TEST_F(MapEvents, AResourceLossIsShownBelowTheLossMark) {
  g().players[0].resources[2] = 30;
  rewardRecord record;
  record.resources[2] = -10;
  answer();
  EXPECT_TRUE(grant(record, true));
  EXPECT_EQ(resource(2), 20);
  EXPECT_EQ(shown.back().text, title(182));
  // A loss of 10 is passed as -100010. The shift by 100000 applies to the picture only; the
  // player's stock falls by 10, from 30 to 20.
  EXPECT_EQ(shown.back().pictureValue, -10 - 100000);
}

TEST_F(MapEvents, GuardsBeatenFirstAndAOneTimeEventGoesAfterAWin) {
  const uint32_t index = add(withMessage("Bandits!", 3));
  // Shifts bind tighter than the bitwise or, so this is the record index with two flag bits set
  // above it.
  mapCell* cell = place(26, index | 1u << 10 | 1u << kMapEventOnceBit);
  // Outcome 1 is a defeat for the visitor, and 0 below is a victory.
  gBattles.answer.outcome = 1;
  answer();
  VisitMapEvent(*manager, *visitor, cell, at(), true);
  EXPECT_EQ(gBattles.fought.size(), 1u);
  EXPECT_EQ(cell->kind, 26) << "lost: the event stays";
  // Owner and army are set again so that the second visit starts with a hero in play and the same
  // ten creatures.
  visitor->owner = 0;
  visitor->army.Clear();
  visitor->army.Add(5, 10, 0);
  gBattles.answer.outcome = 0;
  answer();
  VisitMapEvent(*manager, *visitor, cell, at(), true);
  EXPECT_EQ(gBattles.fought.size(), 2u) << "it fires again";
  EXPECT_EQ(cell->kind, kObjectNone);
  EXPECT_EQ(cell->value, 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Bandits!", "Bandits!"}));
  // The record belongs to the map's list and other cells may use the same index, so a fight must
  // not use up its guards.
  EXPECT_EQ(g().map.rewards[index].guarded.guards.count[0], 3) << "the record keeps its guards";
}

TEST_F(MapEvents, ARepeatingEventStays) {
  rewardRecord record;
  record.resources[6] = 100;
  // Without the once bit the event pays on each visit: 100 twice gives 200. The visitor is not
  // human here, so no answers are queued.
  mapCell* cell = place(26, add(record) | 1u << 10);
  VisitMapEvent(*manager, *visitor, cell, at(), false);
  VisitMapEvent(*manager, *visitor, cell, at(), false);
  EXPECT_EQ(gold(), 200);
  EXPECT_EQ(cell->kind, 26);
}

TEST_F(MapEvents, AnEventObjectWithOnlyAMessageAsksThenSaysNothingAndGoes) {
  // Three requesters need three answers: the message, then text 14, then text 15, which appears
  // when the object held nothing to give.
  mapCell* cell = place(6, add(withMessage("A strange altar.")));
  answer();
  answer();
  answer();
  VisitObject(*manager, *visitor, cell, at(), true);
  EXPECT_EQ(texts(), (std::vector<std::string>{"A strange altar.", AdventureEventText(14), AdventureEventText(15)}));
  EXPECT_EQ(cell->kind, kObjectNone);

  // Cancelled, it stays.
  mapCell* other = place(6, add(withMessage("")), 0, 14, 10);
  // The empty message shows no requester, so this single Escape goes straight to the question and
  // leaves the object in place.
  answer(kKeyEscape);
  VisitObject(*manager, *visitor, other, at(14, 10), true);
  EXPECT_EQ(other->kind, 6);
}

TEST_F(MapEvents, CreaturesTheArmyCannotTakeAreOfferedToAHumanAndFittedByAComputer) {
  visitor->army.Clear();
  // Seven stacks of types 20 to 26 fill every slot. Type 20 from the record can still merge, 1 + 5
  // = 6, but types 4 and 6 find no place.
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) visitor->army.Add(slot + 20, 1, slot);
  rewardRecord record;
  record.creatures.Add(20, 5, 0);  // joins its own kind's stack
  record.creatures.Add(4, 30, 1);
  record.creatures.Add(6, 2, 2);
  {
    JoinWindowProbe probe;
    answer();
    probe.expect(screen);
    EXPECT_TRUE(grant(record, true));
    EXPECT_EQ(probe.opened, 1);
    EXPECT_EQ(probe.offered, (std::vector<std::pair<int, int>>{{4, 30}, {6, 2}}));
    EXPECT_EQ(visitor->army.count[0], 6);
  }
  EXPECT_EQ(record.creatures.count[1], 30) << "the record keeps its creatures";

  // It only notes the calls and leaves the army alone, so the army stays full and both kinds reach
  // it.
  struct fitter : computerPlayer {
    std::vector<std::pair<int, int>> fitted;
    void FitCreaturesIntoArmy(hero*, int type, int count) override { fitted.push_back({type, count}); }
  };
  // Static, so the pointer handed over stays valid after the test returns. The list then outlives
  // a run too and has to be cleared first.
  static fitter computer;
  computer.fitted.clear();
  SetComputerPlayer(&computer);
  EXPECT_TRUE(grant(record, false));
  EXPECT_EQ(computer.fitted, (std::vector<std::pair<int, int>>{{4, 30}, {6, 2}}));
}

}  // namespace
