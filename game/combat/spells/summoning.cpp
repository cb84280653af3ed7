// The spells and abilities that add stacks, bring creatures back or move a
// stack: summoned elementals, raising the wounded and the dead, sacrifice,
// clones and teleport; and the dead stacks lying on a hex that can be
// brought back.
#include "game/combat/combat_animation.h"
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/creature_ids.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/sprite.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/random.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Adds stacks to the battle, refills or revives fallen ones and moves a stack across the field.
// The Cast functions at the end unpack a spellCast and hand it to the battle, which looks up its
// hexes and stacks again and quietly gives up when they no longer fit. Raising by spell and by
// sacrifice meet in RaiseStack, which turns hit points into creatures. The acting side comes from
// controllingSide, not from the cast. A stack that comes back or moves has to be kept in step in
// three places: the hexes, the corpse lists and the auras.
constexpr uint32_t kStackUndeadFlag = 1u << 18;
// The second-cell codes of a corpse entry: the dead two-hex stack also lay
// on the hex to the right, or on the hex to the left.
constexpr int kCorpseReachesRight = 0;
constexpr int kCorpseReachesLeft = 1;
constexpr int kTextRaisedMany = 117;
constexpr int kTextRaisedOne = 118;
constexpr int kTextNoClonePlace = 189;
constexpr int kTextSummoned = 676;
constexpr int kSacrificeEffect = 51;
constexpr int kSampleWaitMs = 5000;
// The farthest a clone is placed from its original, in hex steps.
constexpr int kCloneReach = 10;
constexpr int kCloneSlideSteps = 16;
constexpr int kCloneSlideFrameMs = 50;
constexpr int kTeleportViewHeight = 556;
constexpr int kSummonColumns = 15;
constexpr int kAddedStackFadeStepMs = 75;
constexpr int kRaisingFrameMs = 100;

// Products are worked out in 64 bits and held to the int range here, so huge powers or counts
// saturate instead of wrapping.
int toInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

const spellTraits& traitsOf(int spell) { return gSpellTraits[static_cast<std::size_t>(spell)]; }

int levelIndex(int level) { return std::clamp(level, 0, kSpellSchoolLevels - 1); }

// The name of the stack's creature in the number given.
std::string creatureName(int creature, int count) {
  // Only a count of exactly 1 takes the singular, so 0 is plural too.
  return CreatureNameOrEmpty(creature, count != 1);
}

// The dead stack of the side lying on the empty, unblocked hex that has
// the flag and room for its second cell, last listed first, and passes the
// test; null for none.
template <typename Test>
combatStack* findCorpse(combatManager& battle, int side, int hex, uint32_t flag, Test test) {
  if (!IsValidHex(hex)) return nullptr;
  const combatHex& cell = battle.hexes[hex];
  if (cell.GetStack() || (cell.features & kHexBlocked)) return nullptr;
  auto roomAt = [&battle](int h) {
    return IsValidHex(h) && !battle.hexes[h].GetStack() && !(battle.hexes[h].features & kHexBlocked);
  };
  // The count is clamped to the size of the corpse arrays, and the walk goes from the end so that
  // the corpse added last wins.
  for (int k = std::clamp(cell.corpseCount, 0, combatHex::kMaxCorpses) - 1; k >= 0; --k) {
    combatStack* dead = cell.GetCorpseStack(k);
    if (!dead || dead->side != side || !dead->TestFlags(flag)) continue;
    // A two-hex corpse needs its other cell free as well, since the raised stack will stand on
    // both.
    if (cell.corpseCell[k] == kCorpseReachesRight && !roomAt(hex + 1)) continue;
    if (cell.corpseCell[k] == kCorpseReachesLeft && !roomAt(hex - 1)) continue;
    if (test(*dead)) return dead;
  }
  return nullptr;
}

}  // namespace

// The answer of -1 marks a spell that summons nothing, and CanCastSummon refuses it on that
// ground.
int GetSummonedCreature(int spell) {
  switch (spell) {
    case 66: return 114;
    case 67: return 113;
    case 68: return 115;
    case 69: return 112;
    default: return -1;
  }
}

// --- Summoning ---

