// The artifact effect evaluators and their built-in table, the values of
// an artifact for a hero, a slot and a player, a hero's whole worth, and
// wearing, carrying and handing over artifacts by those values.
#include "game/ai/artifact_values.h"

#include "game/ai/object_values.h"

#include "game/ai/ai_game_state.h"
#include "game/ai/ai_towns.h"
#include "game/ai/hero_values.h"
#include "game/ai/kingdom_planning.h"
#include "game/ai/value_arithmetic.h"
#include "game/ai/object_values.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Puts a number on what an artifact is worth to a computer hero and moves artifacts by it. The
// built-in integer table is parsed into one list of effect objects per artifact, and a piece's
// value is the sum of its effects, except for a few artifacts with rules of their own. Each effect
// can be asked in two modes: as a value by itself, or as a share of a hero's whole worth, where
// effects that already show in the army, skills or spells answer 0. The wearing and exchange
// functions try a change on the live hero, compare whole-hero totals and undo what does not pay.
// The table has to be built before values are asked for, since an empty list adds nothing.
std::array<aiArtifactEffectList, kAIArtifactCount> gArtifactEffects;

namespace {

// Taking off, trying on and exchanging stop at this slot, while the value functions run over every
// doll slot. An artifact worn in a higher slot is therefore counted but not moved by this code.
constexpr int kLastOrdinarySlot = 16;

int64_t armyValue(const hero& h) { return h.army.GetAIValue(); }
// Held to 1-99, so a hero with no power still counts as 1 in the spell comparisons.
int heldPower(const hero& h) { return std::clamp<int>(h.primarySkills[2], 1, 99); }
// Wearing the spell book is not enough, because the no-magic artifact cancels it; school and tome
// effects are worth 0 for such a hero.
bool canCastAtAll(const hero& h) {
  return h.IsWearingArtifact(kSpellBookArtifact) && !h.IsWearingArtifact(kArtifactNoMagic);
}

// --- The evaluator classes ---

class type_scouting_artifact : public type_artifact_effect {
 public:
  using type_artifact_effect::type_artifact_effect;
  int kind() const override { return 5; }
  // A percentage of the hero's movement, independent of the army. The product is taken in 64 bits
  // before the division, so large values do not overflow on the way.
  int Evaluate(const hero& h, bool, bool) const override { return clampInt(int64_t{h.maxMovement} * amount_ / 100); }
};

// A plain percentage of the army's value: an amount of 5 with an army worth 10000 gives 500. It
// answers the same in both modes, because nothing else in the hero total stands for this effect.
class type_combat_artifact : public type_artifact_effect {
 public:
  using type_artifact_effect::type_artifact_effect;
  int kind() const override { return 7; }
  int Evaluate(const hero& h, bool, bool) const override { return clampInt(armyValue(h) * amount_ / 100); }
};

// Each point of the amount is worth a fortieth of the army, so 2 points with an army of 8000 give
// 400. In a hero total it gives 0, since the attack and defence factor is already multiplied into
// that total.
class type_might_artifact : public type_combat_artifact {
 public:
  using type_combat_artifact::type_combat_artifact;
  int kind() const override { return 0; }
  int Evaluate(const hero& h, bool, bool heroTotal) const override {
    return heroTotal ? 0 : clampInt(armyValue(h) * amount_ / 40);
  }
};

// Values spell power by what one more point is worth to this hero, times the amount. A negative
// amount in the table, as for artifact 30, turns it into a cost.
class type_power_artifact : public type_combat_artifact {
 public:
  using type_combat_artifact::type_combat_artifact;
  int kind() const override { return 1; }
  int Evaluate(const hero& h, bool, bool heroTotal) const override {
    return heroTotal ? 0 : clampInt(int64_t{AIPowerPointValue(h)} * amount_);
  }
};

// Works like the power effect with the worth of a knowledge point, and is likewise left out of a
// hero total.
class type_knowledge_artifact : public type_combat_artifact {
 public:
  using type_combat_artifact::type_combat_artifact;
  int kind() const override { return 2; }
  int Evaluate(const hero& h, bool, bool heroTotal) const override {
    return heroTotal ? 0 : clampInt(int64_t{AIKnowledgePointValue(h)} * amount_);
  }
};

// Counts extra spell duration by the worth of one point to this hero. It takes nothing from the
// power class's formula, which it overrides completely.
class type_duration_artifact : public type_power_artifact {
 public:
  using type_power_artifact::type_power_artifact;
  int kind() const override { return 10; }
  int Evaluate(const hero& h, bool, bool heroTotal) const override {
    return heroTotal ? 0 : clampInt(int64_t{AIDurationPointValue(h)} * amount_);
  }
};

// Pays only for the part of the bonus that still raises the necromancy factor below 100 percent.
// Without the skill it is worthless.
class type_necromancy_artifact : public type_combat_artifact {
 public:
  using type_combat_artifact::type_combat_artifact;
  int kind() const override { return 6; }
  int Evaluate(const hero& h, bool worn, bool) const override {
    if (h.skillLevel[kSecondarySkillNecromancy] <= 0) return 0;
    const int room = truncInt((1.0 - static_cast<double>(h.GetNecromancyFactor(false))) * 100);
    // A worn artifact is already in the factor, so a factor above 1 means part of the bonus is
    // wasted. With amount 15 and factor 1.125, room is -12 and 3 points count, giving 120 for an
    // army of 10000. When not yet worn, the bonus is cut to the room left: amount 15 with factor
    // 0.875 counts 12.
    const int c = worn ? (room > 0 ? amount_ : amount_ + room) : std::min(amount_, room);
    return c <= 0 ? 0 : clampInt(armyValue(h) * c / 250);
  }
};

// The fixed 2500 added to the army keeps movement worth something even to a hero with almost no
// troops: an amount of 12 and an empty army still give 300.
class type_movement_artifact : public type_combat_artifact {
 public:
  using type_combat_artifact::type_combat_artifact;
  int kind() const override { return 8; }
  int Evaluate(const hero& h, bool, bool) const override { return clampInt((armyValue(h) + 2500) * amount_ / 100); }
};

// A share of the army, but only for a hero who gains from spell power and has the wisdom skill;
// otherwise 0.
class type_spellcaster_artifact : public type_combat_artifact {
 public:
  using type_combat_artifact::type_combat_artifact;
  int kind() const override { return 9; }
  int Evaluate(const hero& h, bool, bool) const override {
    if (AIPowerPointValue(h) == 0 || h.skillLevel[kSecondarySkillWisdom] <= 0) return 0;
    return clampInt(armyValue(h) * amount_ / 100);
  }
};

// Values the step from the morale without the artifact to the morale with it, scaled by the army.
// The hero total reads each stack's morale itself, so there this answers 0.
class type_morale_artifact : public type_combat_artifact {
 public:
  using type_combat_artifact::type_combat_artifact;
  int kind() const override { return 3; }
  int Evaluate(const hero& h, bool worn, bool heroTotal) const override {
    if (heroTotal) return 0;
    // A worn artifact is already in the hero's morale, so its amount is taken off to find the
    // starting point. With morale 2 and a worn amount of 1, the step runs from 1 by 1; not worn,
    // it would run from 2 by 1.
    const int m = h.GetMorale(nullptr, false, false) - (worn ? amount_ : 0);
    return truncInt(static_cast<double>(armyValue(h)) * AIMoraleStepValue(m, amount_));
  }
};

// The counterpart of the morale effect for luck, with the same removal of a worn artifact's own
// share before the step is valued.
class type_luck_artifact : public type_combat_artifact {
 public:
  using type_combat_artifact::type_combat_artifact;
  int kind() const override { return 4; }
  int Evaluate(const hero& h, bool worn, bool heroTotal) const override {
    if (heroTotal) return 0;
    const int l = h.GetLuck(nullptr, false, false) - (worn ? amount_ : 0);
    return truncInt(static_cast<double>(armyValue(h)) * AILuckStepValue(l, amount_));
  }
};

// Compares the hero's best battle spells of the given schools at the power held with and without
// the artifact. The amount is a percentage on power and the schools are a bit mask.
class type_school_artifact : public type_power_artifact {
 public:
  type_school_artifact(int32_t amount, int32_t schools) : type_power_artifact(amount), schools_(schools) {}
  int kind() const override { return 11; }
  int Evaluate(const hero& h, bool worn, bool heroTotal) const override {
    if (heroTotal || !canCastAtAll(h)) return 0;
    const int p = heldPower(h);
    // The given power is taken as already raised when the artifact is worn, so the lower figure is
    // worked back. With amount 100 and power 10, a worn piece compares 5 with 10 and an unworn one
    // 10 with 20. An amount of -100 would divide by zero, hence the test.
    const int without = worn ? (amount_ + 100 != 0 ? p * 100 / (amount_ + 100) : 0) : p;
    const int with = worn ? p : (amount_ + 100) * p / 100;
    // Two models of the same hero differ only in power, so any difference in a spell's value comes
    // from the artifact.
    AIHeroSpellModel low(h), high(h);
    low.power = without;
    high.power = with;
    int result = 0;
    for (int spell = 0; spell < hero::kSpells; ++spell) {
      const spellTraits& traits = gSpellTraits[static_cast<size_t>(spell)];
      if (!h.castable[spell] || !(traits.schools & static_cast<uint32_t>(schools_)) || !(traits.flags & kSpellBattle)) {
        continue;
      }
      const int difference = AISpellValue(high, spell) - AISpellValue(low, spell);
      // The result is the single largest change and not a sum. As it starts at 0, a positive
      // amount cannot end below 0 and a negative one cannot end above it.
      result = amount_ >= 0 ? std::max(result, difference) : std::min(result, difference);
    }
    return result;
  }

