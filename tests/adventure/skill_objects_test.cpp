// The objects that raise skills and teach spells, visited through the
// dispatcher: the single-point objects once per hero and object, the cases
// of the other objects, and the guarded spell's battle.
#include "game/adventure/objects/visit_handlers.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_levels.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/shell/format.h"
#include "game/state/army_group.h"
#include "game/state/game.h"
#include "game/ui/requester.h"
#include "tests/adventure/visit_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

class SkillObjects : public VisitWorld {
 public:
  void SetUp() override {
    // The base set-up comes first because it provides the visitor changed below. The spell table
    // must be loaded before spellOfLevel can find anything.
    VisitWorld::SetUp();
    ASSERT_TRUE(LoadSpellTraits());
    for (int8_t& skill : visitor->primarySkills) skill = 1;
  }
  // A person's visit gets one answer queued here, behind those the test has already queued. Tests
  // that need another key or a picture choice call VisitObject themselves. A null who means the
  // fixture's own visitor.
  void visit(mapCell* cell, bool human = false, int x = 12, hero* who = nullptr) {
    if (human) answer();
    VisitObject(*manager, who ? *who : *visitor, cell, at(x, 10), human);
  }
  // Both parts are needed: a removed object has no kind and a value of all ones, not zero.
  bool removed(const mapCell* cell) const { return cell->kind == kObjectNone && cell->value == 0xFFFFFFFFu; }
  // A spell of the level, for the book tests.
  static int spellOfLevel(int level) {
    for (int s = 0; s < hero::kSpells; ++s) {
      // Spell numbers without traits are skipped, and the lowest number of the wanted level wins.
      if (GetSpellTraits(s) && GetSpellTraits(s)->level == level) return s;
    }
    // Callers check for this before packing the number into a cell, where -1 would fill every bit
    // above the shift.
    return -1;
  }
  // Artifact 0 in the slot is the book; an entry of {-1, -1} is an empty slot.
  void giveBook() { visitor->doll[hero::kSpellBookSlot] = artifactEntry{0, -1}; }
};

TEST_F(SkillObjects, SinglePointObjectsGiveEachHeroOnePoint) {
  hero& second = addHero(7, 0, 11, 10);
  for (int8_t& skill : second.primarySkills) skill = 1;
  struct Case {
    int type;
    int skill;
    int kindIndex;
  } cases[] = {{23, 1, 7}, {32, 3, 4}, {51, 0, 8}, {61, 2, 11}};
  // Used as the column and as the object's number, so each object has its own bit in the hero's
  // masks.
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    mapCell* cell = place(c.type, static_cast<uint32_t>(x), 0, x, 10);
    visit(cell, false, x);
    visit(cell, false, x);
    // The object remembers its visitors per hero, not per player: both heroes are player 0's, and
    // the second still gets its point.
    visit(cell, false, x, &second);
    EXPECT_EQ(visitor->primarySkills[c.skill], 2) << "one hero twice gets it once";
    EXPECT_EQ(second.primarySkills[c.skill], 2) << "another hero gets it too";
    EXPECT_TRUE(g().objectKindFlags[c.kindIndex] & 1);
    EXPECT_EQ(cell->kind, c.type) << "the object stays";
    x += 2;
  }
  // Two attack objects whose words agree in their low 5 bits are one.
  visit(place(51, 3 | 1u << 20, 0, 22, 10), false, 22);
  // Both words have 3 in the low five bits and differ from bit 20 up. The first raises attack from
  // 2 to 3; the second counts as visited already and adds nothing.
  visit(place(51, 3 | 2u << 20, 0, 24, 10), false, 24);
  EXPECT_EQ(visitor->primarySkills[0], 3);
}

TEST_F(SkillObjects, AHumanSeesTheFirstMessageWithThePictureThenTheSecond) {
  mapCell* cell = place(32, 0);
  visit(cell, true);
  // The second visit changes nothing but the message, so exactly two requesters are recorded, the
  // first of them with the picture of the point given.
  visit(cell, true);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, AdventureEventText(59));
  EXPECT_EQ(shown[0].pictureKind, kPictureKnowledge);
  EXPECT_EQ(shown[1].text, AdventureEventText(60));
}

