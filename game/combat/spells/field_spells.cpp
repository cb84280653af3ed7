// The spells that change the battlefield rather than a stack: hidden
// quicksand and land mines, force fields and fire walls, removing an
// obstacle and the earthquake; and what a mine or a fire wall does to the
// stack that steps on it.
#include "game/combat/battle_view.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_stack.h"
#include "game/combat/siege_targets.h"
#include "game/combat/spells/spell_effects.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/bitmap16.h"
#include "game/resources/sound_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/shell/timing.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Traps per cast by school level 0-3. It is an upper limit, as LayTraps stops early when no fit
// hex is left to draw.
constexpr int kTrapCounts[kSpellSchoolLevels] = {4, 4, 6, 8};
// Shared by force fields and fire walls. Traps leave roundsLeft at the entry's default.
constexpr int kWallRounds = 2;
constexpr int kQuicksandExpiry = 58;
constexpr int kForceFieldExpiry = 60;
constexpr int kWideForceFieldExpiry = 61;
constexpr int kFireWallExpiry = 66;
constexpr int kForceFieldEffect = 32;
constexpr int kWideForceFieldEffect = 33;
constexpr int kMineBlastEffect = 57;
constexpr int kWalkingSoundSlot = 0;
constexpr int kSampleWaitMs = 5000;
// The ownerSide value of an entry that belongs to neither side; both triggers refuse such an entry
// before they use the owner as an index into heroes.
constexpr int kNobody = 255;
// The earthquake's shake: three rounds of these displacements, a frame of
// 15 ms each at the normal speed.
constexpr int kShakeRounds = 3;
constexpr int kShakeFrameMs = 15;
// Each pair is an x and y shift measured from the unshaken picture, not from the frame before. The
// closing {0, 0} puts the picture back in place at the end of each round. With 15 pairs, three
// rounds take 45 frames, or 675 ms at a speed factor of 1.
constexpr int kShake[][2] = {{2, 2},   {4, 1},  {3, -2},  {0, -6},  {2, -2},  {-1, 3},  {-5, 4}, {-8, 6},
                             {-4, 2},  {-1, 1}, {-3, -3}, {-7, -5}, {-5, -7}, {-2, -3}, {0, 0}};
// Counted from 0, so an explosion needs at least six frames to reach it.
constexpr int kEarthquakeImpactFrame = 5;

// Keeps a level inside the per-level tables: -1 reads entry 0 and 5 reads entry 3.
int levelIndex(int level) { return std::clamp(level, 0, kSpellSchoolLevels - 1); }

int animationOf(int spell) {
  const spellTraits* traits = GetSpellTraits(spell);
  return traits ? traits->animation : -1;
}

// A hex a trap may be laid on: off the edge columns, without a feature,
// a living stack or a corpse.
bool isTrapHex(const combatManager& battle, int hex) {
  // The hex is used as an index before any test, so callers must pass one on the field; LayTraps
  // draws from 0 to kBattleHexes - 1.
  const combatHex& cell = battle.hexes[hex];
  return !IsEdgeColumnHex(hex) && !(cell.features & kHexAnyFeature) && !cell.GetStack() && cell.corpseCount <= 0;
}

// Fills in what every spell obstacle shares. The caller still has to set damage, rounds and expiry
// effect as its spell needs them, and then hand the entry to AddObstacle. Without a kind for the
// spell and level the sprite stays null and inPlace is 0.
obstacleEntry spellEntry(int spell, int level, int hex, int side) {
  obstacleEntry entry;
  entry.kind = SpellObstacleKind(spell, level);
  entry.sprite = entry.kind ? ResourceManager::GetSprite(entry.kind->spriteName) : nullptr;
  entry.inPlace = entry.sprite ? 1 : 0;
  entry.hex = static_cast<uint8_t>(hex);
  // The side is narrowed to a byte, so a side of -1 is stored as 255, which is kNobody.
  entry.ownerSide = static_cast<uint8_t>(side);
  return entry;
}

