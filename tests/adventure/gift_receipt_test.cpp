// What the adventure map's handler takes of allies' gifts: a gift of the
// sending machine's own player or of a computer player whose turn it plays
// is credited to the giver it names; one naming another human, or of a
// length or amount the record refuses, is not.
#include "game/adventure/adv_net_handler.h"
#include "game/state/gift_messages.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using state_testing::TurnWorld;

struct receipt {
  int giver, resource, amount;
  bool operator==(const receipt&) const = default;
};

// The handler with the gift's requester replaced by a note.
class notingHandler : public CAdvMgrNetMsgHandler {
 public:
  void OnResourcesReceived(int sender, int resource, int amount) override {
    received.push_back({sender, resource, amount});
  }
  std::vector<receipt> received;
};

class GiftReceipt : public TurnWorld {
 public:
  // Colour 3 a human at the sending machine, 1 a computer, 2 another human.
  void SetUp() override {
    TurnWorld::SetUp();
    makeHuman(3, false);
    makeHuman(2, false);
  }
  void deliver(int senderColour, int giver, int resource, int amount) {
    resourceGiftMessage gift;
    gift.giver = giver;
    gift.resource = resource;
    gift.amount = amount;
    netMessagePtr message = MakeResourceGiftMessage(gift);
    message->colour = senderColour;
    handler.HandleMessage(std::move(message));
  }
  notingHandler handler;
};

TEST_F(GiftReceipt, TheSendersOwnOrAComputersGiftIsTakenAnotherHumansIsNot) {
  deliver(3, 3, 6, 500);
  deliver(3, 1, 0, 20);
  deliver(3, 2, 6, 500);         // another human's gift, sent by 3
  deliver(3, 3, 7, 500);         // no such resource
  deliver(3, 3, 6, 0);           // nothing given
  deliver(9, 3, 6, 500);         // no such sender
  EXPECT_EQ(handler.received, (std::vector<receipt>{{3, 6, 500}, {1, 0, 20}}));
}

}  // namespace