 private:
  int32_t schools_;
};

// Worth the best spell of the tome's schools that the hero would gain. Here the amount is a mask
// of schools and not a quantity.
class type_tome_artifact : public type_combat_artifact {
 public:
  using type_combat_artifact::type_combat_artifact;
  int kind() const override { return 12; }
  int Evaluate(const hero& h, bool worn, bool heroTotal) const override {
    if (heroTotal || !canCastAtAll(h)) return 0;
    const AIHeroSpellModel model(h);
    int best = 0;
    for (int spell = 0; spell < hero::kSpells; ++spell) {
      if (!(gSpellTraits[static_cast<size_t>(spell)].schools & static_cast<uint32_t>(amount_))) continue;
      // Spells in the hero's own book gain nothing from the tome. A castable spell is skipped only
      // when the tome is not worn, because a worn tome may itself be the reason the spell is
      // castable.
      if (h.spellBook[spell] || (!worn && h.castable[spell])) continue;
      best = std::max(best, AISpellValue(model, spell));
    }
    return best;
  }
};

// A fifth of the army for amount 0, an eighth for other amounts. A worn piece valued by itself
// also pays for the magic it blocks: army 10000, power 10 and amount 0 give 2000 - 500 = 1500. The
// result can be negative for a strong caster with a small army.
class type_antimagic_artifact : public type_artifact_effect {
 public:
  using type_artifact_effect::type_artifact_effect;
  int kind() const override { return 13; }
  int Evaluate(const hero& h, bool worn, bool heroTotal) const override {
    int64_t v = amount_ == 0 ? armyValue(h) / 5 : armyValue(h) / 8;
    if (worn && !heroTotal) v -= int64_t{heldPower(h)} * (amount_ == 0 ? 50 : 25);
    return clampInt(v);
  }
};

// Morale or luck held away from both armies: the step from 0 by 2, and
// when the hero's own is good, what it loses of that too.
int steadyingValue(const hero& h, bool heroTotal, int own, double (*step)(int, int)) {
  const double a = static_cast<double>(armyValue(h));
  const double s = step(0, 2);
  const int m = std::clamp(own, -3, 3);
  // The second argument of the step is a change, so (m, -m) is the way from the hero's own level
  // down to 0. A hero total skips this part, since the stacks' own morale and luck are read there.
  if (!heroTotal && m > 0) return truncInt(step(m, -m) * a + truncInt(s * a));
  return truncInt(s * a);
}

// Takes no parameters from the table; the whole value comes from the army and the hero's morale.
class type_antimorale_artifact : public type_artifact_effect {
 public:
  type_antimorale_artifact() : type_artifact_effect(0) {}
  int kind() const override { return 14; }
  int Evaluate(const hero& h, bool, bool heroTotal) const override {
    return steadyingValue(h, heroTotal, h.GetMorale(nullptr, false, false), AIMoraleStepValue);
  }
};

// The same rule as for morale, with the luck step function passed in instead.
class type_antiluck_artifact : public type_artifact_effect {
 public:
  type_antiluck_artifact() : type_artifact_effect(0) {}
  int kind() const override { return 15; }
  int Evaluate(const hero& h, bool, bool heroTotal) const override {
    return steadyingValue(h, heroTotal, h.GetLuck(nullptr, false, false), AILuckStepValue);
  }
};

// Values the amount of a resource by the weight its owner gives that resource, times 3. Neither
// the hero's army nor the mode matters.
class type_income_artifact : public type_artifact_effect {
 public:
  type_income_artifact(int32_t amount, int32_t resource) : type_artifact_effect(amount), resource_(resource) {}
  int kind() const override { return 16; }
  int Evaluate(const hero& h, bool, bool) const override {
    return truncInt(amount_ * AIResourceWeight(h.owner, resource_) * 3);
  }

