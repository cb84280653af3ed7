// The test peer's program: one player of a network session as a process
// of its own, so tests can run a host and clients side by side on loopback
// addresses. net_peer runs it as it is; other test peers add commands and
// notes of the messages they handle (net_peer_program.h).
//
//   net_peer <address> <port> <name>
//
// It binds every socket to its address ("ipaddress") and uses the port as
// the session port ("netport"). The network poll runs on the 30 ms timer
// thread as in the game, and the main loop runs the idle pump and a
// message handler. Commands come one per line on standard input; answers,
// session events ("event <code> <id>"), handled messages ("message <type>
// <colour> <sender> <total> <packed> <crc> <first word>") and chat lines
// ("chat <colour> <text>") go to standard output, one per line. Ids are
// eight hex digits.
//
// Commands:
//   start                       StartNetworkGame and CreateNetworkSession
//   ident <text>                makes the session again with that identifier
//   host [password]             HostNetworkGame
//   hostlimit <n> [password]    hosts with a player limit of n
//   join <address> [password]   JoinNetworkGame
//   connect <address> [password]  asks the session alone to join
//   freeze                      FreezeNetworkSession
//   colour <c> <id>             the network id of colour c's player
//   ownindex <c>                this machine's colour
//   localhuman <0|1>            whether the current player plays here
//   send <id> <type> <size> <compress>   a message of a repeating pattern
//   sendcolour <c> <type> <size>         the same to a colour's player
//   ping <id>                   a 1072 with the tick count
//   remove <id>                 a 1079 naming a player, to everyone
//   ownid | count               the own id, the session's player count
//   advance <ms>                moves the program's clock on (time-outs
//                               come without waiting for them)
//   end | quit                  EndNetworkGame and exit, or exit at once
#include "tests/net/net_peer_program.h"

#include "game/net/net_event_codes.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/net/net_utilities.h"
#include "game/net/sk_linx.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/timing.h"
#include "zanthe/zanthe.h"

#include <SDL.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace net_testing {

namespace {

std::mutex gOutput;
// Added to SDL's ticks by the program's clock; read by the timer thread.
std::atomic<uint32_t> gClockAdvance{0};
int32_t gColourIds[8] = {};
bool gLocalHuman = false;
PeerExtensions gExtensions;

void say(const char* format, ...) {
  std::lock_guard<std::mutex> guard(gOutput);
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::printf("\n");
  std::fflush(stdout);
}

std::string hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

uint32_t parseId(const std::string& text) { return static_cast<uint32_t>(std::stoul(text, nullptr, 16)); }

int printEvent(int32_t userValue, int32_t playerId, int32_t event, int32_t zero) {
  say("event %s %s", NetEventName(event).c_str(), hex(static_cast<uint32_t>(playerId)).c_str());
  return OnNetworkEvent(userValue, playerId, event, zero);
}

// Prints every message it is given, then lets the default handling run.
class PrintingHandler : public CNetMsgHandler {
 public:
  int HandleMessage(netMessagePtr message) override {
    const uint32_t crc = ComputeCrc32(message->payload.data(), message->payload.size());
    std::optional<int32_t> word = ReadNetMessageWord(*message);
    say("message %d %d %s %u %u %s %s", message->type, message->colour,
        hex(static_cast<uint32_t>(message->senderId)).c_str(), message->TotalLength(), message->uncompressedLength,
        hex(crc).c_str(), hex(static_cast<uint32_t>(word.value_or(0))).c_str());
    if (gExtensions.message) gExtensions.message(*message);
    HandleDefaultNetMessage(*this, std::move(message));
    return 1;
  }
};
PrintingHandler gHandler;

// Bytes that compress well.
std::vector<uint8_t> pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>("valdremoor network "[i % 19] + (i / 4096) % 3);
  return bytes;
}

void sendPattern(bool toColour, uint32_t target, int type, size_t size, bool compress) {
  netMessagePtr message = MakeNetMessage(type, pattern(size));
  const uint32_t crc = ComputeCrc32(message->payload.data(), message->payload.size());
  bool sent = toColour ? SendMessageToPlayer(*message, static_cast<int>(target), compress)
                       : SendMessageToNetId(*message, static_cast<int32_t>(target), compress);
  say("sent %d %s", sent ? 1 : 0, hex(crc).c_str());
}

void installHandler() {
  if (gNetMessenger) gNetMessenger->SetHandler(&gHandler);
}

