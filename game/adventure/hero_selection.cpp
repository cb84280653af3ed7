// Selection of the current hero and town: lifting the hero off the map on
// the machine that moves it, centring the view, the lists and buttons that
// follow the selection, the whole screen's redraw and the save from the map.
#include "game/adventure/adv_manager.h"

#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_screens.h"
#include "game/adventure/map_services.h"
#include "game/adventure/map_view.h"
#include "game/heroes/hero_record.h"
#include "game/menus/menu_choice.h"
#include "game/net/net_globals.h"
#include "game/resources/bitmap16.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/input_manager.h"
#include "game/shell/preferences.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/saved_game.h"
#include "game/state/turn_state.h"
#include "game/town/town_record.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "game/ui/widget.h"
#include "zanthe/file_io.h"

#include <string>

namespace {

// Keeps a player's selection, a hero or a town, in step with the map, the view and the window
// around it. A hero selected on the machine that moves it is lifted off its cell, and heroLifted
// stays set until PutCurrentHeroOnMap stamps it back. That method finds the hero through
// selectedHero, so a lifted hero must be put back before the selection changes. The screen redraw,
// the switching of the map buttons and the load and save windows build on the same state.
constexpr int kTextGameSaved = 351;


// Returns the game's own record, so writes through it last. With otherPlayer set it is the local
// player's, whoever's turn it is; otherwise gTurn.currentPlayer must not be null, which the
// callers test first.
player& recordOf(bool otherPlayer) { return otherPlayer ? gGame->GetLocalPlayer() : *gTurn.currentPlayer; }

bool validTown(int townId) { return gGame && townId >= 0 && static_cast<size_t>(townId) < gGame->towns.size(); }

// Whether this machine moves the current player's heroes in a network
// game: a human's on its own machine, a computer's where solo play runs or
// where no human plays after the local player.
bool movesCurrentPlayersHeroes() {
  if (!gNetGameActive || gReplayingEvents) return true;
  if (gTurn.currentPlayer->IsHuman()) return gTurn.currentPlayer->IsLocalHuman();
  return gTurn.soloPlay || gGame->AreLaterPlayersComputers(gGame->GetLocalPlayerIndex());
}

}  // namespace

