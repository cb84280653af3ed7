// Session management and the game's sending and receiving of messages.
#include "game/net/net_session.h"

#include "game/net/busy_pointer_guard.h"
#include "game/net/chat_log.h"
#include "game/net/net_event_codes.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_notice.h"
#include "game/net/sk_linx.h"
#include "game/resources/text_tables.h"
#include "game/shell/idle_pump.h"
#include "game/shell/preferences.h"
#include "game/shell/termination.h"
#include "game/shell/timing.h"
#include "zanthe/zanthe.h"

#include <cstring>
#include <mutex>
#include <string>

// Takes a network game from session creation to teardown and passes messages between the game and
// the messenger. CreateNetworkSession must succeed and StartNetworkGame must store the player's
// name before HostNetworkGame or JoinNetworkGame, which send that name. Those two start a
// connection and then pump events on the main thread until OnNetworkEvent, running on the timer
// thread, sets an atomic state. The same flags carry refusals and removals back to the main
// thread, where notices are shown. EndNetworkGame undoes everything, and the sending and receiving
// calls do nothing once gNetGameActive is clear.
skNetPlay* gNetPlay = nullptr;
netMessenger* gNetMessenger = nullptr;
skNetPlay::EventCallback gNetEventCallback = OnNetworkEvent;
int gNetModeArg = 0;
std::atomic<bool> gJoinRefused{false};
std::atomic<int> gNetJoinState{kNetWaiting};
std::atomic<int> gNetHostState{kNetWaiting};
std::atomic<bool> gNetFreezeDone{false};
// Another machine sent this one away from the running game (on the
// network timer; told on the main thread).
std::atomic<bool> gSentAwayFromGame{false};
int gLastStillPlayingTick = 0;

namespace {
constexpr const char* kHostFailure = "A problem was encountered while trying to host the game.";
constexpr int kJoinRefusedText = 456;
constexpr int kJoinFailedText = 457;
constexpr int kRemovedText = 329;
// Ten minutes: 600000 / 60000 = 10.
constexpr int kStillPlayingAfterMs = 600000;

using Lock = std::lock_guard<std::recursive_mutex>;

// strnlen stops at the array's size, so a name that fills the whole array without a terminator is
// not read past its end.
std::string preferredPlayerName() {
  return std::string(gPreferences.playerName, strnlen(gPreferences.playerName, sizeof gPreferences.playerName));
}

// Runs once per turn of the waiting loops below, so idle work and the system are served while the
// main thread waits for the timer thread.
void pumpEvents() {
  PumpIdle();
  YieldToSystem();
}

// The own removal: the game ends and so does the program.
void endRemovedMachine() {
  // Ending comes first: it clears gNetGameActive, so ServiceNetworkMessages returns early if it is
  // entered again while the notice is up. It also deletes the messenger, so a caller must not
  // touch gNetMessenger afterwards.
  EndNetworkGame();
  ShowNetworkNotice(GetGeneralText(kRemovedText));
  TerminateGame(nullptr);
}
}  // namespace

uint16_t ConfiguredSessionPort() {
  // A value outside 1 to 65535 falls back to the default: 5000 gives 5000, while 0 or 70000 gives
  // 4269. The range test must precede the cast, which would turn 70000 into 4464.
  int port = zanthe_getconfig_int("netport");
  return port > 0 && port <= 0xFFFF ? static_cast<uint16_t>(port) : kDefaultNetPort;
}

bool CreateNetworkSession() {
  Lock lock(skLinx::RegistryLock());
  if (!gNetMessenger) gNetMessenger = new netMessenger;
  if (!gNetPlay) gNetPlay = new skNetPlay;
  // An object left from an earlier call is reused, so whatever session it holds is destroyed
  // before a new one is created on it.
  gNetPlay->Destroy();
  int status = 0;
  if (gMultiplayerMode == kMultiplayerAppleTalk) {
    status = gNetPlay->CreateAppleTalk(gNetEventCallback, kNetUserValue, kNetSessionIdentifier, kNetRingSize,
                                       kMaxNetMessageSize);
  } else if (gMultiplayerMode == kMultiplayerTcp) {
    status = gNetPlay->CreateTCP(gNetEventCallback, kNetUserValue, kNetSessionIdentifier, ConfiguredSessionPort(),
                                 kNetRingSize, kMaxNetMessageSize);
  }
  if (status != 0) {
    // Only the session object goes; the messenger stays and the next call uses it again. With
    // gNetPlay null, hosting and joining report kNotReady.
    delete gNetPlay;
    gNetPlay = nullptr;
    return false;
  }
  return true;
}

