// A saved game's transfer on a fake clock, each side against a scripted
// other side: the blocks of 2,020 and 2,021 bytes, the receiver's "keep
// waiting" every 30th block, a lost block asked for again, the silences
// of both sides and the player's answers, drops during the transfer, the
// checks on what arrives, the CRC's second chance; the message records
// byte for byte; and a whole game sent as a delta against "orig.dat" and
// rebuilt on the other side.
#include "game/state/game_transfer.h"

#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_refusals.h"
#include "game/net/net_session.h"
#include "game/net/net_utilities.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "game/state/delta_coder.h"
#include "game/state/net_turn_mark.h"
#include "game/state/saved_game.h"
#include "game/state/turn_state.h"
#include "tests/state/turn_fixture.h"
#include "tests/support/test_support.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace state_testing;

namespace {

uint32_t gNow = 1000;

// One message as the side sent it.
struct sent {
  int32_t type;
  int colour;
  std::vector<uint8_t> payload;
  int32_t Word() const {
    ByteReader reader(payload);
    return reader.i32();
  }
};

// The other side, scripted: what arrives (each at its pump), what the
// side sends, the player's answers, and each pump 100 ms of the clock.
class scriptedLink : public transferLink {
 public:
  bool Send(netMessage& message, int colour) override {
    sentMessages.push_back({message.type, colour, message.payload});
    if (onSend) onSend(sentMessages.back());
    return true;
  }
  netMessagePtr Next() override {
    if (inbox.empty()) return nullptr;
    netMessagePtr message = std::move(inbox.front());
    inbox.pop_front();
    return message;
  }
  void Pump() override {
    gNow += 100;
    if (++pumps > 100000) throw std::runtime_error("the transfer never ended");
  }
  bool AskToWait(int text) override {
    questions.push_back(text);
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Progress(double fraction) override { progress.push_back(fraction); }
  void PlayerDropped(int32_t netId) override { dropped.push_back(netId); }
  void RemoveSilentPlayer(int colour) override { removed.push_back(colour); }

  // A message of the type from the colour.
  void Arrive(netMessagePtr message, int colour) {
    message->colour = colour;
    inbox.push_back(std::move(message));
  }
  int Count(int32_t type) const {
    int count = 0;
    for (const sent& each : sentMessages) count += each.type == type ? 1 : 0;
    return count;
  }

  std::deque<netMessagePtr> inbox;
  std::vector<sent> sentMessages;
  std::function<void(const sent&)> onSend;
  std::deque<bool> answers;
  std::vector<int> questions;
  std::vector<double> progress;
  std::vector<int32_t> dropped;
  std::vector<int> removed;
  int pumps = 0;
};

std::vector<uint8_t> fileOf(size_t size) {
  std::vector<uint8_t> file(size);
  for (size_t i = 0; i < size; ++i) file[i] = static_cast<uint8_t>(i * 13 + i / 7);
  return file;
}

transferStartMessage startFor(const std::vector<uint8_t>& file) {
  transferStartMessage start;
  start.size = static_cast<uint32_t>(file.size());
  start.crc = ComputeCrc32(file.data(), file.size());
  return start;
}

// The end message the sender sends (the week's special of a named week).
transferEndMessage weekEnd() {
  transferEndMessage end;
  end.week[0] = 0;
  end.week[1] = 3;
  end.week[2] = 1;
  end.week[3] = 42;
  return end;
}

class GameTransferTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetShellClock({[] { return gNow; }, [](uint32_t ms) { gNow += ms; }});
    // Red plays here; blue and tan are humans on other machines.
    for (int colour : {0, 1, 2}) {
      g().players[colour].human = 1;
      g().players[colour].netId = 100 + colour;
    }
    g().players[0].playsHere = 1;
    gOwnPlayerIndex = 0;
    gSendSaveToAll = 0;
  }
  void TearDown() override {
    gSendSaveToAll = 0;
    SetShellClock({});
    GameTest::TearDown();
  }

