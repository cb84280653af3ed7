// Experience and levels: the thresholds, the level-ups with their fixed
// draws, offers and answers of the level-up window and the computer, and
// the campaign's experience cap with its message on the kit's screen.
#include "game/heroes/hero_levels.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/net/net_globals.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/shell/random.h"
#include "game/shell/utilities.h"
#include "game/state/computer_player.h"
#include "game/ui/hero_window.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "tests/heroes/heroes_fixture.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

using namespace heroes_testing;

namespace {

// Checks how experience becomes levels and how a level-up raises a primary skill and offers
// secondary ones. The threshold functions are called directly; the other tests put a prepared hero
// through GainExperience while a scripted window and computer player note what they were asked.
// What they noted is then compared with the hero's new state. Class chances and the hero's seed
// are set by hand, which makes the offers predictable, and the window's answers must be in place
// before the gain that uses them. The campaign tests add an experience cap and read its message
// from a simulated screen.
TEST(ExperienceLevels, ThresholdsAndTheLevelsTheyMake) {
  struct Case {
    int32_t experience;
    int level;
  } cases[] = {{-1, 0},      {INT32_MIN, 0},     {0, 1},       {999, 1},          {1000, 2},
               {20599, 11},  {20600, 12},        {24318, 12},  {24319, 13},       {200835, 24},
               {200836, 25}, {1808894835, 74},   {1808894836, 75}, {INT32_MAX, 75}};
  for (const Case& c : cases) EXPECT_EQ(GetLevelForExperience(c.experience), c.level) << c.experience;
  EXPECT_EQ(GetExperienceForNextLevel(12), 3719);
  // Indexed by level; levels 0 and 1 both begin at 0, as level 0 is for negative experience. From
  // level 12 on the steps grow by about a fifth with the fraction lost: 3719, 4462, 5354. The step
  // of 15980 is followed by 19175 and not by the exact 19176, so whole-number arithmetic would
  // shift the thresholds.
  const int64_t expected[] = {0, 0, 1000, 2000, 3200, 4600, 6200, 8000, 10000, 12200, 14700, 17500, 20600, 24319,
                              28781, 34135, 40559, 48267, 57516, 68614, 81931, 97911, 117086, 140095, 167705, 200836};
  for (int level = 0; level <= 25; ++level) EXPECT_EQ(GetExperienceForLevel(level), expected[level]) << level;
  EXPECT_EQ(GetExperienceForLevel(75), 1808894836);
  EXPECT_GT(GetExperienceForLevel(76), int64_t{INT32_MAX}) << "worked in 64 bits";
  EXPECT_EQ(GetExperienceForNextLevel(75), GetExperienceForLevel(76) - GetExperienceForLevel(75));
  EXPECT_EQ(GetExperienceForNextLevel(500), INT32_MAX) << "held to the int32 range";
  // Every level's threshold makes that level, the experience just below
  // it the one before.
  for (int level = 2; level <= kHighestHeroLevel; ++level) {
    // Narrowing loses nothing while the highest level's threshold fits int32_t, which level 76's
    // would not.
    const auto threshold = static_cast<int32_t>(GetExperienceForLevel(level));
    EXPECT_EQ(GetLevelForExperience(threshold), level);
    EXPECT_EQ(GetLevelForExperience(threshold - 1), level - 1);
  }
}

// One window the level-ups opened.
struct WindowCall {
  int level;
  int primary;
  // Picture of the first offer, 3 x skill + level + 2, or -1 when there is none: skill 3 at level
  // 2 gives 13.
  int pictureA;
  int pictureB;
  bool closeSoon;
  std::string text;
};

// The level-up window: notes each call and answers from a list (its last
// answer for the rest).
class ScriptedWindow : public gameEvents {
 public:
  int RunLevelUpWindow(hero& h, int primary, int pictureA, int pictureB, bool closeSoon) override {
    calls.push_back({h.level, primary, pictureA, pictureB, closeSoon, gTextBuffer});
    if (answers.empty()) return kLevelUpClosedByTime;
    const int answer = answers.front();
    // Drops an answer once it is used but keeps the last one: {2010, 2011} gives 2010 first and
    // 2011 for the rest.
    if (answers.size() > 1) answers.erase(answers.begin());
    return answer;
  }
  std::vector<WindowCall> calls;
  std::vector<int> answers;
};

// The computer's choice: notes its arguments and takes the second offer.
class SecondChoice : public computerPlayer {
 public:
  // Takes the second offer because the game without a computer player takes the first; a learned
  // second offer thus shows that this method was asked.
  int ChooseLevelUpSkill(const hero&, int a, int b, bool decided) override {
    calls.push_back(std::to_string(a) + "/" + std::to_string(b) + (decided ? " decided" : " not decided"));
    return b;
  }
  std::vector<std::string> calls;
};

constexpr int kClass = 4;
constexpr int kHeroId = kClass * 8 + 2;

class LevelUpTest : public HeroGameTest {
 protected:
  void SetUp() override {
    HeroGameTest::SetUp();
    heroClassTraits& row = gHeroClassTraits[kClass];
    // Both rows add up to 100, so no primary skill has to make up a remainder; a later test breaks
    // this on purpose.
    const int8_t low[] = {35, 45, 10, 10}, high[] = {30, 30, 20, 20};
    std::copy(std::begin(low), std::end(low), row.primaryChanceLow);
    std::copy(std::begin(high), std::end(high), row.primaryChanceHigh);
    for (int skill = 0; skill < kSecondarySkillCount; ++skill) {
      // Spreads the chances over 1 to 9 so that no skill is ruled out: skill 0 gets 1, skill 1
      // gets 8 and skill 2 gets 6.
      row.skillChance[skill] = static_cast<int8_t>(1 + (skill * 7) % 9);
    }
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    SetGameEvents(&window);
    SetComputerPlayer(&computer);
  }
  void TearDown() override {
    SetComputerPlayer(nullptr);
    HeroGameTest::TearDown();
  }

