// The program's answers to the game library.
#include "cards/app/kvl_program.h"

#include "cards/app/background_view.h"
#include "cards/app/help_dialog.h"
#include "cards/app/kvl_menu.h"
#include "cards/app/kvl_sound.h"
#include "cards/app/kvl_window.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/app/statistics.h"
#include "cards/game/table_buffers.h"

// Passes the game library's requests on to the program's own functions, the window and the current
// player. The methods that work on the window or save the player do nothing while gTheWindow or
// gPlayer is null, and OverTableButton then answers false. No state is kept here.
void KVLProgram::PlaySound(int16_t id) { KVLPlaySound(id); }

void KVLProgram::PlayFlyingSound(int16_t kind) { PlayAppropriateFlyingSound(kind); }

// The leading :: names the free function. Without it the call would find this method again and
// recurse without end; the same holds for the other methods that share a name with what they call.
void KVLProgram::SavePrefsData() { ::SavePrefsData(); }

CGamePlayerFields* KVLProgram::CurrentPlayerFields() { return gPlayer; }

void KVLProgram::SaveCurrentPlayer() {
  if (gPlayer) gPlayer->SaveToPrefs();
}

void KVLProgram::FixWindowSize() {
  if (gTheWindow) gTheWindow->FixWindowSize();
}

void KVLProgram::HideTableButtons() {
  if (gTheWindow) gTheWindow->HideButtons();
}

void KVLProgram::UpdateTableButtons() {
  if (!gTheWindow) return;
  // The buttons are moved first, so that UpdateButtons shows the right ones at their new places.
  gTheWindow->MoveButtons();
  gTheWindow->UpdateButtons();
}

bool KVLProgram::OverTableButton(GRVPoint where) {
  if (!gTheWindow) return false;
  return gTheWindow->giveUpButton.PtInButton(where) || gTheWindow->dealButton.PtInButton(where) ||
         gTheWindow->helpButton.PtInButton(where);
}

void KVLProgram::FixGameMenu() { ::FixGameMenu(); }

void KVLProgram::FixEditMenu() { ::FixEditMenu(); }

void KVLProgram::NewGame(int16_t choice, int16_t question) { DoNewGameStuff(choice, question, false, false); }

void KVLProgram::DisplayHelp() { ::DisplayHelp(); }

GRVErr KVLProgram::CreateBackgroundOffView() { return ::CreateBackgroundOffView(); }

void KVLProgram::RedrawRandomBackground() {
  if (gTableBuffers.images.backgroundOffView) gTableBuffers.images.backgroundOffView->Draw();
}

// The free function takes a number: true becomes 1, the value DoNewGameStuff passes for a game
// given up.
void KVLProgram::UpdateStats(bool finished) { ::UpdateStats(finished ? 1 : 0); }

void KVLProgram::ViewStatisticsAfterWin() { ::ViewStatisticsAfterWin(); }

void KVLProgram::ViewStatisticsAfterGivingUp() { ::ViewStatisticsAfterGivingUp(); }
