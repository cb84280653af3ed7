// The frame the marketplace's five faces share, the message
// handler's skeleton, the loop and the five entries.
#include "game/town/screens/market_window.h"

#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/termination.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/town/building_texts.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "game/shell/key_symbols.h"

#include <new>

namespace {

// Runs the market as a chain of modal windows over one marketState. An entry function fills that
// state and calls RunMarketplace, which builds the face for the current mode, runs it, deletes it
// and takes its result as the next mode. While a face runs, HandleMessage turns presses on
// selection frames into market.source and market.target, and asks the face for new terms once both
// are set. Windows hold the state by reference, so it must outlive them; trader, stock and place
// carry over from face to face, while selection, amount and scroll are reset before a new face is
// first updated.
constexpr int kWindowWidth = 601, kWindowHeight = 593;
constexpr int kTitleColour = 7;
constexpr int kAlignDescription = 5;

// The face's background by mode.
constexpr const char* kBackgrounds[5] = {"TPMrkReS.pcx", "TPMrkPtS.pcx", "TPMrkAbS.pcx", "TPMrkAsS.pcx",
                                         "TPMrkCrS.pcx"};
// Where the shared items of each mode stand.
constexpr int kDescriptionX[5] = {319, 33, 319, 319, 319};
constexpr int kDescriptionY[5] = {47, 47, 50, 50, 47};
// These tables are indexed by mode, in the order of the kMarket mode constants. The give face
// (index 1) is laid out differently: its description stands on the left at x 33, so its right
// caption moves up to y 48 while the left one stays at 140.
constexpr int kLeftCaptionY[5] = {140, 140, 140, 48, 93};
constexpr int kRightCaptionY[5] = {139, 48, 139, 139, 139};
constexpr int kGivenY[5] = {497, 497, 497, 519, 518};
constexpr int kReceivedY[5] = {497, 517, 497, 520, 497};
// The two artifact faces have no slider, so their 64-wide deal button stands in the middle: 268 +
// 32 = 300 of 601. In the other three it stands right of the maximum button, which covers 228 to
// 291.
constexpr int kDealX[5] = {306, 306, 268, 268, 306};
// The switch buttons' pictures, by the mode they lead to.
constexpr const char* kSwitchSprites[5] = {"TPMrkBu5.def", "TPMrkBu1.def", "TPMrkBu2.def", "TPMrkBu3.def",
                                           "TPMrkBu4.def"};

// The three places of a column's rows; the seventh stands in the middle of
// the third row.
int column(int i) { return i < 6 ? i % 3 : 1; }
// For the seven resources this gives rows 0, 0, 0, 1, 1, 1, 2. Resource 4 lands in column 1, row
// 1, and resource 6 in column 1, row 2.
int row(int i) { return i / 3; }

// The first row of each face's block of "Help.txt", and the section it
// is in.
constexpr int kHelpFirstRow[5] = {526, 534, 541, 548, 555};
constexpr int kHelpFirstSection = 12;

// Gives null both for an unknown mode and for a failed allocation. RunMarketplace rejects modes
// above 4 first, so there null can only mean lack of memory. The caller owns the window and
// deletes it.
type_market_window* makeWindow(marketState& market) {
  const int x = market.windowX, y = market.windowY;
  switch (market.mode) {
    case kMarketTrade: return new (std::nothrow) TTradeResourceWindow(market, x, y);
    case kMarketGive: return new (std::nothrow) TGiveResourceWindow(market, x, y);
    case kMarketBuyArtifacts: return new (std::nothrow) TBuyArtifactWindow(market, x, y);
    case kMarketSellArtifacts: return new (std::nothrow) TSellArtifactWindow(market, x, y);
    case kMarketSellCreatures: return new (std::nothrow) TSellCreatureWindow(market, x, y);
    default: return nullptr;
  }
}

// A town's market that needs a visitor: without one it says so.
// The town's visiting hero (an int8_t, so always a hero id when set); null
// when none.
hero* visitorOf(const town& place) {
  // The pointer goes into the game's own hero array, so the caller must not delete it.
  return gGame && place.visitingHero >= 0 ? &gGame->heroes[place.visitingHero] : nullptr;
}

// The building id serves only to name the building in the message; the test itself looks at
// nothing but the visiting hero.
bool heroVisits(const town& place, int building) {
  if (visitorOf(place)) return true;
  const std::string text = FormatString(GeneralTextOrEmpty(274).c_str(), GetBuildingName(place.type, building));
  ShowRequester(text.c_str(), kRequesterOk);
  return false;
}

// The trader may be null here: OpenTownMarketplace does not ask for a visitor, while the artifact
// and creature entries check with heroVisits first. The state lives on this stack frame, which is
// enough because RunMarketplace returns only after its last window is deleted.
void openFromTown(town& place, uint32_t mode) {
  marketState market;
  market.artifactStock = gGame ? gGame->townMerchantArtifacts : nullptr;
  CountMarketplaces();
  market.trader = visitorOf(place);
  market.place = &place;
  market.entry = kMarketEntryTown;
  market.mode = mode;
  RunMarketplace(market);
}

}  // namespace