  // A level-1 hero of the class with one skill, owned by the local human.
  hero& freshHero(int owner = 0) {
    hero& h = g().heroes[kHeroId];
    h = hero{};
    h.id = kHeroId;
    h.heroClass = kClass;
    h.owner = static_cast<int8_t>(owner);
    std::snprintf(h.name, sizeof h.name, "Orla");
    h.level = 1;
    // The hero's own seed decides its level-up draws, so equal seeds give equal offers whatever
    // state the general random numbers are in.
    h.levelUpSeed = 77;
    h.primarySkills[0] = 2;
    h.primarySkills[1] = 1;
    h.primarySkills[2] = 1;
    h.primarySkills[3] = 1;
    // Known at level 1 from the start, which is why a test that counts what was learned subtracts
    // 1 for skill 3.
    h.AddSecondarySkill(3, 1);
    return h;
  }

  // Per level: the primary skill, the offers and the skill learned.
  static std::string describe(const hero& before, const hero& after, const WindowCall& call) {
    std::string learned = "-";
    for (int skill = 0; skill < kSecondarySkillCount; ++skill) {
      if (after.skillLevel[skill] != before.skillLevel[skill]) learned = std::to_string(skill);
    }
    return FormatString("L%d p%d A%d B%d %s", call.level, call.primary, call.pictureA, call.pictureB,
                        learned.c_str());
  }

  // Raises the hero to the level one level at a time, noting each.
  std::vector<std::string> raiseTo(hero& h, int target) {
    std::vector<std::string> lines;
    while (h.level < target) {
      const hero before = h;
      const size_t calls = window.calls.size();
      // Asks for exactly what is missing to the next threshold, so one call makes one level: from
      // level 1 with 0 experience that is 1000.
      h.GainExperience(static_cast<int>(GetExperienceForLevel(h.level + 1) - h.experience), true, false);
      EXPECT_EQ(window.calls.size(), calls + 1);
      // Without a new window back() would give an older call, or have nothing to give on an empty
      // list, so no line is noted.
      if (window.calls.size() == calls + 1) lines.push_back(describe(before, h, window.calls.back()));
    }
    return lines;
  }

