// A computer-controlled side's decision to give up its battle, and the
// siege test that locks an attacker out.
#include "game/ai/combat/ai_retreat.h"

#include "game/ai/ai_combat.h"
#include "game/ai/ai_game_state.h"
#include "game/ai/ai_heroes.h"
#include "game/ai/ai_shell.h"
#include "game/ai/ai_towns.h"
#include "game/ai/artifact_values.h"
#include "game/ai/combat/combat_ai_context.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/artifact_tables.h"
#include "game/resources/artifact_ids.h"
#include "game/state/condition_kinds.h"
#include "game/town/building_ids.h"

#include <algorithm>
#include <cstdint>

namespace {

// A defender's only hope among its towns: a town of this type with its
// special building (17) may still be given up.
constexpr int kTownTypeFallback = 6;
// Both this and the experience limit are inclusive and must hold together: worth 999 with
// experience 1999 keeps the hero fighting, while 1000 of one or 2000 of the other lets the
// decision go on.
constexpr int kLowArtifactWorth = 999;
constexpr int kLowExperience = 1999;
constexpr int kVeteranExperience = 200000;
// The four wall segments.
constexpr int kWallPieces[4] = {6, 8, 10, 12};

// A null hero wears nothing, so the caller can pass both sides' heroes unchecked. The backpack is
// not searched.
bool wears(const hero* h, int artifact) {
  if (!h) return false;
  for (const artifactEntry& entry : h->doll) {
    if (entry.id == artifact) return true;
  }
  return false;
}

// The worth of the hero's artifacts as giving up weighs them: each counts
// its value to the owner, at most half its cost.
int artifactWorth(const hero& h) {
  int64_t sum = 0;
  auto add = [&](const artifactEntry& entry) {
    if (entry.id < 0) return;
    const artifactTraits* traits = GetArtifactTraits(entry.id);
    // An artifact without traits gets a cap of 0, so it can never raise the sum.
    const int halfCost = traits ? traits->cost / 2 : 0;
    sum += std::min(AIArtifactValue(entry, h.owner), halfCost);
  };
  for (const artifactEntry& entry : h.doll) add(entry);
  for (const artifactEntry& entry : h.backpack) add(entry);
  return ClampToInt(sum);
}

// Rule 5: a side that must hold its last town, or a town it defends, fights.
bool holdsItsTowns(const combatManager& battle, int side, const player& owner) {
  // True here means fight on: an owner without towns does so on either side, before the siege is
  // looked at.
  if (owner.townCount == 0) return true;
  if (side != 1 || !battle.town) return false;
  if (owner.townCount == 1) return true;
  // With other towns left the defender still holds this one, unless it is of the fallback type and
  // has its special building.
  return !(battle.town->type == kTownTypeFallback && battle.town->IsBuilt(kBuildingSpecial));
}

bool anyOwnStackSurvives(const combatManager& battle, int side) {
  for (const combatStack& stack : battle.stacks[side]) {
    if (stack.IsInBattle() && AIHitPoints(stack, true) > 0) return true;
  }
  return false;
}

}  // namespace

// Ten creatures of fight value 100 give 1000, or 1200 if their stack has yet to act, and 1320 if
// they also defend a town.
int64_t AIRetreatStrength(const combatManager& battle, int side) {
  int64_t sum = 0;
  for (int i = 0; i < kCreatureStacksPerSide; ++i) {
    const combatStack& stack = battle.stacks[side][i];
    if (stack.creatureType < 0 || stack.count < 1) continue;
    const int64_t value = int64_t{stack.creature.fightValue} * stack.count;
    sum += stack.TestFlags(kStackHadTurn) ? value : static_cast<int64_t>(static_cast<double>(value) * 1.2);
  }
  if (battle.town && side == 1) sum = static_cast<int64_t>(static_cast<double>(sum) * 1.1);
  return sum;
}

float AIRetreatThreshold(int worth, int experience, int difficulty, int side) {
  float threshold = worth <= 0 ? 0.16f : worth <= 5000 ? 0.2f : worth <= 10000 ? 0.21f : 0.22f;
  threshold = static_cast<float>(threshold - (4 - difficulty) * 0.015f);
  if (experience / kVeteranExperience >= 1) threshold = threshold + 0.03f;
  if (side == 0) threshold = threshold - 0.06f;
  return std::min(threshold, 0.16f);
}

bool AIIsLockedOut(const combatManager& battle, int side) {
  if (battle.fortLevel <= 0 || battle.gateState != kGateRaised || side != 0) return false;
  for (const combatStack& stack : battle.stacks[side]) {
    if (!stack.IsInBattle()) continue;
    // One such stack still in battle is enough to keep the attack open.
    if (stack.TestFlags(kStackFlies | kStackAttacksWalls) || stack.CanShoot(nullptr)) return false;
  }
  for (const int piece : kWallPieces) {
    if (battle.wallHitPoints[piece] <= 0) return false;
  }
  for (const combatStack& enemy : battle.stacks[1 - side]) {
    if (enemy.IsInBattle() && !IsHexInsideWalls(enemy.hex)) return false;
  }
  return true;
}

bool AIConsiderRetreat(combatManager& battle, int side) {
  if (side < 0 || side >= kCombatSides || !gGame) return false;
  hero* h = battle.heroes[side];
  if (!h) return false;
  const int difficulty = AICombatDifficulty();
  if (!battle.isHuman[side]) {
    if (difficulty == 0) return false;
    // The draw comes before the later rules, so it is used up even when one of them decides.
    if (difficulty == 1 && RandomInRange(1, 100) <= 50) return false;
  }
  if (wears(battle.heroes[0], kArtifactNoRetreat) || wears(battle.heroes[1], kArtifactNoRetreat)) return false;
  const victoryCondition& victory = gGame->header.victory;
  if (victory.kind == kVictoryDefeatHero && victory.hero == h->id) return false;
  if (!IsPlayerIndex(h->owner)) return false;
  const player& owner = gGame->players[h->owner];
  if (holdsItsTowns(battle, side, owner)) return false;
  // Being locked out decides before worth, gold and strength, so even a hero with little to lose
  // gives up here.
  if (AIIsLockedOut(battle, side)) return true;
  const int worth = artifactWorth(*h);
  if (worth <= kLowArtifactWorth && h->experience <= kLowExperience) return false;
  // The price is taken before the simulated round, which receives the battle as modifiable.
  const int64_t price = battle.GetSurrenderCost(side);
  AISimulateRound(battle, side, true);
  // Losing every stack in the simulated round is enough to give up, whatever gold the owner has.
  if (!anyOwnStackSurvives(battle, side)) return true;
  if (owner.resources[kResourceGold] < price + kSurrenderReserve) return false;
  int64_t strength[kCombatSides] = {AIRetreatStrength(battle, 0), AIRetreatStrength(battle, 1)};
  const int enemy = 1 - side;
  // The enemy's extra tenth makes giving up likelier: 200 against 1000 becomes 200 / 1300 = 0.154,
  // below a threshold of 0.16, where 200 / 1200 = 0.167 would fight on.
  strength[enemy] = static_cast<int64_t>(static_cast<double>(strength[enemy]) * 1.1);
  const int64_t total = strength[0] + strength[1];
  // Without any strength on either side there is no share to compute, and the division below would
  // be by zero.
  if (total <= 0) return false;
  const float threshold = AIRetreatThreshold(worth, h->experience, difficulty, side);
  return static_cast<double>(strength[side]) / static_cast<double>(total) < threshold;
}