// The cases fit level plus twice skill 4 reaching 10: level 6 with skill 2 makes 10 and passes,
// level 5 with skill 2 makes 9 and fails, and level 9 needs at least skill 1.
TEST_F(SkillObjects, AllSkillsNeedLevelAndSkillFourTogetherAboveNine) {
  struct Case {
    int level;
    int skill4;
    int gain;
  } cases[] = {{6, 2, 2}, {5, 2, 0}, {9, 1, 2}, {9, 0, 0}};
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level * 10 + c.skill4);
    // The same hero is used throughout, so the skills go back to 1 before each case; a gain of 2
    // then reads as 3.
    for (int8_t& skill : visitor->primarySkills) skill = 1;
    visitor->level = static_cast<int16_t>(c.level);
    visitor->skillLevel[4] = static_cast<int8_t>(c.skill4);
    mapCell* cell = place(41, static_cast<uint32_t>(x), 0, x, 10);
    visit(cell, false, x);
    for (int skill = 0; skill < 4; ++skill) EXPECT_EQ(visitor->primarySkills[skill], 1 + c.gain);
    // Mask 6 holds one bit per object number, at x & 31. It is set on a gain but not on a refusal,
    // which lets a hero come back later.
    EXPECT_EQ((visitor->visitedMasks[6] >> (x & 31)) & 1, c.gain ? 1u : 0u) << "one too weak may return";
    x += 2;
  }
}

TEST_F(SkillObjects, BuyingASkillWithTooLittleGoldStillFlagsTheKind) {
  // One gold short of the price. The visit must take nothing and teach nothing, yet the kind is
  // flagged for the player.
  g().players[0].resources[6] = 999;
  mapCell* cell = place(47, 0);
  visit(cell, true);
  EXPECT_EQ(texts().back(), AdventureEventText(73));
  EXPECT_TRUE(g().objectKindFlags[9] & 1);
  EXPECT_EQ(gold(), 999);
  EXPECT_EQ(visitor->primarySkills[2], 1);

  // Replaces the computer player's choice with skill 3, so that the result shows whose decision
  // was followed.
  struct buyer : computerPlayer {
    int32_t EvaluateObjectAt(const hero*, mapPoint) override { return 1; }
    int ChoosePrimarySkill(const hero*) override { return 3; }
  };
  // Static, because SetComputerPlayer is given its address and the object has to outlive this
  // function's locals.
  static buyer computer;
  SetComputerPlayer(&computer);
  g().players[0].resources[6] = 1500;
  // The refusal for lack of gold did not mark the hero, so the same cell now sells: 1500 - 1000 =
  // 500.
  visit(cell);
  EXPECT_EQ(visitor->primarySkills[3], 2);
  EXPECT_EQ(gold(), 500);
  visit(cell);
  EXPECT_EQ(gold(), 500) << "once per hero";
}

TEST_F(SkillObjects, TheLevelUpObjectGivesOneLevelsExperienceForItsPrice) {
  visitor->level = 1;
  visitor->experience = 0;
  const int needed = GetExperienceForNextLevel(1);
  g().players[0].resources[6] = 1999;
  // The price kind starts at bit 13; kind 1 asks for gold, and 1999 is not enough. The object's
  // number in the low bits is 0.
  mapCell* paid = place(102, 1u << 13);
  visit(paid, true);
  EXPECT_EQ(texts().back(), AdventureEventText(150));
  EXPECT_EQ(visitor->experience, 0);

  // Price kind 0 is free. Its number is 1, so its bit in the hero's mask differs from the first
  // object's.
  mapCell* free = place(102, 1, 0, 14, 10);
  visit(free, true, 14);
  EXPECT_EQ(texts().back(), AdventureEventText(148));
  // The hero starts from 0 experience and receives exactly what level 2 needs, so it rises by one
  // level and the next visit adds nothing.
  EXPECT_EQ(visitor->experience, needed);
  EXPECT_EQ(visitor->level, 2);
  visit(free, true, 14);
  EXPECT_EQ(texts().back(), AdventureEventText(147));
  EXPECT_EQ(visitor->experience, needed);
}

