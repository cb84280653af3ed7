// One creature stack in battle: an army slot of a hero, town, garrison or
// monster, a war machine, or a stack added during the battle. A record; the
// combat manager holds 2 x 21 of them and reuses them from battle to battle,
// and the computer player builds its own to try moves. A stack reads the
// battle it belongs to (Battle(): the manager that holds it, or the one a
// trial stack was made for; none for a stack made outside a battle); battle
// reach asks them as a reachStack (game/pathfind/battle_field.h). How a stack
// is drawn is its battle's drawing's (battleDrawing::figures).
#pragma once

#include "game/heroes/creature_ids.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_ids.h"
#include "game/pathfind/battle_field.h"

#include <cstdint>
#include <vector>

class CSprite;
class battleView;
class combatManager;
class sample;
struct armyGroup;
struct hero;
struct stackFigure;
struct town;
struct wallShotShown;

// A spell cast by a creature's ability is cast at this school level (the
// expert level on magic ground) and with this power.
inline constexpr int kAbilitySchoolLevel = 2;
inline constexpr int kAbilityPower = 6;

// Creature flags of a stack: bits 0-20 come from the creature table, 21-30
// are set during the battle.
inline constexpr uint32_t kStackTwoHex = 1u << 0;
inline constexpr uint32_t kStackFlies = 1u << 1;
inline constexpr uint32_t kStackShoots = 1u << 2;
inline constexpr uint32_t kStackBreath = 1u << 3;
inline constexpr uint32_t kStackLiving = 1u << 4;
inline constexpr uint32_t kStackAttacksWalls = 1u << 5;
inline constexpr uint32_t kStackWarMachine = 1u << 6;
inline constexpr uint32_t kStackSlayerClass1 = 1u << 7;
inline constexpr uint32_t kStackSlayerClass2 = 1u << 8;
inline constexpr uint32_t kStackSlayerClass3 = 1u << 9;
inline constexpr uint32_t kStackRay = 1u << 11;
inline constexpr uint32_t kStackFullMelee = 1u << 12;
inline constexpr uint32_t kStackDoubleStrike = 1u << 15;
inline constexpr uint32_t kStackNoRetaliation = 1u << 16;
inline constexpr uint32_t kStackNoMorale = 1u << 17;
inline constexpr uint32_t kStackUndead = 1u << 18;
inline constexpr uint32_t kStackMultiHead = 1u << 19;
inline constexpr uint32_t kStackAreaShot = 1u << 20;
inline constexpr uint32_t kStackDead = 1u << 21;
inline constexpr uint32_t kStackSummoned = 1u << 22;
inline constexpr uint32_t kStackClone = 1u << 23;
inline constexpr uint32_t kStackGoodMoralePending = 1u << 24;
inline constexpr uint32_t kStackWaiting = 1u << 25;
inline constexpr uint32_t kStackHadTurn = 1u << 26;
inline constexpr uint32_t kStackDefending = 1u << 27;
inline constexpr uint32_t kStackNoCorpse = 1u << 28;
inline constexpr uint32_t kStackTintA = 1u << 29;
inline constexpr uint32_t kStackTintB = 1u << 30;

// Spell slots of a stack, one for each spell of the table.
inline constexpr int kStackSpells = 80;

class combatStack final : public reachStack {
 public:
  static constexpr int kSounds = 8;

  // A stack outside any battle: its queries answer as without a battle.
  combatStack();
  // A stack of the battle (a trial the computer player or the rules make
  // off the field).
  explicit combatStack(combatManager* battle);

  // The battle the stack belongs to, or null.
  combatManager* Battle() const { return battle_; }
  // What the rules show of the stack goes through its battle's view (the
  // hidden battle's without a battle; game/combat/battle_view.h).
  battleView& View() const;

