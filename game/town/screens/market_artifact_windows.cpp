// The marketplace's two artifact faces: buying from a stock of seven for
// the market's hero, and selling the hero's worn or carried artifacts.
#include "game/town/screens/market_window.h"

#include "game/heroes/artifact_rules.h"
#include "game/heroes/artifact_tables.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/town/building_texts.h"
#include "game/shell/key_symbols.h"
#include "game/ui/button.h"
#include "game/ui/requester.h"

namespace {

// General texts.
constexpr int kTextBuyOffer = 268;
constexpr int kTextSellOffer = 269;
constexpr int kTextHerosArtifacts = 272;
constexpr int kTextMerchantTitle = 350;

constexpr int kHelpBuy[8] = {541, -1, 542, 543, -1, 544, -1, 545};
constexpr int kHelpSell[8] = {548, -1, 549, 550, 551, -1, -1, 552};

// 18 doll slots (positions 0-17) followed by the five visible backpack entries (18-22). The same
// numbering serves market.source, the frame ids and the picture ids.
constexpr int kSellPositions = 23;
constexpr int kFirstBackpackPosition = 18;
constexpr int kBackpackView = 5;
// Doll slots 13-17 (war machines, catapult, spell book) are not sold.
constexpr int kFirstFixedSlot = 13;
constexpr int kLastFixedSlot = 17;

std::string text(int index) { return GeneralTextOrEmpty(index); }
// The plural starts at 2; zero and negative amounts take the singular text.
std::string units(int64_t n) { return text(n > 1 ? kTextUnits : kTextUnit); }
// Anything without a name, such as the -1 of a missing selection, gives an empty string, so the
// offer texts can be formatted before both sides are chosen.
const char* resourceName(int resource) {
  return resource >= 0 && resource < kMarketResourceCount && gResourceNames[resource] ? gResourceNames[resource] : "";
}
const char* artifactName(int artifact) {
  const char* name = ArtifactName(artifact);
  return name ? name : "";
}

// Three cases share the answer -1: no stock, a place outside 0-6 (including no selection) and a
// place already sold, since a purchase writes -1 there.
int stockAt(const marketState& market, int place) {
  if (!market.artifactStock || place < 0 || place >= 7) return -1;
  return market.artifactStock[place];
}

}  // namespace

// Maps a position of the selling window to an artifact. Doll positions read the slot of the same
// number; backpack positions depend on the scroll offset.
artifactEntry MarketArtifactAt(const hero& seller, int position, int backpackScroll, int* backpackIndex) {
  // Stays -1 for doll positions and empty places, so a caller can tell that no backpack entry was
  // met.
  if (backpackIndex) *backpackIndex = -1;
  if (position < 0 || position >= kSellPositions) return {};
  if (position < kFirstBackpackPosition) return seller.doll[position];
  const int count = std::min<int>(seller.CountBackpackArtifacts(true), hero::kBackpackSlots);
  int index = position - kFirstBackpackPosition;
  // The view wraps round the end of the list. With 7 artifacts and a scroll of 5, position 20 has
  // index 2 and shows entry (2 + 5) % 7 = 0. With five or fewer the scroll is ignored, so an
  // offset left from a fuller backpack does no harm.
  if (count > kBackpackView) index = (index + backpackScroll) % count;
  // With 3 artifacts, positions 21 and 22 are empty.
  if (index >= count) return {};
  if (backpackIndex) *backpackIndex = index;
  return seller.backpack[index];
}

// Tells whether the hero has somewhere to put the artifact: a fitting free doll slot first, else
// room in the backpack. An unknown artifact and a spell scroll are refused outright.
bool MarketHeroCanTake(const hero& buyer, int artifact) {
  const artifactTraits* traits = GetArtifactTraits(artifact);
  if (!traits || artifact == kSpellScrollArtifact) return false;
  for (int s = 0; s < hero::kDollSlots; ++s) {
    // Bit s of the mask stands for doll slot s, so a mask of 8 fits slot 3 alone.
    if (buyer.doll[s].id == -1 && ((traits->slotMask >> s) & 1)) return true;
  }
  // A war machine cannot go into the backpack, so without its free doll slot the answer is no,
  // however much room is left there.
  const bool warMachine = artifact >= kFirstWarMachineArtifact && artifact <= kLastWarMachineArtifact;
  return !warMachine && buyer.backpackCount < hero::kBackpackSlots;
}

