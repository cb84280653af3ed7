/*
 * Each line typed into the map's chat field passes through the chat commands first, though only
 * outside multiplayer games, and is then compared with the solo-play word. Whatever the outcome,
 * the line is sent as chat and the field closes. Solo play works by overwriting turn state and the
 * shared preferences.
 */
#include "game/adventure/adventure_chat_line.h"

#include "game/adventure/adventure_map_window.h"
#include "game/net/net_globals.h"
#include "game/shell/preferences.h"
#include "game/state/chat_messages.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"

CAdventurMapChatEdit::CAdventurMapChatEdit(int x, int y, int width, int height, int maxLength, int itemId)
    : CGameChatEdit(x, y, width, height, maxLength, "smalfont.fnt", 4, 256, "AdRollvr.pcx", itemId, 7, 5) {}

void StartSoloPlay() {
  // Outside a network game all eight bits are set; in one, this machine keeps its own bit.
  if (!gNetGameActive) gTurn.localPlayerBit = 255;
  gTurn.soloPlay = 1;
  gTurn.soloPlayPlayer = gGame ? gGame->GetLocalPlayerIndex() : 0;
  // Quick turns: the fastest hero moves and battles on automatic.
  gPreferences.autoCombatCreatures = 1;
  gPreferences.autoCombatSpells = 1;
  gPreferences.autoCombatMachine118 = 1;
  gPreferences.autoCombatMachine119 = 1;
  gPreferences.autoCombatMachine120 = 1;
  gPreferences.combatSpeed = 2;
  gPreferences.otherMoveSpeed = 4;
  gPreferences.ownMoveSpeed = 4;
}

void CAdventurMapChatEdit::SendText(const std::string& line, int colour) {
  std::string typed = line;
  if (!IsMultiplayerGame()) HandleAdventureChatCommand(typed);
  if (typed == kSoloPlayWord) StartSoloPlay();
  SendChatMessage(typed, colour);
  Deactivate();
}

void CAdventurMapChatEdit::Deactivate() {
  // The base class closes the field before the roll-over line is redrawn in its place.
  CGameChatEdit::Deactivate();
  if (auto* window = dynamic_cast<TAdventureMapWindow*>(owner)) window->RedrawRollOver();
}
