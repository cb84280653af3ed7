// A small FreeCell solver of our own, with the deal KVL makes from a seed:
// the kit lists deals it wins as KVL's winnable FreeCell deals, and tests
// play its solutions through the game. Header-only so that tests can use
// it without the generator.
//
// The deal is the game's own (cards/game/deal.h), with KVL's generator
// (zanthe/additive_random.h seeded with the seed) drawing the shuffle.
//
// The search is best-first on a simple measure (cards not home, cards
// lying on a lower card of their column, occupied cells), with repeated
// positions cut; it moves runs only as far as the free cells and empty
// columns allow, and plays cards home when nothing can need them any more.
#pragma once

#include "cards/game/deal.h"
#include "zanthe/additive_random.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <unordered_set>
#include <vector>

namespace datakit::freecell {

// A card: value 1..13 in the low four bits, suit 1..4 above; 0 is none.
using Card = uint8_t;
constexpr Card makeCard(int value, int suit) { return static_cast<Card>(suit << 4 | value); }
constexpr int valueOf(Card c) { return c & 0x0F; }
constexpr int suitOf(Card c) { return c >> 4; }
constexpr bool isRed(Card c) { return suitOf(c) >= 3; }

struct Position {
  std::array<std::vector<Card>, 8> columns;  // bottom card first
  std::array<Card, 4> cells{};
  std::array<int, 5> home{};  // top value on each suit's foundation (index 1..4)
};

// Where a move goes or comes from.
enum class Place : uint8_t { Column, Cell, Foundation };

struct Move {
  Place from = Place::Column;
  int fromIndex = 0;
  int count = 1;  // cards moved (a run from a column)
  Place to = Place::Column;
  int toIndex = 0;  // the suit for a foundation
};

// KVL's FreeCell deal of seed. The game draws a number below m as the low
// 16 bits of the generator's next number modulo m (GetRandom).
inline Position dealFromSeed(uint32_t seed) {
  AdditiveRandom random(seed);
  std::array<Card, 53> deck{};  // cards 1..52, bottom first
  size_t built = 0;
  ForEachCardOfADeck([&deck, &built](int value, int suit) { deck[++built] = makeCard(value, suit); });
  ShuffleCards(
      52, [&random](int m) { return static_cast<int>((static_cast<uint32_t>(random.next()) & 0xFFFF) % static_cast<uint32_t>(m)); },
      [&deck](int i, int j) { std::swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(j)]); });
  Position position;
  size_t top = 52;
  DealFreeCellColumns([&](int column) { position.columns[static_cast<size_t>(column)].push_back(deck[top--]); });
  return position;
}

