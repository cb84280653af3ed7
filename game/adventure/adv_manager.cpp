// The adventure manager's life: construction, opening and closing the map,
// and the turn loop of Main.
#include "game/adventure/adv_manager.h"

#include "game/adventure/adv_net_handler.h"
#include "game/adventure/adventure_hooks.h"
#include "game/adventure/adventure_map_window.h"
#include "game/resources/sample.h"
#include "game/resources/sprite.h"
#include "game/state/game.h"
#include "game/ui/window_manager.h"

#include <cstdio>

advManager* gAdvManager = nullptr;
uint32_t gNextMapFrameTime = 0;
uint32_t gMusicRestartTime = 0;
int gKeepAdventureSprites = 0;
int gTownScreenOpen = 0;
int gHotSeatAnnounce = 0;
ComputerPlayerHooks gComputerPlayerHooks;
AdventureScreenHooks gAdventureScreenHooks;

advManager::advManager() {
  gMapAnimationOn = 1;
  if (gGame) mapData = &gGame->GetMapData();
}

advManager::~advManager() {
  delete window;
  delete[] routeOverlay;
  delete netHandler;
}

int advManager::Open(int previousManager) {
  MarkOpen(kAdventureManagerId, previousManager, "advManager");
  return 0;
}

void advManager::Close() { state = kManagerClosed; }

int advManager::Main(uiEvent* event) {
  (void)event;
  return kEventTaken;
}

void advManager::SelectForNewTurn() {}
void advManager::ResumeTurnAfterLoad() {}
void advManager::ReloadNetworkGame(bool keepBaseCopy) { (void)keepBaseCopy; }

void advManager::LoadMoveSounds() {
  for (int i = 0; i < kMoveSoundCount; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "horse%02d.wav", i);
    moveSounds[i] = ResourceManager::GetSample(name);
  }
}

void advManager::ReleaseMoveSounds() {}

mapPoint advManager::GetCursorCell() const {
  return mapPoint::Pack(viewPos.x() + cursorOffsetX, viewPos.y() + cursorOffsetY, viewPos.level());
}

bool advManager::OpenAdventureOptions() { return false; }
bool advManager::OpenSystemOptions() { return false; }
int advManager::HandleKey(uiEvent*, bool*) { return kEventTaken; }
int advManager::HandleButton(uiEvent*, bool*) { return kEventTaken; }
int advManager::HandleClick(uiEvent*, bool*) { return kEventTaken; }
int advManager::HandleMouseMove(int, int) { return kEventTaken; }
void advManager::ScrollAtScreenEdge() {}
void advManager::SetCurrentHero(int, bool, bool, bool) {}
void advManager::ReselectCurrent(bool) {}
void advManager::RedrawAdventureScreen(bool) {}
void advManager::RedrawMapView(bool) {}
void advManager::PresentMapView() {}
void advManager::RefreshCursor() {}
void advManager::UpdateNextHeroButton() {}
void advManager::SaveGameDialog() {}
void advManager::ShowPuzzleMap() {}
void advManager::DigForArtifact() {}
void advManager::ReplayOtherPlayers() {}
void advManager::RemoveBottomView() {}
void advManager::SetBottomViewMode(int, int) {}
void advManager::PlayViewMusic() {}
void advManager::RestartAmbientSounds(bool) {}
void advManager::ReleaseUnusedAmbientSamples(int) {}
bool advManager::PutLiftedHeroBack() { return false; }

void AnnounceLocalTurn() {}
void UpdateMoveBroadcastFlag() {}
int TerrainMusicTrack(int terrain) {
  static constexpr int kTracks[advManager::kTerrainKinds] = {8, 7, 3, 4, 5, 9, 10, 6, 2, 0};
  return terrain >= 0 && terrain < advManager::kTerrainKinds ? kTracks[terrain] : 0;
}
