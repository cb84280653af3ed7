// Which sides may cast spells on this battlefield, and which spells are
// worth casting on a stack: the questions the computer player's spell
// choice and the creature that casts a random spell put to the battle.
// Nothing here rolls or changes the battle.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/heroes/artifact_rules.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"

namespace {

// Spells meant for stacks.
constexpr uint32_t kSpellForStacks = 0x800;
constexpr int kSpellFirstProtection = 30;

bool wears(const hero* h, int artifact) { return h && h->IsWearingArtifact(artifact); }

}  // namespace

bool combatManager::CanCastSpells(int side, bool spellBook) const {
  if (cursedGround || specialGround33) return false;
  if (wears(heroes[0], kArtifactNoMagic) || wears(heroes[1], kArtifactNoMagic)) return false;
  if (!spellBook) return true;
  return side >= 0 && side < kCombatSides && wears(heroes[side], kSpellBookArtifact);
}

bool IsSpellUsefulOnStack(int spell, const combatStack& stack) {
  const spellTraits* traits = GetSpellTraits(spell);
  const combatManager* battle = stack.Battle();
  if (!traits || !battle || !(traits->flags & kSpellForStacks) || stack.HasSpell(spell)) return false;
  const int side = battle->controllingSide;
  if (!battle->CanSpellAffectStack(spell, side, stack, true, true)) return false;
  const int other = 1 - side;
  switch (spell) {
    case kSpellShield:
    case kSpellFireShield:
      return SideHasActiveMeleeStack(*battle, other);
    case kSpellAirShield:
      return SideHasActiveShooter(*battle, other);
    case kSpellCure:
      return stack.damageOnTop > 0;
    case kSpellBloodlust:
      return !stack.CanShoot(nullptr);
    case kSpellPrecision:
      return stack.CanShoot(nullptr);
    case kSpellPrayer:
      return !stack.TestFlags(kStackHadTurn);
    case kSpellSlayer:
      return SideHasSlayerTarget(*battle, other);
    default:
      break;
  }
  if ((spell >= kSpellFirstProtection && spell <= kSpellAntiMagic) || spell == kSpellBacklash) {
    return other >= 0 && other < kCombatSides && wears(battle->heroes[other], kSpellBookArtifact);
  }
  return true;
}
