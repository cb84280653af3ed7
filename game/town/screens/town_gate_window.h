// The town gate's window: a scrolling list of towns to pick one from. The
// town screen opens it for the gate of the type-3 towns, to send the hero
// in the town to another such town; the town portal spell opens it to pick
// the town the hero is sent to. It answers the chosen town's index, or -1.
#pragma once

#include "game/popups/adv_popup.h"

#include <cstdint>
#include <vector>

struct town;

// Item ids of the window.
enum : int {
  kGateBackground = 0,
  kGateTitle = 1,
  kGateCaption = 2,
  kGatePicture = 3,
  kGateFirstRow = 4,  // rows 4-12
  kGateSelection = 13,
  kGateSlider = 14,
  kGateOk = 30722,
  kGateCancel = 30721,
};
inline constexpr int kGateRows = 9;

class TTownGateWindow : public CAdvPopup {
 public:
  explicit TTownGateWindow(bool spellMode);
  ~TTownGateWindow() override;

  int HandleMessage(uiEvent* event) override;
  void AddTown(int townIndex);
  // Runs the window; the chosen town's index, or -1, is the window
  // manager's modal result.
  void ChooseTown();
  void Fill();
  void ShowRow(int row);
  void OnScroll(int position);
  // A town that can be chosen: no hero in it and, for the gate, its gate
  // built.
  bool IsActive(int entry) const;

  std::vector<int32_t> towns;
  int32_t top = 0;
  int32_t selected = -1;
  bool spellMode = false;
};

// The window being built or run (null otherwise).
extern TTownGateWindow* gTownGateWindow;
