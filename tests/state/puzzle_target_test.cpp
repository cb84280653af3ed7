// Reading the uncovered puzzle map into a place to dig: the difficulty's
// share of pieces, the revealed grail against the nearest covered cell,
// the ties among matching places, unexplored maps, the cell signatures and
// the cells a piece's picture covers. The piece pictures are the kit's.
#include "game/resources/bitmap8.h"
#include "game/state/puzzle_pieces.h"
#include "game/state/puzzle_target.h"
#include "tests/state/state_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace state_testing;

namespace {

constexpr int kSize = 40;
// The 24 set bits of a point that names no target.
constexpr uint32_t kNone = 0xFFFFFF;

class PuzzleTarget : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A fatal failure inside a helper only returns from that helper. The wrapper ends SetUp too,
    // so the rest does not run without the archive.
    ASSERT_NO_FATAL_FAILURE(archive.openKit(true));
    makeMap(kSize, false);
    // Land of every kind in a pattern no two places share, all of it
    // explored by player 0.
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        mapCell& cell = *g().map.CellAt(x, y, 0);
        // The result lies between 0 and 7. For x 1 and y 0 it is 7919 / 7 = 1131, and 1131 % 8 =
        // 3.
        cell.terrain = static_cast<int32_t>((x * 7919u + y * 104729u + x * y * 31u) / 7 % 8);
        cell.SetFlag(kCellStandable, true);
        *GetShroudCell(x, y, 0) = 1;
      }
    }
    buryGrail(20, 19);
    g().setup.difficulty = 1;
  }
  void TearDown() override {
    // The archive is closed before the base takes the game down, in the reverse order of SetUp.
    archive.close();
    GameTest::TearDown();
  }
  void buryGrail(int x, int y) {
    g().grailX = static_cast<int16_t>(x);
    g().grailY = static_cast<int16_t>(y);
    g().grailLevel = 0;
    g().grailBuried = 1;
  }
  // Player 0 has the pieces from the chat bonus alone (no obelisks).
  void uncover(int pieces) { g().players[0].extraPuzzlePieces = static_cast<uint8_t>(pieces); }
  mapPoint centre() {
    // GetGrailDigTarget gives the map cell shown in the window's top left corner. Adding the
    // centre's column and row leads to the cell in the middle, which is not the grail's own cell
    // here.
    const mapPoint corner = g().GetGrailDigTarget();
    return mapPoint::Pack(corner.x() + kPuzzleCentreColumn, corner.y() + kPuzzleCentreRow, 0);
  }
  // Whether the window cell showing map cell (x, y) is uncovered.
  bool visible(const puzzleVisibility& grid, int x, int y) {
    const mapPoint corner = g().GetGrailDigTarget();
    // The grid runs row by row with 19 columns, so a cell two to the right and one below the
    // corner has index 19 + 2 = 21. The cell must lie inside the window, because the index is not
    // checked.
    return grid[static_cast<size_t>(kPuzzleColumns * (y - corner.y()) + (x - corner.x()))] != 0;
  }

  SpriteArchive archive;
};

TEST_F(PuzzleTarget, TheDifficultyDecidesHowManyPiecesAreEnough) {
  struct Case {
    // The rows pin the thresholds from both sides: 24 pieces at difficulty 1 and 12 at difficulty
    // 2, while difficulty 3 reads the puzzle with a single piece. At difficulty 0 not even 48 are
    // enough, and at difficulty 4 a count of 0 still gives nothing.
    int difficulty, pieces;
    bool read;
  } cases[] = {{1, 23, false}, {1, 24, true}, {0, 48, false}, {2, 11, false}, {2, 12, true}, {3, 1, true},
               {4, 1, true},   {4, 0, false}};
  for (const Case& c : cases) {
    g().setup.difficulty = static_cast<uint8_t>(c.difficulty);
    uncover(c.pieces);
    EXPECT_EQ(IsNoPuzzleTarget(GetRevealedPuzzleTarget(0)), !c.read)
        << "difficulty " << c.difficulty << " with " << c.pieces << " pieces";
  }
}

