// How a saved game travels to the other machines of a network game: the
// sender's blocks, its wait for the receivers (resending what they ask
// for, asking the player after 30 s of silence, removing those who stay
// silent), and the receiver's collection of the blocks (asking for the
// missing ones, acknowledging every 30th, checking the CRC-32 and asking
// for the whole file once more when it differs). game::SendSavedGame and
// game::ReceiveSavedGame (game.h) add the files around it: the saved
// game, its delta against "orig.dat" and the rebuilt game.
#pragma once

#include "game/net/net_message.h"
#include "game/state/transfer_messages.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// What a transfer reaches outside itself: the messenger, the idle work,
// the player's answers, the progress shown and the other players' drops.
// The bodies are the program's; a test derives to play the other side.
class transferLink {
 public:
  transferLink() = default;
  virtual ~transferLink();
  transferLink(const transferLink&) = delete;
  transferLink& operator=(const transferLink&) = delete;

  // SendMessageToPlayer (colour 0-7 or 127), uncompressed.
  virtual bool Send(netMessage& message, int colour);
  // The next received message, or null.
  virtual netMessagePtr Next();
  // The idle pump (with the network's idle work).
  virtual void Pump();
  // The player is asked to wait longer (a style-2 requester with the
  // general text); true for OK.
  virtual bool AskToWait(int text);
  // The share of the file sent or received so far, 0-1.
  virtual void Progress(double fraction) { (void)fraction; }
  // A chat line (1004), and the host's leaving (1015) as a system line.
  virtual void Chat(const netMessage& message);
  virtual void HostGone();
  // A player left (HandlePlayerDrop).
  virtual void PlayerDropped(int32_t netId);
  // A player who stays silent is removed: dropped from the session, made a
  // computer player, and 1079 tells everyone.
  virtual void RemoveSilentPlayer(int colour);

  // Messages of other kinds wait until the transfer ends, in order.
  void Keep(netMessagePtr message) { kept_.push_back(std::move(message)); }
  std::vector<netMessagePtr> TakeKept() { return std::move(kept_); }

 private:
  std::vector<netMessagePtr> kept_;
};

// A network file name of the preferences (the sent or received game's) as
// the transfer writes and the loads read it: lower-cased.
std::string NetworkFileName(const char* field, size_t capacity);

// The silence after which a side asks, in milliseconds.
inline constexpr int kTransferSilenceMs = 30000;
// The general texts of a transfer: the map's status line while sending or
// receiving, and the questions after a silence.
enum : int {
  kTextReceiverSilence = 15,
  kTextSenderSilence = 82,
  kTextSendingGame = 99,
  kTextReceivingGame = 100,
};
// The largest delta an end message may announce.
inline constexpr size_t kTransferDeltaLimit = size_t{64} << 20;

// The sender's side after message 1000: every block, the end (1003), then
// the wait until the target (0-7) or every other human player (127) is
// done. False when the player gave up on a silent receiver or the target
// dropped out (gSendSaveToAll is set then).
bool SendTransferBlocks(transferLink& link, std::span<const uint8_t> file, int target,
                        const transferEndMessage& end);

// What the receiver collected.
struct receivedTransfer {
  std::vector<uint8_t> file;
  transferEndMessage end;
};
// Why a receive ended without the file.
enum class receiveFailure {
  kNone,
  kCancelled,    // the player gave up waiting (or the file stayed corrupt)
  kHostEnded,    // the host ended the network game (a drop with id 0)
  kSenderLeft,   // the sender dropped out; its drop is kept
};

// The receiver's side of the transfer the start message announced, from
// the sender's colour.
receiveFailure ReceiveTransferBlocks(transferLink& link, const transferStartMessage& start, int sender,
                                     receivedTransfer& received);
