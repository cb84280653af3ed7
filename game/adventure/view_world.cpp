// The view world window: its modes and zooms, the view's place on the level
// and on the radar, and the window's handling of the radar, the zoom
// buttons and the puzzle map.
#include "game/adventure/view_world.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/adventure_map_window.h"
#include "game/heroes/spell_ids.h"
#include "game/resources/bitmap16.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sound_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/text_widget.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>

// Runs the view world as a modal window over the adventure map. ShowViewWorldWindow fills the
// shared gViewWorld record with the modes, the zoom, the symbols and the scratch tile, then opens
// the window and clears up after it. SetCentre turns the zoom and a cell into the view's corner,
// size, offset and pixel table, which DrawMap then reads, so it must run first after each change
// of zoom. Clicks on the zoom buttons, the puzzle button and the radar arrive through
// HandleMessage and end in a fresh picture.
viewWorldState gViewWorld;

namespace {

constexpr int kMapPixelsWide = 608;
constexpr int kMapPixelsHigh = 544;
constexpr int kScratchSide = 64;
constexpr int kPuzzleFadeSteps = 4;
constexpr int kTitleText = 612;
constexpr int kLegendTexts = 613;
constexpr int kMineHeading = 618;
constexpr int kResourceHeading = 619;
constexpr int kKindTexts = 620;
constexpr int kLegendStyle = 16;

struct zoomLevel {
  int itemId;
  const char* sprite;
  int hotKey;
  float scale;
  int tile;
  int x;
};
// The second entry doubles as the fallback of SetViewWorldZoom, so the order matters. The scale is
// fractional and picks source pixels, while the tile is the whole number of pixels each cell takes
// up.
constexpr zoomLevel kZooms[] = {
    {kViewWorldZoom7, "VWMag1.def", '1', 7.68f, 7, 608},
    {kViewWorldZoom11, "VWMag2.def", '2', 11.84f, 11, 671},
    {kViewWorldZoom16, "VWMag4.def", '4', 16.0f, 16, 735},
};

int mapSize(const advManager& manager) { return manager.mapData ? manager.mapData->size : 0; }

// v kept in 0 .. limit (limit itself when it is negative).
int keepIn(int v, int limit) { return std::max(0, std::min(v, std::max(0, limit))); }

// Radar pixels for each cell, which spread a level over the 144-pixel radar: 36 x 4, 72 x 2 and
// 108 x 1.3333 all come to about 144.
float radarScaleOf(int size) {
  switch (size) {
    case 36: return 4.0f;
    case 72: return 2.0f;
    case 108: return 1.3333f;
    default: return 1.0f;
  }
}

const char* generalText(int index) {
  const char* text = GetGeneralText(index);
  return text ? text : "";
}

}  // namespace

// The levels add up: View Earth at level 2 shows resources and mines, and at level 3 the terrain
// as well. Clearing all six flags first keeps an earlier spell's modes out of this opening.
void SetViewWorldModes(int spell, int level) {
  gViewWorld.showResourceSymbols = gViewWorld.showMineSymbols = gViewWorld.revealTerrain = 0;
  gViewWorld.showArtifactSymbols = gViewWorld.showHeroSymbols = gViewWorld.showTownSymbols = 0;
  if (spell == kSpellViewEarth) {
    gViewWorld.showResourceSymbols = 1;
    gViewWorld.showMineSymbols = level >= 2;
    gViewWorld.revealTerrain = level >= 3;
  } else if (spell == kSpellViewAir) {
    gViewWorld.showArtifactSymbols = 1;
    gViewWorld.showHeroSymbols = level >= 2;
    gViewWorld.showTownSymbols = level >= 3;
  }
}

// Changes only the scale and the tile size; the columns, offsets and pixel table stay those of the
// old zoom until SetCentre runs.
void SetViewWorldZoom(int itemId) {
  const zoomLevel* zoom = &kZooms[1];
  for (const zoomLevel& z : kZooms) {
    if (z.itemId == itemId) zoom = &z;
  }
  gViewWorld.scale = zoom->scale;
  gViewWorld.tileSize = zoom->tile;
}

