// The one way the game model and the screens above it reach the parts of
// a network game built above the network library: the turn timer's chat,
// whether a battle is one between two human players and the sending of its
// actions, its chat, how a saved game's transfer shows, and the lobby of
// the selection window. The network game installs its
// own (SetNetworkPlay); until then every call gets this class's answer:
// nothing is sent, nothing arrives, and this machine hosts.
#pragma once

#include "game/net/net_message.h"

#include <cstdint>
#include <memory>
#include <string>

class TSingleSelectionWindow;
class transferLink;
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

  // --- The lobby of the selection window (asked only in network games) ---

  // The host's list exchange with every client, once per event.
  virtual void ServiceHeaderExchange(TSingleSelectionWindow& window) { (void)window; }
  // At most one lobby message for the window; 0 to go on, 1 to close, 2 to
  // close as abandoned (30721).
  virtual int TakeLobbyMessage(TSingleSelectionWindow& window) {
    (void)window;
    return 0;
  }
  // A host's click the clients replay (1043).
  virtual void SendCommand(const uiEvent& event) { (void)event; }
  // The set-up (1026), the selection (1027: selected and top row), the
  // sort (1031: key and descending flag) and the size filter (1032).
  virtual void SendSetupInfo(TSingleSelectionWindow& window) { (void)window; }
  virtual void SendSelection(int selectedRow, int topRow) { (void)selectedRow, (void)topRow; }
  virtual void SendSort(int key, bool descending) { (void)key, (void)descending; }
  virtual void SendSizeFilter(int size) { (void)size; }
  // This client to everybody (1040); the chat button (128).
  virtual void Announce(TSingleSelectionWindow& window) { (void)window; }
  virtual void ToggleChat(TSingleSelectionWindow& window) { (void)window; }
  // This machine hosts the game.
  virtual bool IsHost() { return true; }
  // The set-up panel and the game start: the slot table to everybody
  // (1039); to the host, a client's hero step (1035), hero (1036), bonus
  // (1037) or town (1044), each with the colour and the value; no
  // newcomers once the game starts; the start (1045); a new game's header
  // (1028), the slot table and the saved game to every player (false when
  // the transfer failed).
  virtual void SendPlayerTable(TSingleSelectionWindow& window) { (void)window; }
  virtual void SendSlotChange(int type, int colour, int value) { (void)type, (void)colour, (void)value; }
  virtual void FreezeSession() {}
  virtual void AnnounceStart() {}
  virtual bool TransferGame(TSingleSelectionWindow& window, bool newGame) {
    (void)window, (void)newGame;
    return false;
  }
};

// The network game the game reaches.
networkPlay& NetworkPlay();
// Makes play the one the game reaches; null puts back this class's own
// answers.
void SetNetworkPlay(networkPlay* play);