bool StartNetworkGame(int transport, const char* playerName) {
  gNetModeArg = transport;
  gOwnNetId = 0;
  // Copied before the memset, which would otherwise empty a playerName that points into the
  // preferences themselves.
  std::string name = playerName ? playerName : "";
  std::memset(gPreferences.playerName, 0, sizeof gPreferences.playerName);
  // Copying at most one byte less than the array holds keeps the last zero from the memset as the
  // terminator, so a longer name is cut.
  std::strncpy(gPreferences.playerName, name.c_str(), sizeof gPreferences.playerName - 1);
  // Read back from the preferences, so the name in use is the cut one that is saved.
  gOwnNetName = preferredPlayerName();
  SavePreferences();
  gNetGameActive = 1;
  return true;
}

void EndNetworkGame() {
  gNetModeArg = 0;
  gMultiplayerMode = kMultiplayerSingle;
  gChatLog.Clear();
  {
    Lock lock(skLinx::RegistryLock());
    // The player is dropped while the messenger still exists and gOwnNetId is still set; it is
    // zeroed only further down. The registry lock keeps the timer thread's walk out until both
    // pointers are null.
    if (gNetMessenger && gOwnNetId.load() != 0) gNetMessenger->DropPlayer(gOwnNetId.load());
    delete gNetMessenger;
    gNetMessenger = nullptr;
    delete gNetPlay;
    gNetPlay = nullptr;
  }
  gNetGameActive = 0;
  gOwnNetId = 0;
  gOwnNetName.clear();
}

bool HostNetworkGame(const char* password) {
  // Reset before connecting, because the timer thread may report success before ConnectAsHost has
  // returned.
  gNetHostState = kNetWaiting;
  const std::string name = preferredPlayerName();
  int status = gNetPlay ? gNetPlay->ConnectAsHost(kNetPlayerLimit, name.c_str(), password ? password : "")
                        : skNetPlay::kNotReady;
  gOwnNetName = name;
  if (gNetPlay) gOwnNetId = static_cast<int32_t>(gNetPlay->GetOwnId());
  if (status == 0) {
    while (gNetHostState.load() == kNetWaiting) pumpEvents();
  }
  // Anything but kNetSucceeded counts as failure, including a start that was refused at once and
  // so never waited.
  if (gNetHostState.load() == kNetSucceeded) return true;
  ShowNetworkNotice(kHostFailure);
  EndNetworkGame();
  return false;
}

bool JoinNetworkGame(const char* hostAddress, const char* password) {
  {
    // The inner block ends the guard before the failure notice is shown below.
    busyPointerGuard busy(false);
    // Reset before connecting, so an answer that arrives during ConnectAsClient is not
    // overwritten.
    gNetJoinState = kNetWaiting;
    const std::string name = preferredPlayerName();
    int status = gNetPlay ? gNetPlay->ConnectAsClient(hostAddress, name.c_str(), password ? password : "", 20)
                          : skNetPlay::kNotReady;
    gOwnNetName = name;
    if (status == 0) {
      // A host that takes the connection but never answers would keep the
      // player waiting for ever.
      const int deadline = TickAfter(GetTickCount(), kJoinWaitMs);
      while (gNetJoinState.load() == kNetWaiting && !TickReached(GetTickCount(), deadline)) pumpEvents();
    }
    // The wait ends on success, on failure or at the deadline. At the deadline the state is still
    // kNetWaiting, which takes the failure path too.
    if (gNetJoinState.load() == kNetSucceeded) return true;
  }
  ShowNetworkNotice(GetGeneralText(kJoinFailedText));
  EndNetworkGame();
  return false;
}

void FreezeNetworkSession() {
  // Cleared before Freeze so that an event raised during the call is not lost. Either
  // kSessionBegins or kSessionOver ends the wait, so a session that closes meanwhile does not hold
  // the player here.
  gNetFreezeDone = false;
  // Only a host freezes; anyone else would wait for nothing.
  if (!gNetPlay || gNetPlay->Freeze() != 0) return;
  while (!gNetFreezeDone.load()) pumpEvents();
}

void ReportJoinRefused() {
  // exchange reads and clears the flag in one step, so one refusal gives one notice even if this
  // is entered again while the notice is up.
  if (gJoinRefused.exchange(false)) ShowNetworkNotice(GetGeneralText(kJoinRefusedText));
}

// Runs inside the registry walk, so it only records what happened or tells the messenger; anything
// shown to the player is left to the main thread.
int OnNetworkEvent(int32_t /*userValue*/, int32_t playerId, int32_t event, int32_t /*zero*/) {
  if (event == kSessionRefused || event == kSessionWrongIdentifier) {
    gNetJoinState = kNetFailed;
    gJoinRefused = true;
  } else if (event == kSessionJoinFailed) {
    gNetJoinState = kNetFailed;
  } else if (event == kSessionJoined) {
    // The id is stored before the state: once JoinNetworkGame sees success, gOwnNetId is already
    // valid.
    gOwnNetId = playerId;
    gNetJoinState = kNetSucceeded;
  } else if (event == kSessionHosting) {
    gNetHostState = kNetSucceeded;
  } else if (event == kSessionBegins || event == kSessionOver) {
    gNetFreezeDone = true;
    // A session that ends with a player id during a running game means this machine was sent away.
    // ServiceNetworkMessages picks the flag up on the main thread.
    if (event == kSessionOver && playerId != 0 && gNetGameActive) gSentAwayFromGame = true;
  } else if (event == kSessionPlayerLost) {
    if (gNetMessenger) gNetMessenger->PlayerLost(playerId);
  }
  return 1;
}

