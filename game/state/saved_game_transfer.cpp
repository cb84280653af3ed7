// game::SendSavedGame and game::ReceiveSavedGame: the files around a saved
// game's transfer (the saved game, its delta against "orig.dat" gzipped as
// "diff.dat", the rebuilt game) and what the screens show meanwhile.
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_refusals.h"
#include "game/net/net_session.h"
#include "game/net/net_utilities.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/shell/termination.h"
#include "game/state/delta_coder.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/game_transfer.h"
#include "game/state/saved_game.h"
#include "game/state/net_turn_mark.h"
#include "game/state/network_play.h"
#include "game/state/turn_state.h"
#include "game/state/calendar.h"
#include "game/ui/requester.h"
#include "zanthe/compression.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

constexpr const char* kBaseName = "data/orig.dat";
constexpr const char* kDeltaName = "data/diff.dat";
constexpr int kDeltaLevel = 6;
enum : int {
  kTextHostEndedGame = 432,
};


std::string dataPath(const std::string& name) { return zanthe_getpreffile("data/" + name); }

// A file error ends the program once the player has seen it.
[[noreturn]] void fatalFileError(const std::string& path) {
  ShowFileErrorMessage(path.c_str());
  TerminateGame(path.c_str());
  std::abort();
}

// A game sent in play that this machine does not take: nothing changes;
// said once per kind and counted against the sender, or the sender dropped
// at once when its game cannot be this one.
bool refuseFromSender(int32_t senderId, int sender, const char* cause, bool drop) {
  ReportRefusedNetMessage(kMessageTransferStart, sender, static_cast<uint32_t>(senderId), cause);
  if (drop && gNetMessenger && gNetMessenger->DropRefusedSender(senderId)) {
    std::fprintf(stderr, "dropping the machine %08x: its game cannot be this one\n", static_cast<uint32_t>(senderId));
  }
  return false;
}

void putBack(transferLink& link) {
  if (gNetMessenger) gNetMessenger->PutBack(link.TakeKept());
}

// The map's status line tells of the transfer until it ends.
struct transferStatus {
  explicit transferStatus(int text) { GameEvents().ShowTransferText(text); }
  ~transferStatus() { GameEvents().ShowTransferText(0); }
};

}  // namespace

bool game::SendSavedGame(int targetColour, const sendOptions& options) {
  CNetMsgHandlerPause pause;
  transferStatus status(kTextSendingGame);
  const std::string name = NetworkFileName(gPreferences.sentGameName, sizeof gPreferences.sentGameName);
  if (!IsPlainFileName(name) || !SaveGame(name.c_str(), {.compress = !options.inGame, .toDataFolder = true}))
    return false;
  std::vector<uint8_t> saved;
  if (!readWholeFile(dataPath(name), saved, kMaxSavedGameBytes)) {
    ShowFileErrorMessage(dataPath(name).c_str());
    return false;
  }

  std::vector<uint8_t> file;
  transferStartMessage start;
  transferEndMessage end;
  std::vector<uint8_t> base;
  if (options.inGame && readWholeFile(zanthe_getpreffile(kBaseName), base, kMaxSavedGameBytes)) {
    const std::vector<uint8_t> delta = DeltaEncode(base, saved);
    const std::string deltaPath = zanthe_getpreffile(kDeltaName);
    std::error_code ignored;
    std::filesystem::remove(deltaPath, ignored);
    if (!gzipWriteFile(deltaPath, delta, kDeltaLevel) || !readWholeFile(deltaPath, file, kMaxSavedGameBytes)) {
      fatalFileError(deltaPath);
    }
    start.delta = 1;
    end.deltaSize = static_cast<int32_t>(delta.size());
  } else {
    file = saved;
  }
  // Every machine that takes this game keeps the same bytes as its base.
  if (options.keepBase && !writeFileAtomically(zanthe_getpreffile(kBaseName), saved)) {
    ShowFileErrorMessage(zanthe_getpreffile(kBaseName).c_str());
  }

  start.size = static_cast<uint32_t>(file.size());
  start.crc = ComputeCrc32(file.data(), file.size());
  start.eliminated = options.eliminated ? 1 : 0;
  start.keepBase = options.keepBase ? 1 : 0;
  end.week[0] = gWeekKind;
  end.week[1] = gWeekSubject;
  end.week[2] = gMonthKind;
  end.week[3] = gMonthSubject;

  std::unique_ptr<transferLink> link = NetworkPlay().NewTransferLink(options.inGame, true);
  netMessagePtr announce = MakeTransferStart(start);
  link->Send(*announce, targetColour);
  const bool sent = SendTransferBlocks(*link, file, targetColour, end);
  putBack(*link);
  return sent;
}

