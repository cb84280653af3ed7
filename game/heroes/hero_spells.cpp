// The hero's side of spells: learning them, the spells it can cast now,
// which worn artifacts add to, the school level each is cast at, its cost
// and damage, and the small adventure-spell state kept on the hero.
#include "game/heroes/hero_record.h"

#include "game/heroes/artifact_rules.h"
#include "game/heroes/hero_specialties.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/object_kinds.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kBoatSpellsArtifact = 123;  // grants spells 0 and 1
constexpr int kLevelFiveArtifact = 124;   // grants every level-5 spell
constexpr int kGrantedLevel = 5;

// Each school bit's skill and the artifact that raises its damage by half.
constexpr struct {
  // A school is a single bit because a spell's schools field can hold several at once. The bit is
  // tested against that mask, and skill is the index into skillLevel.
  uint32_t school;
  int skill;
  int damageArtifact;
} kSchools[] = {{kSchoolBit1, 15, 79}, {kSchoolBit2, 14, 81}, {kSchoolBit4, 16, 82}, {kSchoolBit8, 17, 80}};
// The order in which the best school is looked for.
constexpr uint32_t kSchoolOrder[] = {kSchoolBit1, kSchoolBit2, kSchoolBit8, kSchoolBit4};

constexpr int kNoOwner = 255;
constexpr int kMinVisionsRange = 3;
constexpr int kArmyCostExtra = 2;  // creatures 20 and 21 in the enemy army make spells dearer
constexpr int kArmyCostSaving = 2;  // creatures 34 and 35 in the hero's own army make them cheaper

// Returns -1 for a bit that is not in kSchools. GetBestSchool uses the result as an index, so the
// bits in kSchoolOrder must all appear in that table.
int schoolSkill(uint32_t school) {
  for (const auto& each : kSchools) {
    if (each.school == school) return each.skill;
  }
  return -1;
}

bool validSpell(int spell) { return spell >= 0 && spell < kSpellTraitCount; }

}  // namespace

// The school books 86-89 and the school each grants.
constexpr struct {
  int artifact;
  uint32_t school;
} kSchoolBooks[] = {{86, kSchoolBit2}, {87, kSchoolBit1}, {88, kSchoolBit4}, {89, kSchoolBit8}};


// Sets both arrays: spellBook is the lasting knowledge, while castable is rebuilt from it whenever
// RecomputeCastableSpells runs.
void hero::LearnSpell(int spell) {
  // Spells come from maps, saved games and the network too.
  if (spell < 0 || spell >= kSpells) return;
  spellBook[spell] = 1;
  castable[spell] = 1;
}

// Touches only castable, so the spells are lent rather than learned and vanish at the next rebuild
// if their source is gone.
void hero::AddSpellsOfSchool(uint32_t schoolBit) {
  for (int spell = 0; spell < kSpells; ++spell) {
    if (gSpellTraits[static_cast<size_t>(spell)].schools & schoolBit) castable[spell] = 1;
  }
}

void hero::RecomputeCastableSpells() {
  // Starting again from the spell book is what removes the spells of artifacts no longer worn; the
  // loop below only ever adds.
  std::copy(std::begin(spellBook), std::end(spellBook), castable);
  for (const artifactEntry& worn : doll) {
    if (worn.id == kSpellScrollArtifact) {
      // The scroll's spell is range-checked because it is used directly as an index into castable.
      if (worn.scrollSpell >= 0 && worn.scrollSpell < kSpells) castable[worn.scrollSpell] = 1;
    } else if (worn.id == kBoatSpellsArtifact) {
      castable[0] = castable[1] = 1;
    } else if (worn.id == kLevelFiveArtifact) {
      for (int spell = 0; spell < kSpells; ++spell) {
        if (gSpellTraits[static_cast<size_t>(spell)].level == kGrantedLevel) castable[spell] = 1;
      }
    }
    for (const auto& book : kSchoolBooks) {
      if (worn.id == book.artifact) AddSpellsOfSchool(book.school);
    }
  }
}

void hero::SpendSpellPoints(int amount) {
  // Spending more than the hero has leaves 0 instead of a negative count.
  spellPoints = static_cast<int16_t>(std::max(0, spellPoints - amount));
  if (gTurn.IsLocalHumanTurn()) GameEvents().UpdateHeroList();
}

int hero::GetBestSchoolLevel(uint32_t schools, bool forceExpert) const {
  // Forced expert wins over the hero's skills, even when the hero knows none of the schools.
  if (forceExpert) return 3;
  int best = 0;
  for (const auto& each : kSchools) {
    if (schools & each.school) best = std::max<int>(best, skillLevel[each.skill]);
  }
  return std::clamp(best, 0, 3);
}

uint32_t hero::GetBestSchool(uint32_t schools) const {
  uint32_t best = 0;
  // Starting at -1 lets a school the hero has not learned be chosen at level 0, so 0 is returned
  // only when no known school bit is set.
  int bestLevel = -1;
  for (uint32_t school : kSchoolOrder) {
    if (!(schools & school)) continue;
    const int level = skillLevel[schoolSkill(school)];
    // The strict comparison leaves a tie with the school that comes first in kSchoolOrder.
    if (level > bestLevel) {
      best = school;
      bestLevel = level;
    }
  }
  return best;
}

int hero::GetSpellLevel(int spell, bool forceExpert) const {
  if (!validSpell(spell)) return 0;
  return GetBestSchoolLevel(gSpellTraits[static_cast<size_t>(spell)].schools, forceExpert);
}