// The price of ten of resource 5: too few, asked and paid, asked and
// cancelled, and a computer that buys only when the gain is not worth less
// than the price, asked with the resource, the amount and the experience.
TEST_F(SkillObjects, TheLevelUpObjectsGemPriceIsTenOfResourceFive) {
  struct gainWeigher : computerPlayer {
    // The visit declines when this answer is true and buys when it is false, as the last two cases
    // show; the name suggests the opposite.
    bool worth = false;
    std::vector<std::vector<int>> asked;
    bool IsGainWorthCost(const hero*, int resource, int amount, int experience) override {
      // Keeps the arguments of each question, to check later that the computer was asked once and
      // with the right numbers.
      asked.push_back({resource, amount, experience});
      return worth;
    }
  };
  static gainWeigher computer;
  const int needed = GetExperienceForNextLevel(1);
  struct Case {
    const char* what;
    int gems;
    bool human;
    int key;     // the human's answer to the question
    bool worth;  // the computer's weighing
    bool bought;
    int firstText;  // the human's first requester, -1 for none
  } cases[] = {
      {"nine gems", 9, true, kKeyReturn, false, false, 152},
      {"ten gems, OK", 10, true, kKeyReturn, false, true, 151},
      {"ten gems, cancelled", 10, true, kKeyEscape, false, false, 151},
      {"a computer that finds it worth less", 10, false, 0, true, false, -1},
      {"a computer that buys", 10, false, 0, false, true, -1},
  };
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    computer.worth = c.worth;
    computer.asked.clear();
    // Installed for the person's cases as well, but its record is checked only after a computer's
    // visit.
    SetComputerPlayer(&computer);
    shown.clear();
    visitor->level = 1;
    visitor->experience = 0;
    g().players[0].resources[5] = c.gems;
    // Plenty of gold, so that a price wrongly taken in gold would show up in the balance.
    g().players[0].resources[6] = 5000;
    // The number x in the low bits and price kind 2 from bit 13: for x = 12 the value is 12 +
    // 16384 = 16396.
    mapCell* cell = place(102, static_cast<uint32_t>(x) | 2u << 13, 0, x, 10);
    if (c.human) answer(c.key);
    VisitObject(*manager, *visitor, cell, at(x, 10), c.human);
    EXPECT_EQ(resource(5), c.bought ? c.gems - 10 : c.gems);
    EXPECT_EQ(gold(), 5000) << "no gold is asked";
    EXPECT_EQ(visitor->experience, c.bought ? needed : 0);
    // Mask 5 remembers a purchase at bit x & 31. Cancelling, being short of gems or a computer's
    // refusal leaves the bit clear.
    EXPECT_EQ(((visitor->visitedMasks[5] >> (x & 31)) & 1) != 0, c.bought);
    if (c.firstText >= 0) {
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(texts().front(), AdventureEventText(c.firstText));
      // Text 151 is the question and carries the experience on offer; text 152, the refusal with
      // nine gems, is checked for its words alone.
      if (c.firstText == 151) {
        EXPECT_EQ(shown[0].pictureKind, kPictureExperience);
        EXPECT_EQ(shown[0].pictureValue, needed);
      }
    } else {
      EXPECT_TRUE(shown.empty()) << "a computer sees nothing";
    }
    if (!c.human) {
      ASSERT_EQ(computer.asked.size(), 1u);
      EXPECT_EQ(computer.asked[0], (std::vector<int>{5, 10, needed}));
    }
    x += 2;
  }
}

TEST_F(SkillObjects, TrainingKeepsSevenTenthsOfStacksOfTwoOrMore) {
  visitor->army.Clear();
  // A single creature is spared. Ten become 7, and three become 2, because 2.1 is cut down to a
  // whole number.
  visitor->army.Add(5, 1, 0);
  visitor->army.Add(5, 10, 1);
  visitor->army.Add(6, 3, 2);
  // The experience is paid for the hit points lost: three creatures of type 5 and one of type 6.
  const int64_t expectedHitPoints =
      3 * int64_t{GetCreatureTraits(5)->hitPoints} + 1 * int64_t{GetCreatureTraits(6)->hitPoints};
  const int expected = TrainingExperience(visitor->GetExperienceFactor(), expectedHitPoints);
  visitor->experience = 0;
  mapCell* cell = place(92, 0);
  visit(cell);
  EXPECT_EQ(visitor->army.count[0], 1);
  EXPECT_EQ(visitor->army.count[1], 7);
  EXPECT_EQ(visitor->army.count[2], 2);
  EXPECT_EQ(visitor->experience, expected);
  visit(cell);
  // Without the flag the second visit would cut the 7 down to 4.
  EXPECT_EQ(visitor->army.count[1], 7) << "flag bit 20 blocks a second training";
  // A factor of 1e9 times 2^40 hit points is far beyond an int, so the result must stop at the
  // largest value instead of overflowing.
  EXPECT_EQ(TrainingExperience(1e9f, int64_t{1} << 40), INT32_MAX) << "the experience saturates";
}

// The training's loss and experience are the computer player's rule, asked
// for a human's hero as for a computer's.
TEST_F(SkillObjects, TrainingAsksTheComputerPlayersArmyLoss) {
  struct trainer : computerPlayer {
    // Changes the army itself and returns the experience. Ending with 1 creature, not 7, proves
    // that the visit applies no loss of its own on top.
    int ArmyLossValue(const hero&, armyGroup& army) override {
      army.count[0] = 1;
      return 77;
    }
  };
  static trainer computer;
  SetComputerPlayer(&computer);
  visitor->army.Clear();
  visitor->army.Add(5, 10, 0);
  visitor->experience = 0;
  visit(place(92, 0), true);
  EXPECT_EQ(visitor->army.count[0], 1);
  EXPECT_EQ(visitor->experience, 77);
  EXPECT_EQ(texts().front(), FormatString(AdventureEventText(132).c_str(), 77));
}

