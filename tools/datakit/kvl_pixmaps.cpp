// KVL's pictures: card faces and backs drawn here, the empty pile, digits
// and score box, table buttons, backgrounds, help pages, dialog pictures,
// icon and splash, all as XPM files in kvl/pixmaps/.
#include "tools/datakit/kvl_kit.h"
#include "zanthe/additive_random.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace datakit::kvl {
namespace {

// Draws the game's pictures from simple shapes, small glyph tables and text, and writes them out
// as XPM files. A catalogue ties an id and a file name to a function that draws the picture when
// called. The writing step walks the catalogue, draws each entry and converts it, while the id
// listing walks the same catalogue without drawing, so both agree on ids and names. Card code
// shares one numbering: values 1 to 13, suits 1 to 4 as spade, club, diamond, heart. Games count
// from 0, and their number picks card backs, titles and help pages.
constexpr uint32_t kBlack = opaque(0x000000);
constexpr uint32_t kWhite = opaque(0xFFFFFF);
constexpr uint32_t kRed = opaque(0xC81E1E);
// Cards, backs and the empty pile start from this solid colour, so their rounded corners show felt
// and are not transparent. The redeal button and the checked pattern repeat the value as a
// literal; change them together.
constexpr uint32_t kFelt = opaque(0x1E6E3C);
constexpr uint32_t kPaper = opaque(0xF4F0E2);
constexpr uint32_t kInk = opaque(0x202040);

constexpr int kCardWidth = 72;
// The pip grid, the court panel and the joke face use fixed pixel positions that fit this size, so
// a new size means new positions there too.
constexpr int kCardHeight = 100;

// Fonts by pixel height, loaded once.
const TextRasteriser& font(int size) {
  // Callers keep references to these fonts. Entries are never removed, and the map and the
  // pointers leave a font where it is when another size is added.
  static std::map<int, std::unique_ptr<TextRasteriser>> fonts;
  auto& slot = fonts[size];
  if (!slot) slot = std::make_unique<TextRasteriser>(size);
  return *slot;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// ---------------------------------------------------------------------------
// Cards

void pip(Picture& p, double cx, double cy, double s, int suit) {
  // Suits 3 and 4 are the red ones. s is about half the height of the mark, and every offset below
  // scales with it: a spade of s = 7 at (36, 50) has its tip at y = 43 and its two discs, of
  // radius 3.5, at x = 32.85 and 39.15.
  uint32_t colour = suit >= 3 ? kRed : kBlack;
  switch (suit) {
    case 1:  // spade: a heart upside down on a stem
      p.disc(cx - s * 0.45, cy + s * 0.1, s * 0.5, colour);
      p.disc(cx + s * 0.45, cy + s * 0.1, s * 0.5, colour);
      p.triangle(cx - s * 0.93, cy - s * 0.05, cx + s * 0.93, cy - s * 0.05, cx, cy - s * 1.0, colour);
      p.triangle(cx, cy + s * 0.2, cx - s * 0.35, cy + s * 0.95, cx + s * 0.35, cy + s * 0.95, colour);
      break;
    case 2:  // club: three leaves on a stem
      p.disc(cx, cy - s * 0.45, s * 0.42, colour);
      p.disc(cx - s * 0.48, cy + s * 0.15, s * 0.42, colour);
      p.disc(cx + s * 0.48, cy + s * 0.15, s * 0.42, colour);
      p.triangle(cx, cy, cx - s * 0.35, cy + s * 0.95, cx + s * 0.35, cy + s * 0.95, colour);
      break;
    case 3:  // diamond
      p.triangle(cx, cy - s, cx - s * 0.7, cy, cx + s * 0.7, cy, colour);
      // The two halves share the edge at cy, which the triangle test counts as inside both, so no
      // seam shows.
      p.triangle(cx, cy + s, cx - s * 0.7, cy, cx + s * 0.7, cy, colour);
      break;
    default:  // heart
      p.disc(cx - s * 0.45, cy - s * 0.25, s * 0.5, colour);
      p.disc(cx + s * 0.45, cy - s * 0.25, s * 0.5, colour);
      p.triangle(cx - s * 0.93, cy - s * 0.1, cx + s * 0.93, cy - s * 0.1, cx, cy + s * 0.95, colour);
      break;
  }
}

const char* valueName(int value) {
  // The empty first name lets values 1 to 13 index directly. There is no range check, so callers
  // must stay within them. \"10\" is the one name of two characters.
  static const char* names[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  return names[value];
}

// The corner index, rank and suit side by side in blocks of 2 x 2 pixels,
// five blocks high. The table shrinks the faces pixel by pixel to as little
// as half their size and fans a column's cards so that only their top
// strip shows (down to 7 pixels of a 53-pixel card): a block of two keeps
// at least one pixel at every size, and rows 2 to 11 keep the whole index
// inside that strip, below the card's frame and a pixel of paper.
constexpr int kIndexBlock = 2;
constexpr int kIndexTop = 2;
// At row 2 the rounded corner leaves paper from x = 2 on, so the index has three pixels of paper
// to its left.
constexpr int kIndexLeft = 5;

using Glyph = std::vector<std::string>;

const Glyph& rankGlyph(char c) {
  // Keyed by character, not by value, because the ten is drawn as a 1 and a 0. A character without
  // a glyph makes at() throw. The table is static, so the pointers that indexGlyphs collects stay
  // valid.
  static const std::map<char, Glyph> glyphs = {
      {'A', {".##.", "#..#", "####", "#..#", "#..#"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
      {'2', {"###.", "...#", ".##.", "#...", "####"}}, {'3', {"###.", "...#", ".##.", "...#", "###."}},
      {'4', {"#..#", "#..#", "####", "...#", "...#"}}, {'5', {"####", "#...", "###.", "...#", "###."}},
      {'6', {".##.", "#...", "###.", "#..#", ".##."}}, {'7', {"####", "...#", "..#.", ".#..", ".#.."}},
      {'8', {".##.", "#..#", ".##.", "#..#", ".##."}}, {'9', {".##.", "#..#", ".###", "...#", ".##."}},
      {'0', {".##.", "#..#", "#..#", "#..#", ".##."}}, {'J', {"...#", "...#", "...#", "#..#", ".##."}},
      {'Q', {".##.", "#..#", "#..#", "#.#.", ".#.#"}}, {'K', {"#..#", "#.#.", "##..", "#.#.", "#..#"}},
  };
  return glyphs.at(c);
}

// The suits as the index shows them: the spade pointed, the club with
// three round leaves, so that the two stay apart at the smallest size.
const Glyph& suitGlyph(int suit) {
  static const Glyph glyphs[] = {
      {"...#...", "..###..", ".#####.", "#######", "...#..."},  // spade
      {"..###..", "..###..", "###.###", "###.###", "...#..."},  // club
      {"..#..", ".###.", "#####", ".###.", "..#.."},            // diamond
      {".##.##.", "#######", ".#####.", "..###..", "...#..."},  // heart
  };
  // Suits count from 1, the table from 0.
  return glyphs[suit - 1];
}

// Measured on the first row, so all rows of a glyph must be equally long. The result is in card
// pixels: a glyph of 7 columns is 14 wide.
int glyphWidth(const Glyph& glyph) { return static_cast<int>(glyph[0].size()) * kIndexBlock; }

void drawGlyph(Picture& p, const Glyph& glyph, int x, int y, uint32_t colour) {
  for (size_t row = 0; row < glyph.size(); ++row) {
    for (size_t column = 0; column < glyph[row].size(); ++column) {
      if (glyph[row][column] == '#') {
        // Cells without a mark are left alone, so the card's paper shows through.
        p.fill(x + static_cast<int>(column) * kIndexBlock, y + static_cast<int>(row) * kIndexBlock, kIndexBlock,
               kIndexBlock, colour);
      }
    }
  }
}

// The index's glyphs, left to right: the rank's, then the suit's.
std::vector<const Glyph*> indexGlyphs(int value, int suit) {
  std::vector<const Glyph*> glyphs;
  // One glyph a character: a ten yields three glyphs with its suit, the other values two.
  for (const char* c = valueName(value); *c; ++c) glyphs.push_back(&rankGlyph(*c));
  glyphs.push_back(&suitGlyph(suit));
  return glyphs;
}

// A block between two glyphs, two between the rank and the suit.
int indexWidth(int value, int suit) {
  int width = 0;
  // Adds a block after every glyph, the last one too; that last block stands for the extra one
  // that drawIndex puts before the suit. Ten of spades: 6 + 2 for the 1, 8 + 2 for the 0, 14 + 2
  // for the spade, 34 in all, which is exactly the width drawn.
  for (const Glyph* glyph : indexGlyphs(value, suit)) width += glyphWidth(*glyph) + kIndexBlock;
  return width;
}

void drawIndex(Picture& p, int value, int suit, int x, int y) {
  const uint32_t colour = suit >= 3 ? kRed : kBlack;
  const std::vector<const Glyph*> glyphs = indexGlyphs(value, suit);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    // The last glyph is the suit; this widens the gap before it to two blocks.
    if (i + 1 == glyphs.size()) x += kIndexBlock;
    drawGlyph(p, *glyphs[i], x, y, colour);
    x += glyphWidth(*glyphs[i]) + kIndexBlock;
  }
}

// One face: the index in the top-left corner (all a squeezed column shows
// of a card) and again in the bottom-right one, and the pips (or a large
// letter for the court cards) in the middle.
Picture cardFace(int value, int suit, uint32_t background) {
  Picture card(kCardWidth, kCardHeight, kFelt);
  card.roundRect(0, 0, kCardWidth, kCardHeight, 6, background);
  uint32_t colour = suit >= 3 ? kRed : kBlack;
  drawIndex(card, value, suit, kIndexLeft, kIndexTop);
  // The bottom one a little further in, clear of the rounded corner.
  constexpr int kIndexHeight = 5 * kIndexBlock;
  // Placed by its right end, so narrow and wide indexes finish in the same column. For the ten of
  // spades x is 72 - 5 - 3 - 34 = 30 and y is 100 - 2 - 2 - 10 = 86. It is drawn upright, not
  // turned round.
  drawIndex(card, value, suit, kCardWidth - kIndexLeft - 3 - indexWidth(value, suit),
            kCardHeight - kIndexTop - 2 - kIndexHeight);
  if (value > 10) {
    const TextRasteriser& big = font(36);
    // The panel is centred across the card, with 20 pixels on either side, and must be painted
    // before the letter that stands on it. Court cards return here and never reach the pip
    // layouts, which end at 10.
    card.fill(20, 22, 32, 56, opaque(0xE8D8A0));
    card.centredText(big, 28, valueName(value), colour);
    return card;
  }
  // Pip places for 1..10 in a 3 x 5 grid.
  static const char* layouts[] = {"", "   | x |   ", " x |   | x ", " x | x | x ", "x x|   |x x", "x x| x |x x",
                                  "x x|x x|x x", "x x|xxx|x x", "xxx|x x|xxx", "xxx|xxx|xxx", "xxx|xxxx|xxx"};
  // Bars part the three rows, and the number of x marks in a layout equals the card's value. The
  // spaces only make the table readable: a row's pips are placed by how many there are, not by
  // their columns.
  std::string layout = layouts[value];
  int row = 0;
  std::string part;
  std::vector<std::string> parts;
  // The added bar closes the last row, which would otherwise never be pushed.
  for (char c : layout + "|") {
    if (c == '|') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  for (const std::string& line : parts) {
    int count = 0;
    for (char c : line) count += c == 'x';
    int placed = 0;
    for (char c : line) {
      if (c != 'x') continue;
      // Spreads the row's pips evenly from x = 22 to x = 50: two stand at the ends, four at 22,
      // 31.3, 40.7 and 50. A single pip goes to the middle, 36, and that case also avoids dividing
      // by zero.
      double cx = 22 + 28.0 * (count == 1 ? 0.5 : static_cast<double>(placed) / (count - 1));
      double cy = 28 + 22.0 * row;
      // The ace's single pip is twice the size of the others.
      pip(card, cx, cy, value == 1 ? 14 : 7, suit);
      ++placed;
    }
    // Rows without pips count as well: a two has its pips at y = 28 and y = 72, with the middle
    // row left empty.
    ++row;
  }
  return card;
}

// The face sheet: 13 columns of values by 4 rows of suits.
Picture faceSheet(uint32_t background) {
  Picture sheet(13 * kCardWidth, 4 * kCardHeight, kFelt);
  for (int suit = 1; suit <= 4; ++suit) {
    for (int value = 1; value <= 13; ++value) {
      // The queen of hearts, value 12 and suit 4, lands at (792, 300). The faces have opaque
      // corners, so each cell is covered completely.
      sheet.paste(cardFace(value, suit, background), (value - 1) * kCardWidth, (suit - 1) * kCardHeight);
    }
  }
  return sheet;
}

Picture cardBack(int game) {
  static const uint32_t colours[] = {0x2040A0, 0xA02030, 0x207040, 0x604090, 0x906020, 0x206080};
  // Six colours serve all the games, so game 6 has the same back as game 0. The lines take the
  // colour three places further on, and the OR lifts each channel to at least 0x40: for game 0,
  // 0x604090 becomes 0x6040D0.
  uint32_t base = opaque(colours[game % 6]);
  uint32_t light = opaque(colours[(game + 3) % 6] | 0x404040);
  Picture back(kCardWidth, kCardHeight, kFelt);
  back.roundRect(0, 0, kCardWidth, kCardHeight, 6, kWhite);
  back.roundRect(4, 4, kCardWidth - 8, kCardHeight - 8, 4, base);
  for (int y = 8; y < kCardHeight - 8; ++y) {
    for (int x = 8; x < kCardWidth - 8; ++x) {
      // Two sets of diagonals, ten pixels apart, cross into a lattice. x - y can fall to -83;
      // adding 200 keeps it positive, and as a multiple of ten it does not move the lines.
      if ((x + y) % 10 == 0 || (x - y + 200) % 10 == 0) back.set(x, y, light);
    }
  }
  // A plain emblem in the middle: nothing on a back reads as a number.
  const double cx = kCardWidth / 2.0;
  const double cy = kCardHeight / 2.0;
  back.triangle(cx, cy - 12, cx - 9, cy, cx + 9, cy, kWhite);
  back.triangle(cx, cy + 12, cx - 9, cy, cx + 9, cy, kWhite);
  // The smaller diamonds in the base colour leave just an outline of the white ones, so they have
  // to come second.
  back.triangle(cx, cy - 7, cx - 5, cy, cx + 5, cy, base);
  back.triangle(cx, cy + 7, cx - 5, cy, cx + 5, cy, base);
  return back;
}

Picture jokeFace() {
  Picture card(kCardWidth, kCardHeight, kFelt);
  card.roundRect(0, 0, kCardWidth, kCardHeight, 6, opaque(0xFFF0C0));
  card.disc(36, 42, 20, opaque(0xE0A040));
  card.disc(29, 37, 3, kBlack);
  card.disc(43, 37, 3, kBlack);
  card.fill(28, 50, 16, 3, kBlack);
  card.centredText(font(14), 76, "?", kRed);
  return card;
}

// The edges of a squared pile: fine lines of card edges, vertical for the
// left edge, horizontal for the bottom one.
Picture stackEdge(bool vertical) {
  Picture tile(8, 8, opaque(0xF0EEE4));
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The lines repeat every two pixels and the tile is 8 wide and high, so copies laid side by
      // side continue without a break.
      if ((vertical ? x : y) % 2 == 1) tile.set(x, y, opaque(0xA8A69C));
    }
  }
  return tile;
}

Picture emptyPile() {
  Picture pile(48, 68, kFelt);
  pile.roundRect(0, 0, 48, 68, 5, opaque(0x2C8A50));
  // Felt laid over the lighter shape leaves a rim three pixels wide.
  pile.roundRect(3, 3, 42, 62, 4, kFelt);
  pile.centredText(font(12), 26, "Pile", opaque(0x8CC8A0));
  return pile;
}

// ---------------------------------------------------------------------------
// Table pieces

// The score box's digits: dark ink, which reads on the box's white, with
// a white rim, which keeps them readable on the dark grey of a pressed box.
Picture digit(const std::string& glyph) {
  const TextRasteriser& big = font(28);
  // The colon gets a narrower picture than the digits and the minus sign, 10 against 22, at the
  // same height.
  Picture ink(glyph == ":" ? 10 : 22, 32, kTransparent);
  ink.centredText(big, 1, glyph, kInk);
  // The rim goes into a copy while the tests read the untouched ink. Working in one picture, each
  // new white pixel would count as ink for its neighbours and the rim would spread.
  Picture p = ink;
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x) {
      if (ink.at(x, y) != kTransparent) continue;
      bool touches = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          // Looks at the pixel and its eight neighbours, so the rim is one pixel wide and closes
          // diagonally too. Neighbours outside the picture are skipped before at() is called.
          if (nx >= 0 && ny >= 0 && nx < p.width() && ny < p.height() && ink.at(nx, ny) != kTransparent) touches = true;
        }
      }
      if (touches) p.set(x, y, kWhite);
    }
  }
  return p;
}

