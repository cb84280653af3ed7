// The one way the game model and the screens above it reach the parts of
// a network game built above the network library: the turn timer's chat,
// how a saved game's transfer shows, and the lobby's wait for its host. The
// network game installs its own (SetNetworkPlay); until then every call
// gets this class's answer: nothing is sent and nothing arrives.
#pragma once

#include "game/net/net_message.h"

#include <cstdint>
#include <memory>
#include <string>

class transferLink;
struct uiEvent;

class networkPlay {
 public:
  networkPlay() = default;
  virtual ~networkPlay() = default;
  networkPlay(const networkPlay&) = delete;
  networkPlay& operator=(const networkPlay&) = delete;

  // --- The turn timer (game/state/turn_timer.h) ---

  // A warning that the turn's time runs out, for the chat log.
  virtual void AddTimerWarning(const std::string& line) { (void)line; }

  // --- A saved game's transfer (game/state/game_transfer.h) ---

  // What a transfer sends and receives through, and how it shows its
  // progress: in a game the small picture in the map's corner, in the lobby
  // the transfer dialog. The base shows nothing.
  virtual std::unique_ptr<transferLink> NewTransferLink(bool inGame, bool sending);

  // --- The lobby of the selection window (asked only in network games) ---

  // The wait of a client after the host's start (1045): the host's next
  // message, which ends it; messages of others that come meanwhile are
  // dropped. Null when none came.
  virtual netMessagePtr AwaitLobbyHost(int32_t hostNetId) {
    (void)hostNetId;
    return nullptr;
  }
};

// The network game the game reaches.
networkPlay& NetworkPlay();
// Makes play the one the game reaches; null puts back this class's own
// answers.
void SetNetworkPlay(networkPlay* play);