// Releases the old selection, records the new one, lifts the hero, then moves the view and
// refreshes window, route, sound and music. For otherPlayer the lifting and the sprite fields are
// skipped. Where another machine moves the current player's heroes, the method returns once the
// selection and sprite fields are set, leaving the view and window as they are.
void advManager::SetCurrentHero(int heroId, bool keepRoute, bool otherPlayer, bool redraw) {
  if (!gGame || !gTurn.currentPlayer || !IsValidHeroId(heroId)) return;
  const bool forCurrent = !otherPlayer;
  DeselectTown(otherPlayer);
  if (forCurrent && redraw) ClearRoute(false, false, true);
  DeselectHero(otherPlayer);

  player& record = recordOf(otherPlayer);
  hero& h = gGame->heroes[heroId];
  record.selectedHero = static_cast<int8_t>(heroId);

  if (forCurrent) {
    movingObjectType = (h.flags & kHeroInBoat) ? kMovingBoat : kMovingHero;
    // Loaded only after DeselectHero, which stores heroFacing into the hero that was lifted until
    // now. Loaded sooner, the old hero would be stamped with the new one's facing.
    heroFacing = h.facing;
    heroSpriteGroup = h.GetFacingSpriteGroup();
    heroIdleFrame = 0;
    // Another machine moves this player's heroes: its steps arrive as
    // messages, and the hero stays stamped on its cell here.
    if (!movesCurrentPlayersHeroes()) return;
    heroLifted = 1;
    h.placement.RemoveFromMap();
  }

  const mapOccupant& at = h.placement;
  const mapPoint viewBefore = viewPos;
  // The view follows the local player's own hero, and another player's unless the preference hides
  // such moves. In both cases the local player must also be able to see the area.
  if ((record.IsLocalHuman() || !gPreferences.hideOtherMoves) &&
      IsAreaVisible(at.x, at.y, at.level, gTurn.localPlayerBit)) {
    if (redraw) gMapAnimationOn = 1;
    if (forCurrent && redraw) drawHeroSeparately = 1;
    const int oldLevel = viewPos.level();
    // viewPos is the corner of the view, so the centre offsets are taken off the hero's position.
    // Near the north or west edge the result can be negative; it is not clamped here.
    viewPos = mapPoint::Pack(at.x - kMapViewCentreX, at.y - kMapViewCentreY, at.level);
    if (window) window->SetLevelButton(at.level);
    // This redraw passes -1 to both lists, so the hero's entry is marked again by the window block
    // below, when its condition holds.
    if (oldLevel != at.level) RedrawAdventureScreen(false);
  }

  if (window && (otherPlayer || (redraw && gTurn.IsLocalHumanTurn() && !gReplayingEvents))) {
    window->UpdateHeroList(record.FindHero(heroId), false, false);
    window->UpdateTownList(-1, false, false);
    window->UpdateSpellButton(&h);
    window->UpdateSleepButton(&h);
    window->UpdateResourceBar(false, false);
    window->Redraw(false);
    window->FrameSelection(false);
  }

  // The former hero's path search is dropped before a new one starts. A target coordinate of -1
  // means no target: the search is then skipped, but ShowRoute still runs.
  if (redraw && !keepRoute && (state == kManagerOpen || gTurn.IsLocalHumanTurn())) {
    InvalidatePathSearch();
    if (h.destX != -1 && h.destY != -1) SearchPathsFromCurrentHero(mapPoint::Pack(h.destX, h.destY, h.destLevel));
    ShowRoute(false, false, true);
  }
  if (record.IsLocalHuman() && redraw && !gReplayingEvents) UpdateBottomView(false, true, true);

  if (gTurn.IsLocalHumanTurn()) drawHeroSeparately = 1;
  if (redraw && gMapAnimationOn) {
    RedrawMapView(true);
    // The radar's frame follows the view to the local player's hero.
    if (viewPos != viewBefore && record.IsLocalHuman()) RedrawRadar(false, false, false, false);
    if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
  }

  UpdateAmbientSounds(GetViewCentre(), true);
  if (redraw) {
    const mapCell* cell = mapData ? mapData->CellAt(at.x, at.y, at.level) : nullptr;
    // viewTerrain remembers the terrain the music was last chosen for, so going from one hero to
    // another on the same terrain does not call PlayViewMusic again.
    if (cell && cell->terrain != viewTerrain) {
      viewTerrain = cell->terrain;
      PlayViewMusic();
    }
  }
  if (redraw && !busyWalking) {
    if (gInputManager) gInputManager->PostMouseMove();
    cursorOffsetX = 0;
  }
}

void advManager::SetCurrentTown(int townId, bool otherPlayer, bool redraw) {
  if (!gGame || !gTurn.currentPlayer || !validTown(townId)) return;
  DeselectHero(otherPlayer);
  player& record = recordOf(otherPlayer);
  // Stored as one unsigned byte in which 255 means no town, as DeselectTown writes it.
  record.selectedTown = static_cast<uint8_t>(townId);
  const town& t = gGame->towns[townId];
  viewPos = mapPoint::Pack(t.x - kMapViewCentreX, t.y - kMapViewCentreY, t.level);
  if (window) window->SetLevelButton(t.level);
  if (window && (otherPlayer || gTurn.IsLocalHumanTurn())) {
    window->UpdateTownList(record.FindTown(townId), false, false);
    window->UpdateHeroList(-1, false, false);
    window->UpdateSpellButton(nullptr);
    window->UpdateSleepButton(nullptr);
  }
  ClearRoute(false, false, true);
  RedrawAdventureScreen(redraw);
  UpdateAmbientSounds(GetViewCentre(), true);
  const mapCell* cell = mapData ? mapData->CellAt(t.x, t.y, t.level) : nullptr;
  if (cell && cell->terrain != viewTerrain) {
    viewTerrain = cell->terrain;
    PlayViewMusic();
  }
  if (gInputManager) gInputManager->PostMouseMove();
  cursorOffsetX = 0;
}