Picture scoreBox() {
  Picture box(90, 46, opaque(0x145A30));
  box.frame(0, 0, 90, 46, opaque(0x0A3018));
  box.frame(1, 1, 88, 44, opaque(0x0A3018));
  // These two lines recolour the bottom and right sides of the inner frame, so they must follow
  // it. Dark above and light below makes the box look sunken.
  box.fill(2, 44, 86, 1, opaque(0x50A070));
  box.fill(88, 2, 1, 43, opaque(0x50A070));
  return box;
}

Picture button(const std::string& label, int height, bool pressed) {
  Picture b(40, height, kTransparent);
  b.roundRect(0, 0, 40, height, 4, pressed ? opaque(0x806020) : opaque(0xE0C060));
  // One pixel smaller on all sides, so the darker shape beneath remains as a border.
  b.roundRect(1, 1, 38, height - 2, 3, pressed ? opaque(0xA07830) : opaque(0xF8E8A0));
  // The starting size depends on the button's height. The loop then shrinks it until the label
  // fits in 36 of the 40 pixels, but not below 6; a label still too wide at 6 is drawn at that
  // size.
  int size = height > 22 ? 11 : 10;
  while (size > 6 && font(size).measure(label) > 36) --size;
  const TextRasteriser& small = font(size);
  // A pressed button moves its label one pixel right and down.
  b.text(small, (40 - small.measure(label)) / 2 + (pressed ? 1 : 0), (height - small.lineHeight()) / 2 + (pressed ? 1 : 0),
         label, kInk);
  return b;
}

