// The marketplace's three faces with a slider: trading resources, giving
// them to another player (over the network to a human at another
// machine), and selling the hero's creatures.
#include "game/town/screens/market_window.h"

#include "game/heroes/creature_table.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/net/net_session.h"
#include "game/popups/view_army_window.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/town/building_texts.h"
#include "game/ui/slider.h"
#include "game/ui/window_manager.h"
#include "zanthe/byte_io.h"

#include <algorithm>

namespace {

// General texts.
constexpr int kTextTradeOffer = 158;
constexpr int kTextTownTitle = 159;
constexpr int kTextTradingPostTitle = 160;
constexpr int kTextGiftOffer = 166;
constexpr int kTextAfterGift = 167;
constexpr int kTextBeforeGift = 168;
constexpr int kTextPlayers = 170;
constexpr int kTextPlayerStatus = 198;
constexpr int kTextCreatureOffer = 270;
constexpr int kTextHerosArmy = 273;

// Message type of a gift. Its payload is three 32-bit integers in fixed order: giver, resource,
// amount. MarketGiftMessageBytes and GiveMarketResource each write that layout, so a change to one
// must be made in the other.
constexpr int kMessageGift = 1074;
// The most one gift message may carry: the receiver refuses more.
constexpr int32_t kLargestGiftMessage = 1000000;

// Help.txt rows of the buttons 5, 7, 16-20 and OK; -1 where a face has none.
constexpr int kTradeHelp[8] = {526, 527, -1, 528, 529, -1, 530, 531};
constexpr int kGiveHelp[8] = {534, 535, 536, -1, 537, -1, -1, 538};
constexpr int kCreatureHelp[8] = {555, 556, 557, 558, -1, -1, -1, 559};

// Where the creature counts stand, under the portraits.
constexpr int kCreatureCountRowY[7] = {191, 191, 191, 289, 289, 289, 387};

std::string text(int index) { return GeneralTextOrEmpty(index); }
// The plural word is used above 1 only, so 0 takes the singular as well.
std::string units(int64_t n) { return text(n > 1 ? kTextUnits : kTextUnit); }
// An index out of range, such as the -1 of an empty selection, gives an empty string. The Update
// methods rely on this, since they format the offer before they know whether a deal is complete.
const char* resourceName(int resource) {
  return resource >= 0 && resource < kMarketResourceCount && gResourceNames[resource] ? gResourceNames[resource] : "";
}
// Same guard as resourceName: the gift window passes -1 here while no receiver is chosen.
const char* colourName(int colour) {
  return colour >= 0 && colour < kPlayerCount && gPlayerColorNames[colour] ? gPlayerColorNames[colour] : "";
}
std::string number(int64_t value) { return std::to_string(value); }

// Points at the current player's live stock, so writing through it changes the game state at once.
// It is null when there is no current player, and callers must test for that.
int32_t* currentResources() { return gTurn.currentPlayer ? gTurn.currentPlayer->resources : nullptr; }

// R and G of the offer texts: the counts of one unit of the deal.
void unitCounts(const marketState& market, int64_t& received, int64_t& given) {
  // The rate is always stored as one number, and ratePerSource tells which side it counts. With a
  // rate of 5, true means 1 given brings 5 received, and false means 5 given bring 1 received.
  received = market.ratePerSource ? market.rate : 1;
  given = market.ratePerSource ? 1 : market.rate;
}

// Buttons 18 and 20 lead to a town's artifact or creature market: only in
// a town that has one standing, with a hero to deal for.
bool marketStands(const marketState& market, bool creatures) {
  // The trading post entry has no town market to switch to, and both the hero and the town must be
  // set before the town is looked at.
  if (market.entry == kMarketEntryTradingPost || !market.trader || !market.place) return false;
  const town& place = *market.place;
  // The creature market needs town type 6 with its second special building; the artifact market
  // needs type 2 or 5 with the first one.
  if (creatures) return place.type == 6 && place.IsStanding(kBuildingSpecial2);
  return (place.type == 2 || place.type == 5) && place.IsStanding(kBuildingSpecial);
}

// Shared body of the three slider callbacks. It stores the position as the amount of the deal and
// refreshes the window, leaving the slider itself alone because that is where the change came
// from.
template <typename Window>
void sliderMoved(int position, heroWindow* owner) {
  // The callback receives the base window type, so the cast picks out the face that the slider was
  // built for; an owner of another type is ignored.
  auto* window = dynamic_cast<Window*>(owner);
  if (!window) return;
  window->market.amount = position;
  window->Update(true);
}

}  // namespace

