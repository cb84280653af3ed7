// The altar of sacrifice's window. Its artifact page takes artifacts from
// the hero's body and backpack onto 22 offering places; its creature page
// offers parts of the hero's army. Each sacrifice awards its experience at
// once; OK, a page change or a close by the network layer gives back
// everything offered but not sacrificed.
#pragma once

#include "game/heroes/hero_record.h"
#include "game/popups/adv_popup.h"
#include "game/ui/icon_widget.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class button;
class slider;
class textWidget;

// Item ids of the window.
enum : int {
  kAltarArtifactBackground = 100,
  kAltarFirstDollPicture = 101,  // 101 + 2s, the slot widget 102 + 2s
  kAltarFirstBackpack = 137,     // 137-141
  kAltarBackpackLeft = 142,
  kAltarBackpackRight = 143,
  kAltarFirstOfferText = 144,  // 144 + 2k, the place 145 + 2k
  kAltarCarriedText = 188,
  kAltarCarriedIcon = 189,
  kAltarEmptyBackpack = 190,
  kAltarFill = 191,
  kAltarToCreatures = 192,
  kAltarCreatureBackground = 195,
  kAltarTitle = 196,
  kAltarCreatureName = 197,
  kAltarFirstArmyText = 200,   // 200 + 3s, portrait 201 + 3s, highlight 202 + 3s
  kAltarFirstOfferSide = 221,  // 221 + 3s, portrait 222 + 3s, highlight 223 + 3s
  kAltarSelectedCount = 242,
  kAltarSelectedPortrait = 243,
  kAltarSelectedExperience = 244,
  kAltarSelectedOffer = 245,
  kAltarSlider = 246,
  kAltarMaximum = 247,
  kAltarAllCreatures = 248,
  kAltarToArtifacts = 249,
  kAltarLevelText = 251,
  kAltarTotalText = 253,
  kAltarSacrifice = 254,
  kAltarOk = 255,
  kAltarStatus = 256,
};

inline constexpr int kAltarPlaces = 22;

// One offering place's artifact, the body slot it came from (18 the
// backpack) and the experience it gives, fixed when it was filled.
struct altarOffer {
  artifactEntry artifact;
  int32_t source = -1;
  int32_t experience = 0;
};

// Fills the record; the experience is the artifact class's (2: 1000, 4:
// 1500, 8: 3000, 16: 6000, others 0) times the hero's factor.
void SetAltarArtifactOffer(altarOffer& offer, artifactEntry artifact, int source, const hero& owner);
// Experience per creature before the hero's factor: the creature's value
// / 40 * 5.
int GetCreatureSacrificeValue(int creature);
// The experience of n creatures: trunc(factor x value x n), worked wide.
int64_t CreatureOfferExperience(int creature, int64_t count, float factor);
// Decimal with a comma before every third digit from the right: 1,000,
// -1,000; never a comma right after the sign.
std::string FormatNumberWithCommas(int64_t value);

class type_sacrifice_window;

// The three kinds of artifact places, each with its index.
class type_doll_slot_widget : public iconWidget {
 public:
  type_doll_slot_widget(int x, int y, int slot, int itemId);
  ~type_doll_slot_widget() override;
  bool OnClick(bool pressed, bool rightButton) override;
  int32_t slot = 0;
};
class type_backpack_slot_widget : public iconWidget {
 public:
  type_backpack_slot_widget(int x, int y, int place, int itemId);
  ~type_backpack_slot_widget() override;
  bool OnClick(bool pressed, bool rightButton) override;
  int32_t place = 0;
};
class type_artifact_offering_widget : public iconWidget {
 public:
  type_artifact_offering_widget(int x, int y, int place, int itemId);
  ~type_artifact_offering_widget() override;
  bool OnClick(bool pressed, bool rightButton) override;
  int32_t place = 0;
};
// A creature portrait or highlight of the creature page: army slot 0-6, or
// -1 and -2 for the selection's two portraits; side 1 the army, 0 the
// offer.
class type_army_slot_widget : public iconWidget {
 public:
  type_army_slot_widget(int x, int y, int width, int height, int slot, int itemId, const char* spriteName, int side);
  ~type_army_slot_widget() override;
  bool OnClick(bool pressed, bool rightButton) override;
  int32_t slot = 0;
  int32_t side = 0;
};