bool combatManager::CanCastSummon(int spell, int side) {
  // A side may hold only one kind of elemental in a battle; -1 means that it has not summoned yet.
  if ((side != 0 && side != 1) || stackCount[side] >= kCreatureStacksPerSide) return false;
  const int creature = GetSummonedCreature(spell);
  if (creature < 0) return false;
  return summonedElemental[side] == -1 || summonedElemental[side] == creature;
}

// Tries columns from the side's own edge inward, and the rows of each column in random order,
// until the creature fits. Side 0 starts at column 1 and side 1 at kBattleColumns - 2, so the
// outermost columns are not tried first. Gives -1 when nothing fits.
int combatManager::FindSummoningHex(int creature, int side) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  if (!traits || (side != 0 && side != 1)) return -1;
  // A stack off the field, asked where it may stand.
  combatStack scratch(this);
  scratch.creature = *traits;
  scratch.creatureType = creature;
  scratch.side = side;
  // The scratch stack is never added to the battle, so it gets no slot number. Side and facing are
  // set because a creature's shape on the hexes can depend on them.
  scratch.index = -1;
  scratch.facing = 1 - side;
  for (int i = 1; i <= kSummonColumns; ++i) {
    const int column = side == 0 ? i : kBattleColumns - 1 - i;
    randomPool rows(0, kBattleRows - 1);
    for (int row = rows.Draw(); row >= 0; row = rows.Draw()) {
      const int hex = row * kBattleColumns + column;
      if (scratch.CanOccupyHex(hex, false, nullptr)) return hex;
    }
  }
  return -1;
}

void combatManager::SummonElementals(int spell, int creature, int power, int level) {
  const int side = controllingSide;
  if (!IsValidSpellId(spell) || GetSummonedCreature(spell) != creature) return;
  const int hex = FindSummoningHex(creature, side);
  // Nothing came: the log does not tell of it and the side may still
  // choose its kind of elemental.
  if (hex < 0) return;
  // Recorded only once a hex is found, and from then on it ties the side to this kind of
  // elemental.
  summonedElemental[side] = creature;
  combatStack probe(this);
  probe.creature = *GetCreatureTraits(creature);
  probe.side = side;
  probe.facing = 1 - side;
  // The bridge has to be down before the stack is added at the hex.
  if (MustLowerDrawbridgeFor(probe, hex)) {
    View().Redraw();
    LowerDrawbridge();
  }
  // Power times the value for the level: power 5 with a value of 2 brings 10 elementals.
  const int count = toInt(int64_t{power} * traitsOf(spell).effect[levelIndex(level)]);
  const hero* caster = heroes[side];
  View().Log(kTextSummoned, caster ? caster->name : "", count, creatureName(creature, count).c_str());
  AddStack(side, creature, count, hex, kStackSummoned, true);
}

// --- Stacks that can be raised ---

combatStack* combatManager::FindRaisableStack(int side, int hex, bool ability) {
  if (!IsValidHex(hex)) return nullptr;
  // A standing stack decides the answer alone: if it cannot be raised, the corpses beneath it are
  // not searched. It must have lost creatures, as raising never goes beyond initialCount.
  if (combatStack* living = hexes[hex].GetStack()) {
    const bool raisable = living->side == side && living->TestFlags(kStackLiving) &&
                          living->count < living->initialCount &&
                          CanSpellAffectStack(kSpellResurrect, side, *living, true, ability);
    return raisable ? living : nullptr;
  }
  return findCorpse(*this, side, hex, kStackLiving, [&](const combatStack& dead) {
    return CanSpellAffectStack(kSpellResurrect, side, dead, true, ability);
  });
}

// Follows the same steps as FindRaisableStack, with the undead flag and the animate dead spell in
// place of the living and resurrect.
combatStack* combatManager::FindRaisableUndeadStack(int side, int hex) {
  if (!IsValidHex(hex)) return nullptr;
  if (combatStack* standing = hexes[hex].GetStack()) {
    const bool raisable = standing->side == side && standing->TestFlags(kStackUndeadFlag) &&
                          standing->count < standing->initialCount &&
                          CanSpellAffectStack(kSpellAnimateDead, side, *standing, true, false);
    return raisable ? standing : nullptr;
  }
  return findCorpse(*this, side, hex, kStackUndeadFlag, [&](const combatStack& dead) {
    return CanSpellAffectStack(kSpellAnimateDead, side, dead, true, false);
  });
}