void advManager::DeselectHero(bool otherPlayer) {
  if (!gGame || !gTurn.currentPlayer) return;
  // otherPlayer is passed as skip: clearing the local player's selection must not put down the
  // hero that the current player has lifted. For the current player this call has to precede the
  // clearing, or the hero would stay off the map.
  PutCurrentHeroOnMap(otherPlayer, false);
  recordOf(otherPlayer).selectedHero = -1;
}

void advManager::DeselectTown(bool otherPlayer) {
  if (!gGame || !gTurn.currentPlayer) return;
  recordOf(otherPlayer).selectedTown = 255;
}

// Tries the recorded hero, then the next hero with moves, then the next town, and does nothing if
// none is valid. A hero that is already lifted means the current player's selection is in force,
// so the call returns at once.
void advManager::ReselectCurrent(bool keepRoute, bool otherPlayer, bool redraw) {
  if (!gGame || !gTurn.currentPlayer) return;
  if (!otherPlayer && heroLifted) return;
  const player& record = recordOf(otherPlayer);
  if (IsValidHeroId(record.selectedHero)) {
    SetCurrentHero(record.selectedHero, keepRoute, otherPlayer, redraw);
  } else if (const int next = record.GetNextHeroWithMoves(); IsValidHeroId(next)) {
    SetCurrentHero(next, keepRoute, otherPlayer, redraw);
  } else if (const int townId = record.GetNextTown(); validTown(townId)) {
    SetCurrentTown(townId, otherPlayer, redraw);
  }
}

void advManager::PutCurrentHeroOnMap(bool skip, bool redraw) {
  if (skip || !gGame || !gTurn.currentPlayer || !heroLifted) return;
  const int heroId = gTurn.currentPlayer->selectedHero;
  if (!IsValidHeroId(heroId)) return;
  // Cleared only once the id has proved valid, so the flag does not drop while the hero is still
  // off the map.
  heroLifted = 0;
  StopHeroMoveSound(true);
  hero& h = gGame->heroes[heroId];
  h.placement.PlaceOnMap(kObjectHero, heroId);
  // heroFacing is the working value while the hero is lifted; the record gets it back here.
  h.facing = static_cast<uint8_t>(heroFacing);
  drawHeroSeparately = 0;
  if (redraw && gMapAnimationOn && !(gWindowManager && gWindowManager->IsFadeHeld())) {
    RedrawMapView(true);
    PresentMapView();
  }
}

// Runs the mouse-move handling at the pointer's present position, as if it had just moved. Without
// a mouse manager the position is 0, 0.
void advManager::RefreshCursor() {
  if (!gTurn.IsLocalHumanTurn()) return;
  cursorOffsetX = -1;
  int x = 0, y = 0;
  if (gMouseManager) gMouseManager->GetPosition(&x, &y);
  HandleMouseMove(x, y);
}

void advManager::UpdateNextHeroButton() {
  if (!gTurn.IsLocalHumanTurn()) return;
  const bool enable = gTurn.currentPlayer->HasHeroWithMoves();
  // The last argument says whether the flags are set, hence the negation: the button is shaded
  // when no hero has moves left.
  if (window) window->ChangeWidgetFlags(kAdvItemNextHero, kWidgetShaded | kWidgetUpdateScreen, !enable);
}

// The window is drawn on black with the local player's colours on its
// buttons, its lists, bottom view, resource bar, the map view, the radar
// and the selection frames.
void advManager::RedrawAdventureScreen(bool copyToDisplay) {
  turnShieldShown = 0;
  if (!window) return;
  if (Bitmap16Bit* back = BackBuffer()) back->FillRect(0, 0, back->GetWidth(), back->GetHeight(), 0);
  window->SetPlayerColour(false, false);
  window->UpdateHeroList(-1, false, false);
  window->UpdateTownList(-1, false, false);
  window->UpdateQuestLogButton(false);
  UpdateBottomView(false, false, false);
  window->UpdateResourceBar(false, false);
  window->Redraw(false);
  window->FrameSelection(false);
  ComposeFrame(viewPos.x(), viewPos.y(), viewPos.level(), true, false);
  RedrawRadar(false, false, false, false);
  // With copyToDisplay false the finished frame is not copied to the display, which suits a caller
  // with more to draw, such as SetCurrentHero on a change of level.
  if (copyToDisplay && gWindowManager)
    gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
}

