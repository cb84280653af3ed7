// One step of the current hero, whatever moves it: the step tests, the cost
// paid, boats boarded and left, the step recorded and sent to the other
// machines, the shroud lifted, music and move sound, and the object, monster
// or map event the step reaches.
#include "game/adventure/adv_manager.h"

#include "game/adventure/adv_net_handler.h"
#include "game/adventure/map_services.h"
#include "game/adventure/map_view.h"
#include "game/adventure/objects/map_monsters.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/sample.h"
#include "game/resources/sound_manager.h"
#include "game/shell/idle_pump.h"
#include "game/shell/preferences.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/state/turn_globals.h"
#include "game/town/town_record.h"
#include "game/ui/window_manager.h"
#include "zanthe/byte_io.h"

#include <algorithm>

int gHeroMoveSound = 0;
sample* gPendingMoveSound = nullptr;
bool gMoveStoppedByEvent = false;

namespace {

constexpr int kFlyingMoveSound = 10;
// Kinds a passing step never visits: decorations, and objects whose visit
// comes another way.
constexpr int kNeverVisited[] = {116, 118, 119, 120, 124, 126, 128, 131, 133, 134, 136, 147, 148, 150, 153, 155, 158};

bool currentIsLocalHuman() { return gCurrentPlayer && gCurrentPlayer->IsLocalHuman(); }

mapPoint positionOf(const hero& h) { return mapPoint::Pack(h.placement.x, h.placement.y, h.placement.level); }
mapPoint destinationOf(const hero& h) { return mapPoint::Pack(h.destX, h.destY, h.destLevel); }

mapPoint stepTarget(const hero& h, int direction) {
  const directionOffset offset = gDirectionOffsets[direction & 7];
  return mapPoint::Pack(h.placement.x + offset.dx, h.placement.y + offset.dy, h.placement.level);
}

const mapCell* cellAt(int x, int y, int level) { return gGame ? gGame->map.CellAt(x, y, level) : nullptr; }

bool isWater(int x, int y, int level) {
  const mapCell* cell = cellAt(x, y, level);
  return cell && cell->terrain == kTerrainWater;
}

bool neverVisited(int kind) { return std::find(std::begin(kNeverVisited), std::end(kNeverVisited), kind) != std::end(kNeverVisited); }

// The hero is over a cell it cannot stand on (flying over it).
bool inTheAir(const hero& h) { return HeroFlies(h) && !h.IsOnStandableCell(); }

bool townOwnerAllied(int townIndex) {
  if (townIndex < 0 || static_cast<size_t>(townIndex) >= gGame->towns.size()) return false;
  const int owner = gGame->towns[townIndex].owner;
  return owner >= 0 && owner < kPlayerCount && gGame->AreAllies(owner, gCurrentPlayerIndex);
}

void sendHeroStep(const hero& h, int direction, bool stopAfter, mapPoint from) {
  heroStepMessage message;
  message.heroId = static_cast<int8_t>(h.id);
  message.direction = static_cast<uint8_t>(direction);
  message.stopAfter = stopAfter ? 1 : 0;
  message.from = from;
  ByteWriter payload;
  message.write(payload);
  SendAdventureNetMessage(kMessageHeroStep, payload.data());
}

}  // namespace

bool HeroFlies(const hero& h) { return HeroFlyLevel(h) != -1; }
bool HeroWalksOnWater(const hero& h) { return HeroWaterWalkLevel(h) != -1; }

bool IsHeroStepVisible(const hero& h, int direction) {
  if (!currentIsLocalHuman() && gPreferences.hideOtherMoves) return false;
  const mapPoint to = stepTarget(h, direction);
  return IsAreaVisible(h.placement.x, h.placement.y, h.placement.level, gLocalPlayerBit) ||
         IsAreaVisible(to.x(), to.y(), to.level(), gLocalPlayerBit);
}

