// Gifts between allies: the offer's limits (gold kept, the smallest gift,
// the receiver's own stock), a computer ally that gets only what it wants,
// a human ally elsewhere that gets the whole offer, and the gift and
// request messages' bytes.
#include "game/ai/ally_gifts.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/state/gift_messages.h"
#include "game/shell/format.h"
#include "game/state/turn_timer.h"
#include "tests/net/hosted_game.h"
#include "tests/ai/kingdom_fixture.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ai_testing::KingdomWorld;

constexpr int kWood = 0;
constexpr int kAlly = 2;

class AllyGifts : public KingdomWorld {
 public:
  void SetUp() override {
    KingdomWorld::SetUp();
    g().header.teams[kComputer] = 5;
    g().header.teams[kAlly] = 5;
  }
  // The giver's figures with nothing reserved or wanted.
  void plainFigures() {
    AIComputeResourceWeights(kingdom());
    for (int r = 0; r < kResourceCount; ++r) {
      kingdom().reserve[r] = 0;
      kingdom().wanted[r] = 0;
    }
  }
  int32_t offerOf(int resource) {
    int32_t offer[kResourceCount] = {};
    AIGiftOffer(kingdom(), kAlly, offer);
    return offer[resource];
  }
};

TEST_F(AllyGifts, TheOfferKeepsTenThousandGoldAndTheReserveAndDropsSmallGifts) {
  const struct {
    int32_t gold;
    int32_t reserve;
    int32_t offer;
  } cases[] = {{12500, 0, 2500}, {12500, 300, 2200}, {10999, 0, 0}, {11000, 0, 1000}, {200000, 0, 100000}};
  for (const auto& c : cases) {
    computer().resources[kGold] = c.gold;
    plainFigures();
    kingdom().reserve[kGold] = c.reserve;
    EXPECT_EQ(offerOf(kGold), c.offer) << c.gold << " less " << c.reserve;
  }
}

TEST_F(AllyGifts, AReceiverHoldingTenGetsFiftyOrMoreOrNothing) {
  g().players[kAlly].resources[kWood] = 10;
  computer().resources[kWood] = 100;  // half the difference: 45
  plainFigures();
  EXPECT_EQ(offerOf(kWood), 0);
  computer().resources[kWood] = 130;  // 60
  plainFigures();
  EXPECT_EQ(offerOf(kWood), 60);
}

TEST_F(AllyGifts, AShortfallOfTheGiverIsOfferedAsANegativeAmount) {
  computer().resources[kWood] = 5;
  plainFigures();
  kingdom().wanted[kWood] = 12;
  EXPECT_EQ(offerOf(kWood), -7);
}

TEST_F(AllyGifts, AComputerAllyGetsNoMoreThanItWantsBeyondWhatItHas) {
  computer().resources[kWood] = 130;
  // The ally wants 30 wood for the one building it could build.
  town& t = addTown(0, kAlly, 30, 30);
  t.allowedBuildings = BuildingBit(kBuildingTavern) | BuildingBit(kBuildingBasicHall);
  gCommonBuildingCosts[kBuildingTavern][kWood] = 30;
  plainFigures();
  AIShareResourcesWithAlly(kingdom(), kAlly);
  EXPECT_EQ(g().players[kAlly].resources[kWood], 30);
  EXPECT_EQ(computer().resources[kWood], 100);
  // Holding what it wants, it gets nothing.
  AIShareResourcesWithAlly(kingdom(), kAlly);
  EXPECT_EQ(g().players[kAlly].resources[kWood], 30);
}

TEST_F(AllyGifts, AHumanAllyElsewhereGetsTheWholeOfferWithoutANetworkGame) {
  makeHuman(kAlly, false);
  computer().resources[kGold] = 12500;
  computer().resources[kWood] = 130;
  plainFigures();
  AIShareResourcesWithAlly(kingdom(), kAlly);
  EXPECT_EQ(g().players[kAlly].resources[kGold], 2500);
  EXPECT_EQ(g().players[kAlly].resources[kWood], 65);
  EXPECT_EQ(computer().resources[kGold], 10000);
  EXPECT_EQ(computer().resources[kWood], 65);
}

// A human ally at another machine of a network game, reached through the
// one raw peer of a game this process hosts.
class AllyGiftsSent : public AllyGifts {
 public:
  void SetUp() override {
    AllyGifts::SetUp();
    makeHuman(kAlly, false);
    gNetGameHooks.playerNetId = [](int colour) -> int32_t { return gGame->players[colour].IsHuman() ? -1 : 0; };
  }
  void TearDown() override {
    gNetGameHooks.playerNetId = nullptr;
    AllyGifts::TearDown();
  }
  // The bytes the peer gets: the header this machine fills, then the words.
  static std::vector<uint8_t> sentBytes(std::initializer_list<int32_t> words) {
    ByteWriter bytes;
    bytes.i32(gOwnPlayerIndex);
    bytes.i32(gOwnNetId.load());
    for (int32_t word : words) bytes.i32(word);
    return bytes.data();
  }
};

