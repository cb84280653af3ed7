// The gifts between allies: the offer, the silent transfer to a computer
// ally, and the transfer, requesters and messages of a human ally.
#include "game/ai/ally_gifts.h"

#include "game/ai/ai_game_state.h"
#include "game/ai/kingdom_planning.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/gift_messages.h"
#include "game/state/resource_kinds.h"
#include "game/state/turn_timer.h"
#include "game/ui/requester.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Surplus passes from the computer player to an ally in two steps: AIGiftOffer turns the giver's
// figures into one signed offer per resource, and AIShareResourcesWithAlly acts on it. Positive
// entries move through transfer, which changes both purses on this machine before anything is
// shown or sent. Negative entries are shortfalls, which only a human ally is asked to fill. A
// computer ally has its own wants worked out afresh first and takes no more than it lacks.
constexpr int32_t kGoldKept = 10000;
constexpr int32_t kMaterialKept = 20;
constexpr int32_t kSmallestGoldGift = 1000;
constexpr int32_t kSmallestMaterialGift = 5;
constexpr int kReceiverShareFactor = 5;
constexpr int kTextRequestMany = 361;

// The fallback is itself a format, so the first argument, the giver's name, still shows when a
// text is absent.
const char* text(int index) {
  const char* found = GetGeneralText(index);
  return found ? found : "%s";
}

// Answers an empty string and not null, because the caller builds a std::string from the result.
const char* colourName(int colour) {
  const char* name = colour >= 0 && colour < kPlayerCount ? gPlayerColorNames[colour] : nullptr;
  return name ? name : "";
}

const char* resourceName(int resource) {
  const char* name = resource >= 0 && resource < kResourceCount ? gResourceNames[resource] : nullptr;
  return name ? name : "";
}

// Moves the amount from the giver's purse to the receiver's, never more
// than the giver holds.
int32_t transfer(player& from, player& to, int resource, int32_t amount) {
  // Held to what the giver has, so its purse cannot go below zero; a zero or negative amount
  // changes nothing and answers 0.
  amount = std::min(amount, from.resources[resource]);
  if (amount <= 0) return 0;
  from.resources[resource] -= amount;
  to.resources[resource] = AIHeld32(int64_t{to.resources[resource]} + amount);
  return amount;
}

void send(int32_t type, int giver, int receiver, int resource, int32_t amount) {
  resourceGiftMessage record;
  record.type = type;
  record.giver = giver;
  record.resource = resource;
  record.amount = amount;
  netMessagePtr message = MakeResourceGiftMessage(record);
  SendMessageToPlayer(*message, receiver, false);
}

}  // namespace

// For example, with 30000 gold available, 5000 wanted, a reserve of 1000, and purses of 40000 and
// 2000, the surplus of 25000 is cut to half the difference, 19000. The reserve leaves 18000, which
// passes both minimums and is offered.
void AIGiftOffer(const aiKingdom& giver, int receiver, int32_t offer[kResourceCount]) {
  const player& from = gGame->players[giver.playerIndex];
  const player& to = gGame->players[receiver];
  for (int r = 0; r < kResourceCount; ++r) {
    int64_t amount = int64_t{giver.available[r]} - giver.wanted[r];
    if (amount <= 0) {
      offer[r] = AIHeld32(amount);
      continue;
    }
    const int64_t half = (int64_t{from.resources[r]} - to.resources[r]) / 2;
    amount = std::min(amount, half);
    amount = std::min<int64_t>(amount, int64_t{from.resources[r]} - (r == kResourceGold ? kGoldKept : kMaterialKept));
    amount -= giver.reserve[r];
    if (amount < (r == kResourceGold ? kSmallestGoldGift : kSmallestMaterialGift)) amount = 0;
    // The gift must be at least five times what the receiver already holds: with 2000 gold there,
    // anything under 10000 is dropped.
    if (amount < int64_t{kReceiverShareFactor} * to.resources[r]) amount = 0;
    offer[r] = AIHeld32(std::max<int64_t>(amount, 0));
  }
}

void AIShareResourcesWithAlly(aiKingdom& giver, int receiver) {
  if (!gGame || !IsPlayerIndex(giver.playerIndex) || !IsPlayerIndex(receiver) || receiver == giver.playerIndex) {
    return;
  }
  int32_t offer[kResourceCount] = {};
  AIGiftOffer(giver, receiver, offer);
  // Without one positive entry nothing more happens, so shortfalls are asked for only in a turn
  // that also brings a gift.
  if (std::none_of(std::begin(offer), std::end(offer), [](int32_t amount) { return amount > 0; })) return;
  player& from = gGame->players[giver.playerIndex];
  player& to = gGame->players[receiver];
  if (!to.IsHuman()) {
    aiKingdom& taker = gAIKingdoms[receiver];
    // Must run before the loop, which reads the taker's wanted and available figures. An offer of
    // 18000 to a taker that wants 12000 and has 4000 available moves 8000.
    AIComputeResourceWeights(taker);
    for (int r = 0; r < kResourceCount; ++r) {
      const int32_t amount = std::min<int64_t>(offer[r], int64_t{taker.wanted[r]} - taker.available[r]);
      if (amount > 0) transfer(from, to, r, amount);
    }
    return;
  }
  const bool here = to.IsLocalHuman();
  std::vector<RequesterPictureEntry> pictures;
  for (int r = 0; r < kResourceCount; ++r) {
    if (offer[r] <= 0) continue;
    const int32_t given = transfer(from, to, r, offer[r]);
    if (given <= 0) continue;
    if (here) {
      pictures.push_back({kPictureFirstResource + r, given});
    } else if (gNetGameActive) {
      // One message carries at most kLargestGiftAmount, so a larger gift goes out in several parts
      // that add up to what was transferred.
      for (int32_t left = given; left > 0;) {
        const int32_t part = std::min(left, kLargestGiftAmount);
        send(kMessageResourceGift, giver.playerIndex, receiver, r, part);
        left -= part;
      }
    }
  }
  const std::string giverName = colourName(giver.playerIndex);
  if (here && !pictures.empty()) {
    ShowPictureRequesters(FormatString(text(kTextGift), giverName.c_str()).c_str(), pictures);
  }
  pictures.clear();
  for (int r = 0; r < kResourceCount; ++r) {
    if (offer[r] >= 0) continue;
    if (here) {
      pictures.push_back({kPictureFirstResource + r, 0});
    } else if (gNetGameActive) {
      send(kMessageResourceRequest, giver.playerIndex, receiver, r, 0);
    }
  }
  if (!here || pictures.empty()) return;
  // A single shortfall is named in the text, its resource recovered from the picture number; with
  // several, the pictures alone tell which ones are meant.
  const std::string request =
      pictures.size() == 1
          ? FormatString(text(kTextResourceRequest), giverName.c_str(), resourceName(pictures.front().kind - kPictureFirstResource))
          : FormatString(text(kTextRequestMany), giverName.c_str());
  ShowPictureRequesters(request.c_str(), pictures, -1, -1, gTurnTimer.IsActive() ? kAIRequestCloseMs : 0);
}