// --- Buying artifacts ---

TBuyArtifactWindow::TBuyArtifactWindow(marketState& state, int px, int py)
    : type_market_window(state, px, py, kMarketBuyArtifacts) {
  BuildFrame();
  BuildPicture(kMarketSourcePicture, "resource.def", 141, 457, 32, 32);
  BuildPicture(kMarketBoughtArtifact, "artifact.def", 424, 448, 44, 44);
  BuildSwitch(kMarketTrade, 515, 451);
  BuildSwitch(kMarketGive, 18, 521);
  BuildSwitch(kMarketSellArtifacts, 18, 451);
  BuildLeftResources();
  static constexpr int kPictureX[3] = {341, 424, 506}, kPictureY[3] = {182, 261, 340};
  static constexpr int kFrameX[3] = {325, 408, 491}, kFrameY[3] = {180, 259, 338};
  static constexpr int kLabelX[3] = {328, 411, 494}, kLabelY[3] = {230, 309, 388};
  for (int i = 0; i < 7; ++i) {
    // Six artifacts fill two rows of three and the seventh sits in the middle of a third: i = 4
    // gives column 1, row 1, while i = 6 is forced to column 1, row 2. The loop for the frames
    // below must use the same rule to stay aligned.
    const int c = i < 6 ? i % 3 : 1, r = i / 3;
    BuildPicture(kMarketStockPictures + i, "artifact.def", kPictureX[c], kPictureY[r], 44, 44);
    BuildText(kMarketRightLabels + i, kLabelX[c], kLabelY[r], 66, 20);
  }
  for (int i = 0; i < 7; ++i) {
    const int c = i < 6 ? i % 3 : 1, r = i / 3;
    BuildFrameBitmap(kMarketRightFrames + i, "TPMrkSe1.pcx", kFrameX[c], kFrameY[r], 74, 70);
  }
  AddOwnedWidgets();
}

// Works out the deal for the chosen resource and artifact; Update later shows it and OnButton
// carries it out. An amount of 0 marks a deal that cannot be made.
void TBuyArtifactWindow::SelectionChanged() {
  const int artifact = stockAt(market, market.target);
  // The terms have to be taken first, because the test below compares the player's stock with
  // market.rate.
  TakeTerms(ComputeArtifactPurchase(market.source, artifact), false);
  const bool affordable = gTurn.currentPlayer && market.source >= 0 && market.source < kMarketResourceCount &&
                          gTurn.currentPlayer->resources[market.source] >= market.rate;
  // A hero who could not hold the artifact does not pay for it.
  const bool held = market.trader && MarketHeroCanTake(*market.trader, artifact);
  // Each place of the stock holds a single artifact, so the amount is never more than 1.
  market.amount = affordable && held ? 1 : 0;
}

// The left side offers the resources to pay with. When the answer is false, item is left as it
// was.
bool TBuyArtifactWindow::SourceOfFrame(int itemId, int& item) const {
  if (itemId < kMarketLeftFrames || itemId >= kMarketLeftFrames + kMarketResourceCount) return false;
  item = itemId - kMarketLeftFrames;
  return true;
}

bool TBuyArtifactWindow::TargetOfFrame(int itemId, int& item) const {
  if (itemId < kMarketRightFrames || itemId >= kMarketRightFrames + 7) return false;
  // A sold or empty place cannot become the target, even if a press on its frame gets here.
  if (stockAt(market, itemId - kMarketRightFrames) == -1) return false;
  item = itemId - kMarketRightFrames;
  return true;
}

std::string TBuyArtifactWindow::StatusText(int itemId) const {
  // Button help has precedence; the artifact names come next and the base window deals with
  // whatever remains.
  if (std::string help = ButtonHelp(itemId, kHelpBuy); !help.empty()) return help;
  if (itemId >= kMarketRightFrames && itemId < kMarketRightFrames + 7) {
    const int artifact = stockAt(market, itemId - kMarketRightFrames);
    return artifact == -1 ? "" : artifactName(artifact);
  }
  return type_market_window::StatusText(itemId);
}

