// The operations the visit handlers share.
#include "game/adventure/visit_operations.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/visit_dispatch.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_session.h"
#include "game/resources/sound_manager.h"
#include "game/shell/idle_pump.h"
#include "game/shell/random.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/turn_state.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <cstdio>

// FadeObjectAway calls through this pointer without testing it, so whatever replaces the default
// must be a real function.
void (*gPlayVisitSample)(const char* name, int timeLimit, int group) = PlayNamedSampleInGroup;

namespace {

constexpr int kMessageObjectErased = 1058;
constexpr int kBackpackFull = 64;
// With every bit set, the definition field reads 4095 and the event field 1023, so both lookups
// below give null unless their tables reach that far.
constexpr uint32_t kNoValue = 0xFFFFFFFFu;
// A definition's index is the 12-bit field in bits 19-30 of the word, a
// map event's the low 10 bits.
constexpr int kDefinitionShift = 19;
// Applied after the shift, so bit 31 of the word is dropped.
constexpr uint32_t kDefinitionMask = 0xFFF;
constexpr uint32_t kMapEventMask = 0x3FF;
// The screen area the fade dissolves: the middle of the map view.
constexpr int kFadeX = 192;
constexpr int kFadeY = 160;
constexpr int kFadeSide = 224;
constexpr int kFadeStepMs = 65;

// The object types of the team-visited flag block, by index.
constexpr int kVisitedKinds[] = {11, 14, 28, 30, 32, 100, 41, 23, 51, 47,  107, 61, 113, 31, 35,
                                 48, 52, 64, 102, 88, 89, 90, 38, 96, 104, 49,  56, 110, 2};

// The manager's own map wins over the game's. A manager without one needs gGame to exist, because
// it is dereferenced here.
mapData& mapOf(advManager& manager) { return manager.mapData ? *manager.mapData : gGame->map; }

}  // namespace

// Runs the handlers of the hero row of gVisitTable in table order, skipping empty slots. They all
// get the same call, with the row's own arguments.
void MeetHeroAtExit(advManager& manager, hero& visitor, mapCell* cell, mapPoint position, bool human) {
  const visitEntry& entry = gVisitTable[kObjectHero];
  const visitCall call{manager, visitor, cell, position, human, entry.arguments};
  for (visitHandler handler : entry.handlers) {
    if (handler) handler(call);
  }
}

// The position in kVisitedKinds is the flag byte's index, so reordering the list would move flags
// to other kinds. Type 14 gives 1 and type 2, the last entry, gives 28.
int VisitedKindIndex(int objectType) {
  const auto* found = std::find(std::begin(kVisitedKinds), std::end(kVisitedKinds), objectType);
  return found == std::end(kVisitedKinds) ? -1 : static_cast<int>(found - std::begin(kVisitedKinds));
}

void FlagKindVisitedByTeam(int kindIndex) {
  if (!gGame || gTurn.currentPlayerIndex < 0 || gTurn.currentPlayerIndex >= kPlayerCount) return;
  // This also turns away the -1 that VisitedKindIndex gives for a type outside its list.
  if (kindIndex < 0 || kindIndex >= static_cast<int>(sizeof gGame->objectKindFlags)) return;
  const int8_t team = gGame->header.teams[gTurn.currentPlayerIndex];
  for (int p = 0; p < kPlayerCount; ++p) {
    // The bits are added to those already there, so earlier visits by other teams stay. If players
    // 0 and 2 share the current team, 1 and 4 are set, which makes 5 in an empty byte.
    if (gGame->header.teams[p] == team) gGame->objectKindFlags[kindIndex] |= static_cast<uint8_t>(1u << p);
  }
}

// The pointer leads into the map's vector, so it must not be held across anything that adds or
// removes definitions.
guardedMessage* advManager::GetCellObjectDefinition(const mapCell& cell) {
  std::vector<guardedMessage>& definitions = mapOf(*this).guardedMessages;
  const uint32_t index = (cell.value >> kDefinitionShift) & kDefinitionMask;
  return index < definitions.size() ? &definitions[index] : nullptr;
}

rewardRecord* advManager::GetMapEventOfCell(const mapCell& cell) {
  std::vector<rewardRecord>& events = mapOf(*this).rewards;
  const uint32_t index = cell.value & kMapEventMask;
  return index < events.size() ? &events[index] : nullptr;
}

void PlayCellVisitSound(advManager& manager, const mapCell& cell) { PlayVisitSound(manager, cell.kind, cell.value); }