class type_sacrifice_window : public CAdvPopup {
 public:
  // Records 0-6 are the army's slots, record 7 the selection.
  struct creatureRecord {
    iconWidget* armyPortrait = nullptr;
    iconWidget* armyHighlight = nullptr;
    textWidget* armyText = nullptr;
    iconWidget* offerPortrait = nullptr;
    iconWidget* offerHighlight = nullptr;
    textWidget* offerText = nullptr;
    int32_t slot = -1;
    int32_t offered = 0;
  };

  type_sacrifice_window(hero& visitor, int playerColour);
  ~type_sacrifice_window() override;

  // Opens on the artifact page when artifacts are allowed, else on the
  // creature page.
  int RunModal(bool fadeIn = false) override;
  int HandleMessage(uiEvent* event) override;
  // Gives everything back, as OK does, and closes.
  int CloseForNetwork(uiEvent* event) override;
  widget* StatusBarWidget() override;

  // Artifact page.
  void ShowArtifactPage();
  void OnDollSlotClick(int slot, bool rightButton);
  void OnBackpackSlotClick(int place, bool rightButton);
  void OnOfferingSlotClick(int place, bool rightButton);
  bool PlaceArtifactOnAltar(artifactEntry artifact, int source);
  void PutBackpackOnAltar();
  void FillAltar();
  // Puts the artifact back on the hero: its body slot, another allowed
  // one, the backpack; false only when the hero has room nowhere.
  bool ReturnArtifact(const altarOffer& offer);
  void ReturnAllArtifacts();
  void UpdateExperienceTexts();
  void UpdateDollSlots();
  void UpdateBackpack();

  // Creature page.
  void ShowCreaturePage();
  void UpdateCreatureRecord(int record);
  void SetOfferedCount(int slot, int count);
  int GetMaxOffer(int slot) const;
  void OnCreatureSlotClick(int slot, bool rightButton, int side);
  static void OnSliderMoved(int position, heroWindow* owner);
  void OfferAllCreatures();

  // Both pages: the offered artifacts or creatures are given up for their
  // experience.
  void Sacrifice();

  hero* visitor = nullptr;
  altarOffer carried;
  bool artifactPageShown = true;
  bool artifactsAllowed = false;
  bool creaturesAllowed = false;
  // The experience of everything offered on the page (the carried artifact
  // too); the sacrifice awards it, held to the int32 range.
  int64_t totalExperience = 0;
  std::vector<altarOffer> offers;
  std::array<creatureRecord, 8> creatures{};

 private:
  void BuildArtifactPage(int& nextId);
  void BuildCreaturePage(int& nextId);
  void BuildSharedWidgets(int& nextId);
  void PickUpArtifact(artifactEntry artifact, int source, bool add);
  void DropCarriedArtifact(bool subtract);
  void UpdateDollSlot(int slot);
  void UpdateOfferingSlot(int place);
  void ShowArtifactOffer(iconWidget* icon, textWidget* text, const altarOffer& offer);
  void SetUpSelection(int slot);
  void SacrificeCreatures();
  int OnButton(uiEvent* event, int helpEntry);
  void OnCreatureButton(int itemId);
  widget* FindOwned(int itemId) const;
  void SetHelp(widget* target, int entry);
  void ShowPage(const std::vector<widget*>& shown, const std::vector<widget*>& hidden);

  textWidget* levelText_ = nullptr;
  textWidget* totalText_ = nullptr;
  textWidget* carriedText_ = nullptr;
  textWidget* creatureName_ = nullptr;
  textWidget* status_ = nullptr;
  iconWidget* carriedIcon_ = nullptr;
  slider* slider_ = nullptr;
  button* backpackLeft_ = nullptr;
  button* backpackRight_ = nullptr;
  button* emptyBackpack_ = nullptr;
  button* sacrifice_ = nullptr;
  button* fill_ = nullptr;
  button* toCreatures_ = nullptr;
  button* maximum_ = nullptr;
  button* allCreatures_ = nullptr;
  button* toArtifacts_ = nullptr;
  std::vector<textWidget*> offerTexts_;
  std::vector<iconWidget*> offerIcons_;
  std::vector<iconWidget*> dollPictures_;
  std::vector<iconWidget*> dollSlots_;
  std::vector<iconWidget*> backpackSlots_;
  std::vector<widget*> artifactPage_;
  std::vector<widget*> creaturePage_;
};

// What the visit of a human's hero opens: the window for the hero,
// centred, run and destroyed.
void RunAltarOfSacrifice(hero& visitor);
