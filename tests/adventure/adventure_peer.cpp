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
//   turn <colour>           the turn passes to the colour on this machine,
//                           which tells everyone (1016): "turn"
//   send <type> <hex>       a message of the type and payload to everyone
//   mark                    a marker (a chat line) to everyone: the other
//                           machine answers
//                           "marker <hash>" once all sent before it came
//   keep                    the game the last transfer brought is kept
//                           aside: "kept <1|0>"
//   replay                  the kept game is loaded and handed over to
//                           every other machine as at a turn's end:
//                           "replayed <1|0>"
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
//   play                    the game's own turn flow runs from the loop:
//                           the map's main step each time round (a
//                           computer's turn this machine plays is played
//                           and ended there), requesters answered OK,
//                           battles fought on this machine's battle
//                           screen with the computer choosing for its
//                           humans: "playing". From then on each change of
//                           the player whose turn it is, or of the day,
//                           says "begins <colour> <day> <hash> <base>",
//                           each battle fought here "battle <outcome>
//                           <steps> <digest> <shown|hidden>" followed by
//                           "grid <steps> <first fault>" (the steps at
//                           which a hex a stack covers did not name it or
//                           the pointer over the middle of its hex found
//                           another; "fine" for no fault) and
//                           "record <actions> <hash> <spells> <armies>"
//                           (the actions this machine took or was sent,
//                           in order, with their seeds; how many were the
//                           heroes' spells; both armies after it as
//                           type:count slots), and the end of the game
//                           "over <result>"
//   end                     the local colour's turn ends as with the
//                           end-turn button: "ended"
//   quick <0|1>             the local colour's quick-combat choice, told
//                           to everyone (1009): "quick"
//   computer <0|1>          the program's computer player chooses for the
//                           humans' automatic combat and plays the
//                           computer colours' turns, casting the hero's
//                           spells in battle when 1:
//                           "computer"
//   book <colour> <spell>...
//                           this machine's copy of the colour's first hero
//                           wears the spell book with the spells and has
//                           200 spell points: "book <hero id>"
//   army <colour>           this machine's copies of the colour's heroes
//                           lead a shooter, a flier, a two-hex walker, a
//                           two-hex flier and a walker: "army <heroes>"
//   heroes                  "onmap <id> <owner> <x> <y>" for each hero of a
//                           player on the map, then "onmap done"
//   state                   "state <current> <turn's colour> <day> <game
//                           over> <result> <host>"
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
#include "game/ai/ai_player.h"
#include "game/ai/computer_services.h"
#include "game/adventure/map_battle.h"
#include "game/combat/battle_action_recorder.h"
#include "game/combat/battle_message.h"
#include "game/combat/battle_net_messages.h"
#include "game/combat/combat_manager.h"
#include "game/combat/combat_results_window.h"
#include "game/heroes/creature_table.h"
#include "game/net/sk_linx.h"
#include "game/shell/input_manager.h"
#include "game/state/game_end_state.h"
#include "game/state/player_drop.h"
#include "game/state/turn_timer.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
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
#include "game/shell/termination.h"
#include "game/state/game_transfer.h"
#include "game/state/network_play.h"
#include "game/state/saved_game.h"
#include "game/state/turn_state.h"
#include "game/state/turn_messages.h"
#include "game/town/screens/market_window.h"
#include "game/town/screens/town_gate_window.h"
#include "tests/adventure/kit_game_fixture.h"
#include "tests/net/net_test_support.h"
#include "tests/support/screen_harness.h"
#include "zanthe/byte_io.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define VM_HAS_LEAK_CHECK 1
#endif
#endif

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

// The actions of the battle being fought: each sent to the other machine
// or come from it, as kind, a, b, c and seed, in the order they were.
struct battleRecord {
  bool on = false;
  std::vector<std::vector<int32_t>> actions;
  void Add(const combatAction& action, int32_t seed) {
    if (on) actions.push_back({action.kind, action.a, action.b, action.c, seed});
  }
};
battleRecord gBattleRecord;

// Records each action this machine carries out and sends, with its seed.
// The program seeds each action from the clock; here the seeds are fixed,
// counted from the battle's first action, so that a battle plays alike on
// every run however busy the machine is.
struct peerActionRecorder : battleActionRecorder {
  int32_t Record(const combatAction& action, int32_t) override {
    const int32_t seed = 7919 * static_cast<int32_t>(gBattleRecord.actions.size() + 1);
    gBattleRecord.Add(action, seed);
    return seed;
  }
};