type_market_window::type_market_window(marketState& state, int x, int y, uint32_t faceMode)
    : CAdvPopup(x, y, kWindowWidth, kWindowHeight, kWindowFlags), market(state), mode(faceMode) {
  // Room for the widgets of a face up front, so the list need not reallocate while it is built. It
  // is no limit: the vector still grows past 160.
  ownedWidgets.reserve(160);
}

// Widgets handed to Own belong to the window and go with it, so pointers kept beside the list,
// such as amountSlider, must not be deleted separately.
type_market_window::~type_market_window() { DeleteOwnedWidgets(); }

void type_market_window::BuildPicture(int itemId, const char* sprite, int px, int py, int w, int h) {
  Own(new iconWidget(px, py, w, h, itemId, sprite, 0, 0, false, 0, kIconStyleSprite));
}

void type_market_window::BuildText(int itemId, int px, int py, int w, int h) {
  Own(new textWidget(px, py, w, h, "", "smalfont.fnt", 1, itemId, kAlignCentre, 0));
}

void type_market_window::BuildFrameBitmap(int itemId, const char* picture, int px, int py, int w, int h) {
  auto* frame = Own(new bitmapBorder(px, py, w, h, itemId, picture, 0));
  // A selection frame starts hidden and ShowSelection reveals it later. The flag is cleared on the
  // object itself because commands by item id do not reach widgets before the window is finished.
  // The cast brings the complement, which is computed as int, back to 16 bits.
  frame->flags &= static_cast<uint16_t>(~kWidgetVisible);
}

// The mode given to the constructor indexes the five-entry tables, so it must be 0 to 4.
void type_market_window::BuildFrame() {
  Own(new bitmapBorder(0, 0, kWindowWidth, kWindowHeight, kMarketBackground, kBackgrounds[mode], 0));
  Own(new textWidget(0, 15, kWindowWidth, 30, "", "bigfont.fnt", kTitleColour, kMarketTitle, kAlignCentre, 0));
  Own(new textWidget(kDescriptionX[mode], kDescriptionY[mode], 250, 77, "", "smalfont.fnt", 1, kMarketDescription,
                     kAlignDescription, 0));
  BuildText(kMarketLeftCaption, 28, kLeftCaptionY[mode], 257, 20);
  BuildText(kMarketRightCaption, 317, kRightCaptionY[mode], 257, 20);
  BuildText(kMarketGivenAmount, 124, kGivenY[mode], 66, 20);
  BuildText(kMarketReceivedAmount, 411, kReceivedY[mode], 66, 20);
  Own(new button(kDealX[mode], 520, 64, 32, kMarketDeal, "TPMrkB.def", 0, 1, kButtonNoClose, 0, 0));
  Own(new bitmapBorder(8, 568, 585, 18, kMarketStatusBar, "StatBar.pcx", 0));
  Own(new textWidget(8, 568, 585, 18, "", "smalfont.fnt", 1, kMarketStatusText, kAlignCentre, 0));
  // The button's id equals kMarketLeave (30722), so a window that ends with this id as its result
  // also ends the loop in RunMarketplace. Return and Escape both act as this button.
  auto* ok = Own(new button(515, 520, 64, 32, kMarketOk, "iOk6432.def", 0, 1, kButtonCloses, kKeyReturn, 0));
  ok->AddHotKey(kKeyEscape);
}

