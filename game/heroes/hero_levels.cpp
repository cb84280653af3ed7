// Experience, levels and the level-up: the thresholds, the hero's gain of
// experience with the campaign's cap, and each new level's primary skill
// and secondary-skill offers. A level-up draws only from the shared
// generator reseeded from the new level and the hero's seed byte, in a
// fixed order, so that the hero rises alike on every machine.
#include "game/heroes/hero_levels.h"

#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/skill_ids.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/random.h"
#include "game/shell/seam.h"
#include "game/shell/utilities.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/ui/requester.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Turns experience into levels and levels into skills. The thresholds come from a table up to
// level 12 and from a growing step above it; GetLevelForExperience walks the same steps as
// GetExperienceForLevel, so the two must change together. GainExperience adds experience and, if
// asked, calls CheckLevelUp, which climbs one level at a time. Each of these levels reseeds the
// generator, raises a primary skill and draws up to two offers through PickSkillOffer, between
// which a window or the computer player decides. The number and order of the draws decide the
// result, so an extra draw would change the offers.
constexpr int16_t kTableThresholds[] = {0, 1000, 2000, 3200, 4600, 6200, 8000, 10000, 12200, 14700, 17500, 20600};
// Entry i of the table belongs to level i + 1, so the last one, 20600, is the threshold of level
// 12.
constexpr int kTableLevels = 12;
// Stops the sum long before 64 bits overflow; a step is then still small enough for the 6 * step
// in nextStep.
constexpr int64_t kThresholdLimit = 1000000000000000000;

constexpr int kTextCapReached = 2;

constexpr int kFirstSchoolSkill = 14;
constexpr int kLastSchoolSkill = 17;
constexpr int kMaxPrimarySkill = 127;

constexpr int kWindowTookA = 2010;
constexpr int kWindowTookB = 2011;

constexpr char kLevelUpSample[] = "nwherolv.82m";
constexpr int kLevelUpSampleGroup = 2;

bool isSchoolSkill(int skill) { return skill >= kFirstSchoolSkill && skill <= kLastSchoolSkill; }

int32_t saturated(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The first step above level 12 is the largest integer below 1.2 x the
// last step of the table; each later one the largest below 1.2 x the one
// before.
int64_t nextStep(int64_t step) { return (6 * step - 1) / 5; }
// 20600 - 17500 = 3100. The next step is (6 * 3100 - 1) / 5 = 3719, which puts level 13 at 24319.
constexpr int64_t kFirstStep = kTableThresholds[11] - kTableThresholds[10];

// The campaign scenario's rules when the campaign and scenario numbers
// name a record of the table; null outside it (then there is no cap).
const campaignScenarioRecord* currentCampaignRules() {
  const campaignState& campaign = gGame->campaign;
  const int c = campaign.campaignId;
  const int s = campaign.scenarioIndex;
  if (c < 0 || c >= campaignState::kCampaigns || s < 0 || s >= campaignState::kScenarios) return nullptr;
  return &campaign.scenarioRules[c][s];
}

const char* orEmpty(const char* text) { return text ? text : ""; }

// The picture of an offered skill at the level it would reach; -1 none.
int offerPicture(const hero& h, int skill) {
  // Skill 5 held at level 1 gives 5 * 3 + 1 + 3 = 19. It reads the current level, so it has to be
  // called before AddSecondarySkill raises it.
  return skill < 0 ? -1 : skill * 3 + h.skillLevel[skill] + 3;
}

void copyToTextBuffer(const std::string& text) {
  // A text that is too long is cut, leaving room for the terminator.
  const size_t length = std::min(text.size(), kTextBufferSize - 1);
  std::memcpy(gTextBuffer, text.data(), length);
  gTextBuffer[length] = '\0';
}

}  // namespace

int64_t GetExperienceForLevel(int level) {
  if (level < 2) return 0;
  if (level <= kTableLevels) return kTableThresholds[level - 1];
  int64_t total = kTableThresholds[kTableLevels - 1];
  int64_t step = kFirstStep;
  for (int n = kTableLevels + 1; n <= level; ++n) {
    step = nextStep(step);
    total += step;
    if (total >= kThresholdLimit) return kThresholdLimit;
  }
  return total;
}

int GetExperienceForNextLevel(int level) {
  const int64_t next = GetExperienceForLevel(level + 1);
  // At the limit both thresholds could be equal and their difference 0, so the largest value is
  // returned instead.
  if (next >= kThresholdLimit) return std::numeric_limits<int32_t>::max();
  return saturated(next - GetExperienceForLevel(level));
}