// The network's service as the program's, recording each battle action as
// it arrives: the battle may take it in the same call that brought it
// (its idle pump services the network), so it is read here, before any
// part of the battle can take it off the queue.
void serviceAndRecord() {
  std::vector<netMessagePtr> held;
  auto takeAll = [&held](bool record) {
    for (size_t left = gNetMessenger ? gNetMessenger->QueuedCount() : 0; left > 0; --left) {
      netMessagePtr message = gNetMessenger->NextMessage(true);
      if (!message) continue;
      if (record && message->type == battleMessage::kAction && message->TotalLength() == kBattleActionLength) {
        ByteReader reader(message->payload);
        combatAction action;
        action.kind = reader.i32();
        action.a = reader.i32();
        action.b = reader.i32();
        action.c = reader.i32();
        gBattleRecord.Add(action, reader.i32());
      }
      held.push_back(std::move(message));
    }
  };
  takeAll(false);
  ServiceNetworkMessages();
  takeAll(true);
  if (gNetMessenger && !held.empty()) gNetMessenger->PutBack(std::move(held));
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

// The network game's parts above the model as the program has them: the
// transfer polled here (a battle between two machines' humans sends its
// actions itself).
struct peerNetwork : networkPlay {
  std::unique_ptr<transferLink> NewTransferLink(bool, bool) override { return std::make_unique<peerTransferLink>(); }
};

// The map's handler, which answers a marker with this machine's hash.
class MarkingHandler : public CAdvMgrNetMsgHandler {
 public:
  int HandleMessage(netMessagePtr message) override {
    if (message->type == kMessageChat && ReadNetMessageText(*message) == kMarkerText) {
      // The current hero stands on the map, as the hash command has it.
      if (gAdvManager) gAdvManager->PutCurrentHeroOnMap(false, false);
      say("marker " + stateHash(*gGame));
      return 0;
    }
    return CAdvMgrNetMsgHandler::HandleMessage(std::move(message));
  }
};

// The calls of the turn flow that the program's map answers (a turn's
// start after a load, the hero chosen for a new turn); the rest as the
// walking tests have them.
class PeerGameEvents : public PathFinderStepCosts {
 public:
  void ResumeTurnAfterLoad() override {
    if (gAdvManager) gAdvManager->ResumeTurnAfterLoad();
  }
  void SelectForNewTurn() override {
    if (gAdvManager) gAdvManager->SelectForNewTurn();
  }
  void SetCurrentHero(int heroId) override {
    if (gAdvManager) gAdvManager->SetCurrentHero(heroId, false, false, true);
  }
  void ClearAdventureCurrentHero() override {
    if (!gAdvManager) return;
    gAdvManager->PutCurrentHeroOnMap(false, false);
    gAdvManager->ForgetCurrentHero();
  }
  void PutCurrentHeroOnMap() override {
    if (gAdvManager) gAdvManager->PutCurrentHeroOnMap(false, false);
  }
};

// A number for where a battle stands: the round, the side and stack
// whose turn it is, and each stack's creature, count, hex and damage.
uint64_t battleDigest(const combatManager& battle) {
  ByteWriter bytes;
  bytes.i32(battle.roundCounter);
  bytes.i32(battle.activeSide);
  bytes.i32(battle.activeStackIndex);
  for (const auto& side : battle.stacks) {
    for (const combatStack& stack : side) {
      bytes.i32(stack.creatureType);
      bytes.i32(stack.count);
      bytes.i32(stack.hex);
      bytes.i32(stack.damageOnTop);
    }
  }
  uint64_t hash = 14695981039346656037ull;
  for (uint8_t byte : bytes.data()) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// The first place where the battle's hex grid disagrees with a stack: a
// hex the stack covers that does not name it, or the hex under the middle
// of the stack's hex on the screen that is not that hex. Empty when none.
std::string gridFault(combatManager& battle) {
  for (int side = 0; side < kCombatSides; ++side) {
    for (int i = 0; i < battle.stackCount[side]; ++i) {
      combatStack& stack = battle.stacks[side][i];
      if (!stack.IsInBattle() || !IsValidHex(stack.hex)) continue;
      for (const int cell : {stack.hex, stack.GetSecondHex()}) {
        const combatStack* named = IsValidHex(cell) ? battle.hexes[cell].GetStack() : nullptr;
        if (named != &stack) {
          return std::to_string(side) + ":" + std::to_string(i) + "@" + std::to_string(cell) + "/" +
                 std::to_string(stack.hex) + "=" +
                 (named ? std::to_string(named->side) + ":" + std::to_string(named->index) : std::string("none"));
        }
      }
      const combatHex& drawn = battle.hexes[stack.hex];
      if (battle.HexFromScreenPoint(drawn.x, drawn.middle - 10) != stack.hex) {
        return std::to_string(side) + ":" + std::to_string(i) + " pointer " +
               std::to_string(battle.HexFromScreenPoint(drawn.x, drawn.middle - 10)) + "/" + std::to_string(stack.hex);
      }
    }
  }
  return "";
}

// The battle screen in place of the map, as the program runs it; the
// computer chooses for the human sides of this machine (auto combat).
class PeerMapScreens : public TestMapScreens {
 public:
  bool RunBattle(const mapBattleSetup& setup, mapBattleResult& result) override {
    combatManager battle;
    combatManager* saved = gCombatManager;
    gCombatManager = &battle;
    battle.SetupBattle(setup.position, setup.attacker, setup.attackingArmy, setup.defendingPlayer,
                       setup.defendingTown, setup.defender, setup.defendingArmy, setup.x, setup.y,
                       setup.isBankBattle);
    gBattleRecord = battleRecord{};
    gBattleRecord.on = true;
    // Only a battle between two machines' humans sends its actions; any
    // other battle keeps its rolls as they come.
    if (battle.IsTwoHumanNetworkBattle() && !battle.IsBattleHidden()) battle.actionRecorder = std::make_unique<peerActionRecorder>();
    battle.Open(-1);
    battle.autoCombat = 1;
    // Each change of the battle's state is one step of the record both
    // machines must share: its count and a hash over the states in order.
    uint64_t last = battleDigest(battle), record = last;
    int steps = 0;
    std::string fault = gridFault(battle);
    int faultSteps = fault.empty() ? 0 : 1;
    // Far more calls than any battle of the map takes; each takes at most
    // one action or message.
    for (int call = 0; call < 2000000; ++call) {
      net_testing::PollNetwork();
      serviceAndRecord();
      uiEvent event{};
      const bool over = battle.Main(&event) == kEventAct;
      const uint64_t now = battleDigest(battle);
      if (!over) {
        const std::string here = gridFault(battle);
        if (!here.empty()) {
          if (fault.empty()) fault = here;
          ++faultSteps;
        }
      }
      if (now != last) {
        last = now;
        record = (record ^ now) * 1099511628211ull;
        ++steps;
      }
      if (over) break;
    }
    battle.Close();
    gCombatManager = saved;
    result.outcome = battle.outcome;
    result.gainedCount = battle.raisedCount;
    result.gainedType = battle.raisedType;
    say("battle " + std::to_string(result.outcome) + " " + std::to_string(steps) + " " + hex(record, 16) + " " +
        (battle.IsBattleHidden() ? "hidden" : "shown"));
    say("grid " + std::to_string(faultSteps) + " " + (fault.empty() ? "fine" : fault));
    gBattleRecord.on = false;
    uint64_t actions = 14695981039346656037ull;
    int spells = 0;
    for (const std::vector<int32_t>& action : gBattleRecord.actions) {
      spells += action[0] == kActionHeroSpell;
      for (const int32_t value : action) actions = (actions ^ static_cast<uint32_t>(value)) * 1099511628211ull;
    }
    std::string armies;
    for (const armyGroup* army : {setup.attackingArmy, setup.defendingArmy}) {
      armies += armies.empty() ? "" : "/";
      for (int slot = 0; army && slot < armyGroup::kSlots; ++slot) {
        armies += (slot ? "," : "") + std::to_string(army->type[slot]) + ":" + std::to_string(army->count[slot]);
      }
    }
    say("record " + std::to_string(gBattleRecord.actions.size()) + " " + hex(actions, 16) + " " +
        std::to_string(spells) + " " + armies);
    return true;
  }
};

// The game's network hooks as the program sets them, so that the waits and
// requesters of a played game poll the network themselves.
void connectNetwork() {
  gNetworkHooks.pollAll = skLinx::PollAll;
  gNetworkHooks.serviceMessages = serviceAndRecord;
  gNetGameHooks.currentPlayerIsLocalHuman = [] { return gTurn.IsLocalHumanTurn(); };
  gNetGameHooks.gameOver = [] { return gGameEnd.over != 0; };
  gNetGameHooks.handleNewHost = HandleNewHost;
}

void disconnectNetwork() {
  gNetworkHooks.pollAll = nullptr;
  gNetworkHooks.serviceMessages = nullptr;
  gNetGameHooks.currentPlayerIsLocalHuman = nullptr;
  gNetGameHooks.gameOver = nullptr;
  gNetGameHooks.handleNewHost = nullptr;
}

class RivalMachine;
RivalMachine* gMachine = nullptr;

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
    gMachine = this;
  }
  void TearDown() override {
    if (computer_) {
      DisconnectComputerPlayer();
      gAIPlayer = nullptr;
    }
    if (playing_) {
      inputManager::SetEventSource([](uiEvent& event) { return gMachine->screen.NextScripted(event); });
      disconnectNetwork();
      SetGameEvents(&stepCosts_);
      SetMapScreens(nullptr);
    }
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
      if (playing_) playStep();
    }
  }

  // The map's main step, as the program's dispatch loop runs it when no
  // input comes, and what changed said.
  void playStep() {
    if (!gGameEnd.over && gTurn.currentPlayer) {
      uiEvent none{};
      manager->Main(&none);
    }
    reportTurn();
  }

  void reportTurn() {
    if (gGameEnd.over) {
      if (!overSaid_) say("over " + std::to_string(gGameEnd.result));
      overSaid_ = true;
      return;
    }
    const int day = (g().month - 1) * 28 + (g().week - 1) * 7 + g().day;
    if (gTurn.currentPlayerIndex == shownPlayer_ && day == shownDay_) return;
    shownPlayer_ = gTurn.currentPlayerIndex;
    shownDay_ = day;
    say("begins " + std::to_string(gTurn.currentPlayerIndex) + " " + std::to_string(day) + " " + currentHash() + " " +
        baseCrc());
  }

  std::string currentHash() {
    manager->PutCurrentHeroOnMap(false, false);
    return stateHash(g());
  }

  static std::string baseCrc() {
    std::vector<uint8_t> base;
    if (!readWholeFile(zanthe_getpreffile("data/orig.dat"), base, kMaxSavedGameBytes)) return "none";
    return hex(ComputeCrc32(base.data(), base.size()), 8);
  }

  // Requesters of a played game are answered OK as they come.
  static bool answeringSource(uiEvent& event) {
    testing_support::ScreenHarness& screen = gMachine->screen;
    if (screen.NextScripted(event)) return true;
    heroWindow* top = gWindowManager ? gWindowManager->GetTopWindow() : nullptr;
    if (!GetRequesterWindow() && !dynamic_cast<TCombatResultsWindow*>(top)) return false;
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
    return screen.NextScripted(event);
  }

  void startPlaying() {
    playing_ = true;
    connectNetwork();
    SetGameEvents(&events_);
    SetMapScreens(&screens_);
    LoadCreatureAnimations();
    gPreferences.autoCombatCreatures = 1;
    gPreferences.autoCombatSpells = castsOnAutomatic_ ? 1 : 0;
    inputManager::SetEventSource(answeringSource);
    // Time moves as the program reads it, so that waits and the network's
    // service come round.
    testing_support::ScreenHarness::SetTickStep(1);
    reportTurn();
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
      // In a played game the turn's start chose the hero: the local
      // colour's own walks.
      if (playing_ && visitor->owner == gOwnPlayerIndex) manager->SetCurrentHero(heroId, false, false, true);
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
      if (colour >= 0 && colour < kPlayerCount) g().SetCurrentPlayer(colour);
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
    } else if (command == "keep") {
      // The game the last transfer brought, kept aside.
      std::error_code ignored;
      std::filesystem::copy_file(zanthe_getpreffile("data/rmtaarc.bin"), zanthe_getpreffile("data/rmtkept.bin"),
                                 std::filesystem::copy_options::overwrite_existing, ignored);
      say(std::string("kept ") + (ignored ? "0" : "1"));
    } else if (command == "replay") {
      // The kept game, handed over again as this machine's own.
      const bool loaded = g().LoadGame("rmtkept.bin", false);
      say(std::string("replayed ") +
          (loaded && g().SendSavedGame(kColourEveryone, {.inGame = true, .keepBase = true}) ? "1" : "0"));
    } else if (command == "handover") {
      say(std::string("handed ") +
          (g().SendSavedGame(kColourEveryone, {.inGame = true, .keepBase = true}) ? "1" : "0"));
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
    } else if (command == "play") {
      startPlaying();
      say("playing");
    } else if (command == "end") {
      if (gTurn.IsLocalHumanTurn() && !gGameEnd.over) {
        g().EndPlayerTurn();
      }
      say("ended");
    } else if (command == "quick") {
      int value = 0;
      in >> value;
      gPreferences.quickCombat = value;
      if (gOwnPlayerIndex >= 0 && gOwnPlayerIndex < kPlayerCount) g().players[gOwnPlayerIndex].quickCombat = value;
      netMessagePtr choice = MakeQuickCombatMessage(value);
      SendMessageToPlayer(*choice, kColourEveryone, false);
      say("quick");
    } else if (command == "computer") {
      int spells = 0;
      in >> spells;
      if (!computer_) {
        // The program's computer player, as the program starts it.
        gAIPlayer = &aiTurns_;
        ConnectComputerPlayer();
      }
      computer_ = true;
      castsOnAutomatic_ = spells != 0;
      gPreferences.autoCombatSpells = castsOnAutomatic_ ? 1 : 0;
      say("computer");
    } else if (command == "book") {
      int colour = -1, spell = -1;
      in >> colour;
      hero* first = nullptr;
      for (hero& each : g().heroes) {
        if (each.owner == colour && each.placement.x >= 0) {
          first = &each;
          break;
        }
      }
      if (first) {
        first->doll[hero::kSpellBookSlot].id = 0;
        while (in >> spell) {
          if (spell < 0 || spell >= hero::kSpells) continue;
          first->spellBook[spell] = 1;
          first->castable[spell] = 1;
        }
        first->spellPoints = 200;
      }
      say("book " + std::to_string(first ? first->id : -1));
    } else if (command == "army") {
      int colour = -1;
      in >> colour;
      // A shooter, a flier, a two-hex walker, a two-hex flier and a plain
      // walker of the kit's table, each the first of its kind.
      auto first = [](uint32_t want, uint32_t avoid) {
        for (int type = 0; type < kCreatureCount; ++type) {
          const creatureTraits* traits = GetCreatureTraits(type);
          if (traits && (traits->flags & want) == want && !(traits->flags & avoid)) return type;
        }
        return -1;
      };
      const uint32_t machine = kCreatureWarMachine;
      const int kinds[] = {first(kCreatureShoots, kCreatureTwoHexes | machine),
                           first(kCreatureFlies, kCreatureTwoHexes | kCreatureShoots | machine),
                           first(kCreatureTwoHexes, kCreatureFlies | kCreatureShoots | machine),
                           first(kCreatureTwoHexes | kCreatureFlies, kCreatureShoots | machine),
                           first(0, kCreatureTwoHexes | kCreatureFlies | kCreatureShoots | machine)};
      int heroes = 0;
      for (hero& each : g().heroes) {
        if (each.owner != colour || each.placement.x < 0) continue;
        each.army.Clear();
        for (int slot = 0; slot < 5; ++slot) {
          if (kinds[slot] >= 0) each.army.Add(kinds[slot], 40 - 5 * slot, slot);
        }
        ++heroes;
      }
      say("army " + std::to_string(heroes));
    } else if (command == "heroes") {
      for (const hero& each : g().heroes) {
        if (each.owner < 0 || each.owner >= kPlayerCount || each.placement.x < 0) continue;
        say("onmap " + std::to_string(each.id) + " " + std::to_string(each.owner) + " " +
            std::to_string(each.placement.x) + " " + std::to_string(each.placement.y));
      }
      say("onmap done");
    } else if (command == "state") {
      const int day = (g().month - 1) * 28 + (g().week - 1) * 7 + g().day;
      say("state " + std::to_string(gTurn.currentPlayerIndex) + " " + std::to_string(gNetTurnPlayer) + " " +
          std::to_string(day) + " " + std::to_string(gGameEnd.over) + " " + std::to_string(gGameEnd.result) + " " +
          (gNetMessenger && gNetMessenger->IsHost() ? "1" : "0"));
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
  bool playing_ = false;
  bool computer_ = false;
  aiPlayer aiTurns_;
  bool castsOnAutomatic_ = false;
  bool overSaid_ = false;
  int shownPlayer_ = -2;
  int shownDay_ = -1;
  PeerGameEvents events_;
  PeerMapScreens screens_;
};

// The sanitizer build's leak check, run now rather than at exit.
void checkLeaksNow() {
#ifdef VM_HAS_LEAK_CHECK
  __lsan_do_leak_check();
#endif
}

TEST_F(RivalMachine, Serves) {
  const std::vector<std::string> args = testing::internal::GetArgvs();
  ASSERT_GE(args.size(), 4u) << "usage: adventure_peer <address> <port> <name>";
  zanthe_insertconfig("ipaddress", args[1].c_str());
  zanthe_insertconfig("netport", args[2].c_str());
  gOwnNetName = args[3];
  // A machine sent away from the game ends as the program does, through
  // TerminateGame. This test's world lives on its stack, which that exit
  // never unwinds, while the static lists that also reach it are taken
  // down before the leak check at exit: the check runs before the exit
  // instead, with the world still in reach.
  SetShutdownRoutine(checkLeaksNow);
  say("ready");
  Serve();
}

}  // namespace