Picture redealButton(bool pressed) {
  Picture b(40, 40, kTransparent);
  b.disc(20, 20, 18, pressed ? opaque(0x806020) : opaque(0xE0C060));
  // Covers the middle of the first disc and leaves a ring 7 pixels wide. The centre is painted,
  // not transparent.
  b.disc(20, 20, 11, pressed ? opaque(0x40300A) : opaque(0x1E6E3C));
  b.triangle(31, 4, 38, 18, 24, 16, pressed ? opaque(0x806020) : opaque(0xE0C060));
  return b;
}

Picture hint(const std::string& title, bool hilite) {
  Picture p(130, 200, hilite ? opaque(0xFFF0A0) : kPaper);
  p.frame(0, 0, 130, 200, kInk);
  p.centredText(font(14), 10, title, kInk);
  p.centredText(font(11), 40, "Drag a card", kInk);
  p.centredText(font(11), 58, "onto a pile", kInk);
  p.centredText(font(11), 76, "to move it.", kInk);
  return p;
}

// ---------------------------------------------------------------------------
// Backgrounds

Picture pattern(int n) {
  Picture p(64, 64, kFelt);
  // Seeded with the pattern number instead of the time, so the grain is the same on every run.
  // Only pattern 3 draws from it.
  AdditiveRandom random(static_cast<uint32_t>(n));
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint32_t c;
      switch (n) {
        // Squares of 8 pixels, eight to a side. An even number makes the colours alternate across
        // the joint between two tiles as well.
        case 1: c = ((x / 8 + y / 8) % 2) ? 0x1E6E3C : 0x22783F; break;
        case 3: {
          int grain = random.next() % 48;
          // Multiplying by 0x010101 copies one brightness into red, green and blue, which gives a
          // grey: a grain of 16 becomes 0x707070.
          c = static_cast<uint32_t>(0x60 + grain) * 0x010101;
          break;
        }
        // The sine term runs from 0 to 16, and each step adds 2 to red and 1 to green. The top is
        // 0x9A5A22, so no channel overflows into the next. The small share of y slants the
        // stripes.
        case 5: c = 0x7A4A22 + static_cast<uint32_t>((static_cast<int>(8 * std::sin(x * 0.3 + y * 0.05)) + 8) * 0x020100); break;
        default: c = n == 2 ? 0x1E5E7C : 0x6E1E3C; break;
      }
      p.set(x, y, opaque(c));
    }
  }
  // Drawn after the loop, which paints every pixel. With marks at 16 and 48 in a tile of 64, the
  // two suits keep even distances when the tile repeats.
  if (n == 2) {
    pip(p, 16, 16, 8, 1);
    pip(p, 48, 48, 8, 2);
  } else if (n == 4) {
    pip(p, 16, 16, 8, 4);
    pip(p, 48, 48, 8, 3);
  }
  return p;
}

