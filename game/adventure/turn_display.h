// What the adventure screen shows as the turn passes from player to
// player: the controls given and taken, the screen drawn as the new player
// sees it, the shield over the map while a computer moves, and the
// hot-seat hand-over.
//
// The adventure map calls these directly; the turn flow, below it, reaches
// them through the game-events interface, which turnDisplayEvents answers.
#pragma once

#include "game/state/game_events.h"

// The adventure window's items 8, 7, 6 and 12 enabled or disabled.
void EnableAdventureControls(bool enable);
// The map animates again, the map view is drawn and the controls enabled.
void ReturnControlsToPlayer();
// The controls disabled and the screen drawn for the current player (as
// that player sees it, while other moves are hidden); the shield goes up
// over a computer's turn.
void PrepareTurnDisplay();
// The computer-turn shield drawn over the map view, once, unless a network
// game holds its messages.
void ShowComputerTurnShield();
// Only in a hot-seat game of two or more humans: the screen blanked for
// the player and the text shown with its crest.
void AnnounceHotSeatTurn(const char* text, int playerIndex);

// Game events that show the turn's passing as above; the program's events
// and the turn flow's tests derive from it.
class turnDisplayEvents : public gameEvents {
 public:
  void ReturnControlsToPlayer() override;
  void PrepareTurnDisplay() override;
  void ShowComputerTurnShield() override;
  void AnnounceHotSeatTurn(const char* text, int playerIndex) override;
  void TeleportHero(hero& traveller, int x, int y, int level) override;
};