namespace detail {

inline bool stacksOn(Card moving, Card target) {
  return valueOf(moving) + 1 == valueOf(target) && isRed(moving) != isRed(target);
}

// Cards at the top of the column that form a run, at least 1 when it has cards.
inline int runLength(const std::vector<Card>& column) {
  if (column.empty()) return 0;
  int length = 1;
  for (size_t i = column.size() - 1; i > 0 && stacksOn(column[i], column[i - 1]); --i) ++length;
  return length;
}

inline int emptyCells(const Position& p) {
  return static_cast<int>(std::count(p.cells.begin(), p.cells.end(), Card{0}));
}

inline int emptyColumns(const Position& p, int except) {
  int n = 0;
  for (int c = 0; c < 8; ++c) {
    if (c != except && p.columns[static_cast<size_t>(c)].empty()) ++n;
  }
  return n;
}

// A card that nothing left in play can need: an ace or a two, or one
// whose both lower cards of the other colour are home.
inline bool safeHome(const Position& p, Card c) {
  const int v = valueOf(c);
  if (v <= 2) return true;
  const int other1 = isRed(c) ? 1 : 3;
  const int other2 = isRed(c) ? 2 : 4;
  return p.home[static_cast<size_t>(other1)] >= v - 1 && p.home[static_cast<size_t>(other2)] >= v - 1;
}

inline bool goesHome(const Position& p, Card c) { return c != 0 && p.home[static_cast<size_t>(suitOf(c))] == valueOf(c) - 1; }

inline void apply(Position& p, const Move& m) {
  std::vector<Card> cards;
  if (m.from == Place::Column) {
    auto& column = p.columns[static_cast<size_t>(m.fromIndex)];
    cards.assign(column.end() - m.count, column.end());
    column.resize(column.size() - static_cast<size_t>(m.count));
  } else {
    cards.push_back(p.cells[static_cast<size_t>(m.fromIndex)]);
    p.cells[static_cast<size_t>(m.fromIndex)] = 0;
  }
  if (m.to == Place::Column) {
    auto& column = p.columns[static_cast<size_t>(m.toIndex)];
    column.insert(column.end(), cards.begin(), cards.end());
  } else if (m.to == Place::Cell) {
    p.cells[static_cast<size_t>(m.toIndex)] = cards.front();
  } else {
    p.home[static_cast<size_t>(m.toIndex)] = valueOf(cards.front());
  }
}

// Plays safe cards home, recording each move.
inline void playSafeCards(Position& p, std::vector<Move>& moves) {
  bool moved = true;
  while (moved) {
    moved = false;
    for (int c = 0; c < 8; ++c) {
      const auto& column = p.columns[static_cast<size_t>(c)];
      if (!column.empty() && goesHome(p, column.back()) && safeHome(p, column.back())) {
        const Move m{Place::Column, c, 1, Place::Foundation, suitOf(column.back())};
        apply(p, m);
        moves.push_back(m);
        moved = true;
      }
    }
    for (int i = 0; i < 4; ++i) {
      const Card card = p.cells[static_cast<size_t>(i)];
      if (goesHome(p, card) && safeHome(p, card)) {
        const Move m{Place::Cell, i, 1, Place::Foundation, suitOf(card)};
        apply(p, m);
        moves.push_back(m);
        moved = true;
      }
    }
  }
}

inline std::vector<Move> legalMoves(const Position& p) {
  std::vector<Move> moves;
  const int freeCells = emptyCells(p);
  int firstEmptyCell = -1;
  for (int i = 0; i < 4 && firstEmptyCell < 0; ++i) {
    if (p.cells[static_cast<size_t>(i)] == 0) firstEmptyCell = i;
  }
  int firstEmptyColumn = -1;
  for (int c = 0; c < 8 && firstEmptyColumn < 0; ++c) {
    if (p.columns[static_cast<size_t>(c)].empty()) firstEmptyColumn = c;
  }
  // Home first, then onto cards, then to empty places.
  for (int c = 0; c < 8; ++c) {
    const auto& column = p.columns[static_cast<size_t>(c)];
    if (!column.empty() && goesHome(p, column.back())) moves.push_back({Place::Column, c, 1, Place::Foundation, suitOf(column.back())});
  }
  for (int i = 0; i < 4; ++i) {
    const Card card = p.cells[static_cast<size_t>(i)];
    if (goesHome(p, card)) moves.push_back({Place::Cell, i, 1, Place::Foundation, suitOf(card)});
  }
  for (int from = 0; from < 8; ++from) {
    const auto& source = p.columns[static_cast<size_t>(from)];
    const int run = runLength(source);
    for (int to = 0; to < 8; ++to) {
      if (to == from) continue;
      const auto& target = p.columns[static_cast<size_t>(to)];
      const int limit = (freeCells + 1) * (1 << emptyColumns(p, to));
      if (target.empty()) {
        if (to != firstEmptyColumn) continue;
        for (int k = std::min(run, limit); k >= 1; --k) {
          if (k == static_cast<int>(source.size())) continue;  // a whole column to an empty one
          moves.push_back({Place::Column, from, k, Place::Column, to});
        }
        continue;
      }
      for (int k = 1; k <= std::min(run, limit); ++k) {
        if (stacksOn(source[source.size() - static_cast<size_t>(k)], target.back())) {
          moves.push_back({Place::Column, from, k, Place::Column, to});
        }
      }
    }
  }
  for (int i = 0; i < 4; ++i) {
    const Card card = p.cells[static_cast<size_t>(i)];
    if (card == 0) continue;
    for (int to = 0; to < 8; ++to) {
      const auto& target = p.columns[static_cast<size_t>(to)];
      if (target.empty() ? to == firstEmptyColumn : stacksOn(card, target.back())) {
        moves.push_back({Place::Cell, i, 1, Place::Column, to});
      }
    }
  }
  if (firstEmptyCell >= 0) {
    for (int from = 0; from < 8; ++from) {
      if (!p.columns[static_cast<size_t>(from)].empty()) moves.push_back({Place::Column, from, 1, Place::Cell, firstEmptyCell});
    }
  }
  return moves;
}

inline int cardsHome(const Position& p) { return p.home[1] + p.home[2] + p.home[3] + p.home[4]; }

inline int measure(const Position& p) {
  int score = 4 * (52 - cardsHome(p));
  for (const auto& column : p.columns) {
    int lowest = 99;
    for (Card c : column) {
      if (valueOf(c) > lowest) ++score;
      lowest = std::min(lowest, valueOf(c));
    }
  }
  return score + (4 - emptyCells(p));
}

// The same position whatever the order of the cells and of the columns.
inline std::string canonicalKey(const Position& p) {
  std::array<std::string, 8> columns;
  for (size_t c = 0; c < 8; ++c) columns[c].assign(p.columns[c].begin(), p.columns[c].end());
  std::sort(columns.begin(), columns.end());
  std::array<Card, 4> cells = p.cells;
  std::sort(cells.begin(), cells.end());
  std::string key(cells.begin(), cells.end());
  for (const auto& column : columns) {
    key += column;
    key += '\xFF';
  }
  return key;
}

}  // namespace detail