  // Every block and the end of the file, as the sender sends them.
  static void deliverAll(scriptedLink& link, const std::vector<uint8_t>& file, int sender, int skip = -1) {
    for (size_t block = 0; block < TransferBlockCount(file.size()); ++block) {
      if (static_cast<int>(block) != skip) link.Arrive(MakeTransferBlock(file, block), sender);
    }
    link.Arrive(MakeTransferEnd(weekEnd()), sender);
  }
};

TEST_F(GameTransferTest, FilesOf2020And2021BytesTravelInOneAndTwoBlocks) {
  EXPECT_EQ(TransferBlockCount(2020), 1u);
  EXPECT_EQ(TransferBlockCount(2021), 2u);
  for (size_t size : {2020u, 2021u}) {
    scriptedLink link;
    link.onSend = [&](const sent& message) {
      if (message.type == kMessageTransferEnd) link.Arrive(MakeNetMessage(kMessageTransferDone), 1);
    };
    const std::vector<uint8_t> file = fileOf(size);
    EXPECT_TRUE(SendTransferBlocks(link, file, 1, weekEnd()));
    std::vector<size_t> blockSizes;
    for (const sent& each : link.sentMessages) {
      if (each.type == kMessageTransferBlock) blockSizes.push_back(each.payload.size() - 8);
    }
    EXPECT_EQ(blockSizes, (size == 2020 ? std::vector<size_t>{2020} : std::vector<size_t>{2020, 1}));
    EXPECT_EQ(link.sentMessages.back().type, kMessageTransferEnd);
    EXPECT_EQ(link.sentMessages.back().colour, 1);
  }
}

TEST_F(GameTransferTest, TheReceiverSaysKeepWaitingAtBlocks0_30_60AndDoneAtTheEnd) {
  for (size_t blocks : {29u, 61u}) {
    scriptedLink link;
    const std::vector<uint8_t> file = fileOf(blocks * kTransferBlockBytes - 5);
    deliverAll(link, file, 1);
    receivedTransfer received;
    ASSERT_EQ(ReceiveTransferBlocks(link, startFor(file), 1, received), receiveFailure::kNone);
    EXPECT_EQ(received.file, file);
    EXPECT_EQ(received.end.week[3], 42);
    EXPECT_EQ(link.Count(kMessageTransferKeepWaiting), blocks == 29 ? 1 : 3) << blocks;
    EXPECT_EQ(link.sentMessages.back().type, kMessageTransferDone);
    EXPECT_EQ(link.sentMessages.back().colour, 1) << "to the sender";
    EXPECT_EQ(link.progress.back(), 1.0);
  }
}

TEST_F(GameTransferTest, ALostBlockIsAskedForAfterTheEndAndSentAgain) {
  const std::vector<uint8_t> file = fileOf(5 * kTransferBlockBytes);
  scriptedLink receiver;
  deliverAll(receiver, file, 1, 3);
  receiver.onSend = [&](const sent& message) {
    if (message.type == kMessageTransferResend) receiver.Arrive(MakeTransferBlock(file, message.Word()), 1);
  };
  receivedTransfer received;
  ASSERT_EQ(ReceiveTransferBlocks(receiver, startFor(file), 1, received), receiveFailure::kNone);
  EXPECT_EQ(received.file, file);
  ASSERT_EQ(receiver.Count(kMessageTransferResend), 1);

  // The sender sends the block asked for, once more.
  scriptedLink sender;
  sender.onSend = [&](const sent& message) {
    if (message.type == kMessageTransferEnd) sender.Arrive(MakeTransferResend(3), 1);
    if (message.type == kMessageTransferBlock && sender.Count(kMessageTransferBlock) == 6) {
      sender.Arrive(MakeNetMessage(kMessageTransferDone), 1);
    }
  };
  EXPECT_TRUE(SendTransferBlocks(sender, file, 1, weekEnd()));
  ASSERT_EQ(sender.Count(kMessageTransferBlock), 6);
  EXPECT_EQ(sender.sentMessages.back().Word(), 3);
}

