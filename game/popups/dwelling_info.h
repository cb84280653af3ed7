// The dwelling information pop-up: a dwelling's creature, how many are
// available and what one costs, shown until a click (the town screen's
// right click on a dwelling).
#pragma once

#include "game/ui/hero_window.h"

#include <cstdint>

struct town;

// Item ids of the pop-up.
enum : int {
  kDwellingInfoBackground = 0,
  kDwellingInfoCostLabel = 500,
  kDwellingInfoGoldPicture = 504,
  kDwellingInfoSecondPicture = 508,
  kDwellingInfoGoldCost = 512,
  kDwellingInfoSecondCost = 516,
  kDwellingInfoAvailable = 521,
  kDwellingInfoPortrait = 534,
  kDwellingInfoCreatureBackground = 542,
  kDwellingInfoName = 546,
};

class TRecruitQuickWindow : public heroWindow {
 public:
  TRecruitQuickWindow(int x, int y);
  ~TRecruitQuickWindow() override;
};

// Builds the pop-up of the creature and the count (null reads as 0) into
// the window, which the caller shows.
void BuildDwellingInfo(TRecruitQuickWindow& window, int creature, const int16_t* available);
// Shows the pop-up until a key or mouse button.
void ShowDwellingInfo(int creature, const int16_t* available);
// The pop-up of a town's dwelling 0-13; a line to standard error and
// nothing for another index or a town type outside the table.
void RecruitFromDwelling(town& place, int dwellingIndex);