  // Per-battle state cleared before a set-up, the figure's with it.
  void Reset();
  // Fills the record from the creature table, the hero's skills, specialty
  // and artifacts, and its battle's terrain. A creature
  // outside 0-121 leaves an empty record (type -1, count 0).
  void Setup(int creature, int count, hero* h, int side, int index, int hex);
  // Setup, then the stack is written into its hexes with its army slot.
  void SetupOnField(int creature, int count, hero* h, int side, int index, int hex, int slot);
  // Copies the creature's animation record and keeps its move time; the
  // battle's view loads the sprites and sounds (LoadSpritesAndSounds) when
  // the battle is shown.
  void LoadMedia();
  void LoadSpritesAndSounds();
  // Gives back the sprites and samples.
  void ReleaseMedia();
  // Sound slots 0-7 (move, attack, wince, shoot, kill, defend, extra 1
  // and 2); the channel, or -1 when nothing was played.
  int PlaySound(int slot);
  void StopSound(int slot);
  void WaitSound(int slot);
  // The figure its battle draws for the stack (battleDrawing::figures, by
  // side and index): null unless the stack is its battle's own record of
  // that slot (a trial, a copy or a stack outside a battle has none).
  stackFigure* Figure() const;
  // The figure, or one at rest for a stack without its own.
  const stackFigure& ShownFigure() const;
  // The current effect is drawn over the figure, or no longer (nothing
  // without a figure).
  void SetSpellOverlay(bool on);
  // The figure shows the frame of the sprite's group (nothing without a
  // figure).
  void ShowPose(int group, int frame);
  // Draws the stack standing on the hex centre (x, y); plain draws only
  // its count box.
  void Draw(int x, int y, bool plain);
  // Between -1 (hostile spells only) and 1 (friendly only).
  float GetSpellBalance() const;
  // The figure's highlight; true when it changed (never without a figure).
  bool SetHighlighted(bool on);
  // The count box's corner relative to the hex centre.
  void GetCountBoxOffset(int* boxX, int* boxY) const;
  // Screen points of the stack's picture.
  int GetCentreX() const;
  int GetBaseY() const;
  int GetCentreY() const;
  int GetTopY() const;
  int GetFrontX() const;

  void ResetRetaliations();
  int GetAttack(const combatStack* target, bool ranged) const;
  int GetAttackBonus(const combatStack* target, bool ranged) const;
  int GetDefense(const combatStack* attacker, bool ignoreWhenFrenzied) const;
  int GetDefenseBonus() const;
  int GetSpeed() const override;
  int GetTotalHitPoints(bool subtractPending) const;
  void SetPendingDamage(int amount);
  // Hit points per creature from baseHitPoints, poison and aging.
  void RecomputeHitPoints();

  // The side whose rules the stack follows: its own, or the other while
  // hypnotized.
  int GetControllingSide() const override;
  hero* GetControllingHero() const;
  hero* GetOwnerHero() const;
  bool IsEnemyOf(const combatStack* other) const;
  bool TestFlags(uint32_t mask) const { return (creature.flags & mask) != 0; }
  bool HasSpell(int spell) const { return spell >= 0 && spell < kStackSpells && spellDuration[spell] > 0; }
  // Killed or gone from the battle.
  bool IsGone() const override { return TestFlags(kStackDead); }
  // Held by binding roots: it may not leave its hex.
  bool CannotMove() const override { return HasSpell(kSpellBindingRoots); }
  bool HasTargetStack() const override { return targetSide >= 0 && targetIndex >= 0; }
  bool FacesRight() const override { return facing == 1; }

  void SetupLuck(const hero* h, const armyGroup* army, const town* t, const hero* enemyHero,
                 const armyGroup* enemyArmy, bool noLuck);
  void SetupMorale(const hero* h, const armyGroup* army, const town* t, const hero* enemyHero,
                   const armyGroup* enemyArmy, bool noMorale);
  void BeginTurn();
  void BeginRound();

