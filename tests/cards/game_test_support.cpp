// Helpers for the card games' tests.
#include "cards/game/player_fields.h"
#include "tests/cards/game_test_support.h"

#include "cards/framework/grv_services.h"
#include "cards/game/card_drawing.h"
#include "cards/game/cards.h"
#include "cards/game/challenge_game.h"
#include "cards/game/klondike.h"
#include "cards/game/saved_game.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/piles.h"
#include "cards/game/stacks.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"

#include <cctype>

namespace game_test {

namespace {
// Time moves only when tick is read, by gStep each time. Nothing sets gNow back between tests, so
// only differences between readings mean anything.
uint32_t gNow = 0;
uint32_t gStep = 4;
uint32_t tick() { return gNow += gStep; }
}  // namespace

void forgetSavedGame() {
  gSavedGame = CSavedGame{};
  gChallengeGame = CChallengeGame{};
  gChallengeFile.Close();
  gChallengeFileSpec.SetFileName("");
  gPlayingChallengeGame = 0;
  gCurrentChalPlayerIndex = -1;
}

// The last character is the suit and its case alone decides the face; what precedes it is the
// rank. "10H" gives value 10, suit 4, face up, and "kd" gives 13, suit 3, face down. The name must
// not be empty. A suit letter other than S, C or D counts as hearts, and a rank that is neither a
// letter known here nor a number makes std::stoi throw.
Card card(const std::string& name) {
  Card c;
  c.up = !std::islower(static_cast<unsigned char>(name.back()));
  const std::string rank = name.substr(0, name.size() - 1);
  const char suit = static_cast<char>(std::toupper(static_cast<unsigned char>(name.back())));
  c.suit = suit == 'S' ? 1 : suit == 'C' ? 2 : suit == 'D' ? 3 : 4;
  const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(rank[0])));
  if (first == 'A') {
    c.value = 1;
  } else if (first == 'J') {
    c.value = 11;
  } else if (first == 'Q') {
    c.value = 12;
  } else if (first == 'K') {
    c.value = 13;
  } else {
    c.value = static_cast<int16_t>(std::stoi(rank));
  }
  return c;
}

// The inverse of card() for valid cards: {10, 4, false} gives "10h". A value or suit out of range
// prints as "?" instead of reading past the tables.
std::string nameOf(const Card& c) {
  static const char* ranks[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  static const char suits[] = "?SCDH";
  std::string name = c.value >= 0 && c.value <= 13 ? ranks[c.value] : "?";
  char suit = c.suit >= 0 && c.suit <= 4 ? suits[c.suit] : '?';
  if (!c.up) suit = static_cast<char>(std::tolower(suit));
  return name + suit;
}

// Cards are numbered from 1, and a pile that does not exist gives an empty list.
std::vector<Card> cardsOf(const CGame& game, int16_t pile) {
  std::vector<Card> cards;
  const CPile* p = game.GetPile(pile);
  for (int16_t i = 1; p && i <= p->count; ++i) {
    const CCard* c = p->Card(i);
    cards.push_back(Card{c->value, c->suit, c->faceUp != 0});
  }
  return cards;
}

// The pile must exist, as the pointer is not tested. Each card goes on top of the last, so the
// final one given ends up as the top card.
void lay(CGame& game, int16_t pile, const std::vector<Card>& cards) {
  CPile* p = game.GetPile(pile);
  while (p->count > 0) {
    int16_t value = 0;
    int16_t suit = 0;
    p->RemoveTopCard(&value, &suit, 0, 0);
  }
  for (const Card& c : cards) p->AddNewCard(c.value, c.suit, c.up ? 1 : 0, 0);
}

void clearTable(CGame& game) {
  for (int16_t p = 1; p <= game.GetNumberOfPiles(); ++p) lay(game, p, {});
}

void useFakeClock(uint32_t step) {
  gStep = step;
  SetFrameCounterClock(tick);
}

uint32_t fakeNow() { return gNow; }

void GameTable::SetUp() {
  ASSERT_TRUE(cards_test::startGtk());
  useFakeClock();
  SetUpColors();
  PlayerFields().flyingCardsOn = 0;
  PlayerFields().autoPlayUpOn = 0;
  gTableState.gameChoice = 12;
  // Comes last because it builds the buffers.
  useWindowSize(4);
}

void GameTable::useWindowSize(int16_t size) {
  gTableState.windowSize = size;
  SetSizeGlobalsFromWindowSize();
  gTableState.cardCurve = 8;
  SetUpCardMask();
  // A failed assertion here leaves only this function, not the SetUp or test that called it.
  ASSERT_EQ(AllocateEverything(), 0);
  UpdateOffscreenViews();
  // Set after the rebuild so that it names the current table buffer.
  gTableBuffers.request.drawView = gTableBuffers.images.offscreen1;
}

void GameTable::TearDown() {
  delete gGame;
  // dealKlondike deletes gGame before making a new one, so the pointer must not keep the old
  // address.
  gGame = nullptr;
  gTableBuffers.Reset();
  gTableState.Reset();
  SetFrameCounterClock(nullptr);
  forgetSavedGame();
  gTheCardList.ClearEntries();
  gUndoManager.IUndoManager();
  gPlayingChallengeGame = 0;
  PlayerFields() = QuietPlayerFields();
}

// Deletes the previous game, so references returned earlier no longer hold. The seed is set before
// the deal that draws on it, and gDoingUndo is raised meanwhile to keep the deal out of the
// history.
CGame& GameTable::dealKlondike(uint32_t seed) {
  delete gGame;
  gGame = new CKlondike;
  SetRandSeed(seed);
  gUndoManager.IUndoManager();
  gDoingUndo = 1;
  gGame->ITheGame(0);
  gGame->IGame(0);
  gDoingUndo = 0;
  gGame->randSeed = seed;
  return *gGame;
}

CGame& GameTable::emptyKlondike() {
  CGame& game = dealKlondike(1);
  clearTable(game);
  // The history is reset again after the piles are emptied, so a test starts with no moves
  // recorded.
  gUndoManager.IUndoManager();
  return game;
}

uint64_t GameTable::tableChecksum() const {
  uint64_t sum = 1469598103934665603ull;
  cairo_surface_t* surface = gTableBuffers.images.offscreen1->image.pixmap;
  // Cairo must finish pending drawing before the pixels are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < gTableState.windowHeight; ++y) {
    // The stride counts bytes and may include padding, so the row is found before the cast to
    // 32-bit pixels.
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    // The top byte is masked off because it holds no colour. Multiplying after each pixel makes
    // the sum depend on position as well as colour.
    for (int x = 0; x < gTableState.windowWidth; ++x) sum = (sum ^ (row[x] & 0xFFFFFF)) * 1099511628211ull;
  }
  return sum;
}

}  // namespace game_test
