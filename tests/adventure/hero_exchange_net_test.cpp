// The exchange between heroes of two machines' human players, this machine
// hosting and a raw peer as the other: the moving hero's machine holds the
// edit right and the other may change nothing; passing the right sends
// 1070 and the partner's 1070 gives it back; changes go out as 1066 only
// while the right is here; the partner's 1066 is taken for the two heroes
// alone; OK on the second hero's machine makes the first answer with 1065,
// OK on the first makes no answer; nothing but the partner's counts.
#include "game/adventure/hero_exchange.h"
#include "game/adventure/hero_meeting.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/net/sk_net_play.h"
#include "game/popups/held_artifact.h"
#include "tests/net/hosted_game.h"
#include "tests/state/turn_fixture.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace state_testing;

namespace {

constexpr int kFirst = 9, kSecond = 11;

class NetworkedExchange : public TurnWorld {
 protected:
  void SetUp() override {
    TurnWorld::SetUp();
    ASSERT_TRUE(network_.ready());
    // The world's set-up put the network game's flags back.
    gNetGameActive = 1;
    gMultiplayerMode = kMultiplayerTcp;
    skPlayerInfo other;
    ASSERT_EQ(gNetPlay->GetPlayerInfo(static_cast<skSlot>(1), other), 0);
    g().players[0].netId = gOwnNetId.load();
    g().players[1].human = 1;
    g().players[1].netId = static_cast<int32_t>(other.id);
    gOwnPlayerIndex = 0;
    gNetGameHooks.playerNetId = [](int colour) { return gGame->players[colour].netId; };
    first_ = &addHero(kFirst, 0);
    second_ = &addHero(kSecond, 1, 6, 5);
  }
  void TearDown() override {
    gNetGameHooks.playerNetId = nullptr;
    TurnWorld::TearDown();
  }
  // The partner's message as it arrives.
  static void arrive(int32_t type, std::vector<uint8_t> payload = {}, int colour = 1) {
    netMessagePtr message = MakeNetMessage(type, payload);
    message->colour = colour;
    gNetMessenger->QueueMessage(std::move(message));
  }
  std::vector<int32_t> sentTypes() {
    std::vector<int32_t> types;
    for (const netMessage& each : network_.Take()) types.push_back(each.type);
    return types;
  }
  static std::vector<uint8_t> updateOf(const hero& first, const hero& second) {
    auto update = std::make_unique<heroMeetingMessage>();
    update->visitor = first;
    update->visited = second;
    ByteWriter writer;
    update->write(writer);
    return writer.take();
  }

  net_testing::HostedGame network_;
  hero* first_ = nullptr;
  hero* second_ = nullptr;
};

TEST_F(NetworkedExchange, TheMoversMachineHoldsTheRightAndPassesIt) {
  swapManager manager(first_, second_);
  EXPECT_EQ(manager.networked, 1);
  EXPECT_EQ(manager.editRight, 1) << "the moving hero is this machine's";
  EXPECT_TRUE(manager.CanChangeHero(0));
  manager.InstallNetHandler();
  manager.SendHeroUpdate();
  manager.PassEditRight();
  EXPECT_EQ(manager.editRight, 0);
  EXPECT_FALSE(manager.CanChangeHero(0));
  manager.SendHeroUpdate();  // without the right nothing goes
  EXPECT_EQ(sentTypes(), (std::vector<int32_t>{1066, 1070}));
  // Only the partner's 1070 gives it back.
  arrive(1070, {}, 2);
  EXPECT_FALSE(manager.NetworkEndsExchange());
  EXPECT_EQ(manager.editRight, 0);
  arrive(1070);
  EXPECT_FALSE(manager.NetworkEndsExchange());
  EXPECT_EQ(manager.editRight, 1);

  // The other machine's exchange of the same meeting starts without it.
  swapManager visited(second_, first_);
  EXPECT_EQ(visited.networked, 1);
  EXPECT_EQ(visited.editRight, 0);
  EXPECT_FALSE(visited.CanChangeHero(0));
  EXPECT_FALSE(visited.CanChangeHero(1));
}

TEST_F(NetworkedExchange, ThePartnersUpdateIsTakenForTheTwoHeroesAlone) {
  swapManager manager(first_, second_);
  manager.InstallNetHandler();
  hero changedFirst = *first_, changedSecond = *second_;
  changedFirst.experience = 4321;
  changedSecond.experience = 1234;
  hero stranger = g().heroes[3];
  stranger.id = 3;
  stranger.experience = 999;
  arrive(1066, updateOf(stranger, changedSecond));
  arrive(1066, updateOf(changedFirst, changedSecond), 2);
  manager.NetworkEndsExchange();
  manager.NetworkEndsExchange();
  EXPECT_NE(first_->experience, 4321);
  EXPECT_NE(g().heroes[3].experience, 999);
  arrive(1066, updateOf(changedFirst, changedSecond));
  manager.NetworkEndsExchange();
  EXPECT_EQ(first_->experience, 4321);
  EXPECT_EQ(second_->experience, 1234);
}

TEST_F(NetworkedExchange, OkOnTheSecondMachineMakesTheFirstAnswer) {
  {
    // The first hero is this machine's: the partner's end is answered.
    swapManager manager(first_, second_);
    manager.InstallNetHandler();
    arrive(1065, {}, 3);
    EXPECT_FALSE(manager.NetworkEndsExchange()) << "not the partner's";
    arrive(1065);
    EXPECT_TRUE(manager.NetworkEndsExchange());
    EXPECT_EQ(sentTypes(), (std::vector<int32_t>{1065}));
  }
  {
    // The second hero is this machine's: the partner's end is not answered,
    // and this side's OK puts down and sends, then ends.
    swapManager manager(second_, first_);
    manager.InstallNetHandler();
    arrive(1065);
    EXPECT_TRUE(manager.NetworkEndsExchange());
    EXPECT_TRUE(sentTypes().empty());
    manager.SendExchangeEnd();
    EXPECT_EQ(sentTypes(), (std::vector<int32_t>{1065})) << "without the right, no update";
  }
}

// An artifact still on the pointer when this side ends is put on a hero
// and the heroes go to the partner before the end does.
TEST_F(NetworkedExchange, ACarriedArtifactIsPutDownAndSentBeforeTheEnd) {
  constexpr int kArtifact = 41;
  auto held = [](const hero& h) {
    int n = 0;
    for (const artifactEntry& e : h.doll) n += e.id == kArtifact;
    for (const artifactEntry& e : h.backpack) n += e.id == kArtifact;
    return n;
  };
  ASSERT_EQ(held(*first_) + held(*second_), 0);
  swapManager manager(first_, second_);
  manager.InstallNetHandler();
  ASSERT_EQ(manager.editRight, 1);
  gHeldArtifact = {kArtifact, -1};
  manager.SendExchangeEnd();
  EXPECT_EQ(gHeldArtifact.id, -1) << "the pointer carries nothing";
  EXPECT_EQ(held(*first_), 1) << "on the first hero";
  const std::vector<netMessage> sent = network_.Take();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].type, 1066);
  EXPECT_EQ(sent[1].type, 1065);
  netMessagePtr update = netMessenger::Decompress(sent[0]);
  const netMessage& plain = update ? *update : sent[0];
  ByteReader reader(plain.payload);
  heroMeetingMessage told;
  ASSERT_TRUE(told.read(reader));
  EXPECT_EQ(held(told.visitor), 1) << "the partner is told where it went";
  gHeldArtifact = artifactEntry{};
}

}  // namespace
