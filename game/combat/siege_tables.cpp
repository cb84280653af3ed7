// The battlefield's fixed tables and the loader of "walls.txt".
#include "game/combat/siege_tables.h"

#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"

#include <cstdio>
#include <initializer_list>

namespace {

// Holds the fixed data of sieges and obstacles, and joins two sources into the siege pieces.
// During static initialization buildPieces sets each piece's position, draw key and picture names
// from the arrays in this namespace; LoadWallsTable later adds the names and hit points from the
// text table and leaves the rest alone. The other tables are constants. Row order is part of the
// data: a piece's number must mean the same piece in kPieceParts, kDrawKeys, kPiecePositions and
// the text table.
constexpr uint32_t B(int bit) { return 1u << bit; }

// Builds one obstacle record and counts its cells from the length of the offset list, so the two
// cannot disagree. The list may hold at most obstacleKind::kMaxCells offsets, and each must fit a
// signed byte; the lowest in use is -66. Offsets past cellCount stay zero, which is also a valid
// offset, so readers must stop at cellCount.
constexpr obstacleKind kind(uint32_t mask, int minimumRow, int width, int background, std::initializer_list<int> offsets,
                            const char* sprite) {
  obstacleKind made{};
  made.terrainMask = mask;
  made.minimumRow = static_cast<uint8_t>(minimumRow);
  made.width = static_cast<uint8_t>(width);
  made.background = static_cast<uint8_t>(background);
  int n = 0;
  for (int offset : offsets) made.offsets[n++] = static_cast<int8_t>(offset);
  made.cellCount = static_cast<uint8_t>(n);
  made.spriteName = sprite;
  return made;
}

// The two letters of each town type in its pieces' picture names.
constexpr const char* kTownCodes[kSiegeTownTypes] = {"Cs", "Rm", "Tw", "In", "Nc", "Dn", "St", "Fr"};

// Each piece's part of its pictures' names by picture state ("" none).
constexpr const char* kPieceParts[kSiegePieces][kSiegePiecePictures] = {
    {"Drw3", "Drw2", "Drw1", "", ""},
    {"", "DrwC", "", "", ""},
    {"Moat", "", "", "", ""},
    {"Mlip", "", "", "", ""},
    {"TpWl", "", "", "", ""},
    {"Tw22", "Tw21", "Tw21", "Tw21", "Tw21"},
    {"", "Wa62", "Wa61", "Wa61", "Wa61"},
    {"Wa5", "", "", "", ""},
    {"", "Wa42", "Wa41", "Wa41", "Wa41"},
    {"Arch", "Arch", "Arch", "Arch", "Arch"},
    {"", "Wa32", "Wa31", "Wa31", "Wa31"},
    {"Wa2", "", "", "", ""},
    {"", "Wa12", "Wa11", "Wa11", "Wa11"},
    {"Tw12", "Tw11", "Tw11", "Tw11", "Tw11"},
    {"Man2", "Man1", "Man1", "Man1", "Man1"},
    {"", "ManC", "", "", ""},
    {"", "Tw1C", "", "", ""},
    {"", "Tw2C", "", "", ""},
};

// One key per piece number, the same for all town types. Pieces 15, 16 and 17 repeat the keys of
// pieces 14, 13 and 5, over which their pictures lie, so a change to one key of such a pair
// usually concerns the other too.
constexpr int16_t kDrawKeys[kSiegePieces] = {-1, -1, -1, -1, -1, 255, 45, 62, 78, 112, 130, 165, 182, 251, 135, 135, 251, 255};

// Picture positions as x and y, by town type and then by piece number. Pieces 0 and 1 share a
// position in every town, as do 14 and 15, and 13 and 16. Pieces 5 and 17 share theirs except in
// type 0, where they are {569, 35} and {557, 24}.
constexpr int16_t kPiecePositions[kSiegeTownTypes][kSiegePieces][2] = {
    {{400, 276}, {400, 276}, {410, 90}, {403, 80}, {600, 49}, {569, 35}, {524, 32}, {489, 79}, {470, 127}, {477, 238}, {469, 291}, {512, 347}, {528, 350}, {602, 500}, {720, 158}, {720, 158}, {602, 500}, {557, 24}},
    {{404, 271}, {404, 271}, {410, 77}, {410, 97}, {608, 46}, {565, 31}, {530, 57}, {492, 103}, {469, 186}, {460, 220}, {469, 309}, {510, 364}, {549, 451}, {594, 511}, {724, 189}, {724, 189}, {594, 511}, {566, 31}},
    {{401, 253}, {401, 253}, {410, 90}, {403, 80}, {615, 57}, {580, 36}, {547, 66}, {514, 79}, {488, 190}, {471, 187}, {475, 298}, {517, 365}, {547, 452}, {592, 516}, {726, 148}, {726, 148}, {592, 516}, {580, 36}},
    {{409, 254}, {409, 254}, {403, 68}, {403, 68}, {606, 52}, {569, 27}, {532, 71}, {502, 92}, {480, 151}, {477, 221}, {485, 316}, {522, 376}, {561, 451}, {595, 514}, {730, 179}, {730, 179}, {595, 514}, {569, 27}},
    {{402, 262}, {402, 262}, {406, 77}, {474, 109}, {604, 58}, {561, 26}, {543, 66}, {504, 97}, {487, 164}, {474, 240}, {478, 323}, {509, 372}, {536, 445}, {592, 512}, {730, 164}, {730, 164}, {592, 512}, {561, 26}},
    {{396, 260}, {396, 260}, {283, 94}, {283, 94}, {608, 50}, {565, 15}, {523, 56}, {494, 53}, {477, 180}, {471, 164}, {471, 296}, {522, 305}, {559, 448}, {600, 495}, {732, 162}, {732, 162}, {600, 495}, {565, 15}},
    {{408, 267}, {408, 267}, {410, 91}, {410, 91}, {617, 62}, {568, 30}, {534, 69}, {499, 107}, {476, 189}, {478, 235}, {483, 304}, {511, 380}, {553, 440}, {586, 508}, {731, 168}, {731, 168}, {586, 508}, {568, 30}},
    {{393, 253}, {393, 253}, {383, 95}, {376, 70}, {599, 62}, {548, 27}, {526, 80}, {508, 130}, {498, 184}, {483, 236}, {487, 306}, {522, 382}, {546, 441}, {599, 505}, {721, 178}, {721, 178}, {599, 505}, {548, 27}},
};

// Town types 1, 4, 5 and 6 write the top of their wall with a digit one;
// type 2 has neither moat nor lip, type 6 no moat.
constexpr int kWallTopWithDigit[] = {1, 4, 5, 6};
constexpr int kTownWithoutMoatOrLip = 2;
// This type loses the moat alone: its lip keeps the picture SgStMlip.pcx.
constexpr int kTownWithoutMoat = 6;

// Combines the arrays above into one record per town type and piece. The text of a piece is not
// set here; it comes from LoadWallsTable.
void buildPieces(siegePiece (&pieces)[kSiegeTownTypes][kSiegePieces]) {
  for (int type = 0; type < kSiegeTownTypes; ++type) {
    for (int p = 0; p < kSiegePieces; ++p) {
      siegePiece& piece = pieces[type][p];
      piece.x = kPiecePositions[type][p][0];
      piece.y = kPiecePositions[type][p][1];
      piece.drawKey = kDrawKeys[p];
      // The state is the index into a piece's pictures, and hit points use the same scale. Piece 8
      // in town type 0 shows nothing at state 0, SgCsWa42.pcx at state 1 and SgCsWa41.pcx from
      // state 2 up.
      for (int state = 0; state < kSiegePiecePictures; ++state) {
        std::string part = kPieceParts[p][state];
        // Only a part that names a picture is replaced; the empty states of the wall top must stay
        // empty, or they would name pictures they do not have.
        if (p == kPieceWallTop && !part.empty()) {
          for (int digit : kWallTopWithDigit) {
            // The last character is the digit one here and a small letter L in kPieceParts. Type 1
            // thus gets SgRmTpW1.pcx, while type 0 keeps the letter.
            if (digit == type) part = "TpW1";
          }
        }
        if (p == kPieceMoat && (type == kTownWithoutMoatOrLip || type == kTownWithoutMoat)) part.clear();
        if (p == kPieceMoatLip && type == kTownWithoutMoatOrLip) part.clear();
        // An empty part must give an empty name and not a bare "SgCs.pcx", since the empty string
        // is the mark for no picture.
        piece.pictures[state] = part.empty() ? std::string() : std::string("Sg") + kTownCodes[type] + part + ".pcx";
      }
    }
  }
}

}  // namespace

