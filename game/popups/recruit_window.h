// Recruiting: the manager that sells creatures from a pool of up to four
// types (a map dwelling, a town's dwelling, the war-machine factory), run
// alone on the manager list, and its window with the creature boxes, the
// cost, available, amount and total figures, the slider and the buttons.
// The pools are the callers' 16-bit counts, changed in place at each buy.
#pragma once

#include "game/shell/base_manager.h"
#include "game/ui/hero_window.h"

#include <cstdint>

struct armyGroup;
struct hero;
struct town;
class button;
class iconWidget;
class slider;

// Item ids of the window.
enum : int {
  kRecruitBackground = 0,
  kRecruitCostLabel = 500,
  kRecruitGoldPicture = 504,
  kRecruitSecondPicture = 508,
  kRecruitGoldCost = 512,
  kRecruitSecondCost = 516,
  kRecruitAvailableLabel = 520,
  kRecruitAvailable = 521,
  kRecruitAmountLabel = 525,
  kRecruitAmount = 526,
  kRecruitTotalLabel = 527,
  kRecruitTotalGoldPicture = 528,
  kRecruitTotalSecondPicture = 529,
  kRecruitTotalGold = 530,
  kRecruitTotalSecond = 531,
  kRecruitMaximum = 532,
  kRecruitFirstPortrait = 534,    // 534-537
  kRecruitFirstFrame = 538,       // 538-541
  kRecruitFirstBackground = 542,  // 542-545
  kRecruitTitle = 550,
  kRecruitSlider = 559,
  kRecruitStatusBack = 560,
  kRecruitStatus = 561,
  kRecruitBuy = 30722,
  kRecruitCancel = 30721,
  kRecruitInterrupted = 30720,
};

class TRecruitWindow;

class recruitUnit : public baseManager {
 public:
  static constexpr int kSlots = 4;
  static constexpr int kTownDwellingSource = 98;

  // A pool of up to four types (-1 and null for an empty slot; slot 0 is
  // filled) bought into the army; garrison picks the full-army message.
  recruitUnit(armyGroup* destination, bool garrison, const int32_t types[kSlots], int16_t* const pools[kSlots]);
  // The war-machine factory: the machines become the hero's artifacts.
  static recruitUnit* InitSingle(hero& buyer, const int32_t types[kSlots], int16_t* const pools[kSlots]);
  // A town's dwelling 0-13 into its garrison, view only when the town is
  // not the current player's. Null, with a line to standard error, for a
  // dwelling index outside 0-13 or a town type outside the table.
  static recruitUnit* InitTownDwelling(town& place, int dwellingIndex, int callerFlag);

  int Open(int priority) override;
  void Close() override;
  int Main(uiEvent* event) override;

  // Figures, maximum and controls for the slot (-1 the selected one).
  void Refresh(bool resetSlider, int slot);
  // Gold and the first other resource the current creature costs.
  void UpdateCosts();
  void ShowHoverText(int itemId);
  // Ends at once with 30720, buying nothing.
  int EndForInterrupt(uiEvent* event);
  // Buys the chosen amount of the current creature.
  void Buy();
  // The amount typed into the field: negative gives 0, beyond the int range
  // or the maximum the maximum.
  static int32_t ParseAmount(const char* text, int32_t maximum);
  void OnSliderMoved(int position);
  // The number of filled slots.
  int TypeCount() const;

  int32_t sourceKind = -1;
  bool viewOnly = false;
  int32_t currentType = -1;
  int16_t* currentPool = nullptr;
  int32_t selectedSlot = 0;
  int32_t types[kSlots] = {-1, -1, -1, -1};
  int16_t* pools[kSlots] = {};
  hero* buyer = nullptr;
  int32_t goldCost = 0;
  int32_t secondResource = -1;
  int32_t secondAmount = 0;
  int32_t callerFlag = 0;
  armyGroup* destination = nullptr;
  bool garrisonDestination = false;
  int32_t maximum = 0;
  int64_t totalGold = 0;
  int64_t totalSecond = 0;
  int32_t amount = 0;

 private:
  recruitUnit() = default;
  void SetText(int itemId, const char* text);
  void SetEnabled(int itemId, bool enabled);
  void SelectSlot(int slot);
  void ShowCreature(int slot, bool leftPress);
  void AnimatePortraits();
  // The window while the manager is open.
  TRecruitWindow* window_ = nullptr;
  bool ending_ = false;
  int hovered_ = -1;
  uint32_t nextFrame_ = 0;
};

class TRecruitWindow : public heroWindow {
 public:
  TRecruitWindow(int x, int y, int secondResource, recruitUnit* owner);
  ~TRecruitWindow() override;

  void AddCreatureBox(int x, int y, int type, int slot);
  static void OnSliderMoved(int position, heroWindow* owner);

  recruitUnit* manager = nullptr;
  button* buyButton = nullptr;
  button* maximumButton = nullptr;
  slider* amountSlider = nullptr;
  iconWidget* portraits[recruitUnit::kSlots] = {};
};

// The one open window, else null (for whoever watches it; its manager
// holds its own).
extern TRecruitWindow* gRecruitWindow;

// Runs the manager alone on the manager list (gManagerList) and deletes
// it; nothing without a list or for a null manager.
void RunRecruitment(recruitUnit* manager);
