// What the adventure map's handler takes of gifts: in the giver's turn, a
// gift of the sending machine's own player, or of a computer ally of this
// machine's player whose turn it plays, is credited to the giver it names;
// one naming another human, out of the giver's turn, of a computer that is
// no ally, or of a length or amount the record refuses, is not.
#include "game/adventure/adv_net_handler.h"
#include "game/net/net_globals.h"
#include "game/state/gift_messages.h"
#include "game/state/turn_state.h"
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
  // Colour 3's machine plays its turn.
  gNetTurnPlayer = 3;
  g().SetCurrentPlayer(3);
  deliver(3, 3, 6, 500);
  deliver(3, 2, 6, 500);         // another human's gift, sent by 3
  deliver(2, 2, 6, 500);         // another machine's, out of its turn
  deliver(3, 3, 7, 500);         // no such resource
  deliver(3, 3, 6, 0);           // nothing given
  deliver(9, 3, 6, 500);         // no such sender
  deliver(3, 1, 0, 20);          // the computer's, out of its turn
  // Then the turn of computer 1, which 3's machine plays: an ally of this
  // machine's player gives, one that is no ally does not.
  g().SetCurrentPlayer(1);
  g().header.teams[g().GetLocalPlayerIndex()] = 0;
  g().header.teams[1] = 0;
  deliver(3, 1, 0, 20);
  g().header.teams[1] = 1;
  deliver(3, 1, 0, 30);
  EXPECT_EQ(handler.received, (std::vector<receipt>{{3, 6, 500}, {1, 0, 20}}));
  gNetTurnPlayer = 0;
}

}  // namespace
