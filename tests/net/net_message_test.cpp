// Game messages: the 20-byte header, compression only when it pays and
// inflation to exactly the promised length, the handler protocol (holding,
// parking, handing over, pausing) and the default handling.
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/net/net_utilities.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds messages by hand, puts them through the byte, compression, text and checksum helpers, and
// compares the results with fixed values. The HandlerTest cases then work on the global messenger:
// they queue messages and either step a handler with ProcessMessage or take messages directly with
// GetNextNetMessage. What they watch is where a message sits: in the queue, parked on the handler,
// or handled. The handlers are locals registered by pointer, so a test that installs one clears it
// with SetHandler(nullptr) at its end.
TEST(NetMessage, HeaderGoldenBytesAndReadBack) {
  netMessagePtr message = MakeNetWordMessage(kNetMsgPing, 0x01020304);
  message->colour = 3;
  message->senderId = 0x12340001;
  // Every number is little-endian: the sender 0x12340001 is written 01 00 34 12, and the type
  // bytes 30 04 make 0x0430, which is 1072. The total at offset 12 is 24, the 20 header bytes plus
  // the four of the word, and the last four header bytes are zero.
  const std::vector<uint8_t> expected = {3, 0, 0, 0, 0x01, 0x00, 0x34, 0x12, 0x30, 0x04, 0, 0, 24, 0, 0, 0,
                                         0, 0, 0, 0, 0x04, 0x03, 0x02, 0x01};
  EXPECT_EQ(NetMessageBytes(*message), expected);
  netMessagePtr back = NetMessageFromBytes(expected);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->colour, 3);
  EXPECT_EQ(back->senderId, 0x12340001);
  EXPECT_EQ(back->type, kNetMsgPing);
  EXPECT_EQ(back->TotalLength(), 24u);
  EXPECT_EQ(ReadNetMessageWord(*back), 0x01020304);
}

