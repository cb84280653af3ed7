// The adventure map's full-screen window.
#include "game/adventure/adventure_map_window.h"

#include "game/shell/display.h"
#include "game/ui/button.h"
#include "game/ui/resource_display.h"

namespace {
constexpr int kLevelButtonX = 711, kLevelButtonY = 196, kLevelButtonSize = 32;
}  // namespace

TAdventureMapWindow::TAdventureMapWindow() : heroWindow(0, 0, gScreenWidth, gScreenHeight, kWindowBackground) {
  AddWidget(Own(new button(kLevelButtonX, kLevelButtonY, kLevelButtonSize, kLevelButtonSize, kAdvItemLevelButton,
                           "iam010.def", 0, 1, kButtonNoClose, 'u', 0)));
  resourceBar = new TResourceDisplay(this, false);
}

TAdventureMapWindow::~TAdventureMapWindow() {
  delete resourceBar;
  resourceBar = nullptr;
  DeleteOwnedWidgets();
}

void TAdventureMapWindow::SetLevelButton(int level) {
  (void)level;
}