void run(const std::string& line, uint16_t port) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  if (command == "start") {
    gMultiplayerMode = kMultiplayerTcp;
    StartNetworkGame(kMultiplayerTcp, gOwnNetName.c_str());
    say("started %d", CreateNetworkSession() ? 1 : 0);
    installHandler();
  } else if (command == "ident") {
    std::string identifier;
    in >> identifier;
    gNetPlay->Destroy();
    say("ident %d", gNetPlay->CreateTCP(gNetEventCallback, kNetUserValue, identifier.c_str(), port, kNetRingSize,
                                        kMaxNetMessageSize));
  } else if (command == "host") {
    std::string password;
    in >> password;
    say("hosted %d", HostNetworkGame(password.c_str()) ? 1 : 0);
    installHandler();
    say("ownid %s", hex(static_cast<uint32_t>(gOwnNetId.load())).c_str());
  } else if (command == "hostlimit") {
    int limit = 0;
    std::string password;
    in >> limit >> password;
    say("hosted %d", gNetPlay->ConnectAsHost(limit, gOwnNetName.c_str(), password.c_str()) == 0 ? 1 : 0);
    gOwnNetId = static_cast<int32_t>(gNetPlay->GetOwnId());
    say("ownid %s", hex(static_cast<uint32_t>(gOwnNetId.load())).c_str());
  } else if (command == "join") {
    std::string address, password;
    in >> address >> password;
    say("joined %d", JoinNetworkGame(address.c_str(), password.c_str()) ? 1 : 0);
    installHandler();
    say("ownid %s", hex(static_cast<uint32_t>(gOwnNetId.load())).c_str());
  } else if (command == "connect") {
    std::string address, password;
    in >> address >> password;
    say("connect %d", gNetPlay->ConnectAsClient(address.c_str(), gOwnNetName.c_str(), password.c_str(), 20));
  } else if (command == "freeze") {
    FreezeNetworkSession();
    say("frozen");
  } else if (command == "colour") {
    int colour = 0;
    std::string id;
    in >> colour >> id;
    if (colour >= 0 && colour < 8) gColourIds[colour] = static_cast<int32_t>(parseId(id));
    say("colour %d", colour);
  } else if (command == "ownindex") {
    in >> gOwnPlayerIndex;
    say("ownindex %d", gOwnPlayerIndex);
  } else if (command == "localhuman") {
    int flag = 0;
    in >> flag;
    gLocalHuman = flag != 0;
    say("localhuman %d", flag);
  } else if (command == "send" || command == "sendcolour") {
    std::string target;
    int type = 0, compress = 0;
    size_t size = 0;
    in >> target >> type >> size >> compress;
    const bool toColour = command == "sendcolour";
    sendPattern(toColour, toColour ? static_cast<uint32_t>(std::stoi(target)) : parseId(target), type, size,
                compress != 0);
  } else if (command == "ping" || command == "remove") {
    std::string target;
    in >> target;
    const bool ping = command == "ping";
    netMessagePtr message = MakeNetWordMessage(ping ? kNetMsgPing : kNetMsgDestroyPlayer,
                                               ping ? GetTickCount() : static_cast<int32_t>(parseId(target)));
    const int32_t to = ping ? static_cast<int32_t>(parseId(target)) : 0;
    say("sent %d", SendMessageToNetId(*message, to, false) ? 1 : 0);
  } else if (command == "ownid") {
    say("ownid %s", hex(static_cast<uint32_t>(gOwnNetId.load())).c_str());
  } else if (command == "advance") {
    uint32_t ms = 0;
    in >> ms;
    gClockAdvance += ms;
    say("advanced %u", static_cast<unsigned>(ms));
  } else if (command == "count") {
    say("count %d", gNetPlay ? gNetPlay->GetPlayerCount() : -1);
  } else if (command == "end") {
    EndNetworkGame();
    say("ended");
    std::exit(0);
  } else if (command == "quit") {
    std::_Exit(0);
  } else if (!gExtensions.command || !gExtensions.command(command, in)) {
    say("unknown %s", command.c_str());
  }
}

}  // namespace

void PeerSay(const std::string& line) { say("%s", line.c_str()); }

int RunNetPeer(int argc, char** argv, const PeerExtensions& extensions) {
  gExtensions = extensions;
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <address> <port> <name>\n", argc > 0 ? argv[0] : "net_peer");
    return 2;
  }
  const std::string address = argv[1];
  const auto port = static_cast<uint16_t>(std::atoi(argv[2]));
  gOwnNetName = argv[3];

  // The kit's general texts (its home is the test's).
  if (const char* kit = std::getenv("VM_DATAKIT")) setenv("VALDREMOOR_DATA", (std::string(kit) + "/valdremoor").c_str(), 1);
  zanthe_setgamename("valdremoor");
  zanthe_initpaths(argv[0]);
  zanthe_insertconfig("ipaddress", address.c_str());
  zanthe_insertconfig("netport", argv[2]);
  ResourceManager::SetResourcePath("data/");
  if (ResourceManager::OpenArchives(true, true)) LoadGeneralText();

  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SetShellClock({[] { return SDL_GetTicks() + gClockAdvance.load(); }, [](uint32_t ms) { SDL_Delay(ms); }});
  gNetEventCallback = printEvent;
  gNetworkHooks.pollAll = skLinx::PollAll;
  gNetworkHooks.serviceMessages = ServiceNetworkMessages;
  gNetworkHooks.reportJoinRefused = ReportJoinRefused;
  gNetGameHooks.playerNetId = [](int colour) { return colour >= 0 && colour < 8 ? gColourIds[colour] : 0; };
  gNetGameHooks.currentPlayerIsLocalHuman = [] { return gLocalHuman; };
  gNetGameHooks.showChatMessage = [](const char* text, int colour) { say("chat %d %s", colour, text); };
  gInputManager = new inputManager;
  say("ready");

  std::string pending;
  for (;;) {
    pollfd input{0, POLLIN, 0};
    if (poll(&input, 1, 5) > 0) {
      char chunk[1024];
      ssize_t n = read(0, chunk, sizeof chunk);
      if (n <= 0) break;
      pending.append(chunk, static_cast<size_t>(n));
      size_t end;
      while ((end = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        run(line, port);
      }
    }
    PumpIdle();
    YieldToSystem();
    if (gNetMessenger && gNetMessenger->GetHandler() == &gHandler) {
      bool got = true;
      while (got) gHandler.ProcessMessage(false, &got);
    }
  }
  EndNetworkGame();
  return 0;
}

}  // namespace net_testing
