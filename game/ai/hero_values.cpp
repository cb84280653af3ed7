// The hero spell model, the curve table of damage spells, spell and skill
// values, the per-hero refresh, the skill choice at a level-up and the
// map survey.
#include "game/ai/hero_values.h"

#include "game/ai/ai_adventure.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/battle_valuation.h"
#include "game/ai/value_arithmetic.h"
#include "game/heroes/creature_spell_rules.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"
#include "game/state/object_kinds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rates spells and skills for a hero, largely on the scale of army value, and gives factors for
// morale and luck steps. An AIHeroSpellModel is a snapshot of army, power, duration and spell
// points; AISpellValue prices one spell against it and AIBestSpellValue takes the maximum, so a
// gain is found by changing the model, or a copy of the hero, and subtracting. AIRefreshHeroValues
// stores such gains in aiScratch, which AISecondarySkillValue reads in exact mode, so the refresh
// has to come first. AIAnalyzeMap fills gShares, which scales two of the skills.
constexpr uint32_t kDamageClasses = kClassDamage | kClassFirstRoundDamage | kClassMassDamage;

struct curveRow {
  double cap, threshold, slope, intercept;
};
// One table serves two lookups: cap is indexed by the number of casts, while threshold, slope and
// intercept are picked by the spell's relative strength. Thresholds must stay in falling order,
// since the first one met wins.
constexpr curveRow kCurve[14] = {
    {0, 4.8, 0, 4},           {0.83, 1.557, 0.5, 1.6},  {1.53, 0.752, 0.987, 0.842}, {2.11, 0.433, 1.452, 0.492},
    {2.59, 0.275, 1.888, 0.303}, {2.99, 0.186, 2.291, 0.192}, {3.33, 0.131, 2.657, 0.124}, {3.6, 0.095, 2.986, 0.081},
    {3.84, 0.071, 3.277, 0.053}, {4.03, 0.054, 3.353, 0.035}, {4.19, 0.041, 3.755, 0.023}, {4.33, 0.032, 3.947, 0.016},
    {4.44, 0.025, 4.112, 0.01},  {4.53, 0, 4.53, 0}};

aiMapShares gShares;

const spellTraits& spellOf(int spell) { return gSpellTraits[static_cast<size_t>(spell)]; }

bool canCastAtAll(const hero& h) {
  return h.IsWearingArtifact(kSpellBookArtifact) && !h.IsWearingArtifact(kArtifactNoMagic);
}

int schoolLevelOf(const hero& h, int spell) {
  return h.GetBestSchoolLevel(spellOf(spell).schools, h.GetSpecialGroundKind() == kObjectExpertGround);
}

double capOf(int casts) { return kCurve[std::clamp(casts, 0, 13)].cap; }

// Never below 1 for a hero that can cast, so AIBestSpellValue can treat a model power of 0 as
// having nothing to cast.
int heldPower(const hero& h) { return std::clamp<int>(h.primarySkills[2], 1, 99); }
int heldKnowledge(const hero& h) { return std::clamp<int>(h.primarySkills[3], 1, 99); }

}  // namespace

AIHeroSpellModel::AIHeroSpellModel(const hero& h) : owner(&h) {
  if (!canCastAtAll(h)) return;
  armyValue = h.army.GetAIValue();
  power = heldPower(h);
  duration = power + h.GetArtifactSpellDurationBonus();
  spellPoints = truncInt(static_cast<double>(h.GetSpellPointFactor()) * h.GetPrimarySkill(3) * 10);
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    const creatureTraits* traits = GetCreatureTraits(h.army.type[slot]);
    if (!traits) continue;
    stacks.push_back({h.army.type[slot], clampInt(int64_t{traits->aiValue} * h.army.count[slot]), h.army.count[slot]});
  }
  // Strongest first, because a single-target buff in AISpellValue takes its stacks from the front.
  std::stable_sort(stacks.begin(), stacks.end(), [](const entry& a, const entry& b) { return a.value > b.value; });
}