// Asks for no spell, so immunity plays no part; side, the living flag and room on the hexes are
// enough.
combatStack* combatManager::FindDeadStackOnHex(int side, int hex) {
  return findCorpse(*this, side, hex, kStackLiving, [](const combatStack&) { return true; });
}

// Any spell other than animate dead is treated as raising the living.
combatStack* combatManager::FindRaisableStackForSpell(int spell, int hex, int side, bool ability) {
  return spell == kSpellAnimateDead ? FindRaisableUndeadStack(side, hex) : FindRaisableStack(side, hex, ability);
}

// --- Raising ---

void combatManager::RaiseStack(combatStack& stack, int hitPoints, bool temporary) {
  const int before = stack.count;
  const int64_t amount = std::max(0, hitPoints);
  // A wiped-out stack starts from zero hit points, whatever damage is still noted on it.
  const int64_t total = before > 0 ? stack.GetTotalHitPoints(false) : 0;
  // A creature of no hit points counts as one.
  const int64_t each = std::max(1, stack.creature.hitPoints);
  // Rounds up, so a part of a creature counts as a whole one that is wounded. With 10 hit points
  // each, 25 left and 12 added, the count is 46 / 10 = 4, and 40 - 37 = 3 remains as damage on the
  // top creature.
  int64_t count = (amount + total + each - 1) / each;
  int64_t onTop = each * count - amount - total;
  // Hit points beyond the starting number are lost, and the top creature is then whole.
  if (count > stack.initialCount) {
    count = stack.initialCount;
    onTop = 0;
  }
  stack.count = toInt(count);
  stack.damageOnTop = toInt(onTop);
  // Only the creatures gained now are added to the temporary ones, so raising a stack from 3 to 5
  // adds 2.
  if (temporary) stack.temporaryCount = std::min(toInt(int64_t{stack.temporaryCount} + count - before), stack.initialCount);
  // A stack that was dead has to return to the field: its auras are linked, its hexes filled and
  // its corpse entries removed, or it would lie and stand there at once.
  if (before <= 0) {
    stack.AttachAuras();
    PlaceStackOnHexes(stack, stack.hex);
    RemoveCorpsesOf(stack);
  }
  // Side 0 faces with 1 and side 1 with 0; a stack that fell while turned the other way is set
  // right.
  if (stack.facing != 1 - stack.side) stack.TurnAround(!IsBattleHidden());
  const int raised = stack.count - before;
  battleView& view = View();
  view.Log(raised == 1 ? kTextRaisedOne : kTextRaisedMany, raised,
           creatureName(stack.creatureType, raised).c_str());
  view.AnimateRaising(stack);
  stack.SetSpellOverlay(false);
  // The dead flag is cleared only after the raising has been shown.
  stack.creature.flags &= ~kStackDead;
  // The animation can end with the figure still in its death group, so it is stood up here.
  if (stack.ShownFigure().animGroup == kGroupDeath) stack.ShowPose(kGroupStanding, 0);
  view.Redraw();
}

void combatManager::CastRaiseSpell(int spell, int hex, int power, int level, const hero* caster) {
  const int side = controllingSide;
  if (side != 0 && side != 1) return;
  combatStack* stack = spell == kSpellAnimateDead ? FindRaisableUndeadStack(side, hex) : FindRaisableStack(side, hex, false);
  if (!stack) return;
  const spellTraits& traits = traitsOf(spell);
  // Power 10 with a spell power of 50 and a level value of 40 gives 540 hit points, to which the
  // hero's specialty is then added.
  int amount = toInt(int64_t{power} * traits.power + traits.effect[levelIndex(level)]);
  if (caster) amount = toInt(int64_t{amount} + caster->GetSpellSpecialtyBonus(spell, stack->creature.level, amount));
  // Only resurrect below level 2 raises creatures that count as temporary.
  RaiseStack(*stack, amount, spell == kSpellResurrect && level < 2);
}