void type_market_window::BuildLeftResources() {
  static constexpr int kPictureX[3] = {58, 141, 223}, kPictureY[3] = {190, 269, 348};
  static constexpr int kFrameX[3] = {37, 120, 203}, kFrameY[3] = {180, 259, 338};
  static constexpr int kTextX[3] = {41, 124, 207}, kTextY[3] = {230, 309, 388};
  // Ids run in resource order from each base, which lets UpdateLeftResources and StatusText get
  // from id to resource by adding or subtracting the base. Resource 6 gets its picture at (141,
  // 348), its amount at (124, 388) and its frame at (120, 338).
  for (int i = 0; i < kMarketResourceCount; ++i) {
    BuildPicture(kMarketLeftPictures + i, "resource.def", kPictureX[column(i)], kPictureY[row(i)], 32, 32);
    SetFrame(kMarketLeftPictures + i, i);
    BuildText(kMarketLeftAmounts + i, kTextX[column(i)], kTextY[row(i)], 66, 20);
  }
  // The frames are added in a pass of their own, after all pictures and amounts. A 74-wide frame
  // surrounds the 32-wide picture with about 21 pixels on either side.
  for (int i = 0; i < kMarketResourceCount; ++i) {
    BuildFrameBitmap(kMarketLeftFrames + i, "TPMrkSe1.pcx", kFrameX[column(i)], kFrameY[row(i)], 74, 70);
  }
}

// The same grid as on the left, with the frames moved 288 pixels to the right. The texts are
// labels instead of amounts, and filling them is left to the face.
void type_market_window::BuildRightResources() {
  static constexpr int kPictureX[3] = {346, 429, 512}, kPictureY[3] = {190, 269, 348};
  static constexpr int kFrameX[3] = {325, 408, 491}, kFrameY[3] = {180, 259, 338};
  static constexpr int kTextX[3] = {328, 411, 494}, kTextY[3] = {230, 309, 388};
  for (int i = 0; i < kMarketResourceCount; ++i) {
    BuildPicture(kMarketRightPictures + i, "resource.def", kPictureX[column(i)], kPictureY[row(i)], 32, 32);
    SetFrame(kMarketRightPictures + i, i);
    BuildText(kMarketRightLabels + i, kTextX[column(i)], kTextY[row(i)], 66, 20);
  }
  for (int i = 0; i < kMarketResourceCount; ++i) {
    BuildFrameBitmap(kMarketRightFrames + i, "TPMrkSe1.pcx", kFrameX[column(i)], kFrameY[row(i)], 74, 70);
  }
}

// The target mode is stored in the item id: HandleMessage subtracts kMarketFirstSwitch to get it
// back. leadsTo must be 0 to 4, as it also picks the picture.
void type_market_window::BuildSwitch(int leadsTo, int px, int py) {
  Own(new button(px, py, 64, 32, kMarketFirstSwitch + leadsTo, kSwitchSprites[leadsTo], 0, 1, kButtonNoClose, 0, 0));
}

void type_market_window::BuildSlider(void (*moved)(int position, heroWindow* owner)) {
  // Faces that do not call this keep amountSlider null, which UpdateSlider and TakeTerms check
  // for.
  amountSlider = Own(new slider(231, 490, 137, 16, kMarketSlider, 11, moved, 1, 0, false));
  Own(new button(228, 520, 64, 32, kMarketMaximum, "TPMrkBu6.def", 0, 1, kButtonNoClose, 0, 0));
}

