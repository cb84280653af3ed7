// The siege works' table: read from a table of our own (161 rows read,
// 160 refused, hit points outside 0-4 refused with the pieces kept as
// they were), the pieces' pictures by town type, and the kit's table.
#include "game/combat/siege_tables.h"
#include "game/resources/text_resource.h"
#include "tests/resources/resources_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// A walls table of count rows: piece p of town type t is named "tT pP"
// with p % 5 hit points unless given.
std::string wallsText(int count, const std::map<int, std::string>& given = {}) {
  std::string text;
  for (int row = 0; row < count; ++row) {
    auto found = given.find(row);
    // Filler for rows that belong to no piece. Its 9 lies outside 0-4, so a reader that took such
    // a row for a piece would refuse the whole table.
    std::string line = found != given.end() ? found->second : "skipped\t9";
    if (found == given.end() && row >= 3) {
      // Three leading rows, then blocks of 20 per town type. Row 75 gives 72, so type 3 and piece
      // 12, written as "t3 p12" with 12 % 5 = 2 hit points. The last two rows of a block have no
      // piece and keep the filler.
      const int type = (row - 3) / 20, piece = (row - 3) % 20;
      if (piece < kSiegePieces) line = "t" + std::to_string(type) + " p" + std::to_string(piece) + "\t" +
                                       std::to_string(piece % 5);
    }
    text += line + "\r\n";
  }
  return text;
}

class WallsTableTest : public resources_testing::ArchiveTest {
 protected:
  void TearDown() override {
    // The pieces are global, so names loaded by one test would break another that expects them
    // empty. Only the text is reset; the pictures and positions have to survive for the tests that
    // read them.
    for (auto& type : gSiegePieces) {
      for (siegePiece& piece : type) piece.text = siegePieceText{};
    }
    ArchiveTest::TearDown();
  }
};

TEST_F(WallsTableTest, OneHundredSixtyOneRowsAreReadByTownTypeAndPiece) {
  // The row is 3 + 7 x 20 + 17 = 160. The generated line would have had 17 % 5 = 2 hit points, so
  // the 4 below proves that the given line was read.
  addText("walls.txt", wallsText(kWallsTableRows, {{WallsTableRow(7, 17), "Last tower\t4"}}));
  open();
  ASSERT_TRUE(LoadWallsTable());
  EXPECT_STREQ(gSiegePieces[0][0].text.name, "t0 p0");
  EXPECT_STREQ(gSiegePieces[3][12].text.name, "t3 p12");
  EXPECT_EQ(gSiegePieces[3][12].text.hitPoints, 2);
  EXPECT_STREQ(gSiegePieces[7][17].text.name, "Last tower") << "row 160, the last one read";
  EXPECT_EQ(gSiegePieces[7][17].text.hitPoints, 4);
}

TEST_F(WallsTableTest, RefusedTablesLeaveThePiecesAsTheyWere) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"160 rows", wallsText(kWallsTableRows - 1)},
      {"hit points 5", wallsText(kWallsTableRows, {{WallsTableRow(2, 6), "Wall\t5"}})},
      {"hit points -1", wallsText(kWallsTableRows, {{WallsTableRow(0, 14), "Keep\t-1"}})},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    // Built straight from the string, without an archive, so ReadWallsTable is tried apart from
    // the loading.
    TSpreadsheetResource sheet("walls.txt", each.text.size(), reinterpret_cast<const uint8_t*>(each.text.data()));
    siegePieceText read[kSiegeTownTypes][kSiegePieces];
    EXPECT_FALSE(ReadWallsTable(sheet, read));
  }
  addText("walls.txt", cases[1].text);
  open();
  EXPECT_FALSE(LoadWallsTable());
  // The bad row is 3 + 2 x 20 + 6 = 49, and the rows before it are good. An empty name for the
  // very first piece shows that a refused table is not stored in part.
  EXPECT_STREQ(gSiegePieces[0][0].text.name, "");
  EXPECT_EQ(gSiegePieces[2][6].text.hitPoints, 0);
}