// Plain functions with one fixed signature, which the constructors hand to BuildSlider; each one
// names the window class its owner must have.
void OnTradeSliderMoved(int position, heroWindow* owner) { sliderMoved<TTradeResourceWindow>(position, owner); }
void OnGiveSliderMoved(int position, heroWindow* owner) { sliderMoved<TGiveResourceWindow>(position, owner); }
void OnCreatureSliderMoved(int position, heroWindow* owner) { sliderMoved<TSellCreatureWindow>(position, owner); }

// Builds the bytes of a single gift message without sending it. The amount goes in as given: the
// split into parts of at most kLargestGiftMessage happens in GiveMarketResource.
std::vector<uint8_t> MarketGiftMessageBytes(int giver, int resource, int32_t amount) {
  ByteWriter payload;
  payload.i32(giver);
  payload.i32(resource);
  payload.i32(amount);
  return NetMessageBytes(*MakeNetMessage(kMessageGift, payload.data()));
}

// Credits the receiver but takes nothing from the giver; MarketGiveDeal does the debit before it
// calls this.
void GiveMarketResource(int receiver, int resource, int32_t amount) {
  if (!gGame || receiver < 0 || receiver >= kPlayerCount || resource < 0 || resource >= kMarketResourceCount ||
      amount <= 0) {
    return;
  }
  player& taker = gGame->players[receiver];
  // The local copy of the receiver is credited in every kind of game. The messages below come on
  // top of that, so a human receiver in a network game is told of the same gift.
  AddResourceAmount(taker.resources[resource], amount);
  if (!gNetGameActive || !taker.IsHuman()) return;
  const int giver = gGame->GetLocalPlayerIndex();
  // Sends the gift in parts the receiver will accept. An amount of 2500000 goes out as 1000000,
  // 1000000 and 500000, and the parts add up to the sum credited above.
  for (int32_t left = amount; left > 0;) {
    const int32_t part = std::min(left, kLargestGiftMessage);
    ByteWriter payload;
    payload.i32(giver);
    payload.i32(resource);
    payload.i32(part);
    netMessagePtr message = MakeNetMessage(kMessageGift, payload.data());
    SendMessageToPlayer(*message, receiver, false);
    left -= part;
  }
}

// Moves a gift from the current player to the receiver. The receiver is a player index here, not a
// position in the gift window's list. False means that nothing was changed.
bool MarketGiveDeal(int receiver, int resource, int32_t amount) {
  int32_t* resources = currentResources();
  if (!resources || resource < 0 || resource >= kMarketResourceCount || receiver < 0 || receiver >= kPlayerCount) {
    return false;
  }
  // The gift is cut down to what the giver owns, so asking for 10 with 4 in stock gives 4. An
  // empty stock ends in the refusal on the next line.
  amount = std::min(amount, resources[resource]);
  if (amount <= 0) return false;
  // The debit uses the reduced amount, and the same figure is passed on, so giver and receiver are
  // booked with equal sums.
  AddResourceAmount(resources[resource], -int64_t{amount});
  GiveMarketResource(receiver, resource, amount);
  return true;
}

// --- Trading resources ---