void EraseMapObject(advManager& manager, mapCell* cell, mapPoint position, bool record) {
  if (!cell || !gGame) return;
  mapData& map = mapOf(manager);
  // Copied out before the cells are refreshed, so the whole loop searches for the same object.
  const int index = cell->objectIndex;
  if (index < 0 || static_cast<size_t>(index) >= map.objects.size()) return;
  // Recorded while the cell still has its value and its object references; both are gone further
  // down.
  if (record) RecordEraseObject(cell, position);
  const mapObject& object = map.objects[static_cast<size_t>(index)];
  const objectTemplate* shape =
      object.templateIndex < map.templates.size() ? &map.templates[object.templateIndex] : nullptr;
  // An object whose template index is out of range is treated as covering one cell.
  const int width = shape ? shape->width : 1;
  const int height = shape ? shape->height : 1;
  for (int dy = 0; dy < height; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      // The footprint runs left and up from the object's own cell. A 2 by 2 object at (10, 5)
      // covers x 10 and 9, y 5 and 4. Cells off the map are skipped.
      mapCell* covered = map.CellAt(object.x - dx, object.y - dy, object.level);
      if (!covered) continue;
      cellObjectList& refs = covered->objectRefs;
      auto first = std::find_if(refs.begin(), refs.end(),
                                [index](const cellObjectRef& ref) { return ref.objectIndex == index; });
      if (first != refs.end()) refs.erase(first);
      map.RefreshCell(*covered, false);
    }
  }
  // Written after the loop, so the cell ends without a value whatever its refresh did.
  cell->value = kNoValue;
  gGame->MarkMonsterGuardedCells();
  // The message goes out whether or not the erase is recorded; record governs only
  // RecordEraseObject.
  ByteWriter payload;
  position.write(payload);
  payload.u8(0);
  SendAdventureNetMessage(kMessageObjectErased, payload.data());
  manager.UpdateAmbientSounds(manager.GetViewCentre(), true);
}

void advManager::FadeObjectAway(int kind) {
  if (!gMapAnimationOn) return;
  // The longest name here has 12 characters, so it fits with its terminator.
  char name[16];
  if (kind == 0) {
    std::snprintf(name, sizeof name, "killfade.82M");
  } else if (kind == 1) {
    std::snprintf(name, sizeof name, "pickup%02d.82M", RandomInRange(1, 7));
  } else {
    // An unknown kind leaves before any sound is played or the pointer hidden.
    return;
  }
  gPlayVisitSample(name, -1, kVisitSoundGroup);
  if (gMouseManager) gMouseManager->HidePointer();
  // The old picture must be saved before the redraw, since the dissolve needs both. The object
  // must already be off the map by now, or the redraw would show it again.
  if (gWindowManager) gWindowManager->SaveScreenArea(kFadeX, kFadeY, kFadeSide, kFadeSide);
  RedrawMapView(false);
  if (gWindowManager) gWindowManager->DissolveArea(kFadeX, kFadeY, kFadeSide, kFadeSide, kFadeStepMs);
  if (gMouseManager) gMouseManager->ShowPointer(false);
}

void RemoveVisitedObject(advManager& manager, mapCell* cell, mapPoint position, int fadeKind) {
  const bool cycling = gColourCycling;
  gColourCycling = false;
  const uint8_t paused = manager.animationPaused;
  manager.animationPaused = 1;
  // An object taken out of the viewer's sight shows nothing going.
  if (gMapAnimationOn) {
    // Drawn while the object is still on the map, which gives FadeObjectAway a current picture to
    // fade from.
    manager.RedrawMapView(false);
    manager.PresentMapView();
  }
  EraseMapObject(manager, cell, position, true);
  manager.FadeObjectAway(fadeKind);
  // Put back to the saved values and not simply switched on, so a caller that had already stopped
  // them finds them still stopped.
  manager.animationPaused = paused;
  gColourCycling = cycling;
}

bool IsBackpackFull(const hero& visitor) { return visitor.backpackCount >= kBackpackFull; }

void GiveVisitArtifact(hero& visitor, int artifact, bool human) {
  // Checked first so that an id without traits never reaches the hero.
  if (!GetArtifactTraits(artifact)) return;
  visitor.GiveArtifact(artifactEntry{artifact, -1}, true);
  if (!human) ComputerPlayer().EquipBackpackArtifacts(&visitor);
}

void ResetBottomPanel(advManager& manager) {
  manager.SetBottomViewMode(0, -1);
  manager.UpdateBottomView(true, true, true);
}

bool AskVisitQuestion(advManager& manager, const std::string& text, int pictureKind, int pictureValue) {
  ResetBottomPanel(manager);
  ShowRequester(text.c_str(), kRequesterOkCancelPair, -1, -1, pictureKind, pictureValue);
  // Without a window manager the answer counts as Cancel.
  return gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairOk;
}