// Filled in two steps: builtPieces sets positions, keys and picture names during static
// initialization, and LoadWallsTable sets the text. Static initializers in other source files
// cannot count on finding it filled.
siegePiece gSiegePieces[kSiegeTownTypes][kSiegePieces];

namespace {
// The builder object must stay below gSiegePieces. Objects of one source file are initialized in
// the order of their definitions, so the strings of the pieces exist before the constructor
// assigns to them.
struct piecesBuilder {
  piecesBuilder() { buildPieces(gSiegePieces); }
} builtPieces;
}  // namespace

// Checks and copies the walls table into out. A bad row stops the reading at once, so after a
// false result out may be partly filled and must not be used.
bool ReadWallsTable(const TSpreadsheetResource& sheet, siegePieceText (&out)[kSiegeTownTypes][kSiegePieces]) {
  // The line count is checked first, so that the rows computed below lie within the sheet.
  if (!TableHasLines("walls.txt", sheet.GetRowCount(), kWallsTableRows)) return false;
  for (int type = 0; type < kSiegeTownTypes; ++type) {
    for (int p = 0; p < kSiegePieces; ++p) {
      const int row = WallsTableRow(type, p);
      // Kept in 64 bits until the range is checked. Narrowed to 16 bits first, a value such as
      // 65536 would turn into 0 and pass.
      const int64_t hitPoints = sheet.GetCellInteger(row, 1);
      // The hit points are the piece's first picture state: one of five.
      if (hitPoints < 0 || hitPoints > kSiegePieceMaxHitPoints) {
        std::fprintf(stderr, "Text table 'walls.txt' row %d has %lld hit points; 0-%d are allowed.\n", row,
                     static_cast<long long>(hitPoints), kSiegePieceMaxHitPoints);
        return false;
      }
      out[type][p].name = sheet.GetCell(row, 0);
      out[type][p].hitPoints = static_cast<int16_t>(hitPoints);
    }
  }
  return true;
}