TEST_F(PuzzleTarget, AllPiecesUncoveredNameTheGrailsCell) {
  uncover(48);
  EXPECT_EQ(GetRevealedPuzzleTarget(0), mapPoint::Pack(20, 19, 0));
  g().obeliskCount = 2;
  g().obeliskVisits[0] = 1;
  // Bit 0 in both entries marks them as visited by player 0. With two obelisks on the map that is
  // the full share, so no bonus piece is needed.
  g().obeliskVisits[1] = 1;
  uncover(0);
  EXPECT_EQ(GetRevealedPuzzleTarget(0), mapPoint::Pack(20, 19, 0)) << "both obelisks visited";
}

// The grail stands off the window's centre here, so that other cells of
// the 5 x 5 square lie nearer the centre.
TEST_F(PuzzleTarget, ARevealedGrailWinsOverNearerCoveredCells) {
  const mapPoint middle = centre();
  // If the grail lay in the middle, the nearest cell and the grail would be the same and the test
  // could not tell the two rules apart.
  ASSERT_NE(middle, mapPoint::Pack(20, 19, 0));
  g().setup.difficulty = 3;
  bool tried = false;
  // Which count gives the wanted picture depends on the order in which pieces are uncovered, so
  // the loop searches for one instead of naming it.
  for (int pieces = 1; pieces < 48 && !tried; ++pieces) {
    uncover(pieces);
    puzzleVisibility grid{};
    ASSERT_TRUE(BuildPuzzleVisibility(0, grid));
    if (!visible(grid, 20, 19) || visible(grid, middle.x(), middle.y())) continue;
    tried = true;
    EXPECT_EQ(GetRevealedPuzzleTarget(0), mapPoint::Pack(20, 19, 0)) << pieces << " pieces";
  }
  // Without this check the test would pass silently if no count fitted.
  EXPECT_TRUE(tried) << "some count leaves the grail uncovered and the centre covered";
}

TEST_F(PuzzleTarget, ACoveredGrailGivesTheNearestCoveredFreeLand) {
  const mapPoint middle = centre();
  // An obstacle-like cell near the centre is no place to dig.
  g().map.CellAt(middle.x(), middle.y(), 0)->SetFlag(kCellStandable, false);
  g().setup.difficulty = 3;
  int tried = 0;
  for (int pieces = 1; pieces < 48; ++pieces) {
    uncover(pieces);
    puzzleVisibility grid{};
    ASSERT_TRUE(BuildPuzzleVisibility(0, grid));
    // Once the grail's cell is uncovered the other rule applies, so those counts are passed over.
    if (visible(grid, 20, 19)) continue;
    ++tried;
    std::optional<mapPoint> expected;
    int bestDistance = 0;
    // Columns are the outer loop and the comparison below is strict, so of equally near cells the
    // leftmost wins, and within a column the topmost. The cell left of the centre beats the one
    // above it, both at distance 1. Swapping the loops would change the expected answers.
    for (int x = middle.x() - 2; x <= middle.x() + 2; ++x) {
      for (int y = middle.y() - 2; y <= middle.y() + 2; ++y) {
        if (visible(grid, x, y) || !g().map.CellAt(x, y, 0)->IsFreeLand()) continue;
        const int distance = std::abs(x - middle.x()) + std::abs(y - middle.y());
        if (!expected || distance < bestDistance) {
          expected = mapPoint::Pack(x, y, 0);
          bestDistance = distance;
        }
      }
    }
    ASSERT_TRUE(expected);
    EXPECT_EQ(GetRevealedPuzzleTarget(0), *expected) << pieces << " pieces";
  }
  EXPECT_GT(tried, 3);
}