 private:
  int32_t resource_;
};

// Extra weekly-style growth is worth the creature's value times the added number, but only where a
// town has the dwelling for that level.
class type_creature_growth_artifact : public type_artifact_effect {
 public:
  // The amount is the dwelling level 0-6.
  type_creature_growth_artifact(int32_t level, int32_t growth) : type_artifact_effect(level), growth_(growth) {}
  int kind() const override { return 17; }
  int Evaluate(const hero& h, bool, bool heroTotal) const override {
    const int level = std::clamp(amount_, 0, 6);
    auto creatureValue = [&](const town& t) -> int64_t {
      // -1 marks a town without the dwelling, which the hero-total branch must tell apart from a
      // creature valued 0. Buildings 30-36 are tested for the dwelling and 37-43 for its upgrade,
      // by level 0-6.
      if (!t.IsBuilt(30 + level)) return -1;
      int creature = GetTownCreature(t.type, level);
      if (t.IsBuilt(37 + level)) creature = std::max(creature, GetUpgradedCreature(creature));
      const creatureTraits* traits = GetCreatureTraits(creature);
      return traits ? int64_t{traits->aiValue} * growth_ : 0;
    };
    // In a hero total the artifact counts only in the town the hero stands in: in full for the
    // garrison hero, and as a token 1 for any other hero there. The token still lets a total tell
    // the right town from none.
    if (heroTotal) {
      const int index = gGame ? AITownUnder(h) : -1;
      if (index < 0) return 0;
      const town& t = gGame->towns[static_cast<size_t>(index)];
      const int64_t v = creatureValue(t);
      if (v < 0) return 0;
      return t.garrisonHero == h.id ? clampInt(v) : 1;
    }
    const player* owner = gGame ? h.GetOwnerPlayer() : nullptr;
    // Taken by itself, the piece is worth its best use in any of the owner's towns. Starting at 0
    // drops the -1 of towns without the dwelling.
    int64_t best = 0;
    if (owner) AIForEachTownOf(*owner, [&](const town& t) { best = std::max(best, creatureValue(t)); });
    return clampInt(best);
  }