  ScriptedWindow window;
  SecondChoice computer;
};

TEST_F(LevelUpTest, FromOneToTwelveAlikeEveryTimeWithTheSameDraws) {
  // The window takes the first offer, then the second, then closes by
  // itself (the computer takes the second), then nothing is taken.
  window.answers = {2010, 2011, 9999, 0, 2010, 2010, 2011, 2010, 9999, 2011, 2010};
  // The window uses up its list as it answers, so the script is kept for the second run.
  const std::vector<int> script = window.answers;
  hero& h = freshHero();
  const uint64_t drawsBefore = RandomDrawCount();
  const std::vector<std::string> first = raiseTo(h, 12);
  const uint64_t draws = RandomDrawCount() - drawsBefore;
  const int8_t primaries[4] = {h.primarySkills[0], h.primarySkills[1], h.primarySkills[2], h.primarySkills[3]};
  // Level, primary skill, the offers' pictures (3 x skill + level + 2) and
  // the skill learned.
  const std::vector<std::string> golden = {
      "L2 p1 A13 B18 3",   "L3 p1 A14 B39 12",  "L4 p1 A14 B45 14", "L5 p1 A46 B51 -",
      "L6 p1 A40 B24 12",  "L7 p1 A46 B75 14",  "L8 p0 A47 B60 19", "L9 p0 A47 B48 14",
      "L10 p0 A61 B33 10", "L11 p0 A34 B18 5",  "L12 p1 A14 B24 3",
  };
  // In the first row A13 is 3 x 3 + 2 + 2, skill 3 rising to level 2, and B18 is 3 x 5 + 1 + 2,
  // skill 5 as a new one. The first offer was taken, hence the 3 at the end.
  EXPECT_EQ(first, golden);
  EXPECT_EQ(h.level, 12);
  EXPECT_EQ(primaries[0] + primaries[1] + primaries[2] + primaries[3], 5 + 11) << "one primary point a level";

  window.answers = script;
  window.calls.clear();
  hero& again = freshHero();
  SeedRandom(12345);  // what was drawn before does not matter
  const uint64_t againBefore = RandomDrawCount();
  EXPECT_EQ(raiseTo(again, 12), first);
  EXPECT_EQ(RandomDrawCount() - againBefore, draws);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(again.primarySkills[i], primaries[i]);
}

TEST_F(LevelUpTest, ThreeLevelsAtOnceOpenThreeWindowsInTurn) {
  hero& h = freshHero();
  h.experience = 1500;
  h.level = 2;
  // The gain of 3100 lifts 1500 to 4600, the threshold of level 5, so the hero passes through 3, 4
  // and 5.
  EXPECT_EQ(h.GainExperience(3200 - 1500 + 1400, true, false), 3);
  ASSERT_EQ(window.calls.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(window.calls[i].level, 3 + i);
    EXPECT_FALSE(window.calls[i].closeSoon);
    EXPECT_EQ(window.calls[i].text.rfind(FormatString(GeneralTextOrEmpty(445).c_str(), "Orla"), 0), 0u);
  }
  EXPECT_EQ(h.level, 5);
  // Without the level-up flag the level waits for the next check.
  window.calls.clear();
  EXPECT_EQ(h.GainExperience(10000 - h.experience, false, false), 3);
  EXPECT_EQ(h.level, 5);
  EXPECT_TRUE(window.calls.empty());
  h.CheckLevelUp();
  EXPECT_EQ(h.level, 8);
  EXPECT_EQ(window.calls.size(), 3u);
}

TEST_F(LevelUpTest, EightExpertSkillsGetNoOfferAndThePrimaryStillRises) {
  hero& h = freshHero();
  for (int skill = 0; skill < 8; ++skill) h.SetSecondarySkill(skill, 3);
  ASSERT_EQ(h.skillCount, 8);
  h.lastSkill7OfferLevel = 0;
  h.GainExperience(1000, true, false);
  ASSERT_EQ(window.calls.size(), 1u);
  EXPECT_EQ(window.calls[0].pictureA, -1);
  EXPECT_EQ(window.calls[0].pictureB, -1);
  EXPECT_EQ(h.primarySkills[0] + h.primarySkills[1] + h.primarySkills[2] + h.primarySkills[3], 6);
  EXPECT_EQ(h.skillCount, 8);
}

TEST_F(LevelUpTest, SkillSevenAndTheSchoolsComeByTheClassesParity) {
  for (int8_t& chance : gHeroClassTraits[kClass].skillChance) chance = 0;
  for (int8_t& chance : gHeroClassTraits[kClass + 1].skillChance) chance = 0;
  // Skill 0 is the one skill left with a chance, so an ordinary draw must give 0. Skills 7 and 14
  // stay at chance 0 and can come up just through the rule that makes them due.
  gHeroClassTraits[kClass].skillChance[0] = gHeroClassTraits[kClass + 1].skillChance[0] = 10;
  struct Case {
    int heroClass;
    int level;
    bool schoolKnown;  // else skill 7 is due
    int expected;
  } cases[] = {
      // Skill 7 every 3 levels for odd classes, every 6 for even ones.
      {kClass + 1, 3, false, 7}, {kClass, 3, false, 0}, {kClass, 5, false, 0}, {kClass, 6, false, 7},
      // The schools every 3 levels for odd classes, every 4 for even ones.
      {kClass + 1, 3, true, 14}, {kClass, 3, true, 0}, {kClass, 4, true, 14},
  };
  for (const Case& c : cases) {
    hero h = freshHero();
    h.heroClass = c.heroClass;
    h.level = static_cast<int16_t>(c.level);
    h.lastSkill7OfferLevel = 0;
    h.lastSchoolOfferLevel = 0;
    if (c.schoolKnown) {
      h.AddSecondarySkill(14, 1);
      h.lastSkill7OfferLevel = static_cast<uint8_t>(c.level);  // not due
    } else {
      h.lastSchoolOfferLevel = static_cast<int16_t>(c.level);
    }
    EXPECT_EQ(h.PickSkillOffer(0, 3, -1), c.expected) << c.heroClass << " at " << c.level;
  }
  // Excluded or not qualifying, skill 7 is not offered; nothing qualifies: -1.
  gHeroClassTraits[kClass + 1].skillChance[3] = 5;
  hero h = freshHero();
  h.heroClass = kClass + 1;
  h.level = 3;
  h.lastSchoolOfferLevel = 3;
  // Skill 7 is due here, as class 5 has waited 3 levels, but the third argument excludes it. What
  // remains is the ordinary draw between skill 0 with chance 10 and skill 3 with chance 5.
  const int drawn = h.PickSkillOffer(0, 3, 7);
  EXPECT_TRUE(drawn == 0 || drawn == 3) << drawn;
  // The first two arguments bound the level the skill has now: the hero knows skill 3 at level 1,
  // which fits 1 to 3 but not a range that starts at 2.
  EXPECT_EQ(h.PickSkillOffer(1, 3, -1), 3) << "the known skill";
  EXPECT_EQ(h.PickSkillOffer(2, 3, -1), -1);
  EXPECT_EQ(h.PickSkillOffer(2, 2, -1), -1);
}

// 2010 and 2011 stand for the two offers, 9999 hands the choice to the computer, and 0 and 30722
// teach nothing.
TEST_F(LevelUpTest, TheWindowsAnswerTakesAnOfferTheComputersChoiceOrNothing) {
  struct Case {
    int answer;
    int learnedOffer;  // 0 A, 1 B, -1 none
    bool computerAsked;
  } cases[] = {{2010, 0, false}, {2011, 1, false}, {9999, 1, true}, {0, -1, false}, {30722, -1, false}};
  for (const Case& c : cases) {
    window.calls.clear();
    window.answers = {c.answer};
    computer.calls.clear();
    hero& h = freshHero();
    h.GainExperience(1000, true, false);
    ASSERT_EQ(window.calls.size(), 1u);
    const WindowCall& call = window.calls[0];
    // The lowest picture of a real offer is 3, skill 0 at level 1. The -1 of a missing offer would
    // make the indexes below negative, so the test stops here.
    ASSERT_GE(call.pictureA, 3);
    ASSERT_GE(call.pictureB, 3);
    // Undoes the picture number: levels 1 to 3 add 3 to 5 to 3 x skill, so the division gives
    // skill + 1. 13 / 3 - 1 is 3 and 18 / 3 - 1 is 5.
    const int a = call.pictureA / 3 - 1, b = call.pictureB / 3 - 1;
    EXPECT_EQ(computer.calls.size(), c.computerAsked ? 1u : 0u) << c.answer;
    if (c.computerAsked && !computer.calls.empty()) {
      EXPECT_EQ(computer.calls[0], std::to_string(a) + "/" + std::to_string(b) + " decided");
    }
    const int learnedA = h.skillLevel[a] - (a == 3 ? 1 : 0);
    const int learnedB = h.skillLevel[b] - (b == 3 ? 1 : 0);
    EXPECT_EQ(learnedA, c.learnedOffer == 0 ? 1 : 0) << c.answer;
    EXPECT_EQ(learnedB, c.learnedOffer == 1 ? 1 : 0) << c.answer;
    EXPECT_NE(call.text.find(" +1"), std::string::npos) << "the text names the primary skill";
  }
}

TEST_F(LevelUpTest, ComputerHeroesAndTheSetUpChooseWithoutAWindow) {
  g().players[1].human = 0;
  hero& h = freshHero(1);
  h.GainExperience(1000, true, false);
  EXPECT_TRUE(window.calls.empty());
  ASSERT_EQ(computer.calls.size(), 1u);
  EXPECT_NE(computer.calls[0].find(" decided"), std::string::npos);
  // The text " decided" also occurs in "not decided", so this second search is needed to tell the
  // two apart.
  EXPECT_EQ(computer.calls[0].find("not"), std::string::npos);

  computer.calls.clear();
  gSettingUpNewGame = true;
  hero& local = freshHero(0);
  local.GainExperience(1000, true, false);
  gSettingUpNewGame = false;
  EXPECT_TRUE(window.calls.empty()) << "no window while a game is set up";
  ASSERT_EQ(computer.calls.size(), 1u);
  EXPECT_NE(computer.calls[0].find("not decided"), std::string::npos);

  // Without a computer player the first offer is taken.
  SetComputerPlayer(nullptr);
  hero& free = freshHero(1);
  free.GainExperience(1000, true, false);
  int levels = 0;
  for (int8_t level : free.skillLevel) levels += level;
  EXPECT_EQ(levels, 2) << "one skill level learned";
}

TEST_F(LevelUpTest, MendsChancesShortOfAHundredAPrimaryAt127AndSaturatedExperience) {
  heroClassTraits& row = gHeroClassTraits[kClass];
  // With all four chances at 0 the draw matches none of them and falls to the last primary skill,
  // which is already at the int8_t limit.
  std::fill(std::begin(row.primaryChanceLow), std::end(row.primaryChanceLow), int8_t{0});
  hero& h = freshHero();
  h.primarySkills[3] = 127;
  const int8_t before[3] = {h.primarySkills[0], h.primarySkills[1], h.primarySkills[2]};
  h.GainExperience(1000, true, false);
  EXPECT_EQ(h.level, 2);
  EXPECT_EQ(h.primarySkills[3], 127) << "the last takes the rest, and stops at 127";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(h.primarySkills[i], before[i]);
  row.primaryChanceLow[0] = 10;
  row.primaryChanceLow[1] = 10;
  h.primarySkills[3] = 5;
  h.GainExperience(1000, true, false);
  // The chances are now 10, 10, 0 and the rest, so the point goes to skill 0, 1 or 3. Their sum
  // grows by one over the 5 just set, wherever the point lands.
  EXPECT_EQ(h.primarySkills[0] + h.primarySkills[1] + h.primarySkills[3], before[0] + before[1] + 6);

  // Experience stops at the int32 limits; below 0 is level 0, and a lower
  // level takes no skill away.
  window.answers = {0};
  hero& rich = freshHero();
  rich.experience = INT32_MAX - 10;
  rich.level = 75;
  EXPECT_EQ(rich.GainExperience(1000, true, false), 0);
  EXPECT_EQ(rich.experience, INT32_MAX);
  // INT32_MAX + INT32_MIN is -1, below the first threshold, so all 75 levels go. The second such
  // gain would pass the lower limit and stops at INT32_MIN.
  EXPECT_EQ(rich.GainExperience(INT32_MIN, true, false), -75);
  EXPECT_EQ(rich.experience, -1);
  EXPECT_EQ(rich.level, 0);
  EXPECT_EQ(rich.GainExperience(INT32_MIN, true, false), 0);
  EXPECT_EQ(rich.experience, INT32_MIN);
  EXPECT_EQ(rich.skillLevel[3], 1);
  window.calls.clear();
  hero& poor = freshHero();
  EXPECT_EQ(poor.GainExperience(INT32_MAX, true, false), 74);
  EXPECT_EQ(poor.level, 75);
  EXPECT_EQ(window.calls.size(), 74u);
}

TEST_F(LevelUpTest, AMultiplayerTurnThatRanOutClosesTheWindowSoon) {
  gMultiplayerMode = kMultiplayerHotSeat;
  gRequesterHooks.turnTimerExpired = [] { return true; };
  hero& h = freshHero();
  h.GainExperience(1000, true, false);
  // Both globals are put back before the assertion, which may end the test early.
  gRequesterHooks.turnTimerExpired = nullptr;
  gMultiplayerMode = 0;
  ASSERT_EQ(window.calls.size(), 1u);
  EXPECT_TRUE(window.calls[0].closeSoon);
}

// The campaign's cap on the kit's screen, where its message shows.
class CampaignCapTest : public LevelUpTest {
 protected:
  void SetUp() override {
    LevelUpTest::SetUp();
    LoadGeneralText();
    gIsCampaignGame = true;
    g().campaign.campaignId = 2;
    g().campaign.scenarioIndex = 5;
    g().campaign.scenarioRules[2][5].experienceCap = 5000;
  }
  void TearDown() override {
    gIsCampaignGame = false;
    LevelUpTest::TearDown();
  }
  // Gains the amount with the message flag; the texts of the requesters
  // that showed, each answered with Return.
  std::vector<std::string> gain(hero& h, int amount, int* result) {
    std::vector<std::string> shown;
    // Two rounds are queued though one message is expected, so that a second message would be
    // noted as well.
    for (int i = 0; i < 2; ++i) {
      // Runs later, from inside GainExperience, and writes to the local list by reference.
      // ClearScript therefore has to drop the unused steps before this method returns.
      screen.Then([&shown] {
        if (heroWindow* requester = GetRequesterWindow()) {
          auto* text = dynamic_cast<textWidget*>(requester->FindWidget(1));
          shown.push_back(text ? text->text : "");
        }
      });
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    }
    *result = h.GainExperience(amount, true, true);
    screen.ClearScript();
    return shown;
  }