TEST_F(SkillObjects, TheGiftGivesItsKindOrThePrimaryPoint) {
  giveBook();
  // Taught beforehand so that the first case offers a spell the hero already knows, which makes
  // the gift fall back to its primary point.
  const int spell = spellOfLevel(1);
  ASSERT_GE(spell, 0);
  visitor->LearnSpell(spell);
  struct Case {
    const char* what;
    // The kind is in bits 0 to 2, the primary skill in bits 3 to 5, the secondary skill starts at
    // bit 6 and the spell at bit 13. A known spell falls back to the primary skill, but a spell
    // number beyond the table does not.
    uint32_t value;
    int skill;  // the primary skill that rises, or -1
  } cases[] = {
      {"a known spell", 2 | 2u << 3 | static_cast<uint32_t>(spell) << 13, 2},
      {"a primary skill", 0 | 1u << 3, 1},
      {"primary skill 5", 0 | 5u << 3, -1},
      {"spell 75", 2 | 75u << 13, -1},
      {"kind 4", 4, -1},
  };
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int8_t& skill : visitor->primarySkills) skill = 1;
    mapCell* cell = place(81, c.value, 0, x, 10);
    visit(cell, false, x);
    for (int skill = 0; skill < 4; ++skill) EXPECT_EQ(visitor->primarySkills[skill], skill == c.skill ? 2 : 1);
    // The gift is used up even when it gave nothing.
    EXPECT_TRUE(removed(cell));
    x += 2;
  }
  // Kind 1 with secondary skill 9, which the hero did not have, so it starts at level 1.
  visit(place(81, 1 | 9u << 6, 0, x, 10), false, x);
  EXPECT_EQ(visitor->skillLevel[9], 1);
}

TEST_F(SkillObjects, TheChoiceCancelledStaysAndTheComputerRaisesTheLower) {
  mapCell* cell = place(4, 0);
  // VisitObject is called directly, since the helper would queue an ordinary answer after this
  // one.
  answer(kKeyEscape);
  VisitObject(*manager, *visitor, cell, at(), true);
  EXPECT_FALSE(visitor->HasVisitedObject(*cell));
  EXPECT_EQ(visitor->primarySkills[0], 1);

  visitor->primarySkills[0] = 4;
  visitor->primarySkills[1] = 3;
  // Cancelling left the object open to this hero, so the same cell works now. Defence is the lower
  // at 3 against 4 and rises by 2 to 5.
  visit(cell);
  EXPECT_EQ(visitor->primarySkills[1], 5);
  EXPECT_TRUE(visitor->HasVisitedObject(*cell));
  // The value 1 makes it another object, as the hero has used number 0. Both skills stand at 5
  // here.
  mapCell* tie = place(4, 1, 0, 14, 10);
  visitor->primarySkills[0] = 5;
  visit(tie, false, 14);
  EXPECT_EQ(visitor->primarySkills[0], 7) << "attack on a tie";
}

TEST_F(SkillObjects, AShrineTeachesWhatTheHeroCanLearnAndStays) {
  const int spell = spellOfLevel(1);
  const int high = spellOfLevel(4);
  ASSERT_GE(spell, 0);
  ASSERT_GE(high, 0);
  mapCell* shrine = place(88, static_cast<uint32_t>(spell) << 13);
  visit(shrine, true);
  EXPECT_FALSE(visitor->spellBook[spell]);
  // Searched for rather than compared, because the reason is just a part of the shrine's message.
  EXPECT_NE(texts().back().find(AdventureEventText(131)), std::string::npos) << "no spell book";
  giveBook();
  // The first visit failed for want of a book and did not use up the hero's chance, so the same
  // shrine teaches now.
  visit(shrine, true);
  EXPECT_TRUE(visitor->spellBook[spell]);
  EXPECT_EQ(shown.back().pictureKind, kPictureSpell);
  visit(shrine, true);
  EXPECT_NE(texts().back().find(AdventureEventText(174)), std::string::npos) << "known already";
  EXPECT_EQ(shrine->kind, 88);
  EXPECT_TRUE(g().objectKindFlags[19] & 1);

  // The hero has a book by now, so the level 4 spell is refused for skill 7 alone.
  mapCell* hard = place(90, static_cast<uint32_t>(high) << 13, 0, 14, 10);
  visit(hard, true, 14);
  EXPECT_FALSE(visitor->spellBook[high]);
  EXPECT_NE(texts().back().find(AdventureEventText(130)), std::string::npos) << "too low in skill 7";

  mapCell* broken = place(89, 75u << 13, 0, 16, 10);
  visit(broken, false, 16);
  EXPECT_EQ(broken->kind, 89);
}

