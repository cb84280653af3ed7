// The hero's secondary skills: the list of learned skills and the factor
// each skill lends to the rest of the game.
//
// The factor tables are single-precision constants worked in extended
// precision; a factor that becomes a whole number is truncated toward
// zero, and one that is a fraction is handed on in single precision.
#include "game/heroes/hero_record.h"

#include "game/heroes/hero_specialties.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/skill_ids.h"
#include "game/state/game.h"

#include <algorithm>
#include <cmath>

namespace {

// These values index skillLevel and are compared with the subject of a skill specialty, so they
// must agree with the built-in specialty rows: hero 23's row {0, 2} means kLogistics.
enum Skill {
  kArchery = 1,
  kLogistics = 2,
  kScouting = 3,
  kDiplomacy = 4,
  kMysticism = 8,
  kEagleEye = 11,
  kNecromancy = 12,
  kEstates = 13,
  kLearning = 21,
  kOffence = 22,
  kArmorer = 23,
  kIntelligence = 24,
  kSorcery = 25,
  kResistance = 26,
  kFirstAid = 27,
};

using LevelTable = float[kMaxSkillLevel + 1];

constexpr LevelTable kArcheryTable = {0.0f, 0.1f, 0.25f, 0.5f};
constexpr LevelTable kLogisticsTable = {0.0f, 0.1f, 0.2f, 0.3f};
// Entry 0 is what a hero without the skill gets, and here it is not zero: such a hero still has a
// radius of 5. The mysticism table likewise starts at 1.
constexpr LevelTable kScoutingTable = {5, 6, 7, 8};
constexpr LevelTable kDiplomacyTable = {0.0f, 0.2f, 0.4f, 0.6f};
constexpr LevelTable kMysticismTable = {1, 2, 3, 4};
constexpr LevelTable kEagleEyeTable = {0.0f, 0.4f, 0.5f, 0.6f};
constexpr LevelTable kNecromancyTable = {0.0f, 0.1f, 0.2f, 0.3f};
constexpr LevelTable kEstatesTable = {0, 125, 250, 500};
constexpr LevelTable kLearningTable = {0.0f, 0.05f, 0.1f, 0.15f};
constexpr LevelTable kOffenceTable = {0.0f, 0.1f, 0.2f, 0.3f};
constexpr LevelTable kArmorerTable = {0.0f, 0.05f, 0.1f, 0.15f};
constexpr LevelTable kIntelligenceTable = {0.0f, 0.25f, 0.5f, 1.0f};
constexpr LevelTable kSorceryTable = {0.0f, 0.05f, 0.1f, 0.15f};
constexpr LevelTable kResistanceTable = {0.0f, 0.05f, 0.1f, 0.2f};
constexpr LevelTable kFirstAidTable = {0.0f, 1.0f, 2.0f, 3.0f};

// Three artifacts that each add their own share to a factor.
struct ArtifactShares {
  // shares[i] belongs to artifacts[i], so the two lists must be kept in the same order.
  int artifacts[3];
  float shares[3];
};
constexpr ArtifactShares kArcheryArtifacts = {{60, 61, 62}, {0.05f, 0.1f, 0.15f}};
constexpr ArtifactShares kEagleEyeArtifacts = {{63, 64, 65}, {0.05f, 0.1f, 0.15f}};
constexpr ArtifactShares kNecromancyArtifacts = {{54, 55, 56}, {0.05f, 0.1f, 0.15f}};
constexpr ArtifactShares kDiplomacyArtifacts = {{66, 67, 68}, {0.1f, 0.1f, 0.1f}};
constexpr ArtifactShares kResistanceArtifacts = {{57, 58, 59}, {0.05f, 0.1f, 0.15f}};
constexpr int kScoutingArtifacts[] = {52, 53};
constexpr int kSpellPointArtifacts[] = {73, 74, 75};  // + 1, + 2, + 3

constexpr int kGoldSpecialtyBonus = 350;
// Expert diplomacy with all three artifacts gives 0.6 + 0.3 = 0.9, and a specialist could go
// beyond that. The limit keeps the cost factor from falling below about a tenth.
constexpr float kSurrenderShareLimit = 0.9f;

// Necromancy towns: their two buildings raise the owner's heroes' share.
constexpr int kNecromancyTownType = 4;
constexpr int kNecromancyBuildingA = 21;
constexpr int kNecromancyBuildingB = 26;
constexpr float kNecromancyBuildingAShare = 0.1f;
constexpr float kNecromancyBuildingBShare = 0.2f;

// Saved records hold levels 0-3; the clamp keeps the tables safe anyway.
int levelOf(const hero& h, int skill) { return std::clamp<int>(h.skillLevel[skill], 0, kMaxSkillLevel); }

// Both kind and subject must match, because the numbers overlap between kinds: {0, 24} is skill 24
// while {1, 24} is creature 24.
bool isSpecialistIn(const hero& h, int skill) {
  const heroSpecialty* specialty = GetHeroSpecialty(h.id);
  return specialty && specialty->kind == kSpecialtySkill && specialty->subject == skill;
}

// The table's value at the hero's level of the skill; a hero who knows
// the skill and has it as its specialty gets 5% more per hero level.
long double skillValue(const hero& h, int skill, const LevelTable& table) {
  const int level = levelOf(h, skill);
  long double value = table[level];
  // A level 10 specialist with advanced archery gets 0.25 + 0.25 * 0.5 = 0.375. The level test
  // matters for tables whose entry 0 is not zero; without it a scouting specialist who lacks the
  // skill would see the base 5 grow.
  if (level >= 1 && isSpecialistIn(h, skill)) value = value + value * (h.level * kSpecialtyShare);
  return value;
}

// Callers add this sum after skillValue, so the specialty's growth does not multiply what the
// artifacts give.
long double artifactShares(const hero& h, const ArtifactShares& bonus) {
  long double sum = 0;
  for (int i = 0; i < 3; ++i) {
    if (h.IsWearingArtifact(bonus.artifacts[i])) sum += bonus.shares[i];
  }
  return sum;
}

// A basic estates specialist at hero level 1 has 125 * 1.05 = 131.25, which becomes 131 gold.
int truncated(long double value) { return static_cast<int>(std::trunc(value)); }

float single(long double value) { return static_cast<float>(value); }

}  // namespace

