// What the network layer reads of the game above it. The network library
// sits below the game state and the chat screens, so it reaches them only
// through gNetGameHooks, which start-up fills in (ConnectNetwork). Each
// hook may stay null; the answer it then gives is written beside it.
#pragma once

#include <cstdint>

struct NetGameHooks {
  // The network id of the player of a colour 0-7 in the game loaded now
  // (its player record): 0 for a computer player. Null: 0 for every colour.
  int32_t (*playerNetId)(int colour) = nullptr;
  // The current player is a human who plays at this machine. Null: false.
  bool (*currentPlayerIsLocalHuman)() = nullptr;
  // The game is over (gGameEnd.over). Null: false.
  bool (*gameOver)() = nullptr;
  // ShowChatMessage: a ping's answer as a chat line of the colour that
  // answered. Null: nothing is shown.
  void (*showChatMessage)(const char* text, int colour) = nullptr;
  // The turn timer runs and ends within ms. Null: false.
  bool (*turnEndsWithin)(int32_t milliseconds) = nullptr;
  // The adventure map is suspended while another screen runs in its place.
  // Null: false.
  bool (*adventureMapSuspended)() = nullptr;
  // HandleNewHost: another machine takes over after the host left. Null:
  // nothing happens (the message is freed).
  void (*handleNewHost)() = nullptr;
};
extern NetGameHooks gNetGameHooks;

// The colour 0-7 whose player has the network id, -1 when none (or 0).
int NetColourOfPlayer(int32_t netId);
