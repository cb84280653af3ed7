// Columns squeezed as far as they go, in both games at the small window
// sizes and at 800 x 600: every covered card shows only its top strip, in
// which its rank and suit must still read. The window's pictures are
// compared with stored ones.
#include "cards/app/kvl_program.h"
#include "cards/app/kvl_window.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/free_cell.h"
#include "cards/game/klondike.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/piles.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "tests/cards/game_test_support.h"
#include "tests/cards/kvl_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game_test::Card;
using Cards = std::vector<Card>;

namespace {

constexpr int16_t kKlondike = 12;
constexpr int16_t kFreeCell = 10;

// A run from the king down to the ace, the two suits taking turns.
Cards kingToAce(int16_t first, int16_t second) {
  Cards run;
  for (int16_t value = 13; value >= 1; --value) run.push_back(game_test::up(value, value % 2 == 1 ? first : second));
  return run;
}

// The cards the two runs leave, one suit after the other.
Cards theRest(bool faceUp) {
  Cards rest;
  for (int16_t suit = 1; suit <= 4; ++suit) {
    for (int16_t value = 1; value <= 13; ++value) {
      // Spades and diamonds run with odd values, hearts and clubs with even.
      const bool inARun = (suit == 1 || suit == 3) == (value % 2 == 1);
      if (!inARun) rest.push_back(Card{value, suit, faceUp});
    }
  }
  return rest;
}

class SqueezedColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cards_test::startGtk());
    game_test::useFakeClock(5);
    SetUpColors();
    window = kvl_test::makeGameWindow();
    gFirstExpose = false;
    PlayerFields().winnableGamesOn = 1;
  }
  void TearDown() override {
    kvl_test::closeGameWindow(window);
    for (auto& list : gWinnableGames) list.clear();
    SetFrameCounterClock(nullptr);
    gTableState.Reset();
    PlayerFields().winnableGamesOn = 0;
  }

  // The game dealt at size, then its columns laid out anew: the two
  // longest with 19 cards, six under a king-to-ace run.
  void layOut(int16_t choice, int16_t size) {
    gTableState.gameChoice = choice;
    gWinnableGames[static_cast<size_t>(choice)] = {1, 1};
    ASSERT_EQ(kvl_test::showGameWindowAt(window, size), 0);
    CGame& game = *gGame;
    game_test::clearTable(game);
    const Cards spadesAndHearts = kingToAce(1, 4);
    const Cards diamondsAndClubs = kingToAce(3, 2);
    const bool freeCell = choice == kFreeCell;
    Cards rest = theRest(freeCell);
    auto take = [&rest](size_t n) {
      Cards taken(rest.begin(), rest.begin() + static_cast<long>(n));
      rest.erase(rest.begin(), rest.begin() + static_cast<long>(n));
      return taken;
    };
    auto under = [](Cards below, const Cards& run) {
      below.insert(below.end(), run.begin(), run.end());
      return below;
    };
    if (freeCell) {
      longest = {CFreeCell::kFirstColumn, CFreeCell::kLastColumn};
      game_test::lay(game, longest[0], under(take(6), spadesAndHearts));
      game_test::lay(game, longest[1], under(take(6), diamondsAndClubs));
      for (int16_t p = CFreeCell::kFirstColumn + 1; p < CFreeCell::kLastColumn; ++p) {
        game_test::lay(game, p, take(p == CFreeCell::kFirstColumn + 1 ? 4 : 2));
      }
    } else {
      longest = {CKlondike::kFirstColumn, CKlondike::kFirstColumn + 6};
      game_test::lay(game, longest[0], under(take(6), spadesAndHearts));
      game_test::lay(game, longest[1], under(take(6), diamondsAndClubs));
      game_test::lay(game, kStockPile, rest);
    }
    game.CheckPilesForAdjustment();
    ShowWholeTable();
  }

  cards_test::KitData kit;
  KVLProgram program;
  game_test::ApplicationInUse inUse{program};
  KVLWindow* window = nullptr;
  std::vector<int16_t> longest;
};

TEST_F(SqueezedColumns, RanksAndSuitsReadInTheirTopStrips) {
  struct Case {
    int16_t choice;
    int16_t size;
    int16_t offset;  // how far apart the longest columns' cards end up
    const char* golden;
  } const cases[] = {
      {kFreeCell, 1, 7, "freecell_squeezed_size1.png"}, {kFreeCell, 2, 8, "freecell_squeezed_size2.png"},
      {kFreeCell, 4, 18, "freecell_squeezed_size4.png"}, {kKlondike, 1, 9, "klondike_squeezed_size1.png"},
      {kKlondike, 2, 9, "klondike_squeezed_size2.png"}, {kKlondike, 4, 13, "klondike_squeezed_size4.png"},
  };
  for (const Case& c : cases) {
    const std::string what = c.golden;
    layOut(c.choice, c.size);
    for (int16_t p : longest) {
      ASSERT_EQ(gGame->CardCount(p), 19) << what;
      EXPECT_EQ(gGame->GetPile(p)->GetVerticalOffset(), c.offset) << what << ", pile " << p;
    }
    EXPECT_EQ(kvl_test::windowDifferences(), 0) << what;
    EXPECT_EQ(kvl_test::compareWithGolden(window->Drawable(), c.golden, 0.001), "") << what;
  }
}

}  // namespace
