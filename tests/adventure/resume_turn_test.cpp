// A network turn that begins on this machine after a saved game arrived:
// the solo-play question, the turn given back to the player, and message
// 1016 telling every player, with a game this process hosts on loopback.
#include "game/adventure/adv_manager.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/shell/key_symbols.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "tests/adventure/adventure_fixture.h"
#include "tests/net/hosted_game.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace adventure_testing;

namespace {

// Prepares the globals of a network turn, queues the player's answers and then lets the adventure
// manager resume the turn or reload a received game. ResumeTurn hosts a game on top of the
// adventure world, so that messages sent during the call can be taken out and compared byte by
// byte. ReloadGame saves a game into the data folder, names it in the preferences as the received
// one and changes the live game, so that a load shows. Answers must be queued before the manager
// is called, since the requesters open inside that call.
constexpr int kTurnStartedMessage = 1016;

class ResumeTurn : public AdventureWorld {
 public:
  void SetUp() override {
    AdventureWorld::SetUp();
    onlyPlayers({0, 1, 2});
    // After the world's set-up, which puts the network globals back.
    hosted = std::make_unique<net_testing::HostedGame>();
    // A fatal check: without a ready host the tests would go on to look for messages that nobody
    // could have sent.
    ASSERT_TRUE(hosted->ready());
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp, so the hosted game ends before the world it was
    // started on.
    hosted.reset();
    AdventureWorld::TearDown();
  }
  // Gives the first message of the type among those the host hands over, or nothing if there is
  // none. Messages of other types that come before it are skipped.
  std::optional<netMessage> sentOfType(int type) {
    for (netMessage& message : hosted->Take()) {
      if (message.type == type) return message;
    }
    return std::nullopt;
  }

  std::unique_ptr<net_testing::HostedGame> hosted;
};

TEST_F(ResumeTurn, TheUnansweredSoloQuestionKeepsSoloPlay) {
  gTurn.soloPlay = 1;
  gTurn.soloPlayPlayer = 0;
  // Nobody answers, so the question runs out by itself, and that must count as a yes.
  waitOut(2000);
  manager->ResumeTurnAfterLoad();
  // No scripted input may be left over: a leftover would mean that an expected requester never
  // opened.
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Let the computer go on playing for you?"}))
      << "in solo play the turn is not announced";
  EXPECT_EQ(gTurn.soloPlay, 1);
  EXPECT_EQ(gMoveBroadcast, 1);
}

TEST_F(ResumeTurn, CancelGivesTheTurnBackToThePlayer) {
  gTurn.soloPlay = 1;
  gTurn.soloPlayPlayer = 0;
  // Starts with every bit set, so that the 1 at the end, the bit of player 0, shows that the value
  // was really rebuilt.
  gTurn.localPlayerBit = 255;
  answer(kKeyEscape);
  answer(kKeyReturn);  // the turn's announcement
  manager->ResumeTurnAfterLoad();
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Let the computer go on playing for you?", "Ann, it is your turn."}));
  EXPECT_EQ(gTurn.soloPlay, 0);
  EXPECT_TRUE(g().players[0].IsLocalHuman());
  EXPECT_EQ(gTurn.localPlayerBit, 1);
}

// Solo play with no player known to hand the turn back to (as the
// computer-only runs set it): Cancel makes no colour a person's.
TEST_F(ResumeTurn, CancelWithNoSoloPlayerMakesNoColourAPersons) {
  gTurn.soloPlay = 1;
  // There is no player to give the turn back to; used unchecked, -1 would index before the first
  // player.
  gTurn.soloPlayPlayer = -1;
  gTurn.localPlayerBit = 1;
  answer(kKeyEscape);
  answer(kKeyReturn);
  manager->ResumeTurnAfterLoad();
  EXPECT_EQ(gTurn.soloPlay, 0);
  // The bit keeps the value set above instead of being worked out from -1.
  EXPECT_EQ(gTurn.localPlayerBit, 1);
  for (int colour = 1; colour < kPlayerCount; ++colour) {
    EXPECT_FALSE(g().players[colour].IsLocalHuman()) << colour;
  }
}

TEST_F(ResumeTurn, EveryPlayerLearnsWhoseTurnBegan) {
  gOwnPlayerIndex = 2;
  makeHuman(2);
  selectPlayer(2);
  // The turn's player and the broadcast flag start at values other than those expected afterwards,
  // so the checks cannot pass by leaving them alone.
  gNetTurnPlayer = 0;
  gMoveBroadcast = 0;
  answer(kKeyReturn);
  manager->ResumeTurnAfterLoad();
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Cy, it is your turn."}));
  EXPECT_EQ(gNetTurnPlayer, 2);
  EXPECT_EQ(gMoveBroadcast, 1);
  ASSERT_NE(gNetMessenger, nullptr);
  EXPECT_TRUE(gNetMessenger->turnStarted);

  const std::optional<netMessage> sent = sentOfType(kTurnStartedMessage);
  ASSERT_TRUE(sent.has_value());
  ByteWriter bytes;
  sent->write(bytes);
  // The id is not fixed from run to run, so its four bytes are taken from the message itself,
  // lowest byte first; the check at the end compares it with this machine's own id.
  const uint32_t id = static_cast<uint32_t>(sent->senderId);
  // Six fields of four bytes, lowest byte first, make the length of 24. The type 1016 is 0x3F8 and
  // so appears as F8 03 00 00.
  const std::vector<uint8_t> golden = {
      2,    0,    0,    0,                                                             // the sender's colour
      static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id >> 16),
      static_cast<uint8_t>(id >> 24),                                                // the sender's id
      0xF8, 0x03, 0,    0,                                                           // 1016
      24,   0,    0,    0,                                                           // the whole length
      0,    0,    0,    0,                                                           // not compressed
      2,    0,    0,    0,                                                           // the local player
  };
  EXPECT_EQ(bytes.data(), golden);
  EXPECT_EQ(sent->senderId, gOwnNetId.load());
}