namespace {

// The buttons that stop taking the mouse while a dialog of the map runs.
template <typename Action>
void forMapButtons(const Action& action) {
  // Relies on the ids from kAdvItemKingdom to kAdvItemHeroListDown being consecutive: an id added
  // between them is switched too. The town list's arrows are named apart.
  for (int id = kAdvItemKingdom; id <= kAdvItemHeroListDown; ++id) action(id);
  action(kAdvItemTownListUp);
  action(kAdvItemTownListDown);
}

}  // namespace

void advManager::DeactivateMapButtons() {
  if (state != kManagerOpen || !window) return;
  forMapButtons([this](int id) {
    if (widget* button = window->FindWidget(id)) button->flags &= ~kWidgetMouseSensitive;
  });
}

// Sets the bit on every button found, whatever it was before. Calls therefore do not nest: the
// first activation ends all earlier deactivations.
void advManager::ActivateMapButtons() {
  if (state != kManagerOpen || !window) return;
  forMapButtons([this](int id) {
    if (widget* button = window->FindWidget(id)) button->flags |= kWidgetMouseSensitive;
  });
}

bool advManager::LoadOverMap() {
  if (!gGame) return false;
  DeactivateMapButtons();
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
  const bool read = MapScreens().RunLoadWindow();
  // Only a load that did not happen needs the old map drawn again. After a successful one, the
  // pending menu choice set below starts the loaded game.
  if (!read) RedrawAdventureScreen(true);
  ActivateMapButtons();
  if (read) gPendingMenuChoice = kMenuStartLoadedGame;
  return read;
}

bool advManager::SaveGameDialog(bool outsideMap) {
  if (!gGame) return false;
  if (!outsideMap) DeactivateMapButtons();
  int humans = 0;
  for (int i = 0; i < kPlayerCount; ++i) {
    // Eliminated players are not counted: three humans of whom one is out give ".gm2". A campaign
    // game uses ".cgm" whatever the count.
    if (!gGame->eliminated[i] && gGame->players[i].IsHuman()) ++humans;
  }
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
  const std::string extension = gIsCampaignGame ? std::string(".cgm") : FormatString(".gm%d", humans);
  const std::string chosen = MapScreens().RunSaveWindow(extension);
  if (!outsideMap) RedrawAdventureScreen(true);

  bool saved = false;
  // The name comes from the player: only a plain base name is taken, so
  // the file always lands in the games folder.
  const std::string fileName = chosen + extension;
  if (!chosen.empty() && chosen.find('/') == std::string::npos && IsPlainFileName(fileName)) {
    const int current = gTurn.currentPlayerIndex;
    player* const currentPlayer = gTurn.currentPlayer;
    if (gNetGameActive) {
      // In a network game the save is made with the local player as the current one. Index and
      // pointer must change together, and both are put back right after SaveGame, whether it
      // succeeded or not.
      gTurn.currentPlayerIndex = gGame->GetLocalPlayerIndex();
      gTurn.currentPlayer = &gGame->players[gTurn.currentPlayerIndex];
    }
    // A save that fails tells the player itself and keeps the old file.
    saved = gGame->SaveGame(fileName.c_str(), {.heroPlaced = outsideMap, .compress = true});
    gTurn.currentPlayerIndex = current;
    gTurn.currentPlayer = currentPlayer;
    if (saved) {
      // Shows the name up to its first dot: "my.game" appears as "my", and a name without a dot is
      // shown whole.
      const std::string shown = chosen.substr(0, chosen.find('.'));
      ShowRequester(FormatString(GeneralTextOrEmpty(kTextGameSaved).c_str(), shown.c_str()).c_str(), kRequesterOk);
    }
  }
  if (!outsideMap) ActivateMapButtons();
  return saved;
}