bool heroStepMessage::read(ByteReader& reader) {
  heroId = reader.i8();
  direction = reader.u8();
  stopAfter = reader.u8();
  from.read(reader);
  reader.u16();
  return reader.ok() && direction < 8;
}

void heroStepMessage::write(ByteWriter& writer) const {
  writer.i8(heroId);
  writer.u8(direction);
  writer.u8(stopAfter);
  from.write(writer);
  writer.u16(0);
}

bool advManager::CanStepInDirection(const hero& h, int direction, bool ignoreTravel) {
  if (!gGame || direction < 0 || direction > 7) return false;
  const int x = h.placement.x, y = h.placement.y, level = h.placement.level;
  const mapPoint to = stepTarget(h, direction);
  const mapCell* here = cellAt(x, y, level);
  const mapCell* next = cellAt(to.x(), to.y(), to.level());
  if (!here || !next) return false;
  if (HeroFlies(h) && !ignoreTravel) return true;
  if (next->HasFlag(kCellBlocked)) return false;

  const bool inBoat = (h.flags & kHeroInBoat) != 0;
  const bool waterWalk = HeroWalksOnWater(h) && !ignoreTravel;
  if (next->terrain == kTerrainWater) {
    const bool entrance = next->HasFlag(kCellEntrance);
    if (!inBoat && !waterWalk && !(entrance && (next->kind == kObjectBoat || next->kind == 85))) return false;
    // A diagonal between two water cells must not cut a corner of land.
    if (here->terrain == kTerrainWater && (direction & 1) && !waterWalk &&
        (!isWater(to.x(), y, level) || !isWater(x, to.y(), level))) {
      return false;
    }
  } else if (inBoat) {
    return next->kind == kObjectCoast;
  }

  const bool northward = direction == 7 || direction == 0 || direction == 1;
  const bool southward = direction >= 3 && direction <= 5;
  if (northward && here->HasFlag(kCellEntrance) && !IsEnterableFromAnySide(here->GetVisitingObjectType())) {
    return false;
  }
  // As the route is searched: a boat on open water is boarded from any side.
  if (southward) return !IsOneSidedEntrance(*next);
  return true;
}

bool advManager::CanVisitInDirection(const hero& h, int direction) {
  const mapPoint to = stepTarget(h, direction);
  const mapCell* next = cellAt(to.x(), to.y(), to.level());
  if (!next) return false;
  if (next->kind == kObjectHero) {
    if (!(h.flags & kHeroInBoat)) return true;
    const int other = static_cast<int>(next->value);
    return IsValidHeroId(other) && (gGame->heroes[other].flags & kHeroInBoat);
  }
  return CanStepInDirection(h, direction, false);
}