void type_market_window::SetText(int itemId, const std::string& text) {
  // The command carries the bare address of the characters, so the string must live until
  // SendCommand returns. A temporary passed by the caller does, since it lasts to the end of the
  // full expression.
  heroWindow::SendCommand(kEventCommand, kCommandSetText, itemId, reinterpret_cast<intptr_t>(text.c_str()));
}

void type_market_window::SetFrame(int itemId, int frame) {
  // Widgets are not linked before the window is finished: set them directly.
  for (widget* each : ownedWidgets) {
    if (each->itemId == itemId) {
      // Widgets of another kind with this id are passed over, because only an icon has a picture
      // frame to set.
      if (auto* icon = dynamic_cast<iconWidget*>(each)) icon->SetFrame(frame);
    }
  }
}

void type_market_window::SetBits(int itemId, int bits) { heroWindow::SendCommand(kEventCommand, kCommandSetFlags, itemId, bits); }

void type_market_window::ClearBits(int itemId, int bits) {
  heroWindow::SendCommand(kEventCommand, kCommandClearFlags, itemId, bits);
}

void type_market_window::EnableItem(int itemId) {
  // Both steps are needed to undo ShadeItem, which adds the shade bit and leaves the visible and
  // mouse bits as they were.
  SetBits(itemId, kWidgetMouseSensitive | kWidgetVisible);
  ClearBits(itemId, kShadeValue);
}

void type_market_window::HideItem(int itemId) {
  ClearBits(itemId, kShadeValue | kWidgetMouseSensitive | kWidgetVisible);
}

void type_market_window::ShadeItem(int itemId) { SetBits(itemId, kShadeValue); }

// Touches the visible bit only. The mouse-sensitive bit stays, so hiding a frame does not by
// itself turn off presses on it.
void type_market_window::ShowSelection(int itemId, bool selected) {
  selected ? SetBits(itemId, kWidgetVisible) : ClearBits(itemId, kWidgetVisible);
}

// The rows stand in the order of kButtons: deal, maximum, the five switches, OK. A negative row
// means that the face has no text for that button. Rows are numbered as in the whole help file and
// turned into an index within the face's section: in the give face (mode 1), row 536 becomes
// section 13, index 536 - 534 = 2.
std::string type_market_window::ButtonHelp(int itemId, const int (&rows)[8]) const {
  static constexpr int kButtons[8] = {kMarketDeal, kMarketMaximum, 16, 17, 18, 19, 20, kMarketOk};
  for (int i = 0; i < 8; ++i) {
    if (kButtons[i] != itemId || rows[i] < 0) continue;
    const std::vector<HelpTextPair>& block = gHelpText[kHelpFirstSection + mode];
    // A row below the face's first one wraps to a huge unsigned index, so the size check below
    // catches it too and the text is empty.
    const size_t index = static_cast<size_t>(rows[i] - kHelpFirstRow[mode]);
    return index < block.size() && block[index].name ? block[index].name : "";
  }
  return {};
}

std::string type_market_window::StatusText(int itemId) const {
  // The same ids are tested only in faces where they stand for resources: the left column in modes
  // 0 to 2, the right in modes 0, 3 and 4. In the trade face id 30 gives resource 2 and id 66
  // gives resource 3.
  const bool leftResources = mode <= kMarketBuyArtifacts && itemId >= kMarketLeftFrames &&
                             itemId < kMarketLeftFrames + kMarketResourceCount;
  const bool rightResources = (mode == kMarketTrade || mode == kMarketSellArtifacts || mode == kMarketSellCreatures) &&
                              itemId >= kMarketRightFrames && itemId < kMarketRightFrames + kMarketResourceCount;
  if (leftResources) return gResourceNames[itemId - kMarketLeftFrames] ? gResourceNames[itemId - kMarketLeftFrames] : "";
  if (rightResources) {
    const char* name = gResourceNames[itemId - kMarketRightFrames];
    return name ? name : "";
  }
  return {};
}

void type_market_window::ShowStatusText(int itemId) {
  const std::string text = StatusText(itemId);
  SetText(kMarketStatusText, text);
  Redraw(false, kMarketStatusBar, kMarketStatusText);
  // The rectangle is the status bar's place from BuildFrame, moved by the window's position; the
  // two must be changed together.
  if (gWindowManager) gWindowManager->UpdateScreenRect(x + 8, y + 568, 585, 18);
}