// Redisplays the window from the market's state without recomputing the chosen deal, so
// SelectionChanged must have run after a change of source or target.
void TBuyArtifactWindow::Update(bool updateScreen) {
  const bool complete = market.source != -1 && market.target != -1;
  const int artifact = stockAt(market, market.target);
  const std::string offer = FormatString(text(kTextBuyOffer).c_str(), artifactName(artifact), market.rate,
                                         units(market.rate).c_str(), resourceName(market.source));
  const std::string title =
      market.entry == kMarketEntryArtifactMerchant ? text(kTextMerchantTitle) : GetBuildingName(2, kBuildingSpecial);
  UpdateTexts(title, text(kTextYourResources), text(kTextAvailableForTrade), complete, offer, kTextAfterDeal,
              kTextBeforeDeal);
  if (complete) {
    // A complete selection can still be impossible, for want of resources or of room with the
    // hero. The deal button is then shaded while the pictures and amounts stay in view.
    market.amount == 1 ? EnableItem(kMarketDeal) : ShadeItem(kMarketDeal);
    for (int item : {kMarketGivenAmount, kMarketSourcePicture, kMarketBoughtArtifact, kMarketReceivedAmount}) {
      EnableItem(item);
    }
  } else {
    ShadeItem(kMarketDeal);
    for (int item : {kMarketGivenAmount, kMarketBoughtArtifact, kMarketReceivedAmount, kMarketSourcePicture}) {
      HideItem(item);
    }
  }
  for (int leadsTo : {kMarketTrade, kMarketGive, kMarketSellArtifacts}) {
    // From the artifact merchant there is no way to the other market faces, so their switches are
    // hidden.
    market.entry == kMarketEntryArtifactMerchant ? HideItem(kMarketFirstSwitch + leadsTo)
                                                 : EnableItem(kMarketFirstSwitch + leadsTo);
  }
  if (complete) {
    SetFrame(kMarketSourcePicture, market.source);
    // An impossible deal shows 0 here, since its amount is 0. The product is computed in 64 bits.
    SetText(kMarketGivenAmount, std::to_string(int64_t{market.amount} * market.rate));
    SetFrame(kMarketBoughtArtifact, artifact);
    SetText(kMarketReceivedAmount, std::to_string(market.amount));
  }
  UpdateLeftResources();
  for (int i = 0; i < 7; ++i) {
    const int offered = stockAt(market, i);
    if (offered != -1) {
      SetBits(kMarketStockPictures + i, kWidgetMouseSensitive | kWidgetVisible);
      SetBits(kMarketRightLabels + i, kWidgetMouseSensitive | kWidgetVisible);
      SetBits(kMarketRightFrames + i, kWidgetMouseSensitive);
      const std::string label =
          market.source == -1 ? std::string()
                              : FormatString("1/%d", ComputeArtifactPurchase(market.source, offered).rate);
      SetText(kMarketRightLabels + i, label);
      SetFrame(kMarketStockPictures + i, offered);
    } else {
      ClearBits(kMarketStockPictures + i, kWidgetMouseSensitive | kWidgetVisible);
      ClearBits(kMarketRightLabels + i, kWidgetMouseSensitive | kWidgetVisible);
      // The picture and label of an empty place vanish, and its frame stops taking the mouse so
      // that it cannot be clicked.
      ClearBits(kMarketRightFrames + i, kWidgetMouseSensitive);
    }
    ShowSelection(kMarketRightFrames + i, i == market.target);
  }
  if (updateScreen) Redraw(true);
}

// True means the button was dealt with, which includes a deal button whose conditions are not met;
// in that case nothing changes.
bool TBuyArtifactWindow::OnButton(int itemId) {
  if (itemId != kMarketDeal) return false;
  const int artifact = stockAt(market, market.target);
  if (market.amount == 0 || market.source == -1 || artifact == -1 || !market.trader || !gTurn.currentPlayer) return true;
  // The rate is widened before the sign is turned. The payment relies on the check
  // SelectionChanged made, which left an amount of 0 if the player had too little.
  AddResourceAmount(gTurn.currentPlayer->resources[market.source], -int64_t{market.rate});
  market.trader->GiveArtifact({artifact, -1}, true);
  // Marks the place as sold in the stock the market points to, not in a copy held by the window.
  // DealDone follows once payment, artifact and stock are all settled.
  market.artifactStock[market.target] = -1;
  DealDone();
  return true;
}