// The claimed total may be less than what arrived but never more, and never under the 20 header
// bytes. With 24 bytes there, a claim of 20 is taken and the message ends at 20.
TEST(NetMessage, TotalLengthMustFitWhatArrived) {
  std::vector<uint8_t> bytes = NetMessageBytes(*MakeNetWordMessage(1016, 5));
  struct Case {
    const char* name;
    uint32_t total;
    size_t arrived;
    bool ok;
  };
  const Case cases[] = {
      {"as sent", 24, 24, true},
      {"header only", 20, 24, true},
      {"beyond what arrived", 25, 24, false},
      {"below the header", 19, 24, false},
      {"shorter than a header", 24, 19, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> copy = bytes;
    // Writing the low byte alone is enough, since the totals here are below 256 and the upper
    // three bytes are already zero.
    copy[12] = static_cast<uint8_t>(c.total);
    copy.resize(c.arrived);
    netMessagePtr message = NetMessageFromBytes(copy);
    EXPECT_EQ(message != nullptr, c.ok);
    if (message) {
      EXPECT_EQ(message->TotalLength(), c.total);
    }
  }
}

TEST(NetMessage, CompressedOnlyWhenShorter) {
  // One payload byte can never shrink.
  netMessagePtr tiny = MakeNetMessage(1016, std::vector<uint8_t>{7});
  EXPECT_EQ(tiny->TotalLength(), 21u);
  EXPECT_EQ(netMessenger::Compress(*tiny), nullptr);

  // 61440 bytes of payload, 61460 with the header. The index modulo 8 stays inside the eight
  // letters and never reaches the string's closing zero.
  std::vector<uint8_t> text(60 * 1024);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>("network "[i % 8]);
  netMessagePtr large = MakeNetMessage(1001, text);
  netMessagePtr packed = netMessenger::Compress(*large);
  ASSERT_TRUE(packed);
  EXPECT_TRUE(packed->IsCompressed());
  EXPECT_LT(packed->TotalLength(), large->TotalLength());
  EXPECT_EQ(packed->uncompressedLength, large->TotalLength());

  netMessagePtr inflated = netMessenger::Decompress(*packed);
  ASSERT_TRUE(inflated);
  EXPECT_EQ(inflated->payload, text);
  // Equal lengths mean a plain message, so the field may be filled in without the message counting
  // as compressed.
  EXPECT_EQ(inflated->uncompressedLength, inflated->TotalLength());
  EXPECT_FALSE(inflated->IsCompressed());

  // A promise of any other length is not kept, so nothing comes out.
  for (uint32_t promised : {packed->uncompressedLength - 1, packed->uncompressedLength + 1, 19u, 70000u}) {
    // The payload stays valid and only the promise changes: 61459 and 61461 miss by one byte, 19
    // is less than a header, and 70000 is far too long.
    netMessage wrong = *packed;
    wrong.uncompressedLength = promised;
    EXPECT_EQ(netMessenger::Decompress(wrong), nullptr) << promised;
  }
}

TEST(NetMessage, TextLengthAndTextRead) {
  netMessagePtr chat = MakeNetMessage(kNetMsgChat, std::vector<uint8_t>{'h', 'i', 0, 'x', 'y'});
  // 20 for the header, two letters and the closing zero; the x and y after it do not count.
  // Without a zero the whole payload counts, giving 22, but no text can be read.
  EXPECT_EQ(NetMessageLengthWithText(*chat), 23u);
  EXPECT_EQ(ReadNetMessageText(*chat), "hi");
  netMessagePtr open = MakeNetMessage(kNetMsgChat, std::vector<uint8_t>{'h', 'i'});
  EXPECT_EQ(NetMessageLengthWithText(*open), 22u);
  EXPECT_EQ(ReadNetMessageText(*open), std::nullopt);
  EXPECT_EQ(ReadNetMessageWord(*MakeNetMessage(1014, std::vector<uint8_t>{1, 2, 3})), std::nullopt);
}

TEST(NetMessage, Crc32IsZlibs) {
  // The standard CRC-32 check value for the digits 1 to 9.
  EXPECT_EQ(ComputeCrc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(ComputeCrc32("", 0), 0u);
}

// A handler that parks the types it is told to hold and records the rest.
class RecordingHandler : public CNetMsgHandler {
 public:
  std::vector<int> handled;
  int holdable = 1005;
  int HandleMessage(netMessagePtr message) override {
    // Parking moves the message into the handler's pending slot, so it must not be touched
    // afterwards. The 0 or 1 returned here comes out as ProcessMessage's result.
    if (GetHold() && message->type == holdable) {
      SetPendingMessage(std::move(message));
      return 0;
    }
    handled.push_back(message->type);
    return 1;
  }
};

class HandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gNetGameActive = 1;
    gNetMessenger = new netMessenger;
  }
  void TearDown() override {
    delete gNetMessenger;
    gNetMessenger = nullptr;
    gNetGameActive = 0;
    // Hooks are global, so one set by a test would otherwise still be called in the next.
    gNetGameHooks = {};
  }
  void queue(int type) { gNetMessenger->QueueMessage(MakeNetMessage(type)); }
};

TEST_F(HandlerTest, HoldingParksOneMessageAndTakesNoOther) {
  RecordingHandler handler;
  gNetMessenger->SetHandler(&handler);
  queue(1005);
  queue(1016);
  struct Step {
    bool hold;
    // 0 stands both for a message that was parked and for a call that handled nothing.
    int result;
    bool got;
    bool parked;
    size_t queued;
  };
  // Held: the 1005 is taken and parked. Still held: nothing is taken, got
  // says a message waits. Released: the parked one is handled first, got
  // stays false; then the queue goes on.
  const Step steps[] = {
      {true, 0, true, true, 1},
      {true, 0, true, true, 1},
      {false, 1, false, false, 1},
      {false, 1, true, false, 0},
      {false, 0, false, false, 0},
  };
  // The steps share one handler and one queue, so their order matters. Two messages start in the
  // queue; parking takes the 1005 out and leaves one. Step three handles it from the pending slot,
  // so the count stays at one until step four takes the 1016.
  for (const Step& step : steps) {
    // Starts as the opposite of what is expected, so a call that leaves the flag unwritten fails.
    bool got = !step.got;
    EXPECT_EQ(handler.ProcessMessage(step.hold, &got), step.result);
    EXPECT_EQ(got, step.got);
    EXPECT_EQ(handler.GetPendingMessage() != nullptr, step.parked);
    EXPECT_EQ(gNetMessenger->QueuedCount(), step.queued);
  }
  EXPECT_EQ(handler.handled, (std::vector<int>{1005, 1016}));
  gNetMessenger->SetHandler(nullptr);
}