// Gives the siege pieces their names and hit points. It returns false, with gSiegePieces
// unchanged, if the table cannot be had or has a bad row.
bool LoadWallsTable() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetResource("walls.txt");
  if (!sheet) return false;
  // The rows are read into a local copy first, so that a fault in a late row cannot leave the
  // global pieces half updated.
  siegePieceText read[kSiegeTownTypes][kSiegePieces];
  if (!ReadWallsTable(*sheet, read)) {
    // Nothing from the sheet has reached the global pieces yet, so it can be given back. After a
    // success it must be kept.
    ResourceManager::Release(sheet);
    return false;
  }
  // The names point into the table, which stays loaded for the run.
  for (int type = 0; type < kSiegeTownTypes; ++type) {
    // Only the text member is assigned; the pictures, positions and draw keys from buildPieces
    // survive.
    for (int p = 0; p < kSiegePieces; ++p) gSiegePieces[type][p].text = read[type][p];
  }
  return true;
}

// One row per town type, in the order of kTownCodes. Each row's first number and its sprite also
// appear together in kMissileSprites, such as 2 with plcbowx.def, so a changed missile has to be
// changed in both places to keep them alike.
const towerSetup gTowerSetups[kSiegeTownTypes] = {
    {2, {780, 238}, {648, 566}, {596, 80}, "plcbowx.def"},   {18, {786, 240}, {625, 563}, {595, 81}, "pelfx.def"},
    {34, {753, 251}, {609, 578}, {600, 92}, "pmagex.def"},   {44, {765, 230}, {623, 565}, {595, 80}, "cprgogx.def"},
    {64, {755, 365}, {625, 570}, {593, 90}, "PLICH.def"},    {76, {785, 217}, {625, 560}, {596, 80}, "pmedusx.def"},
    {88, {785, 222}, {615, 557}, {596, 80}, "porchx.def"},   {100, {795, 230}, {626, 575}, {580, 85}, "pplizax.def"},
};