TTradeResourceWindow::TTradeResourceWindow(marketState& state, int px, int py)
    : type_market_window(state, px, py, kMarketTrade) {
  BuildFrame();
  BuildSlider(OnTradeSliderMoved);
  BuildPicture(kMarketSourcePicture, "resource.def", 141, 457, 32, 32);
  BuildPicture(kMarketTargetPicture, "resource.def", 429, 457, 32, 32);
  // Each face has switches to other faces but none to itself. Update later hides the artifact and
  // creature switches where no such market stands.
  BuildSwitch(kMarketGive, 18, 521);
  BuildSwitch(kMarketBuyArtifacts, 18, 451);
  BuildSwitch(kMarketSellCreatures, 515, 451);
  BuildLeftResources();
  BuildRightResources();
  // Comes after the Build calls, as in the other two constructors; a new widget belongs above this
  // line.
  AddOwnedWidgets();
}

// Works out new terms for the chosen pair. Update and OnButton then read the rate, its direction
// and the limits from market instead of computing them again.
void TTradeResourceWindow::SelectionChanged() { TakeTerms(ComputeResourceTrade(market.source, market.target), true); }

// Turns a widget id into a resource index by its distance from the first left frame:
// kMarketLeftFrames + 3 gives 3. When the id lies outside the row, item is left untouched.
bool TTradeResourceWindow::SourceOfFrame(int itemId, int& item) const {
  if (itemId < kMarketLeftFrames || itemId >= kMarketLeftFrames + kMarketResourceCount) return false;
  item = itemId - kMarketLeftFrames;
  return true;
}

bool TTradeResourceWindow::TargetOfFrame(int itemId, int& item) const {
  if (itemId < kMarketRightFrames || itemId >= kMarketRightFrames + kMarketResourceCount) return false;
  item = itemId - kMarketRightFrames;
  return true;
}

// Button help goes first; ids without any fall through to the base class.
std::string TTradeResourceWindow::StatusText(int itemId) const {
  if (std::string help = ButtonHelp(itemId, kTradeHelp); !help.empty()) return help;
  return type_market_window::StatusText(itemId);
}

// Redraws the whole face from market, so it can be called after any change to the selection, the
// amount or the stock. With updateScreen false the widgets are set but Redraw is not called.
void TTradeResourceWindow::Update(bool updateScreen) {
  // Trading a resource for itself is no deal, so equal indices count as incomplete even though
  // both sides are chosen.
  const bool complete = market.source != -1 && market.target != -1 && market.source != market.target;
  int64_t r = 0, g = 0;
  unitCounts(market, r, g);
  // Formatted even when the deal is incomplete; complete goes to UpdateTexts along with it.
  const std::string offer = FormatString(text(kTextTradeOffer).c_str(), static_cast<int>(r), units(r).c_str(),
                                         resourceName(market.target), static_cast<int>(g), units(g).c_str(),
                                         resourceName(market.source));
  const int title = market.entry == kMarketEntryTradingPost ? kTextTradingPostTitle : kTextTownTitle;
  UpdateTexts(text(title), text(kTextYourResources), text(kTextAvailableForTrade), complete, offer, kTextAfterDeal,
              kTextBeforeDeal);
  if (complete) {
    for (int item : {kMarketDeal, kMarketMaximum, kMarketSourcePicture, kMarketGivenAmount, kMarketTargetPicture,
                     kMarketReceivedAmount}) {
      EnableItem(item);
    }
  } else {
    // Without a deal the two buttons stay visible but shaded, while the pictures and amounts
    // disappear.
    ShadeItem(kMarketDeal);
    ShadeItem(kMarketMaximum);
    for (int item : {kMarketTargetPicture, kMarketGivenAmount, kMarketSourcePicture, kMarketReceivedAmount}) {
      HideItem(item);
    }
  }
  UpdateSlider(complete);
  marketStands(market, false) ? EnableItem(kMarketFirstSwitch + kMarketBuyArtifacts)
                      : HideItem(kMarketFirstSwitch + kMarketBuyArtifacts);
  marketStands(market, true) ? EnableItem(kMarketFirstSwitch + kMarketSellCreatures)
                     : HideItem(kMarketFirstSwitch + kMarketSellCreatures);
  EnableItem(kMarketFirstSwitch + kMarketGive);
  // The frames are set under this test because source or target may still be -1, which is no
  // picture.
  if (complete) {
    SetFrame(kMarketSourcePicture, market.source);
    SetFrame(kMarketTargetPicture, market.target);
    // market.amount is the slider position, not a number of resources. The helpers turn it into
    // units given and received by way of the rate and its direction, and OnButton uses the same
    // helpers, so the figures shown are the ones booked.
    SetText(kMarketGivenAmount, number(MarketAmountGiven(market.amount, market.rate, market.ratePerSource)));
    SetText(kMarketReceivedAmount, number(MarketAmountReceived(market.amount, market.rate, market.ratePerSource)));
  }
  UpdateLeftResources();
  for (int i = 0; i < kMarketResourceCount; ++i) {
    EnableItem(kMarketRightPictures + i);
    SetBits(kMarketRightFrames + i, kWidgetMouseSensitive);
    ShowSelection(kMarketRightFrames + i, i == market.target);
    EnableItem(kMarketRightLabels + i);
    // Each resource is labelled with its own rate against the chosen source, whichever target is
    // selected.
    SetText(kMarketRightLabels + i, TradeRateLabel(market.source, i));
  }
  if (updateScreen) Redraw(true);
}