Picture clouds() {
  Picture p(320, 240, opaque(0x5A8FD8));
  // A fixed seed, so the sky does not change between runs. Each value below is drawn in its own
  // statement, which fixes the order in which the random numbers are used.
  AdditiveRandom random(6006);
  for (int i = 0; i < 40; ++i) {
    double x = random.next() % 320;
    double y = random.next() % 180;
    double r = 8 + random.next() % 18;
    p.disc(x, y, r, opaque(0xF0F4FA));
    // A slightly greyer disc, moved right by the radius, overlaps the first as its shaded side.
    // Parts beyond the edge are clipped.
    p.disc(x + r, y + 4, r * 0.8, opaque(0xE4ECF6));
  }
  return p;
}

Picture dice(int dots, uint32_t colour) {
  Picture p(64, 64, kTransparent);
  p.roundRect(4, 4, 56, 56, 8, colour);
  static const int places[][2] = {{32, 32}, {18, 18}, {46, 46}, {46, 18}, {18, 46}, {18, 32}, {46, 32}};
  static const int patterns[][7] = {{0}, {0}, {1, 2}, {0, 1, 2}, {1, 2, 3, 4}, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5, 6}};
  static const int counts[] = {0, 1, 2, 3, 4, 5, 6};
  // A pattern lists positions in places: five dots use 0 to 4, the centre and four corners. Short
  // patterns are padded with zeros, which also name the centre, so counts must limit the loop.
  // dots may be 0 to 6.
  for (int i = 0; i < counts[dots]; ++i) p.disc(places[patterns[dots][i]][0], places[patterns[dots][i]][1], 5, kWhite);
  return p;
}

