// The adventure spells 0-9 cast by the current hero, the spell button that
// opens the book for them, and the one routine that moves a hero at once to
// another cell (TeleportHero), which the other machines see as message 1051.
#include "game/adventure/adv_manager.h"
#include "game/adventure/view_world.h"

#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_screens.h"
#include "game/adventure/map_services.h"
#include "game/adventure/target_popups.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/heroes/spell_table.h"
#include "game/net/net_session.h"
#include "game/pathfind/path_finder.h"
#include "game/popups/spellbook.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/event_record.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/object_kinds.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/town/screens/town_gate_window.h"
#include "game/town/town_record.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTextVisions = 66, kTextDoorMismatch = 71, kTextTownVisited = 124, kTextNoTown = 125;
constexpr int kTextNoMovement = 126, kTextBoatPortal = 136, kTextFlyInBoat = 193, kTextOnWater = 334;
constexpr int kTextNoWaterNear = 335, kTextNoBoat = 336, kTextSummonFailed = 337, kTextScuttleFailed = 338;
constexpr int kTextNoMoreDoors = 339, kTextNoMagicHere = 538;

constexpr int kExpert = 3;
constexpr int kEffectsGroup = 2;
constexpr int kSampleWait = -1;

// The map view's clip rectangle on the screen.
constexpr InclusiveRect kMapViewClip{8, 8, 599, 551};
// What a teleport shown on the screen redraws and dissolves.
constexpr InclusiveRect kTeleportArea{8, 8, 599, 551};

// Both the least movement the town portal asks for and the price it takes. With 250 points left an
// expert may cast and keeps 50, while an advanced caster is refused.
int townPortalMovement(int level) { return level >= kExpert ? 200 : 300; }
// Only a price, not a precondition: the dimension door asks for any movement above 0, and the
// subtraction stops at 0.
int doorMovement(int level) { return level == kExpert ? 200 : 300; }

bool expertGround(const hero& h) { return h.GetSpecialGroundKind() == kObjectExpertGround; }

bool ownerIsLocalHuman(const hero& h) { return gGame && gGame->IsLocalHumanPlayer(h.owner); }

// Shows the general text to the hero's owner when it plays at this machine
// (formatted with the hero's name when asked); answers the entry.
int tell(const hero& h, int entry, bool withName = false) {
  if (!ownerIsLocalHuman(h)) return entry;
  const char* text = GetGeneralText(entry);
  // A missing text still yields a string: the bare hero name when the name was asked for,
  // otherwise an empty one.
  const std::string shown = withName ? FormatString(text ? text : "%s", h.name) : std::string(text ? text : "");
  ShowRequester(shown.c_str(), kRequesterOk);
  return entry;
}

// The cost is worked out with the same expert-ground test that sets the spell's level, so level
// and price agree.
void pay(hero& h, int spell) { h.SpendSpellPoints(h.GetSpellCost(spell, nullptr, expertGround(h))); }

const char* soundOf(int spell) {
  const spellTraits* traits = GetSpellTraits(spell);
  return traits ? traits->soundName : nullptr;
}

bool onMap(int x, int y) { return x >= 0 && y >= 0 && x < gMapWidth && y < gMapHeight; }

// The far edges are exclusive: a cell at vx + kMapViewColumns is already outside. The level must
// match too, since the same x and y exist on both levels.
bool inView(const advManager& manager, int x, int y, int level) {
  const int vx = manager.viewPos.x(), vy = manager.viewPos.y();
  return level == manager.viewPos.level() && x >= vx && x < vx + kMapViewColumns && y >= vy &&
         y < vy + kMapViewRows;
}

