// A test peer that plays one colour of the kit's two-human map "rivals.qzm"
// as a machine of a network game: the game set up as a new game with seed
// 1 on the kit's screen (SDL's dummy driver, a fake clock), the adventure
// map open, the map's network handler taking what the other machine sends.
//
//   adventure_peer <address> <port> <name>
//
// With VM_PEER_MAP set to "hearths.qzm" it plays the three-human "Three
// hearths" instead.
//
// It binds its sockets to the address and uses the port as the session's.
// The network is polled from its loop, which also reads commands, one per
// line, on standard input and answers on standard output:
//
//   host | join <address>   hosts the session, or joins the host there;
//                           answers "ownid <id>" and, once in, "joined"
//   freeze                  the host starts the game: "frozen"
//   players <id0> <id1> [<id2>]
//                           the network ids of colours 0, 1 (and 2):
//                           "players"
//   local <colour>          the colour this machine plays: "local <colour>"
//   where                   "hero <x> <y>", then "mine <index> <x> <y>",
//                           "town <id> <owner> <visitor> <x> <y>", "pile
//                           <x> <y> <subtype>" and "captive <x> <y> <hero>"
//                           for each, and "where done"
//   walk <x> <y>            the local colour's hero walks there with a
//                           click, taking what it reaches: "walked <x> <y>"
//   answer                  the next requester is answered OK: "answering"
//   heroat <id>             "heroat <id> <owner> <x> <y>" of the hero
//   claim <mine>            the local colour claims the mine: "claimed"
//   cast <spell> <x> <y>    the local colour's hero, an expert of every
//                           school with the spell and points for it,
//                           casts the adventure spell, clicking the cell
//                           when it asks for one and the first town of
//                           the portal's list: "cast <x> <y>" where the
//                           hero then stands
//   give <town> <colour>    this machine alone hands the town to the colour
//                           without telling anyone (each machine is told):
//                           "given"
//   hold <resource> <n>     the local colour holds n of the resource: "held"
//   gift <colour> <resource> <amount>
//                           the marketplace's give window's deal: the
//                           current player's resource goes to the colour:
//                           "gave"
//   resources <colour>      "resources <colour> <amount> x 7" as this
//                           machine has them
//   notices                 "notice <text>" for each requester answered
//                           so far, then "notices done"
//   lookout <x> <y>         this machine alone makes the cell a tower that
//                           shows the land around it (kind 58; each
//                           machine is told): "lookout"
//   visit <x> <y>           the local colour's hero visits the cell's
//                           object, its requester answered OK: "visited"
//   seen <colour>           "seen <count>" of the cells the colour sees
//   turn <colour>           the turn passes to the colour (1016): "turn"
//   send <type> <hex>       a message of the type and payload to everyone
//   mark                    a marker (a chat line) to everyone: the other
//                           machine answers
//                           "marker <hash>" once all sent before it came
//   handover                the saved game goes to every other machine (as
//                           at a turn's end, the base kept): "handed <1|0>"
//   base                    "base <crc>" of this machine's "orig.dat", or
//                           "base none"
//   hash                    "hash <hash>" of this machine's state
//   size                    "size <cells>" of the map's side
//   shipyards               "shipyard <x> <y> <owner> <column> <row>" of
//                           each shipyard's gate and launch cell, then
//                           "shipyards done"
//   clearlaunch <x> <y>     this machine alone takes a boat off the launch
//                           cell of the shipyard whose gate is there (each
//                           machine is told): "launch <kind>" of the cell
//   buyboat <x> <y>         the local colour, holding 1000 gold and 10 of
//                           resource 0, buys a boat at the shipyard whose
//                           gate is there: "boats <count>"
//   boatat <x> <y>          "boatat <owner>" of the boat lying there, or
//                           "boatat none"
//   quit                    the loop ends
//
// The hash covers the map's cells and objects, the shroud, where the heroes
// and boats stand and whose they are, and the owners of the mines and of
// the towns with the players' town lists. Refused messages leave their
// lines on standard error.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "game/adventure/adv_net_handler.h"
#include "game/adventure/objects/visit_handlers.h"
#include "game/net/net_event_codes.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/net/net_utilities.h"
#include "game/net/sk_net_play.h"
#include "game/shell/preferences.h"
#include "game/shell/shell_hooks.h"
#include "game/state/game_transfer.h"
#include "game/state/network_play.h"
#include "game/state/saved_game.h"
#include "game/state/turn_globals.h"
#include "game/state/turn_messages.h"
#include "game/town/screens/market_window.h"
#include "game/town/screens/town_gate_window.h"
#include "tests/adventure/kit_game_fixture.h"
#include "tests/net/net_test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