void combatManager::CastSacrifice(int hex, int victimHex, int power, int level, bool creature) {
  const int side = controllingSide;
  if (!IsValidHex(victimHex) || (side != 0 && side != 1)) return;
  combatStack* victim = hexes[victimHex].GetStack();
  // The target can be the victim itself, when a stack that has lost creatures is named for both.
  combatStack* target = FindRaisableStack(side, hex, false);
  // Without a victim standing apart from a stack to raise, nothing is lost.
  if (!victim || victim->count <= 0 || !target || target == victim) return;
  const creatureTraits* kind = GetCreatureTraits(victim->creatureType);
  // Uses the hit points from the creature table, not those the victim has now. Power 5, a level
  // value of 3 and 10 hit points make 18 for each creature, so a victim of 4 gives 72.
  const int64_t each = int64_t{power} + traitsOf(kSpellSacrifice).effect[levelIndex(level)] + (kind ? kind->hitPoints : 0);
  // Has to be worked out before the damage below, which changes the victim's count.
  const int amount = toInt(each * victim->count);
  victim->TakeDamage(toInt(int64_t{victim->count} * victim->creature.hitPoints));
  victim->creature.flags |= kStackNoCorpse;
  victim->SetSpellOverlay(true);
  AnnounceSpell(creature, kSpellSacrifice, victim);
  PlayReactions(kSacrificeEffect, true);
  RaiseStack(*target, amount, false);
}

void combatManager::ReplaceCorpseWithStack(combatStack& raiser, combatStack& dead) {
  battleView& view = View();
  const SampleHandle sound = view.PlaySample("Resurect.wav");
  // The corpse makes way first, because the new stack is put on the same hex. It is gone even if
  // no demon comes of it.
  RemoveCorpsesOf(dead);
  const int count = raiser.GetRaiseAmount(dead);
  combatStack* added = count > 0 ? AddStack(raiser.GetControllingSide(), kCreatureRaisedDemon, count, dead.hex, 0, true)
                                 : nullptr;
  if (added) {
    // The new stack takes over the army slot of the dead one.
    added->armySlot = dead.armySlot;
    view.Redraw();
    view.Log(count == 1 ? kTextRaisedOne : kTextRaisedMany, count, creatureName(kCreatureRaisedDemon, count).c_str());
  }
  // The sound was started before the work and is waited for at the end, for no more than five
  // seconds.
  WaitAndReleaseSample(sound, kSampleWaitMs);
}

// A two-hex stack has an entry on both of its cells. They are found from the stack's present hex,
// so this must run before that hex is changed.
void combatManager::RemoveCorpsesOf(const combatStack& dead) {
  if (IsValidHex(dead.hex)) hexes[dead.hex].RemoveCorpse(dead.side, dead.index);
  if (!dead.TestFlags(kStackTwoHex)) return;
  const int second = dead.GetSecondHex();
  if (IsValidHex(second)) hexes[second].RemoveCorpse(dead.side, dead.index);
}

// --- Clone ---

int combatManager::FindClonePlace(const combatStack& original) const {
  // Searches outward from each cell of the original along the six directions, one step farther
  // with each limit up to 10, and returns the first hex that fits, or -1. For a stack facing left
  // the directions are tried in reverse, so the search is mirrored.
  const int first = original.hex;
  const bool twoHex = original.TestFlags(kStackTwoHex);
  const int second = twoHex ? original.GetSecondHex() : -1;
  const bool right = original.FacesRight();
  auto ownCell = [&](int h) { return h == first || (twoHex && h == second); };
  // Where the clone may stand: on the grid, off the edge columns, free for
  // the original's shape, and never over the original itself.
  auto fits = [&](int h) {
    if (!IsValidHex(h) || IsEdgeColumnHex(h) || ownCell(h)) return false;
    if (!original.CanOccupyHex(h, false, nullptr)) return false;
    if (!twoHex) return true;
    // The clone's second cell must not fall on the original either; it is h + 1 for a stack facing
    // right and h - 1 otherwise.
    return !ownCell(right ? h + 1 : h - 1);
  };
  const int backOverOriginal = right ? kDirectionLeft : kDirectionRight;
  for (int limit = 1; limit <= kCloneReach; ++limit) {
    for (const int start : {first, second}) {
      if (start < 0) continue;
      for (int k = 0; k < 6; ++k) {
        const int direction = right ? k : 5 - k;
        // The hexes beside the original in its own row are put off, not ruled out: at limit 2 the
        // walk passes over them again, so they are used when no other neighbour fits.
        if (start == first && limit == 1 && (direction == kDirectionRight || direction == kDirectionLeft)) continue;
        // From the second cell this direction leads back over the original, so it waits until
        // limit 3.
        if (start == second && limit <= 2 && direction == backOverOriginal) continue;
        int h = start;
        for (int step = 0; step < limit; ++step) {
          h = GetNeighbourHex(h, direction);
          if (h < 0) break;
          if (fits(h)) return h;
        }
      }
    }
  }
  return -1;
}