// The number behind each row is its index. A mask may name several terrains: kind 1 has bits 0, 1,
// 5, 6 and 12. Offsets count cells from the anchor, 17 to a row, and are written for an anchor on
// an even row. Kind 8, with -16, covers hex 60 from anchor 76; from anchor 93, on an odd row, 77
// is shifted to 76. A list without 0, such as kind 5's, leaves the anchor uncovered, though
// FlagObstacleHexes still marks it as the anchor.
const obstacleKind gObstacleKinds[kObstacleKinds] = {
    kind(B(0), 1, 2, 1, {0, 1}, "ObDino1.def"),  // 0
    kind(B(0) | B(1) | B(5) | B(6) | B(12), 2, 3, 0, {0, 1, 2}, "ObDino2.def"),  // 1
    kind(B(0), 2, 4, 1, {0, 1, -14, -15, -16}, "ObDino3.def"),  // 2
    kind(B(0) | B(5) | B(14), 1, 2, 1, {0, 1}, "ObSkel1.def"),  // 3
    kind(B(0) | B(5) | B(6) | B(12) | B(14), 1, 2, 1, {0, 1}, "ObSkel2.def"),  // 4
    kind(B(0), 2, 4, 1, {1, 2, 3}, "ObBDT01.def"),  // 5
    kind(B(0), 2, 3, 1, {-15, -16}, "ObDRk01.def"),  // 6
    kind(B(0), 2, 2, 0, {0, 1}, "ObDRk02.def"),  // 7
    kind(B(0), 2, 2, 1, {-16}, "ObDRk03.def"),  // 8
    kind(B(0), 2, 2, 0, {0, 1}, "ObDRk04.def"),  // 9
    kind(B(0), 2, 2, 0, {0, 1}, "ObDSh01.def"),  // 10
    kind(B(0), 1, 2, 0, {0, 1}, "ObDTF03.def"),  // 11
    kind(B(0) | B(5) | B(14), 3, 3, 0, {0, 1, 2, 3}, "ObDtS03.def"),  // 12
    kind(B(0) | B(5) | B(14), 2, 3, 1, {1, 2, -15}, "ObDtS04.def"),  // 13
    kind(B(0) | B(5) | B(14), 2, 3, 1, {2, -15, -16}, "ObDtS14.def"),  // 14
    kind(B(0) | B(5) | B(14), 3, 3, 1, {1, -16, -33}, "ObDtS15.def"),  // 15
    kind(B(1), 4, 4, 1, {-15, -16, -32, -33, -48, -49}, "ObDsM01.def"),  // 16
    kind(B(1), 2, 3, 1, {1, -15, -16}, "ObDsS02.def"),  // 17
    kind(B(1), 2, 4, 1, {1, 2, 3, -15, -16}, "ObDsS17.def"),  // 18
    kind(B(2) | B(4), 1, 2, 1, {0, 1}, "ObGLg01.def"),  // 19
    kind(B(2) | B(4) | B(13), 2, 2, 0, {0, 1}, "ObGRk01.def"),  // 20
    kind(B(2) | B(4), 1, 1, 1, {0}, "ObGSt01.def"),  // 21
    kind(B(2) | B(13), 2, 6, 1, {1, 2, 3, 4, -13, -14, -15, -16}, "ObGrS01.def"),  // 22
    kind(B(2), 1, 7, 1, {1, 2}, "OBGrS02.def"),  // 23
    kind(B(3), 1, 3, 1, {0, 1, 2}, "ObSnS01.def"),  // 24
    kind(B(3), 1, 5, 1, {1, 2, 3, 4}, "ObSnS02.def"),  // 25
    kind(B(3), 3, 3, 1, {0, -16, -33}, "ObSnS03.def"),  // 26
    kind(B(3), 1, 3, 1, {0, 1, 2}, "ObSnS04.def"),  // 27
    kind(B(3), 1, 3, 1, {1}, "ObSnS05.def"),  // 28
    kind(B(3), 2, 3, 0, {1, 2}, "ObSnS06.def"),  // 29
    kind(B(3), 1, 2, 1, {0, 1}, "ObSnS07.def"),  // 30
    kind(B(3), 2, 3, 0, {0, 1, 2}, "ObSnS08.def"),  // 31
    kind(B(3), 2, 7, 1, {2, 3, 4, 5, -13, -14, -15, -16}, "ObSnS09.def"),  // 32
    kind(B(3), 5, 5, 1, {3, -13, -14, -15, -33, -49, -66}, "ObSnS10.def"),  // 33
    kind(B(4), 2, 2, 0, {0}, "ObSwS01.def"),  // 34
    kind(B(4), 3, 8, 1, {-10, -11, -12, -13, -14, -15, -16}, "ObSwS02.def"),  // 35
    kind(B(4), 1, 2, 0, {0, 1}, "ObSwS03.def"),  // 36
    kind(B(4), 1, 3, 0, {0, 1, 2}, "ObSwS04.def"),  // 37
    kind(B(4), 4, 5, 1, {-13, -14, -15, -16, -30, -31, -32, -33}, "ObSwS11b.def"),  // 38
    kind(B(4), 3, 4, 1, {-16, -17, -31, -32, -33, -34}, "ObSwS13a.def"),  // 39
    kind(B(5) | B(14), 2, 2, 1, {0, 1, -16}, "ObRgS01.def"),  // 40
    kind(B(5) | B(14), 3, 4, 1, {-14, -15, -16, -32, -33}, "ObRgS02.def"),  // 41
    kind(B(5) | B(14), 2, 3, 1, {1, 2, -15, -16}, "ObRgS03.def"),  // 42
    kind(B(5) | B(14), 3, 3, 1, {-16, -32, -33}, "ObRgS04.def"),  // 43
    kind(B(5) | B(14), 3, 3, 1, {-15, -16, -32}, "ObRgS05.def"),  // 44
    kind(B(6), 3, 3, 0, {0, 1, 2, -15, -16}, "ObSuS01.def"),  // 45
    kind(B(6), 2, 3, 0, {0, 1, 2}, "ObSuS02.def"),  // 46
    kind(B(6), 3, 4, 0, {0, 1, 2, 3, -14, -15, -16}, "ObSuS11b.def"),  // 47
    kind(B(7), 3, 4, 1, {-14, -32, -33}, "ObLvS01.def"),  // 48
    kind(B(7), 2, 4, 1, {0, 1, 2, -14, -15, -16}, "ObLvS02.def"),  // 49
    kind(B(7), 3, 5, 1, {-13, -14, -15, -30, -31, -32, -33}, "ObLvS03.def"),  // 50
    kind(B(7), 2, 3, 0, {0, 1, 2}, "ObLvS04.def"),  // 51
    kind(B(7), 4, 4, 1, {-14, -15, -32, -33, -49, -50}, "ObLvS09.def"),  // 52
    kind(B(7), 3, 5, 1, {-13, -14, -15, -16, -30, -31}, "ObLvS17.def"),  // 53
    kind(B(7), 3, 5, 1, {-13, -14, -15, -16, -31, -32, -33}, "ObLvS22.def"),  // 54
    kind(B(8), 3, 3, 1, {-15, -16, -33}, "ObBtS04.def"),  // 55
    kind(B(12), 2, 3, 1, {1, -15, -16}, "ObBhS02.def"),  // 56
    kind(B(12), 2, 3, 0, {0, 1, 2}, "ObBhS03.def"),  // 57
    kind(B(12), 2, 5, 1, {1, 2, 3, -14, -15, -16}, "ObBhS11a.def"),  // 58
    kind(B(12), 2, 4, 1, {1, 2, -14, -15}, "ObBhS12b.def"),  // 59
    kind(B(12), 2, 2, 1, {0, 1, -16}, "ObBhS14b.def"),  // 60
};