// Returns the levels really gained after the cap, which may be fewer than asked for: from level 2,
// adding 3 ends at 3 and returns 1.
int hero::AddSecondarySkill(int skill, int levels) {
  if (!IsValidSecondarySkill(skill) || levels < 1) return 0;
  const int old = skillLevel[skill];
  int level;
  if (old >= 1) {
    // The request is capped before the addition so that a huge value cannot overflow the sum.
    level = old + std::min(levels, kMaxSkillLevel);
  } else {
    // A full list refuses only new skills; one already known can still be raised by the branch
    // above.
    if (skillCount >= kMaxKnownSkills) return 0;
    level = levels;
    // Positions are stored counting from 1, which leaves 0 free to mean that the skill is not
    // learned. HasSecondarySkill relies on that.
    skillPosition[skill] = static_cast<int8_t>(skillCount + 1);
    ++skillCount;
  }
  skillLevel[skill] = static_cast<int8_t>(std::min(level, kMaxSkillLevel));
  return skillLevel[skill] - old;
}

int hero::LowerSecondarySkill(int skill, int levels) {
  if (!IsValidSecondarySkill(skill) || levels < 1) return 0;
  const int old = skillLevel[skill];
  if (old < 1) return 0;
  const int level = std::max(0, old - std::min(levels, kMaxSkillLevel));
  skillLevel[skill] = static_cast<int8_t>(level);
  if (level == 0) {
    const int position = skillPosition[skill];
    // Closes the gap left by the forgotten skill: with positions 1, 2 and 3, dropping the second
    // turns 3 into 2. AddSecondarySkill hands out skillCount + 1 as the next position, so a gap
    // left here would later give two skills the same one.
    for (int8_t& other : skillPosition) {
      if (other > position) --other;
    }
    skillPosition[skill] = 0;
    --skillCount;
  }
  return old - level;
}

void hero::SetSecondarySkill(int skill, int level) {
  if (!IsValidSecondarySkill(skill)) return;
  // Above 3 the level would read past the factor tables and level texts.
  level = std::clamp(level, 0, kMaxSkillLevel);
  // Learning and forgetting go through the Add and Lower methods because those also maintain
  // skillPosition and skillCount. A known skill that stays known keeps its position, so its level
  // is written directly. When the list is full, a new skill is silently not learned.
  if (level == 0) {
    LowerSecondarySkill(skill, kMaxSkillLevel);
  } else if (skillLevel[skill] >= 1) {
    skillLevel[skill] = static_cast<int8_t>(level);
  } else {
    AddSecondarySkill(skill, level);
  }
}

bool hero::HasSecondarySkill(int skill) const { return IsValidSecondarySkill(skill) && skillPosition[skill] != 0; }

// The position counts from 0 here, one less than the stored value; -1 means that no skill holds
// it.
int hero::GetSkillAtPosition(int position) const {
  for (int skill = 0; skill < kSecondarySkills; ++skill) {
    if (skillPosition[skill] == position + 1) return skill;
  }
  return -1;
}

float hero::GetArcheryFactor() const {
  // Without the skill the archery artifacts give nothing, so the method returns before adding
  // their shares.
  if (levelOf(*this, kArchery) == 0) return 0;
  return single(skillValue(*this, kArchery, kArcheryTable) + artifactShares(*this, kArcheryArtifacts));
}