TEST_F(GameTransferTest, ASilentReceiverGetsTheEndAgainThenThePlayerDecides) {
  const std::vector<uint8_t> file = fileOf(100);
  // First silence: 1003 again without a question; second: asked, OK
  // resends; third: Cancel removes the silent player.
  scriptedLink link;
  link.answers = {true, false};
  EXPECT_FALSE(SendTransferBlocks(link, file, 1, weekEnd()));
  EXPECT_EQ(link.Count(kMessageTransferEnd), 3);
  EXPECT_EQ(link.questions, (std::vector<int>{82, 82}));
  EXPECT_EQ(link.removed, (std::vector<int>{1}));
  EXPECT_EQ(gSendSaveToAll, 1);
  EXPECT_GE(gNow, 1000u + 3 * kTransferSilenceMs);

  // To everyone: only those not done are removed.
  gSendSaveToAll = 0;
  scriptedLink everyone;
  everyone.answers = {false};
  everyone.onSend = [&](const sent& message) {
    if (message.type == kMessageTransferEnd && message.colour == kColourEveryone) {
      everyone.Arrive(MakeNetMessage(kMessageTransferDone), 2);
    }
  };
  EXPECT_FALSE(SendTransferBlocks(everyone, file, kColourEveryone, weekEnd()));
  EXPECT_EQ(everyone.removed, (std::vector<int>{1}));
  ASSERT_EQ(everyone.Count(kMessageTransferEnd), 2);
  EXPECT_EQ(everyone.sentMessages.back().colour, 1) << "the end again only to who is not done";
}

TEST_F(GameTransferTest, ASilentSenderAsksTheReceiverWhoMayGiveUp) {
  const std::vector<uint8_t> file = fileOf(3 * kTransferBlockBytes);
  scriptedLink link;
  link.Arrive(MakeTransferBlock(file, 0), 1);
  link.answers = {true, false};
  receivedTransfer received;
  EXPECT_EQ(ReceiveTransferBlocks(link, startFor(file), 1, received), receiveFailure::kCancelled);
  EXPECT_EQ(link.questions, (std::vector<int>{15, 15}));
  std::vector<int32_t> asked;
  for (const sent& each : link.sentMessages) {
    if (each.type == kMessageTransferResend) asked.push_back(each.Word());
  }
  EXPECT_EQ(asked, (std::vector<int32_t>{1, 2})) << "OK asks for every block missing";
}

TEST_F(GameTransferTest, DropsDuringATransfer) {
  const std::vector<uint8_t> file = fileOf(100);
  // To everyone: blue is done, tan drops: the transfer is done.
  scriptedLink everyone;
  everyone.onSend = [&](const sent& message) {
    if (message.type != kMessageTransferEnd) return;
    everyone.Arrive(MakeNetMessage(kMessageTransferDone), 1);
    everyone.Arrive(MakeNetWordMessage(kNetMsgPlayerDropped, 102), -1);
  };
  EXPECT_TRUE(SendTransferBlocks(everyone, file, kColourEveryone, weekEnd()));
  EXPECT_EQ(everyone.dropped, (std::vector<int32_t>{102}));
  // The one target drops: the game goes to everyone next time.
  scriptedLink single;
  single.onSend = [&](const sent& message) {
    if (message.type == kMessageTransferEnd) single.Arrive(MakeNetWordMessage(kNetMsgPlayerDropped, 101), -1);
  };
  EXPECT_FALSE(SendTransferBlocks(single, file, 1, weekEnd()));
  EXPECT_EQ(gSendSaveToAll, 1);

  // The receiver: another player's drop is handled, the sender's keeps for
  // the map, the host's end of the game ends it.
  scriptedLink receiver;
  receiver.Arrive(MakeNetWordMessage(kNetMsgPlayerDropped, 102), -1);
  receiver.Arrive(MakeNetMessage(1016), 1);
  receiver.Arrive(MakeNetWordMessage(kNetMsgPlayerDropped, 101), -1);
  receivedTransfer received;
  EXPECT_EQ(ReceiveTransferBlocks(receiver, startFor(file), 1, received), receiveFailure::kSenderLeft);
  EXPECT_EQ(receiver.dropped, (std::vector<int32_t>{102}));
  const std::vector<netMessagePtr> kept = receiver.TakeKept();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]->type, 1016) << "other messages wait, in order";
  EXPECT_EQ(kept[1]->type, kNetMsgPlayerDropped);
  scriptedLink ended;
  ended.Arrive(MakeNetWordMessage(kNetMsgPlayerDropped, 0), -1);
  EXPECT_EQ(ReceiveTransferBlocks(ended, startFor(file), 1, received), receiveFailure::kHostEnded);
}