 private:
  int32_t growth_;
};

// The built-in table: each artifact id, its effects (a kind and that
// kind's parameters), -1; a negative id ends it.
constexpr int32_t kEffectTable[] = {
    2, 16, 5000, 6, 17, 0, 5, 17, 1, 4, 17, 2, 3, 17, 3, 2, 17, 4, 1, 17, 5, 1, 17, 6, 1, -1,
    7, 0, 1, -1, 8, 0, 2, -1, 9, 0, 3, -1, 10, 0, 4, -1, 11, 0, 5, -1, 12, 0, 9, -1,
    13, 0, 1, -1, 14, 0, 2, -1, 15, 0, 3, -1, 16, 0, 4, -1, 17, 0, 5, -1, 18, 0, 9, -1,
    19, 2, 1, -1, 20, 2, 2, -1, 21, 2, 3, -1, 22, 2, 4, -1, 23, 2, 5, -1, 24, 2, 12, 1, -3, -1,
    25, 1, 1, -1, 26, 1, 2, -1, 27, 1, 3, -1, 28, 1, 4, -1, 29, 1, 5, -1, 30, 1, 12, 2, -3, -1,
    31, 0, 2, 1, 1, 2, 1, -1, 32, 0, 4, 1, 2, 2, 2, -1, 33, 0, 6, 1, 3, 2, 3, -1,
    34, 0, 8, 1, 4, 2, 4, -1, 35, 0, 10, 1, 5, 2, 5, -1, 36, 0, 12, 1, 6, 2, 6, -1,
    37, 0, 2, -1, 38, 0, 4, -1, 39, 0, 6, -1, 40, 0, 8, -1,
    41, 1, 1, 2, 1, -1, 42, 1, 2, 2, 2, -1, 43, 1, 3, 2, 3, -1, 44, 1, 4, 2, 4, -1,
    45, 4, 1, 3, 1, -1, 46, 4, 1, -1, 47, 4, 1, -1, 48, 4, 1, -1, 49, 3, 1, -1, 50, 3, 1, -1, 51, 3, 1, -1,
    52, 5, 1, -1, 53, 5, 1, -1, 54, 6, 5, -1, 55, 6, 10, -1, 56, 6, 15, -1,
    57, 7, 1, -1, 58, 7, 3, -1, 59, 7, 5, -1, 60, 7, 2, -1, 61, 7, 5, -1, 62, 7, 7, -1,
    63, 7, 1, -1, 64, 7, 2, -1, 65, 7, 3, -1, 66, 7, 1, -1, 67, 7, 2, -1, 68, 7, 3, -1,
    98, 8, 25, -1, 70, 8, 12, -1, 71, 8, 25, -1, 72, 8, 50, -1,
    73, 9, 2, -1, 74, 9, 4, -1, 75, 9, 6, -1, 76, 10, 1, -1, 77, 10, 2, -1, 78, 10, 3, -1,
    79, 11, 100, 1, -1, 80, 11, 100, 8, -1, 81, 11, 100, 2, -1, 82, 11, 100, 4, -1,
    83, 13, 3, -1, 84, 14, -1, 85, 15, -1, 86, 12, 2, -1, 87, 12, 1, -1, 88, 12, 4, -1, 89, 12, 8, -1,
    90, 7, 5, -1, 91, 7, 5, -1, 92, 7, 2, -1, 93, 7, 10, -1, 94, 7, 1, -1, 95, 7, 1, -1, 96, 7, 2, -1, 97, 7, 5, -1,
    69, 7, 5, -1,
    99, 7, 10, -1, 100, 7, 1, -1, 101, 7, 10, -1, 102, 7, 1, -1, 103, 7, 5, -1, 104, 7, 5, -1, 105, 7, 1, -1,
    106, 7, 10, -1, 107, 7, 1, -1, 108, 7, 10, -1,
    109, 16, 1, 4, -1, 110, 16, 1, 5, -1, 111, 16, 1, 1, -1, 112, 16, 1, 2, -1, 113, 16, 1, 3, -1, 114, 16, 1, 0, -1,
    115, 16, 1000, 6, -1, 116, 16, 750, 6, -1, 117, 16, 500, 6, -1,
    118, 17, 1, 5, -1, 119, 17, 2, 4, -1, 120, 17, 3, 3, -1, 121, 17, 4, 2, -1, 122, 17, 5, 1, -1,
    123, 8, 5, -1, 124, 9, 20, -1, 125, 7, 5, -1, 126, 13, 0, -1,
    -1};

// The parser steps over each kind's parameters by these counts, so they have to agree with what
// makeEffect reads. In "2, 16, 5000, 6, 17, 0, 5" kind 16 takes 5000 and 6, and 17 is then read as
// the next kind. Because parameters are skipped, negative ones such as -3 do not end an entry.
constexpr int kEffectParameters[18] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 0, 0, 2, 2};

