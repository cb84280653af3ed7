// The marketplace: one modal screen with five faces, each its own window
// (trade resources, give resources to another player, buy artifacts, sell
// the hero's artifacts, sell the hero's creatures). A loop builds the face
// of the current mode, runs it, and takes its result as the next mode, so
// the switch buttons move between faces and OK leaves. The market is
// entered from a town's marketplace, artifact or creature market, or from
// the map's trading post and artifact merchant.
#pragma once

#include "game/popups/adv_popup.h"
#include "game/heroes/hero_record.h"
#include "game/town/market_rates.h"

#include <cstdint>
#include <string>
#include <vector>

class slider;
struct hero;
struct town;

// The faces; a mode past them ends the market.
inline constexpr int kMarketTrade = 0;
inline constexpr int kMarketGive = 1;
inline constexpr int kMarketBuyArtifacts = 2;
inline constexpr int kMarketSellArtifacts = 3;
inline constexpr int kMarketSellCreatures = 4;
inline constexpr int kMarketLeave = 30722;
// How the market was entered.
inline constexpr int kMarketEntryTown = 0;
inline constexpr int kMarketEntryTradingPost = 1;
inline constexpr int kMarketEntryArtifactMerchant = 2;

// Item ids the five faces share, and those of each face.
inline constexpr int kMarketBackground = 0;
inline constexpr int kMarketTitle = 1;
inline constexpr int kMarketDescription = 2;
inline constexpr int kMarketSourcePicture = 3;  // a resource
inline constexpr int kMarketGivenAmount = 4;
inline constexpr int kMarketDeal = 5;
inline constexpr int kMarketSlider = 6;
inline constexpr int kMarketMaximum = 7;
inline constexpr int kMarketBoughtArtifact = 8;
inline constexpr int kMarketSoldArtifact = 9;
inline constexpr int kMarketSoldCreature = 10;
inline constexpr int kMarketTargetPicture = 11;  // a resource
inline constexpr int kMarketReceivedAmount = 12;
inline constexpr int kMarketTargetCrest = 13;
inline constexpr int kMarketLeftCaption = 14;
inline constexpr int kMarketRightCaption = 15;
inline constexpr int kMarketFirstSwitch = 16;  // 16 + the mode it leads to, 16-20
inline constexpr int kMarketLeftPictures = 21;
inline constexpr int kMarketLeftFrames = 28;
inline constexpr int kMarketLeftAmounts = 35;
inline constexpr int kMarketRightPictures = 42;
inline constexpr int kMarketCrests = 49;
inline constexpr int kMarketStockPictures = 56;
inline constexpr int kMarketRightFrames = 63;
inline constexpr int kMarketPlayerFrames = 70;
inline constexpr int kMarketRightLabels = 77;
inline constexpr int kMarketSellPictures = 84;   // 84-106, positions 0-22
inline constexpr int kMarketSellFrames = 107;    // 107-129
inline constexpr int kMarketBackpackBack = 130;
inline constexpr int kMarketBackpackForward = 131;
inline constexpr int kMarketPortraits = 132;
inline constexpr int kMarketSlotFrames = 139;
inline constexpr int kMarketStatusBar = 146;
inline constexpr int kMarketStatusText = 147;
inline constexpr int kMarketOk = 30722;

// The market's state while it is open, shared by the faces; each entry
// sets what it needs.
struct marketState {
  uint32_t mode = kMarketLeave;
  int32_t entry = kMarketEntryTown;
  hero* trader = nullptr;
  // The seven artifacts offered; -1 marks a sold place.
  int32_t* artifactStock = nullptr;
  // The town the market was opened in (its artifact and creature markets);
  // null from the map.
  town* place = nullptr;
  int32_t source = -1;
  int32_t target = -1;
  // The slider's amount; the artifact faces' can-do flag.
  int32_t amount = 0;
  int32_t rate = 0;
  int32_t ratePerSource = 0;
  int32_t maxAmount = 0;
  int32_t tradeDone = 0;
  uint8_t backpackScroll = 0;
  int32_t windowX = 100;
  int32_t windowY = 3;
};

