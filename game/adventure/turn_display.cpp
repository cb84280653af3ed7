// The adventure screen as the turn passes: controls taken and given back,
// the screen drawn for the new player, the shield over the map while a
// computer moves and the hot-seat hand-over.
#include "game/adventure/turn_display.h"
#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"

#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sound_manager.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/preferences.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/turn_state.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>

namespace {

// The end-turn, go, next-hero and system buttons of the adventure window.
constexpr int kAdventureControls[] = {8, 7, 6, 12};
// Long enough to outlast the hand-over.
constexpr int kHandOverBottomViewMs = 9999999;
constexpr const char* kShieldPicture = "aishield.pcx";
constexpr const char* kHandOverSample = "NewWeek.wav";
constexpr int kHandOverSampleWaitMs = 4000;

void updateWholeScreen() {
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
}

void updateListsAndQuestLog() {
  GameEvents().UpdateHeroList();
  GameEvents().UpdateTownList();
  GameEvents().UpdateQuestLogButton();
}

// Network games hold the shield back while the current message handler
// holds its messages (another machine's turn is being taken in).
bool networkHoldsDisplay() {
  if (!gNetGameActive || !gNetMessenger) return false;
  const CNetMsgHandler* handler = gNetMessenger->GetHandler();
  return handler && handler->GetHold();
}

}  // namespace

void EnableAdventureControls(bool enable) {
  for (int item : kAdventureControls) GameEvents().EnableControl(item, enable);
}

void ReturnControlsToPlayer() {
  gMapAnimationOn = 1;
  GameEvents().RedrawMapView();
  EnableAdventureControls(true);
}

void PrepareTurnDisplay() {
  EnableAdventureControls(false);
  if (!gTurn.currentPlayer) return;
  if (!gPreferences.hideOtherMoves || gTurn.currentPlayer->IsHuman()) {
    updateListsAndQuestLog();
    GameEvents().UpdateBottomView();
    GameEvents().UpdateResourceBar();
    GameEvents().RedrawAdventureWindow();
    updateWholeScreen();
  } else {
    // Drawn as that player sees it, then put back.
    const uint8_t playsHere = gTurn.currentPlayer->playsHere;
    gTurn.currentPlayer->playsHere = 1;
    GameEvents().SetDrawingSwitch(true);
    GameEvents().RedrawMapView();
    updateListsAndQuestLog();
    GameEvents().UpdateBottomView();
    GameEvents().UpdateResourceBar();
    GameEvents().PresentMapView();
    GameEvents().SetDrawingSwitch(false);
    gTurn.currentPlayer->playsHere = playsHere;
  }
  if (!gTurn.currentPlayer->IsHuman()) ShowComputerTurnShield();
}

void ShowComputerTurnShield() {
  if (GameEvents().ShieldShown() || networkHoldsDisplay()) return;
  InclusiveRect area;
  if (!GameEvents().MapViewArea(&area) || area.Width() <= 0 || area.Height() <= 0) return;
  Bitmap16Bit* back = BackBuffer();
  if (!back) return;
  if (Bitmap816* shield = ResourceManager::GetBitmap8(kShieldPicture)) {
    const int width = std::min(shield->GetWidth(), area.Width());
    const int height = std::min(shield->GetHeight(), area.Height());
    shield->DrawToBitmap16(0, 0, width, height, *back, area.left, area.top, true);
    ResourceManager::Release(shield);
  }
  if (gWindowManager) gWindowManager->UpdateScreenRect(area);
  GameEvents().SetShieldShown(true);
}

void AnnounceHotSeatTurn(const char* text, int playerIndex) {
  if (!gTurn.hotSeatGame || gNetPlayerCount <= 1 || gNetGameActive) return;
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerDefault);
  GameEvents().SetDrawingSwitch(true);
  const bool localTurn = gGame && gGame->IsLocalHumanPlayer(playerIndex);
  GameEvents().SetBottomView(localTurn ? kBottomViewLocalTurn : kBottomViewDefault, kHandOverBottomViewMs);
  if (gSoundManager) {
    gSoundManager->effectsAllowed = true;
    gSoundManager->StopMusic();
  }
  const SampleHandle sound = gSoundManager ? PlayNamedSample(kHandOverSample) : gEmptySampleHandle;
  // The screen shows the new player's colours, but nothing of the lists,
  // the map, the radar or the amounts, until the player is at the machine.
  GameEvents().RedrawMapView();
  updateListsAndQuestLog();
  GameEvents().ColourButtons(gTurn.currentPlayerIndex);
  GameEvents().RedrawRadar();
  GameEvents().ClearResourceBar();
  ShowComputerTurnShield();
  updateWholeScreen();
  GameEvents().SetDrawingSwitch(false);
  // The new turn's panel goes on moving while the requester waits.
  TAdventureMapWindow* window = gAdvManager ? gAdvManager->window : nullptr;
  if (window) window->SetAnimateBottomViewWhileIdle(1);
  ShowRequester(text, kRequesterOk, -1, -1, kPictureCrest, playerIndex);
  if (window) window->SetAnimateBottomViewWhileIdle(0);
  WaitAndReleaseSample(sound, kHandOverSampleWaitMs);
  updateListsAndQuestLog();
}

void turnDisplayEvents::ReturnControlsToPlayer() { ::ReturnControlsToPlayer(); }

void turnDisplayEvents::TeleportHero(hero& traveller, int x, int y, int level) {
  if (gAdvManager) gAdvManager->TeleportHero(traveller, mapPoint::Pack(x, y, level), nullptr, false, false, false);
}

void turnDisplayEvents::PrepareTurnDisplay() { ::PrepareTurnDisplay(); }

void turnDisplayEvents::ShowComputerTurnShield() { ::ShowComputerTurnShield(); }

void turnDisplayEvents::AnnounceHotSeatTurn(const char* text, int playerIndex) {
  ::AnnounceHotSeatTurn(text, playerIndex);
}