// ---------------------------------------------------------------------------
// Dialog pictures

Picture labelled(int width, int height, const std::vector<std::string>& lines, uint32_t background = kPaper,
                 int size = 14) {
  Picture p(width, height, background);
  p.frame(0, 0, width, height, kInk);
  const TextRasteriser& f = font(size);
  int total = static_cast<int>(lines.size()) * f.lineHeight();
  // Centres the lines as one block. Lines are not wrapped, so a text too long for the width loses
  // its ends; the callers pick widths and font sizes to suit.
  int y = (height - total) / 2;
  for (const std::string& line : lines) {
    p.centredText(f, y, line, kInk);
    y += f.lineHeight();
  }
  return p;
}

// The picture of error messages (and of a lost game in the statistics): a
// red disc with a white exclamation mark.
Picture errorPicture() {
  Picture p(64, 64, kTransparent);
  p.disc(32, 32, 28, kRed);
  p.roundRect(27, 12, 10, 28, 4, kWhite);
  p.disc(32, 49, 5, kWhite);
  return p;
}

// The picture of questions (and of the statistics only being viewed): a
// sheet with a bar chart.
Picture chartPicture() {
  Picture p(64, 64, kTransparent);
  p.roundRect(4, 4, 56, 56, 6, kPaper);
  p.frame(4, 4, 56, 56, kInk);
  p.fill(12, 50, 40, 2, kInk);
  // All three bars end at y = 50, where the base line begins: 34 + 16, 20 + 30 and 28 + 22.
  p.fill(15, 34, 8, 16, opaque(0x2050B0));
  p.fill(28, 20, 8, 30, kRed);
  p.fill(41, 28, 8, 22, opaque(0x208040));
  return p;
}