mapCell* advManager::MoveHero(int direction, bool* stopAfter, mapPoint* outPosition, int* outNoMovement,
                              bool automatic, int* outFought, bool remote) {
  *outFought = 0;
  *outNoMovement = 0;
  gMoveStoppedByEvent = false;
  if (!gGame || !gCurrentPlayer || direction < 0 || direction > 7) return nullptr;
  const int heroId = gCurrentPlayer->selectedHero;
  if (!IsValidHeroId(heroId)) return nullptr;
  hero& h = gGame->heroes[heroId];
  const mapPoint from = positionOf(h);
  const mapPoint to = stepTarget(h, direction);
  *outPosition = to;
  mapCell* next = gGame->map.CellAt(to.x(), to.y(), to.level());
  // No step leaves the map, whoever asks for it.
  if (!next) return nullptr;

  const bool localHuman = currentIsLocalHuman();
  if (localHuman) SetModalState(false);
  gMapAnimationOn = IsHeroStepVisible(h, direction) && !(netHandler && netHandler->GetHold()) ? 1 : 0;

  const int stepCost = GetHeroStepCost(h, from, direction, h.movementLeft);
  const int nextCost = GetCellMoveCost(*next, h.movementLeft - stepCost, h.skillLevel[0], HeroFlyLevel(h),
                                       HeroWaterWalkLevel(h));
  if (!remote && h.movementLeft < stepCost) {
    *outNoMovement = 1;
    h.movementLeft = 0;
    StopHeroMoveSound(true);
    return FinishHeroStep(h, nullptr, remote, from, *stopAfter, outFought);
  }

  ReselectCurrent(false, false, true);
  if (gMapAnimationOn) drawHeroSeparately = 1;
  if (direction != heroFacing) SetHeroFacing(direction);
  h.facing = static_cast<uint8_t>(direction);

  const bool wasInBoat = (h.flags & kHeroInBoat) != 0;
  bool boatChange = false;
  bool boardAfterStep = false;
  if (wasInBoat && next->kind == kObjectCoast) {
    if (boat* vessel = gGame->FindBoatOfHero(heroId, 1)) {
      if (remote && gNetGameActive) {
        h.placement.RemoveFromMap();
        h.flags &= ~kHeroInBoat;
      }
      RecordHideHero(*gGame, h, h.owner);
      RecordShowBoat(*gGame, *vessel, from);
      RecordShowHero(*gGame, h, h.owner, to, false);
      vessel->placement.x = static_cast<int16_t>(from.x());
      vessel->placement.y = static_cast<int16_t>(from.y());
      vessel->placement.level = static_cast<int16_t>(from.level());
      vessel->placement.PlaceOnMap(kObjectBoat, vessel->index);
      vessel->facing = h.facing;
      vessel->aboard = 0;
      drawHeroSeparately = 0;
      boatChange = true;
      StopHeroMoveSound(true);
      showStep();
    }
  }

  if (routeShown) {
    if (uint16_t* arrow = RouteFrameAt(to.x(), to.y(), to.level())) *arrow = 0;
  }

  const bool flies = HeroFlies(h);
  const bool toDestination = to == destinationOf(h);
  if ((!flies || toDestination) && next->HasFlag(kCellEntrance) && CanVisitInDirection(h, direction)) {
    switch (next->kind) {
      case kObjectBoat:
        if (h.flags & kHeroInBoat) return FinishHeroStep(h, nullptr, remote, from, *stopAfter, outFought);
        RecordHideHero(*gGame, h, h.owner);
        if (next->value < gGame->boats.size()) RecordHideBoat(*gGame, gGame->boats[next->value]);
        RecordShowHero(*gGame, h, h.owner, to, true);
        boatChange = true;
        if (remote && gNetGameActive) {
          h.placement.RemoveFromMap();
          boardAfterStep = true;
        } else {
          StopHeroMoveSound(true);
          drawHeroSeparately = 0;
          FadeObjectAway(0);
        }
        break;
      case kObjectHero: {
        if (h.flags & kHeroInBoat) {
          const int other = static_cast<int>(next->value);
          if (!IsValidHeroId(other) || !(gGame->heroes[other].flags & kHeroInBoat)) {
            return FinishHeroStep(h, nullptr, remote, from, *stopAfter, outFought);
          }
        }
        if (!inTheAir(h)) return StopHeroAtObject(h, next, remote, stopAfter, outFought, stepCost, nextCost);
        break;
      }
      case kObjectTown: {
        const int townIndex = static_cast<int>(next->value);
        const bool defended = townIndex >= 0 && static_cast<size_t>(townIndex) < gGame->towns.size() &&
                              gGame->towns[townIndex].HasDefenders();
        if (!townOwnerAllied(townIndex) && defended) {
          return StopHeroAtObject(h, next, remote, stopAfter, outFought, stepCost, nextCost);
        }
        break;
      }
      default:
        if (IsBlockingObjectKind(next->kind) && !inTheAir(h)) {
          return StopHeroAtObject(h, next, remote, stopAfter, outFought, stepCost, nextCost);
        }
        break;
    }
  }

  if (!remote) {
    if (!CanStepInDirection(h, direction, false)) {
      if (automatic) h.movementLeft = 0;
      return FinishHeroStep(h, nullptr, remote, from, *stopAfter, outFought);
    }
    sendHeroStep(h, direction, *stopAfter, from);
  } else {
    h.placement.RemoveFromMap();
    heroLifted = 1;
  }

  if (!boatChange) RecordMoveHero(*gGame, h, direction, to);
  gGame->RevealArea(to.x(), to.y(), to.level(), h.owner, h.GetScoutingRadius(), remote);

  if (remote && gNetGameActive) {
    if (h.owner >= 0 && gGame->AreAllies(gGame->GetLocalPlayerIndex(), h.owner)) RedrawMapView(true);
    if (!localHuman) {
      // The other machine showed the step; here the hero lands at once.
      h.placement.x = static_cast<int16_t>(to.x());
      h.placement.y = static_cast<int16_t>(to.y());
      if (boardAfterStep) VisitBoat(*this, h, next);
      PutCurrentHeroOnMap(false, true);
      return nullptr;
    }
  }

  const directionOffset offset = gDirectionOffsets[direction];
  AnimateHeroStep(h, direction, offset.dx, offset.dy);
  h.movementLeft -= stepCost;
  if (h.movementLeft < nextCost) {
    h.movementLeft = 0;
    *stopAfter = true;
  }

  const bool onMapEvent = !remote && next->kind == kObjectEvent && next->IsEventVisibleToCurrentPlayer();
  if (onMapEvent && !automatic) *stopAfter = true;
  StopHeroMoveSound(*stopAfter);
  if (automatic && *stopAfter && gMapAnimationOn) {
    RedrawMapView(true);
    PresentMapView();
  }

  const mapPoint centre = mapPoint::Pack(viewPos.x() + kMapViewCentreX, viewPos.y() + kMapViewCentreY, viewPos.level());
  if (const mapCell* centreCell = cellAt(centre.x(), centre.y(), centre.level());
      centreCell && centreCell->terrain != viewTerrain) {
    viewTerrain = centreCell->terrain;
    PlayViewMusic();
    StartHeroMoveSound();
  }
  UpdateAmbientSounds(centre, false);
  scrollOffsetX = scrollOffsetY = 0;

  mapCell* visit = nullptr;
  if (next->HasFlag(kCellEntrance) || (wasInBoat && next->kind == kObjectCoast)) {
    const int kind = next->kind;
    const bool inAir = inTheAir(h);
    if (flies && !toDestination) {
      visit = nullptr;
    } else if (IsBlockingObjectKind(kind)) {
      if (!inAir || kind == kObjectBoat) visit = next;
    } else {
      visit = next;
    }
    if (kind == kObjectGarrison && gCurrentPlayer->IsHuman() && !toDestination) {
      const int owner = ObjectOwnerOfKind(kind, next->value);
      if (owner >= 0 && owner < kPlayerCount && gGame->AreAllies(owner, gCurrentPlayerIndex)) visit = nullptr;
    }
    if (neverVisited(kind)) visit = nullptr;
  }

  mapCell* result = FinishHeroStep(h, visit, remote, from, *stopAfter, outFought);
  if (onMapEvent) {
    gMoveStoppedByEvent = true;
    StopHeroMoveSound(true);
    VisitMapEvent(*this, h, next, to, !automatic);
  }
  return result;
}

