// The view world: the level at 7, 11 or 16 pixels a cell in the adventure
// screen's map area, with the legend of symbols, three zooms, the puzzle
// map and the radar kept live to move around; the modes the two viewing
// spells add; and the picture, composed cell by cell from the map's own
// graphics and scaled down.
#pragma once

#include "game/popups/adv_popup.h"
#include "game/state/map_point.h"

class advManager;
class Bitmap16Bit;
class CSprite;

// Item ids of the window's controls.
inline constexpr int kViewWorldPanel = 14;
inline constexpr int kViewWorldTitle = 15;
inline constexpr int kViewWorldZoom7 = 16;
inline constexpr int kViewWorldZoom11 = 17;
inline constexpr int kViewWorldZoom16 = 18;
inline constexpr int kViewWorldPuzzle = 19;
inline constexpr int kViewWorldRadar = 20;
inline constexpr int kViewWorldLegend = 21;
inline constexpr int kViewWorldOk = 30722;

// The view world's one record: what its spell shows, the zoom kept from one
// opening to the next, and, while it is open, what its picture is
// composed with and where the picture lies.
struct viewWorldState {
  // What the spells reveal everywhere on the level, explored or not; set
  // by each opening from its spell and level.
  int showResourceSymbols = 0;
  int showMineSymbols = 0;
  int revealTerrain = 0;
  int showArtifactSymbols = 0;
  int showHeroSymbols = 0;
  int showTownSymbols = 0;

  // The zoom: the scale against the map's 32 pixels and the pixels a cell.
  float scale = 11.84f;
  int tileSize = 11;
  // "VWsymbol.def" and the 64 x 64 tile a cell is composed in, while open.
  CSprite* symbols = nullptr;
  Bitmap16Bit* scratch = nullptr;
  // The source pixel of every pixel of a tile, the picture's offset in the
  // map area and the halves of the visible columns and rows.
  int pixelMap[16] = {};
  int originX = 0;
  int originY = 0;
  int halfColumns = 0;
  int halfRows = 0;
};
extern viewWorldState gViewWorld;

// The symbol sets: 19 frames for each player colour and the neutral set.
inline constexpr int kViewWorldSymbolSet = 19;
inline constexpr int kViewWorldNeutralSet = 8;

// Clears the six mode flags and sets those of the spell (3 or 5) at the
// school level (0-3); any other spell leaves them clear.
void SetViewWorldModes(int spell, int level);
// Sets the zoom of a zoom button's item id (16, 17 or 18; anything else
// the middle zoom).
void SetViewWorldZoom(int itemId);

class TViewWorldWindow : public CAdvPopup {
 public:
  explicit TViewWorldWindow(advManager& manager);
  ~TViewWorldWindow() override;

  // Makes the view show the centre cell (kept inside the level), the
  // pixel table and the picture's offset for the zoom, and redraws the
  // radar for it, copying the radar to the display when asked.
  void SetCentre(mapPoint centre, bool updateRadar);
  // The picture of the view into the back buffer.
  void DrawMap();
  // The zoom button of the message selected, the others not, the centre
  // kept (the cell asked for last, not the middle of a level that fitted
  // whole), everything redrawn and copied.
  void ApplyZoom(uiEvent* event);
  // The view centred on the map cell under the radar point (x, y), kept at
  // the radar's nearest edge and inside the level.
  void CentreOnRadarPoint(int x, int y, float scale);
  int HandleMessage(uiEvent* event) override;

  mapPoint TopLeft() const { return topLeft_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

 private:
  void redrawRadar(bool updateScreen);
  void dragOnRadar(uiEvent* event);
  void showPuzzle();

  advManager& manager_;
  mapPoint topLeft_;
  // The cell the view was last centred on, before keeping it inside the
  // level: a closer zoom comes back to it.
  mapPoint centre_;
  int columns_ = 0;
  int rows_ = 0;
};

// Runs the view world of the spell (0: plain) at the level over the
// adventure map and redraws the map afterwards.
void ShowViewWorldWindow(advManager& manager, int spell, int level);

// Drops the scaled ground tiles, object pieces and legend frames kept from
// one picture to the next; the window's opening and closing call it, as
// the sprites they were made from may go with it.
void ForgetViewWorldPictures();

// The picture: the map area black, then the cells from the top-left cell,
// columns x rows with a margin of one, pass by pass, and the map's border.
void DrawViewWorldMap(advManager& manager, int x0, int y0, int level, int columns, int rows);