int AIDamageSpellValue(const AIHeroSpellModel& model, int spell, int schoolLevel, int base, int casts) {
  if (base <= 0) return 0;
  const spellTraits& traits = spellOf(spell);
  const int s = std::clamp(schoolLevel, 0, 3);
  const int d = model.owner->GetSpellDamage(spell, (s + model.power) * traits.aiValue[s], -1);
  // Relative strength is ten times damage over base. With base 10000 and damage 500, c is 0.5 and
  // row 3 gives 0.5 * 1.452 + 0.492 = 1.218; two casts cap it at 0.5 * 1.53 = 0.765, so the answer
  // is about 7650.
  const double c = 10.0 * d / base;
  int row = 13;
  if (c >= kCurve[0].threshold) {
    row = 0;
  } else {
    for (int r = 1; r <= 12; ++r) {
      if (c >= kCurve[r].threshold) {
        row = r;
        break;
      }
    }
  }
  const double curve = std::min(c * kCurve[row].slope + kCurve[row].intercept, c * capOf(casts));
  return truncInt(base * curve);
}

int AISpellValue(const AIHeroSpellModel& model, int spell) {
  if (!IsValidSpellId(spell)) return 0;
  const hero& h = *model.owner;
  const spellTraits& traits = spellOf(spell);
  const int s = schoolLevelOf(h, spell);
  const int cost = h.GetSpellCost(spell, nullptr, false);
  if (model.spellPoints < cost || cost <= 0) return 0;
  const int n = model.spellPoints / cost;
  const double bonus = traits.aiValue[s];
  switch (traits.flags & kClassMask) {
    case kClassDamage: return AIDamageSpellValue(model, spell, s, model.armyValue, n);
    // One cast counts, however many the spell points allow, so the cap is 0.83.
    case kClassFirstRoundDamage: return AIDamageSpellValue(model, spell, s, model.armyValue, 1);
    case kClassMassDamage: {
      int u = 0;
      for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
        const creatureTraits* creature = GetCreatureTraits(h.army.type[slot]);
        if (!creature) continue;
        // The hero's own creatures are hit too, so u collects the share of each stack's value that
        // the spell leaves alone.
        const double spared = 1.0 - GetCreatureSpellFactor(spell, h.army.type[slot], &h, nullptr);
        u = truncInt(u + creature->aiValue * spared * h.army.count[slot]);
      }
      if (u == 0) return 0;
      // What is spared plus the damage priced on it must exceed the whole army: with an army of
      // 10000 and u of 6000, a damage value of 5000 makes the spell worth 1000, and one of 3000
      // makes it worth 0.
      return std::max(0, clampInt(int64_t{u} + AIDamageSpellValue(model, spell, s, u, n) - model.armyValue));
    }
    case kClassBuff: {
      int rounds = n * model.duration;
      size_t reach = model.stacks.size();
      if (IsSingleTargetSpell(spell, s)) {
        // Rounds are shared out in blocks of seven, one block a stack: three casts of duration 5
        // give 15 rounds, enough for the two strongest stacks. Six rounds or fewer still cover one
        // stack, counted as a full seven.
        reach = rounds <= 6 ? 1 : static_cast<size_t>(std::max(0, std::min(model.duration, rounds / 7)));
        rounds = 7;
      } else {
        rounds = std::min(rounds, 7);
      }
      int64_t sum = 0;
      for (size_t i = 0; i < reach && i < model.stacks.size(); ++i) {
        const auto& e = model.stacks[i];
        // A stack the spell cannot affect adds nothing, yet still uses up one of the places in
        // reach.
        if (traits.attitude == 1 && GetCreatureSpellFactor(spell, e.type, &h, &h) == 0) continue;
        sum += static_cast<int64_t>(traits.aiValue[s]) * e.value * rounds;
      }
      // Dividing by 700 makes aiValue a percentage over a full seven rounds: 20 on a stack worth
      // 5000 adds 20 * 5000 * 7 / 700 = 1000.
      return clampInt(sum / 700);
    }
    case kClassResurrection: {
      if (model.armyValue <= 0) return 0;
      const double w = (s + model.power) * bonus * 10;
      const double b = std::min(3.9, std::min(0.9, w / model.armyValue) * capOf(n));
      return truncInt(model.armyValue * b);
    }
    // One cast is worth bonus percent of the army and further casts add little: the factor is
    // 0.010 for one and 0.011 for four.
    case kClassAdventure: return truncInt(model.armyValue * bonus * (std::sqrt(static_cast<double>(n)) * 0.001 + 0.009));
    default: return 1;
  }
}