// A step the local viewer does not see draws nothing: under the computer's
// shield the map stays covered, and nothing waits for a frame.
void advManager::showStep() {
  if (!gMapAnimationOn) return;
  RedrawMapView(true);
  PresentMapView();
}

mapCell* advManager::FinishHeroStep(hero& h, mapCell* visit, bool remote, mapPoint oldPosition, bool stopAfter,
                                    int* outFought) {
  RedrawRadar(true, false, false, false);
  const mapPoint now = positionOf(h);
  if (!remote && !(now == oldPosition) && (GetShroudBits(now.x(), now.y(), now.level()) & kShroudGuarded) &&
      !(h.flags & kHeroInBoat) && !(visit && visit->kind == kObjectBoat)) {
    const bool stillFlying = HeroFlies(h) && !stopAfter && !(now == destinationOf(h));
    if (!stillFlying) {
      CheckAdjacentMonsters(outFought);
      if (h.owner != gCurrentPlayerIndex) visit = nullptr;
    }
  }
  if (currentIsLocalHuman()) SetModalState(true);
  return visit;
}

mapCell* advManager::StopHeroAtObject(hero& h, mapCell* visit, bool remote, bool* stopAfter, int* outFought,
                                      int stepCost, int nextCost) {
  StopHeroMoveSound(true);
  if (gMapAnimationOn) {
    viewPos = mapPoint::Pack(h.placement.x - kMapViewCentreX, h.placement.y - kMapViewCentreY, h.placement.level);
  }
  h.destX = h.destY = -1;
  showStep();
  h.movementLeft -= stepCost;
  if (h.movementLeft < nextCost) {
    h.movementLeft = 0;
    *stopAfter = true;
  }
  return FinishHeroStep(h, visit, remote, positionOf(h), *stopAfter, outFought);
}

