// On a kit map the key "i" of the adventure map opens the scenario
// information over the map, and Escape closes it with the map going on.
#include "game/menus/scenario_info.h"
#include "game/shell/key_symbols.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/kit_game_fixture.h"

#include <gtest/gtest.h>

using namespace adventure_testing;

namespace {

class KitScenarioInfo : public KitGame {
 public:
  KitScenarioInfo() : KitGame("small01.qzm") {}
};

TEST_F(KitScenarioInfo, TheKeyIOpensTheScenarioInformation) {
  // The map's three colours take part, as the set-up leaves them.
  for (int colour = 3; colour < kPlayerCount; ++colour) g().setup.playerByte[colour] = 255;
  bool shown = false;
  int rows = 0;
  screen.MoveTo(5, 5);
  screen.Then([&] {
    auto* dialog = dynamic_cast<CScenarioInfoDlg*>(gWindowManager->GetTopWindow());
    if (!dialog) return;
    shown = true;
    for (int colour = 0; colour < kPlayerCount; ++colour) rows += dialog->RowOf(colour) != nullptr;
  });
  screen.Key(kKeyEscape);
  screen.KeyUp(kKeyEscape);
  uiEvent key;
  key.type = kEventKeyDown;
  key.subtype = 'i';
  bool stop = false;
  manager->HandleKey(&key, &stop);
  EXPECT_FALSE(stop);
  EXPECT_EQ(screen.Pending(), 0u);
  EXPECT_TRUE(shown);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(dynamic_cast<CScenarioInfoDlg*>(gWindowManager->GetTopWindow()), nullptr);
}

}  // namespace