// What the faces have in common: the frame of shared widgets, the
// widget-state operations, the status bar, the selection of one item on
// each side and the skeleton of the message handler.
class type_market_window : public CAdvPopup {
 public:
  type_market_window(marketState& market, int x, int y, uint32_t mode);
  ~type_market_window() override;

  int HandleMessage(uiEvent* event) override;
  // Every text, picture and widget state from the market's state; with the
  // flag the window is drawn again and copied to the screen.
  virtual void Update(bool updateScreen) = 0;
  // Recomputes the terms of the selection (and resets the slider).
  virtual void SelectionChanged() = 0;
  // Called once the loop reset the selection, before the first Update.
  virtual void Prepare() {}

  // Visible, mouse-sensitive and not shaded.
  void EnableItem(int itemId);
  // Not visible, not mouse-sensitive, not shaded.
  void HideItem(int itemId);
  // Shaded (drawn disabled, not found by a point).
  void ShadeItem(int itemId);
  // Writes the item's status text into the status bar.
  void ShowStatusText(int itemId);
  // The status text of the item; empty for none.
  virtual std::string StatusText(int itemId) const;

  marketState& market;
  uint32_t mode = 0;
  int32_t lastHovered = -1;
  slider* amountSlider = nullptr;

 protected:
  // The face's left or right selection frames: the item each selects.
  virtual bool SourceOfFrame(int itemId, int& item) const = 0;
  virtual bool TargetOfFrame(int itemId, int& item) const = 0;
  // The deal, the maximum and the face's own buttons; true when taken.
  virtual bool OnButton(int itemId) = 0;
  // A right press on the item.
  virtual void OnRightPress(int itemId) { (void)itemId; }
  // The shared frame: background, title, description, captions, amounts,
  // deal and OK buttons and the status bar.
  void BuildFrame();
  // The resource columns of the left (pictures 21-27, frames 28-34,
  // amounts 35-41) and of the right (pictures 42-48, frames 63-69, labels
  // 77-83).
  void BuildLeftResources();
  void BuildRightResources();
  void BuildSwitch(int leadsTo, int x, int y);
  void BuildSlider(void (*moved)(int position, heroWindow* owner));
  void BuildPicture(int itemId, const char* sprite, int x, int y, int width, int height);
  void BuildText(int itemId, int x, int y, int width, int height);
  void BuildFrameBitmap(int itemId, const char* picture, int x, int y, int width, int height);
  // Widget commands by item id.
  void SetText(int itemId, const std::string& text);
  void SetFrame(int itemId, int frame);
  void SetBits(int itemId, int bits);
  void ClearBits(int itemId, int bits);
  // The frame is visible exactly when selected.
  void ShowSelection(int itemId, bool selected);
  // Title and captions, then the shared description: the face's offer when
  // complete, else the after-deal or before-any-deal text.
  void UpdateTexts(const std::string& title, const std::string& left, const std::string& right, bool complete,
                   const std::string& offer, int afterDeal, int beforeDeal);
  // The left resource column with the current player's amounts.
  void UpdateLeftResources();
  // Complete: the slider enabled; else at position 0 and shaded.
  void UpdateSlider(bool complete);
  // The terms into the market's rate, rate per source and maximum;
  // the slider reset to run from 0 to the maximum, the amount 0.
  void TakeTerms(const marketTerms& terms, bool resetSlider);
  // After a deal: the selection cleared and the window refreshed.
  void DealDone();
  // The text of the face's Help.txt row for a button, by the item ids.
  std::string ButtonHelp(int itemId, const int (&rows)[8]) const;
};

// The five faces.
class TTradeResourceWindow : public type_market_window {
 public:
  TTradeResourceWindow(marketState& market, int x, int y);
  void Update(bool updateScreen) override;
  void SelectionChanged() override;
  std::string StatusText(int itemId) const override;

 protected:
  bool SourceOfFrame(int itemId, int& item) const override;
  bool TargetOfFrame(int itemId, int& item) const override;
  bool OnButton(int itemId) override;
};

class TGiveResourceWindow : public type_market_window {
 public:
  TGiveResourceWindow(marketState& market, int x, int y);
  void Prepare() override;
  void Update(bool updateScreen) override;
  void SelectionChanged() override;
  std::string StatusText(int itemId) const override;