// A game received over the network, loaded again from the data folder.
class ReloadGame : public AdventureWorld {
 public:
  void SetUp() override {
    AdventureWorld::SetUp();
    onlyPlayers({0, 1});
    std::filesystem::create_directories(data());
    // receive() writes into the global preferences, so they are kept here and put back in TearDown
    // for the tests that follow.
    preferences_ = gPreferences;
  }
  void TearDown() override {
    gPreferences = preferences_;
    // The transfer values are global too, and a test that leaves them set would affect the next
    // one.
    std::fill(std::begin(gTurn.transferState), std::end(gTurn.transferState), 0);
    AdventureWorld::TearDown();
  }
  static std::filesystem::path data() { return zanthe_getpreffile("data"); }
  static void receive(const char* name) {
    // snprintf cuts a name that is too long for the field and always ends it with a zero.
    std::snprintf(gPreferences.receivedGameName, sizeof gPreferences.receivedGameName, "%s", name);
  }

 private:
  preferences preferences_;
};

TEST_F(ReloadGame, TheTurnTransferValuesComeThroughAndTheBaseIsKept) {
  g().players[0].resources[6] = 4321;
  ASSERT_TRUE(g().SaveGame("rmtgame.gm2", {.heroPlaced = true, .compress = true, .toDataFolder = true}));
  // The live game now differs from the saved one, so finding 4321 again proves that the file was
  // loaded.
  g().players[0].resources[6] = 1;
  // Four different values, one of them negative, would show a swapped, lost or unsigned element.
  const int32_t values[4] = {7, -8, 9, 1000};
  std::copy(std::begin(values), std::end(values), gTurn.transferState);
  receive("rmtgame.gm2");
  answer();  // the turn's announcement
  manager->ReloadNetworkGame(true);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Ann, it is your turn."}));
  EXPECT_EQ(gGame->players[0].resources[6], 4321) << "the received game is the one played";
  EXPECT_TRUE(std::equal(std::begin(values), std::end(values), std::begin(gTurn.transferState)));
  // The reload was called with true, and the base is then expected as orig.dat in the data folder.
  EXPECT_TRUE(std::filesystem::exists(data() / "orig.dat"));
}

TEST_F(ReloadGame, TheReceivedNameIsTakenLowerCasedAsTheTransferWroteIt) {
  g().players[0].resources[6] = 2468;
  ASSERT_TRUE(g().SaveGame("rmtaarc.bin", {.heroPlaced = true, .compress = true, .toDataFolder = true}));
  g().players[0].resources[6] = 1;
  // The file was saved as rmtaarc.bin. Where file names distinguish case, it is found only if the
  // received name is lower-cased first.
  receive("RMTaarc.bin");
  answer();  // the turn's announcement
  manager->ReloadNetworkGame(false);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_EQ(gGame->players[0].resources[6], 2468);
}

TEST_F(ReloadGame, ANameThatIsNotAPlainBaseNameIsRefused) {
  // The name field holds 12 characters.
  ASSERT_TRUE(g().SaveGame("rmtg.gm2", {.heroPlaced = true, .compress = true, .toDataFolder = true}));
  std::filesystem::create_directories(data() / "sub");
  // The file really exists in the subfolder, so the refusal comes from the separator in the name
  // and not from a missing file. With its folder the name is exactly 12 characters long.
  std::filesystem::copy_file(data() / "rmtg.gm2", data() / "sub" / "rmtg.gm2");
  g().players[0].resources[6] = 55;
  // A marker: a refused name must leave the transfer values as they were, just like the gold of
  // 55.
  gTurn.transferState[2] = 3;
  for (const char* name : {"sub/rmtg.gm2", "../rmtg.gm2", ""}) {
    SCOPED_TRACE(name);
    receive(name);
    // Dismisses the message about the file that cannot be opened, one for each name.
    answer();
    manager->ReloadNetworkGame(false);
    EXPECT_EQ(screen.Pending(), 0u);
    EXPECT_EQ(g().players[0].resources[6], 55) << "nothing was loaded";
    EXPECT_EQ(gTurn.transferState[2], 3);
  }
  EXPECT_EQ(texts(), (std::vector<std::string>{"Unable to open sub/rmtg.gm2.", "Unable to open ../rmtg.gm2.",
                                               "Unable to open ."}));
  EXPECT_FALSE(std::filesystem::exists(data() / "orig.dat"));
}

}  // namespace