int GetLevelForExperience(int32_t experience) {
  if (experience < 0) return 0;
  for (int i = 1; i < kTableLevels; ++i) {
    // The first threshold above the experience ends the search: 999 gives level 1, 1000 gives
    // level 2.
    if (experience < kTableThresholds[i]) return i;
  }
  // Above the table: the walk ends at level 75, whose threshold is the
  // last within the int32 range.
  int64_t total = kTableThresholds[kTableLevels - 1];
  int64_t step = kFirstStep;
  for (int n = kTableLevels + 1; n <= kHighestHeroLevel; ++n) {
    step = nextStep(step);
    total += step;
    if (experience < total) return n - 1;
  }
  return kHighestHeroLevel;
}

// Returns how many levels the new experience lies above the level held before, even when levelUp
// is false and the level itself stays. Once the cap applies the result is 0, whatever was gained.
int hero::GainExperience(int amount, bool levelUp, bool message) {
  const int before = level;
  const campaignScenarioRecord* rules = nullptr;
  if (gIsCampaignGame && gGame && gGame->IsLocalHumanPlayer(owner)) rules = currentCampaignRules();
  // Added in 64 bits, since the sum could overflow before it is compared.
  if (rules && int64_t{experience} + amount > rules->experienceCap) {
    const int32_t cap = rules->experienceCap;
    if (experience < cap) {
      experience = cap;
      if (levelUp) CheckLevelUp();
    }
    // Takes effect for a hero that was already above the cap: the experience is brought down, but
    // the level is not recomputed here.
    if (experience > cap) experience = cap;
    if (message) {
      const std::string text = FormatString(GeneralTextOrEmpty(kTextCapReached).c_str(), name);
      ShowRequester(text.c_str(), kRequesterOk, -1, -1, kPictureExperience, 0);
    }
    return 0;
  }
  experience = saturated(int64_t{experience} + amount);
  const int reached = GetLevelForExperience(experience);
  if (levelUp) CheckLevelUp();
  return reached - before;
}

// Picks a skill whose level is at least low and below limit: low 0 admits skills not yet known,
// low 1 only known ones. Passing -1 as excluded bars none, and -1 is returned when no skill
// qualifies.
int hero::PickSkillOffer(int low, int limit, int excluded) {
  // A hero with no room for another skill can only improve those it has. With a limit of 1 the
  // next line then finds nothing.
  if (skillCount >= kMaxKnownSkills) low = 1;
  if (low >= limit) return -1;
  const heroClassTraits& traits = gHeroClassTraits[static_cast<size_t>(heroClass) % kHeroClassCount];
  const bool odd = (heroClass & 1) != 0;
  const int skill7Interval = odd ? 3 : 6;
  const int schoolInterval = odd ? 3 : 4;
  auto qualifies = [&](int skill) { return skillLevel[skill] >= low && skillLevel[skill] < limit; };

  // An overdue Wisdom is returned without a draw. With an interval of 6 and a last offer at level
  // 4, it is due again from level 10.
  if (lastSkill7OfferLevel + skill7Interval <= level && qualifies(kSecondarySkillWisdom) &&
      excluded != kSecondarySkillWisdom) {
    return kSecondarySkillWisdom;
  }

  if (lastSchoolOfferLevel + schoolInterval <= level && !isSchoolSkill(excluded)) {
    auto weight = [&](int skill) {
      if (!qualifies(skill)) return 0;
      // A known school skill counts 1 whatever the class, an unknown one its class chance.
      return skillLevel[skill] > 0 ? 1 : static_cast<int>(traits.skillChance[skill]);
    };
    int total = 0;
    for (int skill = kFirstSchoolSkill; skill <= kLastSchoolSkill; ++skill) total += weight(skill);
    if (total > 0) {
      int t = RandomInRange(1, total);
      for (int skill = kFirstSchoolSkill; skill <= kLastSchoolSkill; ++skill) {
        // Weights 3, 0, 2 and a draw of 4 leave 1, 1 and -1, so the third is taken. A weight of 0
        // cannot win, because t is still above 0 when it is reached.
        t -= weight(skill);
        if (t <= 0) return skill;
      }
    }
  }

  auto weight = [&](int skill) {
    return qualifies(skill) && skill != excluded ? static_cast<int>(traits.skillChance[skill]) : 0;
  };
  int total = 0;
  for (int skill = 0; skill < kSecondarySkills; ++skill) total += weight(skill);
  if (total <= 0) return -1;
  int t = RandomInRange(1, total);
  for (int skill = 0; skill < kSecondarySkills; ++skill) {
    t -= weight(skill);
    if (t <= 0) return skill;
  }
  return -1;
}

