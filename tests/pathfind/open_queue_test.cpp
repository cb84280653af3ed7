// The open list pops what a sorted list would hold last: the highest
// value, then the cheapest route, then the first queued; however many
// offers wait, none is dropped.
#include "game/pathfind/open_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace {

TEST(OpenQueue, PopsInTheSortedListsOrderAndKeepsEveryOffer) {
  struct offer {
    int64_t rank;
    int32_t cost;
    uint32_t record;
  };
  std::mt19937 random(7);
  std::vector<offer> offers;
  openQueue queue;
  // Far more than the 500 a bounded list would keep, with many equal keys.
  for (uint32_t i = 0; i < 3000; ++i) {
    const offer o{static_cast<int64_t>(random() % 3) - 1, static_cast<int32_t>(random() % 40), i};
    offers.push_back(o);
    queue.push(o.rank, o.cost, o.record);
  }
  // Highest rank, then lowest cost, then the order queued.
  std::stable_sort(offers.begin(), offers.end(), [](const offer& a, const offer& b) {
    return std::tie(b.rank, a.cost) < std::tie(a.rank, b.cost);
  });
  for (const offer& expected : offers) {
    ASSERT_FALSE(queue.empty());
    const openEntry got = queue.pop();
    EXPECT_EQ(got.record, expected.record);
    EXPECT_EQ(got.cost(), expected.cost);
  }
  EXPECT_TRUE(queue.empty());
}

TEST(OpenQueue, CostsKeepTheirSignAndOrder) {
  openQueue queue;
  for (int32_t cost : {5, -3, 2147483647, 0, -2147483647 - 1}) queue.push(0, cost, 0);
  for (int32_t cost : {-2147483647 - 1, -3, 0, 5, 2147483647}) EXPECT_EQ(queue.pop().cost(), cost);
}

}  // namespace