int AIBestSpellValue(const AIHeroSpellModel& model, uint32_t classMask) {
  if (model.power == 0) return 0;
  const hero& h = *model.owner;
  const bool lowOnly = h.IsWearingArtifact(kArtifactNoHighSpells);
  int best = 0;
  for (int spell = 0; spell < hero::kSpells; ++spell) {
    if (!h.castable[spell] || !(spellOf(spell).flags & classMask)) continue;
    if (lowOnly && spellOf(spell).level > 2) continue;
    best = std::max(best, AISpellValue(model, spell));
  }
  return best;
}

int AISpellGain(AIHeroSpellModel& model, int base, int power, int duration, int spellPoints) {
  // The model is changed in place and put back before returning, so several gains can be measured
  // on one model. base must be the best value of that same model unchanged.
  const AIHeroSpellModel kept = model;
  model.power += power;
  model.duration += duration;
  model.spellPoints += spellPoints;
  const int value = AIBestSpellValue(model, kAIAllSpellClasses);
  model.power = kept.power;
  model.duration = kept.duration;
  model.spellPoints = kept.spellPoints;
  return clampInt(int64_t{value} - base);
}

int AISpellLearnValue(const hero& h, int spell) {
  if (!IsValidSpellId(spell) || spell >= hero::kSpells) return 0;
  if (h.spellBook[spell] || !h.IsWearingArtifact(kSpellBookArtifact)) return 0;
  const AIHeroSpellModel model(h);
  const int v = model.power == 0 ? 0 : AISpellValue(model, spell);
  if (spellOf(spell).flags & kDamageClasses & kClassMask) {
    const int b = AIBestSpellValue(model, kDamageClasses);
    // A damage spell counts by what it adds to the best damage spell already castable: 5000
    // against 4200 gives 800, and one no better gives 1.
    return b < v ? v - b : 1;
  }
  return v;
}

int AISpellLearnValueWithWisdom(const hero& h, int spell) {
  if (!IsValidSpellId(spell)) return 0;
  if (spellOf(spell).level > h.skillLevel[kSecondarySkillWisdom] + 2) return 0;
  return AISpellLearnValue(h, spell);
}

void AIRefreshHeroValues(hero& h) {
  AIHeroSpellModel model(h);
  h.aiWeight = static_cast<float>(AIExperiencePointValue(h, h.army));
  int base = AIBestSpellValue(model, kAIAllSpellClasses);
  h.aiScratch[0] = std::max(10, AISpellGain(model, base, 1, 1, 0));
  h.aiScratch[1] = AISpellGain(model, base, 0, 1, 0);
  // Thirty points are tried and the gain divided by three, so the slot holds the worth of ten; a
  // trial of ten alone might not pay for another whole cast.
  h.aiScratch[2] = std::max(10, AISpellGain(model, base, 0, 0, 30) / 3);
  const int built = model.spellPoints;
  const int current = static_cast<int16_t>(h.spellPoints);
  // The last two slots measure refilling from the points held now, so base is worked out again at
  // that level. The first three need the full amount and must be filled before this.
  model.spellPoints = current;
  base = AIBestSpellValue(model, kAIAllSpellClasses);
  h.aiScratch[3] = current < built ? AISpellGain(model, base, 0, 0, built - current) : 0;
  h.aiScratch[4] = current < 2 * built ? AISpellGain(model, base, 0, 0, 2 * built - current) : 0;
}

// --- Skills ---

int AISkillStepValue(const hero& h, int skill) {
  if (skill < 0 || skill >= hero::kSecondarySkills) return 0;
  const int present = AIBestSpellValue(AIHeroSpellModel(h), kAIAllSpellClasses);
  hero raised = h;
  raised.skillLevel[skill] = static_cast<int8_t>(raised.skillLevel[skill] + 1);
  return clampInt(int64_t{AIBestSpellValue(AIHeroSpellModel(raised), kAIAllSpellClasses)} - present);
}