bool SendMessageToNetId(netMessage& message, int32_t netId, bool compress) {
  if (!gNetGameActive || !gNetMessenger) return false;
  return gNetMessenger->Send(message, netId == 0 ? kNetToEveryone : static_cast<uint32_t>(netId), compress);
}

bool SendMessageToPlayer(netMessage& message, int colour, bool compress) {
  if (!gNetGameActive || !gNetMessenger) return false;
  // Tested before the range check, which would reject 127 as a colour above 7.
  if (colour == kColourEveryone) return gNetMessenger->Send(message, kNetToEveryone, compress);
  if (colour < 0 || colour > 7) return false;
  // A missing hook also gives 0, which counts as sent below. The 0 must not go on to
  // SendMessageToNetId, where it means everyone.
  const int32_t netId = gNetGameHooks.playerNetId ? gNetGameHooks.playerNetId(colour) : 0;
  // A computer player has nobody to send to.
  if (netId == 0) return true;
  return gNetMessenger->Send(message, static_cast<uint32_t>(netId), compress);
}

bool SendAdventureNetMessage(int32_t type, std::span<const uint8_t> payload) {
  if (!gMoveBroadcast || !gNetGameActive) return false;
  netMessagePtr message = MakeNetMessage(type, payload);
  return SendMessageToPlayer(*message, kColourEveryone, false);
}

void ServiceNetworkMessages() {
  if (gNetGameHooks.gameOver && gNetGameHooks.gameOver()) return;
  if (!gNetGameActive || !gNetMessenger) return;
  // Removed with every link gone: the player is told, as a removal is.
  if (gSentAwayFromGame.exchange(false)) {
    endRemovedMachine();
    return;
  }
  if (gNetGameHooks.currentPlayerIsLocalHuman && gNetGameHooks.currentPlayerIsLocalHuman()) {
    const int now = GetTickCount();
    // Zero means no turn is being timed, so the first pass only notes the time. The difference is
    // taken unsigned so that a wrapping tick count does no harm: from 0x7FFFFFF0 to 0x80000010 it
    // is 32 ms, though the second value is negative as an int.
    if (gLastStillPlayingTick == 0) {
      gLastStillPlayingTick = now;
    } else if (static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(gLastStillPlayingTick)) >
               kStillPlayingAfterMs) {
      // Restarting the count spaces further notices of the same long turn another ten minutes
      // apart.
      gLastStillPlayingTick = now;
      netMessagePtr notice = MakeNetMessage(kNetMsgStillPlaying);
      SendMessageToNetId(*notice, 0, false);
    }
  } else {
    // The next local turn starts its count afresh.
    gLastStillPlayingTick = 0;
  }
  // Kept last because endRemovedMachine deletes the messenger.
  if (gNetMessenger->ReceiveAll() == netMessenger::Received::kThisMachineRemoved) endRemovedMachine();
}

netMessagePtr GetNextNetMessage(bool remove) {
  if (!gNetGameActive || !gNetMessenger) return nullptr;
  return gNetMessenger->NextMessage(remove);
}

void QueuePlayerDropped(int32_t netId) {
  if (gNetMessenger) gNetMessenger->QueuePlayerDropped(netId);
}

bool NetHandlerProcessWhileWaiting() {
  CNetMsgHandler* handler = gNetMessenger ? gNetMessenger->GetHandler() : nullptr;
  if (!handler) return false;
  // The pending message is looked up after the run, so one parked before this call also gives
  // true.
  handler->ProcessMessage(true, nullptr);
  return handler->GetPendingMessage() != nullptr;
}

bool NetHandlerMessagePending() {
  CNetMsgHandler* handler = gNetMessenger ? gNetMessenger->GetHandler() : nullptr;
  return handler && handler->GetPendingMessage() != nullptr;
}

bool NetHandlerProcessMessages() {
  CNetMsgHandler* handler = gNetMessenger ? gNetMessenger->GetHandler() : nullptr;
  if (!handler) return false;
  bool got = false;
  // Unlike NetHandlerProcessWhileWaiting, a message that was parked already is not enough: got
  // must be set by this run as well.
  handler->ProcessMessage(true, &got);
  return got && handler->GetPendingMessage() != nullptr;
}