  // Hex and direction queries.
  int GetAdjacentHex(int hex, int direction) const override;
  int GetAdjacentHexOfBody(int hex, int direction) const override;
  int GetSecondHex() const override;
  int NextDirection(int direction) const;
  int PreviousDirection(int direction) const;
  int GetAttackDirection(int h, const combatStack* target, int t) const;
  int GetDirectionToStack(int h, const combatStack* other) const;
  // kind 0: the stack's target; 1: an enemy; 2: any stack.
  uint8_t GetBlockedDirections(int h, int kind, int filter) const;
  bool CanOccupyHex(int h, bool allowShift, int* out) const override;
  bool IsNextToEnemy(int h) const;

  // Shooting.
  bool CanShoot(const combatStack* target) const;
  bool CanShoot() const override { return CanShoot(nullptr); }
  bool IsShootingBlocked(const combatStack* target) const;

  // --- What battle reach asks besides (reachStack) ---
  // The stack's battle.
  reachField* Field() const override;
  int Hex() const override { return hex; }
  bool IsTwoHex() const override { return TestFlags(kStackTwoHex); }
  int Side() const override { return side; }
  int CreatureType() const override { return creatureType; }
  bool Flies() const override { return TestFlags(kStackFlies); }
  bool IsWarMachine() const override { return TestFlags(kStackWarMachine); }
  // Its battle's CanTeleportStackTo; false without a battle.
  bool CanTeleportTo(int hex) const override;

  // --- Estimates the computer player reads (no roll, no side effect) ---
  // The expected damage of one creature.
  float GetAverageDamage() const;
  // The expected damage of multiplier creatures' blow on the target, at
  // least 1; with cap at most the target's hit points.
  int GetDamageAgainst(const combatStack& target, bool ranged, int multiplier, bool cap, int walked) const;
  // Strength per creature against the baseline attack and defence
  // bonuses; other is not read.
  double GetFightValue(int attackBaseline, int defenceBaseline, bool shooting, const combatStack* other) const;
  // The fight value of the hit points left.
  int GetArmyValue(int attackBaseline, int defenceBaseline) const;
  // The fight value of the hit points the damage takes (1000 a creature
  // with fixedValue), crediting a blow that finishes the wounded top
  // creature with its earlier wounds.
  int GetValueOfDamage(int attackBaseline, int defenceBaseline, bool shooting, int damage, bool fixedValue) const;
  // The share of a blow the stack's fire shield answers.
  float GetFireShieldFraction() const;
  // Remembers the target when it needs fewer turns than the stored one, or
  // as many and is worth more; marks it reachable within one turn.
  void ConsiderTarget(combatStack* target, int value, int distance);
  // Turns to cover aiTargetDistance at the speed, at least 1 (1 for a
  // shooter or speed 0).
  int GetTurnsToReach(int speed) const;
  // The directions (bits 0-7) the stack strikes in from the hex.
  uint8_t GetAttackableDirections(int h, const combatStack* target, int t) const;

  // Spell bookkeeping (game/combat/spells/spell_slots.cpp).
  void ApplySpell(int spell, int duration, int level, hero* caster);
  void RemoveSpell(int spell);
  // Each round; the spells counted by the stack's own turns are counted
  // down as its turn begins.
  void CountDownSpells();
  void CountDownOwnTurnSpells();
  void RemoveAllSpells();
  void BreakSpellsOnEvent(int event);

  // Auras and bindings.
  void AttachAuras();
  void DetachAuras();
  void ReleaseBindings();

  // The stack leaves the battle: its spells end, it becomes a corpse on
  // its hexes (summoned stacks dissolve), and its clone dies with it.
  // Without dissolve the stacks that leave no corpse are only marked, for
  // a caller that dissolves all of an exchange's dead at once.
  void Die(bool dissolve = true);