void type_market_window::UpdateTexts(const std::string& title, const std::string& left, const std::string& right,
                                     bool complete, const std::string& offer, int afterDeal, int beforeDeal) {
  // tradeDone chooses between the two texts only while the selection is incomplete, so picking new
  // items after a deal brings the offer back.
  SetText(kMarketDescription, complete ? offer : GeneralTextOrEmpty(market.tradeDone ? afterDeal : beforeDeal));
  SetText(kMarketTitle, title);
  SetText(kMarketLeftCaption, left);
  SetText(kMarketRightCaption, right);
}

void type_market_window::UpdateLeftResources() {
  for (int k = 0; k < kMarketResourceCount; ++k) {
    EnableItem(kMarketLeftPictures + k);
    // The frame is made mouse-sensitive without EnableItem, which would also show it.
    // HandleMessage and StatusText work from frame ids, so unselected, hidden frames need this bit
    // as well. A source of -1 matches no resource and leaves all seven hidden.
    SetBits(kMarketLeftFrames + k, kWidgetMouseSensitive);
    ShowSelection(kMarketLeftFrames + k, k == market.source);
    EnableItem(kMarketLeftAmounts + k);
    SetText(kMarketLeftAmounts + k, FormatString("%d", gTurn.currentPlayer ? gTurn.currentPlayer->resources[k] : 0));
  }
}

void type_market_window::UpdateSlider(bool complete) {
  if (!amountSlider) return;
  if (complete) {
    amountSlider->SetEnabled(true);
    EnableItem(kMarketSlider);
  } else {
    amountSlider->SetPosition(0);
    ShadeItem(kMarketSlider);
  }
}

// Without the reset the slider and the chosen amount stay as they are, and only the rates and the
// maximum are replaced.
void type_market_window::TakeTerms(const marketTerms& terms, bool resetSlider) {
  market.rate = terms.rate;
  market.ratePerSource = terms.perSource;
  market.maxAmount = terms.maximum;
  if (resetSlider) {
    // Reset takes the number of positions, not the highest one: a maximum of 7 needs 8 positions,
    // 0 to 7.
    if (amountSlider) amountSlider->Reset(market.maxAmount + 1);
    market.amount = 0;
  }
}

void type_market_window::DealDone() {
  market.tradeDone = 1;
  // The selection must be cleared before Update, which draws from it; with no item chosen,
  // UpdateTexts can then show the after-deal text.
  market.source = market.target = -1;
  Update(true);
}

// The base class sees the event first, and a nonzero answer from it ends the handling. Selection
// happens on the press, while switches and other buttons act on the click.
int type_market_window::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type == kEventMouseMove) {
    const int hovered = WidgetIdAt(event->x, event->y);
    // The status bar is redrawn only when the pointer reaches another item, not on every mouse
    // move.
    if (hovered != lastHovered) {
      lastHovered = hovered;
      ShowStatusText(hovered);
    }
    return kEventTaken;
  }
  if (event->type != kEventCommand) return kEventTaken;
  const int id = event->itemId;
  if (event->subtype == kCommandPressed && !(event->flags & kEventFromRightButton)) {
    int item = -1;
    if (SourceOfFrame(id, item)) {
      // Pressing the item already chosen does nothing, so the slider and the amount set for it are
      // kept.
      if (item == market.source) return kEventTaken;
      market.source = item;
      // Terms need both sides. With only one chosen, the window is just redrawn; the second
      // choice, whichever side it is on, triggers the calculation.
      if (market.target != -1) SelectionChanged();
      Update(true);
    } else if (TargetOfFrame(id, item)) {
      if (item == market.target) return kEventTaken;
      market.target = item;
      if (market.source != -1) SelectionChanged();
      Update(true);
    }
    return kEventTaken;
  }
  if (event->subtype == kCommandClicked) {
    if (id >= kMarketFirstSwitch && id <= kMarketFirstSwitch + kMarketSellCreatures) {
      // Id 18, for example, gives 18 - 16 = 2, the artifact buying face, which RunMarketplace then
      // takes as the next mode.
      if (gWindowManager) gWindowManager->modalResult = id - kMarketFirstSwitch;
      market.source = market.target = -1;
      market.tradeDone = 0;
      Update(false);
      // The click is rewritten into a close command and handed back with kEventAct rather than
      // kEventTaken, so that the window closes instead of the event ending here.
      event->subtype = kCommandClose;
      event->itemId = kDialogClosedByCommand;
      return kEventAct;
    }
    // The result of OnButton is not used: the click counts as taken whether or not the face knew
    // the button.
    OnButton(id);
    return kEventTaken;
  }
  if (event->subtype == kCommandHelp) OnRightPress(id);
  return kEventTaken;
}