using namespace adventure_testing;

namespace {

// A chat line whose text is this marks the end of what was sent before it.
constexpr const char* kMarkerText = "marker";
constexpr int kMessageChat = 1004;
constexpr int kMessageTurnPasses = 1016;
constexpr int kTowerKind = 58;
constexpr int kShipyard = 87;

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string hex(uint64_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

int eventSaid(int32_t userValue, int32_t playerId, int32_t event, int32_t zero) {
  const int answer = OnNetworkEvent(userValue, playerId, event, zero);
  if (event == kSessionJoined) say("joined");
  return answer;
}

// What the two machines must agree on, as one number.
std::string stateHash(const game& g) {
  ByteWriter bytes;
  g.map.Write(bytes, g.map.size, g.map.twoLevels);
  for (int level = 0; level < g.map.LevelCount(); ++level) {
    for (int y = 0; y < g.map.size; ++y) {
      for (int x = 0; x < g.map.size; ++x) bytes.u16(GetShroudBits(x, y, level));
    }
  }
  // Who stands where, and whose it is.
  auto standing = [&bytes](int which, int owner, const mapOccupant& placement) {
    for (int value : {which, owner, static_cast<int>(placement.x), static_cast<int>(placement.y),
                      static_cast<int>(placement.level)}) {
      bytes.i32(value);
    }
  };
  for (const hero& each : g.heroes) standing(each.id, each.owner, each.placement);
  for (const boat& each : g.boats) standing(each.inUse, each.owner, each.placement);
  for (const mine& each : g.mines) bytes.i8(each.owner);
  for (const town& each : g.towns) bytes.i8(each.owner);
  for (const player& each : g.players) {
    bytes.u8(each.townCount);
    for (int i = 0; i < each.townCount && i < kMaxPlayerTowns; ++i) bytes.u8(each.towns[i]);
  }
  uint64_t hash = 14695981039346656037ull;
  for (uint8_t byte : bytes.data()) hash = (hash ^ byte) * 1099511628211ull;
  return hex(hash, 16);
}

std::vector<uint8_t> bytesOf(const std::string& text) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

bool sendToEveryone(int type, const std::vector<uint8_t>& payload) {
  netMessagePtr message = MakeNetMessage(type, payload);
  return SendMessageToPlayer(*message, kColourEveryone, false);
}

// A saved game's transfer that polls the peer's network itself (the peer
// runs no network timer).
class peerTransferLink : public transferLink {
 public:
  void Pump() override {
    net_testing::PollNetwork();
    ServiceNetworkMessages();
    usleep(500);
  }
};

struct peerNetwork : networkPlay {
  std::unique_ptr<transferLink> NewTransferLink(bool, bool) override { return std::make_unique<peerTransferLink>(); }
};

// The map's handler, which answers a marker with this machine's hash.
class MarkingHandler : public CAdvMgrNetMsgHandler {
 public:
  int HandleMessage(netMessagePtr message) override {
    if (message->type == kMessageChat && ReadNetMessageText(*message) == kMarkerText) {
      say("marker " + stateHash(*gGame));
      return 0;
    }
    return CAdvMgrNetMsgHandler::HandleMessage(std::move(message));
  }
};

class RivalMachine : public KitGame {
 public:
  RivalMachine() : KitGame(peerMap(), peerMap() == std::string("hearths.qzm") ? 3 : 2) {}

  static const char* peerMap() {
    const char* chosen = std::getenv("VM_PEER_MAP");
    return chosen && std::string(chosen) == "hearths.qzm" ? "hearths.qzm" : "rivals.qzm";
  }

  void SetUp() override {
    KitGame::SetUp();
    gNetTurnPlayer = 0;
    SetNetworkPlay(&network_);
    std::strcpy(gPreferences.sentGameName, "RMTaasc.bin");
    std::strcpy(gPreferences.receivedGameName, "RMTaarc.bin");
    std::filesystem::create_directories(zanthe_getpreffile("data"));
  }
  void TearDown() override {
    SetNetworkPlay(nullptr);
    EndNetworkGame();
    gNetGameActive = 0;
    gMoveBroadcast = 0;
    gMultiplayerMode = kMultiplayerSingle;
    gNetEventCallback = OnNetworkEvent;
    gNetGameHooks.playerNetId = nullptr;
    KitGame::TearDown();
  }

  // Runs the commands until "quit" or the end of the input.
  void Serve() {
    std::string pending;
    bool frozen = false;
    for (;;) {
      pollfd input{0, POLLIN, 0};
      if (poll(&input, 1, 5) > 0) {
        char chunk[4096];
        const ssize_t n = read(0, chunk, sizeof chunk);
        if (n <= 0) return;
        pending.append(chunk, static_cast<size_t>(n));
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
          const std::string line = pending.substr(0, end);
          pending.erase(0, end + 1);
          if (!run(line)) return;
        }
      }
      net_testing::PollNetwork();
      if (freezing_ && !frozen && gNetFreezeDone.load()) {
        frozen = true;
        say("frozen");
      }
      ServiceNetworkMessages();
      bool got = true;
      while (got && gNetMessenger) handler_.ProcessMessage(false, &got);
    }
  }

 private:
  void startSession() {
    gMultiplayerMode = kMultiplayerTcp;
    gNetGameActive = 1;
    gNetEventCallback = eventSaid;
    // A message to one colour goes to the machine with its network id.
    gNetGameHooks.playerNetId = [](int colour) -> int32_t {
      return colour >= 0 && colour < kPlayerCount ? gGame->players[colour].netId : 0;
    };
    ASSERT_TRUE(CreateNetworkSession());
    gNetMessenger->SetHandler(&handler_);
  }

  bool run(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "host") {
      startSession();
      EXPECT_EQ(gNetPlay->ConnectAsHost(kNetPlayerLimit, "Host", "secret"), 0);
      gOwnNetId = static_cast<int32_t>(gNetPlay->GetOwnId());
      say("ownid " + hex(static_cast<uint32_t>(gOwnNetId.load()), 8));
    } else if (command == "join") {
      std::string address;
      in >> address;
      startSession();
      gNetJoinState = kNetWaiting;
      EXPECT_EQ(gNetPlay->ConnectAsClient(address.c_str(), "Rival", "secret", 20), 0);
    } else if (command == "ownid") {
      say("ownid " + hex(static_cast<uint32_t>(gOwnNetId.load()), 8));
    } else if (command == "freeze") {
      gNetFreezeDone = false;
      freezing_ = gNetPlay && gNetPlay->Freeze() == 0;
    } else if (command == "players") {
      std::string id;
      for (int colour = 0; colour < kPlayerCount && in >> id; ++colour) {
        g().players[colour].netId = static_cast<int32_t>(std::stoul(id, nullptr, 16));
      }
      say("players");
    } else if (command == "local") {
      int colour = 0;
      in >> colour;
      for (int i = 0; i < kPlayerCount; ++i) {
        if (g().players[i].IsHuman()) g().players[i].playsHere = i == colour ? 1 : 0;
      }
      gOwnPlayerIndex = colour;
      // Only the machine whose player acts tells the others what changes.
      gMoveBroadcast = colour == gNetTurnPlayer ? 1 : 0;
      say("local " + std::to_string(colour));
    } else if (command == "where") {
      describe();
    } else if (command == "walk") {
      int x = 0, y = 0;
      in >> x >> y;
      walkTo(mapPoint::Pack(x, y, 0));
      say("walked " + std::to_string(visitor->placement.x) + " " + std::to_string(visitor->placement.y));
    } else if (command == "answer") {
      answer();
      say("answering");
    } else if (command == "heroat") {
      int id = -1;
      in >> id;
      if (IsValidHeroId(id)) {
        const hero& each = g().heroes[id];
        say("heroat " + std::to_string(id) + " " + std::to_string(each.owner) + " " +
            std::to_string(each.placement.x) + " " + std::to_string(each.placement.y));
      } else {
        say("heroat none");
      }
    } else if (command == "claim") {
      int index = 0;
      in >> index;
      g().SetMineOwner(index, gOwnPlayerIndex, 1);
      say("claimed");
    } else if (command == "cast") {
      int spell = 0, x = -1, y = -1;
      in >> spell >> x >> y;
      castSpell(spell, x, y);
      say("cast " + std::to_string(visitor->placement.x) + " " + std::to_string(visitor->placement.y));
    } else if (command == "give") {
      int index = 0, colour = 0;
      in >> index >> colour;
      if (index >= 0 && static_cast<size_t>(index) < g().towns.size()) g().SetTownOwner(index, colour, true, false);
      say("given");
    } else if (command == "hold") {
      int resource = 0, amount = 0;
      in >> resource >> amount;
      if (resource >= 0 && resource < kResourceCount) g().players[gOwnPlayerIndex].resources[resource] = amount;
      say("held");
    } else if (command == "gift") {
      int colour = 0, resource = 0, amount = 0;
      in >> colour >> resource >> amount;
      MarketGiveDeal(colour, resource, amount);
      say("gave");
    } else if (command == "resources") {
      int colour = 0;
      in >> colour;
      std::string line = "resources " + std::to_string(colour);
      if (colour >= 0 && colour < kPlayerCount) {
        for (int32_t amount : g().players[colour].resources) line += " " + std::to_string(amount);
      }
      say(line);
    } else if (command == "notices") {
      for (const std::string& text : texts()) say("notice " + text);
      say("notices done");
    } else if (command == "lookout") {
      int x = 0, y = 0;
      in >> x >> y;
      if (mapCell* cell = g().map.CellAt(x, y, 0)) cell->kind = kTowerKind;
      say("lookout");
    } else if (command == "visit") {
      int x = 0, y = 0;
      in >> x >> y;
      if (mapCell* cell = g().map.CellAt(x, y, 0)) {
        answer();
        VisitObject(*manager, *visitor, cell, mapPoint::Pack(x, y, 0), true);
      }
      say("visited");
    } else if (command == "seen") {
      int colour = 0;
      in >> colour;
      int count = 0;
      for (int level = 0; level < g().map.LevelCount(); ++level) {
        for (int y = 0; y < g().map.size; ++y) {
          for (int x = 0; x < g().map.size; ++x) count += (GetShroudBits(x, y, level) >> (colour & 7)) & 1;
        }
      }
      say("seen " + std::to_string(count));
    } else if (command == "turn") {
      int colour = 0;
      in >> colour;
      ByteWriter payload;
      payload.i32(colour);
      sendToEveryone(kMessageTurnPasses, payload.data());
      gNetTurnPlayer = colour;
      gMoveBroadcast = colour == gOwnPlayerIndex ? 1 : 0;
      say("turn");
    } else if (command == "send") {
      int type = 0;
      std::string payload;
      in >> type >> payload;
      say(std::string("sent ") + (sendToEveryone(type, bytesOf(payload)) ? "1" : "0"));
    } else if (command == "mark") {
      const std::string text = kMarkerText;
      sendToEveryone(kMessageChat, std::vector<uint8_t>(text.c_str(), text.c_str() + text.size() + 1));
    } else if (command == "handover") {
      say(std::string("handed ") + (g().SendSavedGame(kColourEveryone, false, true, true) ? "1" : "0"));
    } else if (command == "base") {
      std::vector<uint8_t> base;
      if (readWholeFile(zanthe_getpreffile("data/orig.dat"), base, kMaxSavedGameBytes)) {
        say("base " + hex(ComputeCrc32(base.data(), base.size()), 8));
      } else {
        say("base none");
      }
    } else if (command == "hash") {
      // The current hero stands on the map again, as the other machine
      // shows it.
      manager->PutCurrentHeroOnMap(false, false);
      say("hash " + stateHash(g()));
    } else if (command == "size") {
      say("size " + std::to_string(g().map.size));
    } else if (command == "quit") {
      return false;
    } else if (!runHarbour(command, in)) {
      say("unknown " + command);
    }
    return true;
  }