// A person's choices: the warrior's second picture raises the defence by
// 2; at the type-47 object the second picture buys knowledge and the first
// power, each for 1,000 gold, and Cancel buys nothing, though the kind is
// flagged at once.
TEST_F(SkillObjects, APersonChoosesByThePicture) {
  mapCell* warrior = place(4, 0);
  // The picture is the whole answer here, so the visit helper with its extra queued answer is not
  // used. Defence goes from 1 to 3.
  choosePicture(kRequesterAnswerSecondPicture);
  VisitObject(*manager, *visitor, warrior, at(), true);
  EXPECT_EQ(visitor->primarySkills[0], 1);
  EXPECT_EQ(visitor->primarySkills[1], 3);
  EXPECT_TRUE(visitor->HasVisitedObject(*warrior));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, AdventureEventText(0));
  EXPECT_EQ(shown[0].pictureKind, kPictureAttack);
  EXPECT_EQ(shown[0].pictureValue, 2);
  EXPECT_EQ(shown[0].secondPictureKind, kPictureAttack + 1);
  EXPECT_EQ(shown[0].secondPictureValue, 2);

  struct Case {
    const char* what;
    int pictureId;  // 0: Cancel
    int power, knowledge;
    int gold;
  } cases[] = {
      {"cancelled", 0, 1, 1, 3000},
      {"the second picture", kRequesterAnswerSecondPicture, 1, 2, 2000},
      {"the first picture", kRequesterAnswerFirstPicture, 2, 1, 2000},
  };
  int x = 14;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int8_t& skill : visitor->primarySkills) skill = 1;
    g().players[0].resources[6] = 3000;
    // Cleared in every case, so that a flag found afterwards was set by that case's own visit,
    // including the cancelled one.
    g().objectKindFlags[9] = 0;
    shown.clear();
    mapCell* cell = place(47, static_cast<uint32_t>(x), 0, x, 10);
    if (c.pictureId) {
      choosePicture(c.pictureId);
    } else {
      answer(kKeyEscape);
    }
    VisitObject(*manager, *visitor, cell, at(x, 10), true);
    EXPECT_EQ(visitor->primarySkills[2], c.power);
    EXPECT_EQ(visitor->primarySkills[3], c.knowledge);
    EXPECT_EQ(gold(), c.gold);
    EXPECT_TRUE(g().objectKindFlags[9] & 1);
    // Mask 8 gets the object's bit with a purchase; cancelling leaves it clear, so the hero could
    // still buy later.
    EXPECT_EQ(((visitor->visitedMasks[8] >> (x & 31)) & 1) != 0, c.pictureId != 0);
    // The question is the only requester: a purchase is not followed by a second message.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, AdventureEventText(71));
    EXPECT_EQ(shown[0].pictureKind, kPictureAttack + 2);
    EXPECT_EQ(shown[0].secondPictureKind, kPictureKnowledge);
    x += 2;
  }
}

// The experience object: the factor times 1,000, told with its picture,
// once per hero; the kind is flagged.
TEST_F(SkillObjects, TheExperienceObjectGivesAThousandTimesTheFactorOnce) {
  visitor->experience = 0;
  // The product is cut to a whole number, in the same way as the amount it is compared with: a
  // factor of 1.25 would give 1250.
  const int amount = static_cast<int>(visitor->GetExperienceFactor() * 1000);
  mapCell* cell = place(100, 0);
  visit(cell, true);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].text, AdventureEventText(143));
  EXPECT_EQ(shown[0].pictureKind, kPictureExperience);
  EXPECT_EQ(shown[0].pictureValue, amount);
  EXPECT_EQ(visitor->experience, amount);
  EXPECT_TRUE(g().objectKindFlags[5] & 1);
  shown.clear();
  visit(cell, true);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, AdventureEventText(144));
  EXPECT_EQ(visitor->experience, amount) << "once per hero";
}

// The all-skills object that found a hero too weak serves it once it has
// grown.
TEST_F(SkillObjects, AnAllSkillsObjectRefusedOnceServesTheHeroLater) {
  // Level 5 with skill 2 makes 5 + 2 * 2 = 9, one short of 10. Raising the level to 6 below closes
  // the gap with nothing else changed.
  visitor->level = 5;
  visitor->skillLevel[4] = 2;
  mapCell* cell = place(41, 0);
  visit(cell, true);
  EXPECT_EQ(texts().back(), AdventureEventText(68));
  EXPECT_EQ(visitor->primarySkills[0], 1);
  visitor->level = 6;
  visit(cell, true);
  EXPECT_EQ(texts().back(), AdventureEventText(66));
  for (int skill = 0; skill < 4; ++skill) EXPECT_EQ(visitor->primarySkills[skill], 3);
  EXPECT_TRUE(g().objectKindFlags[6] & 1);
  visit(cell, true);
  EXPECT_EQ(texts().back(), AdventureEventText(67));
}

// The level-up tree's price kinds 3 to 7 cost nothing and say nothing.
TEST_F(SkillObjects, TheLevelUpObjectsOtherPriceKindsAreFreeAndSilent) {
  for (uint32_t kind = 3; kind <= 7; ++kind) {
    SCOPED_TRACE(kind);
    visitor->level = 1;
    visitor->experience = 0;
    shown.clear();
    // Columns 18 to 26, also used as the object numbers, so that one kind's visit does not mark
    // the object of the next kind as visited.
    const int x = 12 + 2 * static_cast<int>(kind);
    visit(place(102, static_cast<uint32_t>(x) | kind << 13, 0, x, 10), false, x);
    EXPECT_EQ(visitor->experience, GetExperienceForNextLevel(1));
    EXPECT_EQ(((visitor->visitedMasks[5] >> (x & 31)) & 1), 1u);
  }
}

