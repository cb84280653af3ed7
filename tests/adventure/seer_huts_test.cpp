// The seer huts: the dialogue a human goes through over the visits, the
// rewards of every kind with their pictures, and what a reward that does
// not fit gives.
#include "game/adventure/objects/seer_huts.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/spell_table.h"
#include "game/shell/format.h"
#include "game/state/computer_player.h"
#include "game/state/map_records.h"
#include "game/state/quest_texts.h"
#include "game/ui/requester.h"
#include "tests/adventure/join_window_probe.h"
#include "tests/adventure/visit_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

// Takes quest records through a seer hut visit and through the giving of rewards, and checks the
// record, the hero and the texts shown. The dialogue tests repeat visits with one record, because
// it carries the progress: who visited, who accepted and whether it is done. The reward tests call
// GiveQuestReward directly and so need neither the artifact nor any answers, apart from the join
// window a human sees. Every quest asks for the same artifact, so the tests differ only in the
// reward.
constexpr int kWanted = 10;

class SeerHut : public VisitWorld {
 public:
  void SetUp() override {
    VisitWorld::SetUp();
    // Fatal if the tables do not load, since the expected texts are read from them as well.
    ASSERT_TRUE(LoadSeerHutTable());
    ASSERT_TRUE(LoadSpellTraits());
    selectPlayer(0);
  }
  static questRecord quest(int kind, int first, int second = 0) {
    questRecord record;
    record.artifact = kWanted;
    record.rewardKind = kind;
    record.rewardValue1 = first;
    record.rewardValue2 = second;
    record.giverText = 5;
    return record;
  }
  // For the texts with a place for the artifact's name; the others are compared as QuestText gives
  // them.
  static std::string named(int slot) { return FormatString(QuestText(slot, 0).c_str(), ArtifactName(kWanted)); }
  void visit(questRecord& record) { VisitSeerHut(*manager, *visitor, &record); }
  void carry() { ASSERT_TRUE(visitor->AddToBackpack(artifactEntry{kWanted, -1}, -1)); }
};

TEST_F(SeerHut, TheDialogueRunsFromTheOfferToTheRewardAndThenSaysItIsDone) {
  questRecord record = quest(2, 20);
  // Escape declines the offer, and the answer after it closes the reply to that. Each visit must
  // have an answer for every text it shows.
  answer(kKeyEscape);
  answer();
  visit(record);
  EXPECT_EQ(record.acceptedBy, 0) << "declining leaves the quest to be offered again";
  // One bit for each player: player 0 is recorded as a visitor although the offer was declined.
  EXPECT_EQ(record.visitedBy, 1);
  answer();
  answer();
  visit(record);
  EXPECT_EQ(record.acceptedBy, 1);
  answer();
  visit(record);
  // In order: the offer, the reply to declining, the offer again, the reply to accepting, and the
  // reminder on a visit without the artifact.
  EXPECT_EQ(texts(), (std::vector<std::string>{named(4), QuestText(6, 0), named(4), QuestText(5, 0), named(2)}));

  // Carried in the backpack and worn: the backpack's copy goes.
  ASSERT_TRUE(visitor->EquipArtifact(artifactEntry{kWanted, -1}, -1));
  carry();
  // A known start, so that the reward of 20 shows as 25. The last visit by the other player must
  // leave it there.
  visitor->spellPoints = 5;
  answer();
  visit(record);
  EXPECT_EQ(texts().back(), QuestText(1, 0));
  EXPECT_EQ(record.isDone, 1);
  EXPECT_EQ(record.doneBy, 0);
  EXPECT_EQ(visitor->backpackCount, 0);
  EXPECT_TRUE(visitor->IsWearingArtifact(kWanted));
  EXPECT_EQ(visitor->spellPoints, 25);

  // Done for everybody.
  selectPlayer(1);
  answer();
  visit(record);
  EXPECT_EQ(texts().back(), FormatString(QuestText(0, 0).c_str(), QuestGiverText(5)));
  // Bits 0 and 1 together, for players 0 and 1.
  EXPECT_EQ(record.visitedBy, 3);
  EXPECT_EQ(visitor->spellPoints, 25);
}

