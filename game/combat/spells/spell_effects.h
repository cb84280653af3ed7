// The combat spells' table: a record for each spell that does anything of
// its own in a battle, naming the functions that carry it out (the cast's
// work, what the spell changes on a stack while it lasts) and the rules of
// its duration. A spell without a record is kept in a stack's slots like
// any other and changes nothing. The slot bookkeeping (spell_slots.cpp)
// and the casting rules read the table; a new spell is one record in
// spell_table.cpp and its function in the file of its family.
#pragma once

#include <cstdint>
#include <vector>

class combatManager;
class combatStack;
struct hero;

// What the casting rules hand to a spell's work.
struct spellCast {
  combatManager& battle;
  int spell = -1;
  int hex = -1;        // the hex aimed at, -1 none
  int secondHex = -1;  // a second hex (a teleport's, a sacrifice's), -1 none
  int level = 0;       // the school level 0-3
  int power = 0;       // the caster's power: the rounds of a duration spell
  int casterSide = 0;
  bool creature = false;          // cast by a creature: no hero, no cost
  combatStack* target = nullptr;  // the stack of a single-target cast
  hero* caster = nullptr;         // the casting hero; none for a creature
  hero* enemy = nullptr;          // the other side's hero, or none
  int castX = 0, castY = 0;       // the screen point missiles start from
};

// The events that take spells off a stack, by combatStack::BreakSpellsOnEvent's
// numbers: 1 the stack attacked, 2 it took damage.
inline constexpr uint8_t kBreaksWhenAttacking = 1 << 1;
inline constexpr uint8_t kBreaksWhenDamaged = 1 << 2;

struct spellEffect {
  int spell = -1;
  // The cast's own work, once the casting rules have paid for the spell
  // and rolled the target's resistance; null: nothing more happens.
  void (*cast)(const spellCast& cast) = nullptr;
  // What the spell changes on a stack as it is put on (at the school
  // level, by the hero or none) and gives back as it is taken off; null:
  // nothing beyond the slot.
  void (*putOn)(combatStack& stack, int level, hero* caster) = nullptr;
  void (*takeOff)(combatStack& stack) = nullptr;
  // The rounds the spell lasts on the stack, from the rounds the cast
  // gave; null: those.
  int (*duration)(const combatStack& stack, int given) = nullptr;
  // The events that take it off (kBreaksWhen...).
  uint8_t breaksOn = 0;
  // Once on, it stays for the rest of the battle.
  bool permanent = false;
  // Counted down at the start of each of the stack's own turns instead of
  // each round.
  bool ownTurnCountdown = false;
};

// The spell's record; an empty one for a spell without a record (and for
// a number outside 0-79).
const spellEffect& GetSpellEffect(int spell);

// The spell's work for the cast; nothing for a spell without any.
void CarryOutSpell(const spellCast& cast);

// Duration rules of the records (durations.cpp).
// The rest of the battle, whatever the cast gave.
int LastsTheBattle(const combatStack& stack, int given);
// 1 round on the active stack, else 2.
int FrenzyDuration(const combatStack& stack, int given);

// What the duration spells change on a stack (stack_effects.cpp): put on
// at the school level by the hero (or none), and taken off.
template <int Spell>
void PutShareField(combatStack& stack, int level, hero* caster);
void PutAntiMagic(combatStack& stack, int level, hero* caster);
void PutBacklash(combatStack& stack, int level, hero* caster);
void PutBless(combatStack& stack, int level, hero* caster);
void PutCurse(combatStack& stack, int level, hero* caster);
void PutBloodlust(combatStack& stack, int level, hero* caster);
void PutPrecision(combatStack& stack, int level, hero* caster);
void PutWeakness(combatStack& stack, int level, hero* caster);
void TakeWeakness(combatStack& stack);
void PutToughSkin(combatStack& stack, int level, hero* caster);
void TakeToughSkin(combatStack& stack);
void PutPrayer(combatStack& stack, int level, hero* caster);
void TakePrayer(combatStack& stack);
void PutMirth(combatStack& stack, int level, hero* caster);
void PutSorrow(combatStack& stack, int level, hero* caster);
void PutFortune(combatStack& stack, int level, hero* caster);
void PutMisfortune(combatStack& stack, int level, hero* caster);
void PutTailwind(combatStack& stack, int level, hero* caster);
void TakeTailwind(combatStack& stack);
void PutMuckMire(combatStack& stack, int level, hero* caster);
void TakeMuckMire(combatStack& stack);
void PutSlayer(combatStack& stack, int level, hero* caster);
void PutCounterstrike(combatStack& stack, int level, hero* caster);
void PutBerserk(combatStack& stack, int level, hero* caster);
void RelinkAuras(combatStack& stack);
void PutHypnotize(combatStack& stack, int level, hero* caster);
void PutForgetfulness(combatStack& stack, int level, hero* caster);
void PutPoison(combatStack& stack, int level, hero* caster);
void TakeBinding(combatStack& stack);
void PutDisease(combatStack& stack, int level, hero* caster);
void TakeDisease(combatStack& stack);
void PutAging(combatStack& stack, int level, hero* caster);
void TakeAging(combatStack& stack);

// The casts that only change spells on stacks (stack_casts.cpp).
void CastDurationSpell(const spellCast& cast);
void CastDispel(const spellCast& cast);
void CastCreatureDispel(const spellCast& cast);
void CastCure(const spellCast& cast);
void CastDisruptingRay(const spellCast& cast);
void CastBerserk(const spellCast& cast);
// The casts that add, bring back or move stacks (summoning.cpp).
void CastSummonSpell(const spellCast& cast);
void CastRaiseDeadSpell(const spellCast& cast);
void CastSacrificeSpell(const spellCast& cast);
void CastCloneSpell(const spellCast& cast);
void CastTeleportSpell(const spellCast& cast);
// The casts that change the field (field_spells.cpp).
void CastTrapSpell(const spellCast& cast);
void CastForceFieldSpell(const spellCast& cast);
void CastFireWallSpell(const spellCast& cast);
void CastEarthquakeSpell(const spellCast& cast);
void CastRemoveObstacleSpell(const spellCast& cast);
// The creature spells 66-69 summon; -1 for another spell.
int GetSummonedCreature(int spell);
// The colour pulse of bloodlust (43) and stone gaze (70) over the stacks,
// in a shown battle: a frame each 100 ms as the tint rises and falls.
// Nothing for another spell or a hidden battle.
void PulseStackColours(combatManager& battle, int spell, const std::vector<combatStack*>& stacks);
// Whether a roll of 1-100 takes hold at the chance 0-1: the roll at most
// the chance in whole percents, cut down (0.995 is 99: a roll of 100 fails).
bool RollTakesHold(int roll, float chance);
// The disrupting ray's missile, which looks alike at every angle.
inline constexpr const char* kRayMissileSprite = "c07spA0.def";