void hero::CheckLevelUp() {
  const int target = GetLevelForExperience(experience);
  // Too little experience for the present level lowers the level, but takes back no skill gained
  // with it.
  if (target <= level) {
    level = static_cast<int16_t>(target);
    return;
  }
  const heroClassTraits& traits = gHeroClassTraits[static_cast<size_t>(heroClass) % kHeroClassCount];
  while (level < target) {
    // Raised before anything else, since the seed, the chances and the offer intervals all use the
    // new level.
    ++level;
    std::string text = FormatString(GeneralTextOrEmpty(kTextGainedLevel).c_str(), name);
    // Unsigned, so that the products wrap instead of overflowing. Only the level and the hero's
    // own byte enter, so earlier draws elsewhere have no influence.
    const uint32_t seed = static_cast<uint32_t>(level) * 214013u + uint32_t{levelUpSeed} * 156823u + 154079u;
    SeedRandom(static_cast<int>(seed));

    // The primary skill; chances that fall short of 100 leave the rest to
    // the last of the four.
    const int8_t* chances = level > 9 ? traits.primaryChanceHigh : traits.primaryChanceLow;
    // With chances 30, 30, 20, 20 a draw of 65 drops to 35, then to 5, which is within the third
    // chance.
    int c = RandomBetween(1, 100);
    int primary = 0;
    while (primary < kPrimarySkillCount - 1 && c > chances[primary]) c -= chances[primary++];
    if (primarySkills[primary] < kMaxPrimarySkill) ++primarySkills[primary];
    text += FormatString("\n%s +1", orEmpty(gPrimarySkillNames[primary]));

    // The first offer prefers to improve a known skill and falls back to any skill below the top
    // level.
    int a = PickSkillOffer(1, kMaxSkillLevel, -1);
    if (a < 0) a = PickSkillOffer(0, kMaxSkillLevel, -1);
    // Set before the second pick, so that the school skills are not due again at once for it.
    if (isSchoolSkill(a)) lastSchoolOfferLevel = level;
    // The second offer prefers a skill not yet known, then anything below the top level except the
    // first offer.
    int b = PickSkillOffer(0, 1, a);
    if (b < 0) b = PickSkillOffer(0, kMaxSkillLevel, a);
    if (a == kSecondarySkillWisdom || b == kSecondarySkillWisdom) lastSkill7OfferLevel = static_cast<uint8_t>(level);
    if (isSchoolSkill(a) || isSchoolSkill(b)) lastSchoolOfferLevel = level;

    const bool owned = owner >= 0;
    // The window is only for a local human's hero in a running game; other heroes are settled by
    // the branch below without asking.
    if (!gSettingUpNewGame && owned && gGame && gGame->IsLocalHumanPlayer(owner)) {
      PlayNamedSampleInGroup(kLevelUpSample, -1, kLevelUpSampleGroup);
      const bool closeSoon = IsMultiplayerGame() && CallHook(gRequesterHooks.turnTimerExpired, false);
      if (a < 0) {
        copyToTextBuffer(text);
        GameEvents().RunLevelUpWindow(*this, primary, -1, -1, closeSoon);
      } else if (b < 0) {
        copyToTextBuffer(text);
        GameEvents().RunLevelUpWindow(*this, primary, offerPicture(*this, a), -1, closeSoon);
        AddSecondarySkill(a, 1);
      } else {
        text += FormatString(GeneralTextOrEmpty(kTextTwoOffers).c_str(), orEmpty(gSkillLevelNames[skillLevel[a]]),
                             orEmpty(SecondarySkillName(a)), orEmpty(gSkillLevelNames[skillLevel[b]]),
                             orEmpty(SecondarySkillName(b)));
        copyToTextBuffer(text);
        // When time runs out the computer player chooses. A result that matches none of the three
        // cases adds no skill.
        const int result =
            GameEvents().RunLevelUpWindow(*this, primary, offerPicture(*this, a), offerPicture(*this, b), closeSoon);
        if (result == kWindowTookA) {
          AddSecondarySkill(a, 1);
        } else if (result == kWindowTookB) {
          AddSecondarySkill(b, 1);
        } else if (result == gameEvents::kLevelUpClosedByTime) {
          AddSecondarySkill(ComputerPlayer().ChooseLevelUpSkill(*this, a, b, true), 1);
        }
      }
    } else {
      copyToTextBuffer(text);
      // A second offer without a first cannot occur: the fallback for a already searched every
      // skill that b could find.
      if (a >= 0 && b >= 0) {
        AddSecondarySkill(ComputerPlayer().ChooseLevelUpSkill(*this, a, b, !gSettingUpNewGame && owned), 1);
      } else if (a >= 0) {
        AddSecondarySkill(a, 1);
      }
    }
  }
  level = static_cast<int16_t>(target);
}