void RunMarketplace(marketState& market) {
  market.windowX = 100;
  market.windowY = 3;
  if (gMouseManager) {
    gMouseManager->SetPointer(0, kPointerAdventure);
    gMouseManager->ShowPointer(true);
  }
  while (market.mode != kMarketLeave) {
    // Any result that is neither a face nor kMarketLeave ends the market as well. Results are
    // stored unsigned, so -1 becomes 4294967295 and is caught here too.
    if (market.mode > kMarketSellCreatures) {
      market.mode = kMarketLeave;
      break;
    }
    type_market_window* window = makeWindow(market);
    if (!window) {
      HandleOutOfMemory();
      return;
    }
    // The qualified call goes straight to heroWindow's SendCommand, past any override in a derived
    // class. Without a game, player 0's colour is used.
    window->heroWindow::SendCommand(kEventCommand, kCommandSetPlayerColour, kMarketBackground,
                                    gGame ? gGame->GetLocalPlayerIndex() : 0);
    // These resets must come before Prepare and Update, which read the state. They also keep a
    // selection from one face from being taken as item numbers in the next, where the same numbers
    // mean other things.
    market.tradeDone = 0;
    market.backpackScroll = 0;
    market.source = market.target = -1;
    market.amount = 0;
    window->Prepare();
    window->Update(false);
    const int result = window->RunModal(false);
    // The old face is gone before the next is built, so anything that has to survive a switch must
    // be kept in market, not in the window.
    delete window;
    market.mode = static_cast<uint32_t>(result);
  }
}

void OpenTownMarketplace(town& place) { openFromTown(place, kMarketTrade); }

void OpenTownArtifactMarket(town& place) {
  if (!heroVisits(place, kBuildingSpecial)) return;
  openFromTown(place, kMarketBuyArtifacts);
}

void OpenTownCreatureMarket(town& place) {
  if (!heroVisits(place, kBuildingSpecial2)) return;
  openFromTown(place, kMarketSellCreatures);
}

void OpenMarketForResources() {
  marketState market;
  market.artifactStock = gGame ? gGame->townMerchantArtifacts : nullptr;
  // The count is a global and not part of marketState, so it is set at each opening; otherwise the
  // value from an earlier market would still apply. The map entries use a fixed 5 where
  // openFromTown calls CountMarketplaces.
  gMarketplaceCount = 5;
  market.trader = nullptr;
  market.place = nullptr;
  market.entry = kMarketEntryTradingPost;
  market.mode = kMarketTrade;
  RunMarketplace(market);
}

void OpenMarketForArtifacts(hero* buyer, int32_t* stock) {
  // A missing hero or stock opens nothing and shows no message, and the global count is left
  // untouched.
  if (!buyer || !stock) return;
  marketState market;
  market.trader = buyer;
  // The faces work on the caller's own array, so it must stay valid until the market closes, and
  // places sold there remain marked for the caller.
  market.artifactStock = stock;
  gMarketplaceCount = 5;
  market.place = nullptr;
  market.entry = kMarketEntryArtifactMerchant;
  market.mode = kMarketBuyArtifacts;
  RunMarketplace(market);
}
