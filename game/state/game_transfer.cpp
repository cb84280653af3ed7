/*
 * Sends a file to one player or to every other human in numbered blocks, and puts it together
 * again on the receiving machine. The sender pushes out all blocks and an end message, then mostly
 * reacts: it repeats requested blocks until the receivers have reported done or dropped out, or
 * the user gives up. The receiver marks what has arrived, requests the gaps once the end is in,
 * and reports done when the CRC agrees. Both loops take messages from a transferLink, restart a
 * silence clock with each one, and pass those of no concern to Keep.
 */
#include "game/state/game_transfer.h"

#include "game/net/net_refusals.h"
#include "game/net/chat_log.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/net/net_utilities.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/idle_pump.h"
#include "game/shell/seam.h"
#include "game/shell/timing.h"
#include "game/state/chat_messages.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/player_drop.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kEveryone = kColourEveryone;
// A receiver acknowledges every 30th block with 1080.
constexpr size_t kAcknowledgeEvery = 30;

// A human player of another machine (a human without a machine, with no
// network id, receives nothing).
bool isOtherHuman(int colour) {
  if (!IsPlayerIndex(colour) || !gGame || colour == gGame->GetLocalPlayerIndex()) return false;
  const player& other = gGame->players[colour];
  return other.IsHuman() && other.netId != 0;
}

void refuse(const netMessage& message, const char* cause) {
  ReportRefusedNetMessage(message, cause);
}

// The time since the clock was last restarted.
struct silenceClock {
  int since = GetTickCount();
  void Restart() { since = GetTickCount(); }
  bool Passed() const { return GetTickCount() - since > kTransferSilenceMs; }
};

// Who the sender still waits for.
struct waitingFor {
  int target;
  bool done[kPlayerCount] = {};

  // For kEveryone the players are looked up afresh on each call, so one who stops being human
  // during the wait is no longer waited for.
  bool Includes(int colour) const { return target == kEveryone ? isOtherHuman(colour) : colour == target; }
  bool Waits(int colour) const { return Includes(colour) && !done[colour]; }
  bool AllDone() const {
    for (int colour = 0; colour < kPlayerCount; ++colour) {
      if (Waits(colour)) return false;
    }
    return true;
  }
};

// Goes only to the colours still waited for. A receiver answers a repeated end by requesting the
// blocks it lacks, so this also restarts a stalled transfer.
void resendEnd(transferLink& link, const waitingFor& waiting, const transferEndMessage& end) {
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (!waiting.Waits(colour)) continue;
    netMessagePtr message = MakeTransferEnd(end);
    link.Send(*message, colour);
  }
}

}  // namespace

