// Refused messages: each kind said once a minute, with the count of those
// left unsaid when it is said again; a sender that earns more refusals in a
// minute than it may is dropped, once, as a lost player is (a 1014 queued).
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/net/net_messenger.h"
#include "game/net/net_refusals.h"
#include "game/net/net_session.h"
#include "tests/net/net_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

size_t count(const std::string& text, const std::string& part) {
  size_t found = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

class NetRefusals : public testing::Test {
 protected:
  void SetUp() override { gNetMessenger = &messenger; }
  void TearDown() override { gNetMessenger = nullptr; }
  net_testing::FakeClock clock;
  netMessenger messenger;
};

TEST_F(NetRefusals, EachKindIsSaidOnceAMinuteWithTheCountOfThoseLeftUnsaid) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 2000; ++i) ReportRefusedNetMessage(1029, -1, 0, "no list is being sent to the sender");
  for (int i = 0; i < 30; ++i) ReportRefusedNetMessage(1040, -1, 0, "it names another machine");
  ReportRefusedNetMessage(1029, -1, 0, "its length is not its type's");
  net_testing::FakeClock::Advance(kRefusalWindowMs);
  ReportRefusedNetMessage(1029, -1, 0, "no list is being sent to the sender");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(said, "\n"), 4u) << said;
  EXPECT_EQ(count(said, "refused network message 1029 from player -1: no list is being sent to the sender\n"), 1u);
  EXPECT_EQ(count(said, "refused network message 1040 from player -1: it names another machine\n"), 1u);
  EXPECT_EQ(count(said, "refused network message 1029 from player -1: its length is not its type's\n"), 1u);
  EXPECT_EQ(count(said, "no list is being sent to the sender (1999 more since)\n"), 1u) << said;
  EXPECT_EQ(messenger.QueuedCount(), 0u) << "nobody to drop: made here";
}

TEST_F(NetRefusals, ASenderThatKeepsSendingRefusedMessagesIsDroppedOnceAsALostPlayer) {
  constexpr uint32_t kHostile = 0x12340003;
  constexpr uint32_t kSlow = 0x12340004;
  testing::internal::CaptureStderr();
  for (int i = 0; i < kRefusalsBeforeDrop; ++i) ReportRefusedNetMessage(1016, 2, kHostile, "not yours");
  EXPECT_EQ(messenger.QueuedCount(), 0u);
  EXPECT_FALSE(messenger.WasDroppedForRefusals(static_cast<int32_t>(kHostile)));
  ReportRefusedNetMessage(1050, 2, kHostile, "not yours either");
  ASSERT_EQ(messenger.QueuedCount(), 1u);
  netMessagePtr dropped = messenger.NextMessage(true);
  ASSERT_TRUE(dropped);
  EXPECT_EQ(dropped->type, kNetMsgPlayerDropped);
  EXPECT_EQ(ReadNetMessageWord(*dropped), static_cast<int32_t>(kHostile));
  EXPECT_TRUE(messenger.WasDroppedForRefusals(static_cast<int32_t>(kHostile)));
  // Its link's loss, and what it still sends, add nothing.
  messenger.PlayerLost(static_cast<int32_t>(kHostile));
  for (int i = 0; i < 2 * kRefusalsBeforeDrop; ++i) ReportRefusedNetMessage(1016, 2, kHostile, "not yours");
  EXPECT_EQ(messenger.QueuedCount(), 0u);

  // As many refusals spread over more than a minute drop nobody.
  for (int i = 0; i < kRefusalsBeforeDrop; ++i) ReportRefusedNetMessage(1016, 1, kSlow, "not yours");
  net_testing::FakeClock::Advance(kRefusalWindowMs);
  for (int i = 0; i < kRefusalsBeforeDrop; ++i) ReportRefusedNetMessage(1016, 1, kSlow, "not yours");
  EXPECT_EQ(messenger.QueuedCount(), 0u);
  EXPECT_FALSE(messenger.WasDroppedForRefusals(static_cast<int32_t>(kSlow)));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(count(said, "dropping the machine 12340003"), 1u) << said;
}

}  // namespace