// Training tells a person the experience it gave, or that it gave none
// when no stack had two creatures; either way flag bit 20 is set.
TEST_F(SkillObjects, TrainingTellsWhatItGave) {
  visitor->army.Clear();
  visitor->army.Add(5, 10, 0);
  visitor->experience = 0;
  visit(place(92, 0), true);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown[0].text, FormatString(AdventureEventText(132).c_str(), visitor->experience));
  EXPECT_GT(visitor->experience, 0);
  EXPECT_NE(visitor->flags & (1u << 20), 0u);
  // A different cell, yet refused: the mark is bit 20 of the hero's flags, so one training counts
  // for every object of this type.
  visit(place(92, 0, 0, 14, 10), true, 14);
  EXPECT_EQ(texts().back(), AdventureEventText(133));

  // Clearing the flags lets the hero train again. Two stacks of one creature are both spared,
  // which leaves nothing to earn experience from.
  visitor->flags = 0;
  visitor->army.Clear();
  visitor->army.Add(5, 1, 0);
  visitor->army.Add(6, 1, 1);
  const int experience = visitor->experience;
  visit(place(92, 0, 0, 16, 10), true, 16);
  EXPECT_EQ(texts().back(), AdventureEventText(134));
  EXPECT_EQ(visitor->experience, experience);
  EXPECT_NE(visitor->flags & (1u << 20), 0u);
}

// What a person sees at a gift: the spell, the secondary skill at its new
// level, or the primary point; nothing from kinds 3 to 7. A secondary
// skill already at expert gives the primary point instead.
TEST_F(SkillObjects, AGiftShowsWhatItGave) {
  giveBook();
  const int spell = spellOfLevel(1);
  ASSERT_GE(spell, 0);
  // Already at the top level, so a gift of skill 11 has to turn into its primary point.
  visitor->skillLevel[11] = 3;
  struct Case {
    const char* what;
    uint32_t value;
    int pictureKind;  // kPictureNone: nothing shown
    // For a secondary skill this is the number times 3, plus the new level, plus 2: skill 9 at
    // level 1 gives 30. For a primary skill it is the points gained.
    int pictureValue;
  } cases[] = {
      {"a spell", 2 | 1u << 3 | static_cast<uint32_t>(spell) << 13, kPictureSpell, spell},
      {"a new secondary skill", 1 | 2u << 3 | 9u << 6, kPictureSecondarySkill, 9 * 3 + 1 + 2},
      {"a skill at expert", 1 | 2u << 3 | 11u << 6, kPictureAttack + 2, 1},
      {"a primary skill", 0 | 3u << 3, kPictureAttack + 3, 1},
      {"kind 5", 5 | 1u << 3, kPictureNone, 0},
  };
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    mapCell* cell = place(81, c.value, 0, x, 10);
    // An answer is queued just where a requester is expected, so a silent gift leaves none behind
    // for the next case.
    if (c.pictureKind != kPictureNone) answer();
    VisitObject(*manager, *visitor, cell, at(x, 10), true);
    if (c.pictureKind == kPictureNone) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].text, AdventureEventText(115));
      EXPECT_EQ(shown[0].pictureKind, c.pictureKind);
      EXPECT_EQ(shown[0].pictureValue, c.pictureValue);
    }
    EXPECT_TRUE(removed(cell));
    x += 2;
  }
  EXPECT_TRUE(visitor->spellBook[spell]);
  EXPECT_EQ(visitor->skillLevel[9], 1);
  EXPECT_EQ(visitor->skillLevel[11], 3);
}

// Primary skills stop at 127 instead of wrapping.
TEST_F(SkillObjects, PrimarySkillsStopAt127) {
  // Objects that give one point start from 127 and those that give two from 126; either sum is
  // 128, which an int8_t cannot hold.
  struct Case {
    int type;
    uint32_t value;
    int skill;
    int from;
  } cases[] = {{23, 0, 1, 127}, {32, 0, 3, 127}, {51, 0, 0, 127}, {61, 0, 2, 127},
               {4, 0, 0, 126},  {41, 0, 2, 126}, {81, 0 | 3u << 3, 3, 127}};
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The other skills are at the limit too. For type 4 this makes attack, at 126, the lower one,
    // so the computer picks it.
    for (int8_t& skill : visitor->primarySkills) skill = 127;
    visitor->primarySkills[c.skill] = static_cast<int8_t>(c.from);
    // High enough for type 41 to serve the hero even with skill 4 at 0.
    visitor->level = 10;
    // x is merged into the low bits as the object's number. For the gift, last in the table, x is
    // 24, which equals 3 << 3, so its kind 0 and skill 3 stay as written. Reordering the cases
    // would change the gift's value.
    visit(place(c.type, c.value | static_cast<uint32_t>(x), 0, x, 10), false, x);
    EXPECT_EQ(visitor->primarySkills[c.skill], 127);
    x += 2;
  }
}