// True means the press was dealt with here, false leaves it to the caller. A press on the maximum
// button without a complete deal falls through to false.
bool TTradeResourceWindow::OnButton(int itemId) {
  const bool complete = market.source != -1 && market.target != -1 && market.source != market.target;
  if (itemId == kMarketMaximum && complete) {
    market.amount = market.maxAmount;
    // The slider is moved along with the amount so that the two agree; the amount is set directly
    // as well, since there may be no slider.
    if (amountSlider) amountSlider->SetPosition(market.amount);
    Update(true);
    return true;
  }
  if (itemId != kMarketDeal) return false;
  int32_t* resources = currentResources();
  // A deal that cannot be carried out is still a handled press: it returns true and changes
  // nothing.
  if (!complete || market.amount <= 0 || !resources) return true;
  // Paying is an addition of a negative amount. Both bookings read the terms in market, so they
  // stand before DealDone.
  AddResourceAmount(resources[market.source],
                    -MarketAmountGiven(market.amount, market.rate, market.ratePerSource));
  AddResourceAmount(resources[market.target],
                    MarketAmountReceived(market.amount, market.rate, market.ratePerSource));
  DealDone();
  return true;
}

// --- Giving resources ---

TGiveResourceWindow::TGiveResourceWindow(marketState& state, int px, int py)
    : type_market_window(state, px, py, kMarketGive) {
  BuildFrame();
  BuildSlider(OnGiveSliderMoved);
  BuildPicture(kMarketSourcePicture, "resource.def", 141, 457, 32, 32);
  BuildPicture(kMarketTargetCrest, "crest58.def", 416, 451, 58, 64);
  BuildSwitch(kMarketTrade, 515, 451);
  BuildSwitch(kMarketBuyArtifacts, 18, 451);
  BuildLeftResources();
  static constexpr int kCrestX[3] = {333, 416, 499}, kCrestY[3] = {84, 202, 320};
  static constexpr int kFrameX[3] = {326, 409, 492}, kFrameY[3] = {81, 199, 317};
  static constexpr int kNameX[3] = {328, 411, 494}, kNameY[3] = {151, 269, 387};
  // Seven places in rows of three, three and one: the last is put in the middle column. Index 4
  // gives column 1, row 1 and a crest at 416, 202; index 6 gives column 1, row 2 and a crest at
  // 416, 320.
  for (int i = 0; i < 7; ++i) {
    const int c = i < 6 ? i % 3 : 1, r = i / 3;
    BuildPicture(kMarketCrests + i, "crest58.def", kCrestX[c], kCrestY[r], 58, 64);
    BuildText(kMarketRightLabels + i, kNameX[c], kNameY[r], 66, 20);
  }
  // The frames are made in a second pass, after the crests and names. Each is 72 by 91 and starts
  // 7 left of and 3 above its crest, which makes it enclose both the crest and the name below.
  for (int i = 0; i < 7; ++i) {
    const int c = i < 6 ? i % 3 : 1, r = i / 3;
    BuildFrameBitmap(kMarketPlayerFrames + i, "TPMrkSe2.pcx", kFrameX[c], kFrameY[r], 72, 91);
  }
  AddOwnedWidgets();
}