Picture mascot() {
  Picture p(64, 64, kTransparent);
  p.disc(32, 34, 26, opaque(0xB07840));
  p.disc(14, 12, 9, opaque(0xB07840));
  p.disc(50, 12, 9, opaque(0xB07840));
  p.disc(24, 30, 4, kBlack);
  p.disc(40, 30, 4, kBlack);
  p.disc(32, 42, 4, opaque(0x402010));
  return p;
}

Picture icon() {
  Picture p(32, 32, kTransparent);
  p.roundRect(4, 1, 22, 30, 3, kWhite);
  p.frame(4, 1, 22, 30, kBlack);
  pip(p, 15, 16, 7, 4);
  return p;
}

Picture splash() {
  Picture p(400, 250, kFelt);
  // The cards' felt corners vanish against the felt background. Both cards stand 60 pixels from
  // their side, which leaves the middle for the texts.
  p.paste(cardFace(1, 1, kWhite), 60, 60);
  p.paste(cardFace(13, 4, kWhite), 268, 60);
  p.centredText(font(48), 70, "KVL", opaque(0xF0E060));
  p.centredText(font(16), 140, "Patience", kWhite);
  p.centredText(font(11), 210, "Klondike and FreeCell", kWhite);
  return p;
}

// ---------------------------------------------------------------------------
// The catalogue

struct Entry {
  int id;
  std::string file;
  // Called only when the picture is written, so building the list draws nothing.
  std::function<Picture()> draw;
};