// A winning list of moves from the position, or nothing when none was found
// among maxPositions positions.
inline std::optional<std::vector<Move>> solve(const Position& start, size_t maxPositions = 60000) {
  struct Node {
    Position position;
    int parent;
    std::vector<Move> moves;  // from the parent, safe moves home included
  };
  std::vector<Node> nodes;
  std::unordered_set<std::string> seen;
  using Entry = std::pair<int, int>;  // measure, node
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;

  Node first{start, -1, {}};
  detail::playSafeCards(first.position, first.moves);
  seen.insert(detail::canonicalKey(first.position));
  open.push({detail::measure(first.position), 0});
  nodes.push_back(std::move(first));

  while (!open.empty() && nodes.size() < maxPositions) {
    const int current = open.top().second;
    open.pop();
    if (detail::cardsHome(nodes[static_cast<size_t>(current)].position) == 52) {
      std::vector<std::vector<Move>> chain;
      for (int n = current; n >= 0; n = nodes[static_cast<size_t>(n)].parent) chain.push_back(nodes[static_cast<size_t>(n)].moves);
      std::vector<Move> solution;
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) solution.insert(solution.end(), it->begin(), it->end());
      return solution;
    }
    const Position here = nodes[static_cast<size_t>(current)].position;
    for (const Move& move : detail::legalMoves(here)) {
      Node next{here, current, {move}};
      detail::apply(next.position, move);
      detail::playSafeCards(next.position, next.moves);
      if (!seen.insert(detail::canonicalKey(next.position)).second) continue;
      open.push({detail::measure(next.position), static_cast<int>(nodes.size())});
      nodes.push_back(std::move(next));
    }
  }
  return std::nullopt;
}

// The first count seeds from 1 up whose deals the solver wins.
inline std::vector<uint32_t> winnableSeeds(int count, size_t maxPositions = 60000) {
  std::vector<uint32_t> seeds;
  for (uint32_t seed = 1; static_cast<int>(seeds.size()) < count && seed < 1000; ++seed) {
    if (solve(dealFromSeed(seed), maxPositions)) seeds.push_back(seed);
  }
  return seeds;
}

}  // namespace datakit::freecell