TEST_F(PuzzleTarget, NothingExploredNoGrailOrNoPlayerGivesNoTarget) {
  uncover(48);
  // The target must exist first. Otherwise the empty answers below would prove nothing.
  ASSERT_FALSE(IsNoPuzzleTarget(GetRevealedPuzzleTarget(0)));
  // SetUp marks the cells with the value 1, which is the bit of player 0 alone.
  EXPECT_EQ(GetRevealedPuzzleTarget(1).bits, kNone) << "player 1 explored nothing";
  EXPECT_EQ(GetRevealedPuzzleTarget(-1).bits, kNone);
  EXPECT_EQ(GetRevealedPuzzleTarget(8).bits, kNone);
  g().grailBuried = 0;
  EXPECT_EQ(GetRevealedPuzzleTarget(0).bits, kNone) << "dug up";
  // Column 43 lies outside the 40 columns of the map.
  buryGrail(kSize + 3, 19);
  EXPECT_EQ(GetRevealedPuzzleTarget(0).bits, kNone) << "a grail off the map is none";
  buryGrail(-1, -1);
  EXPECT_EQ(GetRevealedPuzzleTarget(0).bits, kNone);
}

TEST_F(PuzzleTarget, TheRecordKeepsTheTargetReadAfresh) {
  uncover(48);
  SetPlayerPuzzleTarget(0);
  EXPECT_EQ(g().players[0].puzzleTarget, mapPoint::Pack(20, 19, 0));
  g().grailBuried = 0;
  SetPlayerPuzzleTarget(0);
  EXPECT_EQ(g().players[0].puzzleTarget.bits, kNone);
}

TEST(PuzzleMatchTally, CountsInScanOrderChooseOrLeaveNothing) {
  // Two strong candidates can still be settled: 7, 3, 7 gives the first 7, and 2, 5, 6 gives the
  // 6. Three close ones, such as 5, 6, 7 or 5, 5, 5, give nothing, and neither do counts of zero.
  struct Case {
    std::vector<int> counts;
    int chosen;  // the candidate's position in the list, -1 none
  } cases[] = {{{5, 6, 7}, -1}, {{5, 11}, 1}, {{5, 10}, 1}, {{5, 5, 5}, -1}, {{7, 3, 7}, 0},
               {{0, 0}, -1},    {{4}, 0},     {{2, 5, 6}, 2}};
  for (const Case& c : cases) {
    puzzleMatchTally tally;
    // The candidate's position in the list serves as its x, so the chosen point tells which one
    // won.
    for (size_t i = 0; i < c.counts.size(); ++i) tally.Add(c.counts[i], mapPoint::Pack(static_cast<int>(i), 1, 0));
    const mapPoint expected = c.chosen < 0 ? mapPoint{kNone} : mapPoint::Pack(c.chosen, 1, 0);
    EXPECT_EQ(tally.Answer(), expected) << ::testing::PrintToString(c.counts);
  }
}

TEST_F(PuzzleTarget, SignaturesDescribeAndCompareCells) {
  puzzleCellSignature empty;
  empty.Clear();
  // A cleared signature has these three fields full of ones, and its extra byte says free land but
  // not filled.
  EXPECT_EQ(empty.word, (15u << 10) | (15u << 16) | (31u << 20));
  EXPECT_EQ(empty.extra, 0x10);
  EXPECT_FALSE(empty.IsFilled());

  const uint16_t shape = addTemplate(g().map, shapeTemplate({"XX", "XV"}, 57));
  ASSERT_TRUE(g().map.PlaceObject(addObject(g().map, shape, 6, 6), true));
  // The cell lies one step left of and one above 6, 6, where the object is placed, and the fields
  // at bits 10 and 16 both read 1.
  mapCell& covered = *g().map.CellAt(5, 5, 0);
  covered.river = 2;
  covered.road = 3;
  puzzleCellSignature seen;
  seen.FromCell(covered, mapPoint::Pack(5, 5, 0));
  EXPECT_EQ(seen.word, 57u | (1u << 10) | (1u << 16) | (static_cast<uint32_t>(covered.terrain) << 20) | (2u << 25));
  EXPECT_EQ(seen.extra, 0x40 | 3) << "filled, not free land, road 3";

  puzzleCellSignature grail;
  grail.FromCell(*g().map.CellAt(20, 19, 0), mapPoint::Pack(20, 19, 0));
  EXPECT_TRUE(grail.IsGrail());
  EXPECT_TRUE(grail.IsFreeLand());
  puzzleCellSignature other = grail;
  // 0x40 is the filled flag and 0x20 the grail flag.
  other.extra &= static_cast<uint8_t>(~0x60);
  EXPECT_TRUE(grail.Matches(other)) << "grail and filled flags are not compared";
  // 0x10 is the free land flag, which does take part in the comparison.
  other.extra ^= 0x10;
  EXPECT_FALSE(grail.Matches(other));
  other = grail;
  // Bit 25 is the lowest bit of the river field, so cells with different rivers do not match.
  other.word ^= 1u << 25;
  EXPECT_FALSE(grail.Matches(other));
  other = grail;
  other.word ^= 1u << 14;
  EXPECT_TRUE(grail.Matches(other)) << "bits 14 and 15 are not used";
}