// A spell, secondary skill or primary skill number beyond its table gives
// nothing, says so in one line on standard error, and leaves a gift used
// up and a shrine in place.
TEST_F(SkillObjects, NumbersBeyondTheirTablesGiveNothing) {
  // The book and skill 7 at level 3 rule out the ordinary reasons for not learning a spell, which
  // leaves the number itself.
  giveBook();
  visitor->skillLevel[7] = 3;
  struct Case {
    const char* what;
    int type;
    uint32_t value;
    bool removed;
  } cases[] = {
      {"a gift's spell 75", 81, 2 | 75u << 13, true},
      {"a gift's secondary skill 100", 81, 1 | 100u << 6, true},
      {"a gift's primary skill 5", 81, 0 | 5u << 3, true},
      {"a shrine's spell 75", 88, 75u << 13, false},
      {"a shrine's spell 1023", 90, 1023u << 13, false},
  };
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int8_t& skill : visitor->primarySkills) skill = 1;
    // A full copy taken before the visit, so that secondary skills and spells can be compared
    // entry by entry.
    const hero was = *visitor;
    mapCell* cell = place(c.type, c.value, 0, x, 10);
    testing::internal::CaptureStderr();
    visit(cell, false, x);
    const std::string said = testing::internal::GetCapturedStderr();
    // Counting line ends proves there is exactly one report, neither silence nor a repeat.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    for (int skill = 0; skill < 4; ++skill) EXPECT_EQ(visitor->primarySkills[skill], 1);
    for (int skill = 0; skill < hero::kSecondarySkills; ++skill) {
      EXPECT_EQ(visitor->skillLevel[skill], was.skillLevel[skill]) << skill;
    }
    for (int spell = 0; spell < hero::kSpells; ++spell) EXPECT_EQ(visitor->spellBook[spell], was.spellBook[spell]);
    EXPECT_EQ(removed(cell), c.removed);
    if (!c.removed) {
      EXPECT_EQ(cell->kind, c.type);
    }
    x += 2;
  }
}

// What a player sees: the choice of attack or defence (two pictures, OK and
// Cancel) and a shrine's message with its spell's picture and name.
TEST_F(SkillObjects, TheChoiceAndAShrinesMessageLookAsDrawn) {
  // The hook is global, so the old one is kept here and put back at the end.
  const auto spellName = gRequesterHooks.spellName;
  gRequesterHooks.spellName = SpellName;
  // CompareWithGolden gives an empty string for a match. Starting from other text makes the test
  // fail if the step below never runs.
  std::string choice = "(no choice)";
  // Queued ahead of the keys, so the picture is compared while the choice is still open; the
  // Escape after it closes the requester.
  screen.Then([&] { choice = screen.CompareWithGolden("attack_or_defense_choice.png"); });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  VisitObject(*manager, *visitor, place(4, 0), at(), true);
  EXPECT_EQ(choice, "");
  EXPECT_EQ(visitor->primarySkills[0], 1) << "cancelled";

  giveBook();
  const int spell = spellOfLevel(1);
  ASSERT_GE(spell, 0);
  std::string message = "(no message)";
  screen.Then([&] { message = screen.CompareWithGolden("shrine_message.png"); });
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  VisitObject(*manager, *visitor, place(88, static_cast<uint32_t>(spell) << 13, 0, 14, 10), at(14, 10), true);
  EXPECT_EQ(message, "");
  EXPECT_TRUE(visitor->spellBook[spell]);
  gRequesterHooks.spellName = spellName;
}

// The guards' battle, fought in place of the map, decided and counted here.
struct guardFight : TestMapScreens {
  bool RunBattle(const mapBattleSetup& setup, mapBattleResult& result) override {
    // Records the size of the guard before either army is emptied, so a test can check both how
    // many fights took place and how large they were.
    battles.push_back(setup.defendingArmy ? setup.defendingArmy->GetTotalCount() : 0);
    // Outcome 0 is a win for the visiting hero. The loser's army is emptied to match, if there is
    // one.
    result.outcome = win ? 0 : 1;
    if (win && setup.defendingArmy) setup.defendingArmy->Clear();
    if (!win && setup.attackingArmy) setup.attackingArmy->Clear();
    return true;
  }
  std::vector<int> battles;
  bool win = false;
};

