// How a deck is built and shuffled and how FreeCell deals it. The game and
// the data kit's FreeCell solver both deal through these, so that a seed
// names the same deal in both. Header-only and free of the table, so the
// kit uses it without the rest of the game library.
#pragma once

// The order a deck is built in: suits 1 to 4, each from the ace (1) up to
// the king (13); add(value, suit) is called for each card.
template <class AddCard>
void ForEachCardOfADeck(AddCard add) {
  for (int suit = 1; suit <= 4; ++suit) {
    for (int value = 1; value <= 13; ++value) add(value, suit);
  }
}

// Shuffles cards 1..n in place: card i (1 to n - 1) trades places with
// card i + random(m), m counting down from n. random(m) answers a number
// below m from the deal's generator; swap(i, j) trades the two cards.
template <class Random, class Swap>
void ShuffleCards(int n, Random random, Swap swap) {
  int m = n;
  for (int i = 1; i <= n - 1; ++i) {
    const int j = i + random(m);
    --m;
    swap(i, j);
  }
}

// FreeCell deals the shuffled deck from the top: six rounds over the eight
// columns, then one more card to each of the first four, so that columns
// 1-4 hold seven cards and 5-8 six. dealTo(column) is called for each card
// in dealing order, columns numbered from 0.
constexpr int kFreeCellColumns = 8;
template <class DealTo>
void DealFreeCellColumns(DealTo dealTo) {
  constexpr int kFullRounds = 6;
  constexpr int kColumnsWithExtraCard = 4;
  for (int round = 0; round < kFullRounds; ++round) {
    for (int column = 0; column < kFreeCellColumns; ++column) dealTo(column);
  }
  for (int column = 0; column < kColumnsWithExtraCard; ++column) dealTo(column);
}