  // The shipyards' and boats' commands; false for a command of no one's.
  bool runHarbour(const std::string& command, std::istringstream& in) {
    if (command == "shipyards") {
      for (int y = 0; y < g().map.size; ++y) {
        for (int x = 0; x < g().map.size; ++x) {
          const mapCell& cell = *g().map.CellAt(x, y, 0);
          if (cell.kind != kShipyard || !cell.HasFlag(kCellEntrance)) continue;
          say("shipyard " + std::to_string(x) + " " + std::to_string(y) + " " +
              std::to_string(static_cast<int8_t>(cell.value & 0xFF)) + " " + std::to_string((cell.value >> 8) & 0xFF) +
              " " + std::to_string((cell.value >> 16) & 0xFF));
        }
      }
      say("shipyards done");
      return true;
    }
    if (command != "clearlaunch" && command != "buyboat" && command != "boatat") return false;
    int x = -1, y = -1;
    in >> x >> y;
    mapCell* cell = g().map.CellAt(x, y, 0);
    if (command == "boatat") {
      if (cell && cell->kind == kObjectBoat && cell->value < g().boats.size()) {
        say("boatat " + std::to_string(g().boats[cell->value].owner));
      } else {
        say("boatat none");
      }
      return true;
    }
    mapCell* launch =
        cell && cell->kind == kShipyard ? g().map.CellAt((cell->value >> 8) & 0xFF, (cell->value >> 16) & 0xFF, 0)
                                        : nullptr;
    if (command == "clearlaunch") {
      if (launch && launch->kind == kObjectBoat && launch->value < g().boats.size()) {
        boat& lying = g().boats[launch->value];
        lying.placement.RemoveFromMap();
        lying.inUse = 0;
      }
      say("launch " + std::to_string(launch ? launch->kind : -1));
      return true;
    }
    if (cell) {
      g().players[gOwnPlayerIndex].resources[6] = 1000;
      g().players[gOwnPlayerIndex].resources[0] = 10;
      // The shipyard's window is answered with Buy (its key).
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
      VisitShipyard(*manager, *visitor, cell, mapPoint::Pack(x, y, 0), true);
    }
    say("boats " + std::to_string(g().CountBoats()));
    return true;
  }