// The cell fades into its new picture on the screen.
void dissolveCell(advManager& manager, int x, int y) {
  if (!gWindowManager) return;
  const int cx = x - manager.viewPos.x(), cy = y - manager.viewPos.y();
  // The area reaches beyond the cell on both sides, as map pictures are larger than one cell. For
  // view column 5 and row 4 it is 128 to 256 across and 96 to 192 down, then cut to the view's
  // clip.
  InclusiveRect area{cx * 32 - 32, cy * 32 - 32, cx * 32 + 96, cy * 32 + 64};
  area.left = std::max(area.left, kMapViewClip.left);
  area.top = std::max(area.top, kMapViewClip.top);
  area.right = std::min(area.right, kMapViewClip.right);
  area.bottom = std::min(area.bottom, kMapViewClip.bottom);
  // Nothing of the cell lies in the view, so there is nothing to blend, but the view is still
  // redrawn.
  if (area.Width() <= 0 || area.Height() <= 0) {
    manager.RedrawMapView(false);
    return;
  }
  gWindowManager->SaveScreenArea(area);
  manager.RedrawMapView(false);
  gWindowManager->DissolveArea(area);
}

void redrawHeroSlot(advManager& manager) {
  if (manager.window) manager.window->UpdateHeroSlot(-1, true, true);
}

// Refusals before the roll (hero on water, no free water cell beside him) cost nothing. A failed
// roll costs the spell points, and so does success.
int bringBoat(advManager& manager, hero& h, int level) {
  const int x = h.placement.x, y = h.placement.y, mapLevel = h.placement.level;
  const mapCell* here = manager.GetCellXYZ(x, y, mapLevel);
  if (here->terrain == kTerrainWater) return tell(h, kTextOnWater, true);
  int tx = -1, ty = -1;
  for (int direction = 0; direction < 8; ++direction) {
    const int nx = x + gDirectionOffsets[direction].dx, ny = y + gDirectionOffsets[direction].dy;
    if (!onMap(nx, ny)) continue;
    const mapCell* near = manager.GetCellXYZ(nx, ny, mapLevel);
    // Only water without an object will do, and the first such neighbour in the order of
    // gDirectionOffsets is taken.
    if (near->kind == 0 && near->terrain == kTerrainWater) {
      tx = nx;
      ty = ny;
      break;
    }
  }
  if (tx < 0) return tell(h, kTextNoWaterNear);
  // The effect entry is the chance in percent: with 75, rolls 1 to 75 succeed and 76 to 100 fail.
  if (RandomInRange(1, 100) > gSpellTraits[kSpellSummonBoat].effect[level]) {
    tell(h, kTextSummonFailed, true);
    pay(h, kSpellSummonBoat);
    return kTextSummonFailed;
  }
  // An existing boat is moved if one is found. Otherwise levels 0 and 1 give up, and from level 2
  // on a new boat is made; giving up here takes no spell points.
  if (boat* found = h.FindNearestBoat()) {
    // The boat leaves the map before its old cell dissolves, so the new picture shows the cell
    // without it. Its coordinates may be overwritten only after that, as the dissolve still needs
    // them.
    found->placement.RemoveFromMap();
    if (inView(manager, found->placement.x, found->placement.y, found->placement.level)) {
      dissolveCell(manager, found->placement.x, found->placement.y);
    }
    found->placement.x = static_cast<int16_t>(tx);
    found->placement.y = static_cast<int16_t>(ty);
    found->placement.level = static_cast<int16_t>(mapLevel);
    found->placement.PlaceOnMap(kObjectBoat, found->index);
  } else if (level <= 1 || gGame->CreateBoat(tx, ty, mapLevel, h.owner, false, 1) == -1) {
    // A made boat is of kind 1, the kind the receivers of its message make.
    return tell(h, kTextNoBoat);
  }
  const SampleHandle sound = PlayNamedSample(soundOf(kSpellSummonBoat));
  dissolveCell(manager, tx, ty);
  manager.PresentMapView();
  // Boats change where heroes can go, so paths found earlier no longer hold.
  manager.InvalidatePathSearch();
  WaitAndReleaseSample(sound, kSampleWait);
  pay(h, kSpellSummonBoat);
  return 0;
}