TEST_F(AllyGiftsSent, OneGiftMessagePerResourceGivenAndOneRequestPerResourceLacking) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  network.Take();
  computer().resources[kGold] = 12500;
  computer().resources[kWood] = 5;
  plainFigures();
  kingdom().wanted[kWood] = 12;
  kingdom().wanted[1] = 3;
  AIShareResourcesWithAlly(kingdom(), kAlly);
  const std::vector<netMessage> sent = network.Take();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(NetMessageBytes(sent[0]), sentBytes({1074, 32, 0, kComputer, kGold, 2500}));
  EXPECT_EQ(NetMessageBytes(sent[1]), sentBytes({1075, 28, 0, kComputer, kWood}));
  EXPECT_EQ(NetMessageBytes(sent[2]), sentBytes({1075, 28, 0, kComputer, 1}));
  EXPECT_EQ(g().players[kAlly].resources[kGold], 2500);
}

TEST(GiftMessages, GiftAndRequestBytesAndTheirChecks) {
  resourceGiftMessage gift;
  gift.giver = 1;
  gift.resource = 6;
  gift.amount = 2500;
  ByteWriter expected;
  for (int32_t word : {-1, 0, 1074, 32, 0, 1, 6, 2500}) expected.i32(word);
  EXPECT_EQ(NetMessageBytes(*MakeResourceGiftMessage(gift)), expected.data());

  resourceGiftMessage request;
  request.type = kMessageResourceRequest;
  request.giver = 1;
  request.resource = 3;
  ByteWriter asked;
  for (int32_t word : {-1, 0, 1075, 28, 0, 1, 3}) asked.i32(word);
  const netMessagePtr made = MakeResourceGiftMessage(request);
  EXPECT_EQ(NetMessageBytes(*made), asked.data());
  const auto back = ReadResourceGiftMessage(*made);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->IsRequest());
  EXPECT_EQ(back->resource, 3);

  const struct {
    int32_t giver, resource, amount;
  } refused[] = {{8, 6, 10}, {-1, 6, 10}, {1, 7, 10}, {1, 6, 0}, {1, 6, kLargestGiftAmount + 1}};
  for (const auto& r : refused) {
    resourceGiftMessage bad;
    bad.giver = r.giver;
    bad.resource = r.resource;
    bad.amount = r.amount;
    EXPECT_FALSE(ReadResourceGiftMessage(*MakeResourceGiftMessage(bad))) << r.giver << " " << r.resource << " " << r.amount;
  }
  netMessagePtr longer = MakeResourceGiftMessage(gift);
  longer->payload.push_back(0);
  EXPECT_FALSE(ReadResourceGiftMessage(*longer)) << "a message of the wrong length";
}

}  // namespace

namespace {

// A human ally at this machine sees the gifts in one requester and the
// giver's wants in one more, which closes by itself after 15 s while a turn
// timer runs.
class AllyGiftsShown : public state_testing::ScreenTurnWorld {
 public:
  static constexpr int kGiver = 1;
  void SetUp() override {
    ScreenTurnWorld::SetUp();
    selectPlayer(kGiver);
    aiKingdom& giver = gAIKingdoms[kGiver];
    giver = aiKingdom{};
    giver.playerIndex = kGiver;
    g().players[kGiver].resources[6] = 12500;
    g().players[kGiver].resources[kWood] = 5;
    giver.available[6] = 12500;
    giver.available[kWood] = 5;
    giver.wanted[kWood] = 12;
    giver.wanted[1] = 3;
  }
  void TearDown() override {
    gTurnTimer.SetDuration(0);
    gNetGameActive = 0;
    ScreenTurnWorld::TearDown();
  }
};

TEST_F(AllyGiftsShown, OneGiftRequesterAndOneRequestThatClosesAfterFifteenSecondsUnderATurnTimer) {
  gTurnTimer.SetDuration(60000);
  gNetGameActive = 1;  // requesters close by themselves only in network games
  answer();
  waitOut(15001);
  AIShareResourcesWithAlly(gAIKingdoms[kGiver], 0);
  ASSERT_EQ(shown.size(), 2u);
  const std::string giver = gPlayerColorNames[kGiver];
  EXPECT_EQ(shown[0].text, FormatString(GetGeneralText(359), giver.c_str()));
  EXPECT_EQ(shown[0].pictureKind, kPictureFirstResource + 6);
  EXPECT_EQ(shown[0].pictureValue, 2500);
  EXPECT_EQ(shown[1].text, FormatString(GetGeneralText(361), giver.c_str())) << "more than one resource wanted";
  EXPECT_EQ(shown[1].pictureKind, kPictureFirstResource + kWood);
  EXPECT_EQ(shown[1].secondPictureKind, kPictureFirstResource + 1);
  EXPECT_EQ(g().players[0].resources[6], 2500);
}

}  // namespace