// Explains an offered artifact without selecting it; the trader is needed because the explanation
// is shown through a hero.
void TBuyArtifactWindow::OnRightPress(int itemId) {
  if (itemId < kMarketRightFrames || itemId >= kMarketRightFrames + 7 || !market.trader) return;
  const int artifact = stockAt(market, itemId - kMarketRightFrames);
  if (artifact != -1) market.trader->ShowArtifactInfo({artifact, -1}, true);
}

// --- Selling artifacts ---

TSellArtifactWindow::TSellArtifactWindow(marketState& state, int px, int py)
    : type_market_window(state, px, py, kMarketSellArtifacts) {
  BuildFrame();
  // Entries 0-17 place the doll slots and the last five the backpack row, which lies at y = 411
  // with 46 pixels from one picture to the next.
  static constexpr int kPositionX[kSellPositions] = {148, 207, 148, 22, 201, 148, 70,  249, 154, 22, 38, 54,
                                                     70,  203, 249, 249, 249, 249, 42, 88,  134, 180, 226};
  static constexpr int kPositionY[kSellPositions] = {76,  288, 126, 115, 230, 177, 115, 230, 341, 189, 239, 290,
                                                     341, 76,  76,  122, 168, 357, 411, 411, 411, 411, 411};
  for (int p = 0; p < kSellPositions; ++p) {
    BuildPicture(kMarketSellPictures + p, "artifact.def", kPositionX[p], kPositionY[p], 44, 44);
  }
  for (int p = 0; p < kSellPositions; ++p) {
    // The frame is 48 pixels wide against the picture's 44, so moving it 2 pixels up and left
    // leaves an even margin.
    BuildFrameBitmap(kMarketSellFrames + p, "TPMrkSe3.pcx", kPositionX[p] - 2, kPositionY[p] - 2, 48, 48);
  }
  // The two arrows stand at either end of the backpack row and also answer to the left and right
  // keys.
  Own(new button(18, 410, 22, 46, kMarketBackpackBack, "hsbtns3.def", 0, 1, kButtonNoClose, kKeyLeft, 0));
  Own(new button(271, 410, 22, 46, kMarketBackpackForward, "hsbtns5.def", 0, 1, kButtonNoClose, kKeyRight, 0));
  BuildRightResources();
  BuildPicture(kMarketSoldArtifact, "artifact.def", 135, 469, 44, 44);
  BuildPicture(kMarketTargetPicture, "resource.def", 429, 480, 32, 32);
  BuildSwitch(kMarketTrade, 515, 471);
  BuildSwitch(kMarketGive, 18, 521);
  BuildSwitch(kMarketBuyArtifacts, 18, 471);
  AddOwnedWidgets();
}

void TSellArtifactWindow::SelectionChanged() {
  const artifactEntry entry = ArtifactAt(market.source);
  TakeTerms(ComputeArtifactSale(entry.id, market.target), false);
  // An empty position gives amount 0, which OnButton refuses. Selling has no affordability test,
  // as the player receives the resources.
  market.amount = entry.id >= 0 ? 1 : 0;
}

bool TSellArtifactWindow::SourceOfFrame(int itemId, int& item) const {
  const int position = itemId - kMarketSellFrames;
  if (position < 0 || position >= kSellPositions) return false;
  // Slots 13-17 hold things the market does not take, so they never become the source through a
  // click; HandleMessage explains the refusal.
  if (position >= kFirstFixedSlot && position <= kLastFixedSlot) return false;
  item = position;
  return true;
}

bool TSellArtifactWindow::TargetOfFrame(int itemId, int& item) const {
  if (itemId < kMarketRightFrames || itemId >= kMarketRightFrames + kMarketResourceCount) return false;
  item = itemId - kMarketRightFrames;
  return true;
}