TViewWorldWindow::TViewWorldWindow(advManager& manager)
    : CAdvPopup(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight, 0), manager_(manager) {
  x = 0;
  y = 0;
  width = 800;
  height = 600;
  // A negative player index becomes 0, so the legend frames below never start before the first
  // set.
  const int local = gGame ? std::clamp(gGame->GetLocalPlayerIndex(), 0, kViewWorldNeutralSet) : 0;
  // First frame of the player's colour: for player 2 it is 38, with the general symbols at 38-42,
  // the mines at 43-49 and the resources at 50-56.
  const int b = kViewWorldSymbolSet * local;
  Own(new bitmapBorder(607, 195, 190, 381, kViewWorldPanel, "VWorld.pcx", 0));
  Own(new border(630, 26, 144, 144, kViewWorldRadar, 0));
  Own(new textWidget(608, 194, 188, 49, generalText(kTitleText), "bigfont.fnt", 7, kViewWorldTitle, 1, 0));
  for (int k = 0; k < 5; ++k) {
    Own(new iconWidget(612, 254 + 20 * k, 32, 32, kViewWorldLegend, "VWsymbol.def", b + k, 0, false, 0, kLegendStyle));
  }
  for (int j = 0; j < 7; ++j) {
    Own(new iconWidget(612, 378 + 20 * j, 32, 32, kViewWorldLegend, "VWsymbol.def", b + 5 + j, 0, false, 0,
                       kLegendStyle));
    Own(new iconWidget(761, 378 + 20 * j, 32, 32, kViewWorldLegend, "VWsymbol.def", b + 12 + j, 0, false, 0,
                       kLegendStyle));
  }
  for (int k = 0; k < 5; ++k) {
    Own(new textWidget(650, 260 + 20 * k, 130, 20, generalText(kLegendTexts + k), "Calli10R.fnt", 1, k, 4, 0));
  }
  Own(new textWidget(614, 368, 60, 18, generalText(kMineHeading), "Calli10R.fnt", 1, 12, 0, 0));
  Own(new textWidget(722, 368, 70, 18, generalText(kResourceHeading), "Calli10R.fnt", 1, 13, 2, 0));
  // Ids 0-4 belong to the legend texts and 12 and 13 to the headings, so these rows take 5-11, the
  // last row getting 5.
  static constexpr int kKindItems[7] = {6, 7, 8, 9, 10, 11, 5};
  for (int j = 0; j < 7; ++j) {
    Own(new textWidget(648, 384 + 20 * j, 120, 20, generalText(kKindTexts + j), "Calli10R.fnt", 1, kKindItems[j], 5,
                       0));
  }
  for (const zoomLevel& zoom : kZooms) {
    Own(new button(zoom.x, 218, 60, 32, zoom.itemId, zoom.sprite, 0, 1, kButtonNoClose, zoom.hotKey, kButtonStyle));
  }
  Own(new bitmapBorder(611, 537, 68, 34, -1, "box66x32.pcx", 0));
  Own(new button(612, 538, 66, 32, kViewWorldPuzzle, "VWPuz.def", 0, 1, kButtonNoClose, 'p', kButtonStyle));
  Own(new bitmapBorder(725, 537, 68, 34, -1, "box66x32.pcx", 0));
  auto* ok = Own(new button(726, 538, 66, 32, kViewWorldOk, "iOkay32.def", 0, 1, kButtonNoClose, kKeyEscape, kButtonStyle));
  ok->AddHotKey(kKeyReturn);
  AddOwnedWidgets();
  // Matches the middle zoom that ShowViewWorldWindow sets before it makes the window.
  SetWidgetFlags(kViewWorldZoom11, kWidgetHighlighted);
  // The kept pictures are found by sprite address, which could belong to another sprite by the
  // next opening.
  ForgetViewWorldPictures();
}

TViewWorldWindow::~TViewWorldWindow() {
  DeleteOwnedWidgets();
  ForgetViewWorldPictures();
}

void TViewWorldWindow::redrawRadar(bool updateScreen) {
  manager_.radarZoom = gViewWorld.scale;
  manager_.DrawRadar(topLeft_, updateScreen, gViewWorld.showMineSymbols, gViewWorld.showHeroSymbols, gViewWorld.showTownSymbols);
}