  testing_support::ScreenHarness screen;
};

TEST_F(CampaignCapTest, ALocalHumansHeroStopsAtTheCapAndIsToldOnceAComputersIsNot) {
  hero& h = freshHero();
  // 4000 + 2000 would be 6000 and is cut to 5000. Level 5 begins at 4600 and level 6 at 6200, so
  // no level is gained and no window opens.
  h.experience = 4000;
  h.level = 5;
  int result = -1;
  std::vector<std::string> shown = gain(h, 2000, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(h.experience, 5000);
  EXPECT_EQ(h.level, 5) << "5000 is still level 5";
  const std::string expected = FormatString(GeneralTextOrEmpty(2).c_str(), "Orla");
  EXPECT_EQ(shown, std::vector<std::string>{expected});
  EXPECT_EQ(expected.find("%"), std::string::npos);

  // At the cap: nothing more.
  shown = gain(h, 10, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(h.experience, 5000);
  EXPECT_EQ(shown, std::vector<std::string>{expected});

  // Up to the cap and no further is no message.
  h.experience = 4000;
  shown = gain(h, 1000, &result);
  EXPECT_EQ(h.experience, 5000);
  EXPECT_TRUE(shown.empty());

  // The computer's hero in the same campaign is not held.
  g().players[1].human = 0;
  hero& other = g().heroes[3];
  other.owner = 1;
  other.experience = 4000;
  other.level = 5;
  shown = gain(other, 2000, &result);
  EXPECT_EQ(other.experience, 6000);
  EXPECT_EQ(result, 0) << "still level 5";
  EXPECT_TRUE(shown.empty());

  // Campaign or scenario numbers outside the table hold nobody.
  for (auto [campaign, scenario] : {std::pair{8, 0}, {-1, 0}, {2, 32}, {2, -1}}) {
    // 8 and 32 are too high and -1 is too low, so the numbers have to be tested before they index
    // the rules.
    g().campaign.campaignId = static_cast<int8_t>(campaign);
    g().campaign.scenarioIndex = static_cast<int8_t>(scenario);
    h.experience = 5000;
    shown = gain(h, 1000, &result);
    EXPECT_EQ(h.experience, 6000) << campaign << "/" << scenario;
    EXPECT_TRUE(shown.empty());
  }
}

}  // namespace