// Lists the players who can receive a gift. From here on market.target is a position in this list,
// not a player index: with player 0 to move, player 2 eliminated and 1 and 3 still in, position 1
// means player 3.
void TGiveResourceWindow::Prepare() {
  targetCount = 0;
  std::fill(std::begin(targets), std::end(targets), -1);
  if (!gGame) return;
  // Stops at seven because the face has seven crests, names and frames.
  for (int c = 0; c < kPlayerCount && targetCount < 7; ++c) {
    if (c != gTurn.currentPlayerIndex && !gGame->eliminated[c]) targets[targetCount++] = c;
  }
}

// The terms of a gift depend on the resource alone, so the chosen receiver is not passed.
void TGiveResourceWindow::SelectionChanged() { TakeTerms(ComputeResourceGift(market.source), true); }

bool TGiveResourceWindow::SourceOfFrame(int itemId, int& item) const {
  if (itemId < kMarketLeftFrames || itemId >= kMarketLeftFrames + kMarketResourceCount) return false;
  item = itemId - kMarketLeftFrames;
  return true;
}

bool TGiveResourceWindow::TargetOfFrame(int itemId, int& item) const {
  // Bounded by targetCount rather than seven, so a place with no player behind it cannot be
  // chosen.
  if (itemId < kMarketPlayerFrames || itemId >= kMarketPlayerFrames + targetCount) return false;
  item = itemId - kMarketPlayerFrames;
  return true;
}

std::string TGiveResourceWindow::StatusText(int itemId) const {
  if (std::string help = ButtonHelp(itemId, kGiveHelp); !help.empty()) return help;
  if (itemId >= kMarketPlayerFrames && itemId < kMarketPlayerFrames + targetCount) {
    return FormatString(text(kTextPlayerStatus).c_str(), colourName(targets[itemId - kMarketPlayerFrames]));
  }
  return type_market_window::StatusText(itemId);
}