// Catches a left press on a fixed slot before the base window sees it, since SourceOfFrame would
// reject it without a word. Other events, right presses among them, go on to the base.
int TSellArtifactWindow::HandleMessage(uiEvent* event) {
  const int position = event->itemId - kMarketSellFrames;
  if (IsCommand(*event, kCommandPressed) && !(event->flags & kEventFromRightButton) &&
      position >= kFirstFixedSlot && position <= kLastFixedSlot) {
    ShowRequester(text(kTextFixedSlot).c_str(), kRequesterOk);
    return kEventTaken;
  }
  return type_market_window::HandleMessage(event);
}

std::string TSellArtifactWindow::StatusText(int itemId) const {
  if (std::string help = ButtonHelp(itemId, kHelpSell); !help.empty()) return help;
  const int position = itemId - kMarketSellFrames;
  if (position >= 0 && position < kSellPositions && market.trader) {
    const artifactEntry entry = ArtifactAt(position);
    // An empty position answers with an empty text and does not fall through to the base window.
    return entry.id >= 0 ? artifactName(entry.id) : "";
  }
  return type_market_window::StatusText(itemId);
}

// Applies the current scroll offset, so the same backpack position can name another artifact after
// scrolling. Without a trader the entry is a default one and backpackIndex is not written.
artifactEntry TSellArtifactWindow::ArtifactAt(int position, int* backpackIndex) const {
  return market.trader ? MarketArtifactAt(*market.trader, position, market.backpackScroll, backpackIndex)
                       : artifactEntry{};
}

// Brings one position's picture and frame in line with the hero.
void TSellArtifactWindow::UpdateArtifactPosition(int position) {
  if (position < 0 || position >= kSellPositions) return;
  const int frame = kMarketSellFrames + position, picture = kMarketSellPictures + position;
  // The frame starts out hidden and deaf to the mouse. It becomes clickable again if the position
  // holds an artifact, and the selection is applied last so that this reset cannot undo it.
  ClearBits(frame, kWidgetMouseSensitive | kWidgetVisible);
  const artifactEntry entry = ArtifactAt(position);
  if (entry.id < 0) {
    ClearBits(picture, kWidgetMouseSensitive | kWidgetVisible);
  } else {
    SetBits(frame, kWidgetMouseSensitive);
    SetBits(picture, kWidgetMouseSensitive | kWidgetVisible);
    SetFrame(picture, entry.id);
  }
  ShowSelection(frame, position == market.source);
}

// Changes the pictures' frames but not their visibility. That suffices for scrolling, which needs
// more than five artifacts and so keeps all five places filled.
void TSellArtifactWindow::UpdateBackpackIcons() {
  if (!market.trader) return;
  const int count = std::min<int>(market.trader->CountBackpackArtifacts(true), kBackpackView);
  for (int k = 0; k < count; ++k) {
    SetFrame(kMarketSellPictures + kFirstBackpackPosition + k,
             ArtifactAt(kFirstBackpackPosition + k).id);
  }
}

void TSellArtifactWindow::ScrollBackpackForward() {
  const int count = market.trader ? market.trader->CountBackpackArtifacts(true) : 0;
  if (count <= kBackpackView) return;
  // Wraps to the start: with 7 artifacts an offset of 6 becomes 0.
  market.backpackScroll = static_cast<uint8_t>((market.backpackScroll + 1) % count);
  UpdateBackpackIcons();
}

void TSellArtifactWindow::ScrollBackpackBack() {
  const int count = market.trader ? market.trader->CountBackpackArtifacts(true) : 0;
  if (count <= kBackpackView) return;
  // Adding count first keeps the value from going negative: with 7 artifacts an offset of 0
  // becomes (7 + 0 - 1) % 7 = 6. A plain -1 would stay -1 under % and turn into 255 in the byte.
  market.backpackScroll = static_cast<uint8_t>((count + market.backpackScroll - 1) % count);
  UpdateBackpackIcons();
}