// The position is part of the ids and file names below. The first topic has a heading but no page
// picture, because the page loop starts at 1.
const std::vector<std::string> kHelpTopics = {"Overview", "Moving cards", "Scoring", "Menus", "Keyboard"};

std::vector<Entry> catalogue() {
  std::vector<Entry> all;
  auto add = [&](int id, std::string file, std::function<Picture()> draw) { all.push_back({id, std::move(file), std::move(draw)}); };
  add(700, "icon.xpm", icon);
  add(800, "redeal.xpm", [] { return redealButton(false); });
  add(801, "redeal_pressed.xpm", [] { return redealButton(true); });
  add(1500, "pile.xpm", emptyPile);
  add(1501, "quickhelp_poker.xpm", [] { return hint("Poker Square", false); });
  add(1502, "quickhelp.xpm", [] { return hint("Quick help", false); });
  add(1600, "hint.xpm", [] { return hint("Hint", false); });
  add(1601, "hint_hilite.xpm", [] { return hint("Hint", true); });
  // The file number is one ahead of the game number: game 0 has id 2001 and back01.xpm. The
  // function runs after the loop has ended, so it must capture g by value, as the other loops here
  // do.
  for (int g = 0; g < 23; ++g) add(2001 + g, "back" + twoDigits(g + 1) + ".xpm", [g] { return cardBack(g); });
  add(3000, "information.xpm", [] { return labelled(300, 200, {"KVL", "Patience for everyone", "Klondike and FreeCell"}); });
  add(3001, "advert1.xpm", [] { return labelled(300, 200, {"Thank you for playing!"}); });
  add(3002, "advert2.xpm", [] { return labelled(300, 200, {"Over ten games played -", "well done!"}); });
  const char* patternFiles[] = {"tile_checks.xpm", "tile_clubs_spades.xpm", "tile_granite.xpm",
                                "tile_hearts_diamonds.xpm", "tile_wood.xpm"};
  add(5000, "stack_left_edge.xpm", [] { return stackEdge(true); });
  add(5001, "stack_bottom_edge.xpm", [] { return stackEdge(false); });
  // The file names must stay in the order of pattern's cases: n = 3 is the grey grain,
  // tile_granite.xpm, id 6003.
  for (int n = 1; n <= 5; ++n) add(6000 + n, patternFiles[n - 1], [n] { return pattern(n); });
  add(6006, "clouds.xpm", clouds);
  add(8100, "deal.xpm", [] { return button("Deal", 25, false); });
  add(8101, "deal_pressed.xpm", [] { return button("Deal", 25, true); });
  add(8102, "giveup.xpm", [] { return button("Give up", 25, false); });
  add(8103, "giveup_pressed.xpm", [] { return button("Give up", 25, true); });
  add(8104, "help.xpm", [] { return button("Help", 20, false); });
  add(8105, "help_pressed.xpm", [] { return button("Help", 20, true); });
  for (int g = 0; g < 23; ++g) {
    // Here the file carries the game number itself: game 12, Klondike, is help_game12.xpm with id
    // 9013. The bound of 23 must match the length of gameNames, which is indexed without a check.
    add(9001 + g, "help_game" + twoDigits(g) + ".xpm", [g] { return labelled(240, 180, {gameNames()[static_cast<size_t>(g)], "How to play"}); });
  }
  for (size_t i = 1; i < kHelpTopics.size(); ++i) {
    add(9500 + static_cast<int>(i), "help_topic" + std::to_string(i) + ".xpm", [i] { return labelled(240, 180, {kHelpTopics[i]}); });
  }
  for (size_t i = 0; i < kHelpTopics.size(); ++i) {
    add(9601 + static_cast<int>(i), "help_heading" + std::to_string(i) + ".xpm",
        [i] { return labelled(240, 30, {kHelpTopics[i]}, opaque(0xD8E4F0), 12); });
  }
  for (int d = 0; d <= 9; ++d) add(10000 + d, "digit" + std::to_string(d) + ".xpm", [d] { return digit(std::to_string(d)); });
  add(10010, "scorebox.xpm", scoreBox);
  add(10012, "digit_colon.xpm", [] { return digit(":"); });
  add(10013, "digit_minus.xpm", [] { return digit("-"); });
  add(11000, "choose_background.xpm", [] { return labelled(160, 40, {"Table Background"}); });
  add(11003, "challenge.xpm", [] { return labelled(160, 40, {"Challenge"}); });
  for (int g = 0; g < 23; ++g) {
    add(12000 + g, "title_game" + twoDigits(g) + ".xpm", [g] { return labelled(160, 40, {gameNames()[static_cast<size_t>(g)]}, opaque(0xF0E4C0)); });
  }
  add(12198, "phrase_cheated.xpm", [] { return labelled(200, 40, {"Won, with a little help"}); });
  add(12199, "phrase_gave_up.xpm", [] { return labelled(200, 40, {"Better luck next time"}); });
  add(12200, "phrase_won.xpm", [] { return labelled(200, 40, {"Well played!"}); });
  add(13002, "card_faces.xpm", [] { return faceSheet(kWhite); });
  // The highlighted sheets differ from the plain one in paper colour alone, so a card sits at the
  // same place in all three.
  add(13005, "card_faces_hilite0.xpm", [] { return faceSheet(opaque(0xB8D0F0)); });
  add(13006, "card_faces_hilite1.xpm", [] { return faceSheet(opaque(0xF0E090)); });
  add(23000, "mascot.xpm", mascot);
  // 24001 and 24002 are also the pictures of the error and question
  // dialogs: drawn, not words.
  const char* verdicts[] = {"Beginner", nullptr, nullptr, "Good player", "Expert", "Notice"};
  for (int v = 0; v < 6; ++v) {
    const std::string file = "verdict" + std::to_string(v) + ".xpm";
    if (v == 1) {
      add(24001, file, errorPicture);
    } else if (v == 2) {
      add(24002, file, chartPicture);
    } else {
      // The two null entries belong to verdicts 1 and 2, which the branches above take. A null
      // must not reach this line, as a string cannot be built from it.
      std::string verdict = verdicts[v];
      add(24000 + v, file, [verdict] { return labelled(160, 40, {verdict}); });
    }
  }
  add(24502, "help_logo.xpm", [] { return labelled(120, 60, {"KVL Help"}, opaque(0xD8E4F0)); });
  add(30000, "joke_face.xpm", jokeFace);
  add(32100, "splash.xpm", splash);
  add(32200, "left_hand.xpm", [] { return labelled(48, 48, {"L"}, opaque(0xF0E4C0), 20); });
  add(32201, "right_hand.xpm", [] { return labelled(48, 48, {"R"}, opaque(0xF0E4C0), 20); });
  return all;
}