TEST(PuzzlePieceCells, APictureCoversTheCellsWhoseCentresItPaints) {
  // Cell centres lie at 32 c + 16, 32 r + 16 of the map area; the window
  // ends at x 608 and y 544.
  struct Case {
    // A square of 40 pixels at x 17 spans 17 to 56, which misses the centre at 16 and takes the
    // one at 48, so cell 1 is covered. At 570, 520 it takes the centre 592, 528, which is column
    // 18 of row 16: 19 * 16 + 18 = 322. At 600, 540 the next centres are 624 and 560, both outside
    // the window.
    int px, py;
    bool holeAtFirstCentre;
    std::vector<size_t> covered;  // 19 r + c
  } cases[] = {
      {0, 0, false, {0}},     {17, 0, false, {1}},     {30, 30, false, {20}},
      {570, 520, false, {322}}, {0, 0, true, {}},     {600, 540, false, {}},
  };
  for (const Case& c : cases) {
    Bitmap816 square(40, 40);
    std::fill_n(square.GetPixels(), 40 * 40, 5);
    // Pixel value 0 paints nothing. The square still lies over the cell, but its centre shows
    // through, so the cell stays uncovered.
    if (c.holeAtFirstCentre) *square.GetPixelAddress(16, 16) = 0;
    puzzleVisibility grid;
    // The grid starts out uncovered because HidePuzzlePieceCells only has to write zeros for the
    // cells it covers.
    grid.fill(1);
    HidePuzzlePieceCells(square, grid, c.px, c.py);
    std::vector<size_t> covered;
    for (size_t i = 0; i < grid.size(); ++i) {
      if (grid[i] == 0) covered.push_back(i);
    }
    EXPECT_EQ(covered, c.covered) << c.px << ", " << c.py;
  }
}

TEST_F(PuzzleTarget, TheKitsPiecesTileTheAreaFromTheirPositions) {
  for (int kind : {0, 5}) {
    for (int piece : {0, 17, 47}) {
      Bitmap816* picture = GetPuzzlePiecePicture(kind, piece);
      ASSERT_NE(picture, nullptr);
      const int left = PuzzlePieceX(kind, piece), top = PuzzlePieceY(kind, piece);
      EXPECT_NE(*picture->GetPixelAddress(0, 0), 0) << "the picture starts at the piece's own corner";
      // Looking at each seventh pixel in both directions keeps the test short while still sampling
      // the whole picture.
      for (int y = 0; y < picture->GetHeight(); y += 7) {
        for (int x = 0; x < picture->GetWidth(); x += 7) {
          // A painted pixel and PuzzlePieceAt must agree in both directions: the picture paints
          // where the piece owns the spot, and is empty where another piece does.
          const bool own = PuzzlePieceAt(kind, left + x, top + y) == piece;
          ASSERT_EQ(*picture->GetPixelAddress(x, y) != 0, own) << kind << "/" << piece << " at " << x << ", " << y;
        }
      }
      // The picture was obtained from the resource manager, so it is given back once it has been
      // compared.
      ResourceManager::Release(picture);
    }
  }
}

}  // namespace