int AISecondarySkillValue(const hero& h, int skill, bool exact) {
  if (skill < 0 || skill >= hero::kSecondarySkills) return 0;
  const int l = std::clamp<int>(h.skillLevel[skill], 0, 3);
  if (l == 3 || (l == 0 && h.skillCount >= kMaxKnownSkills)) return 0;
  // Without exact the army is not looked at: c stays at 1000 and d, the part for shooters, at 500.
  // With exact the real values are added to these.
  int64_t c = 1000, d = 500;
  if (exact) {
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      const creatureTraits* traits = GetCreatureTraits(h.army.type[slot]);
      if (!traits) continue;
      const int64_t value = int64_t{traits->aiValue} * h.army.count[slot];
      c += value;
      if (traits->flags & kCreatureShoots) d += value;
    }
  }
  const bool wisdom = h.skillLevel[kSecondarySkillWisdom] > 0;
  const int power = heldPower(h);
  const int64_t p1 = h.aiScratch[0], k1 = h.aiScratch[2];
  int64_t v = 0;
  switch (skill) {
    case 0: v = truncInt(c * gShares.costlyLand[l] * 0.25); break;
    case 1: v = d * (l == 0 ? 16 : l == 1 ? 7 : 11) / 100; break;
    case 2: v = c / 10; break;
    case 3: case 12: case 21: v = c / 20; break;
    case 4: v = c / 100; break;
    case 5: v = truncInt(c * gShares.water * 0.5); break;
    case 6: case 9: case 19: v = c / 50; break;
    case 7: v = exact ? p1 * power / 2 : power * 25; break;
    case 8: v = exact ? k1 / 10 : 1; break;
    case 10: v = c / 8; break;
    case 11: v = !wisdom ? 0 : exact ? p1 / 5 : 2; break;
    case 13: {
      const int rough = l < 2 ? 725 : 1550;
      v = exact ? truncInt(AIResourceWeight(h.owner, 6) * rough) : rough;
      break;
    }
    case 14: v = exact ? AISkillStepValue(h, skill) : wisdom ? power * 10 : 0; break;
    case 15: case 16: case 17:
      v = exact ? AISkillStepValue(h, skill) : wisdom ? power * 10 : skill == 15 ? 25 : skill == 16 ? 3 : 30;
      break;
    case 18: v = !wisdom ? 0 : exact ? p1 * power / 10 : power * 5; break;
    case 20: {
      const int attack = h.primarySkills[0] > 99 ? 99 : h.primarySkills[0] < 1 ? 0 : h.primarySkills[0];
      v = exact && !h.HasArtifact(kArtifactBallista) ? 0 : attack * 10;
      break;
    }
    case 22: case 23: v = c * 7 / 100; break;
    case 24: v = exact ? k1 * heldKnowledge(h) / 4 : heldKnowledge(h) * 10; break;
    case 25: v = exact ? p1 * power / 20 : power * 2; break;
    case 26: v = c / 40; break;
    case 27: v = exact && !h.HasArtifact(kArtifactFirstAidTent) ? 0 : 250; break;
    default: break;
  }
  return clampInt(v);
}

bool AIWantsSkill(const hero& h, int skill, bool exact) {
  if (skill < 0 || skill >= hero::kSecondarySkills) return false;
  const heroClassTraits* cls =
      h.heroClass >= 0 && h.heroClass < kHeroClassCount ? &gHeroClassTraits[static_cast<size_t>(h.heroClass)] : nullptr;
  int values[hero::kSecondarySkills];
  int order[hero::kSecondarySkills];
  for (int s = 0; s < hero::kSecondarySkills; ++s) {
    order[s] = s;
    const bool learnable = cls && cls->skillChance[s] != 0;
    values[s] = h.skillLevel[s] > 0 || (!learnable && s != skill) ? 0 : AISecondarySkillValue(h, s, exact);
  }
  // Sorts ascending by value. Equal values end up in whatever order these swaps leave, so another
  // sort could change which of two equal skills counts as wanted.
  for (int p = 0; p < hero::kSecondarySkills - 1; ++p) {
    for (int i = p + 1; i < hero::kSecondarySkills; ++i) {
      if (values[order[i]] < values[order[p]]) std::swap(order[i], order[p]);
    }
  }
  int n = kMaxKnownSkills - h.skillCount;
  for (int p = hero::kSecondarySkills - 1; p >= 0; --p) {
    const int s = order[p];
    if (h.skillLevel[s] > 0) continue;
    // Going down from the best, each better unknown skill uses up a free place: with two places
    // the second best is wanted and the third is not.
    if (s == skill) return true;
    if (--n <= 0) return false;
  }
  return false;
}