std::string NetworkFileName(const char* field, size_t capacity) {
  // The field may fill its whole capacity without a terminator, so the length is bounded first.
  std::string name(field, strnlen(field, capacity));
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char above 127 can give.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

transferLink::~transferLink() = default;

bool transferLink::Send(netMessage& message, int colour) { return SendMessageToPlayer(message, colour, false); }

netMessagePtr transferLink::Next() { return GetNextNetMessage(true); }

void transferLink::Pump() { PumpIdle(); }

bool transferLink::AskToWait(int text) {
  ShowRequester(GetGeneralText(text), kRequesterOkCancelPair);
  // Without a window manager there is no answer to read, and that counts as a refusal to wait.
  return gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairOk;
}

void transferLink::Chat(const netMessage& message) {
  const std::optional<std::string> line = ReadNetMessageText(message);
  if (line) ShowChatMessage(line->c_str(), message.colour);
}

void transferLink::HostGone() {
  const char* line = GetGeneralText(kTextHostGone);
  if (line) gChatLog.AddSystemMessage("%s", line);
}

void transferLink::PlayerDropped(int32_t netId) { HandlePlayerDrop(netId); }

void transferLink::RemoveSilentPlayer(int colour) {
  if (!gGame || !IsPlayerIndex(colour)) return;
  // Copied once, so that the message, the messenger and the drop handling all name the same
  // machine whatever those steps change in the player.
  const int32_t netId = gGame->players[colour].netId;
  // Told before its link goes, so that the removed machine hears it too.
  netMessagePtr removal = MakeNetWordMessage(kNetMsgDestroyPlayer, netId);
  Send(*removal, kEveryone);
  if (gNetMessenger) gNetMessenger->DropPlayer(netId);
  HandlePlayerDrop(netId);
  gGame->players[colour].SetComputer();
}

bool SendTransferBlocks(transferLink& link, std::span<const uint8_t> file, int target,
                        const transferEndMessage& end) {
  const size_t count = TransferBlockCount(file.size());
  for (size_t block = 0; block < count; ++block) {
    link.Pump();
    // The share already sent before this block: block 30 of 60 shows 0.5, and 1 is never reached
    // here.
    link.Progress(static_cast<double>(block) / static_cast<double>(count));
    netMessagePtr message = MakeTransferBlock(file, block);
    link.Send(*message, target);
  }
  netMessagePtr ending = MakeTransferEnd(end);
  link.Send(*ending, target);

  waitingFor waiting{target};
  silenceClock clock;
  int silences = 0;
  for (;;) {
    link.Pump();
    netMessagePtr message = link.Next();
    if (!message) {
      if (!clock.Passed()) continue;
      // The first silence resends the end quietly; later ones ask.
      if (++silences > 1 && !link.AskToWait(kTextSenderSilence)) {
        for (int colour = 0; colour < kPlayerCount; ++colour) {
          if (waiting.Waits(colour)) link.RemoveSilentPlayer(colour);
        }
        gSendSaveToAll = 1;
        return false;
      }
      resendEnd(link, waiting, end);
      clock.Restart();
      continue;
    }
    clock.Restart();
    // Besides filtering strangers, this guards the index into done below: a colour that passes is
    // the target itself or a valid player index.
    const bool fromTarget = waiting.Includes(message->colour);
    switch (message->type) {
      case kMessageTransferResend: {
        const std::optional<size_t> block = ReadTransferResend(*message, count);
        if (!fromTarget || !block) {
          refuse(*message, !fromTarget ? "not a receiver" : "bad block");
          break;
        }
        netMessagePtr again = MakeTransferBlock(file, *block);
        // Goes to the whole target, not just to the one who asked; a receiver that already has the
        // block overwrites it with the same bytes.
        link.Send(*again, target);
        break;
      }
      // Nothing to do for a valid one: its arrival has already restarted the clock above, which is
      // its whole use.
      case kMessageTransferKeepWaiting:
        if (!fromTarget || !IsBareTransferMessage(*message, kMessageTransferKeepWaiting)) refuse(*message, "bad wait");
        break;
      case kMessageTransferDone:
        if (!fromTarget || !IsBareTransferMessage(*message, kMessageTransferDone)) {
          refuse(*message, "bad done");
          break;
        }
        waiting.done[message->colour] = true;
        if (waiting.AllDone()) return true;
        break;
      case kNetMsgPlayerDropped: {
        const std::optional<int32_t> netId = ReadNetMessageWord(*message);
        if (!netId) break;
        // Looked up before PlayerDropped runs, since handling the drop may change the player the
        // id leads to.
        const int colour = gGame ? gGame->FindPlayerByNetId(*netId) : -1;
        link.PlayerDropped(*netId);
        if (target != kEveryone && colour == target) {
          gSendSaveToAll = 1;
          return false;
        }
        // When sending to everyone, a dropped player counts as finished and the rest go on; only
        // the loss of a single target fails the send.
        if (IsPlayerIndex(colour)) waiting.done[colour] = true;
        if (waiting.AllDone()) return true;
        break;
      }
      case kNetMsgChat:
        link.Chat(*message);
        break;
      default:
        link.Keep(std::move(message));
    }
  }
}

receiveFailure ReceiveTransferBlocks(transferLink& link, const transferStartMessage& start, int sender,
                                     receivedTransfer& received) {
  const size_t size = start.size;
  const size_t count = TransferBlockCount(size);
  // Sized in full at once, so blocks can be copied to their places in whatever order they arrive.
  received.file.assign(size, 0);
  std::vector<bool> arrived(count, false);
  auto missing = [&] {
    size_t none = 0;
    for (bool got : arrived) none += got ? 0 : 1;
    return none;
  };
  // Sends one request for each gap: with blocks 1 and 3 of 5 missing, two messages go out.
  auto askForMissing = [&] {
    for (size_t block = 0; block < count; ++block) {
      if (arrived[block]) continue;
      netMessagePtr request = MakeTransferResend(block);
      link.Send(*request, sender);
    }
  };
  // Set once gaps have been requested. Progress and acknowledgements then stop, and completion is
  // tested as each block arrives instead of only at the end message.
  bool resending = false;
  bool ended = false;
  bool checkedOnce = false;
  silenceClock clock;
  // Done when every block is here and the CRC agrees; a first mismatch
  // asks for the whole file again.
  auto finish = [&]() -> std::optional<receiveFailure> {
    if (ComputeCrc32(received.file.data(), received.file.size()) == start.crc) {
      netMessagePtr done = MakeNetMessage(kMessageTransferDone);
      link.Send(*done, sender);
      return receiveFailure::kNone;
    }
    std::fprintf(stderr, "transfer: the received game's CRC differs%s\n", checkedOnce ? "" : "; asking again");
    if (checkedOnce) return receiveFailure::kCancelled;
    checkedOnce = true;
    arrived.assign(count, false);
    resending = true;
    askForMissing();
    return std::nullopt;
  };
  for (;;) {
    link.Pump();
    if (clock.Passed()) {
      if (!link.AskToWait(kTextReceiverSilence)) return receiveFailure::kCancelled;
      clock.Restart();
      // If only the end message was lost, no block is missing and nothing is sent here; the
      // sender's first silence repeats the end.
      askForMissing();
      resending = true;
    }
    netMessagePtr message = link.Next();
    if (!message) continue;
    clock.Restart();
    switch (message->type) {
      case kMessageTransferBlock: {
        std::span<const uint8_t> bytes;
        const std::optional<size_t> block = ReadTransferBlock(*message, size, &bytes);
        if (message->colour != sender || !block) {
          refuse(*message, message->colour != sender ? "not the sender" : "bad block");
          break;
        }
        std::copy(bytes.begin(), bytes.end(), received.file.begin() + static_cast<ptrdiff_t>(*block * kTransferBlockBytes));
        if (!resending) {
          link.Progress(static_cast<double>(*block) / static_cast<double>(count));
          // Blocks 0, 30, 60 and so on are answered, which keeps the sender's silence clock from
          // running out.
          if (*block % kAcknowledgeEvery == 0) {
            netMessagePtr keepWaiting = MakeNetMessage(kMessageTransferKeepWaiting);
            link.Send(*keepWaiting, sender);
          }
        }
        arrived[*block] = true;
        if (resending && ended && missing() == 0) {
          // Must be cleared before finish(), which sets it again when a first CRC mismatch starts
          // a second round; the other order would undo that, and the repeated blocks would no
          // longer complete the transfer.
          resending = false;
          if (const std::optional<receiveFailure> result = finish()) return *result;
        }
        break;
      }
      case kMessageTransferEnd: {
        const std::optional<transferEndMessage> end = ReadTransferEnd(*message, kTransferDeltaLimit);
        if (message->colour != sender || !end) {
          refuse(*message, message->colour != sender ? "not the sender" : "bad end");
          break;
        }
        link.Progress(1.0);
        received.end = *end;
        ended = true;
        if (missing() == 0) {
          if (const std::optional<receiveFailure> result = finish()) return *result;
          break;
        }
        resending = true;
        askForMissing();
        break;
      }
      case kNetMsgPlayerDropped: {
        const std::optional<int32_t> netId = ReadNetMessageWord(*message);
        if (!netId) break;
        // A net id of 0 ends the transfer as the host's end, before any player is looked up.
        if (*netId == 0) return receiveFailure::kHostEnded;
        if (gGame && gGame->FindPlayerByNetId(*netId) == sender) {
          // The sender's drop is kept rather than handled here, so it is still there to be dealt
          // with after this function returns.
          link.Keep(std::move(message));
          return receiveFailure::kSenderLeft;
        }
        link.PlayerDropped(*netId);
        break;
      }
      case kNetMsgHostGone:
        link.HostGone();
        break;
      case kNetMsgChat:
        link.Chat(*message);
        break;
      default:
        link.Keep(std::move(message));
    }
  }
}
