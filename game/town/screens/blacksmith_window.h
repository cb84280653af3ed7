// The blacksmith: sells the town type's war machine to the hero standing in
// the town. The window shows the machine, animated, its price and Buy and
// Cancel; the sale gives the hero the machine's artifact and takes the
// machine's costs from the player.
#pragma once

#include "game/heroes/hero_record.h"
#include "game/town/screens/purchase_window.h"

#include <array>
#include <cstdint>
#include <string>

class iconWidget;

// Item ids of the window beside those of every purchase window.
enum : int {
  kSmithPrice = 3,
  kSmithGold = 4,
  kSmithBuy = kPurchaseBuy,
  kSmithCancel = kPurchaseCancel,
};

inline constexpr int kBlacksmithKinds = 8;
// The creature sold and the artifact given, by town type.
extern const std::array<int32_t, kBlacksmithKinds> gBlacksmithCreatures;
extern const std::array<artifactEntry, kBlacksmithKinds> gBlacksmithArtifacts;

class TBlacksmithWindow : public TPurchaseWindow {
 public:
  // The hero is the one in the town (-1 none); kind is the town type whose
  // machine is sold (0-7).
  TBlacksmithWindow(int heroIndex, int kind);

  // The artifact's description in a pop-up.
  void ShowMachineHelp();

  int32_t kind = 0;
  int32_t price = 0;
  iconWidget* machine = nullptr;

 protected:
  // Buy's and Cancel's texts name the machine.
  std::string ItemHelp(int item) const override;
  void NextFrame() override;
  // A right-button press on an item describes the machine's artifact.
  void TakeEvent(uiEvent* event) override;
};

// The whole sale for the hero in the town (-1: none, the player is told so
// and no window opens) and the town type whose machine is sold.
void OpenBlacksmith(int heroIndex, int kind);