void TViewWorldWindow::SetCentre(mapPoint centre, bool updateRadar) {
  centre_ = centre;
  const int tile = gViewWorld.tileSize;
  // Source pixel for each pixel of a scaled tile: at scale 11.84, pixel 1 reads 2 and pixel 10
  // reads 27. The table has 16 entries, hence the second bound.
  for (int i = 0; i < tile && i < 16; ++i) gViewWorld.pixelMap[i] = static_cast<int>(i * 32.0f / gViewWorld.scale);
  const int size = mapSize(manager_);
  // At 11 pixels a cell the area holds 55 x 49 cells; a level of 36 is shown whole, as 36 x 36.
  columns_ = std::min(kMapPixelsWide / tile, size);
  rows_ = std::min(kMapPixelsHigh / tile, size);
  gViewWorld.halfColumns = columns_ / 2;
  gViewWorld.halfRows = rows_ / 2;
  // With 55 columns on a level of 72, centre 70 asks for corner 43 but gets 17, the last that
  // keeps the view inside.
  auto corner = [size](int c, int cells) {
    if (cells >= size) return 0;
    return keepIn(c - cells / 2, size - cells);
  };
  topLeft_ = mapPoint::Pack(corner(centre.x(), columns_), corner(centre.y(), rows_), centre.level());
  // Pixels left over are split between both sides: 55 columns of 11 fill 605 of 608, so the
  // picture starts 1 pixel in.
  gViewWorld.originX = (kMapPixelsWide - tile * columns_) / 2;
  gViewWorld.originY = (kMapPixelsHigh - tile * rows_) / 2;
  if (gMouseManager) gMouseManager->SetPointer(0, kPointerAdventure);
  redrawRadar(updateRadar);
}

void TViewWorldWindow::DrawMap() {
  DrawViewWorldMap(manager_, topLeft_.x(), topLeft_.y(), topLeft_.level(), columns_, rows_);
}

// Expects SetViewWorldZoom to have run already, as HandleMessage does.
void TViewWorldWindow::ApplyZoom(uiEvent* event) {
  for (const zoomLevel& zoom : kZooms) ClearWidgetFlags(zoom.itemId, kWidgetHighlighted);
  SetWidgetFlags(event->itemId, kWidgetHighlighted);
  SetCentre(centre_, true);
  DrawMap();
  Redraw(true);
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
}

void TViewWorldWindow::CentreOnRadarPoint(int px, int py, float scale) {
  // Used when the adventure window has no radar area; they equal the radar border made in the
  // constructor.
  int left = 630, top = 26, side = 144;
  if (manager_.window && manager_.window->radarArea) {
    left = manager_.window->radarArea->ScreenX();
    top = manager_.window->radarArea->ScreenY();
    side = manager_.window->radarArea->width;
  }
  // A drag can leave the radar. Stopping at the last pixel keeps the cell on the level: 143 / 4
  // gives 35 on a level of 36.
  px = std::clamp(px, left, left + side - 1);
  py = std::clamp(py, top, top + side - 1);
  const int size = mapSize(manager_);
  const int cx = keepIn(static_cast<int>((px - left) / scale) - columns_ / 2, size - columns_);
  const int cy = keepIn(static_cast<int>((py - top) / scale) - rows_ / 2, size - rows_);
  topLeft_ = mapPoint::Pack(cx, cy, topLeft_.level());
  // Unlike SetCentre, this remembers the centre after the view was kept inside the level, so a
  // later zoom starts from what is shown.
  centre_ = mapPoint::Pack(cx + gViewWorld.halfColumns, cy + gViewWorld.halfRows, topLeft_.level());
  redrawRadar(true);
  DrawMap();
  if (gWindowManager) gWindowManager->UpdateScreenRect(8, 8, 592, 544);
}

// Holds control until the left button is released, reading input itself; events other than moves
// and the release are dropped.
void TViewWorldWindow::dragOnRadar(uiEvent* event) {
  const float scale = radarScaleOf(mapSize(manager_));
  CentreOnRadarPoint(event->x, event->y, scale);
  if (!gInputManager) return;
  bool released = false;
  while (!released) {
    YieldToSystem();
    // A quit taken by the yield ends the drag.
    if (gQuitRequested) return;
    bool moved = false;
    uiEvent last;
    // Empties the queue and keeps only the latest move, so a burst of moves costs one redraw. A
    // move read before the release is still applied below.
    for (;;) {
      const uiEvent next = gInputManager->GetEvent();
      if (next.type == kEventNone) break;
      if (next.type == kEventLeftUp) {
        released = true;
        break;
      }
      if (next.type == kEventMouseMove) {
        last = next;
        moved = true;
      }
    }
    if (moved) CentreOnRadarPoint(last.pointerX(), last.pointerY(), scale);
  }
}