  // Movement. MoveTo walks, flies or teleports the stack to the hex; true
  // when the move was made and (for a walk) not cut short.
  bool MoveTo(int h, bool turnBack);
  // A route to the hex exists (within the stack's speed unless the flag
  // or the placement phase lifts the limit); it stays in the path finder.
  bool FindPath(int h, bool ignoreRange);
  // FindPath within the speed; on success the hex becomes targetHex.
  bool SetMoveTarget(int h);
  bool Walk(int h, bool turnBack);
  void WalkStep(int direction, bool last, bool first);
  void EndWalk();
  bool CanFlyTo(int h, bool ignoreTarget) const;
  bool CanFlyNextTo(int t) const;
  void Fly(int h, bool turnBack);
  void Teleport(int h, bool turnBack);
  void TurnAround(bool animate);
  // Plays the group's frames (frames < 0: the rest of the group from
  // first). The rules play it through the battle's view.
  void PlayAnimation(int group, int frames, int first);
  // A flight's (or teleport's) take-off towards the destination hex, with
  // the flight's frames, and its landing (the shown battle's view).
  void AnimateTakeOff(int destination, bool teleport);
  void AnimateLanding();
  void PrepareRedraw();
  // The shot at the target: the shooting pose and the missile's flight (or
  // the magic ray). The rules show it through the battle's view.
  void AnimateMissile(const combatStack& target);
  // Fire walls and land mines on the stack's cells; true when one fired.
  bool CheckHexEffects(bool moving);
  // The stack cannot act: blind, stone or paralysed.
  bool IsDisabled() const;
  // Hit points per creature as every division takes them: at least 1,
  // whatever the creature table says.
  int HitPointsPerCreature() const { return creature.hitPoints > 0 ? creature.hitPoints : 1; }
  // The whole creatures the hit points make, rounded up (0 for none).
  int CreaturesOfHitPoints(int hitPoints) const {
    const int h = HitPointsPerCreature();
    return hitPoints <= 0 ? 0 : hitPoints / h + (hitPoints % h != 0 ? 1 : 0);
  }
  // Alive on the field (a creature, a positive count, not dead).
  bool IsInBattle() const { return creatureType >= 0 && count > 0 && !IsGone(); }

  // --- Attack resolution ---
  // The attack order on the stack standing on h: a shot when the stack can
  // shoot, else a melee strike when it is adjacent (turning back after it
  // with turnBack). False when no other stack stands on h.
  bool AttackHex(int h, bool turnBack);
  // A strike in the direction 0-7 from the stack's body, with the
  // target's retaliation and the stack's second strike.
  void MeleeAttack(int direction);
  // One exchange of blows on the target; true when it may not retaliate.
  bool Strike(combatStack& target, int direction);
  // Strikes every stack around but the excluded directions' (bits 0-7);
  // the sums of damage, kills and fire-shield damage owed back.
  void StrikeAllAround(uint8_t excluded, int* damage, int* kills, int* fireShield);
  // Shoots at the stack named by targetSide and targetIndex (twice with a
  // double strike; the ballista a second time with artillery).
  void Shoot();
  void ShootOnce(combatStack& target);
  void RollLuck();
  // Rolls and deals damage to the target (the luck only to this first
  // victim); answers the fire-shield damage owed back.
  int DealDamage(combatStack& target, bool ranged, int* damage, int* kills);
  // The stack's base damage roll; with average the middle of the range,
  // drawing nothing.
  int RollBaseDamage(bool average);
  // The damage a base roll does to the target, at least 1 (0 without a
  // target); noSideEffects rolls, shows and logs nothing (estimates).
  int ComputeDamage(const combatStack* target, int base, bool ranged, bool noSideEffects, int walked,
                    int* fireShield);
  int GetBonusDamage(int base, bool ranged, const combatStack& target, bool noSideEffects, int walked);
  double GetDamageFactor(const combatStack& target, bool ranged) const;
  // Asked on the target.
  double GetDamageReduction(bool ranged) const;
  // The creatures the damage kills, never more than count; the stack
  // leaves the field when the exchange's reactions resolve its death.
  int TakeDamage(int amount);
  void TakeFireShieldDamage(int amount);
  // Spell 37 on the stack: the hit points restored, the harmful spells
  // taken off and the top creature healed.
  void Cure(int level, int power, hero* caster);
  // The creature abilities that plug into a strike: true when the hit
  // set a spell that keeps the target from retaliating.
  static bool ApplyHitAbility(combatStack& attacker, combatStack& target);
  static void ApplyAfterHitAbility(combatStack& attacker, combatStack& target, int damage, int kills,
                                   int hitPointsBefore);
  // The stack's name by its count (singular for exactly 1).
  const char* Name() const;

