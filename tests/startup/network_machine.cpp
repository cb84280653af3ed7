// One machine of a network game played through the menus.
#include "tests/startup/network_machine.h"

#include <X11/keysym.h>

#include <chrono>
#include <filesystem>

#include "tests/support/screen_harness.h"
#include "tests/support/test_support.h"

namespace testing_support {

namespace {

// The multiplayer menu's frame and its buttons' middles (the frame at
// (173, 55); host and join take the places of hot seat and TCP/IP).
constexpr int kMenuX = 173, kMenuY = 55, kMenuWidth = 454, kMenuHeight = 490;
constexpr int kTcpX = kMenuX + 373 + 32, kTcpY = kMenuY + 134 + 24;
constexpr int kHostX = kMenuX + 373 + 32, kHostY = kMenuY + 78 + 24;
constexpr int kJoinX = kMenuX + 373 + 32, kJoinY = kMenuY + 135 + 24;
// The host and join dialogs, centred on the 800 x 600 screen: the fields
// and the OK button.
constexpr int kDialogX = (800 - 232) / 2, kDialogY = (600 - 212) / 2;
constexpr int kFirstFieldX = kDialogX + 17 + 99, kFirstFieldY = kDialogY + 66 + 11;
constexpr int kSecondFieldX = kDialogX + 17 + 99, kSecondFieldY = kDialogY + 115 + 11;
constexpr int kDialogOkX = kDialogX + 26 + 32, kDialogOkY = kDialogY + 143 + 16;
// The selection window: the list's rows (below the sort buttons' lower
// edge, which reaches into the first), the button that shows the list, the
// begin button.
constexpr int kRowsX = 58, kRowsY = 125, kRowsWidth = 314, kRowsHeight = 25 * 18 - 3;
constexpr int kShowListX = 414 + 100, kShowListY = 81 + 10;
constexpr int kBeginX = 414, kBeginY = 535, kBeginWidth = 166, kBeginHeight = 40;
// The lobby's chat panel: the lines above its chat line.
constexpr int kChatX = 417, kChatY = 108, kChatWidth = 313, kChatHeight = 149;

unsigned long keyOf(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned long>(XK_a + (c - 'a'));
  if (c >= '0' && c <= '9') return static_cast<unsigned long>(XK_0 + (c - '0'));
  return XK_period;
}

}  // namespace

networkMachine::networkMachine(const std::string& address, uint16_t port, const char* name,
                               const std::string& onlyMap)
    : address_(address), game_(onlyMap) {
  writePlayerPreferences(game_.home(), name, false);
  writeText(game_.home() + "/.zanthe/valdremoor/userprofile.txt",
            "ipaddress = " + address + "\nnetport = " + std::to_string(port) + "\n");
}

bool networkMachine::openMultiplayerMenu(bool loadGame) {
  game_.toTheGameTypes();
  menusCorner_ = corner();
  std::vector<uint32_t> types = menuFrame();
  if (types.empty()) return false;
  if (loadGame) {
    // Back to the main menu, then its load game: each time the menus' side
    // shows something else.
    game_.typeKey(XK_Escape);
    if (!game_.waitFor([&] { return menuFrame() != types; }, 30, 50)) return false;
    settle(1000);
    const std::vector<uint32_t> main = menuFrame();
    game_.typeKey(XK_l);
    if (!game_.waitFor([&] { return menuFrame() != main; }, 30, 50)) return false;
    settle(1000);
    types = menuFrame();
  }
  game_.typeKey(XK_m);
  if (!game_.waitFor([&] { return menuFrame() != types; }, 30, 50)) return false;
  // The menu has settled once it stays as it is for a look.
  std::vector<uint32_t> seen = menuFrame();
  for (int i = 0; i < 20; ++i) {
    settle(400);
    std::vector<uint32_t> again = menuFrame();
    if (again == seen) return true;
    seen = std::move(again);
  }
  return true;
}

void networkMachine::parkPointer() {
  if (parked_) return;
  // A click's press and release are taken where the pointer is when the
  // program reads them: it stays until a busy program has.
  settle(800);
  game_.movePointer(799, 599);
  settle(300);
  parked_ = true;
}

std::vector<uint32_t> networkMachine::menuFrame() {
  parkPointer();
  return game_.pixels(kMenuX, kMenuY, kMenuWidth, kMenuHeight);
}

bool networkMachine::chooseTcp() {
  const std::vector<uint32_t> before = menuFrame();
  click(kTcpX, kTcpY);
  const bool changed = game_.waitFor([&] { return menuFrame() != before; }, 20, 50);
  settle(600);
  return changed;
}

bool networkMachine::host(const std::string& password) {
  const std::vector<uint32_t> menu = menuFrame();
  click(kHostX, kHostY);
  if (!game_.waitFor([&] { return menuFrame() != menu; }, 20, 50)) return false;
  settle(600);
  click(kFirstFieldX, kFirstFieldY);
  settle(200);
  typeText(password);
  settle(300);
  click(kDialogOkX, kDialogOkY);
  return true;
}

bool networkMachine::join(const std::string& hostAddress, const std::string& password) {
  const std::vector<uint32_t> menu = menuFrame();
  click(kJoinX, kJoinY);
  if (!game_.waitFor([&] { return menuFrame() != menu; }, 20, 50)) return false;
  settle(600);
  click(kFirstFieldX, kFirstFieldY);
  settle(200);
  typeText(hostAddress);
  click(kSecondFieldX, kSecondFieldY);
  settle(200);
  typeText(password);
  settle(300);
  click(kDialogOkX, kDialogOkY);
  return true;
}

std::vector<uint32_t> networkMachine::corner() { return game_.pixels(0, 0, 160, 50); }

bool networkMachine::inLobby() {
  // The selection window covers the whole screen, the menus' background in
  // its top left corner too (which no dialog or notice reaches). Taken as
  // the lobby once that corner and the begin button stop changing.
  const std::vector<uint32_t> look = corner();
  const std::vector<uint32_t> begin = beginButton();
  std::vector<uint32_t> both = look;
  both.insert(both.end(), begin.begin(), begin.end());
  const bool same = !look.empty() && both == lobbyLook_ && look != menusCorner_;
  lobbyLook_ = std::move(both);
  return same && !game_.onTheMap();
}

std::vector<uint32_t> networkMachine::listRows() {
  parkPointer();
  return game_.pixels(kRowsX, kRowsY, kRowsWidth, kRowsHeight);
}

std::vector<uint32_t> networkMachine::beginButton() {
  return game_.pixels(kBeginX, kBeginY, kBeginWidth, kBeginHeight);
}

void networkMachine::click(int x, int y) {
  game_.click(x, y);
  parked_ = false;
}

void networkMachine::clickShowList() { click(kShowListX, kShowListY); }

void networkMachine::clickBegin() { click(kBeginX + kBeginWidth / 2, kBeginY + kBeginHeight / 2); }

std::vector<uint32_t> networkMachine::chatLines() {
  parkPointer();
  return game_.pixels(kChatX, kChatY, kChatWidth, kChatHeight);
}

void networkMachine::sendChatLine(const std::string& text) {
  typeText(text);
  settle(300);
  game_.typeKey(XK_Return);
}

std::string networkMachine::compareChatWithGolden(const std::string& name) {
  return CompareColoursWithGolden(chatLines(), kChatWidth, kChatHeight, name, 0.0);
}

bool networkMachine::turnBegun(int seconds) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::seconds(seconds);
  bool seen = false;
  auto lastMessage = clock::now();
  while (!game_.ended() && clock::now() < deadline) {
    if (game_.messageUp()) {
      seen = true;
      game_.typeKey(XK_Return);
      settle();
      lastMessage = clock::now();
      continue;
    }
    // Another message may follow the one closed; the first may be long in
    // coming while the other machines play.
    if (clock::now() - lastMessage >= std::chrono::seconds(seen ? 4 : 30)) return true;
    game_.waitFor([&] { return game_.messageUp(); }, 1, 100);
  }
  return false;
}

void networkMachine::sayOnTheMap(const std::string& text) {
  game_.typeKey(XK_Tab);
  settle(300);
  sendChatLine(text);
}

std::vector<uint8_t> networkMachine::base() {
  const std::string path = game_.home() + "/.zanthe/valdremoor/data/orig.dat";
  if (!std::filesystem::exists(path)) return {};
  return readBytes(path);
}

void networkMachine::typeText(const std::string& text) {
  // A key at a time: the fields take keys typed faster as one.
  for (char c : text) {
    game_.typeKey(keyOf(c));
    settle(150);
  }
}

}  // namespace testing_support
