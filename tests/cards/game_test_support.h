// Helpers for the tests of the card games: a table with the kit's card
// pictures at a chosen window size, a fake millisecond clock so that
// flights and waits take no time, a Klondike game whose piles a test lays
// out card by card, short names for cards, and an application of the
// test's own for the game library to call.
#pragma once

#include "cards/game/application.h"
#include "cards/game/card_game.h"
#include "tests/cards/cards_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace game_test {

// A card as tests write it: value, suit and face.
struct Card {
  int16_t value = 0;
  int16_t suit = 0;
  bool up = true;
  bool operator==(const Card&) const = default;
};
// Face-up and face-down cards of suit 1 spades, 2 clubs, 3 diamonds, 4 hearts.
inline Card up(int16_t value, int16_t suit) { return Card{value, suit, true}; }
inline Card down(int16_t value, int16_t suit) { return Card{value, suit, false}; }
// "AS", "10H", "kd" (lower case: face down).
Card card(const std::string& name);
std::string nameOf(const Card& c);
inline void PrintTo(const Card& c, std::ostream* out) { *out << nameOf(c); }

// The cards of a pile, bottom first.
std::vector<Card> cardsOf(const CGame& game, int16_t pile);
// Empties a pile and puts the cards in, bottom first, without drawing.
void lay(CGame& game, int16_t pile, const std::vector<Card>& cards);
// Empties every pile.
void clearTable(CGame& game);

// The game library calls application (KVLApplication) while this lives.
class ApplicationInUse {
 public:
  explicit ApplicationInUse(KVLApplication& application) { SetApplication(&application); }
  ~ApplicationInUse() { SetApplication(nullptr); }
  ApplicationInUse(const ApplicationInUse&) = delete;
  ApplicationInUse& operator=(const ApplicationInUse&) = delete;
};

// The saved game, the challenge game and its file as before any game was
// saved or restored.
void forgetSavedGame();

// The millisecond clock advances by step at every reading.
void useFakeClock(uint32_t step = 4);
uint32_t fakeNow();

// The table: GTK, the kit as data, the window size's globals, every
// off-screen view. No window unless a test makes
// one: copies to the screen are then skipped. Cards do not fly and
// automatic play is off unless a test says otherwise.
class GameTable : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Switches to window size (1..7) and rebuilds the off-screen views.
  void useWindowSize(int16_t size);
  // A Klondike game on the table, dealt from seed with nothing recorded
  // (as a game start does), and a fresh history.
  CGame& dealKlondike(uint32_t seed);
  // A Klondike game with every pile empty.
  CGame& emptyKlondike();
  // Fingerprint of the table buffer.
  uint64_t tableChecksum() const;

  cards_test::KitData kit;
};

}  // namespace game_test