// Leaving the target window without a choice (any answer but 1) ends the spell before the roll and
// before payment. A failed roll is paid for.
int sinkBoat(advManager& manager, hero& h, int level) {
  TSkuttleBoatWindow popup;
  if (RunMapTargetWindow(popup) != 1) return 0;
  int shown = 0;
  if (RandomInRange(1, 100) <= gSpellTraits[kSpellScuttleBoat].effect[level]) {
    const mapPoint target = manager.GetCursorCell();
    // For a boat's cell the value is its index in the game's boats. It is read before the boat is
    // taken off the map, and checked against the list before use.
    const uint32_t index = manager.GetCell(target)->value;
    if (index >= gGame->boats.size() || !gGame->boats[index].inUse) {
      std::fprintf(stderr, "scuttle boat: the cell (%d, %d, %d) names no boat in use (%u)\n", target.x(),
                   target.y(), target.level(), index);
    } else {
      boat& sunk = gGame->boats[index];
      sunk.placement.RemoveFromMap();
      const SampleHandle sound = PlayNamedSample(soundOf(kSpellScuttleBoat));
      dissolveCell(manager, sunk.placement.x, sunk.placement.y);
      sunk.inUse = 0;
      manager.InvalidatePathSearch();
      WaitAndReleaseSample(sound, kSampleWait);
    }
  } else {
    shown = tell(h, kTextScuttleFailed, true);
  }
  pay(h, kSpellScuttleBoat);
  return shown;
}

// A hero who already flies, by the spell or by the artifact, gets no message and nothing happens.
// In a boat the spell is refused with a text. flyLevel is -1 while no flight is active.
int fly(advManager& manager, hero& h, int level) {
  const bool inBoat = (h.flags & kHeroInBoat) != 0;
  if (!inBoat && (h.flyLevel != -1 || h.IsWearingArtifact(kArtifactFlying))) return 0;
  if (inBoat) return tell(h, kTextFlyInBoat);
  const SampleHandle sound = PlayNamedSample(soundOf(kSpellFly));
  h.StartFly(level);
  manager.InvalidatePathSearch();
  WaitAndReleaseSample(sound, kSampleWait);
  return 0;
}

// As with flying, an effect already active or the matching artifact ends the cast silently and
// without cost. The boat test comes first, so a hero in a boat passes this check whatever he
// wears.
int walkOnWater(advManager& manager, hero& h, int level) {
  const bool inBoat = (h.flags & kHeroInBoat) != 0;
  if (!inBoat && (h.waterWalkLevel != -1 || h.IsWearingArtifact(kArtifactWaterWalking))) return 0;
  const SampleHandle sound = PlayNamedSample(soundOf(kSpellWaterWalk));
  h.SetWaterWalkState(level);
  manager.InvalidatePathSearch();
  pay(h, kSpellWaterWalk);
  WaitAndReleaseSample(sound, kSampleWait);
  return 0;
}

// Refusals before the target window (no movement, casts used up) and a cancelled choice cost
// nothing. Once a cell on the map is chosen, the cast is counted and paid for, even if the hero
// cannot go there.
int dimensionDoor(advManager& manager, hero& h, int level) {
  if (h.movementLeft <= 0) return tell(h, kTextNoMovement);
  const int forcedLevel = h.GetSpellLevel(kSpellDimensionDoor, expertGround(h));
  // The effect entry is the number of casts allowed: with 2, the third attempt is refused because
  // the counter has reached 2.
  if (h.dimensionDoorCasts >= gSpellTraits[kSpellDimensionDoor].effect[forcedLevel]) {
    return tell(h, kTextNoMoreDoors, true);
  }
  TDimensionDoorWindow popup;
  const int result = RunMapTargetWindow(popup);
  const mapPoint target = manager.GetCursorCell();
  // As an unsigned number a negative coordinate becomes huge, so one comparison rejects both ends
  // of the range.
  if (static_cast<unsigned>(target.x()) >= static_cast<unsigned>(gMapWidth) ||
      static_cast<unsigned>(target.y()) >= static_cast<unsigned>(gMapHeight) || result != 1) {
    manager.RedrawRadar(true, false, false, false);
    return 0;
  }
  int shown = 0;
  const bool inBoat = (h.flags & kHeroInBoat) != 0;
  const bool water = manager.GetCell(target)->terrain == kTerrainWater;
  // A hero in a boat must land on water and a hero on foot on land. A mismatch only shows the
  // text; movement, points and the cast counter are still charged below.
  if (inBoat != water) {
    shown = tell(h, kTextDoorMismatch);
    manager.RedrawRadar(true, false, false, false);
  } else {
    manager.TeleportHero(h, target, soundOf(kSpellDimensionDoor), false, true, false);
  }
  h.movementLeft = std::max(0, h.movementLeft - doorMovement(level));
  pay(h, kSpellDimensionDoor);
  redrawHeroSlot(manager);
  manager.InvalidatePathSearch();
  ++h.dimensionDoorCasts;
  return shown;
}

