// The pop-ups that take the target cell of the dimension door and of the
// scuttle-boat spell: they cover the screen without drawing, keep the map
// animating, show the target pointer over the map from the first event on
// and end with 1 when a valid cell is clicked, 0 when cancelled. The
// caller reads the target from the manager's cursor cell.
#pragma once

#include "game/popups/adv_popup.h"

struct mapCell;

// Pointer frames of set 1 over the map while a target is chosen.
inline constexpr int kDimensionDoorPointer = 41;
inline constexpr int kScuttleBoatPointer = 42;

class TMapTargetWindow : public CAdvPopup {
 public:
  ~TMapTargetWindow() override;
  int HandleMessage(uiEvent* event) override;
  int CloseForNetwork(uiEvent* event) override;
  // Tests the cell under a screen point when it is another than the last
  // one (outside the map view: none) and shows the pointer for it.
  void AimAt(int px, int py);
  // The same at the mouse's place.
  void AimAtPointer();

 protected:
  explicit TMapTargetWindow(int validPointer);
  virtual bool IsValidTarget(const mapCell& cell) const = 0;
  // The cancel command of the map view's rectangle ends the pop-up.
  virtual bool CancelsOnRelease() const { return false; }

 private:
  int validPointer_;
  bool aimed_ = false;
};

// An empty cell to jump to: neither blocked nor an object's entrance.
class TDimensionDoorWindow : public TMapTargetWindow {
 public:
  TDimensionDoorWindow() : TMapTargetWindow(kDimensionDoorPointer) {}

 protected:
  bool IsValidTarget(const mapCell& cell) const override;
  bool CancelsOnRelease() const override { return true; }
};

// A boat's entrance.
class TSkuttleBoatWindow : public TMapTargetWindow {
 public:
  TSkuttleBoatWindow() : TMapTargetWindow(kScuttleBoatPointer) {}

 protected:
  bool IsValidTarget(const mapCell& cell) const override;
};

// Runs the pop-up modally; its result, 1 a valid cell clicked, else 0.
int RunMapTargetWindow(TMapTargetWindow& window);