void TGiveResourceWindow::Update(bool updateScreen) {
  // The target is tested against the list's length as well, because it is used as an index into
  // targets on the next line.
  const bool complete = market.source != -1 && market.target >= 0 && market.target < targetCount;
  const int receiver = complete ? targets[market.target] : -1;
  const std::string offer =
      FormatString(text(kTextGiftOffer).c_str(), resourceName(market.source), colourName(receiver));
  const int title = market.entry == kMarketEntryTradingPost ? kTextTradingPostTitle : kTextTownTitle;
  UpdateTexts(text(title), text(kTextYourResources), text(kTextPlayers), complete, offer, kTextAfterGift,
              kTextBeforeGift);
  if (complete) {
    for (int item : {kMarketDeal, kMarketGivenAmount, kMarketReceivedAmount, kMarketMaximum, kMarketSourcePicture,
                     kMarketTargetCrest}) {
      EnableItem(item);
    }
  } else {
    ShadeItem(kMarketDeal);
    HideItem(kMarketGivenAmount);
    HideItem(kMarketReceivedAmount);
    ShadeItem(kMarketMaximum);
    HideItem(kMarketSourcePicture);
    HideItem(kMarketTargetCrest);
  }
  UpdateSlider(complete);
  EnableItem(kMarketFirstSwitch + kMarketTrade);
  marketStands(market, false) ? EnableItem(kMarketFirstSwitch + kMarketBuyArtifacts)
                      : HideItem(kMarketFirstSwitch + kMarketBuyArtifacts);
  if (complete) {
    SetFrame(kMarketSourcePicture, market.source);
    SetFrame(kMarketTargetCrest, receiver);
    SetText(kMarketGivenAmount, number(MarketAmountGiven(market.amount, market.rate, market.ratePerSource)));
    // The receiving side shows the player's colour name where the trade face shows a number.
    SetText(kMarketReceivedAmount, colourName(receiver));
  }
  UpdateLeftResources();
  for (int i = 0; i < 7; ++i) {
    if (i < targetCount) {
      EnableItem(kMarketRightLabels + i);
      SetText(kMarketRightLabels + i, colourName(targets[i]));
      EnableItem(kMarketCrests + i);
      SetFrame(kMarketCrests + i, targets[i]);
      SetBits(kMarketPlayerFrames + i, kWidgetMouseSensitive);
    } else {
      HideItem(kMarketRightLabels + i);
      HideItem(kMarketCrests + i);
      // An unused place loses its mouse sensitivity as well as its picture, so its frame does not
      // react where there is no crest.
      ClearBits(kMarketPlayerFrames + i, kWidgetMouseSensitive);
    }
    ShowSelection(kMarketPlayerFrames + i, i == market.target);
  }
  if (updateScreen) Redraw(true);
}

bool TGiveResourceWindow::OnButton(int itemId) {
  const bool complete = market.source != -1 && market.target >= 0 && market.target < targetCount;
  if (itemId == kMarketMaximum && complete) {
    market.amount = market.maxAmount;
    if (amountSlider) amountSlider->SetPosition(market.amount);
    Update(true);
    return true;
  }
  if (itemId != kMarketDeal) return false;
  int32_t* resources = currentResources();
  if (!complete || market.amount <= 0 || !resources) return true;
  // The list position is translated into a player index here. If nothing could be given, the press
  // counts as handled but DealDone is skipped.
  if (!MarketGiveDeal(targets[market.target], market.source, market.amount)) return true;
  DealDone();
  return true;
}

// --- Selling creatures ---

TSellCreatureWindow::TSellCreatureWindow(marketState& state, int px, int py)
    : type_market_window(state, px, py, kMarketSellCreatures) {
  BuildFrame();
  BuildSlider(OnCreatureSliderMoved);
  BuildPicture(kMarketSoldCreature, "twcrport.def", 128, 450, 58, 64);
  BuildPicture(kMarketTargetPicture, "resource.def", 429, 457, 32, 32);
  BuildSwitch(kMarketTrade, 515, 451);
  BuildSwitch(kMarketGive, 18, 521);
  static constexpr int kPortraitX[3] = {45, 128, 211}, kPortraitY[3] = {123, 221, 319};
  static constexpr int kFrameX[3] = {38, 121, 204}, kFrameY[3] = {120, 218, 316};
  static constexpr int kCountX[3] = {41, 124, 207}, kCountY[3] = {230, 309, 388};
  // Same layout as the crests, three, three and one, with the seventh army slot in the middle
  // column: index 6 puts its portrait at 128, 319.
  for (int k = 0; k < 7; ++k) {
    const int c = k < 6 ? k % 3 : 1, r = k / 3;
    BuildPicture(kMarketPortraits + k, "twcrport.def", kPortraitX[c], kPortraitY[r], 58, 64);
    BuildText(kMarketLeftAmounts + k, kCountX[c], kCountY[r], 66, 20);
  }
  for (int k = 0; k < 7; ++k) {
    const int c = k < 6 ? k % 3 : 1, r = k / 3;
    BuildFrameBitmap(kMarketSlotFrames + k, "TPMrkSe4.pcx", kFrameX[c], kFrameY[r], 72, 90);
  }
  BuildRightResources();
  AddOwnedWidgets();
}

