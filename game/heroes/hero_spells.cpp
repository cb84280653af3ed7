// The hero's side of spells: learning them, and the spells it can cast
// now, which worn artifacts add to.
#include "game/heroes/hero_record.h"

#include "game/heroes/artifact_rules.h"
#include "game/heroes/spell_table.h"

#include <algorithm>

namespace {

constexpr int kBoatSpellsArtifact = 123;  // grants spells 0 and 1
constexpr int kLevelFiveArtifact = 124;   // grants every level-5 spell
constexpr int kGrantedLevel = 5;

// The school books 86-89 and the school each grants.
constexpr struct {
  int artifact;
  uint32_t school;
} kSchoolBooks[] = {{86, kSchoolBit2}, {87, kSchoolBit1}, {88, kSchoolBit4}, {89, kSchoolBit8}};

}  // namespace

void hero::LearnSpell(int spell) {
  // Spells come from maps, saved games and the network too.
  if (spell < 0 || spell >= kSpells) return;
  spellBook[spell] = 1;
  castable[spell] = 1;
}

void hero::AddSpellsOfSchool(uint32_t schoolBit) {
  for (int spell = 0; spell < kSpells; ++spell) {
    if (gSpellTraits[static_cast<size_t>(spell)].schools & schoolBit) castable[spell] = 1;
  }
}

void hero::RecomputeCastableSpells() {
  std::copy(std::begin(spellBook), std::end(spellBook), castable);
  for (const artifactEntry& worn : doll) {
    if (worn.id == kSpellScrollArtifact) {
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