void combatManager::CastClone(int hex) {
  const int side = controllingSide;
  if (!IsValidHex(hex) || (side != 0 && side != 1)) return;
  combatStack* original = hexes[hex].GetStack();
  if (!original) return;
  const int place = FindClonePlace(*original);
  if (place < 0) {
    if (!IsBattleHidden() && gWindowManager) ShowRequester(GeneralTextOrEmpty(kTextNoClonePlace).c_str(), kRequesterOk);
    return;
  }
  combatStack* clone = AddStack(side, original->creatureType, original->count, place, kStackClone, false);
  if (!clone) return;
  clone->creature.flags |= kStackSummoned;
  const hero* caster = heroes[side];
  // Counted down once a round by CountDownSpells: spell power 5 with an artifact bonus of 2 starts
  // the clone at 7.
  clone->lifetime = spellPower[side] + (caster ? caster->GetArtifactSpellDurationBonus() : 0);
  // Each stack keeps the other's slot number, so the pair can be found from either end.
  original->clone = clone->index;
  clone->cloneOf = original->index;
  View().SlideClone(*clone, original->hex);
}

void combatManager::SlideClone(combatStack& clone, int fromHex) {
  if (!IsValidHex(fromHex) || !IsValidHex(clone.hex)) return;
  // The offset leads from the clone's own hex back to the original, so the clone is first drawn
  // over the original.
  const int dx = hexes[fromHex].x - hexes[clone.hex].x;
  const int dy = hexes[fromHex].y - hexes[clone.hex].y;
  // A reference into the drawing's own data, which is how the offsets reach the draw.
  int32_t(&slide)[2] = Drawn().stackSlide[clone.side][clone.index];
  for (int k = 0; k < kCloneSlideSteps; ++k) {
    // Shrinks in even steps: a dx of 160 gives 160, 150 and so on to 10 over the sixteen frames.
    slide[0] = dx * (kCloneSlideSteps - k) / kCloneSlideSteps;
    slide[1] = dy * (kCloneSlideSteps - k) / kCloneSlideSteps;
    DrawBattlefield(true, false, false, kCloneSlideFrameMs, true, true);
  }
  // Left unset, the last offset would keep the clone drawn away from its hex.
  slide[0] = 0;
  slide[1] = 0;
  DrawBattlefield(true, false, false, 0, true, false);
}

void combatManager::AnimateRaising(combatStack& stack) {
  // The resurrect effect is shown whichever spell raised the stack.
  CSprite* effect = GetEffectSprite(Drawn(), traitsOf(kSpellResurrect).animation);
  const int effectFrames = effect ? effect->FrameCount(0) : 0;
  const int deathFrames = stack.sprite ? stack.sprite->FrameCount(kGroupDeath) : 0;
  stack.SetSpellOverlay(true);
  stackFigure* figure = stack.Figure();
  // Runs for the longer of the two animations. The death frames play backwards, from 7 to 0 when
  // there are eight, and the figure stands only if the effect outlasts them; otherwise RaiseStack
  // stands it up.
  for (int i = 0; i < std::max(effectFrames, deathFrames); ++i) {
    Drawn().effectFrame = i;
    if (figure && figure->animGroup == kGroupDeath) {
      if (i < deathFrames) {
        figure->animFrame = deathFrames - 1 - i;
      } else {
        figure->animGroup = kGroupStanding;
        figure->animFrame = 0;
      }
    }
    DrawBattlefield(true, false, false, kRaisingFrameMs, true, true);
  }
}

// --- Teleport ---