// The town portal from advanced level on: the player picks one of the
// team's towns without a visitor in the town gate's list; -1 none.
int chooseTownForPortal(const hero& h) {
  TTownGateWindow list(true);
  for (const town& each : gGame->towns) {
    if (IsPortalTown(h, each)) list.AddTown(each.id);
  }
  list.ChooseTown();
  return gWindowManager ? gWindowManager->modalResult : -1;
}

// The checks run from movement to team towns to boat, and the first that fails decides the text.
// Movement and spell points are taken only after the teleport.
int townPortal(advManager& manager, hero& h, int level) {
  if (h.movementLeft < townPortalMovement(level)) return tell(h, kTextNoMovement);
  int teamTowns = 0;
  for (const town& each : gGame->towns) {
    if (each.owner >= 0 && h.owner >= 0 && gGame->AreAllies(each.owner, h.owner)) ++teamTowns;
  }
  if (teamTowns == 0) return tell(h, kTextNoTown);
  if (h.flags & kHeroInBoat) return tell(h, kTextBoatPortal);
  // Below advanced level there is no choice: the nearest team town is taken, even if a hero is
  // visiting it, which the visitor test further down then refuses.
  const int chosen = level >= 2 ? chooseTownForPortal(h) : NearestTeamTown(h);
  if (chosen < 0 || static_cast<size_t>(chosen) >= gGame->towns.size()) return 0;
  town& destination = gGame->towns[static_cast<size_t>(chosen)];
  // The list offers the team's towns without a visitor: nothing else is
  // taken from it.
  if (level >= 2 && !IsPortalTown(h, destination)) return 0;
  if (destination.visitingHero != -1) return tell(h, kTextTownVisited);
  manager.TeleportHero(h, mapPoint::Pack(destination.x, destination.y, destination.level),
                       soundOf(kSpellTownPortal), false, true, false);
  destination.TeachSpellsToHeroes(nullptr);
  h.movementLeft = std::max(0, h.movementLeft - townPortalMovement(level));
  pay(h, kSpellTownPortal);
  redrawHeroSlot(manager);
  return 0;
}

}  // namespace

// Reads the fields in the order write puts them: one signed byte for the hero, then the target.
// The answer is false when the reader has failed, and the fields must not be used then.
bool heroTeleportMessage::read(ByteReader& reader) {
  heroId = reader.i8();
  to.read(reader);
  return reader.ok();
}

void heroTeleportMessage::write(ByteWriter& writer) const {
  writer.i8(heroId);
  to.write(writer);
}

// Shared by the portal's list and by the check on what the list returned, so both apply the same
// rule. An owner below 0 means nobody and is ruled out before AreAllies is asked.
bool IsPortalTown(const hero& h, const town& t) {
  return t.owner >= 0 && h.owner >= 0 && gGame->AreAllies(t.owner, h.owner) && t.visitingHero == -1;
}