  int32_t targetCount = 0;
  int32_t targets[7] = {-1, -1, -1, -1, -1, -1, -1};

 protected:
  bool SourceOfFrame(int itemId, int& item) const override;
  bool TargetOfFrame(int itemId, int& item) const override;
  bool OnButton(int itemId) override;
};

class TSellCreatureWindow : public type_market_window {
 public:
  TSellCreatureWindow(marketState& market, int x, int y);
  void Update(bool updateScreen) override;
  void SelectionChanged() override;
  std::string StatusText(int itemId) const override;

 protected:
  bool SourceOfFrame(int itemId, int& item) const override;
  bool TargetOfFrame(int itemId, int& item) const override;
  bool OnButton(int itemId) override;
  void OnRightPress(int itemId) override;
};

class TBuyArtifactWindow : public type_market_window {
 public:
  TBuyArtifactWindow(marketState& market, int x, int y);
  void Update(bool updateScreen) override;
  void SelectionChanged() override;
  std::string StatusText(int itemId) const override;

 protected:
  bool SourceOfFrame(int itemId, int& item) const override;
  bool TargetOfFrame(int itemId, int& item) const override;
  bool OnButton(int itemId) override;
  void OnRightPress(int itemId) override;
};

class TSellArtifactWindow : public type_market_window {
 public:
  TSellArtifactWindow(marketState& market, int x, int y);
  void Update(bool updateScreen) override;
  void SelectionChanged() override;
  std::string StatusText(int itemId) const override;
  // Doll slots 13-17 cannot be sold: a press there says so.
  int HandleMessage(uiEvent* event) override;

  // MarketArtifactAt for the market's hero as the backpack is scrolled.
  artifactEntry ArtifactAt(int position, int* backpackIndex = nullptr) const;
  void UpdateArtifactPosition(int position);
  void UpdateBackpackIcons();
  void ScrollBackpackForward();
  void ScrollBackpackBack();

 protected:
  bool SourceOfFrame(int itemId, int& item) const override;
  bool TargetOfFrame(int itemId, int& item) const override;
  bool OnButton(int itemId) override;
  void OnRightPress(int itemId) override;
};

// The slider callbacks of the three faces that have one.
void OnTradeSliderMoved(int position, heroWindow* owner);
void OnGiveSliderMoved(int position, heroWindow* owner);
void OnCreatureSliderMoved(int position, heroWindow* owner);

// The artifact at a sell position of the hero: doll slots 0-17, then the
// five places of the backpack's view (turned round by backpackScroll when
// it holds more than five); {-1, -1} for none. backpackIndex receives the
// backpack entry of a place 18-22, else -1.
struct artifactEntry MarketArtifactAt(const hero& seller, int position, int backpackScroll,
                                      int* backpackIndex = nullptr);
// Whether the hero can take another artifact: a free doll slot it may be
// worn in, or room in the backpack.
bool MarketHeroCanTake(const hero& buyer, int artifact);

// A gift of the current player's resource to the player (colour 0-7): the
// receiver is credited here; a human at another machine of a network game
// is sent message 1074 as well, in parts of at most 1,000,000.
void GiveMarketResource(int receiver, int resource, int32_t amount);
// The give window's deal: the current player's resource (at most what it
// holds) goes to the player as above. False when nothing went.
bool MarketGiveDeal(int receiver, int resource, int32_t amount);
// The 32-byte message 1074 of a gift from the local player.
std::vector<uint8_t> MarketGiftMessageBytes(int giver, int resource, int32_t amount);

// The loop: builds, runs and destroys the face of each mode until the mode
// leaves 0-4.
void RunMarketplace(marketState& market);
// The town screen's entries: the marketplace (building 14), the artifact
// market (17 of types 2 and 5) and the creature market (21 of type 6).
// The last two need a visiting hero: without one they say so and open
// nothing.
void OpenTownMarketplace(town& place);
void OpenTownArtifactMarket(town& place);
void OpenTownCreatureMarket(town& place);
// The map's entries, at five marketplaces: a trading post (resources, no
// hero), an artifact merchant (its own stock of seven, for the hero).
void OpenMarketForResources();
void OpenMarketForArtifacts(hero* buyer, int32_t* stock);