// The hits of the earthquake on the eight siege targets: one at a time to
// a target drawn among those that can still take one.
void assignEarthquakeHits(const combatManager& battle, int strikes, int (&hits)[kSiegeTargets]) {
  for (int strike = 0; strike < strikes; ++strike) {
    // The list is rebuilt for every strike because a target drops out once its hits equal its hit
    // points: one with 1 hit point left can be drawn once, one with 2 twice. Strikes left over
    // when no target is open are lost. The caller must pass hits zeroed.
    int open[kSiegeTargets];
    int count = 0;
    for (int target = 0; target < kSiegeTargets; ++target) {
      if (hits[target] < battle.GetSiegeTargetHitPoints(target)) open[count++] = target;
    }
    if (count == 0) return;
    ++hits[open[RandomInRange(1, count) - 1]];
  }
}

}  // namespace

// --- The shapes of the walls ---

int GetFireWallHex(int hex, int piece, int side) {
  if (!IsValidHex(hex)) return -1;
  const bool oddRow = RowOfHex(hex) % 2 == 1;
  switch (piece) {
    case 0: return hex;
    // The wall climbs to one of the two hexes touching this one in the row above, the right one
    // for side 0 and the left one for side 1. Odd rows are offset against even ones, hence 17 or
    // 16. From hex 94 (row 5, column 9) side 0 gets 77 and side 1 gets 76.
    case 1: return hex - (oddRow ? 17 : 16) - (side == 1 ? 1 : 0);
    // Two rows up in the same column, whichever side casts. Near the top edge this is negative, so
    // callers must test the result.
    case 2: return hex - 34;
    default: return -1;
  }
}

// Gives the k-th cell of the wall, whose shape at this level is the obstacle kind's list of
// offsets. -1 means either that k is outside the list or that the cell falls off the field.
int combatManager::GetForceFieldHex(int hex, int level, int k) {
  const obstacleKind* kind = SpellObstacleKind(kSpellForceField, level);
  if (!IsValidHex(hex) || !kind || k < 0 || k >= kind->cellCount) return -1;
  const int cell = ObstacleCellHex(hex, kind->offsets[k]);
  return IsValidHex(cell) ? cell : -1;
}

// The piece count by level is repeated in LightFireWall, and the two must change together. The
// lean follows controllingSide here but the side argument there. Pieces off the field stay in the
// list as invalid numbers.
std::vector<int> combatManager::CollectFireWallHexes(int hex, int level) {
  std::vector<int> pieces;
  const int count = level < 2 ? 2 : 3;
  for (int piece = 0; piece < count; ++piece) pieces.push_back(GetFireWallHex(hex, piece, controllingSide));
  return pieces;
}

// --- Traps ---

void combatManager::LayTraps(int spell, int power, int level, int side, bool creature) {
  const bool mine = spell == kSpellLandMine;
  const int wanted = kTrapCounts[levelIndex(level)];
  // The damage is worked out once, without a target or heroes, and stored in each mine;
  // TriggerLandMine adjusts it for the stack that steps on it. Quicksand stores 0.
  const int damage = mine ? GetSpellDamage(kSpellLandMine, power, level, nullptr, nullptr, nullptr, false) : 0;
  // The traps are laid revealed when the opposing side is marked as native to the terrain. The
  // side is tested first because 1 - side is used as an index.
  const bool revealed = (side == 0 || side == 1) && nativeTerrainSide[1 - side] != 0;
  const char* sampleName = mine ? "landmine.wav" : "Quiksand.wav";
  battleView& view = View();
  randomPool pool(0, kBattleHexes - 1);
  for (int laid = 0; laid < wanted; ++laid) {
    // Unfit hexes are passed over without counting towards the wanted number. A negative draw
    // means the pool has run out, and the traps laid so far stand.
    int hex = pool.Draw();
    while (hex >= 0 && !isTrapHex(*this, hex)) hex = pool.Draw();
    if (hex < 0) break;
    const SampleHandle sound = view.PlaySample(sampleName);
    view.PlayEffectAtHex(animationOf(spell), hex, 0, false);
    obstacleEntry entry = spellEntry(spell, level, hex, side);
    entry.revealed = revealed ? 1 : 0;
    entry.damage = damage;
    entry.expiryEffect = mine ? kLandMineExpiry : kQuicksandExpiry;
    AddObstacle(entry, mine ? kHexLandMine : kHexQuicksand);
    view.Redraw();
    WaitAndReleaseSample(sound, kSampleWaitMs);
  }
  AnnounceSpell(creature, spell, nullptr);
}