// The pointer is to the first parameter of the effect. Kinds 14 and 15 have none and leave it
// unread; an unknown kind gives null and adds no effect.
std::unique_ptr<type_artifact_effect> makeEffect(int kind, const int32_t* p) {
  switch (kind) {
    case 0: return std::make_unique<type_might_artifact>(p[0]);
    case 1: return std::make_unique<type_power_artifact>(p[0]);
    case 2: return std::make_unique<type_knowledge_artifact>(p[0]);
    case 3: return std::make_unique<type_morale_artifact>(p[0]);
    case 4: return std::make_unique<type_luck_artifact>(p[0]);
    case 5: return std::make_unique<type_scouting_artifact>(p[0]);
    case 6: return std::make_unique<type_necromancy_artifact>(p[0]);
    case 7: return std::make_unique<type_combat_artifact>(p[0]);
    case 8: return std::make_unique<type_movement_artifact>(p[0]);
    case 9: return std::make_unique<type_spellcaster_artifact>(p[0]);
    case 10: return std::make_unique<type_duration_artifact>(p[0]);
    case 11: return std::make_unique<type_school_artifact>(p[0], p[1]);
    case 12: return std::make_unique<type_tome_artifact>(p[0]);
    case 13: return std::make_unique<type_antimagic_artifact>(p[0]);
    case 14: return std::make_unique<type_antimorale_artifact>();
    case 15: return std::make_unique<type_antiluck_artifact>();
    case 16: return std::make_unique<type_income_artifact>(p[0], p[1]);
    case 17: return std::make_unique<type_creature_growth_artifact>(p[0], p[1]);
    default: return nullptr;
  }
}

// An unknown artifact gets an empty mask, which means it fits no slot and cannot be put on.
uint32_t slotMaskOf(int artifact) {
  const artifactTraits* traits = GetArtifactTraits(artifact);
  return traits ? traits->slotMask : 0;
}

bool backpackHasRoom(const hero& h) { return h.backpackCount < hero::kBackpackSlots; }

}  // namespace

// --- Building and freeing the lists ---

