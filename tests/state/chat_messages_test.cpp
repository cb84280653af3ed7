// Chat between the players: a received line under its sender's name ("/me"
// as an action, a colour that names nobody showing nothing), and a typed
// line sent from a hosted game to a raw peer: to everyone, as an action, to
// one colour, to a colour without a human, and the ping word, which sends
// only a ping.
#include "game/state/chat_messages.h"

#include "game/net/chat_log.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/net/sk_net_play.h"
#include "game/net/sk_packet.h"
#include "game/resources/text_resource.h"
#include "game/resources/text_tables.h"
#include "game/shell/timing.h"
#include "tests/net/chat_lines.h"
#include "tests/net/hosted_game.h"
#include "tests/state/state_fixtures.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using net_testing::ChatLines;
using state_testing::GameTest;

// Builds a text table in which a line's position is its number, so all lines up to 475, the
// highest one used here, must be present. Those without a wording read "?".
std::unique_ptr<TTextResource> chatTexts() {
  const std::map<int, const char*> words = {{54, "%s%s"},   {73, "ping"},      {74, "Pinging %s..."},
                                            {75, "Pinging all..."}, {67, "The answer took %d ms."},
                                            {474, "private"}, {475, "to"}};
  std::string text;
  for (int line = 0; line <= 475; ++line) {
    const auto found = words.find(line);
    text += found != words.end() ? found->second : "?";
    text += "\r\n";
  }
  return std::make_unique<TTextResource>("genrltxt.txt", text.size(), reinterpret_cast<const uint8_t*>(text.data()));
}

// Set by host() and read by the playerNetId hook at the time of the call, so the hook can be
// installed in SetUp before the peer has an id.
int32_t gPeerId = 0;

// Sets up Ann as the local human, Bo as the human behind the peer and Cy as a computer player.
// Tests that send or receive over the network must call host() first; showing and building
// messages needs no session.
class ChatMessagesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    texts_ = chatTexts();
    gGeneralText = texts_.get();
    gChatLog.Clear();
    static const char* const kNames[] = {"Ann", "Bo", "Cy"};
    for (int colour = 0; colour < 3; ++colour) {
      g().players[colour].colour = static_cast<int8_t>(colour);
      g().players[colour].SetName(kNames[colour]);
    }
    g().players[0].human = 1;
    g().players[0].playsHere = 1;
    g().players[1].human = 1;
    gOwnPlayerIndex = 0;
    gNetGameHooks.playerNetId = [](int colour) { return colour == 1 ? gPeerId : 0; };
  }
  void TearDown() override {
    // The session ends first, while the hook and the texts it may use are still in place. The text
    // pointer is cleared before the fixture frees the table it points to.
    hosted_.reset();
    gNetGameHooks.playerNetId = nullptr;
    gChatLog.Clear();
    gGeneralText = nullptr;
    GameTest::TearDown();
  }
  // The peer's id is known only once the session runs, so it is read from slot 1 and then given to
  // both the hook and Bo's player record.
  void host() {
    hosted_ = std::make_unique<net_testing::HostedGame>();
    ASSERT_TRUE(hosted_->ready());
    skPlayerInfo other;
    ASSERT_EQ(gNetPlay->GetPlayerInfo(static_cast<skSlot>(1), other), 0);
    gPeerId = static_cast<int32_t>(other.id);
    g().players[1].netId = gPeerId;
  }

  std::unique_ptr<TTextResource> texts_;
  std::unique_ptr<net_testing::HostedGame> hosted_;
};

// "/me" counts as an action only with a space after it, so "/mewaves" stays ordinary text. The
// percent signs must come out unchanged, which shows that a received line is not used as a format
// string.
TEST_F(ChatMessagesTest, AReceivedLineShowsUnderItsSendersNameAndANamelessColourShowsNothing) {
  const struct {
    const char* text;
    int colour;
    const char* shown;  // null: nothing
  } cases[] = {
      {"/me waves", 1, "Bo waves"},
      {"hello there", 1, "Bo: hello there"},
      {"/mewaves", 2, "Cy: /mewaves"},
      {"%s%n%x", 1, "Bo: %s%n%x"},
      {"hi", 8, nullptr},
      {"hi", -1, nullptr},
      {"hi", 1004, nullptr},
  };
  for (const auto& c : cases) {
    gChatLog.Clear();
    ShowChatMessage(c.text, c.colour);
    if (c.shown) {
      EXPECT_EQ(ChatLines(), std::vector<std::string>{c.shown}) << c.text;
    } else {
      EXPECT_TRUE(ChatLines().empty()) << c.colour;
    }
  }
}