bool combatManager::TriggerLandMine(combatStack& stack, int hex, bool moving) {
  if (stack.count <= 0 || !IsValidHex(hex) || !(hexes[hex].features & kHexLandMine)) return false;
  // The index is kept because RemoveObstacle needs it later, after the blast has been worked out
  // from the entry.
  const int index = hexes[hex].obstacleIndex;
  obstacleEntry* mine = GetHexObstacle(hex);
  if (!mine || mine->ownerSide == kNobody) return false;
  const int owner = mine->ownerSide;
  // Only a chance of zero stops the mine; a partial chance is not rolled. The call also returns 0
  // for an owner other than 0 or 1, which keeps heroes[owner] below within its bounds.
  if (GetSpellEffectChance(kSpellLandMine, owner, stack, false, true, false) <= 0) return false;
  // A mine spares its owner's stacks, and one already revealed does not go off.
  if (owner == stack.side || mine->revealed) return false;
  if (moving) stack.StopSound(kWalkingSoundSlot);
  const int damage = AdjustSpellDamage(mine->damage, kSpellLandMine, heroes[owner], stack.GetControllingHero(), &stack, true);
  const int killed = stack.TakeDamage(damage);
  battleView& view = View();
  view.LogDamage(SpellName(kSpellLandMine), 1, damage, &stack, killed);
  // A mine is spent by its blast. Its damage and owner were copied out above, so the mine pointer
  // must not be used from here on.
  RemoveObstacle(index);
  const SampleHandle sound = view.PlaySample("landkill.wav");
  if (!IsBattleHidden()) stack.SetSpellOverlay(true);
  PlayReactions(kMineBlastEffect, true);
  WaitAndReleaseSample(sound, kSampleWaitMs);
  // The walking sound starts again only for a stack that was moving and has survivors.
  if (stack.count > 0 && moving) stack.PlaySound(kWalkingSoundSlot);
  return true;
}

// Works like TriggerLandMine, but the fire is not removed and can burn again. There is no separate
// test of the owner's side: whether the owner's stacks are spared depends on the spell's attitude,
// which GetSpellEffectChance checks.
bool combatManager::TriggerFireWall(combatStack& stack, int hex, bool moving) {
  if (stack.count <= 0 || !IsValidHex(hex) || !(hexes[hex].features & kHexFireWall)) return false;
  const obstacleEntry* fire = GetHexObstacle(hex);
  if (!fire || fire->ownerSide == kNobody) return false;
  const int owner = fire->ownerSide;
  if (GetSpellEffectChance(kSpellFireWall, owner, stack, false, true, false) <= 0) return false;
  if (moving) stack.StopSound(kWalkingSoundSlot);
  const int damage = AdjustSpellDamage(fire->damage, kSpellFireWall, heroes[owner], stack.GetControllingHero(), &stack, true);
  const int killed = stack.TakeDamage(damage);
  View().LogDamage(SpellName(kSpellFireWall), 1, damage, &stack, killed);
  PlayReactions(-1, true);
  if (stack.count > 0 && moving) stack.PlaySound(kWalkingSoundSlot);
  return true;
}

// --- Walls ---

void combatManager::RaiseForceField(int hex, int level, int side, bool creature) {
  if (!IsValidHex(hex)) return;
  // The width chosen here must agree with the kind SpellObstacleKind gives for the level, as it
  // selects both the opening effect and the expiry effect.
  const bool wide = level >= 2;
  View().PlayEffectAtHex(wide ? kWideForceFieldEffect : kForceFieldEffect, hex, 0, false);
  obstacleEntry entry = spellEntry(kSpellForceField, level, hex, side);
  entry.roundsLeft = kWallRounds;
  entry.expiryEffect = wide ? kWideForceFieldExpiry : kForceFieldExpiry;
  // One entry stands for the whole field, its cells coming from the kind's offsets, whereas a fire
  // wall is one entry for each hex.
  AddObstacle(entry, kHexBlocked | kHexForceField);
  AnnounceSpell(creature, kSpellForceField, nullptr);
}