void TSellCreatureWindow::SelectionChanged() {
  // With no hero there is no army to price, so empty terms replace whatever the last selection
  // left.
  if (!market.trader) return TakeTerms({}, true);
  TakeTerms(ComputeCreatureSale(*market.trader, market.source, market.target), true);
}

// The source on this face is an army slot, not a resource and not a creature type.
bool TSellCreatureWindow::SourceOfFrame(int itemId, int& item) const {
  if (itemId < kMarketSlotFrames || itemId >= kMarketSlotFrames + armyGroup::kSlots) return false;
  item = itemId - kMarketSlotFrames;
  return true;
}

bool TSellCreatureWindow::TargetOfFrame(int itemId, int& item) const {
  if (itemId < kMarketRightFrames || itemId >= kMarketRightFrames + kMarketResourceCount) return false;
  item = itemId - kMarketRightFrames;
  return true;
}

std::string TSellCreatureWindow::StatusText(int itemId) const {
  if (std::string help = ButtonHelp(itemId, kCreatureHelp); !help.empty()) return help;
  if (itemId >= kMarketSlotFrames && itemId < kMarketSlotFrames + armyGroup::kSlots) {
    if (!market.trader) return {};
    const armyGroup& army = market.trader->army;
    const creatureTraits* traits = GetCreatureTraits(army.type[itemId - kMarketSlotFrames]);
    // An empty slot, or a creature without traits, gives an empty status line.
    return traits && army.count[itemId - kMarketSlotFrames] != 0 ? traits->pluralName : "";
  }
  return type_market_window::StatusText(itemId);
}

void TSellCreatureWindow::Update(bool updateScreen) {
  const armyGroup* army = market.trader ? &market.trader->army : nullptr;
  // Unlike the trade face, source and target may be equal here: one is an army slot and the other
  // a resource, so slot 2 for resource 2 is a proper deal.
  const bool complete = army && market.source != -1 && market.target != -1;
  int64_t r = 0, g = 0;
  unitCounts(market, r, g);
  const int creature = army && market.source >= 0 ? army->type[market.source] : -1;
  const creatureTraits* traits = GetCreatureTraits(creature);
  // The name follows the count given in one unit of the deal, not the slider: a rate of 3
  // creatures for 1 resource takes the plural, 1 creature for several resources the singular.
  const char* creatureName = traits ? (g > 1 ? traits->pluralName : traits->singularName) : "";
  const std::string offer = FormatString(text(kTextCreatureOffer).c_str(), static_cast<int>(r), units(r).c_str(),
                                         resourceName(market.target), static_cast<int>(g), creatureName);
  const std::string caption = FormatString(text(kTextHerosArmy).c_str(), market.trader ? market.trader->name : "");
  UpdateTexts(GetBuildingName(6, kBuildingSpecial2), caption, text(kTextAvailableForTrade), complete, offer,
              kTextAfterDeal, kTextBeforeDeal);
  if (complete) {
    for (int item : {kMarketDeal, kMarketMaximum, kMarketGivenAmount, kMarketTargetPicture, kMarketReceivedAmount,
                     kMarketSoldCreature}) {
      EnableItem(item);
    }
  } else {
    ShadeItem(kMarketDeal);
    ShadeItem(kMarketMaximum);
    for (int item : {kMarketGivenAmount, kMarketTargetPicture, kMarketReceivedAmount, kMarketSoldCreature}) {
      HideItem(item);
    }
  }
  UpdateSlider(complete);
  EnableItem(kMarketFirstSwitch + kMarketTrade);
  EnableItem(kMarketFirstSwitch + kMarketGive);
  if (complete) {
    // Creature pictures start at frame 2 of the portrait file, so creature 0 uses frame 2. The
    // portraits in the loop below are shifted the same way.
    SetFrame(kMarketSoldCreature, creature + 2);
    SetFrame(kMarketTargetPicture, market.target);
    SetText(kMarketGivenAmount, number(MarketAmountGiven(market.amount, market.rate, market.ratePerSource)));
    SetText(kMarketReceivedAmount, number(MarketAmountReceived(market.amount, market.rate, market.ratePerSource)));
  }
  for (int k = 0; k < armyGroup::kSlots; ++k) {
    HideItem(kMarketSlotFrames + k);
    // A slot counts as occupied only with both a creature type and a count other than zero.
    const bool occupied = army && army->type[k] != -1 && army->count[k] != 0;
    if (occupied) {
      SetBits(kMarketSlotFrames + k, kWidgetMouseSensitive);
      EnableItem(kMarketPortraits + k);
      SetFrame(kMarketPortraits + k, army->type[k] + 2);
      EnableItem(kMarketLeftAmounts + k);
      SetText(kMarketLeftAmounts + k, number(army->count[k]));
      // Moves the count to 4 pixels below its 64 pixel high portrait: in the first row 123 + 64 +
      // 4 = 191, then 289 and 387 for the other rows.
      heroWindow::SendCommand(kEventCommand, kCommandSetY, kMarketLeftAmounts + k, kCreatureCountRowY[k]);
    } else {
      HideItem(kMarketPortraits + k);
      HideItem(kMarketLeftAmounts + k);
    }
    ShowSelection(kMarketSlotFrames + k, k == market.source);
  }
  for (int i = 0; i < kMarketResourceCount; ++i) {
    EnableItem(kMarketRightPictures + i);
    SetBits(kMarketRightFrames + i, kWidgetMouseSensitive);
    ShowSelection(kMarketRightFrames + i, i == market.target);
    EnableItem(kMarketRightLabels + i);
    // The labels need a hero and a chosen slot but no target, so the rates can be compared before
    // a resource is picked. Until then they are blank.
    const bool priced = market.trader && market.source != -1;
    SetText(kMarketRightLabels + i,
            priced ? MarketRateLabel(ComputeCreatureSale(*market.trader, market.source, i)) : std::string());
  }
  if (updateScreen) Redraw(true);
}