int hero::GetSpellCost(int spell, const armyGroup* enemy, bool forceExpert) const {
  if (!validSpell(spell)) return 1;
  int cost = gSpellTraits[static_cast<size_t>(spell)].cost[GetSpellLevel(spell, forceExpert)];
  // Without an enemy army neither adjustment applies, not even the saving from the hero's own
  // creatures.
  if (enemy) {
    if (enemy->Contains(20) || enemy->Contains(21)) cost += kArmyCostExtra;
    if (army.Contains(34) || army.Contains(35)) cost -= kArmyCostSaving;
  }
  // The floor is applied last, so a spell of cost 2 with a saving of 2 still costs 1.
  return std::max(1, cost);
}

int hero::GetSpellDamage(int spell, int base, int targetLevel) const {
  if (!validSpell(spell)) return base;
  const uint32_t schools = gSpellTraits[static_cast<size_t>(spell)].schools;
  float damage = static_cast<float>(base);
  for (const auto& each : kSchools) {
    if ((schools & each.school) && IsWearingArtifact(each.damageArtifact)) {
      damage *= 1.5f;
      // Stops after one match, so a spell of several schools is raised by half only once even if
      // the hero wears several of these artifacts.
      break;
    }
  }
  damage *= GetSorceryFactor();
  // The specialty bonus is worked out from damage already raised by artifact and sorcery. For base
  // 100 with a matching artifact and expert sorcery that is 100 * 1.5 * 1.15, about 172. A
  // negative targetLevel leaves the bonus out.
  if (targetLevel >= 0) damage += static_cast<float>(GetSpellSpecialtyBonus(spell, targetLevel, static_cast<int>(damage)));
  return static_cast<int>(damage);
}

int hero::GetSpellSpecialtyBonus(int spell, int targetLevel, int base) const {
  const heroSpecialty* specialty = GetHeroSpecialty(id);
  if (!specialty || specialty->kind != kSpecialtySpell || specialty->subject != spell) return 0;
  // Target levels count from 0 to 6 and index the seven-entry tables below.
  if (targetLevel < 0 || targetLevel > 6) return 0;
  constexpr int kDamageBonus[7] = {3, 3, 2, 2, 1, 1, 0};
  constexpr int kBonus55[7] = {4, 3, 2, 1, 0, 0, 0};
  switch (spell) {
    case 43: case 44: case 45: case 46: case 48: case 53:
      return kDamageBonus[targetLevel];
    case 51:
      // This is the difference that brings the caller's base to 3 once added.
      return 3 - base;
    case 55:
      return kBonus55[targetLevel];
    default:
      // The inner division is between integers, so the bonus grows in steps. At hero level 10 and
      // targetLevel 2, 10 / 3 = 3, and base 50 gives 50 * 3 * 0.03 = 4.5, rounded up to 5. A hero
      // level below targetLevel + 1 gives nothing.
      return static_cast<int>(std::ceil(static_cast<double>(base) * (level / (targetLevel + 1)) * 0.03));
  }
}

void hero::StartFly(int flyingLevel) {
  flyLevel = flyingLevel;
  // The cost is paid here, at the expert price on the special ground. SetWaterWalkState, by
  // contrast, only records the level.
  SpendSpellPoints(GetSpellCost(kSpellFly, nullptr, GetSpecialGroundKind() == kObjectExpertGround));
}

void hero::SetWaterWalkState(int walkingLevel) { waterWalkLevel = walkingLevel; }

boat* hero::FindNearestBoat() const {
  if (!gGame) return nullptr;
  // The hero's own boat is preferred whatever its distance.
  if (boat* own = gGame->FindBoatOfHero(id, 0)) return own;
  boat* nearest = nullptr;
  int nearestDistance = 0;
  for (boat& each : gGame->boats) {
    if (!each.inUse || each.aboard) continue;
    if (each.owner != gTurn.currentPlayerIndex && each.owner != kNoOwner) continue;
    const int distance = std::abs(each.placement.x - placement.x) + std::abs(each.placement.y - placement.y);
    // Distance is the sum of the horizontal and vertical steps. Because equal distances also
    // replace the choice, a tie goes to the later record.
    if (!nearest || distance <= nearestDistance) {
      nearest = &each;
      nearestDistance = distance;
    }
  }
  return nearest;
}

bool hero::CanSummonBoat() const {
  if (!castable[kSpellSummonBoat]) return false;
  const bool expert = GetSpecialGroundKind() == kObjectExpertGround;
  if (spellPoints < GetSpellCost(kSpellSummonBoat, nullptr, expert)) return false;
  if (FindNearestBoat()) return true;
  // With no boat to fetch, a new one is possible only at spell level 2 or 3. The hero's own skill
  // decides this, since forceExpert is false here.
  if (GetSpellLevel(kSpellSummonBoat, false) <= 1 || !gGame) return false;
  // A free record, or room for one more: asking reserves nothing.
  const auto& boats = gGame->boats;
  return std::any_of(boats.begin(), boats.end(), [](const boat& b) { return !b.inUse; }) ||
         boats.size() < static_cast<size_t>(kMaxBoats);
}

bool hero::IsWithinVisionsRange(mapPoint position) const {
  if (position.level() != placement.level) return false;
  const spellTraits& visions = gSpellTraits[kSpellVisions];
  const int schoolLevel = GetBestSchoolLevel(visions.schools, GetSpecialGroundKind() == kObjectExpertGround);
  // Power is held between 1 and 99 before it is multiplied into the range.
  const int power = std::clamp<int>(primarySkills[2], 1, 99);
  const int range = std::max(kMinVisionsRange, power * visions.effect[schoolLevel]);
  const long dx = position.x() - placement.x;
  const long dy = position.y() - placement.y;
  // Comparing squares avoids a square root. The edge itself is outside: with range 3, an offset of
  // (3, 0) gives 9 and fails, while (2, 2) gives 8 and passes.
  return dx * dx + dy * dy < static_cast<long>(range) * range;
}