// Shows the state of the sale; as in the buying window, the terms must be up to date beforehand.
void TSellArtifactWindow::Update(bool updateScreen) {
  const bool complete = market.trader && market.source != -1 && market.target != -1;
  const artifactEntry sold = ArtifactAt(market.source);
  const std::string offer = FormatString(text(kTextSellOffer).c_str(), market.rate, units(market.rate).c_str(),
                                         resourceName(market.target), artifactName(sold.id));
  const std::string caption =
      FormatString(text(kTextHerosArtifacts).c_str(), market.trader ? market.trader->name : "");
  UpdateTexts(GetBuildingName(2, kBuildingSpecial), caption, text(kTextAvailableForTrade), complete, offer,
              kTextAfterDeal, kTextBeforeDeal);
  if (complete) {
    for (int item : {kMarketDeal, kMarketGivenAmount, kMarketTargetPicture, kMarketReceivedAmount,
                     kMarketSoldArtifact}) {
      EnableItem(item);
    }
  } else {
    ShadeItem(kMarketDeal);
    for (int item : {kMarketGivenAmount, kMarketTargetPicture, kMarketReceivedAmount, kMarketSoldArtifact}) {
      HideItem(item);
    }
  }
  // With five or fewer artifacts everything is in view, so both arrows are shaded.
  if (!market.trader || market.trader->CountBackpackArtifacts(true) <= kBackpackView) {
    ShadeItem(kMarketBackpackBack);
    ShadeItem(kMarketBackpackForward);
  }
  for (int leadsTo : {kMarketTrade, kMarketGive, kMarketBuyArtifacts}) EnableItem(kMarketFirstSwitch + leadsTo);
  if (complete) {
    SetFrame(kMarketSoldArtifact, sold.id);
    SetText(kMarketGivenAmount, "1");
    SetFrame(kMarketTargetPicture, market.target);
    // One artifact is sold at a time, so the rate is the whole amount received.
    SetText(kMarketReceivedAmount, std::to_string(market.rate));
  }
  for (int i = 0; i < kMarketResourceCount; ++i) {
    EnableItem(kMarketRightPictures + i);
    SetBits(kMarketRightFrames + i, kWidgetMouseSensitive);
    ShowSelection(kMarketRightFrames + i, i == market.target);
    EnableItem(kMarketRightLabels + i);
    // Prices need a chosen artifact but no chosen resource, which lets the player compare all the
    // resources before picking one.
    const bool priced = market.source != -1 && sold.id >= 0;
    SetText(kMarketRightLabels + i, priced ? FormatString("%d", ComputeArtifactSale(sold.id, i).rate) : std::string());
  }
  // Goes over every position, because a sale can empty a doll slot or move the backpack entries
  // up.
  for (int p = 0; p < kSellPositions; ++p) UpdateArtifactPosition(p);
  if (updateScreen) Redraw(true);
}

bool TSellArtifactWindow::OnButton(int itemId) {
  if (itemId == kMarketBackpackBack || itemId == kMarketBackpackForward) {
    itemId == kMarketBackpackBack ? ScrollBackpackBack() : ScrollBackpackForward();
    // The selection is a position, not an artifact. Scrolling puts a different artifact under a
    // selected backpack position, so the terms must be computed again before they are shown.
    if (market.source != -1 && market.target != -1) SelectionChanged();
    Update(true);
    return true;
  }
  if (itemId != kMarketDeal) return false;
  if (market.amount == 0 || !market.trader || !gTurn.currentPlayer || market.target == -1) return true;
  int backpackIndex = -1;
  // Fetches the artifact again along with its true backpack index. With 7 artifacts and a scroll
  // of 5, position 20 stands for entry 0, and that entry is the one to remove.
  const artifactEntry sold = ArtifactAt(market.source, &backpackIndex);
  if (sold.id < 0) return true;
  AddResourceAmount(gTurn.currentPlayer->resources[market.target], market.rate);
  // Below 18 the position is itself the doll slot to clear; from 18 on the index found above is
  // used, since the position says nothing about the scroll.
  if (market.source < kFirstBackpackPosition) {
    market.trader->UnequipArtifact(market.source);
  } else {
    market.trader->RemoveBackpackArtifact(backpackIndex);
  }
  DealDone();
  return true;
}

void TSellArtifactWindow::OnRightPress(int itemId) {
  const int position = itemId - kMarketSellFrames;
  // Slot 17 gets no explanation, but 13-16 do: an artifact that cannot be sold can still be looked
  // at.
  if (position < 0 || position >= kSellPositions || position == kLastFixedSlot || !market.trader) return;
  const artifactEntry entry = ArtifactAt(position);
  if (entry.id >= 0) market.trader->ShowArtifactInfo(entry, true);
}
