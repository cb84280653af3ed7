// The blacksmith: sells the town type's war machine to the hero standing in
// the town. The window shows the machine, animated, its price and Buy and
// Cancel; the sale gives the hero the machine's artifact and takes the
// machine's costs from the player.
#pragma once

#include "game/heroes/hero_record.h"
#include "game/popups/adv_popup.h"

#include <array>
#include <cstdint>

class iconWidget;

// Item ids of the window.
enum : int {
  kSmithBackground = 0,
  kSmithTitle = 1,
  kSmithCaption = 2,
  kSmithPrice = 3,
  kSmithGold = 4,
  kSmithPictureBack = 5,
  kSmithMachine = 6,
  kSmithStatusBar = 7,
  kSmithStatusText = 8,
  kSmithBuy = 30722,
  kSmithCancel = 30721,
};

inline constexpr int kBlacksmithKinds = 8;
// The creature sold and the artifact given, by town type.
extern const std::array<int32_t, kBlacksmithKinds> gBlacksmithCreatures;
extern const std::array<artifactEntry, kBlacksmithKinds> gBlacksmithArtifacts;

class TBlacksmithWindow : public CAdvPopup {
 public:
  // The hero is the one in the town (-1 none); kind is the town type whose
  // machine is sold (0-7).
  TBlacksmithWindow(int heroIndex, int kind);
  ~TBlacksmithWindow() override;

  int HandleMessage(uiEvent* event) override;
  // The status bar's text for the item under the pointer.
  void ShowItemHelp(int item);
  // The artifact's description in a pop-up.
  void ShowMachineHelp();
  // The machine's next frame once its time has come.
  void Animate();

  int32_t lastHovered = -1;
  int32_t kind = 0;
  int32_t price = 0;
  iconWidget* machine = nullptr;
  uint32_t nextFrameTime = 0;
};

// The window while it runs (null otherwise).
extern TBlacksmithWindow* gBlacksmithWindow;

// The whole sale for the hero in the town (-1: none, the player is told so
// and no window opens) and the town type whose machine is sold.
void OpenBlacksmith(int heroIndex, int kind);