void combatManager::LightFireWall(int hex, int power, int level, int side, bool creature) {
  if (!IsValidHex(hex)) return;
  // Computed once, so all pieces of a wall carry the same base damage, to be adjusted for each
  // stack that enters.
  const int damage = GetSpellDamage(kSpellFireWall, power, level, nullptr, nullptr, nullptr, false);
  battleView& view = View();
  const int pieces = level < 2 ? 2 : 3;
  for (int piece = 0; piece < pieces; ++piece) {
    const int cell = GetFireWallHex(hex, piece, side);
    // A piece that falls off the field is skipped and the others are still lit.
    if (!IsValidHex(cell)) continue;
    view.PlayEffectAtHex(animationOf(kSpellFireWall), hex, 0, false);
    obstacleEntry entry = spellEntry(kSpellFireWall, level, cell, side);
    entry.damage = damage;
    entry.roundsLeft = kWallRounds;
    entry.expiryEffect = kFireWallExpiry;
    AddObstacle(entry, kHexFireWall);
    view.Redraw();
  }
  AnnounceSpell(creature, kSpellFireWall, nullptr);
}

// --- Removing an obstacle ---

bool combatManager::GetObstacleRect(const obstacleEntry& entry, int (&rect)[4]) const {
  // On success rect holds left, top, width and height, in that order. On an early return it is
  // left unset, so callers must check the result first.
  if (!entry.sprite || !IsValidHex(entry.hex)) return false;
  const CSpriteFrame* frame = entry.sprite->GetFrame(0, 0);
  if (!frame) return false;
  const combatHex& cell = hexes[entry.hex];
  const int minimumRow = entry.kind ? entry.kind->minimumRow : 1;
  rect[0] = cell.left;
  // A minimumRow of 1 leaves the top at the cell's top, and each further row raises it by one row
  // height; a value of 3 raises it by two.
  rect[1] = cell.top - kObstacleRowHeight * minimumRow + kObstacleRowHeight;
  rect[2] = frame->GetFullWidth();
  rect[3] = frame->GetFullHeight();
  return rect[2] > 0 && rect[3] > 0;
}

void combatManager::CastRemoveObstacle(int hex) {
  if (!IsValidHex(hex)) return;
  const int index = hexes[hex].obstacleIndex;
  if (index < 0 || static_cast<size_t>(index) >= obstacles.size()) return;
  battleView& view = View();
  view.PlayEffectAtHex(animationOf(kSpellRemoveObstacle), hex, 0, false);
  const obstacleEntry& entry = obstacles[static_cast<size_t>(index)];
  // Copied out because entry refers into obstacles and must not be read after RemoveObstacle.
  const int effect = entry.expiryEffect;
  // An entry without an expiry effect is dissolved instead. Its area has to be saved while the
  // obstacle is still there, and the dissolve comes after the removal. Without a usable rectangle
  // the obstacle simply goes.
  if (effect == -1) {
    int rect[4];
    const bool dissolve = GetObstacleRect(entry, rect);
    if (dissolve) view.SaveFieldArea(rect[0], rect[1], rect[2], rect[3]);
    RemoveObstacle(index);
    if (dissolve) view.DissolveFieldArea(rect[0], rect[1], rect[2], rect[3]);
    return;
  }
  RemoveObstacle(index);
  view.PlayEffectAtHex(effect, hex, 0, false);
}

// --- Earthquake ---

void combatManager::CastEarthquake(int level) {
  battleView& view = View();
  view.ShakeBattlefield();
  int hits[kSiegeTargets] = {};
  // The spell's effect value at this level is the number of strikes to share out.
  assignEarthquakeHits(*this, gSpellTraits[kSpellEarthquake].effect[levelIndex(level)], hits);
  const bool struck = std::any_of(std::begin(hits), std::end(hits), [](int h) { return h > 0; });
  // ExplodeSiegeTargets deals the hits itself when it returns true, so falling through to the loop
  // would deal them twice.
  if (struck && view.ExplodeSiegeTargets(hits)) return;
  for (int target = 0; target < kSiegeTargets; ++target) DamageSiegeTarget(target, hits[target]);
  // The shake hid the pointer. The explosion path shows it again on its own.
  view.ShowPointer();
}