TEST_F(GameTransferTest, WhatArrivesFromTheWrongSideOrOutOfShapeIsRefused) {
  const std::vector<uint8_t> file = fileOf(2 * kTransferBlockBytes + 10);
  scriptedLink receiver;
  // From tan, not the sender; a short last block; a block past the end.
  receiver.Arrive(MakeTransferBlock(fileOf(3 * kTransferBlockBytes), 0), 2);
  netMessagePtr shortLast = MakeTransferBlock(file, 2);
  shortLast->payload.pop_back();
  receiver.Arrive(std::move(shortLast), 1);
  receiver.Arrive(MakeTransferBlock(fileOf(4 * kTransferBlockBytes), 3), 1);
  transferEndMessage badWeek = weekEnd();
  badWeek.week[0] = 9;
  receiver.Arrive(MakeTransferEnd(badWeek), 1);
  receiver.Arrive(MakeTransferEnd(weekEnd()), 2);
  deliverAll(receiver, file, 1);
  receivedTransfer received;
  ASSERT_EQ(ReceiveTransferBlocks(receiver, startFor(file), 1, received), receiveFailure::kNone);
  EXPECT_EQ(received.file, file);
  EXPECT_EQ(receiver.Count(kMessageTransferResend), 0);

  // The sender: a request past the blocks, and done from a non-target.
  scriptedLink sender;
  sender.onSend = [&](const sent& message) {
    if (message.type != kMessageTransferEnd) return;
    sender.Arrive(MakeTransferResend(3), 1);
    sender.Arrive(MakeNetMessage(kMessageTransferDone), 2);
    sender.Arrive(MakeNetMessage(kMessageTransferDone), 1);
  };
  EXPECT_TRUE(SendTransferBlocks(sender, file, 1, weekEnd()));
  EXPECT_EQ(sender.Count(kMessageTransferBlock), 3) << "no block sent again";

  // The start's checks.
  transferStartMessage start = startFor(file);
  EXPECT_TRUE(ReadTransferStart(*MakeTransferStart(start), kMaxSavedGameBytes));
  start.delta = 2;
  EXPECT_FALSE(ReadTransferStart(*MakeTransferStart(start), kMaxSavedGameBytes));
  start = startFor(file);
  start.size = kMaxSavedGameBytes + 1;
  EXPECT_FALSE(ReadTransferStart(*MakeTransferStart(start), kMaxSavedGameBytes));
  start.size = 0;
  EXPECT_FALSE(ReadTransferStart(*MakeTransferStart(start), kMaxSavedGameBytes));
}

