// The morale and luck a hero lends its army: a secondary skill, worn
// artifacts, a building in the owner's towns, what visited objects left
// (tempMorale, tempLuck and their flag bits) and the two forcing bits; and
// the explanations that name each source with its amount.
//
// The visited objects set a flag bit and add the same amount to
// tempMorale or tempLuck, so the explanation lists the bit's line and its
// remainder line carries only what no line names (the specialty's share).
#include "game/heroes/hero_record.h"

#include "game/heroes/hero_specialties.h"
#include "game/heroes/skill_ids.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/town/building_texts.h"
#include "game/town/town_record.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kForcedAmount = 500;
constexpr int kForcedText = 438;  // general text

// The skill levels' factors, in single precision as the other skill
// factors have them; a specialist's share (kSpecialtyShare) is worked on
// them in extended precision and truncated.
constexpr float kSkillTable[kMaxSkillLevel + 1] = {0, 1, 2, 3};

// Artifacts: 108 adds 3 to both, the others 1 each.
constexpr int kBothArtifact = 108;
constexpr int kBothArtifactAmount = 3;
constexpr int kMoraleArtifacts[] = {45, 49, 50, 51};
constexpr int kLuckArtifacts[] = {45, 46, 47, 48};

// The town building that adds 2: building 26 of town type 0 for morale,
// of town type 1 for luck.
constexpr int kTownBonusBuilding = 26;
constexpr int kTownBonus = 2;

// Indices into the hero's explanation lists.
constexpr int kMoraleSkillLine = 16;  // then levels 2 and 3
constexpr int kMoraleLessLine = 20;
constexpr int kMoreMoraleLine = 21;
constexpr int kMoraleBothArtifactLine = 22;
constexpr int kLuckSkillLine = 11;
constexpr int kLuckAmountLine = 6;
constexpr int kLuckLessLine = 15;
constexpr int kMoreLuckLine = 16;
constexpr int kLuckBothArtifactLine = 17;

// A flag bit set by a visited object, its line in the list and its amount.
struct FlagSource {
  int bit;
  int line;
  int amount;
};
constexpr FlagSource kMoraleFlags[] = {
    {25, 4, 1},  {2, 5, 1},  {7, 6, 1},   {8, 7, 1},   {26, 8, 2},   {10, 9, -1},
    {9, 10, -1}, {6, 11, 1}, {11, 12, -1}, {16, 13, 1}, {14, 14, 1}, {21, 15, -3},
};
constexpr FlagSource kLuckFlagsBefore[] = {{3, 4, 2}, {4, 5, 1}};
// The bits that share the amount line, with the amount it shows.
struct AmountSource {
  int bit;
  const char* shown;
  int amount;
};
constexpr AmountSource kLuckAmounts[] = {{5, "-1", -1}, {27, "+1", 1}, {28, "+2", 2}, {29, "+3", 3}};
constexpr FlagSource kLuckFlagsAfter[] = {{12, 7, -2}, {13, 8, 1}, {15, 9, 1}, {16, 10, 1}};

bool hasFlag(const hero& h, int bit) { return (h.flags >> bit) & 1u; }

int skillLevelOf(const hero& h, int skill) { return std::clamp<int>(h.skillLevel[skill], 0, kMaxSkillLevel); }

// The skill's amount 0-3; a hero who knows it and has it as specialty
// gets 5% more per hero level.
int skillAmount(const hero& h, int skill) {
  const int level = skillLevelOf(h, skill);
  long double value = kSkillTable[level];
  const heroSpecialty* specialty = GetHeroSpecialty(h.id);
  if (level >= 1 && specialty && specialty->kind == kSpecialtySkill && specialty->subject == skill) {
    value = value + value * (h.level * kSpecialtyShare);
  }
  return static_cast<int>(std::trunc(value));
}

// The owner holds a town of the type with the bonus building built.
bool ownerHasBonusTown(const hero& h, int townType) {
  const player* owned = gGame ? h.GetOwnerPlayer() : nullptr;
  if (!owned) return false;
  for (int i = 0; i < owned->townCount && i < kMaxPlayerTowns; ++i) {
    const int townId = owned->towns[i];
    if (static_cast<size_t>(townId) >= gGame->towns.size()) continue;
    const town& held = gGame->towns[static_cast<size_t>(townId)];
    if (held.type == townType && (held.builtBuildings & BuildingBit(kTownBonusBuilding))) return true;
  }
  return false;
}

int limited(int value, bool limit) { return limit ? std::clamp(value, -kMoraleLuckLimit, kMoraleLuckLimit) : value; }

const char* textOf(const char* text) { return text ? text : ""; }

// Appends the line and counts its amount.
void addLine(std::string& text, int& total, const char* line, int amount) {
  text += textOf(line);
  total += amount;
}