void AIBuildArtifactEffectLists() {
  // Walks the table with one index: artifact id, then kinds with their parameters, then -1. The
  // outer loop ends on the closing -1, as that stands where an id would be.
  const size_t n = std::size(kEffectTable);
  size_t i = 0;
  while (i < n && kEffectTable[i] >= 0) {
    const int artifact = kEffectTable[i++];
    // An id outside the array is still parsed, with no list to fill, so the index reaches the next
    // entry correctly.
    aiArtifactEffectList* list =
        artifact < kAIArtifactCount ? &gArtifactEffects[static_cast<size_t>(artifact)] : nullptr;
    if (list) list->clear();
    while (i < n && kEffectTable[i] != -1) {
      const int kind = kEffectTable[i++];
      const int count = kind >= 0 && kind < 18 ? kEffectParameters[kind] : 0;
      // Checked before makeEffect reads the parameters, so an entry cut short cannot lead past the
      // end of the table.
      if (i + static_cast<size_t>(count) > n) return;
      if (auto effect = makeEffect(kind, &kEffectTable[i]); effect && list) list->push_back(std::move(effect));
      i += static_cast<size_t>(count);
    }
    ++i;
  }
}

void InitAIPlayerTables() {
  AINumberKingdoms();
  AIBuildArtifactEffectLists();
  AIInitObjectTypeTables();
}

// The array stays and its lists are emptied, so a later lookup finds no effects;
// AIBuildArtifactEffectLists can fill them again.
void FreeArtifactEffectTable() {
  for (aiArtifactEffectList& list : gArtifactEffects) list.clear();
}

// --- Values ---

int AIArtifactValueForHero(int artifact, int spell, const hero& h, bool worn, bool heroTotal) {
  // Empty slots carry a negative id and come out as 0 here, which lets callers pass doll entries
  // without testing them.
  if (artifact < 0 || artifact >= kAIArtifactCount) return 0;
  switch (artifact) {
    // A scroll is worth learning its spell, or nothing when the hero has it. As with tomes,
    // castable counts against it only while it is not worn, since a worn scroll may supply the
    // spell.
    case kSpellScrollArtifact:
      if (spell < 0 || spell >= hero::kSpells) return 0;
      if (h.spellBook[spell] || (!worn && h.castable[spell])) return 0;
      return AISpellLearnValue(h, spell);
    case kArtifactBallista: {
      const int attack = std::clamp<int>(h.primarySkills[0], 0, 99);
      int64_t v = truncInt(std::sqrt(attack + 1.0) * 500);
      v += v * h.skillLevel[kSecondarySkillArtillery] / 2;
      const int64_t f = armyValue(h) * (h.GetPrimarySkillSum() + 40) / 40;
      // The product over the sum stays below both terms, so a weak army limits the engine's worth
      // and the reverse. Attack 3 and artillery 2 give v = 2000; an army of 4000 with skills
      // summing to 20 gives f = 6000; the result is 1500.
      return f + v == 0 ? 0 : clampInt(f * v / (f + v));
    }
    case kArtifactAmmoCart: {
      int64_t sum = 0;
      for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
        const creatureTraits* traits = GetCreatureTraits(h.army.type[slot]);
        // A fortieth of each shooting stack's value, truncated stack by stack. An army without
        // shooters makes the cart worth 0.
        if (traits && (traits->flags & kCreatureShoots)) sum += int64_t{traits->aiValue} * h.army.count[slot] / 40;
      }
      return clampInt(sum);
    }
    case kArtifactFirstAidTent: {
      const int l = truncInt(static_cast<double>(h.GetFirstAidFactor()) * 25);
      int best = 0;
      for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
        const creatureTraits* traits = GetCreatureTraits(h.army.type[slot]);
        if (!traits) continue;
        // The healing is compared with one creature's hit points and is worth at most that one
        // creature. Healing 25 on a creature with 50 hit points and value 400 gives 200; the best
        // stack decides.
        const int v = l < traits->hitPoints && traits->hitPoints > 0 ? l * traits->aiValue / traits->hitPoints
                                                                      : traits->aiValue;
        best = std::max(best, v);
      }
      return best;
    }
    default: break;
  }
  int64_t value = 0;
  // Applies to artifacts valued from the table; the special cases above have already returned. The
  // bonus is added once, before the effects.
  if (gGame) {
    const victoryCondition& victory = gGame->header.victory;
    if ((victory.kind == 0 || victory.kind == 10) && victory.artifact == artifact) value += kConditionBonus;
  }
  for (const auto& effect : gArtifactEffects[static_cast<size_t>(artifact)]) {
    value += effect->Evaluate(h, worn, heroTotal);
  }
  return clampInt(value);
}