void advManager::CheckAdjacentMonsters(int* outFought) {
  if (!gGame || !gCurrentPlayer || !IsValidHeroId(gCurrentPlayer->selectedHero)) return;
  hero& h = gGame->heroes[gCurrentPlayer->selectedHero];
  mapPoint monster;
  if (!FindAdjacentMonster(h.placement.x, h.placement.y, h.placement.level, &monster, NoGuardPosition())) return;
  StopHeroMoveSound(true);
  h.destX = h.destY = -1;
  showStep();
  VisitMonster(*this, GetCell(monster), h, monster, currentIsLocalHuman() && !gSoloPlay);
  *outFought = 1;
}

void advManager::SetHeroMoveFacing(int direction) {
  // Move groups 5-9 follow the idle groups 0-4 of the facing.
  static constexpr int kMoveGroups[8] = {5, 6, 7, 8, 9, 8, 7, 6};
  heroFacing = direction;
  heroSpriteGroup = kMoveGroups[direction & 7];
}

void advManager::SetHeroFacing(int direction) {
  heroFacing = direction;
  StopHeroMoveSound(false);
}

void advManager::StopHeroMoveSound(bool stopping) {
  if (stopping) {
    const int heroId = gCurrentPlayer ? gCurrentPlayer->selectedHero : -1;
    heroSpriteGroup = gGame && IsValidHeroId(heroId) ? FacingSpriteGroup(heroFacing) : 2;
    heroIdleFrame = 0;
    if (gHeroMoveSound && gSoundManager) gSoundManager->StopChannel(gHeroMoveSound);
    gHeroMoveSound = 0;
    gPendingMoveSound = nullptr;
  }
  heroMoveFrame = 0;
}

void advManager::StartHeroMoveSound() {
  const int heroId = gCurrentPlayer ? gCurrentPlayer->selectedHero : -1;
  if (!gGame || !IsValidHeroId(heroId)) return;
  const hero& h = gGame->heroes[heroId];
  const mapCell* cell = cellAt(h.placement.x, h.placement.y, h.placement.level);
  const int terrain = cell ? cell->terrain : 0;
  const int which = HeroFlies(h) ? kFlyingMoveSound : std::clamp(terrain, 0, kFlyingMoveSound - 1);
  sample* sound = moveSounds[which];
  if (!sound) return;
  if (heroIdleFrame != 0) {
    gPendingMoveSound = sound;
    return;
  }
  if (gHeroMoveSound && gSoundManager) gSoundManager->StopChannel(gHeroMoveSound);
  sound->playCount = 0;
  gHeroMoveSound = gSoundManager ? std::max(0, gSoundManager->PlaySample(sound, 0)) : 0;
}
