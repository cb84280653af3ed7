// Shaded and disabled buttons ignore their hot keys, on every screen that
// turns buttons off: the main menu, the adventure window and the system
// options window (whose load button a network game shades).
#include "game/adventure/adventure_map_window.h"
#include "game/menus/main_menu.h"
#include "game/screens/system_options_window.h"
#include "game/shell/key_symbols.h"
#include "game/ui/widget.h"
#include "tests/state/turn_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace state_testing;

namespace {

// How a screen turns a button off.
enum class offBy { kShade, kDisable, kShadeInsensitive };

void turnOff(heroWindow& window, int item, offBy how) {
  switch (how) {
    case offBy::kShade: window.SetWidgetFlags(item, kShadeValue); break;
    case offBy::kDisable: window.FindWidget(item)->SetEnabled(false); break;
    case offBy::kShadeInsensitive:
      window.SetWidgetFlags(item, kShadeValue);
      window.ClearWidgetFlags(item, kWidgetMouseSensitive);
      break;
  }
}

// The key pressed and let go as the window's modal loop hands it on: the
// command each produced (0 for none).
std::pair<int, int> keyCommands(heroWindow& window, int key) {
  int commands[2] = {};
  int k = 0;
  for (int type : {kEventKeyDown, kEventKeyUp}) {
    uiEvent event = MakeEvent(type, key, 0);
    event.window = &window;
    const int answer = window.SendMessage(&event);
    if (answer == kEventAct && event.type == kEventCommand) commands[k] = event.subtype;
    ++k;
  }
  return {commands[0], commands[1]};
}

class ShadedHotKeys : public ScreenTurnWorld {};

TEST_F(ShadedHotKeys, ButtonsTurnedOffIgnoreTheirHotKeys) {
  struct keyCase {
    const char* name;
    std::function<std::unique_ptr<heroWindow>()> make;
    int item;
    int key;
    offBy how;
  };
  auto mainMenu = [] { return std::make_unique<TMainMenu>(); };
  auto adventure = [] { return std::make_unique<TAdventureMapWindow>(); };
  auto systemOptions = [] { return std::make_unique<TSystemOptionsWindow>(); };
  const keyCase cases[] = {
      {"main menu: load game, shaded", mainMenu, kMainLoadGame, 'l', offBy::kShade},
      {"main menu: new game, disabled", mainMenu, kMainNewGame, 'n', offBy::kDisable},
      {"adventure: level, shaded", adventure, kAdvItemLevelButton, 'u', offBy::kShade},
      {"adventure: quest log, disabled", adventure, kAdvItemQuestLog, 'q', offBy::kDisable},
      {"adventure: move, shaded", adventure, kAdvItemMove, 'm', offBy::kShade},
      {"system options: load in a network game", systemOptions, kSystemLoad, 'l', offBy::kShadeInsensitive},
      {"system options: restart, disabled", systemOptions, kSystemRestart, 'r', offBy::kDisable},
  };
  for (const keyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<heroWindow> window = c.make();
    // On, the key presses and clicks the button.
    EXPECT_EQ(keyCommands(*window, c.key), std::make_pair(int{kCommandPressed}, int{kCommandClicked}));
    turnOff(*window, c.item, c.how);
    EXPECT_EQ(keyCommands(*window, c.key), std::make_pair(0, 0));
    EXPECT_FALSE(window->FindWidget(c.item)->flags & kWidgetPressed);
  }
}

}  // namespace