// What the hero would gain by putting the artifact on: its full value if a fitting slot is free,
// otherwise its value less that of the weakest piece it could replace. A new piece worth 500
// against worn ones of 300 and 450 gives 200, and a loss counts as 0.
int AIArtifactSlotValue(int artifact, int spell, const hero& h, bool heroTotal) {
  const int v = AIArtifactValueForHero(artifact, spell, h, false, heroTotal);
  const uint32_t mask = slotMaskOf(artifact);
  bool any = false;
  int weakest = std::numeric_limits<int>::max();
  for (int slot = 0; slot < hero::kDollSlots; ++slot) {
    if (!(mask & (1u << slot))) continue;
    const artifactEntry& worn = h.doll[slot];
    if (worn.id < 0) return std::max(v, 0);
    any = true;
    weakest = std::min(weakest, AIArtifactValueForHero(worn.id, worn.scrollSpell, h, true, heroTotal));
  }
  // An artifact that fits no doll slot cannot displace anything, so its own value stands.
  if (!any) return std::max(v, 0);
  return std::max(0, clampInt(int64_t{v} - weakest));
}

int AIArtifactValue(artifactEntry entry, int playerIndex) {
  if (entry.id < 0) return 0;
  // The floor of 10 keeps an artifact worth a little even when no hero of the player gains from
  // it, or when there is no game or valid player.
  int best = 10;
  if (gGame && IsPlayerIndex(playerIndex)) {
    AIForEachHeroOf(gGame->players[playerIndex], [&](hero& h) {
      best = std::max(best, AIArtifactSlotValue(entry.id, entry.scrollSpell, h, false));
    });
  }
  return best;
}

// The yardstick for all wearing decisions: stacks weighted by their own morale and luck, times the
// attack and defence factor, plus the best spells and the worn artifacts. Because morale, luck and
// skills are read from the hero as it is dressed now, a change of artifacts shows up by calling
// this again.
int AIHeroTotalValue(const hero& h) {
  double t = 0;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    const creatureTraits* traits = GetCreatureTraits(h.army.type[slot]);
    if (!traits) continue;
    const int morale = h.army.GetStackMorale(slot, &h, nullptr, false, false);
    const int luck = h.army.GetStackLuck(slot, &h, nullptr, false, false);
    // Each step function starts from 0 and gives a relative change, so 1 is added to make a
    // factor. A stack of 10 creatures worth 100 with steps of 0.1 and 0 counts about 1100.
    t = truncInt(t + (AIMoraleStepValue(0, morale) + 1) * traits->aiValue * h.army.count[slot] *
                         (AILuckStepValue(0, luck) + 1));
  }
  int64_t total = truncInt(t * static_cast<double>(h.GetAttackDefenseFactor()));
  const AIHeroSpellModel model(h);
  total += AIBestSpellValue(model, 0x7c000);
  total += AIBestSpellValue(model, 0x80000);
  // Passing the hero-total mode keeps an artifact from counting twice, once through the skill it
  // raises and once through its effect.
  for (const artifactEntry& worn : h.doll) total += AIArtifactValueForHero(worn.id, worn.scrollSpell, h, true, true);
  return clampInt(total);
}

// --- Wearing and carrying ---

int AITakeOffHarmfulArtifacts(hero& h) {
  int total = AIHeroTotalValue(h);
  for (int slot = 0; slot <= kLastOrdinarySlot && backpackHasRoom(h); ++slot) {
    // A copy is needed, because the slot is emptied before the entry is used again. The loop stops
    // once the backpack is full, as nothing more could be taken off.
    const artifactEntry worn = h.doll[slot];
    if (worn.id < 0) continue;
    h.UnequipArtifact(slot);
    const int without = AIHeroTotalValue(h);
    // The total has to rise strictly, so an artifact that makes no difference stays on. If the
    // backpack refuses the piece, it goes back to its slot and the old total stays valid.
    if (without > total && h.AddToBackpack(worn, -1)) {
      total = without;
    } else {
      h.EquipArtifact(worn, slot);
    }
  }
  return total;
}

