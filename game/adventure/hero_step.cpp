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
#include "game/state/turn_state.h"
#include "game/town/town_record.h"
#include "game/ui/window_manager.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <optional>

int gHeroMoveSound = 0;
sample* gPendingMoveSound = nullptr;
bool gMoveStoppedByEvent = false;

namespace {

constexpr int kFlyingMoveSound = 10;
// Kinds a passing step never visits: decorations, and objects whose visit
// comes another way.
constexpr int kNeverVisited[] = {116, 118, 119, 120, 124, 126, 128, 131, 133, 134, 136, 147, 148, 150, 153, 155, 158};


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
  return owner >= 0 && owner < kPlayerCount && gGame->AreAllies(owner, gTurn.currentPlayerIndex);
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
  if (!gTurn.IsLocalHumanTurn() && gPreferences.hideOtherMoves) return false;
  const mapPoint to = stepTarget(h, direction);
  return IsAreaVisible(h.placement.x, h.placement.y, h.placement.level, gTurn.localPlayerBit) ||
         IsAreaVisible(to.x(), to.y(), to.level(), gTurn.localPlayerBit);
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

namespace {

// What one step works on: the hero, the cells it leaves and reaches, the
// points the step and the next one cost, and what the step has changed.
struct stepContext {
  int heroId;
  hero& h;
  mapPoint from;
  mapPoint to;
  mapCell* next;
  int stepCost;
  int nextCost;
  bool localHuman;
  bool wasInBoat;
  // Whether the hero flies, and whether this step reaches its destination:
  // read once any boat is left.
  bool flies = false;
  bool toDestination = false;
  // The hero left or boards a boat (not recorded as a plain move); on a
  // replayed step the boat is boarded once the hero lands.
  bool boatChange = false;
  bool boardAfterStep = false;
};

// A hero in a boat stepping onto the coast leaves the boat behind on the
// water cell it came from.
void leaveBoatForCoast(advManager& m, const heroStep& step, stepContext& c) {
  hero& h = c.h;
  if (!c.wasInBoat || c.next->kind != kObjectCoast) return;
  boat* vessel = gGame->FindBoatOfHero(c.heroId, 1);
  if (!vessel) return;
  if (step.remote && gNetGameActive) {
    h.placement.RemoveFromMap();
    h.flags &= ~kHeroInBoat;
  }
  RecordHideHero(*gGame, h, h.owner);
  RecordShowBoat(*gGame, *vessel, c.from);
  RecordShowHero(*gGame, h, h.owner, c.to, false);
  vessel->placement.x = static_cast<int16_t>(c.from.x());
  vessel->placement.y = static_cast<int16_t>(c.from.y());
  vessel->placement.level = static_cast<int16_t>(c.from.level());
  vessel->placement.PlaceOnMap(kObjectBoat, vessel->index);
  vessel->facing = h.facing;
  vessel->aboard = 0;
  m.drawHeroSeparately = 0;
  c.boatChange = true;
  m.StopHeroMoveSound(true);
  m.showStep();
}

// The object at the entrance the hero steps to: a boat is boarded; a hero,
// a defended town of another side or a blocking object stops the step
// there. The step's answer when it ends here; nothing when it goes on.
std::optional<mapCell*> stopAtEntrance(advManager& m, heroStep& step, stepContext& c) {
  hero& h = c.h;
  mapCell* next = c.next;
  if ((c.flies && !c.toDestination) || !next->HasFlag(kCellEntrance) || !m.CanVisitInDirection(h, step.direction)) {
    return std::nullopt;
  }
  const auto stopHere = [&] {
    return m.StopHeroAtObject(h, next, step.remote, &step.stopAfter, &step.fought, c.stepCost, c.nextCost);
  };
  switch (next->kind) {
    case kObjectBoat:
      if (h.flags & kHeroInBoat) return m.FinishHeroStep(h, nullptr, step.remote, c.from, step.stopAfter, &step.fought);
      RecordHideHero(*gGame, h, h.owner);
      if (next->value < gGame->boats.size()) RecordHideBoat(*gGame, gGame->boats[next->value]);
      RecordShowHero(*gGame, h, h.owner, c.to, true);
      c.boatChange = true;
      if (step.remote && gNetGameActive) {
        h.placement.RemoveFromMap();
        c.boardAfterStep = true;
      } else {
        m.StopHeroMoveSound(true);
        m.drawHeroSeparately = 0;
        m.FadeObjectAway(0);
      }
      return std::nullopt;
    case kObjectHero: {
      if (h.flags & kHeroInBoat) {
        const int other = static_cast<int>(next->value);
        if (!IsValidHeroId(other) || !(gGame->heroes[other].flags & kHeroInBoat)) {
          return m.FinishHeroStep(h, nullptr, step.remote, c.from, step.stopAfter, &step.fought);
        }
      }
      if (!inTheAir(h)) return stopHere();
      return std::nullopt;
    }
    case kObjectTown: {
      const int townIndex = static_cast<int>(next->value);
      const bool defended = townIndex >= 0 && static_cast<size_t>(townIndex) < gGame->towns.size() &&
                            gGame->towns[townIndex].HasDefenders();
      if (!townOwnerAllied(townIndex) && defended) return stopHere();
      return std::nullopt;
    }
    default:
      if (IsBlockingObjectKind(next->kind) && !inTheAir(h)) return stopHere();
      return std::nullopt;
  }
}

// The step leaves this machine's hands: a local step is tested once more
// and sent to the other machines, a replayed one lifts the hero off the
// map. Then it is recorded and the area around the new cell revealed. A
// replayed step of another machine's hero ends here: the hero lands at
// once. The step's answer when it ends here; nothing when it goes on.
std::optional<mapCell*> commitStep(advManager& m, heroStep& step, const stepContext& c) {
  hero& h = c.h;
  if (!step.remote) {
    if (!m.CanStepInDirection(h, step.direction, false)) {
      if (step.automatic) h.movementLeft = 0;
      return m.FinishHeroStep(h, nullptr, step.remote, c.from, step.stopAfter, &step.fought);
    }
    sendHeroStep(h, step.direction, step.stopAfter, c.from);
  } else {
    h.placement.RemoveFromMap();
    m.heroLifted = 1;
  }

  if (!c.boatChange) RecordMoveHero(*gGame, h, step.direction, c.to);
  gGame->RevealArea(c.to.x(), c.to.y(), c.to.level(), h.owner, h.GetScoutingRadius(), step.remote);

  if (step.remote && gNetGameActive) {
    if (h.owner >= 0 && gGame->AreAllies(gGame->GetLocalPlayerIndex(), h.owner)) m.RedrawMapView(true);
    if (!c.localHuman) {
      // The other machine showed the step; here the hero lands at once.
      h.placement.x = static_cast<int16_t>(c.to.x());
      h.placement.y = static_cast<int16_t>(c.to.y());
      if (c.boardAfterStep) VisitBoat(m, h, c.next);
      m.PutCurrentHeroOnMap(false, true);
      return nullptr;
    }
  }
  return std::nullopt;
}

// The hero walks the step and pays for it; without the points for the
// next step, or on a map event a person walks onto, it stops after this
// one. True when the step reached a map event the current player sees.
bool walkAndPay(advManager& m, heroStep& step, const stepContext& c) {
  hero& h = c.h;
  const directionOffset offset = gDirectionOffsets[step.direction];
  m.AnimateHeroStep(h, step.direction, offset.dx, offset.dy);
  h.movementLeft -= c.stepCost;
  if (h.movementLeft < c.nextCost) {
    h.movementLeft = 0;
    step.stopAfter = true;
  }

  const bool onMapEvent = !step.remote && c.next->kind == kObjectEvent && c.next->IsEventVisibleToCurrentPlayer();
  if (onMapEvent && !step.automatic) step.stopAfter = true;
  m.StopHeroMoveSound(step.stopAfter);
  if (step.automatic && step.stopAfter && gMapAnimationOn) {
    m.RedrawMapView(true);
    m.PresentMapView();
  }
  return onMapEvent;
}

// The music follows the ground at the view's centre, and the ambient
// sounds the cells around it.
void followViewCentre(advManager& m) {
  const mapPoint centre =
      mapPoint::Pack(m.viewPos.x() + kMapViewCentreX, m.viewPos.y() + kMapViewCentreY, m.viewPos.level());
  if (const mapCell* centreCell = cellAt(centre.x(), centre.y(), centre.level());
      centreCell && centreCell->terrain != m.viewTerrain) {
    m.viewTerrain = centreCell->terrain;
    m.PlayViewMusic();
    m.StartHeroMoveSound();
  }
  m.UpdateAmbientSounds(centre, false);
  m.scrollOffsetX = m.scrollOffsetY = 0;
}

// The cell whose object the step visits, or null: a flying hero visits
// only at its destination, a hero over a blocking object only a boat, a
// person's hero passes an allied garrison on its way, and some kinds are
// never visited by a step.
mapCell* cellToVisit(const stepContext& c) {
  mapCell* next = c.next;
  if (!next->HasFlag(kCellEntrance) && !(c.wasInBoat && next->kind == kObjectCoast)) return nullptr;
  const int kind = next->kind;
  mapCell* visit = nullptr;
  if (c.flies && !c.toDestination) {
    visit = nullptr;
  } else if (IsBlockingObjectKind(kind)) {
    if (!inTheAir(c.h) || kind == kObjectBoat) visit = next;
  } else {
    visit = next;
  }
  if (kind == kObjectGarrison && gTurn.currentPlayer->IsHuman() && !c.toDestination) {
    const int owner = ObjectOwnerOfKind(kind, next->value);
    if (owner >= 0 && owner < kPlayerCount && gGame->AreAllies(owner, gTurn.currentPlayerIndex)) visit = nullptr;
  }
  if (neverVisited(kind)) visit = nullptr;
  return visit;
}

}  // namespace

mapCell* advManager::MoveHero(heroStep& step) {
  step.fought = 0;
  step.noMovement = 0;
  gMoveStoppedByEvent = false;
  const int direction = step.direction;
  if (!gGame || !gTurn.currentPlayer || direction < 0 || direction > 7) return nullptr;
  const int heroId = gTurn.currentPlayer->selectedHero;
  if (!IsValidHeroId(heroId)) return nullptr;
  hero& h = gGame->heroes[heroId];
  const mapPoint from = positionOf(h);
  const mapPoint to = stepTarget(h, direction);
  step.reachedAt = to;
  mapCell* next = gGame->map.CellAt(to.x(), to.y(), to.level());
  // No step leaves the map, whoever asks for it.
  if (!next) return nullptr;

  const bool localHuman = gTurn.IsLocalHumanTurn();
  if (localHuman) SetModalState(false);
  gMapAnimationOn = IsHeroStepVisible(h, direction) && !(netHandler && netHandler->GetHold()) ? 1 : 0;

  const int stepCost = GetHeroStepCost(h, from, direction, h.movementLeft);
  const int nextCost =
      GetCellMoveCost(*next, h.movementLeft - stepCost, h.skillLevel[0], HeroFlyLevel(h), HeroWaterWalkLevel(h));
  if (!step.remote && h.movementLeft < stepCost) {
    step.noMovement = 1;
    h.movementLeft = 0;
    StopHeroMoveSound(true);
    return FinishHeroStep(h, nullptr, step.remote, from, step.stopAfter, &step.fought);
  }

  ReselectCurrent(false, false, true);
  if (gMapAnimationOn) drawHeroSeparately = 1;
  if (direction != heroFacing) SetHeroFacing(direction);
  h.facing = static_cast<uint8_t>(direction);

  stepContext c{heroId, h, from, to, next, stepCost, nextCost, localHuman, (h.flags & kHeroInBoat) != 0};
  leaveBoatForCoast(*this, step, c);
  if (routeShown) {
    if (uint16_t* arrow = RouteFrameAt(to.x(), to.y(), to.level())) *arrow = 0;
  }
  c.flies = HeroFlies(h);
  c.toDestination = to == destinationOf(h);
  if (const std::optional<mapCell*> stopped = stopAtEntrance(*this, step, c)) return *stopped;
  if (const std::optional<mapCell*> ended = commitStep(*this, step, c)) return *ended;

  const bool onMapEvent = walkAndPay(*this, step, c);
  followViewCentre(*this);
  mapCell* result = FinishHeroStep(h, cellToVisit(c), step.remote, from, step.stopAfter, &step.fought);
  if (onMapEvent) {
    gMoveStoppedByEvent = true;
    StopHeroMoveSound(true);
    VisitMapEvent(*this, h, next, to, !step.automatic);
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
      if (h.owner != gTurn.currentPlayerIndex) visit = nullptr;
    }
  }
  if (gTurn.IsLocalHumanTurn()) SetModalState(true);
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
  if (!gGame || !gTurn.currentPlayer || !IsValidHeroId(gTurn.currentPlayer->selectedHero)) return;
  hero& h = gGame->heroes[gTurn.currentPlayer->selectedHero];
  mapPoint monster;
  if (!FindAdjacentMonster(h.placement.x, h.placement.y, h.placement.level, &monster, NoGuardPosition())) return;
  StopHeroMoveSound(true);
  h.destX = h.destY = -1;
  showStep();
  VisitMonster(*this, GetCell(monster), h, monster, gTurn.IsLocalHumanTurn() && !gTurn.soloPlay);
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
    const int heroId = gTurn.currentPlayer ? gTurn.currentPlayer->selectedHero : -1;
    heroSpriteGroup = gGame && IsValidHeroId(heroId) ? FacingSpriteGroup(heroFacing) : 2;
    heroIdleFrame = 0;
    if (gHeroMoveSound && gSoundManager) gSoundManager->StopChannel(gHeroMoveSound);
    gHeroMoveSound = 0;
    gPendingMoveSound = nullptr;
  }
  heroMoveFrame = 0;
}

void advManager::StartHeroMoveSound() {
  const int heroId = gTurn.currentPlayer ? gTurn.currentPlayer->selectedHero : -1;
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