// Afterwards the screen is rebuilt from the bottom up, adventure screen, window, radar and map,
// and copied to the display once at the end.
void TViewWorldWindow::showPuzzle() {
  if (gWindowManager) gWindowManager->SetFade(kFadeToBlack, kPuzzleFadeSteps, false);
  manager_.ShowPuzzleMap();
  if (gWindowManager) gWindowManager->SetFade(kFadeToBlack, kPuzzleFadeSteps, false);
  manager_.RedrawAdventureScreen(false);
  Redraw(false);
  SetCentre(centre_, false);
  DrawMap();
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
}

int TViewWorldWindow::HandleMessage(uiEvent* event) {
  // The base class goes first, and any nonzero answer from it ends the handling here.
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (gSoundManager && !gSoundManager->IsMusicPlaying()) manager_.PlayViewMusic();
  if (event->type != kEventCommand) return kEventTaken;
  const int size = mapSize(manager_);
  if (event->subtype == kCommandPressed && event->itemId == kViewWorldRadar) {
    // A level shown whole has nowhere to move. One of 36 cells fits at the two smaller zooms, but
    // at 16 pixels only 34 rows do.
    if (columns_ < size || rows_ < size) dragOnRadar(event);
    return kEventTaken;
  }
  if (event->subtype != kCommandClicked) return kEventTaken;
  switch (event->itemId) {
    case kViewWorldZoom7:
    case kViewWorldZoom11:
    case kViewWorldZoom16:
      SetViewWorldZoom(event->itemId);
      ApplyZoom(event);
      return kEventTaken;
    case kViewWorldPuzzle: showPuzzle(); return kEventTaken;
    case kViewWorldOk:
      if (gWindowManager) gWindowManager->modalResult = kViewWorldOk;
      // The click is rewritten as a close command and handed back with kEventAct, after the result
      // is stored.
      event->subtype = kCommandClose;
      event->itemId = kCommandClose;
      return kEventAct;
    default: return kEventTaken;
  }
}

void ShowViewWorldWindow(advManager& manager, int spell, int level) {
  if (!gGame) return;
  if (!manager.mapData) manager.mapData = &gGame->map;
  gViewWorldOpen = true;
  SetViewWorldModes(spell, level);
  SetViewWorldZoom(kViewWorldZoom11);
  gViewWorld.symbols = ResourceManager::GetSprite("VWsymbol.def");
  gViewWorld.scratch = new Bitmap16Bit(kScratchSide, kScratchSide);
  manager.PutCurrentHeroOnMap(false, true);
  {
    // The inner block destroys the window, and with it the pictures made from the symbols, before
    // the sprite is released and the scratch tile deleted.
    TViewWorldWindow window(manager);
    const mapPoint view = manager.viewPos;
    // The map area holds 19 x 17 cells of 32 pixels, so 9 and 8 lead from its corner to its middle
    // cell.
    window.SetCentre(mapPoint::Pack(view.x() + 9, view.y() + 8, view.level()), false);
    window.DrawMap();
    window.RunModal(false);
  }
  // The symbols are released by whoever took them, here as in the tests
  // that lend the window their own.
  if (gViewWorld.symbols) ResourceManager::ReleaseSprite(gViewWorld.symbols);
  gViewWorld.symbols = nullptr;
  delete gViewWorld.scratch;
  gViewWorld.scratch = nullptr;
  gViewWorldOpen = false;
  // Undoes the zoom that redrawRadar left in the manager, before the radar is drawn again for the
  // adventure view.
  manager.radarZoom = 0;
  // The mode flags are not cleared on closing, so this radar still shows what the spell revealed.
  manager.DrawRadar(manager.viewPos, false, gViewWorld.showMineSymbols, gViewWorld.showHeroSymbols, gViewWorld.showTownSymbols);
  manager.RedrawAdventureScreen(true);
}
