// What a gift from the marketplace sends in a network game: nothing for a
// computer player, whose copy this machine credits alone; to a human at
// another machine message 1074 with the giver, the resource and the
// amount, in parts of at most 1,000,000, while this machine credits the
// whole gift too.
#include "game/net/net_game_hooks.h"
#include "game/net/net_globals.h"
#include "game/town/screens/market_window.h"
#include "tests/net/hosted_game.h"
#include "tests/state/turn_fixture.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace state_testing;

namespace {

constexpr int kGold = 6;

class MarketGiftSent : public TurnWorld {
 protected:
  void SetUp() override {
    TurnWorld::SetUp();
    makeHuman(2, false);
    // Every human elsewhere is reached through the one raw peer.
    gNetGameHooks.playerNetId = [](int colour) -> int32_t {
      asked.push_back(colour);
      return gGame->players[colour].IsHuman() ? -1 : 0;
    };
    asked.clear();
  }
  void TearDown() override {
    gNetGameHooks.playerNetId = nullptr;
    TurnWorld::TearDown();
  }
  static inline std::vector<int> asked;
};

std::vector<uint8_t> giftBytes(int32_t amount) {
  ByteWriter bytes;
  bytes.i32(gOwnPlayerIndex);
  bytes.i32(gOwnNetId.load());
  // Type, total, no compression; the giver, the resource, the amount.
  for (int32_t word : {1074, 32, 0, gOwnPlayerIndex, kGold, amount}) bytes.i32(word);
  return bytes.data();
}

TEST_F(MarketGiftSent, OnlyAHumanElsewhereIsSentTheGiftInParts) {
  net_testing::HostedGame network;
  ASSERT_TRUE(network.ready());
  network.Take();
  g().players[0].resources[kGold] = 2000000;
  g().players[1].resources[kGold] = 10;
  g().players[2].resources[kGold] = 20;

  EXPECT_TRUE(MarketGiveDeal(1, kGold, 300));
  EXPECT_EQ(g().players[1].resources[kGold], 310);
  EXPECT_TRUE(asked.empty()) << "nothing goes to a computer player";
  EXPECT_TRUE(network.Take().empty());

  EXPECT_TRUE(MarketGiveDeal(2, kGold, 1500000));
  EXPECT_EQ(g().players[2].resources[kGold], 1500020) << "this machine's copy takes it all";
  EXPECT_EQ(g().players[0].resources[kGold], 2000000 - 300 - 1500000);
  const std::vector<netMessage> sent = network.Take();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(NetMessageBytes(sent[0]), giftBytes(1000000));
  EXPECT_EQ(NetMessageBytes(sent[1]), giftBytes(500000));
  EXPECT_EQ(asked, (std::vector<int>{2, 2}));

  EXPECT_FALSE(MarketGiveDeal(2, kGold, 0)) << "nothing to give";
  EXPECT_TRUE(network.Take().empty());
}

}  // namespace
