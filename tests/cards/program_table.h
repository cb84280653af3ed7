// A fixture for tests of the program's dialogs and commands: the game
// window at size 4 with its menu bar, a new player whose Klondike deal is
// always the same, the kit's backgrounds, and the program answering the
// game library.
#pragma once

#include "cards/app/kvl_app.h"
#include "cards/app/kvl_program.h"
#include "tests/cards/cards_test_support.h"
#include "tests/cards/game_test_support.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

typedef struct _GtkWidget GtkWidget;
class KVLWindow;

namespace kvl_test {

class ProgramTable : public ::testing::Test {
 protected:
  static constexpr int16_t kKlondike = 12;
  static constexpr int16_t kFreeCell = 10;

  void SetUp() override;
  void TearDown() override;

  static void pump();
  // The eight of spades of the fixture's deal onto the red nine: a
  // recorded move.
  void moveACard();
  // The mapped top-level window named name, or null.
  static GtkWidget* shownWindow(const std::string& name);
  // Whether a picture shows exactly pixmap id.
  static bool showsPixmap(GtkWidget* image, int id);

  cards_test::KitData kit;
  KVLProgram program;
  game_test::ApplicationInUse inUse{program};
  testing_support::TempDir dir;
  KVLApp app;
  KVLWindow* window = nullptr;
};

}  // namespace kvl_test