// Compares squared distances, which gives the same order without a root: 3 across and 4 down count
// as 25. On a tie the earlier town in the list stays. The answer is -1 when the team has no town.
int NearestTeamTown(const hero& h) {
  int nearest = -1;
  long best = 0;
  for (const town& each : gGame->towns) {
    if (each.owner < 0 || h.owner < 0 || !gGame->AreAllies(each.owner, h.owner)) continue;
    const long dx = each.x - h.placement.x, dy = each.y - h.placement.y;
    const long distance = dx * dx + dy * dy;
    if (nearest < 0 || distance < best) {
      nearest = each.id;
      best = distance;
    }
  }
  return nearest;
}

// The map is brought up to date before the book covers it. A cancelled book returns at once; any
// other outcome ends with the bottom view refreshed, as the cast may have changed the hero.
void advManager::CastSpellFromBook() {
  if (!gGame || !gTurn.currentPlayer) return;
  const int heroId = gGame->GetCurrentHeroIndex();
  if (!IsValidHeroId(heroId)) return;
  ReselectCurrent(false, false, true);
  RedrawMapView(false);
  PresentMapView();
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerAdventure);
  hero& caster = gGame->heroes[heroId];
  const int ground = caster.GetSpecialGroundKind();
  const int spell = RunSpellbook(caster, nullptr, kBookFromMap, ground == kObjectExpertGround);
  if (spell == kBookCancelled) return;
  // The ground is tested only after a spell was picked, so the book can still be read on cursed
  // ground or at a garrison, but nothing is cast or paid there.
  if (ground == kObjectCursedGround || ground == kObjectGarrison) {
    tell(caster, kTextNoMagicHere);
  } else {
    CastAdventureSpell(spell);
  }
  UpdateBottomView(true, true, true);
}

int advManager::CastAdventureSpell(int spell) {
  // The book offers only 0-69; anything outside the adventure spells is
  // nothing to cast here.
  if (spell < 0 || spell > kSpellTownPortal || !gGame || !gTurn.currentPlayer) return 0;
  const int heroId = gGame->GetCurrentHeroIndex();
  if (!IsValidHeroId(heroId)) return 0;
  hero& caster = gGame->heroes[heroId];
  // Expert ground enters here once, and the spell routines receive the resulting level. They use
  // it as an index into the effect entries.
  const int level = caster.GetSpellLevel(spell, expertGround(caster));
  switch (spell) {
    case kSpellSummonBoat: return bringBoat(*this, caster, level);
    case kSpellScuttleBoat: return sinkBoat(*this, caster, level);
    case kSpellViewEarth:
    case kSpellViewAir:
      if (gPreferences.effectsVolume > 0) PlayNamedSampleInGroup("view.wav", -1, kEffectsGroup);
      ShowViewWorldWindow(*this, spell, level);
      // Each spell settles its own payment: the two view spells after their window closes, the
      // others inside their routines or at the end of this method.
      pay(caster, spell);
      return 0;
    case kSpellFly: return fly(*this, caster, level);
    case kSpellWaterWalk: return walkOnWater(*this, caster, level);
    case kSpellDimensionDoor: return dimensionDoor(*this, caster, level);
    case kSpellTownPortal: return townPortal(*this, caster, level);
    default: break;
  }
  // Visions and disguise: the effect's level for the day.
  const SampleHandle sound = PlayNamedSample(soundOf(spell));
  int shown = 0;
  if (spell == kSpellVisions) {
    caster.visionsLevel = level;
    // The text answers for visions alone; disguise sets its level and returns 0.
    shown = tell(caster, kTextVisions);
  } else if (spell == kSpellDisguise) {
    caster.spell4Level = level;
  }
  pay(caster, spell);
  WaitAndReleaseSample(sound, kSampleWait);
  return shown;
}