bool game::ReceiveSavedGame(const transferStartMessage& start, int senderColour, bool inGame) {
  CNetMsgHandlerPause pause;
  transferStatus status(kTextReceivingGame);
  const int sender = senderColour >= 0 && senderColour < kPlayerCount ? senderColour : 0;
  const int32_t senderId = players[sender].netId;
  std::unique_ptr<transferLink> link = NetworkPlay().NewTransferLink(inGame, false);
  receivedTransfer received;
  const receiveFailure failure = ReceiveTransferBlocks(*link, start, sender, received);
  putBack(*link);

  auto giveUp = [&](int text) {
    if (inGame) {
      EndNetworkGame();
      ShowRequester(GetGeneralText(text), kRequesterOk);
    } else {
      if (gNetMessenger) gNetMessenger->DropPlayer(senderId);
      QueuePlayerDropped(senderId);
      netMessagePtr removal = MakeNetWordMessage(kNetMsgDestroyPlayer, senderId);
      SendMessageToPlayer(*removal, kColourEveryone, false);
    }
    return false;
  };
  switch (failure) {
    case receiveFailure::kNone: break;
    case receiveFailure::kSenderLeft: return false;
    case receiveFailure::kHostEnded: return giveUp(kTextHostEndedGame);
    case receiveFailure::kCancelled: return giveUp(kTextNetworkGameEnded);
  }

  std::copy(std::begin(received.end.week), std::end(received.end.week), gTurn.transferState);
  std::vector<uint8_t> file = std::move(received.file);
  if (start.delta) {
    std::vector<uint8_t> delta;
    std::vector<uint8_t> base;
    if (!gzipReadBuffer(file, delta, kMaxSavedGameBytes) || delta.size() != static_cast<size_t>(received.end.deltaSize) ||
        !readWholeFile(zanthe_getpreffile(kBaseName), base, kMaxSavedGameBytes) || base.empty()) {
      std::fprintf(stderr, "transfer: the received delta or this machine's base is unreadable\n");
      return giveUp(kTextNetworkGameEnded);
    }
    std::optional<std::vector<uint8_t>> rebuilt = DeltaDecode(delta, base, kMaxSavedGameBytes);
    if (!rebuilt) {
      // Not made on the base every machine keeps: the sender's game is not
      // this one, and the others go on without it.
      if (inGame) return refuseFromSender(senderId, sender, "the delta does not rebuild on this machine's base", true);
      std::fprintf(stderr, "transfer: the received delta does not rebuild on this machine's base\n");
      return giveUp(kTextNetworkGameEnded);
    }
    file = std::move(*rebuilt);
  }
  if (inGame) {
    // A game handed over must follow the turn in play.
    std::vector<uint8_t> plain;
    savedTurn turn;
    if (!gzipReadBuffer(file, plain, kMaxSavedGameBytes) || !ReadTurnOfSavedGame(plain, turn)) {
      return refuseFromSender(senderId, sender, "not a saved game", false);
    }
    if (const char* cause = NetTurnFollowsRefusal(turn.day, turn.week, turn.month, turn.currentPlayer)) {
      return refuseFromSender(senderId, sender, cause, false);
    }
  }
  const std::string name = NetworkFileName(gPreferences.receivedGameName, sizeof gPreferences.receivedGameName);
  std::filesystem::create_directories(zanthe_getpreffile("data"));
  if (!IsPlainFileName(name) || !writeFileAtomically(dataPath(name), file)) {
    ShowFileErrorMessage(dataPath(name).c_str());
    return false;
  }
  // The sender kept these bytes as its base: so does every receiver.
  if (start.keepBase && !writeFileAtomically(zanthe_getpreffile(kBaseName), file)) {
    ShowFileErrorMessage(zanthe_getpreffile(kBaseName).c_str());
  }
  return true;
}