float hero::GetLandMovementFactor() const { return single(1 + skillValue(*this, kLogistics, kLogisticsTable)); }

int hero::GetScoutingRadius() const {
  int radius = truncated(skillValue(*this, kScouting, kScoutingTable));
  for (int artifact : kScoutingArtifacts) {
    if (IsWearingArtifact(artifact)) ++radius;
  }
  return radius;
}

float hero::GetSurrenderCostFactor() const {
  const long double share = skillValue(*this, kDiplomacy, kDiplomacyTable) + artifactShares(*this, kDiplomacyArtifacts);
  return single(1 - std::min<long double>(kSurrenderShareLimit, share));
}

int hero::GetDailySpellPointGain() const {
  const int skill = levelOf(*this, kMysticism);
  int gain = static_cast<int>(kMysticismTable[skill]);
  // The specialist's gain is truncated first and then raised by one: at basic level and hero level
  // 10, 2 * 1.5 = 3, plus 1 makes 4.
  if (skill >= 1 && isSpecialistIn(*this, kMysticism)) gain = truncated(gain * (1 + kSpecialtyShare * level)) + 1;
  for (int i = 0; i < 3; ++i) {
    // The artifact's place in the list sets its points, so reordering the list would change the
    // bonuses.
    if (IsWearingArtifact(kSpellPointArtifacts[i])) gain += i + 1;
  }
  return gain;
}

float hero::GetEagleEyeChance() const {
  if (levelOf(*this, kEagleEye) == 0) return 0;
  const long double chance = skillValue(*this, kEagleEye, kEagleEyeTable) + artifactShares(*this, kEagleEyeArtifacts);
  return single(std::min<long double>(1, chance));
}

float hero::GetNecromancyFactor(bool limit) const {
  if (levelOf(*this, kNecromancy) == 0) return 0;
  long double share = skillValue(*this, kNecromancy, kNecromancyTable) + artifactShares(*this, kNecromancyArtifacts);
  // The shares add up over the owner's towns. With basic skill and two such towns that each have
  // building A, the share is 0.1 + 0.1 + 0.1 = 0.3. A hero without an owner skips this step.
  if (const player* owned = GetOwnerPlayer()) {
    for (int i = 0; i < owned->townCount && i < kMaxPlayerTowns; ++i) {
      const int townId = owned->towns[i];
      // Ids that do not name an existing town are passed over rather than used as an index.
      if (townId < 0 || static_cast<size_t>(townId) >= gGame->towns.size()) continue;
      const town& held = gGame->towns[static_cast<size_t>(townId)];
      if (held.type != kNecromancyTownType) continue;
      if (held.builtBuildings & BuildingBit(kNecromancyBuildingA)) share += kNecromancyBuildingAShare;
      if (held.builtBuildings & BuildingBit(kNecromancyBuildingB)) share += kNecromancyBuildingBShare;
    }
  }
  // Without the limit the caller receives the full sum, which can exceed 1.
  if (limit) share = std::min<long double>(1, share);
  return single(share);
}

int hero::GetDailyGold() const {
  int gold = truncated(skillValue(*this, kEstates, kEstatesTable));
  const heroSpecialty* specialty = GetHeroSpecialty(id);
  // This bonus depends on the hero's specialty alone and is paid even when the hero has no estates
  // skill.
  if (specialty && specialty->kind == kSpecialtyResource && specialty->subject == kResourceGold) {
    gold += kGoldSpecialtyBonus;
  }
  return gold;
}

float hero::GetExperienceFactor() const { return single(1 + skillValue(*this, kLearning, kLearningTable)); }

// Returns only the added share, 0 without the skill, whereas GetArmorerFactor returns a multiplier
// that is 1 without it.
float hero::GetOffenseFactor() const { return single(skillValue(*this, kOffence, kOffenceTable)); }

float hero::GetArmorerFactor() const {
  // Capping the share at 1 keeps the factor from going negative at very high specialist levels. An
  // expert specialist at hero level 20 has 0.15 * 2 = 0.3, so the factor is 0.7.
  return single(1 - std::min<long double>(1, skillValue(*this, kArmorer, kArmorerTable)));
}

float hero::GetSpellPointFactor() const {
  return single(1 + skillValue(*this, kIntelligence, kIntelligenceTable));
}

float hero::GetSorceryFactor() const { return single(1 + skillValue(*this, kSorcery, kSorceryTable)); }

float hero::GetResistanceFactor() const {
  // Unlike archery and eagle eye, the artifact shares count here even when the hero lacks the
  // skill.
  const long double share =
      skillValue(*this, kResistance, kResistanceTable) + artifactShares(*this, kResistanceArtifacts);
  return single(1 - std::min<long double>(1, share));
}

float hero::GetFirstAidFactor() const { return single(1 + skillValue(*this, kFirstAid, kFirstAidTable)); }