void writeKvlPixmaps(Kit& kit) {
  for (const Entry& entry : catalogue()) {
    // The name without its extension becomes the C array name inside the XPM, so file names here
    // must begin as valid C identifiers.
    std::string name = entry.file.substr(0, entry.file.find('.'));
    kit.writeText(std::filesystem::path("kvl/pixmaps") / entry.file, toXpm(entry.draw(), name));
  }
  // The choose-background dialog opens these by file name.
  kit.writeText("kvl/pixmaps/gradientdice.xpm", toXpm(dice(2, opaque(0x3060C0)), "gradientdice"));
  // The dice are written directly and are not in the catalogue, so pixmapFiles does not list them
  // and they have no id.
  kit.writeText("kvl/pixmaps/patterndice.xpm", toXpm(dice(4, opaque(0x30A050)), "patterndice"));
  kit.writeText("kvl/pixmaps/picturedice.xpm", toXpm(dice(5, opaque(0xC06030)), "picturedice"));
  kit.writeText("kvl/pixmaps/allbackgroundsdice.xpm", toXpm(dice(6, opaque(0x8040A0)), "allbackgroundsdice"));
}
DATAKIT_STEP(20, writeKvlPixmaps);

}  // namespace

std::vector<NamedFile> pixmapFiles() {
  std::vector<NamedFile> files;
  // Goes through the same catalogue as the writer and never calls draw, so asking for the list
  // costs no drawing.
  for (const Entry& entry : catalogue()) files.push_back({entry.id, entry.file});
  return files;
}

const std::vector<std::string>& gameNames() {
  // The position is the game's number, used in ids, file names and titles, so sorting the list or
  // inserting a name would give later games other pictures. The static list lets callers keep the
  // reference.
  static const std::vector<std::string> names = {
      "Aces Up",       "Baker's Dozen", "Beleaguered Castle", "Calculation", "Canfield",  "Clock",
      "Cruel",         "Casino",        "Eight Off",          "Flower Garden", "FreeCell", "Golf",
      "Klondike",      "La Belle Lucie", "Poker Square",      "Pyramid",     "Scorpion",  "Spider",
      "Three Shuffles", "Thirteens",    "Westcliff",          "Yukon",       "Forty Thieves"};
  return names;
}

}  // namespace datakit::kvl