TEST_F(ChatMessagesTest, TheChatMessageCarriesAtMost127CharactersAfterItsHeader) {
  netMessagePtr message = MakeChatMessage("hey");
  EXPECT_EQ(message->type, kNetMsgChat);
  // 20 bytes of header, the three characters and a closing zero byte. The 300 characters below are
  // cut to 127, for a total of 148.
  EXPECT_EQ(message->TotalLength(), 20u + 3 + 1);
  EXPECT_EQ(ReadNetMessageText(*message), "hey");
  EXPECT_EQ(MakeChatMessage(std::string(300, 'z'))->TotalLength(), 20u + 127 + 1);
}

TEST_F(ChatMessagesTest, ATypedLineIsEchoedAndSentAsEachRecipientSeesIt) {
  host();
  const struct {
    std::string typed;
    int colour;
    std::string echo;
    std::string sent;  // empty: nothing reaches the peer
  } cases[] = {
      {"hello", kColourEveryone, "Ann: hello", "hello"},
      {"/me waves", kColourEveryone, "Ann waves", "/me waves"},
      {"psst", 1, "Ann: (to:Bo) psst", "(private) psst"},
      {"psst", 2, "Ann: (to:??" "?) psst", ""},  // a computer: nobody to send to
  };
  for (const auto& c : cases) {
    gChatLog.Clear();
    SendChatMessage(c.typed, c.colour);
    EXPECT_EQ(ChatLines(), std::vector<std::string>{c.echo}) << c.typed;
    const std::vector<netMessage> arrived = hosted_->Take();
    if (c.sent.empty()) {
      EXPECT_TRUE(arrived.empty()) << c.colour;
      continue;
    }
    ASSERT_EQ(arrived.size(), 1u) << c.typed;
    EXPECT_EQ(arrived[0].type, kNetMsgChat);
    // A length of 0 here marks a payload sent without compression, so the total below is simply
    // header, text and closing zero.
    EXPECT_EQ(arrived[0].uncompressedLength, 0u);
    EXPECT_EQ(arrived[0].TotalLength(), 20u + c.sent.size() + 1);
    EXPECT_EQ(ReadNetMessageText(arrived[0]), c.sent);
  }
}

TEST_F(ChatMessagesTest, ThePingWordSendsOnlyAPingAndSaysWhoIsPinged) {
  host();
  const struct {
    int colour;
    const char* said;
  } cases[] = {{kColourEveryone, "Pinging all..."}, {1, "Pinging Bo..."}};
  for (const auto& c : cases) {
    gChatLog.Clear();
    SendChatMessage("ping", c.colour);
    EXPECT_EQ(ChatLines(), std::vector<std::string>{c.said});
    const std::vector<netMessage> arrived = hosted_->Take();
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_EQ(arrived[0].type, kNetMsgPing);
    // The 20-byte header and a four-byte payload, with no chat text.
    EXPECT_EQ(arrived[0].TotalLength(), 24u);
  }
  gChatLog.Clear();
  // The word is matched with its case, so a capital letter makes it ordinary chat with an echo.
  SendChatMessage("Ping", kColourEveryone);
  EXPECT_EQ(ChatLines(), std::vector<std::string>{"Ann: Ping"}) << "compared exactly";
}

// The peer's answer (1073) shows as its player's line with the delay.
TEST_F(ChatMessagesTest, APingsAnswerShowsTheDelayUnderTheAnsweringPlayer) {
  host();
  // Received messages reach the chat display through this hook. The fixture does not clear it, so
  // the test does so itself below.
  gNetGameHooks.showChatMessage = ShowChatMessage;
  gChatLog.Clear();
  netMessage answer;
  answer.colour = 1;
  answer.senderId = gPeerId;
  answer.type = kNetMsgPingAnswer;
  ByteWriter word;
  // The payload is a tick count 35 ms in the past; the delay shown is the clock on receipt less
  // this value.
  word.i32(GetTickCount() - 35);
  answer.payload = word.take();
  ASSERT_TRUE(hosted_->Peer().SendPacket(kPacketData, static_cast<uint32_t>(gOwnNetId.load()),
                                         static_cast<uint32_t>(gPeerId), NetMessageBytes(answer)));
  // Delivery takes an unknown number of rounds, so the loop polls the network and then handles
  // what came in, until a line shows or 200 tries are used up.
  for (int tries = 0; tries < 200 && ChatLines().empty(); ++tries) {
    net_testing::PollNetwork();
    gNetMessenger->ReceiveAll();
  }
  gNetGameHooks.showChatMessage = nullptr;
  EXPECT_EQ(ChatLines(), std::vector<std::string>{"Bo: The answer took 35 ms."});
}

}  // namespace
