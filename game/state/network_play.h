// The one way the game model and the screens above it reach the parts of
// a network game built above the network library: the turn timer's chat,
// the exchange of a battle between two human players and its chat, how a
// saved game's transfer shows, a map battle fought on another machine,
// and the lobby's chat button and wait for its host. The network game
// installs its own (SetNetworkPlay); until then every call gets this
// class's answer: nothing is sent and nothing arrives.
#pragma once

#include "game/net/net_message.h"

#include <cstdint>
#include <memory>
#include <string>

class TSingleSelectionWindow;
class transferLink;
class combatManager;
struct battleMessage;
struct combatAction;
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

  // --- A battle between two human players ---

  // A network game is running in which both battle sides are human
  // players, so the acting machine sends its actions with their seeds.
  virtual bool IsTwoHumanNetworkBattle() { return false; }
  // Both human owners' quick-combat preferences are set (asked only when
  // IsTwoHumanNetworkBattle answers true).
  virtual bool BothPlayersQuickCombat() { return false; }
  // Sends the action with its seed to the player (colour 0-7); false when
  // the send failed (nothing to send is no failure).
  virtual bool SendBattleAction(const combatAction& action, int32_t seed, int player) {
    (void)action, (void)seed, (void)player;
    return true;
  }
  // Sends the end of the placement phase to the player; a failure is
  // ignored.
  virtual void SendEndOfPlacement(int player) { (void)player; }
  // Takes at most one battle message from the messenger into next (chat
  // is shown here); next stays as it was (no message) when none came.
  virtual void TakeBattleMessage(battleMessage& next) { (void)next; }
  // A player of the battle dropped out: true when the battle ends because
  // of it (the message is kept for the adventure map).
  virtual bool PlayerDroppedFromBattle(combatManager& battle, int32_t netId, uiEvent* event) {
    (void)battle, (void)netId, (void)event;
    return false;
  }
  // The battle's chat: a line sent to the recipient, and the newest lines
  // rendered into a text for the chat display (empty: nothing shown).
  virtual void SendBattleChat(const std::string& text, int recipient) { (void)text, (void)recipient; }
  virtual std::string RenderBattleChat(int limit) {
    (void)limit;
    return {};
  }

  // --- A saved game's transfer (game/state/game_transfer.h) ---

  // What a transfer sends and receives through, and how it shows its
  // progress: in a game the small picture in the map's corner, in the lobby
  // the transfer dialog. The base shows nothing.
  virtual std::unique_ptr<transferLink> NewTransferLink(bool inGame, bool sending);

  // --- A map battle fought on the defender's machine ---

  // The remote-battle wait dialog of a computer attacker's machine: the
  // defender's answer (message 1005), or null when none came.
  virtual netMessagePtr AwaitRemoteBattle(int defendingPlayer) {
    (void)defendingPlayer;
    return nullptr;
  }
  // The level-pick wait dialog: the defending hero's level-up (message
  // 1011) from its owner's machine, or null.
  virtual netMessagePtr AwaitDefenderLevelUp(int owner) {
    (void)owner;
    return nullptr;
  }

  // --- The lobby of the selection window (asked only in network games) ---

  // The chat button (128).
  virtual void ToggleChat(TSingleSelectionWindow& window) { (void)window; }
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