// Tries the artifact in each fitting slot and keeps the best one if its score beats the threshold.
// The caller passes the hero's current total, which is updated on success, and removes the entry
// from its old place itself. With another hero given, a displaced piece may go to that hero's slot
// instead of the backpack.
bool AITryEquipArtifact(hero& h, artifactEntry entry, int& heroTotal, hero* other, int otherSlot, int* otherTotal,
                        int threshold) {
  // Room is asked for before anything is tried, since a displaced artifact may have to go into the
  // backpack.
  if (!backpackHasRoom(h)) return false;
  const uint32_t mask = slotMaskOf(entry.id);
  int bestSlot = -1;
  int64_t bestScore = threshold;
  int bestTotal = 0;
  bool bestToOther = false;
  int bestOtherTotal = 0;
  for (int slot = 0; slot <= kLastOrdinarySlot; ++slot) {
    if (!(mask & (1u << slot))) continue;
    // Trials work on the real hero, so the occupant is copied and taken off first and restored
    // after each try.
    const artifactEntry occupant = h.doll[slot];
    if (occupant.id >= 0) h.UnequipArtifact(slot);
    int64_t otherGain = 0;
    bool toOther = false;
    int otherNew = 0;
    // A displaced piece can pass to the other hero only if it fits the named slot there and that
    // slot is empty, so the caller has to clear the slot beforehand.
    if (other && occupant.id >= 0 && otherSlot >= 0 && otherSlot < hero::kDollSlots &&
        (slotMaskOf(occupant.id) & (1u << otherSlot)) && other->doll[otherSlot].id < 0 &&
        other->EquipArtifact(occupant, otherSlot)) {
      otherNew = AIHeroTotalValue(*other);
      otherGain = int64_t{otherNew} - (otherTotal ? *otherTotal : 0);
      toOther = true;
      // Undone at once; the real transfer happens after the best slot is known.
      other->UnequipArtifact(otherSlot);
    }
    int t = 0;
    if (h.EquipArtifact(entry, slot)) {
      t = AIHeroTotalValue(h);
      h.UnequipArtifact(slot);
      const int64_t score = otherGain + t - heroTotal;
      // Beating the threshold strictly means equal results change nothing. With a threshold of 0,
      // an artifact that adds nothing stays where it is.
      if (score > bestScore) {
        bestScore = score;
        bestSlot = slot;
        bestTotal = t;
        bestToOther = toOther;
        bestOtherTotal = otherNew;
      }
    }
    if (occupant.id >= 0) h.EquipArtifact(occupant, slot);
    // Once a free slot has been tried, the later ones are skipped; slots before it were tried as
    // replacements.
    if (occupant.id < 0) break;
  }
  if (bestSlot < 0) return false;
  const artifactEntry occupant = h.doll[bestSlot];
  if (occupant.id >= 0) {
    h.UnequipArtifact(bestSlot);
    // The transfer seen in the trial is repeated for real. If it is refused now, the displaced
    // artifact goes to the backpack.
    if (bestToOther && other->EquipArtifact(occupant, otherSlot)) {
      if (otherTotal) *otherTotal = bestOtherTotal;
    } else {
      h.AddToBackpack(occupant, -1);
    }
  }
  h.EquipArtifact(entry, bestSlot);
  heroTotal = bestTotal;
  return true;
}

// Harmful pieces come off first, so that their slots are free and the total is current before the
// backpack is tried on.
void AIEquipBackpackArtifacts(hero& h) {
  int total = AITakeOffHarmfulArtifacts(h);
  for (int i = static_cast<int>(h.backpackCount) - 1; i >= 0; --i) {
    // The count is read anew at each step, because wearing a piece removes an entry and may add
    // the displaced one.
    if (i >= h.backpackCount) continue;
    const artifactEntry entry = h.backpack[i];
    if (entry.id < 0) continue;
    if (AITryEquipArtifact(h, entry, total, nullptr, hero::kDollSlots, nullptr, 0)) h.RemoveBackpackArtifact(i);
  }
}

// Hands the receiver whatever it can use better than the giver, first from the giver's doll and
// then from the backpack. Both totals are brought up to date first, since every later comparison
// starts from them.
void AIExchangeArtifacts(hero& giver, hero& receiver) {
  int giverTotal = AITakeOffHarmfulArtifacts(giver);
  int receiverTotal = AITakeOffHarmfulArtifacts(receiver);
  for (int slot = 0; slot <= kLastOrdinarySlot; ++slot) {
    const artifactEntry worn = giver.doll[slot];
    if (worn.id < 0) continue;
    giver.UnequipArtifact(slot);
    const int without = AIHeroTotalValue(giver);
    // The piece is off the giver during the try, which also frees the slot for a swap. What the
    // giver loses is the threshold: if its total falls from 10000 to 9400, a receiver with a free
    // slot has to gain more than 600.
    if (AITryEquipArtifact(receiver, worn, receiverTotal, &giver, slot, &giverTotal, giverTotal - without)) {
      // Computed again because a transfer without a swap leaves the passed total untouched.
      giverTotal = AIHeroTotalValue(giver);
    } else {
      giver.EquipArtifact(worn, slot);
    }
  }
  for (int i = static_cast<int>(giver.backpackCount) - 1; i >= 0; --i) {
    if (i >= giver.backpackCount) continue;
    const artifactEntry entry = giver.backpack[i];
    if (entry.id < 0) continue;
    // Carried artifacts are offered with a threshold of 0. The receiver takes one only to wear it,
    // so the rest stay in the giver's backpack.
    if (AITryEquipArtifact(receiver, entry, receiverTotal, nullptr, hero::kDollSlots, nullptr, 0)) {
      giver.RemoveBackpackArtifact(i);
    }
  }
}