  // The wall attack on the siege target at h: the shots of the stack's
  // row of the wall-attack table, moving on to a standing target nearby
  // when the aimed one falls.
  void AttackWalls(int h);
  // One shot at the siege target with the table row: its damage 0-2 rolled,
  // then whether it hits or lands on a wall section nearby.
  void ShootAtWall(int target, int row);
  // The shot shown (a hidden battle shows nothing) and its damage dealt.
  void AnimateWallShot(int target, int damage);
  // The shooting pose, the boulder's flight and the explosion up to its
  // impact frame; then, once the damage is dealt, the explosion's rest
  // (the shown battle's view).
  void ShowWallShot(int target, int damage, wallShotShown& shown);
  void FinishWallShot(wallShotShown& shown);
  // A berserk stack's action: a shot at, or an approach to, one of the
  // nearest stacks of either side; a skip when none is there.
  void ChooseBerserkAction();
  // The stacks of both sides at the least distance: by hexes for a stack
  // that can shoot, else by the path finder over the hexes reached this
  // turn.
  void ListTargets(std::vector<combatStack*>& targets);

  // --- Active abilities (creatures 13, 37, 51, 91), each use one of the
  // shots field ---
  // The ability may be ordered on the hex: uses left, a side that may cast
  // spells, a hex on the field and a target the creature's ability takes.
  bool CanUseSpecialAbility(int h) const;
  // Creatures 13 and 51: a stack to raise on the hex, and some to raise.
  bool CanRaiseOnHex(int h) const;
  // The creatures this stack would bring back of the target.
  int GetRaiseAmount(const combatStack& target) const;
  // The ability action on the hex: the pose, one use, the ability's work;
  // nothing (no use spent) when the ability may not be used there.
  void UseSpecialAbility(int h);
  void ResurrectOnHex(int h);
  void RaiseDemonsOnHex(int h);
  // The spells 10-69 worth casting on the target.
  int CountUsefulSpells(const combatStack& target) const;
  // Casts one of the useful spells on the stack on the hex, drawn evenly;
  // answers the spell, -1 when none was cast.
  int CastRandomUsefulSpell(int h);
  // The ability's pose toward the hex and the shooting sound (a shown
  // battle's view): answers whether the stack turned to face the hex; once
  // the ability is done, the sound is waited for and the stack turns back.
  bool AnimateAbilityPose(int h);
  void FinishAbilityPose(bool turned);