  void castSpell(int spell, int x, int y) {
    if (spell < 0 || spell > 9) return;
    visitor->castable[spell] = 1;
    visitor->spellPoints = 200;
    visitor->movementLeft = std::max(visitor->movementLeft, 1000);
    for (int skill = 14; skill <= 17; ++skill) visitor->skillLevel[skill] = 3;
    if (x >= 0 && y >= 0) {
      screen.Then([this, x, y] {
        const int px = 8 + (x - manager->viewPos.x()) * 32 + 16, py = 8 + (y - manager->viewPos.y()) * 32 + 16;
        screen.MoveTo(px, py);
        screen.Click(px, py);
      });
    }
    if (spell == 9) {
      // The expert's portal lists the team's free towns: the first, then OK.
      screen.Then([] {
        // The row pressed as the window's list takes it.
        uiEvent press{};
        press.type = kEventCommand;
        press.subtype = kCommandPressed;
        press.itemId = kGateFirstRow + 0;
        if (gTownGateWindow) gTownGateWindow->HandleMessage(&press);
      });
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    }
    manager->CastAdventureSpell(spell);
  }

  void describe() {
    say("hero " + std::to_string(visitor->placement.x) + " " + std::to_string(visitor->placement.y));
    for (size_t i = 0; i < g().mines.size(); ++i) {
      say("mine " + std::to_string(i) + " " + std::to_string(g().mines[i].x) + " " + std::to_string(g().mines[i].y));
    }
    for (const town& each : g().towns) {
      say("town " + std::to_string(each.id) + " " + std::to_string(each.owner) + " " +
          std::to_string(each.visitingHero) + " " + std::to_string(each.x) + " " + std::to_string(each.y));
    }
    for (int y = 0; y < g().map.size; ++y) {
      for (int x = 0; x < g().map.size; ++x) {
        const mapCell& cell = *g().map.CellAt(x, y, 0);
        if (cell.kind == 79 && cell.HasFlag(kCellEntrance)) {
          say("pile " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(cell.subtype));
        }
        if (cell.kind == 62 && cell.HasFlag(kCellEntrance)) {
          say("captive " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(cell.value));
        }
      }
    }
    say("where done");
  }

  MarkingHandler handler_;
  peerNetwork network_;
  bool freezing_ = false;
};

TEST_F(RivalMachine, Serves) {
  const std::vector<std::string> args = testing::internal::GetArgvs();
  ASSERT_GE(args.size(), 4u) << "usage: adventure_peer <address> <port> <name>";
  zanthe_insertconfig("ipaddress", args[1].c_str());
  zanthe_insertconfig("netport", args[2].c_str());
  gOwnNetName = args[3];
  say("ready");
  Serve();
}

}  // namespace
