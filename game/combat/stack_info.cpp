// The battle's creature information window: the stack's values gathered
// for the window, placed beside the stack, shown until a click for a
// right click or run with its OK button.
#include "game/combat/stack_info.h"

#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/state/army_group.h"

#include <algorithm>

namespace {

constexpr int kWindowWidth = 298;
constexpr int kLowestTop = 275;
constexpr int kLeftOfHex = 149;
constexpr int kAboveHex = 140;

}  // namespace

battleStackFacts StackInfoFacts(const combatStack& stack) {
  battleStackFacts facts;
  facts.creature = stack.creatureType;
  facts.count = stack.count;
  const int melee = stack.GetAttack(nullptr, false);
  // A shooter that can shoot now shows the better of its two attacks.
  facts.attack = stack.CanShoot() ? std::max(stack.GetAttack(nullptr, true), melee) : melee;
  facts.defence = stack.GetDefense(nullptr, true);
  facts.shooter = stack.TestFlags(kStackShoots);
  facts.shotsLeft = stack.creature.shots;
  facts.minDamage = stack.creature.minDamage;
  facts.maxDamage = stack.creature.maxDamage;
  facts.hitPoints = stack.creature.hitPoints;
  // The wound is taken off a single creature: 35 hit points with damageOnTop 10 leave 25.
  facts.healthLeft = stack.creature.hitPoints - stack.damageOnTop;
  facts.speed = stack.GetSpeed();
  facts.morale = stack.morale;
  facts.luck = stack.luck;
  for (int32_t spell : stack.activeSpells) {
    // The range check comes first because the spell number indexes spellDuration.
    if (spell >= 0 && spell < kStackSpells) facts.spells.emplace_back(spell, stack.spellDuration[spell]);
  }
  facts.controller = stack.GetControllingHero();
  const combatManager* battle = stack.Battle();
  // Without a battle, or on a side other than 0 and 1, the facts come back without the morale and
  // luck texts.
  if (!battle || (stack.side != 0 && stack.side != 1)) return facts;
  const int side = stack.side;
  const int other = 1 - side;
  const armyGroup* army = battle->armies[side];
  if (army) {
    // The texts go by the owner, while the controller above is asked for separately and may be
    // another hero.
    const hero* own = stack.GetOwnerHero();
    // The battle's town is passed on for side 1 alone.
    const town* place = side == 1 ? battle->town : nullptr;
    const bool specialGround = battle->cursedGround != 0;
    facts.moraleText = army->GetMoraleText(stack.creatureType, stack.morale, own, place, battle->heroes[other],
                                           battle->armies[other], specialGround);
    facts.luckText =
        army->GetLuckText(stack.luck, own, place, battle->heroes[other], battle->armies[other], specialGround);
  }
  return facts;
}

std::pair<int, int> StackInfoPlace(int hexX, int hexY) {
  // The inner max keeps the upper limit from falling below 0, since std::clamp needs its limits in
  // order. A hex at x 100 gives -49 and so 0.
  const int x = std::clamp(hexX - kLeftOfHex, 0, std::max(0, BattlefieldWidth() - kWindowWidth));
  // A hex at y 200 gives 60; one at y 500 gives 360 and is held at 275.
  const int y = std::clamp(hexY - kAboveHex, 0, kLowestTop);
  return {x, y};
}

void combatManager::ShowStackInfo(combatStack* stack, bool popupOnly) {
  // The hex indexes the board below, so a stack off the field opens no window.
  if (!stack || !IsValidHex(stack->hex)) return;
  const auto [x, y] = StackInfoPlace(hexes[stack->hex].x, hexes[stack->hex].y);
  TViewArmyWindow window(x, y);
  window.InitForCombatStack(StackInfoFacts(*stack), !popupOnly);
  if (popupOnly) {
    ShowViewArmyWindowUntilClick(window);
  } else {
    RunViewArmyWindow(window);
  }
}