void combatManager::ShakeBattlefield() {
  if (gMouseManager) gMouseManager->HidePointer();
  Bitmap16Bit* screen = gWindowManager ? gWindowManager->backBuffer : nullptr;
  if (screen && screen->GetPixels()) {
    const int width = screen->GetWidth();
    const int height = screen->GetHeight();
    // The pitch is given in bytes and a pixel takes two, so it is halved to step through uint16_t
    // rows.
    const int pitch = screen->GetPitch() / 2;
    // Every shift reads from this copy. Reading the screen while writing it would smear the
    // picture and add each shift to the last.
    const std::vector<uint16_t> copy(screen->GetPixels(), screen->GetPixels() + size_t(pitch) * height);
    // Cut down to whole milliseconds: a factor of 0.5 gives 7, not 7.5.
    const int frameMs = static_cast<int>(CombatSpeedFactor(gPreferences.combatSpeed) * kShakeFrameMs);
    for (int round = 0; round < kShakeRounds; ++round) {
      for (const auto& shift : kShake) {
        uint16_t* pixels = screen->GetPixels();
        for (int y = 0; y < height; ++y) {
          // With the shift {2, 2} the pixel at (10, 10) takes the one at (8, 8), so the picture
          // moves right and down. The clamp repeats the border pixels where the source would lie
          // outside.
          const int fromY = std::clamp(y - shift[1], 0, height - 1);
          for (int x = 0; x < width; ++x) {
            const int fromX = std::clamp(x - shift[0], 0, width - 1);
            pixels[size_t(y) * pitch + x] = copy[size_t(fromY) * pitch + fromX];
          }
        }
        gWindowManager->UpdateScreenRect(0, 0, width, height);
        DelayMilliseconds(static_cast<uint32_t>(frameMs));
      }
    }
  }
  DrawBattlefield(true, false, false, 0, true, false);
}

bool combatManager::ExplodeSiegeTargets(const int (&hits)[kSiegeTargets]) {
  return ExplodeSiegeTargets(hits, "SGEXPL.DEF");
}

bool combatManager::ExplodeSiegeTargets(const int (&hits)[kSiegeTargets], const char* explosionName) {
  const SampleHandle sound = PlayNamedSample("WallHit.82m");
  CSprite* explosion = ResourceManager::GetSprite(explosionName);
  const CSpriteFrame* first = explosion ? explosion->GetFrame(0, 0) : nullptr;
  // A missing sprite or first frame gives 0 frames. The drawing loop is then skipped, which is
  // also what keeps first from being used when null.
  const int frames = first ? explosion->FrameCount(0) : 0;
  const int frameMs = static_cast<int>(CombatSpeedFactor(gPreferences.combatSpeed) * kShakeFrameMs);
  bool dealt = false;
  auto deal = [&] {
    for (int target = 0; target < kSiegeTargets; ++target) DamageSiegeTarget(target, hits[target]);
    dealt = true;
  };
  for (int frame = 0; frame < frames; ++frame) {
    // Dealt before the field is drawn, so this frame already shows the damage beneath the
    // explosion.
    if (frame == kEarthquakeImpactFrame) deal();
    DrawBattlefield(false, false, false, 0, true, false);
    for (int target = 0; target < kSiegeTargets; ++target) {
      if (hits[target] <= 0) continue;
      const siegeTarget& aimed = gSiegeTargets[target];
      // Every frame is centred on the aim point by the size of frame 0.
      DrawSpriteClipped(Drawn(), explosion, 0, frame, aimed.aimX - first->GetFullWidth() / 2,
                        aimed.aimY - first->GetFullHeight() / 2, false);
    }
    ShowBattlefield();
    DelayMilliseconds(static_cast<uint32_t>(frameMs));
  }
  // An explosion too short to reach its impact deals the hits once it is over.
  if (!dealt) deal();
  ResourceManager::ReleaseSprite(explosion);
  DrawBattlefield(true, false, false, 0, true, false);
  WaitAndReleaseSample(sound, kSampleWaitMs);
  if (gMouseManager) gMouseManager->ShowPointer(false);
  return true;
}

// --- The spells' work ---

void CastTrapSpell(const spellCast& cast) {
  cast.battle.LayTraps(cast.spell, cast.power, cast.level, cast.casterSide, cast.creature);
}

void CastForceFieldSpell(const spellCast& cast) {
  // Power is not passed on: the field deals no damage and its rounds are fixed.
  cast.battle.RaiseForceField(cast.hex, cast.level, cast.casterSide, cast.creature);
}

void CastFireWallSpell(const spellCast& cast) {
  cast.battle.LightFireWall(cast.hex, cast.power, cast.level, cast.casterSide, cast.creature);
}

void CastEarthquakeSpell(const spellCast& cast) { cast.battle.CastEarthquake(cast.level); }

void CastRemoveObstacleSpell(const spellCast& cast) { cast.battle.CastRemoveObstacle(cast.hex); }
