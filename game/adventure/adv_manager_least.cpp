// What the adventure manager does of the map's commands, selection, view,
// sounds and bottom panels until those are built: each does the least said
// beside it.
#include "game/adventure/adv_manager.h"

#include "game/adventure/adventure_map_window.h"
#include "game/heroes/hero_record.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/turn_globals.h"
#include "game/resources/bitmap16.h"
#include "game/shell/display.h"
#include "game/ui/window_manager.h"

// Keys, clicks and pointer moves are taken and do nothing.
int advManager::HandleKey(uiEvent*, bool*) { return kEventTaken; }
int advManager::HandleButton(uiEvent*, bool*) { return kEventTaken; }
int advManager::HandleClick(uiEvent*, bool*) { return kEventTaken; }
int advManager::HandleMouseMove(int, int) { return kEventTaken; }
void advManager::ScrollAtScreenEdge() {}

// Every battlefield has the look of open ground.
int advManager::GetBattleSiteVariant(mapPoint) { return 2; }

// Nothing is selected, and the pointer keeps its look; the view only moves
// to centre on the current player's selected or first hero.
void advManager::SetCurrentHero(int, bool, bool, bool) {}
void advManager::ReselectCurrent(bool) {
  if (!gGame || !gCurrentPlayer) return;
  const int heroId = IsValidHeroId(gCurrentPlayer->selectedHero) ? gCurrentPlayer->selectedHero
                     : gCurrentPlayer->heroCount > 0               ? gCurrentPlayer->heroes[0]
                                                                   : -1;
  if (!IsValidHeroId(heroId)) return;
  const mapOccupant& at = gGame->heroes[heroId].placement;
  viewPos = mapPoint::Pack(at.x - kMapViewCentreX, at.y - kMapViewCentreY, at.level);
}
void advManager::RefreshCursor() {}
void advManager::UpdateNextHeroButton() {}
void advManager::PutCurrentHeroOnMap() { heroLifted = 0; }

// The window is drawn on black with its lists, the map view, the radar and
// the selection frames.
void advManager::RedrawAdventureScreen(bool copyWholeScreen) {
  if (!window) return;
  if (Bitmap16Bit* back = BackBuffer()) back->FillRect(0, 0, back->GetWidth(), back->GetHeight(), 0);
  window->UpdateHeroList(-1, false, false);
  window->UpdateTownList(-1, false, false);
  window->Redraw(false);
  ComposeFrame(viewPos.x(), viewPos.y(), viewPos.level(), true, false);
  RedrawRadar(false, false, false, false);
  window->FrameSelection(false);
  if (copyWholeScreen && gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenWidth, gScreenHeight);
}

// No bottom panel, no ambient sounds, no dialogs behind these.
void advManager::RemoveBottomView() { bottomPanelKind = 0; }
void advManager::UpdateBottomView(bool, bool, bool) {}
void advManager::SetBottomViewMode(int mode, int) { bottomViewMode = mode; }
void advManager::RestartAmbientSounds(bool) {}
void advManager::ReleaseUnusedAmbientSamples(int) {}
void advManager::SaveGameDialog() {}
void advManager::ShowQuickHero(int, int, int) {}
void advManager::ShowQuickTown(int, int, int) {}
void advManager::ShowPuzzleMap() {}
void advManager::DigForArtifact() {}
void advManager::ReplayOtherPlayers() {}