  uint8_t struck = 0;
  uint8_t attackGroup = 0;
  int32_t targetSide = -1;
  int32_t targetIndex = -1;
  int32_t targetHex = 0;
  int32_t cloneOf = -1;
  int32_t clone = -1;
  int32_t lifetime = -1;
  int32_t creatureType = -1;
  int32_t hex = 0;
  int32_t facing = 1;
  int32_t count = 0;
  int32_t temporaryCount = 0;
  int32_t damageOnTop = 0;
  int32_t armySlot = -1;
  int32_t initialCount = 0;
  int32_t initialSpeed = 0;
  int32_t baseMoveTime = 0;
  int32_t baseHitPoints = 0;
  int32_t lucky = 0;
  creatureTraits creature;
  uint8_t fireShieldStruck = 0;
  uint8_t wasHit = 0;
  uint8_t diedNow = 0;
  int32_t pendingAbilitySpell = -1;
  uint8_t inArea = 0;
  int32_t side = 0;
  int32_t index = 0;
  creatureAnimation animation;
  CSprite* sprite = nullptr;
  CSprite* missileSprite = nullptr;
  int32_t spriteBaseline = 0;
  sample* sounds[kSounds] = {};
  int32_t aiRank = 0;
  int32_t activeSpellCount = 0;
  int32_t spellDuration[kStackSpells] = {};
  int32_t spellLevel[kStackSpells] = {};
  std::vector<int32_t> activeSpells;
  int32_t retaliationsLeft = 1;
  int32_t blessBonus = 0;
  int32_t curseMalus = 0;
  int32_t antiMagicLevel = 0;
  int32_t bloodlustBonus = 0;
  int32_t precisionBonus = 0;
  int32_t weaknessMalus = 0;
  int32_t stoneskinBonus = 0;
  int32_t prayerBonus = 0;
  int32_t mirthBonus = 0;
  int32_t sorrowMalus = 0;
  int32_t fortuneBonus = 0;
  int32_t misfortuneMalus = 0;
  int32_t slayerLevel = 0;
  int32_t hexesWalked = 0;
  int32_t counterstrikeBonus = 0;
  float frenzyFactor = 0;
  float blindRetaliationFactor = 0;
  float fireShieldFraction = 0;
  float hitPointFactor = 1.0f;
  float protectionFactor[4] = {};
  float shieldFactor = 0;
  float airShieldFactor = 0;
  uint8_t struckWhileBlind = 0;
  uint8_t struckWhileParalysed = 0;
  int32_t backlashValue = 0;
  int32_t forgetLevel = 0;
  float slowFactor = 0;
  int32_t hasteBonus = 0;
  int32_t diseaseDefenceMalus = 0;
  int32_t diseaseAttackMalus = 0;
  uint8_t onNativeTerrain = 0;
  int32_t defendBonus = 0;
  int32_t morale = 0;
  int32_t luck = 0;
  uint8_t turnBegun = 0;
  std::vector<combatStack*> boundStacks;
  std::vector<combatStack*> binders;
  std::vector<combatStack*> auraTargets;
  std::vector<combatStack*> auraSources;
  int32_t pendingDamage = 0;
  combatStack* aiTarget = nullptr;
  int32_t aiTargetValue = 0;
  int32_t aiTargetDistance = 0;
  uint32_t aiReachableMask = 0;

 private:
  // The figure's part of Reset; Setup clears it again once the stack
  // knows its slot.
  void ResetFigure();

  // Set by the manager for the stacks it holds; copies keep it.
  friend class combatManager;
  combatManager* battle_ = nullptr;
};

// A 64-bit value held to the int range.
inline int ClampToInt(int64_t value) {
  return static_cast<int>(value < INT32_MIN ? INT32_MIN : (value > INT32_MAX ? INT32_MAX : value));
}
// A double truncated toward zero and held to the int range (NaN gives 0).
inline int TruncToInt(double value) {
  if (value != value) return 0;
  if (value <= INT32_MIN) return INT32_MIN;
  if (value >= INT32_MAX) return INT32_MAX;
  return static_cast<int>(value);
}

// The divisor of every fight value: neutral.
inline double GetUnitFactor() { return 1.0; }

// The sample pattern ("%s" for the creature's code) of a stack's sound
// slot; null when the slot has none.
const char* StackSamplePattern(const combatStack& stack, int slot);
// The count box's hue for the stack's spells.
float CountBoxHue(const combatStack& stack);

// The attacker's creature type hates the target's: its blows do half the
// base damage more.
bool CreatureHates(int attacker, int target);

// The spell is worth casting on the stack by the side in control of its
// battle's turn: a spell meant for stacks (flag 0x800) that is not on it
// yet, that can reach it, and whose use the enemy side gives a reason for.
bool IsSpellUsefulOnStack(int spell, const combatStack& stack);
// What a side still has: a stack that may act and fights in melee, one
// that may act and can shoot, a stack a slayer spell strikes harder.
bool SideHasActiveMeleeStack(const combatManager& battle, int side);
bool SideHasActiveShooter(const combatManager& battle, int side);
bool SideHasSlayerTarget(const combatManager& battle, int side);