// What a player reads at the seer's door: the offer names the artifact.
TEST_F(SeerHut, TheOfferLooksAsDrawn) {
  questRecord record = quest(2, 20);
  // Stays as it is if the callback never runs, and so fails the check below; an empty string means
  // that the picture matched.
  std::string offer = "(no offer)";
  // Has to come before Escape in the script, because the picture must be taken while the offer is
  // still open.
  screen.Then([&] { offer = screen.CompareWithGolden("seer_offer.png"); });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  visit(record);
  EXPECT_EQ(offer, "");
  EXPECT_EQ(record.acceptedBy, 0) << "declined";
}

TEST_F(SeerHut, AHeroCarryingTheArtifactWhenItAcceptsFinishesInTheSameVisit) {
  questRecord record = quest(1, 100);
  carry();
  answer();
  answer();
  visit(record);
  // The reply to accepting is skipped: the offer is followed at once by the text for handing the
  // artifact over.
  EXPECT_EQ(texts(), (std::vector<std::string>{named(4), named(3)}));
  EXPECT_EQ(record.isDone, 1);
  EXPECT_FALSE(visitor->HasArtifact(kWanted));
  EXPECT_EQ(visitor->experience, static_cast<int>(100 * visitor->GetExperienceFactor()));
}

TEST_F(SeerHut, EachRewardKindShowsItsPicture) {
  visitor->factor = 0;
  const int experience = static_cast<int>(1000 * visitor->GetExperienceFactor());
  struct Case {
    // The picture's value is not always the reward's: 0x1FE is read as a signed byte and gives -2,
    // 0x103 keeps its low byte 3, and creatures pack count and type as 30 << 16 | 4.
    int kind, first, second, pictureKind, pictureValue;
  } cases[] = {
      {0, 0, 0, kPictureNone, 0},
      {1, 1000, 0, 17, experience},
      {2, 20, 0, 34, 20},
      {3, 0x1FE, 0, 14, -2},
      {4, 1, 0, 11, 1},
      {5, 3, 7, 3, 7},
      {6, 2, 0x103, 32, 3},
      {7, 5, 2, 20, 19},
      {8, 33, 0, 8, 33},
      {9, 12, 0, 9, 12},
      {10, 4, 30, 21, 30 << 16 | 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const questRecord record = quest(c.kind, c.first, c.second);
    EXPECT_EQ(GetQuestRewardPictureKind(record), c.pictureKind);
    EXPECT_EQ(GetQuestRewardPictureValue(record, *visitor), c.pictureValue);
  }
}

TEST_F(SeerHut, RewardsGiveWhatFitsAndStopAtTheirLimits) {
  visitor->spellPoints = 990;
  GiveQuestReward(quest(2, 20), *visitor, false);
  // 990 + 20 would be 1010, but spell points stop at 999; the large negative reward stops at 0.
  EXPECT_EQ(visitor->spellPoints, 999);
  GiveQuestReward(quest(2, -5000), *visitor, false);
  EXPECT_EQ(visitor->spellPoints, 0);

  visitor->primarySkills[1] = 120;
  GiveQuestReward(quest(6, 1, 20), *visitor, false);
  EXPECT_EQ(visitor->primarySkills[1], 127) << "a primary skill stops at its byte's limit";
  visitor->tempMorale = -120;
  // -120 - 20 = -140 does not fit a signed byte. It must stop at -128 and not wrap round to a
  // positive morale.
  GiveQuestReward(quest(3, -20), *visitor, false);
  EXPECT_EQ(visitor->tempMorale, -128);
  visitor->tempLuck = 126;
  GiveQuestReward(quest(4, 3), *visitor, false);
  EXPECT_EQ(visitor->tempLuck, 127);

  GiveQuestReward(quest(5, 3, 7), *visitor, false);
  EXPECT_EQ(resource(3), 7);
}

TEST_F(SeerHut, ASecondarySkillIsLearnedOrRaisedButNeverLowered) {
  GiveQuestReward(quest(7, 5, 2), *visitor, false);
  EXPECT_EQ(visitor->skillLevel[5], 2);
  GiveQuestReward(quest(7, 5, 3), *visitor, false);
  EXPECT_EQ(visitor->skillLevel[5], 3);
  // A reward below the level already reached changes nothing, so level 3 stays.
  GiveQuestReward(quest(7, 5, 1), *visitor, false);
  EXPECT_EQ(visitor->skillLevel[5], 3);
  // Fills the hero up to eight skills. Starting at 10 keeps skill 2 out, so that the next reward
  // meets a full list without it.
  for (int skill = 10; visitor->skillCount < 8; ++skill) visitor->AddSecondarySkill(skill, 1);
  GiveQuestReward(quest(7, 2, 1), *visitor, false);
  EXPECT_EQ(visitor->skillLevel[2], 0) << "eight skills and not this one: nothing";
}

TEST_F(SeerHut, ArtifactsSpellsAndCreaturesComeOnlyWhenTheyFit) {
  fillBackpack();
  GiveQuestReward(quest(8, 33), *visitor, false);
  EXPECT_FALSE(visitor->HasArtifact(33)) << "a full backpack takes nothing";

  const int spell = 12;
  visitor->spellBook[spell] = 0;
  // Empties the slot of the spell book, the first reason for a spell not to be learned; the book
  // is put in before the second try.
  visitor->doll[hero::kSpellBookSlot] = artifactEntry{-1, -1};
  GiveQuestReward(quest(9, spell), *visitor, false);
  EXPECT_EQ(visitor->spellBook[spell], 0) << "no book, no spell";
  visitor->doll[hero::kSpellBookSlot] = artifactEntry{0, -1};
  visitor->skillLevel[7] = 3;
  GiveQuestReward(quest(9, spell), *visitor, false);
  EXPECT_NE(visitor->spellBook[spell], 0);

  struct fitter : computerPlayer {
    std::vector<int> fitted;
    // Only records what it was asked to fit in and leaves the army alone, so the slots are still
    // as filled for the reward after it.
    void FitCreaturesIntoArmy(hero*, int type, int count) override { fitted = {type, count}; }
  };
  static fitter computer;
  computer.fitted.clear();
  SetComputerPlayer(&computer);
  visitor->army.Clear();
  // One creature in every slot, of types 20 and up, so type 4 finds neither a free slot nor a
  // stack to join.
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) visitor->army.Add(slot + 20, 1, slot);
  GiveQuestReward(quest(10, 4, 30), *visitor, false);
  EXPECT_EQ(computer.fitted, (std::vector<int>{4, 30}));
  GiveQuestReward(quest(10, 20, 3), *visitor, false);
  // Slot 0 holds one creature of type 20, and 1 + 3 = 4.
  EXPECT_EQ(visitor->army.count[0], 4) << "a stack of the type takes them";
}

TEST_F(SeerHut, CreaturesThatDoNotFitAreOfferedToAHumanInTheJoinWindow) {
  JoinWindowProbe probe;
  visitor->army.Clear();
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) visitor->army.Add(slot + 20, 1, slot);
  const armyGroup before = visitor->army;
  // Must be set up before the reward is given, because the join window opens and closes inside
  // that call.
  probe.expect(screen);
  GiveQuestReward(quest(10, 4, 30), *visitor, true);
  EXPECT_EQ(probe.opened, 1);
  EXPECT_EQ(probe.offered, (std::vector<std::pair<int, int>>{{4, 30}}));
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    EXPECT_EQ(visitor->army.type[slot], before.type[slot]) << "nothing taken";
  }
}

}  // namespace