// Rows 18 and 21 are the same obstacle, which doubles its chance.
const largeObstacle gLargeObstacles[kLargeObstacles] = {
    {B(0), 124, 254, {80, 94, 95, 96, 97, 105, 106, 107, 108, 109, 110, -1}, "ObDtL04.pcx"},  // 0
    {B(0), 256, 254, {73, 91, 108, 109, 110, 111, 112, 113, -1}, "ObDtL06.pcx"},  // 1
    {B(0), 168, 212, {60, 61, 62, 63, 64, 72, 73, 74, 75, 76, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, -1}, "ObDtL10.pcx"},  // 2
    {B(0), 124, 254, {88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, -1}, "ObDtL02.pcx"},  // 3
    {B(0), 146, 254, {76, 77, 78, 79, 80, 89, 90, 91, 92, 93, -1}, "ObDtL03.pcx"},  // 4
    {B(2), 173, 221, {55, 56, 57, 58, 75, 76, 77, 95, 112, 113, 131, -1}, "ObGrL01.pcx"},  // 5
    {B(2), 180, 264, {81, 91, 92, 93, 94, 95, 96, 97, 98, 106, 107, 123, -1}, "ObGrL02.pcx"},  // 6
    {B(3), 166, 255, {76, 77, 78, 79, 91, 92, 93, 97, 98, 106, 107, 108, -1}, "ObSnL01.pcx"},  // 7
    {B(3), 302, 172, {41, 42, 43, 58, 75, 92, 108, 126, 143, -1}, "ObSnL14.pcx"},  // 8
    {B(4), 300, 170, {40, 41, 58, 59, 74, 75, 92, 93, 109, 110, 111, 127, 128, 129, 130, -1}, "ObSwL15.pcx"},  // 9
    {B(4), 278, 171, {43, 60, 61, 77, 93, 94, 95, 109, 110, 126, 127, -1}, "ObSwL14.pcx"},  // 10
    {B(4), 256, 254, {74, 75, 76, 77, 91, 92, 93, 94, 95, 109, 110, 111, 112, -1}, "ObSwL22.pcx"},  // 11
    {B(7), 124, 254, {77, 78, 79, 80, 81, 91, 92, 93, 94, 105, 106, 107, -1}, "ObLvL01.pcx"},  // 12
    {B(7), 256, 128, {43, 60, 61, 76, 77, 93, 109, 126, 127, 142, 143, -1}, "OBLvL02.pcx"},  // 13
    {B(5) | B(14), 186, 212, {55, 72, 90, 107, 125, 126, 127, 128, 129, 130, 131, 132, -1}, "ObRgL01.pcx"},  // 14
    {B(5) | B(14), 347, 174, {41, 59, 76, 94, 111, 129, 143, 144, 145, -1}, "ObRgL02.pcx"},  // 15
    {B(5) | B(14), 294, 169, {40, 41, 42, 43, 58, 75, 93, 110, 128, 145, -1}, "ObRgL03.pcx"},  // 16
    {B(5) | B(14), 165, 257, {72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 89, 105, -1}, "ObRgL04.pcx"},  // 17
    {B(5) | B(14), 208, 268, {72, 73, 74, 75, 76, 77, 78, 79, 80, 90, 91, 92, 93, 94, 95, 96, 97, -1}, "ObRgL05.pcx"},  // 18
    {B(5) | B(14), 252, 254, {73, 74, 75, 76, 77, 78, 91, 92, 93, 94, -1}, "ObRgL06.pcx"},  // 19
    {B(5) | B(14), 278, 128, {23, 40, 58, 75, 93, 110, 128, 145, 163, -1}, "ObRgL15.pcx"},  // 20
    {B(5) | B(14), 208, 268, {72, 73, 74, 75, 76, 77, 78, 79, 80, 90, 91, 92, 93, 94, 95, 96, 97, -1}, "ObRgL05.pcx"},  // 21
    {B(5) | B(14), 168, 212, {73, 74, 75, 76, 77, 78, 79, 90, 91, 92, 93, 94, 95, 96, 97, 106, 107, 108, 109, 110, 111, 112, -1}, "ObRgL22.pcx"},  // 22
    {B(12), 147, 264, {72, 73, 74, 75, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, -1}, "ObBhL02.pcx"},  // 23
    {B(12), 178, 262, {71, 72, 73, 74, 75, 76, 77, 78, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, -1}, "ObBhL03.pcx"},  // 24
    {B(12), 173, 257, {72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 89, 90, 105, 106, -1}, "ObBhL05.pcx"},  // 25
    {B(12), 241, 272, {73, 91, 108, 109, 110, 111, 112, 113, -1}, "ObBhL06.pcx"},  // 26
    {B(12), 261, 129, {27, 28, 43, 44, 60, 61, 76, 77, 93, 94, 109, 110, 126, 127, 142, 143, 159, -1}, "ObBhL14.pcx"},  // 27
    {B(12), 180, 154, {22, 38, 39, 40, 44, 45, 46, 55, 56, 57, 62, 63, 123, 124, 125, 130, 131, 140, 141, 146, 147, 148, -1}, "ObBhL16.pcx"},  // 28
};

// These are hex numbers on the field, not offsets, so no shift for odd rows applies. With 17 hexes
// to a row, 58, 59 and 60 are columns 7 to 9 of row 3. Rows 2 and 8 have no entry, which leaves
// them as the two rows without water between the ships. The number of entries must equal
// kShipBattleWaterHexes: a shorter list would be filled up with zeros, and so name hex 0.
const int16_t gShipBattleWaterHexes[kShipBattleWaterHexes] = {
    6,   7,   8,   9,   24,  25,  26,  58,  59,  60,  75,  76,  77,  92,  93,  94,
    109, 110, 111, 126, 127, 128, 159, 160, 161, 162, 163, 176, 177, 178, 179, 180,
};