void addTownLine(std::string& text, int& total, int townType) {
  text += FormatString("\n%s +2", textOf(GetBuildingName(townType, kTownBonusBuilding)));
  total += kTownBonus;
}

// The remainder against the value: the negative line with what is
// missing, or the positive line with what is over.
void addRemainder(std::string& text, int value, int total, const char* lessLine, const char* moreLine) {
  const int difference = value - total;
  if (difference < 0) text += FormatString(textOf(lessLine), -difference);
  if (difference > 0) text += FormatString(textOf(moreLine), difference);
}

}  // namespace

int hero::GetMorale(const hero*, bool noMorale, bool limit) const {
  if (noMorale) return 0;
  int morale = skillAmount(*this, kSecondarySkillMorale);
  if (IsWearingArtifact(kBothArtifact)) morale += kBothArtifactAmount;
  for (int artifact : kMoraleArtifacts) {
    if (IsWearingArtifact(artifact)) ++morale;
  }
  if (ownerHasBonusTown(*this, kMoraleTownType)) morale += kTownBonus;
  morale += tempMorale;
  if (flags & kHeroMoraleForced) morale += kForcedAmount;
  return limited(morale, limit);
}

int hero::GetLuck(const hero* enemy, bool noLuck, bool limit) const {
  if (!(flags & kHeroLuckForced)) {
    if (noLuck || IsWearingArtifact(kArtifactNoLuck) || (enemy && enemy->IsWearingArtifact(kArtifactNoLuck))) return 0;
  }
  int luck = skillAmount(*this, kSecondarySkillLuck);
  if (IsWearingArtifact(kBothArtifact)) luck += kBothArtifactAmount;
  for (int artifact : kLuckArtifacts) {
    if (IsWearingArtifact(artifact)) ++luck;
  }
  if (ownerHasBonusTown(*this, kLuckTownType)) luck += kTownBonus;
  luck += tempLuck;
  if (flags & kHeroLuckForced) luck += kForcedAmount;
  return limited(luck, limit);
}

std::string hero::GetMoraleText() const {
  std::string text;
  int total = 0;
  const char* const* lines = gHeroMoraleTexts;
  if (flags & kHeroMoraleForced) addLine(text, total, GetGeneralText(kForcedText), kForcedAmount);
  if (IsWearingArtifact(kBothArtifact)) addLine(text, total, lines[kMoraleBothArtifactLine], kBothArtifactAmount);
  for (int i = 0; i < 4; ++i) {
    if (IsWearingArtifact(kMoraleArtifacts[i])) addLine(text, total, lines[i], 1);
  }
  for (const FlagSource& source : kMoraleFlags) {
    if (hasFlag(*this, source.bit)) addLine(text, total, lines[source.line], source.amount);
  }
  if (const int level = skillLevelOf(*this, kSecondarySkillMorale)) {
    addLine(text, total, lines[kMoraleSkillLine + level - 1], level);
  }
  if (ownerHasBonusTown(*this, kMoraleTownType)) addTownLine(text, total, kMoraleTownType);
  addRemainder(text, GetMorale(nullptr, false, false), total, lines[kMoraleLessLine], lines[kMoreMoraleLine]);
  return text;
}

std::string hero::GetLuckText() const {
  std::string text;
  int total = 0;
  const char* const* lines = gHeroLuckTexts;
  if (flags & kHeroLuckForced) addLine(text, total, GetGeneralText(kForcedText), kForcedAmount);
  if (IsWearingArtifact(kBothArtifact)) addLine(text, total, lines[kLuckBothArtifactLine], kBothArtifactAmount);
  for (int i = 0; i < 4; ++i) {
    if (IsWearingArtifact(kLuckArtifacts[i])) addLine(text, total, lines[i], 1);
  }
  for (const FlagSource& source : kLuckFlagsBefore) {
    if (hasFlag(*this, source.bit)) addLine(text, total, lines[source.line], source.amount);
  }
  for (const AmountSource& source : kLuckAmounts) {
    if (!hasFlag(*this, source.bit)) continue;
    text += FormatString(textOf(lines[kLuckAmountLine]), source.shown);
    total += source.amount;
  }
  for (const FlagSource& source : kLuckFlagsAfter) {
    if (hasFlag(*this, source.bit)) addLine(text, total, lines[source.line], source.amount);
  }
  if (const int level = skillLevelOf(*this, kSecondarySkillLuck)) {
    addLine(text, total, lines[kLuckSkillLine + level - 1], level);
  }
  if (ownerHasBonusTown(*this, kLuckTownType)) addTownLine(text, total, kLuckTownType);
  addRemainder(text, GetLuck(nullptr, false, false), total, lines[kLuckLessLine], lines[kMoreLuckLine]);
  return text;
}