TEST_F(HandlerTest, NewHandlerKeepsTheParkedMessageAndPauseStopsEverything) {
  RecordingHandler first;
  gNetMessenger->SetHandler(&first);
  queue(1005);
  queue(1016);
  first.ProcessMessage(true, nullptr);
  ASSERT_TRUE(first.GetPendingMessage());

  RecordingHandler second;
  gNetMessenger->SetHandler(&second);
  EXPECT_EQ(first.GetPendingMessage(), nullptr);
  ASSERT_TRUE(second.GetPendingMessage());
  EXPECT_EQ(second.GetPendingMessage()->type, 1005);
  // The second handler has processed nothing yet, so its hold can only have come over with the
  // handover.
  EXPECT_TRUE(second.GetHold());

  {
    // The constructor installs the pause as the current handler and takes the parked message
    // along; the end of the scope puts the second handler back with its message.
    CNetMsgHandlerPause pause;
    EXPECT_EQ(gNetMessenger->GetHandler(), &pause);
    bool got = true;
    EXPECT_EQ(pause.ProcessMessage(false, &got), 0);
    EXPECT_FALSE(got);
    EXPECT_EQ(gNetMessenger->QueuedCount(), 1u);
    EXPECT_EQ(second.GetPendingMessage(), nullptr);
  }
  EXPECT_EQ(gNetMessenger->GetHandler(), &second);
  ASSERT_TRUE(second.GetPendingMessage());
  // The first call releases the parked 1005, the second takes the 1016 from the queue.
  second.ProcessMessage(false, nullptr);
  second.ProcessMessage(false, nullptr);
  EXPECT_EQ(second.handled, (std::vector<int>{1005, 1016}));
  EXPECT_TRUE(first.handled.empty());
  gNetMessenger->SetHandler(nullptr);
}

TEST_F(HandlerTest, DefaultHandlingParksHostGoneWhileHolding) {
  static int elections = 0;
  // A static lets the hook count without a capture, but it outlives the test, so it is reset for
  // repeated runs in one process.
  elections = 0;
  gNetGameHooks.handleNewHost = [] { ++elections; };
  class DefaultHandler : public CNetMsgHandler {
   public:
    int HandleMessage(netMessagePtr message) override {
      // The handler passes itself along because the default handling parks the message on it while
      // it holds.
      HandleDefaultNetMessage(*this, std::move(message));
      return 0;
    }
  } handler;
  gNetMessenger->SetHandler(&handler);
  gNetMessenger->QueueHostGone();
  gNetMessenger->QueueMessage(MakeNetMessage(1016));
  handler.ProcessMessage(true, nullptr);
  ASSERT_TRUE(handler.GetPendingMessage());
  EXPECT_EQ(handler.GetPendingMessage()->type, kNetMsgHostGone);
  EXPECT_EQ(elections, 0);
  handler.ProcessMessage(false, nullptr);
  EXPECT_EQ(elections, 1);
  EXPECT_EQ(handler.GetPendingMessage(), nullptr);
  // Anything else is simply freed.
  handler.ProcessMessage(false, nullptr);
  EXPECT_EQ(gNetMessenger->QueuedCount(), 0u);
  EXPECT_EQ(elections, 1);
  gNetMessenger->SetHandler(nullptr);
}

TEST_F(HandlerTest, PeekingGivesACopyAndABrokenMessageIsDropped) {
  std::vector<uint8_t> text(4000, 'a');
  netMessagePtr packed = netMessenger::Compress(*MakeNetMessage(1001, text));
  ASSERT_TRUE(packed);
  netMessage broken = *packed;
  // Damages the compressed data alone; the lengths in the header still look right, so the fault
  // shows only on inflation.
  broken.payload[5] ^= 0xFF;
  gNetMessenger->QueueMessage(std::make_unique<netMessage>(*packed));
  gNetMessenger->QueueMessage(std::make_unique<netMessage>(broken));

  // The peek returns an inflated copy while both messages stay queued.
  netMessagePtr peeked = GetNextNetMessage(false);
  ASSERT_TRUE(peeked);
  EXPECT_EQ(peeked->payload, text);
  EXPECT_EQ(gNetMessenger->QueuedCount(), 2u);
  netMessagePtr taken = GetNextNetMessage(true);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->payload, text);
  // The broken message is taken off the queue although nothing is returned, so it cannot block
  // what follows it.
  EXPECT_EQ(GetNextNetMessage(true), nullptr);
  EXPECT_EQ(gNetMessenger->QueuedCount(), 0u);

  gNetGameActive = 0;
  gNetMessenger->QueueMessage(MakeNetMessage(1016));
  EXPECT_EQ(GetNextNetMessage(true), nullptr);
}

}  // namespace