TEST_F(SkillObjects, OnlyAWonFightTakesTheGuardedSpellAndAnEmptyOneCostsLuckOnce) {
  static guardFight computer;
  // The object is static and would keep the battles of an earlier run.
  computer.battles.clear();
  SetMapScreens(&computer);
  // The days without a town are counting already and the other colours
  // hold a town each: a battle's end-of-game check shows nothing.
  g().players[0].townLossCountdown = 7;
  for (int i = 1; i < kPlayerCount; ++i) g().players[i].townCount = 1;
  visitor->army.Clear();
  visitor->army.Add(5, 50, 0);
  giveBook();
  const int spell = spellOfLevel(1);
  const int other = spellOfLevel(2);
  // Here the spell starts at bit 12, not 13, and bit 0 says that it is still there to be won:
  // spell 5 would be 5 << 12 | 1 = 20481.
  mapCell* cell = place(63, 1 | static_cast<uint32_t>(spell) << 12);
  computer.win = true;
  answer();
  visit(cell, true);
  ASSERT_EQ(computer.battles.size(), 1u);
  EXPECT_EQ(computer.battles[0], 60) << "40 of type 116 and 20 of type 117";
  EXPECT_FALSE(cell->value & 1);
  EXPECT_TRUE(visitor->spellBook[spell]);
  // Zeroed after the fight, so the two visits to the emptied site account for the whole change:
  // -2, not -4.
  visitor->tempLuck = 0;
  answer();
  visit(cell, true);
  answer();
  visit(cell, true);
  EXPECT_EQ(shown.back().text, AdventureEventText(107));
  EXPECT_EQ(visitor->tempLuck, -2) << "once until the bonuses clear";
  EXPECT_EQ(computer.battles.size(), 1u) << "no guards are left";

  // The lost fight takes the hero out of play; another hero keeps the
  // player in the game.
  addHero(7, 0, 11, 12);
  // Offers a spell of level 2 that the hero does not know, so its absence afterwards cannot be
  // confused with the one won before.
  mapCell* guarded = place(63, 1 | static_cast<uint32_t>(other) << 12, 0, 14, 10);
  computer.win = false;
  visit(guarded, true, 14);
  EXPECT_EQ(computer.battles.size(), 2u);
  EXPECT_TRUE(guarded->value & 1) << "a lost fight leaves the spell";
  EXPECT_FALSE(visitor->spellBook[other]);
}

// A won fight takes the spell whether the hero can learn it or not: one
// without the book, or too low in skill 7, is told why and the spell is
// lost; a spell number beyond the table teaches nothing, with one line on
// standard error.
TEST_F(SkillObjects, AWonGuardedSpellTheHeroCannotLearnIsLost) {
  static guardFight computer;
  computer.battles.clear();
  computer.win = true;
  SetMapScreens(&computer);
  g().players[0].townLossCountdown = 7;
  for (int i = 1; i < kPlayerCount; ++i) g().players[i].townCount = 1;
  const int low = spellOfLevel(1);
  const int high = spellOfLevel(4);
  ASSERT_GE(low, 0);
  ASSERT_GE(high, 0);
  struct Case {
    const char* what;
    bool book;
    int spell;
    int text;  // the reason told after the message, -1 for none
  } cases[] = {
      {"no spell book", false, low, 109},
      {"too low in skill 7", true, high, 108},
      {"spell 200", true, 200, -1},
  };
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The army is rebuilt for each case, so every fight starts with the same 50 creatures.
    visitor->army.Clear();
    visitor->army.Add(5, 50, 0);
    // The entry {-1, -1} empties the slot, which takes away the book an earlier case may have left
    // there.
    visitor->doll[hero::kSpellBookSlot] = c.book ? artifactEntry{0, -1} : artifactEntry{-1, -1};
    // At 0 the level 4 spell is out of reach, while the level 1 spell of the first case fails for
    // lack of a book alone.
    visitor->skillLevel[7] = 0;
    shown.clear();
    mapCell* cell = place(63, 1 | static_cast<uint32_t>(c.spell) << 12, 0, x, 10);
    answer();
    if (c.text >= 0) answer();
    testing::internal::CaptureStderr();
    visit(cell, true, x);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(cell->value & 1) << "the spell is taken";
    // None of the three cases teaches anything, so the whole book must still be empty, whichever
    // spell was at stake.
    for (int spell = 0; spell < hero::kSpells; ++spell) EXPECT_FALSE(visitor->spellBook[spell]) << spell;
    if (c.text >= 0) {
      ASSERT_EQ(shown.size(), 2u);
      // The message joins three parts: text 106, the spell's name in quotes, and the reason it
      // could not be learned.
      EXPECT_EQ(shown[1].text,
                AdventureEventText(106) + "'" + SpellName(c.spell) + "'. " + AdventureEventText(c.text));
      EXPECT_TRUE(said.empty()) << said;
    } else {
      EXPECT_EQ(shown.size(), 1u) << "the question only";
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    x += 2;
  }
  // One fight per case: the missing book, the low skill and the bad number did not stop the battle
  // from being fought first.
  EXPECT_EQ(computer.battles.size(), 3u);
}

}  // namespace
