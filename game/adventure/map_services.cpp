// Map services of the adventure manager: the view's centre and rectangle,
// the roll-over line, the battle site's look, visibility, the records
// behind cells, and the puzzle map of the obelisks.
#include "game/adventure/map_services.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_screens.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/map_view.h"
#include "game/adventure/puzzle_window.h"
#include "game/resources/bitmap16.h"
#include "game/resources/sound_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "game/shell/display.h"
#include "game/shell/input_manager.h"
#include "game/shell/seam.h"
#include "game/state/game.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/window_manager.h"

#include <cstdio>

// Answers small map queries and stages the puzzle screen. The record lookups at the top share one
// bounds-checked helper and yield null when the game or the record is absent. The view methods
// work from the map window's own area, or from fixed constants while it has none. ShowPuzzleMap is
// the long path: it draws the pieces, composes the terrain picture beneath them through
// DrawPuzzleMapPicture, runs the window and then restores the map's picture, music and ambient
// sounds.
const InclusiveRect gMapViewRect = {8, 8, 615, 551};

namespace {

constexpr int kGreyArea[4] = {8, 8, 592, 544};
constexpr int kPuzzleDissolveMs = 220;

// The index is only a part of cell.value, not the whole of it. The result points into the vector,
// so anything that grows or reallocates the list leaves it dangling; use it at once and check it
// for null.
template <typename Record>
Record* indexedRecord(std::vector<Record>& records, const mapCell& cell, const char* what) {
  const size_t index = BitsOf(cell.value, 13, 12);
  if (index < records.size()) return &records[index];
  std::fprintf(stderr, "%s %zu is not in the game's list\n", what, index);
  return nullptr;
}

}  // namespace

// One seen cell in the 3 x 3 block is enough, and any player in playerMask may be the one who sees
// it. Neighbours beyond the map are skipped before the shroud is read: at (0, 0) only four cells
// are tested.
bool IsAreaVisible(int x, int y, int level, int playerMask) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (x + dx < 0 || y + dy < 0 || x + dx >= gMapWidth || y + dy >= gMapHeight) continue;
      if (GetShroudBits(x + dx, y + dy, level) & playerMask) return true;
    }
  }
  return false;
}

rewardRecord* GetCellEventRecord(const mapCell& cell) {
  return gAdvManager ? gAdvManager->GetMapEventOfCell(cell) : nullptr;
}

creatureBank* GetCellIndexedRecord(const mapCell& cell) {
  return gGame ? indexedRecord(gGame->creatureBanks, cell, "creature bank") : nullptr;
}

skillSet* GetCellIndexedRecord16(const mapCell& cell) {
  return gGame ? indexedRecord(gGame->skillSets, cell, "skill set") : nullptr;
}

// The mask keeps ten bits of each coordinate, so a sum of -1 comes out as 1023 rather than as a
// negative number.
mapPoint advManager::GetViewCentre() const {
  return mapPoint::Pack((viewPos.x() + kMapViewCentreX) & 0x3FF, (viewPos.y() + kMapViewCentreY) & 0x3FF,
                        viewPos.level());
}

bool advManager::IsPointInMapView(int x, int y) const {
  const widget* area = window ? window->mapViewArea : nullptr;
  if (!area) return x >= kMapViewLeft && x < kMapViewLeft + kMapViewWidth && y >= kMapViewTop &&
                    y < kMapViewTop + kMapViewHeight;
  // The far edges are exclusive: an area at x 8 with width 608 takes 8 to 615.
  return x >= area->x && x < area->x + area->width && y >= area->y && y < area->y + area->height;
}

void advManager::SetRolloverText(const char* text) {
  if (window) window->ShowRollOverText(text);
}

int advManager::GetBattleSiteVariant(mapPoint position) {
  return mapData ? BattleSiteVariant(*mapData, position) : 2;
}

void advManager::DrawPuzzleMapPicture(int x, int y, int level, int grailX, int grailY) {
  // The flag is global, so its former value is put back right after composing; otherwise later map
  // drawing would still see it set.
  const int before = gMapTerrainOnly;
  gMapTerrainOnly = 1;
  ComposeFrame(x, y, level, true, false);
  gMapTerrainOnly = before;
  const CSpriteFrame* mark = routeArrowSprite ? routeArrowSprite->GetFrame(0, 0) : nullptr;
  if (!mark) return;
  // Pixels within the view, not the screen. With 32-pixel cells, a grail 3 columns right of x and
  // a mark 20 wide give 96 + 6 = 102.
  const int left = (grailX - x) * kCellPixels + (kCellPixels - mark->GetFullWidth()) / 2;
  const int top = (grailY - y) * kCellPixels + (kCellPixels - mark->GetFullHeight()) / 2;
  const screenCanvas view = ScreenCanvas(kMapViewLeft, kMapViewTop, kMapViewWidth, kMapViewHeight);
  if (!view.pixels) return;
  routeArrowSprite->DrawFrame(0, 0, 0, 0, mark->GetFullWidth(), mark->GetFullHeight(), view.pixels, left, top,
                              view.width, view.height, view.pitch, false, true);
}

void advManager::ShowPuzzleMap() {
  if (!gGame) return;
  if (gMouseManager) gMouseManager->SetPointer(0, 0);
  PutCurrentHeroOnMap(false, true);
  const int local = gGame->GetLocalPlayerIndex();
  gGame->GetPuzzlePieces(local, false);
  const bool validPlayer = local >= 0 && local < kPlayerCount;
  // The range check keeps a bad player index from reading outside townType.
  TPuzzleWindow window(validPlayer ? gGame->setup.townType[local] : -1);
  SampleHandle sound = PlayNamedSample("Obelisk.wav");
  window.DrawPieces(true);
  DrawMapBorder();
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
  if (gGame->obeliskCount > 0 && gWindowManager) {
    // Saved while the screen still shows all that was drawn so far, because the picture composed
    // next is what the dissolve leads to.
    gWindowManager->SaveScreenArea(kGreyArea[0], kGreyArea[1], kGreyArea[2], kGreyArea[3]);
    const mapPoint target = gGame->GetGrailDigTarget();
    DrawPuzzleMapPicture(target.x(), target.y(), target.level(), gGame->grailX, gGame->grailY);
    if (Bitmap16Bit* back = BackBuffer()) back->GreyRect(kGreyArea[0], kGreyArea[1], kGreyArea[2], kGreyArea[3]);
    const int covered = window.DrawPieces(false);
    DrawMapBorder();
    // Nothing uncovered: the puzzle stays as it was, without a dissolve.
    if (covered == kPuzzlePieceTotal) {
      gWindowManager->FreeSavedArea();
    } else {
      gWindowManager->DissolveArea(kGreyArea[0], kGreyArea[1], kGreyArea[2], kGreyArea[3], kPuzzleDissolveMs);
    }
  }
  window.RunModal(false);
  StopAndReleaseSample(sound);
  // With the world view open or a fade held, the map is neither redrawn nor its music resumed
  // here.
  if (gViewWorldOpen || (gWindowManager && gWindowManager->IsFadeHeld())) return;
  RedrawAdventureScreen(true);
  PlayViewMusic();
  UpdateAmbientSounds(GetViewCentre(), true);
}
