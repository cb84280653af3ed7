// One machine of a network game played through the menus, for process
// tests that run several real programs side by side: valdremoor on an X
// server, home and installation of its own, listening and connecting on
// one loopback address and a port the session shares; the steps a player
// takes from the main menu through the multiplayer menu and its host and
// join dialogs into the lobby, the lobby's buttons clicked (never their
// keys: the lobby's chat line may hold the keyboard), the turn's messages
// answered and a chat line said on the map, and what a test compares
// between machines (the list panel's rows, the chat panel, the game's base).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/startup/played_game.h"

namespace testing_support {

class networkMachine {
 public:
  // address: the loopback address the program listens and connects on
  // ("127.0.0.2"); port: the session's; name: the player name the
  // preferences keep; onlyMap: the installation's only kit map, as for
  // playedGame.
  networkMachine(const std::string& address, uint16_t port, const char* name, const std::string& onlyMap);

  playedGame& game() { return game_; }
  const std::string& address() const { return address_; }
  bool hasXServer() const { return game_.hasXServer(); }
  // Three programs starting side by side take longer than one to show.
  bool start(int timeoutSeconds) { return game_.start(timeoutSeconds, 90); }

  // From the main menu to the game types ("n"), then "m": true once the
  // multiplayer menu is up and has settled. With loadGame the game types
  // are left again (Escape) for the load-game branch's ("l") first, whose
  // selection window lists saved games.
  bool openMultiplayerMenu(bool loadGame = false);
  // The pointer (which the program draws itself) moved to the screen's
  // bottom right corner, out of whatever a test compares.
  void parkPointer();
  // The multiplayer menu's frame (or whatever covers it) as it shows, the
  // pointer parked.
  std::vector<uint32_t> menuFrame();
  // The menu's TCP/IP button: true once the host and join buttons replace
  // the first pair.
  bool chooseTcp();
  // Host: the password typed into the host dialog, its OK clicked.
  bool host(const std::string& password);
  // Join: the host's address and the password typed into the join dialog,
  // its OK clicked. What comes next (the lobby, or a refusal) is the
  // caller's to wait for.
  bool join(const std::string& hostAddress, const std::string& password);

  // The selection window is up as the lobby (its start button's place
  // holds the begin button's picture, drawn or greyed).
  bool inLobby();
  // The lobby's list panel: its rows, as they show (the pointer parked).
  std::vector<uint32_t> listRows();
  // The begin button's picture.
  std::vector<uint32_t> beginButton();
  void clickShowList();
  void clickBegin();
  // The lobby's chat panel: the lines it shows (the pointer parked).
  std::vector<uint32_t> chatLines();
  // A line typed into the lobby's chat line, which holds the keyboard while
  // the panel shows, and sent with Return.
  void sendChatLine(const std::string& text);
  // The chat panel's lines against the golden picture of that name: "" when
  // they match, else what differs.
  std::string compareChatWithGolden(const std::string& name);

  // On the map: Return to each message until none has shown for a few
  // looks after one was seen (or for many looks when none was), for up to
  // the seconds. True once the machine's turn has begun.
  bool turnBegun(int seconds);
  // On the map: Tab opens the chat line, the text is typed into it and
  // Return sends it.
  void sayOnTheMap(const std::string& text);

  // The base every machine keeps for the running game ("orig.dat"), empty
  // when there is none.
  std::vector<uint8_t> base();

  // Keys for a text, one at a time (small letters, digits and dots).
  void typeText(const std::string& text);

 private:
  std::string address_;
  playedGame game_;
  // The screen's top left corner, which the selection window covers.
  std::vector<uint32_t> corner();
  // A click at a point of the window; the pointer stays there.
  void click(int x, int y);
  bool parked_ = false;
  std::vector<uint32_t> menusCorner_;
  std::vector<uint32_t> lobbyLook_;
};

}  // namespace testing_support