bool combatManager::CanTeleportStackTo(const combatStack& stack, int hex) const {
  if (!IsValidHex(hex) || hex == stack.hex || !stack.CanOccupyHex(hex, false, nullptr)) return false;
  const int side = controllingSide;
  // A side without a hero counts as level 0 and gets the strictest rules.
  const int level = (side == 0 || side == 1) && heroes[side] ? CasterSpellLevel(kSpellTeleport, side) : 0;
  // Crossing the moat line takes level 2. At that level the path must still be clear, and only
  // level 3 drops that rule.
  if (hasMoat && IsHexOutsideMoat(stack.hex) != IsHexOutsideMoat(hex) && level < 2) return false;
  return level >= 3 || IsLineOfFireClear(stack.hex, hex);
}

void combatManager::TeleportStack(combatStack& stack, int hex) {
  // The place is looked at again now that the spell is paid for.
  if (!CanTeleportStackTo(stack, hex)) return;
  battleView& view = View();
  view.Redraw();
  // The old picture is kept here, before the stack moves, and dissolves into the new one at the
  // end; both calls must name the same area.
  view.SaveFieldArea(0, 0, BattlefieldWidth(), kTeleportViewHeight);
  // The auras and bindings belong to the old place, so they are undone before the stack leaves its
  // hexes.
  stack.DetachAuras();
  stack.ReleaseBindings();
  stack.RemoveSpell(kSpellBindingRoots);
  RemoveStackFromHexes(stack);
  int destination = hex;
  // A two-hex stack may have to shift to fit, and the call then gives the hex to stand on through
  // destination.
  if (stack.TestFlags(kStackTwoHex)) stack.CanOccupyHex(hex, true, &destination);
  PlaceStackOnHexes(stack, destination);
  // Set before the auras are attached, so that they are linked from the new hex.
  stack.hex = destination;
  stack.AttachAuras();
  view.DissolveFieldArea(0, 0, BattlefieldWidth(), kTeleportViewHeight);
}

// --- The fade-in of an added stack ---

void combatManager::RevealAddedStack(combatStack& stack) {
  battleDrawing& canvas = Drawn();
  // Without a ready window there is nothing to fade in; the stack itself has already been added.
  if (!windowReady || battleOver || !gWindowManager) return;
  ClearRedrawMarks();
  MarkStack(stack.side, stack.index);
  CollectRedrawRect();
  const int32_t left = canvas.redrawRect[0], top = canvas.redrawRect[1], right = canvas.redrawRect[2],
                bottom = canvas.redrawRect[3];
  if (right < left || bottom < top) return;
  // The rectangle includes its last row and column, hence the + 1: left 10 and right 19 make a
  // width of 10. The area is saved before the draw so that the dissolve starts from the picture
  // without the stack.
  gWindowManager->SaveScreenArea(left, top, right - left + 1, bottom - top + 1);
  DrawBattlefield(false, false, true, 0, true, false);
  gWindowManager->DissolveArea(left, top, right - left + 1, bottom - top + 1, kAddedStackFadeStepMs);
  ClearRedrawMarks();
}

// --- The spells' work ---

void CastSummonSpell(const spellCast& cast) {
  cast.battle.SummonElementals(cast.spell, GetSummonedCreature(cast.spell), cast.power, cast.level);
}

void CastRaiseDeadSpell(const spellCast& cast) {
  cast.battle.CastRaiseSpell(cast.spell, cast.hex, cast.power, cast.level, cast.caster);
}

// Here hex is the stack to be raised and secondHex the victim.
void CastSacrificeSpell(const spellCast& cast) {
  cast.battle.CastSacrifice(cast.hex, cast.secondHex, cast.power, cast.level, cast.creature);
}

void CastCloneSpell(const spellCast& cast) { cast.battle.CastClone(cast.hex); }

void CastTeleportSpell(const spellCast& cast) {
  // The named target comes first; without one, the stack standing on the cast's hex is moved. The
  // second hex is the destination.
  combatStack* moved = cast.target ? cast.target : IsValidHex(cast.hex) ? cast.battle.hexes[cast.hex].GetStack() : nullptr;
  if (moved) cast.battle.TeleportStack(*moved, cast.secondHex);
}