TEST(SiegePieces, PicturesFollowTheTownTypesCodeWithTheirExceptions) {
  // Pictures are indexed by the state of the piece: 0 fallen, 1 damaged, and here 3 for the better
  // state, so the file numbers 62 and 61 run against the index.
  EXPECT_EQ(gSiegePieces[1][6].pictures[1], "SgRmWa62.pcx") << "damaged";
  EXPECT_EQ(gSiegePieces[1][6].pictures[3], "SgRmWa61.pcx");
  EXPECT_EQ(gSiegePieces[1][6].pictures[0], "") << "a fallen section shows nothing";
  EXPECT_EQ(gSiegePieces[0][4].pictures[0], "SgCsTpWl.pcx");
  // Dropping four characters removes "Sg" and the town type's two-letter code. These types end in
  // the digit 1, while type 0 above ends in a small letter l.
  for (int type : {1, 4, 5, 6}) EXPECT_EQ(gSiegePieces[type][4].pictures[0].substr(4), "TpW1.pcx") << type;
  // Moat and lip are independent: type 2 has neither picture, type 6 has a lip without a moat.
  EXPECT_EQ(gSiegePieces[2][kPieceMoat].pictures[0], "");
  EXPECT_EQ(gSiegePieces[2][kPieceMoatLip].pictures[0], "");
  EXPECT_EQ(gSiegePieces[6][kPieceMoat].pictures[0], "");
  EXPECT_EQ(gSiegePieces[6][kPieceMoatLip].pictures[0], "SgStMlip.pcx");
  EXPECT_EQ(gSiegePieces[7][kPieceMoat].pictures[0], "SgFrMoat.pcx");
  EXPECT_EQ(gSiegePieces[0][kPieceDrawbridge].pictures[2], "SgCsDrw1.pcx");
  EXPECT_EQ(gSiegePieces[5][kPieceKeepCover].pictures[1], "SgDnManC.pcx");
  EXPECT_EQ(gSiegePieces[7][kPieceGate].pictures[4], "SgFrArch.pcx");
  EXPECT_EQ(gSiegePieces[3][11].x, 522);
  EXPECT_EQ(gSiegePieces[3][11].y, 376);
  EXPECT_EQ(gSiegePieces[3][11].drawKey, 165);
  EXPECT_EQ(gSiegePieces[0][kPieceLowerTowerCover].drawKey, kDrawKeyAfterRows);
}

TEST(SiegePieces, LargeObstaclesEndTheirListsAndRepeatRowEighteen) {
  // Wrapping one side in std::string compares the text of the names, even where picture is a plain
  // pointer.
  EXPECT_EQ(std::string(gLargeObstacles[18].picture), gLargeObstacles[21].picture);
  EXPECT_TRUE(std::equal(std::begin(gLargeObstacles[18].hexes), std::end(gLargeObstacles[18].hexes),
                         std::begin(gLargeObstacles[21].hexes)));
  // A list shorter than its array is ended by -1, so a reader must stop there and not take it for
  // a hex.
  EXPECT_EQ(gLargeObstacles[0].hexes[11], -1);
  EXPECT_EQ(gObstacleKinds[35].cellCount, 7);
  EXPECT_EQ(gObstacleKinds[60].terrainMask, 4096u);
  EXPECT_EQ(gShipBattleWaterHexes[31], 180);
}

TEST_F(WallsTableTest, TheKitsTable) {
  ASSERT_NO_FATAL_FAILURE(openKit());
  ASSERT_TRUE(LoadWallsTable());
  for (int type = 0; type < kSiegeTownTypes; ++type) {
    for (int piece : {6, 8, 10, 12}) {
      // Bounds and not exact values, so the kit's table may be tuned within 2 to 3 without
      // touching this test.
      EXPECT_GE(gSiegePieces[type][piece].text.hitPoints, 2);
      EXPECT_LE(gSiegePieces[type][piece].text.hitPoints, 3);
    }
    for (int piece : {kPieceUpperTower, kPieceLowerTower, kPieceKeep}) {
      EXPECT_GE(gSiegePieces[type][piece].text.hitPoints, 2);
    }
    for (int piece : {kPieceKeepCover, kPieceLowerTowerCover, kPieceUpperTowerCover}) {
      EXPECT_EQ(gSiegePieces[type][piece].text.hitPoints, 1);
    }
    // A name for each piece also shows that no piece was left unfilled by the load.
    for (const siegePiece& piece : gSiegePieces[type]) EXPECT_STRNE(piece.text.name, "");
  }
}

}  // namespace