// "Done" (1081) counts only from a machine the game went to, by a colour
// 0-7: one naming no colour, a colour past 7, this machine's own, a
// computer's, or carrying a payload is refused with a line, and the
// sender still waits for blue and tan.
TEST_F(GameTransferTest, DoneFromNoTargetOrOutOfShapeIsRefused) {
  const std::vector<uint8_t> file = fileOf(kTransferBlockBytes);
  g().players[3].human = 0;
  scriptedLink sender;
  sender.onSend = [&](const sent& message) {
    if (message.type != kMessageTransferEnd) return;
    for (int colour : {-1, 8, 0, 3}) sender.Arrive(MakeNetMessage(kMessageTransferDone), colour);
    sender.Arrive(MakeNetMessage(kMessageTransferDone, std::vector<uint8_t>{1, 0, 0, 0}), 1);
    sender.Arrive(MakeNetMessage(kMessageTransferDone), 2);
  };
  sender.answers = {false};
  ResetNetRefusals();
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SendTransferBlocks(sender, file, kColourEveryone, weekEnd())) << "blue never said it was done";
  const std::string said = testing::internal::GetCapturedStderr();
  // One line for the kind, however many came.
  const std::string line = "refused network message 1081 from player -1: bad done\n";
  EXPECT_EQ(said, line);
  EXPECT_EQ(sender.removed, (std::vector<int>{1})) << "tan was done; blue is removed";
}

TEST_F(GameTransferTest, ACorruptFileIsAskedForOnceMoreThenGivenUp) {
  const std::vector<uint8_t> file = fileOf(2 * kTransferBlockBytes);
  std::vector<uint8_t> corrupt = file;
  corrupt[5] ^= 1;
  for (bool mendedTheSecondTime : {true, false}) {
    scriptedLink link;
    deliverAll(link, corrupt, 1);
    link.onSend = [&](const sent& message) {
      if (message.type == kMessageTransferResend) {
        link.Arrive(MakeTransferBlock(mendedTheSecondTime ? file : corrupt, message.Word()), 1);
      }
    };
    receivedTransfer received;
    EXPECT_EQ(ReceiveTransferBlocks(link, startFor(file), 1, received),
              mendedTheSecondTime ? receiveFailure::kNone : receiveFailure::kCancelled);
    EXPECT_EQ(link.Count(kMessageTransferResend), 2) << "every block asked for once more";
    EXPECT_EQ(link.Count(kMessageTransferDone), mendedTheSecondTime ? 1 : 0);
  }
}