int AIChooseLevelUpSkill(const hero& h, int a, int b, bool exact) {
  const bool aNew = a >= 0 && a < hero::kSecondarySkills && h.skillLevel[a] == 0;
  const bool bNew = b >= 0 && b < hero::kSecondarySkills && h.skillLevel[b] == 0;
  if (b < 0) return a;
  if (a < 0) return b;
  // A new skill against a known one wins only if AIWantsSkill finds it a place; otherwise the
  // known one is raised. Two new or two known skills are compared by value, and a tie goes to a.
  if (aNew != bNew) {
    const int fresh = aNew ? a : b;
    return AIWantsSkill(h, fresh, exact) ? fresh : (aNew ? b : a);
  }
  return AISecondarySkillValue(h, b, exact) > AISecondarySkillValue(h, a, exact) ? b : a;
}

// --- The map survey ---

void AIAnalyzeMap() {
  if (!gGame) return;
  const mapData& map = gGame->map;
  int64_t counted = 0, water = 0, costly[3] = {};
  for (int level = 0; level < map.LevelCount(); ++level) {
    for (int y = 0; y < map.size; ++y) {
      for (int x = 0; x < map.size; ++x) {
        const mapCell* cell = map.CellAt(x, y, level);
        if (!cell || !cell->HasFlag(kCellStandable) || cell->terrain == 9) continue;
        ++counted;
        if (cell->terrain == 8) {
          ++water;
          continue;
        }
        // i is the skill level tried. The loop stops at the first level where the cell costs 100
        // or less, so a cell costing 150, 125 and 100 counts in the first two shares only.
        for (int i = 0; i < 3 && GetCellMoveCost(*cell, std::numeric_limits<int>::max() / 2, i, -1, -1) > 100; ++i) {
          ++costly[i];
        }
      }
    }
  }
  // A map without a counted cell leaves every share at 1.
  if (counted == 0) {
    gShares = aiMapShares{};
    return;
  }
  gShares.water = static_cast<double>(water) / counted;
  // counted includes water, so these are shares of all surveyed cells, not of the land alone.
  for (int i = 0; i < 3; ++i) gShares.costlyLand[i] = static_cast<double>(costly[i]) / counted;
}

const aiMapShares& AIMapShares() { return gShares; }

// --- Morale and luck steps ---

namespace {

// up prices a step on the positive side and down one on the negative side, with the resulting
// level kept within -3 to 3. From -1 a change of 2 crosses zero and gives down + up, for morale
// 0.0833 + 0.0173 = 0.1006.
double stepValue(int a, int b, double up, double down) {
  a = std::clamp(a, -3, 3);
  if (b > 0) {
    if (a > 2) return 0;
    b = std::min(b, 3 - a);
    if (a >= 0) return up * b;
    if (a + b <= 0) return down * b;
    return down * -a + up * (a + b);
  }
  if (a < -2) return 0;
  b = std::max(b, -3 - a);
  if (a <= 0) return down * b;
  if (a + b >= 0) return up * b;
  return -up * a + down * (a + b);
}

}  // namespace

double AIMoraleStepValue(int current, int change) { return stepValue(current, change, 0.0173, 0.0833); }

double AILuckStepValue(int current, int change) {
  // The float constants widen to slightly different doubles than plain literals would give, so
  // dropping the suffixes would shift the result's last digits.
  return stepValue(current, change, static_cast<double>(0.0173f), static_cast<double>(0.0122f));
}