// Serves both ends of a game. On the acting machine (remote false) it announces and records the
// move unless noRecord is set; with remote true it repeats a move, sends nothing and leaves the
// view where it is.
void advManager::TeleportHero(hero& h, mapPoint target, const char* sound, bool remote, bool animate,
                              bool noRecord) {
  if (!gGame) return;
  // The global flag is borrowed for the length of the call and put back on the last line. A new
  // early return after this point would leave the animation switched wrongly.
  const int savedAnimation = gMapAnimationOn;
  if (!animate) gMapAnimationOn = 0;
  if (!remote && !noRecord) {
    heroTeleportMessage message;
    message.heroId = static_cast<int8_t>(h.id);
    message.to = target;
    ByteWriter payload;
    message.write(payload);
    SendAdventureNetMessage(kMessageHeroTeleport, payload.data());
    // Recorded while the hero still has his old placement, which is overwritten further down.
    RecordTeleport(*gGame, h, target);
  }
  const mapCell* targetCell = GetCell(target);
  // Taken before SetCurrentHero is called, so that the end of the method can go by the state found
  // on entry.
  const bool wasLifted = heroLifted != 0;
  SetCurrentHero(h.id, false, false, animate);
  const bool localHuman = gTurn.IsLocalHumanTurn();
  SampleHandle played = gEmptySampleHandle;
  if (animate || localHuman) {
    if (sound) played = PlayNamedSample(sound);
    RedrawMapView(false);
  }
  if (animate && !localHuman) {
    // On another player's turn the move is animated if the target is visible to the local player,
    // or if the start is and other players' moves are not hidden. With hidden moves and only the
    // start visible, the flag is 0.
    gMapAnimationOn = ((!gPreferences.hideOtherMoves &&
                        IsAreaVisible(h.placement.x, h.placement.y, h.placement.level, gTurn.localPlayerBit)) ||
                       IsAreaVisible(target.x(), target.y(), target.level(), gTurn.localPlayerBit))
                          ? 1
                          : 0;
  }
  if (gMapAnimationOn) ClearRoute(true, true, true);
  const bool shown = !remote && (gMapAnimationOn || localHuman);
  if (shown) {
    // The view's position is its top left cell, so the centre offsets are subtracted to put the
    // target in the middle. It may fall outside the map near an edge.
    viewPos = mapPoint::Pack(target.x() - kMapViewCentreX, target.y() - kMapViewCentreY, target.level());
    if (window) window->SetLevelButton(target.level());
  }
  // Must come before the coordinates change, because the hero is removed from the cell his
  // placement names; the matching PlaceOnMap follows below with the new ones.
  if (remote) h.placement.RemoveFromMap();
  h.placement.x = static_cast<int16_t>(target.x());
  h.placement.y = static_cast<int16_t>(target.y());
  h.placement.level = static_cast<int16_t>(target.level());
  gGame->RevealArea(target.x(), target.y(), target.level(), gTurn.currentPlayerIndex, h.GetScoutingRadius(), remote);
  if (shown) {
    if (gMapAnimationOn && gWindowManager) {
      // The old picture is saved before the redraw so that the dissolve has both to blend.
      gWindowManager->SaveScreenArea(kTeleportArea);
      RedrawAdventureScreen(false);
      gWindowManager->DissolveArea(kTeleportArea);
      WaitAndReleaseSample(played, kSampleWait);
      // Emptied after the wait, so the check near the end does not wait for and release the same
      // sample twice.
      played = gEmptySampleHandle;
    }
  } else {
    drawHeroSeparately = 0;
    if (remote) h.placement.PlaceOnMap(kObjectHero, h.id);
  }
  if (!wasLifted) PutCurrentHeroOnMap(false, animate);
  if (gMapAnimationOn) UpdateAmbientSounds(GetViewCentre(), true);
  // The music follows the terrain under the target and changes only when that differs from the
  // view's last terrain and the move is being animated.
  if (targetCell->terrain != viewTerrain && gMapAnimationOn) {
    viewTerrain = targetCell->terrain;
    PlayViewMusic();
  }
  InvalidatePathSearch();
  if (gMapAnimationOn) {
    RedrawRadar(true, false, false, false);
    RedrawMapView(false);
    RefreshCursor();
  }
  if (played.played) WaitAndReleaseSample(played, kSampleWait);
  gMapAnimationOn = savedAnimation;
}