TEST(TransferMessages, TheRecordsByteForByte) {
  transferStartMessage start;
  start.size = 0x01020304;
  start.crc = 0xA0B0C0D0;
  start.delta = 1;
  start.keepBase = 1;
  const std::vector<uint8_t> startBytes = NetMessageBytes(*MakeTransferStart(start));
  const std::vector<uint8_t> expectedStart = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xE8, 3, 0, 0, 36, 0, 0, 0, 0, 0, 0, 0,
                                              4, 3, 2, 1, 0xD0, 0xC0, 0xB0, 0xA0, 0, 0, 0, 0, 1, 1, 0, 0};
  EXPECT_EQ(startBytes, expectedStart);
  const std::vector<uint8_t> file = {7, 8, 9};
  const std::vector<uint8_t> block = NetMessageBytes(*MakeTransferBlock(file, 0));
  ASSERT_EQ(block.size(), 31u);
  EXPECT_EQ(std::vector<uint8_t>(block.begin() + 20, block.end()),
            (std::vector<uint8_t>{0, 0, 0, 0, 3, 0, 0, 0, 7, 8, 9}));
  EXPECT_EQ(NetMessageBytes(*MakeTransferResend(2)).size(), 24u);
  const std::vector<uint8_t> end = NetMessageBytes(*MakeTransferEnd(weekEnd()));
  ASSERT_EQ(end.size(), 40u);
  EXPECT_EQ(std::vector<uint8_t>(end.begin() + 28, end.end()), (std::vector<uint8_t>{1, 0, 0, 0, 42, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(NetMessageBytes(*MakeNetMessage(kMessageTransferDone)).size(), 20u);
}

// A whole game, sent as its difference to the base both machines hold and
// rebuilt by the receiver, which then keeps it as its base.
class SavedGameTransferTest : public TurnWorld {
 protected:
  struct linkMaker : networkPlay {
    std::unique_ptr<transferLink> NewTransferLink(bool, bool sending) override {
      auto link = std::make_unique<forwardingLink>();
      link->owner = this;
      link->sending = sending;
      if (!sending) {
        for (netMessagePtr& each : wire) link->Arrive(std::move(each), 0);
        wire.clear();
      }
      return link;
    }
    std::vector<netMessagePtr> wire;
  };
  // The sender's messages go onto the wire, and the receiver says done.
  struct forwardingLink : scriptedLink {
    bool Send(netMessage& message, int colour) override {
      scriptedLink::Send(message, colour);
      if (sending) {
        owner->wire.push_back(NetMessageFromBytes(NetMessageBytes(message)));
        if (message.type == kMessageTransferEnd) Arrive(MakeNetMessage(kMessageTransferDone), 1);
      }
      return true;
    }
    linkMaker* owner = nullptr;
    bool sending = false;
  };

  void SetUp() override {
    TurnWorld::SetUp();
    // A folder of the test's own: tests run side by side, and each writes
    // and reads its sent game and its base under the same names.
    setenv("HOME", home_.path().c_str(), 1);
    zanthe_resetstate();
    zanthe_setgamename("valdremoor");
    zanthe_initpaths("state_tests");
    SetShellClock({[] { return gNow; }, [](uint32_t ms) { gNow += ms; }});
    SetNetworkPlay(&maker_);
    std::filesystem::create_directories(zanthe_getpreffile("data"));
    std::strcpy(gPreferences.sentGameName, "RMTaasc.bin");
    std::strcpy(gPreferences.receivedGameName, "RMTaarc.bin");
    g().players[1].human = 1;
    g().players[1].netId = 101;
  }
  void TearDown() override {
    SetNetworkPlay(nullptr);
    SetShellClock({});
    TurnWorld::TearDown();
  }
  static std::vector<uint8_t> read(const char* name) {
    std::vector<uint8_t> bytes;
    readWholeFile(zanthe_getpreffile(std::string("data/") + name), bytes, kMaxSavedGameBytes);
    return bytes;
  }

  testing_support::TempDir home_;
  linkMaker maker_;
};

TEST_F(SavedGameTransferTest, ADayLaterTheGameTravelsAsADeltaAndIsRebuiltOnTheBase) {
  // The first hand-over keeps the base.
  ASSERT_TRUE(g().SendSavedGame(1, {.inGame = true, .keepBase = true}));
  const std::vector<uint8_t> base = read("orig.dat");
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(read("rmtaasc.bin"), base);
  ASSERT_EQ(maker_.wire.front()->type, kMessageTransferStart);
  maker_.wire.clear();

  // A day later, without keeping a new base yet: a delta of the file.
  g().day = 2;
  g().players[0].resources[kResourceGold] += 500;
  ASSERT_TRUE(g().SendSavedGame(1, {.inGame = true}));
  const std::vector<uint8_t> sentFile = read("rmtaasc.bin");
  ASSERT_NE(sentFile, base);
  const std::optional<transferStartMessage> start = ReadTransferStart(*maker_.wire.front(), kMaxSavedGameBytes);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->delta, 1);
  EXPECT_LT(start->size, sentFile.size() / 4) << "the delta is small";
  maker_.wire.erase(maker_.wire.begin());

  // The other machine (here the same folder, whose base is the same, in
  // player 0's turn of the first day) rebuilds the file byte for byte.
  transferStartMessage kept = *start;
  kept.keepBase = 1;
  g().day = 1;
  gNetTurnPlayer = 0;
  ClearNetTurnMark();
  ASSERT_TRUE(g().ReceiveSavedGame(kept, 0, true));
  EXPECT_EQ(read("rmtaarc.bin"), sentFile);
  EXPECT_EQ(read("orig.dat"), sentFile) << "kept as the next base";
  EXPECT_TRUE(g().LoadGame("rmtaarc.bin", false));
  EXPECT_EQ(g().day, 2);
}

// A game older than the turn in play (sent again), or more than a round
// ahead, is refused: nothing is written and the game goes on.
TEST_F(SavedGameTransferTest, AGameThatDoesNotFollowTheTurnInPlayIsRefused) {
  ASSERT_TRUE(g().SendSavedGame(1, {.inGame = true, .keepBase = true}));
  const std::vector<uint8_t> base = read("orig.dat");
  std::filesystem::remove(zanthe_getpreffile("data/rmtaarc.bin"));
  struct Case {
    int receiversDay;
    const char* cause;
  } cases[] = {{3, "an older game than the one in play"}, {1, nullptr}};
  gNetTurnPlayer = 0;
  ClearNetTurnMark();
  gNetGameActive = 1;
  for (const Case& each : cases) {
    SCOPED_TRACE(each.receiversDay);
    maker_.wire.clear();
    // Sent on the first day, in player 0's turn, after it: player 1's.
    g().day = 1;
    g().SetCurrentPlayer(1);
    ASSERT_TRUE(g().SendSavedGame(1, {.inGame = true}));
    const std::optional<transferStartMessage> start = ReadTransferStart(*maker_.wire.front(), kMaxSavedGameBytes);
    ASSERT_TRUE(start);
    maker_.wire.erase(maker_.wire.begin());
    g().day = static_cast<int16_t>(each.receiversDay);
    g().SetCurrentPlayer(0);
    ResetNetRefusals();
    testing::internal::CaptureStderr();
    EXPECT_EQ(g().ReceiveSavedGame(*start, 0, true), each.cause == nullptr);
    const std::string said = testing::internal::GetCapturedStderr();
    if (each.cause) {
      EXPECT_EQ(said, std::string("refused network message 1000 from player 0: ") + each.cause + "\n");
      EXPECT_FALSE(std::filesystem::exists(zanthe_getpreffile("data/rmtaarc.bin"))) << "nothing written";
    } else {
      EXPECT_TRUE(std::filesystem::exists(zanthe_getpreffile("data/rmtaarc.bin")));
    }
    EXPECT_EQ(read("orig.dat"), base);
    EXPECT_EQ(gNetGameActive, 1) << "the game goes on";
  }
  gNetGameActive = 0;
}

// The sender's game is not this machine's: the sender is dropped, as a
// lost player is, and the others go on.
TEST_F(SavedGameTransferTest, ADeltaThatDoesNotRebuildDropsItsSender) {
  netMessenger messenger;
  gNetMessenger = &messenger;
  g().players[0].netId = 0x500;
  ASSERT_TRUE(g().SendSavedGame(1, {.inGame = true, .keepBase = true}));
  maker_.wire.clear();
  g().day = 3;
  ASSERT_TRUE(g().SendSavedGame(1, {.inGame = true}));
  const std::optional<transferStartMessage> start = ReadTransferStart(*maker_.wire.front(), kMaxSavedGameBytes);
  ASSERT_TRUE(start);
  maker_.wire.erase(maker_.wire.begin());
  // This machine's base is another game.
  ASSERT_TRUE(writeFileAtomically(zanthe_getpreffile("data/orig.dat"), fileOf(40)));
  gNetGameActive = 1;
  EXPECT_FALSE(g().ReceiveSavedGame(*start, 0, true));
  EXPECT_EQ(gNetGameActive, 1) << "the game goes on";
  netMessagePtr dropped = messenger.NextMessage(true);
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->type, kNetMsgPlayerDropped);
  EXPECT_EQ(ReadNetMessageWord(*dropped), 0x500);
  gNetGameActive = 0;
  gNetMessenger = nullptr;
}

}  // namespace