bool TSellCreatureWindow::OnButton(int itemId) {
  const bool complete = market.trader && market.source != -1 && market.target != -1;
  if (itemId == kMarketMaximum && complete) {
    market.amount = market.maxAmount;
    if (amountSlider) amountSlider->SetPosition(market.amount);
    Update(true);
    return true;
  }
  if (itemId != kMarketDeal) return false;
  int32_t* resources = currentResources();
  if (!complete || market.amount <= 0 || !resources) return true;
  armyGroup& army = market.trader->army;
  const int64_t sold = MarketAmountGiven(market.amount, market.rate, market.ratePerSource);
  // Checked before anything is booked, so a deal for more creatures than the slot holds is refused
  // whole. It also bounds the value that is narrowed to 32 bits below.
  if (sold > army.count[market.source]) return true;
  AddResourceAmount(resources[market.target], MarketAmountReceived(market.amount, market.rate, market.ratePerSource));
  army.count[market.source] -= static_cast<int32_t>(sold);
  // A stack sold to the last creature is cleared, so that no creature type stays behind with a
  // count of zero.
  if (army.count[market.source] == 0) army.ClearSlot(market.source);
  DealDone();
  return true;
}

// Shows the creature window for an occupied slot of the hero's army; presses elsewhere, on an
// empty slot or without a hero do nothing.
void TSellCreatureWindow::OnRightPress(int itemId) {
  if (!market.trader || itemId < kMarketSlotFrames || itemId >= kMarketSlotFrames + armyGroup::kSlots) return;
  const int slot = itemId - kMarketSlotFrames;
  if (market.trader->army.type[slot] == -1) return;
  ShowArmySlot(&market.trader->army, slot, market.trader, nullptr, 119, 20, false, true);
}
