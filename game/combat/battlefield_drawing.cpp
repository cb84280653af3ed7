// Painting the battlefield: the composed background with the move shadow
// and the hex grid, the shade under the pointer, the rows of obstacles,
// corpses and stacks with the heroes above them, the three redraw modes
// (collect a rectangle, measure only, draw only what meets it), and the
// idle animation step.
#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/combat/siege_tables.h"
#include "game/heroes/creature_sprite_groups.h"
#include "game/heroes/creature_table.h"
#include "game/pathfind/path_finder.h"
#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/sprite_frame.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/shell/timing.h"
#include "game/town/town_record.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int kHeroFlagX[2] = {29, 755};
constexpr int kHeroFlagY = 20;
// The left hero's figure starts at x -43, beyond the screen's edge; ClipItem cuts off the part
// that does not show.
constexpr int kHeroFigureX[2] = {-43, 693};
constexpr int kHeroFigureY = -19;
// Each row is painted in this many passes. A stack is drawn in the pass equal to its figure's
// drawState, the siege pieces come at the start of pass 0, corpses in pass 1 and foreground
// obstacles in pass 2.
constexpr int kLayers = 8;
// Two runs of eight palette entries, 96 to 103 and 112 to 119, which AnimateIdle turns by one
// entry at each step.
constexpr int kPaletteCycleA = 96;
constexpr int kPaletteCycleB = 112;
constexpr int kPaletteCycleLength = 8;
constexpr int kHeroIdleMs = 4500;
// The two one-shot pose requests of a round and the groups they play.
constexpr int kHeroPoseRequests = 2;
constexpr int kHeroPoseGroups[kHeroPoseRequests] = {2, 3};
constexpr int kFidgetGroup = 1;
// The moat: its picture, the strip of it drawn over a stack standing in
// it, the row the drawbridge crosses and the raised bridge's state.
constexpr int kMoatPiece = 2;
constexpr int kMoatStripTop = 36;
constexpr int kMoatStripWidth = 44;
constexpr int kMoatStripHeight = 6;
constexpr int kGateLoweredState = 1;
// The archer of a tower stands this far from the tower's point, one more
// hex's width right for a two-hex creature, and the one creature whose
// figure is drawn off its centre by a few pixels.
constexpr int kArcherOffsetX = 196;
constexpr int kArcherOffsetY = 267;
constexpr int kArcherShiftedCreature = 76;
constexpr int kArcherShift = 5;
// The siege piece painted right after each tower's archer, by tower index: tower 0 stands behind
// piece 15.
constexpr int kSiegeTowerCovers[kArrowTowers] = {15, 16, 17};

// The shaded hexes and their slots in hoverSave, until the background is
// composed again.
struct hoverShade {
  std::vector<int> hexes;
  int slots[kBattleHexes];
  // The key of the shade now shown: a hex, or -1 for none. The start value -2 equals neither, so
  // the first request after a fresh background is not taken for a repeat.
  int lastKey = -2;
  hoverShade() { std::fill(std::begin(slots), std::end(slots), -1); }
};
hoverShade& shade() {
  static hoverShade kept;
  return kept;
}

// Rows of the hex picture that lie on the field. A hex whose top is 20 pixels above kFieldBottom
// has 21 rows, as kFieldBottom is itself a field row. Saving and restoring must use the same
// height.
int hexSlotHeight(const combatHex& cell) {
  return std::min(kHexPictureHeight, kFieldBottom + 1 - cell.top);
}

// Draws one stack or hero figure, noting where it lands on the screen
// (a measuring pass notes nothing).
template <typename Draw>
void drawFigure(battleDrawing& canvas, int32_t (&drawn)[4], const Draw& draw) {
  // A measuring pass must leave the noted place alone: CollectRedrawRect adds it to the rectangle
  // right after measuring, so that the figure's old pixels are painted over too.
  if (canvas.measureOnly) {
    draw();
    return;
  }
  std::fill(std::begin(drawn), std::end(drawn), 0);
  canvas.figureRect = drawn;
  draw();
  canvas.figureRect = nullptr;
}

void drawHero(const combatManager& battle, battleDrawing& canvas, int side);
void drawTowerArcher(const combatManager& battle, battleDrawing& canvas, int tower);
void coverStackInMoat(const combatManager& battle, battleDrawing& canvas, combatStack& stack, int row);
void drawSiegePiece(const combatManager& battle, battleDrawing& canvas, int piece, int state = -1);
void drawSiegePiecesAt(const combatManager& battle, battleDrawing& canvas, int key, int direction);

}  // namespace

// --- Clipped drawing ---

bool ClipItem(battleDrawing& canvas, int& x, int& y, int& width, int& height) {
  // Cuts the item to the field, then serves the redraw mode in force. The edges are inclusive: x
  // -43 with width 150 gives left 0 and right 106. True means the caller draws the part now in x,
  // y, width and height; on false these four are unchanged.
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + width - 1, BattlefieldWidth() - 1);
  const int bottom = std::min(y + height - 1, kFieldBottom);
  if (right < left || bottom < top) return false;
  if (canvas.collectRect) {
    canvas.redrawRect[0] = std::min(canvas.redrawRect[0], left);
    canvas.redrawRect[1] = std::min(canvas.redrawRect[1], top);
    canvas.redrawRect[2] = std::max(canvas.redrawRect[2], right);
    canvas.redrawRect[3] = std::max(canvas.redrawRect[3], bottom);
  }
  // figureRect keeps its right and bottom one past the last pixel, unlike redrawRect, so that all
  // zeros can stand for empty. It is noted before the partial test below, so a figure outside the
  // redrawn rectangle still keeps its place.
  if (canvas.figureRect && !canvas.measureOnly) {
    const bool empty = canvas.figureRect[0] >= canvas.figureRect[2];
    canvas.figureRect[0] = empty ? left : std::min(canvas.figureRect[0], left);
    canvas.figureRect[1] = empty ? top : std::min(canvas.figureRect[1], top);
    canvas.figureRect[2] = empty ? right + 1 : std::max(canvas.figureRect[2], right + 1);
    canvas.figureRect[3] = empty ? bottom + 1 : std::max(canvas.figureRect[3], bottom + 1);
  }
  // The item has been added to the rectangle by now; false stops the caller before it touches the
  // screen.
  if (canvas.measureOnly) return false;
  if (canvas.partialRedraw && (right < canvas.redrawRect[0] || left > canvas.redrawRect[2] ||
                               bottom < canvas.redrawRect[1] || top > canvas.redrawRect[3])) {
    return false;
  }
  // A partial redraw restored the background inside the rectangle only:
  // what lies outside is already on the screen and is not drawn again.
  x = canvas.partialRedraw ? std::max(left, canvas.redrawRect[0]) : left;
  y = canvas.partialRedraw ? std::max(top, canvas.redrawRect[1]) : top;
  width = (canvas.partialRedraw ? std::min(right, canvas.redrawRect[2]) : right) - x + 1;
  height = (canvas.partialRedraw ? std::min(bottom, canvas.redrawRect[3]) : bottom) - y + 1;
  return true;
}

void DrawSpriteClipped(battleDrawing& canvas, const CSprite* sprite, int group, int frame, int x, int y, bool mirror,
                       int outline) {
  if (!sprite || frame < 0 || frame >= sprite->FrameCount(group)) return;
  const CSpriteFrame* picture = sprite->GetFrame(group, frame);
  if (!picture) return;
  // Only the stored part of the picture is drawn (and measured): the
  // margins around it are empty.
  const int left = mirror ? picture->GetFullWidth() - picture->GetLeftMargin() - picture->GetStoredWidth()
                          : picture->GetLeftMargin();
  // Mirroring swaps the side margins: a picture 100 wide with a left margin of 10 and 60 stored
  // columns has its content start at 100 - 10 - 60 = 30.
  int cx = x + left, cy = y + picture->GetTopMargin();
  int width = picture->GetStoredWidth(), height = picture->GetStoredHeight();
  if (!ClipItem(canvas, cx, cy, width, height)) return;
  Bitmap16Bit* screen = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
  if (!screen) return;
  // The source rectangle is given in the picture as drawn (mirrored or not).
  if (outline >= 0) {
    // cx - x counts from the corner of the full picture, margins included. With x -43 and a margin
    // of 10 the content starts at -33, is cut to 0, and the source column becomes 43.
    sprite->DrawFrameShadowed(group, frame, cx - x, cy - y, width, height, *screen, cx, cy, mirror,
                              static_cast<uint16_t>(outline));
  } else {
    sprite->DrawFrame(group, frame, cx - x, cy - y, width, height, *screen, cx, cy, mirror, true);
  }
}

void DrawPictureClipped(battleDrawing& canvas, const Bitmap816* picture, int sx, int sy, int width, int height, int x,
                        int y) {
  if (!picture) return;
  // The requested part is cut to what the picture holds beyond sx and sy, so a slice may be asked
  // for past its right or lower edge.
  width = std::min(width, picture->GetWidth() - sx);
  height = std::min(height, picture->GetHeight() - sy);
  if (width <= 0 || height <= 0) return;
  int cx = x, cy = y, cw = width, ch = height;
  if (!ClipItem(canvas, cx, cy, cw, ch)) return;
  Bitmap16Bit* screen = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
  // What ClipItem cut off at the left and top is added to the source corner, so the remaining
  // pixels stay in their places.
  if (screen) picture->DrawToBitmap16(sx + cx - x, sy + cy - y, cw, ch, *screen, cx, cy, true);
}

// --- The background ---

void combatManager::ComposeBackground() {
  // Builds the field's still layers in canvas.background: terrain, large obstacle, moat, then
  // shadow and grid. It does nothing while backgroundComposed is set, so a change to one of the
  // first three shows only after that flag is cleared.
  battleDrawing& canvas = Drawn();
  if (canvas.backgroundComposed || !canvas.background || !canvas.cleanGrid) return;
  // A background composed afresh holds no shade: what the slots kept from
  // under the last one (in this battle or in one before) is not put back
  // on it.
  hoverShade& kept = shade();
  for (int hex : kept.hexes) kept.slots[hex] = -1;
  kept.hexes.clear();
  kept.lastKey = -2;
  canvas.background->FillRect(0, 0, canvas.background->GetWidth(), canvas.background->GetHeight(), 0);
  if (Bitmap816* terrainPicture = ResourceManager::GetBitmap8(backgroundName.c_str())) {
    terrainPicture->DrawToBitmap16(0, 0, terrainPicture->GetWidth(), terrainPicture->GetHeight(), *canvas.background, 0,
                                   0, false);
    ResourceManager::Release(terrainPicture);
  }
  if (largeObstacleIndex >= 0 && largeObstacleIndex < kLargeObstacles) {
    const largeObstacle& large = gLargeObstacles[largeObstacleIndex];
    if (Bitmap816* picture = ResourceManager::GetBitmap8(large.picture)) {
      picture->DrawToBitmap16(0, 0, picture->GetWidth(), picture->GetHeight(), *canvas.background, large.x, large.y,
                              true);
      ResourceManager::Release(picture);
    }
  }
  if (hasMoat && town) {
    // The type is clamped to the table, so an unexpected value picks the nearest town's pieces
    // rather than reading past the end.
    const siegePiece* pieces = gSiegePieces[std::clamp<int>(town->type, 0, kSiegeTownTypes - 1)];
    for (int piece : {kPieceMoat, kPieceMoatLip}) {
      if (Bitmap816* picture = canvas.piecePictures[piece][0]) {
        picture->DrawToBitmap16(0, 0, picture->GetWidth(), picture->GetHeight(), *canvas.background, pieces[piece].x,
                                pieces[piece].y, true);
      }
    }
  }
  // The clean copy is taken before the overlays go on. DrawOverlays erases an old shadow by
  // copying from it, so a copy taken later would bring the shadow back.
  canvas.background->DrawToBitmap(kGridLeft, kGridTop, kGridWidth, kGridHeight, *canvas.cleanGrid, 0, 0, false);
  DrawOverlays(true, false);
  if (Bitmap16Bit* screen = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr) {
    canvas.background->DrawToBitmap(0, 0, BattlefieldWidth(), kFieldBottom + 1, *screen, 0, 0, false);
  }
  canvas.backgroundComposed = 1;
}

// Marks each hex for the overlay: 3 for a free hex in reach, 1 for the stack's own hexes and for a
// reachable hex held by the other side, 0 for the rest, a hex held by its own side included.
// DrawOverlays darkens only the hexes marked 3. With the shadow switched off outside placement the
// earlier marks stay as they are.
void combatManager::ComputeMoveShadow(combatStack& stack) {
  if (!gPreferences.showMoveShadow && !placementPhase) return;
  std::fill(std::begin(shadowMarks), std::end(shadowMarks), 0);
  // This must run before the loop, which reads the reachable flags of the hexes.
  if (gPathFinder) gPathFinder->MarkCombatReachable(stack, stack.GetControllingSide(), stack.GetSpeed(), placementPhase, -1);
  for (int hex = 0; hex < kBattleHexes; ++hex) {
    if (hex == stack.hex || (stack.TestFlags(kStackTwoHex) && hex == stack.GetSecondHex())) {
      shadowMarks[hex] = 1;
    } else if (hexes[hex].reachable) {
      const combatStack* there = hexes[hex].GetStack();
      if (!there) {
        shadowMarks[hex] = 3;
      } else if (there->side != stack.GetControllingSide()) {
        shadowMarks[hex] = 1;
      }
    }
  }
}

void combatManager::RedrawChatArea() {
  battleDrawing& canvas = Drawn();
  const widget* display = combatWindow ? combatWindow->chatDisplay : nullptr;
  if (!display || !canvas.backgroundComposed) return;
  // The battlefield under the chat's lines is drawn again, the lines over
  // it, and the whole of that area goes to the display (with the lines'
  // dark edge, one pixel beyond the display's right and foot).
  canvas.redrawRect[0] = std::max(0, display->ScreenX());
  canvas.redrawRect[1] = std::max(0, display->ScreenY());
  canvas.redrawRect[2] = std::min(BattlefieldWidth() - 1, display->ScreenX() + display->width);
  canvas.redrawRect[3] = std::min(kFieldBottom, display->ScreenY() + display->height);
  // The caller's rectangle is used as it stands, since DrawBattlefield collects one only when
  // marks is true; it clears partialRedraw again at its end.
  canvas.partialRedraw = 1;
  DrawBattlefield(true, false, true, 0, true, false);
}

// Only a local human who is not leaving the stack to automatic combat gets a shadow. In the other
// cases the marks are cleared, so the next DrawOverlays takes away what was shown.
void combatManager::ComputeTurnShadow() {
  combatStack* active = GetActiveStack();
  const int side = active ? active->GetControllingSide() : 0;
  if (active && isLocalHuman[side] && !(autoCombat && IsActiveStackAutomatic())) {
    ComputeMoveShadow(*active);
  } else {
    std::fill(std::begin(shadowMarks), std::end(shadowMarks), 0);
  }
}

void combatManager::RefreshMoveShadow() {
  if (!windowReady || battleOver || IsBattleHidden()) return;
  ComputeTurnShadow();
  // The shade under the pointer keeps what lay under it, which a changed
  // shadow would bring back: it goes first, and comes again with the
  // pointer's next move.
  if (!std::equal(std::begin(shadowMarks), std::end(shadowMarks), std::begin(Drawn().shownShadowMarks))) {
    ShadeHoveredHexes(-1, {});
    hoveredHex = -1;
  }
  // False means the background has not changed, which spares a redraw of the whole field.
  const bool drawn = DrawOverlays(false, false);
  if (drawn && Drawn().backgroundComposed) DrawBattlefield(true, false, false, 0, true, false);
}

// Brings the shadow and grid in canvas.background up to date and returns whether pixels there
// changed; showing them is left to the caller. The marks last painted are kept in
// shownShadowMarks, so a call with the same marks and the same active stack paints no shadow again
// unless forced.
bool combatManager::DrawOverlays(bool force, bool refresh) {
  battleDrawing& canvas = Drawn();
  // These two outlive a battle. ComposeBackground calls with force, which resets gridDrawn,
  // because a fresh background has no grid lines yet.
  static bool gridDrawn = false;
  static const combatStack* shownFor = nullptr;
  combatStack* active = GetActiveStack();
  if (refresh) ComputeTurnShadow();
  if (force) gridDrawn = false;
  if (!gPreferences.showMoveShadow && !placementPhase && !gPreferences.showHexGrid) return false;
  if (!canvas.background || !canvas.cleanGrid) return false;
  bool drawn = false;
  if (gPreferences.showMoveShadow || placementPhase) {
    const bool same = std::equal(std::begin(shadowMarks), std::end(shadowMarks), std::begin(canvas.shownShadowMarks)) &&
                      shownFor == active;
    if (force || !same) {
      for (int hex = 0; hex < kBattleHexes; ++hex) {
        // Only hexes painted or marked last time need cleaning; a forced call cleans them all.
        if (!canvas.shownShadowMarks[hex] && !force) continue;
        const combatHex& cell = hexes[hex];
        // The hex's place within the clean copy. The destination adds the grid's corner back to
        // the same clamped value, so source and target stay aligned even for a hex left of or
        // above the grid.
        const int sx = std::max(0, cell.left - kGridLeft);
        const int sy = std::max(0, cell.top - kGridTop);
        canvas.cleanGrid->DrawToBitmap(sx, sy, kHexPictureWidth, kHexPictureHeight, *canvas.background, kGridLeft + sx,
                                       kGridTop + sy, false);
      }
      for (int hex = 0; hex < kBattleHexes; ++hex) {
        if (shadowMarks[hex] != 3 || !canvas.shadowPicture) continue;
        canvas.shadowPicture->DrawToBitmap16(0, 0, kHexPictureWidth, kHexPictureHeight, *canvas.background,
                                             hexes[hex].left, hexes[hex].top, true);
        drawn = true;
      }
      // Taking a shadow away changes the picture too, even when no hex is darkened in its stead.
      drawn = drawn || !same;
    }
  }
  // Cleaning the hexes above wiped their grid lines as well, so the grid is laid again after each
  // change of the shadow, not just once.
  if (gPreferences.showHexGrid && canvas.gridPicture && (!gridDrawn || drawn)) {
    for (int hex = 0; hex < kBattleHexes; ++hex) {
      if (IsEdgeColumnHex(hex)) continue;
      canvas.gridPicture->DrawToBitmap16(0, 0, kHexPictureWidth, kHexPictureHeight, *canvas.background, hexes[hex].left,
                                         hexes[hex].top, true);
    }
    gridDrawn = true;
    drawn = true;
  }
  std::copy(std::begin(shadowMarks), std::end(shadowMarks), std::begin(canvas.shownShadowMarks));
  shownFor = active;
  return drawn;
}

// --- The shade under the pointer ---

void combatManager::ShadeHoveredHexes(int key, const std::vector<int>& hexList) {
  battleDrawing& canvas = Drawn();
  if (!gPreferences.showCursorShadow || battleOver || !windowReady) return;
  hoverShade& kept = shade();
  // Calls are told apart by the key alone: a different hex list under the same key is not noticed.
  if (key == kept.lastKey) return;
  Bitmap16Bit* screen = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
  if (!screen || !canvas.hoverSave) return;
  // Starts inside out, so the first hex added sets all four edges, and a rectangle with no hexes
  // can be told at the end.
  int rect[4] = {BattlefieldWidth() - 1, kFieldBottom, 0, 0};
  auto grow = [&rect](const combatHex& cell) {
    rect[0] = std::min<int>(rect[0], cell.left);
    rect[1] = std::min<int>(rect[1], cell.top);
    rect[2] = std::max<int>(rect[2], cell.left + kHexPictureWidth - 1);
    rect[3] = std::max<int>(rect[3], std::min(kFieldBottom, cell.top + kHexPictureHeight - 1));
  };
  // The old shade must be lifted before new hexes are saved. Where both lists share a hex, the
  // save would otherwise hold darkened pixels and put them back later as background.
  for (int hex : kept.hexes) {
    const int slot = kept.slots[hex];
    if (slot < 0) continue;
    const combatHex& cell = hexes[hex];
    canvas.hoverSave->DrawToBitmap(slot * kHexPictureWidth, 0, kHexPictureWidth, hexSlotHeight(cell),
                                   *canvas.background, cell.left, cell.top, false);
    kept.slots[hex] = -1;
    grow(cell);
  }
  kept.hexes.clear();
  bool used[kHoverSlots] = {};
  for (int hex : hexList) {
    // The save has room for nineteen hexes; a longer list shades the first.
    if (static_cast<int>(kept.hexes.size()) >= kHoverSlots) break;
    // A hex that already has a slot is a repeat in the list; darkening it twice would save its
    // shaded picture.
    if (!IsValidHex(hex) || kept.slots[hex] >= 0) continue;
    // The size test above keeps at least one slot free, so the search cannot run off the end.
    const int slot = static_cast<int>(std::find(std::begin(used), std::end(used), false) - std::begin(used));
    used[slot] = true;
    const combatHex& cell = hexes[hex];
    const int height = hexSlotHeight(cell);
    // Saved before the darkening below, as this copy is the only way back to the unshaded hex.
    canvas.background->DrawToBitmap(cell.left, cell.top, kHexPictureWidth, height, *canvas.hoverSave,
                                    slot * kHexPictureWidth, 0, false);
    kept.slots[hex] = slot;
    kept.hexes.push_back(hex);
    if (canvas.shadowPicture) {
      canvas.shadowPicture->DrawToBitmap16(0, 0, kHexPictureWidth, height, *canvas.background, cell.left, cell.top,
                                           true);
    }
    grow(cell);
  }
  kept.lastKey = key;
  // No hex was lifted or shaded, so the screen has nothing to change. The new key is already kept.
  if (rect[2] < rect[0]) return;
  std::copy(std::begin(rect), std::end(rect), canvas.redrawRect);
  canvas.partialRedraw = 1;
  DrawBattlefield(true, false, true, 0, true, false);
}

// While the battle is busy an unforced call leaves the present shade standing. A hex off the field
// or in an edge column removes it, under key -1.
void combatManager::ShadeHoveredHex(int hex, bool force) {
  if (!force && busy) return;
  if (!IsValidHex(hex) || IsEdgeColumnHex(hex)) {
    ShadeHoveredHexes(-1, {});
    return;
  }
  ShadeHoveredHexes(hex, {hex});
}

// --- Marks and rectangles ---

void combatManager::ClearRedrawMarks() {
  battleDrawing& canvas = Drawn();
  // The sizes in bytes serve as element counts, which holds only while each mark is a single byte.
  std::fill(&canvas.stackMarks[0][0], &canvas.stackMarks[0][0] + sizeof canvas.stackMarks, uint8_t{0});
  std::fill(&canvas.heroMarks[0][0], &canvas.heroMarks[0][0] + sizeof canvas.heroMarks, uint8_t{0});
  std::fill(std::begin(canvas.towerMarks), std::end(canvas.towerMarks), uint8_t{0});
  // The rectangle is turned inside out, so the first min and max set it. Left like this on a field
  // 800 wide, its width comes to 0 - 799 + 1 = -798, and DrawBattlefield skips the copy.
  canvas.redrawRect[0] = BattlefieldWidth() - 1;
  canvas.redrawRect[1] = (gScreenLayer.screenHeight > 0 ? gScreenLayer.screenHeight : 600) - 1;
  canvas.redrawRect[2] = 0;
  canvas.redrawRect[3] = 0;
}

namespace {

// Adds a figure's last drawn place (stackDrawnRect, heroDrawnRect).
void growRedrawRect(battleDrawing& canvas, const int32_t (&drawn)[4]) {
  // An all-zero place belongs to a figure that drew nothing. Otherwise the far edges lose one
  // pixel, from one past the end to inclusive: 10 to 20 becomes 10 to 19.
  if (drawn[0] >= drawn[2]) return;
  canvas.redrawRect[0] = std::min(canvas.redrawRect[0], drawn[0]);
  canvas.redrawRect[1] = std::min(canvas.redrawRect[1], drawn[1]);
  canvas.redrawRect[2] = std::max(canvas.redrawRect[2], drawn[2] - 1);
  canvas.redrawRect[3] = std::max(canvas.redrawRect[3], drawn[3] - 1);
}

}  // namespace

// Grows redrawRect over what the marked figures cover now and covered when last drawn, by running
// the drawing code with measureOnly set. It does not reset the rectangle first, which lets
// AnimateIdle gather old and new frames in two calls; ClearRedrawMarks must have run before the
// first.
void combatManager::CollectRedrawRect() {
  battleDrawing& canvas = Drawn();
  canvas.measureOnly = 1;
  canvas.collectRect = 1;
  for (int side = 0; side < kCombatSides; ++side) {
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      combatStack& stack = stacks[side][i];
      if (!canvas.stackMarks[side][i] || stack.creatureType < 0 || !IsValidHex(stack.hex)) continue;
      stack.Draw(hexes[stack.hex].x, hexes[stack.hex].y, false);
      growRedrawRect(canvas, canvas.stackDrawnRect[side][i]);
    }
    if (canvas.heroMarks[side][0] || canvas.heroMarks[side][1]) {
      drawHero(*this, canvas, side);
      growRedrawRect(canvas, canvas.heroDrawnRect[side]);
    }
  }
  // Obstacles that animate are drawn again at every step.
  for (const obstacleEntry& entry : obstacles) {
    // The obstacle's own background flag is passed, because DrawObstacleAt ignores an obstacle
    // asked for in the other pass.
    if (entry.sprite && entry.sprite->FrameCount(0) > 1 && entry.kind) DrawObstacleAt(entry.hex, entry.kind->background != 0);
  }
  for (int tower = 0; tower < kArrowTowers; ++tower) {
    if (canvas.towerMarks[tower]) drawTowerArcher(*this, canvas, tower);
  }
  // Both modes must end here: with measureOnly left on, ClipItem would refuse every later drawing.
  canvas.measureOnly = 0;
  canvas.collectRect = 0;
  canvas.redrawRect[0] = std::max(canvas.redrawRect[0], 0);
  canvas.redrawRect[1] = std::max(canvas.redrawRect[1], 0);
  canvas.redrawRect[2] = std::min(canvas.redrawRect[2], BattlefieldWidth() - 1);
  canvas.redrawRect[3] = std::min(canvas.redrawRect[3], kFieldBottom);
}

void combatManager::ShowBattlefield() {
  if (!windowReady || !gWindowManager) return;
  gWindowManager->UpdateScreenRect(0, 0, BattlefieldWidth(), kFieldBottom + 1);
}

// --- Painting ---

namespace {

// Draws or measures the side's flag and figure, depending on the mode canvas is in. The flag
// stands at a fixed place and is drawn outside drawFigure, so heroDrawnRect holds the figure
// alone.
void drawHero(const combatManager& battle, battleDrawing& canvas, int side) {
  const heroFigure& figure = canvas.heroDrawing[side];
  if (!battle.heroes[side]) return;
  const bool mirror = side == 1;
  if (figure.flagSprite) {
    const int frames = figure.flagSprite->FrameCount(0);
    if (frames > 0)
      DrawSpriteClipped(canvas, figure.flagSprite, 0, canvas.animationTick % frames, kHeroFlagX[side], kHeroFlagY,
                        false);
  }
  if (figure.sprite) {
    drawFigure(canvas, canvas.heroDrawnRect[side], [&] {
      DrawSpriteClipped(canvas, figure.sprite, figure.poseState, figure.poseFrame, kHeroFigureX[side], kHeroFigureY,
                        mirror);
    });
  }
}

}  // namespace

// Paints the field back to front into the back buffer, then waits and shows it if asked. With
// marks the rectangle is collected here from the marked figures; with partial the caller has set
// redrawRect and partialRedraw; with neither, and no partialRedraw pending, the whole field is
// painted. It returns at once before the window is ready or after the battle is over.
void combatManager::DrawBattlefield(bool update, bool marks, bool partial, int delay, bool redrawBackground,
                                    bool wait) {
  battleDrawing& canvas = Drawn();
  if (!windowReady || battleOver) return;
  Bitmap16Bit* screen = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
  if (!screen) return;
  if (marks) {
    CollectRedrawRect();
    canvas.partialRedraw = 1;
  }
  if (redrawBackground) {
    // ComposeBackground copies the whole field to the screen itself, so no copy follows it.
    if (!canvas.backgroundComposed) {
      ComposeBackground();
    } else if (marks || partial || canvas.partialRedraw) {
      // Only the rectangle gets its background back, which is why ClipItem trims partial drawing
      // to the same rectangle: translucent pixels outside it would be laid on twice.
      const int w = canvas.redrawRect[2] - canvas.redrawRect[0] + 1;
      const int h = canvas.redrawRect[3] - canvas.redrawRect[1] + 1;
      if (w > 0 && h > 0) {
        canvas.background->DrawToBitmap(canvas.redrawRect[0], canvas.redrawRect[1], w, h, *screen, canvas.redrawRect[0],
                                        canvas.redrawRect[1], false);
      }
    } else {
      canvas.background->DrawToBitmap(0, 0, BattlefieldWidth(), kFieldBottom + 1, *screen, 0, 0, false);
    }
  }
  for (int row = 0; row < kBattleRows; ++row) {
    // Background obstacles of all rows go first, so a stack in an upper row is not covered by one
    // lying in a lower row.
    for (int column = 1; column < kBattleColumns - 1; ++column) DrawObstacleAt(HexFromColumnRow(column, row), true);
  }
  const bool siege = fortLevel > 0 && town;
  if (siege) drawSiegePiece(*this, canvas, kPieceWallTop);
  for (int side = 0; side < kCombatSides; ++side) drawHero(*this, canvas, side);
  if (siege) drawSiegePiecesAt(*this, canvas, kDrawKeyBeforeRows, 1);
  for (int row = 0; row < kBattleRows; ++row) {
    // In a siege the lower rows are painted from the right, so that the
    // walls' slices cover what stands left of them.
    const int direction = siege && row > kDrawbridgeRow ? -1 : 1;
    // A bridge that is not raised is painted before its row, so the stacks of that row stand over
    // it.
    if (siege && row == kDrawbridgeRow && gateState != kGateRaised) {
      drawSiegePiece(*this, canvas, kPieceDrawbridge, gateState);
    }
    // The whole row is painted pass by pass, so a stack with a higher drawState lies over its
    // neighbours on both sides, whichever way the row is walked.
    for (int layer = 0; layer < kLayers; ++layer) {
      for (int step = 0; step < kBattleColumns; ++step) {
        const int column = direction > 0 ? step : kBattleColumns - 1 - step;
        const int hex = HexFromColumnRow(column, row);
        const combatHex& cell = hexes[hex];
        if (layer == 0 && siege) drawSiegePiecesAt(*this, canvas, hex, direction);
        if (layer == 1) {
          for (int k = 0; k < cell.corpseCount && k < combatHex::kMaxCorpses; ++k) {
            combatStack* corpse = cell.GetCorpseStack(k);
            if (corpse && cell.corpseCell[k] == 0) corpse->Draw(cell.x, cell.y, false);
          }
        }
        if (layer == 2) DrawObstacleAt(hex, false);
        combatStack* stack = cell.GetStack();
        // A stack is drawn from its main hex only, so one that also fills a second hex is not
        // painted twice.
        if (!stack || stack->hex != hex || stack->ShownFigure().drawState != layer) continue;
        drawFigure(canvas, canvas.stackDrawnRect[stack->side][stack->index],
                   [&] { stack->Draw(cell.x, cell.y, false); });
        // Stacks in the last pass, 7, get no water drawn over them.
        if (layer != kLayers - 1) coverStackInMoat(*this, canvas, *stack, row);
      }
    }
    if (siege && row == kDrawbridgeRow && gateState == kGateLoweredState) {
      drawSiegePiece(*this, canvas, kPieceDrawbridgeCover, 1);
    }
    PumpIdle();
  }
  if (siege) drawSiegePiecesAt(*this, canvas, kDrawKeyAfterRows, -1);
  if (combatWindow) {
    // The chat lines and pop-ups are put back before the screen is updated, since the field has
    // just been painted over them.
    combatWindow->RefreshChatDisplay(false);
    // The pop-ups shown stay over the battlefield drawn again.
    for (TCombatHeroSubWindow* popup : combatWindow->heroPopups) {
      if (popup && popup->IsShown()) popup->Redraw(false);
    }
    for (TCombatCreatureSubWindow* popup : combatWindow->creaturePopups) {
      if (popup && popup->IsShown()) popup->Redraw(false);
    }
  }
  if (wait) {
    // nextFrameTime is when the next frame may show. With it at 1040, a scaled delay of 50 and now
    // at 1000, the wait ends at 1040 and the next frame is due at 1090. Had now been 1100, it
    // would move by 60 to 1100, so lost time is dropped and not made up by a burst of frames.
    const int now = GetTickCount();
    const int factorDelay = static_cast<int>(delay * CombatSpeedFactor(gPreferences.combatSpeed));
    WaitUntilTick(canvas.nextFrameTime);
    canvas.nextFrameTime += std::max(now - canvas.nextFrameTime, factorDelay);
  }
  if (update) {
    if (marks || partial) {
      const int w = canvas.redrawRect[2] - canvas.redrawRect[0] + 1;
      const int h = canvas.redrawRect[3] - canvas.redrawRect[1] + 1;
      if (w > 0 && h > 0 && gWindowManager)
        gWindowManager->UpdateScreenRect(canvas.redrawRect[0], canvas.redrawRect[1], w, h);
    } else {
      ShowBattlefield();
    }
  }
  // Left set, this would trim the next full redraw to a stale rectangle.
  if (marks || partial) canvas.partialRedraw = 0;
}

namespace {

// After the stack of the row is drawn: the moat's strip over it where it
// stands in the moat, then its count box again.
void coverStackInMoat(const combatManager& battle, battleDrawing& canvas, combatStack& stack, int row) {
  // On the drawbridge's row the water covers a stack only while the bridge is raised; otherwise
  // the stack stands on the bridge.
  if (!battle.hasMoat || (row == kDrawbridgeRow && battle.gateState != kGateRaised)) return;
  // The water's strip in front of a stack standing in the moat.
  if (const Bitmap816* moat = canvas.piecePictures[kMoatPiece][0]) {
    const int cells[2] = {stack.hex, stack.GetSecondHex()};
    const int cellCount = stack.TestFlags(kStackTwoHex) ? 2 : 1;
    for (int c = 0; c < cellCount; ++c) {
      const int cell = cells[c];
      if (!IsValidHex(cell)) continue;
      // Each row has one moat hex, and a second where there is an outer moat. Both hexes of a wide
      // stack are tested, so it may have its feet in the water on one side only.
      if (cell != gMoatHexByRow[row] && !(battle.hasOuterMoat && cell == gOuterMoatHexByRow[row])) continue;
      const combatHex& under = battle.hexes[cell];
      DrawPictureClipped(canvas, moat, under.left, under.top + kMoatStripTop, kMoatStripWidth, kMoatStripHeight,
                         under.left, under.top + kMoatStripTop);
    }
  }
  // The count box stays on top of the water.
  stack.Draw(battle.hexes[stack.hex].x, battle.hexes[stack.hex].y, true);
}

}  // namespace

void combatManager::DrawObstacleAt(int hex, bool backgroundPass) {
  const obstacleEntry* entry = GetHexObstacle(hex);
  // GetHexObstacle may answer for a hex other than the obstacle's anchor; only the anchor draws,
  // so the picture appears once.
  if (!entry || !entry->sprite || entry->hex != hex || !IsObstacleVisible(*entry)) return;
  const bool background = entry->kind && entry->kind->background;
  if (background != backgroundPass) return;
  const int frames = entry->sprite->FrameCount(0);
  if (frames <= 0) return;
  // A tall obstacle rises a row's height above its anchor for each row
  // its anchor must keep from the top.
  const int minimumRow = entry->kind ? entry->kind->minimumRow : 1;
  // The picture's top is the hex's top less minimumRow - 1 row heights: an obstacle with
  // minimumRow 1 starts level with its hex, one with 3 starts two rows higher.
  const combatHex& cell = hexes[hex];
  DrawSpriteClipped(Drawn(), entry->sprite, 0, Drawn().animationTick % frames, cell.left,
                    cell.top - kObstacleRowHeight * minimumRow + kObstacleRowHeight, false);
}

bool combatManager::IsObstacleVisible(const obstacleEntry& entry) const {
  if (entry.revealed) return true;
  // A hidden trap shows only to its owner's human at this machine, or,
  // while a computer or a distant player controls the active stack, to the
  // owner's opponent here.
  const int side = std::clamp(controllingSide, 0, kCombatSides - 1);
  // With side 0 in control, its own trap shows if side 0 is a local human, and side 1's trap shows
  // if side 0 is not. Between two local humans the waiting side's trap therefore stays hidden. The
  // clamp above makes a controllingSide outside 0 and 1 count as the nearer side.
  if (entry.ownerSide == side) return isLocalHuman[side] != 0;
  if (entry.ownerSide == 1 - side) return !isLocalHuman[side];
  return false;
}

// --- The siege's pieces ---

namespace {

// The pieces of the battle's town type (null without a town).
const siegePiece* townPieces(const combatManager& battle) {
  if (!battle.town) return nullptr;
  return gSiegePieces[std::clamp<int>(battle.town->type, 0, kSiegeTownTypes - 1)];
}

// The siege piece whole at its place, in its picture state (or the one
// given).
void drawSiegePiece(const combatManager& battle, battleDrawing& canvas, int piece, int state) {
  const siegePiece* pieces = townPieces(battle);
  if (!pieces || piece < 0 || piece >= kSiegePieces) return;
  // A negative argument, the default, asks for the piece's present state. That may be negative as
  // well, or past the pictures, and then nothing is drawn.
  if (state < 0) state = battle.wallPictureState[piece];
  if (state < 0 || state >= kSiegePiecePictures) return;
  const Bitmap816* picture = canvas.piecePictures[piece][state];
  if (!picture) return;
  DrawPictureClipped(canvas, picture, 0, 0, picture->GetWidth(), picture->GetHeight(), pieces[piece].x,
                     pieces[piece].y);
}

// The tower's archer standing on its cover.
void drawTowerArcher(const combatManager& battle, battleDrawing& canvas, int tower) {
  if (tower < 0 || tower >= kArrowTowers) return;
  const archerFigure& archer = canvas.archers[tower];
  if (!archer.sprite) return;
  const int creature = battle.towers[tower].creatureType;
  const creatureTraits* traits = GetCreatureTraits(creature);
  const bool twoHex = traits && (traits->flags & kCreatureTwoHexes);
  int x = 0;
  bool mirror = false;
  // Unmirrored, the point 196 pixels from the sprite's left edge falls on archer.x; mirrored, the
  // point 196 pixels from its right edge does. For a sprite 450 wide, x is archer.x - 196 or
  // archer.x - 254. The corrections for wide and shifted creatures change sign with the mirroring.
  if (archer.facing == 0) {
    x = archer.x - archer.sprite->GetWidth() + kArcherOffsetX + (twoHex ? kHexWidth : 0) -
        (creature == kArcherShiftedCreature ? kArcherShift : 0);
    mirror = true;
  } else {
    x = archer.x - kArcherOffsetX - (twoHex ? kHexWidth : 0) +
        (creature == kArcherShiftedCreature ? kArcherShift : 0);
  }
  DrawSpriteClipped(canvas, archer.sprite, archer.animGroup, archer.animFrame, x, archer.y - kArcherOffsetY, mirror);
}

// The pieces (or their slices) painted at the draw key, with the
// direction (+1, -1) the key's row is painted in.
void drawSiegePiecesAt(const combatManager& battle, battleDrawing& canvas, int key, int direction) {
  // Called with each hex in a siege, and with the two special keys before and after the rows. A
  // piece is painted when the key is its own, or when one of its slices belongs to that hex.
  const siegePiece* pieces = townPieces(battle);
  if (!pieces) return;
  for (int piece = 0; piece < kSiegePieces; ++piece) {
    const siegePiece& at = pieces[piece];
    if (at.drawKey == kDrawKeyNone) continue;
    const int state = battle.wallPictureState[piece];
    // A piece without a picture is passed over whole, and an archer behind it is not drawn either.
    if (state < 0 || state >= kSiegePiecePictures) continue;
    const Bitmap816* picture = canvas.piecePictures[piece][state];
    if (!picture) continue;
    const bool wall = piece >= 6 && piece <= 12 && piece != kPieceGate;
    if (!wall) {
      if (key != at.drawKey) continue;
      // The archer goes first, so that the tower's cover is painted over it.
      for (int tower = 0; tower < kArrowTowers; ++tower) {
        if (kSiegeTowerCovers[tower] == piece) drawTowerArcher(battle, canvas, tower);
      }
      DrawPictureClipped(canvas, picture, 0, 0, picture->GetWidth(), picture->GetHeight(), at.x, at.y);
      continue;
    }
    // A wall piece is painted in three slices around its hex, each with
    // the row it belongs to, so stacks beside and on the wall overlap it
    // as they stand.
    const int c = at.drawKey;
    if (!IsValidHex(c)) continue;
    const int odd = IsOddRow(RowOfHex(c)) ? 1 : 0;
    const int hx = battle.hexes[c].left;
    const int px = at.x;
    const int pw = picture->GetWidth();
    const int ph = picture->GetHeight();
    // With direction 1 and an even row the left slice belongs to the hex one row below, the right
    // slice to the one a row above and a column right; direction -1 swaps the rows. In an odd row
    // both keys move one column left. In row 0 the left slice goes with the piece's own hex.
    const int leftKey = RowOfHex(c) == 0 ? c : c + kBattleColumns * direction - odd;
    const int rightKey = c - kBattleColumns * direction + 1 - odd;
    // Suppose hexes are 44 wide, the picture is 90 wide at x 100 and the hex starts at 120. The
    // left slice takes columns 0 to 19, the middle one 20 to 63 and the right one 64 to 89, so the
    // three meet without a gap.
    if (key == leftKey && hx > px) DrawPictureClipped(canvas, picture, 0, 0, hx - px, ph, px, at.y);
    if (key == rightKey && hx + kHexWidth - px < pw) {
      const int from = std::max(0, hx + kHexWidth - px);
      DrawPictureClipped(canvas, picture, from, 0, pw - from, ph, px + from, at.y);
    }
    if (key == c) {
      const int from = std::max(0, hx - px);
      // A picture that starts inside the hex has no left slice, and its middle is shorter: at x
      // 130 with the hex at 120 it is 120 - 130 + 44 = 34 columns wide, and the right slice begins
      // at column 34.
      const int width = std::min(hx < px ? hx - px + kHexWidth : kHexWidth, pw - from);
      if (width > 0) DrawPictureClipped(canvas, picture, from, 0, width, ph, std::max(hx, px), at.y);
    }
  }
}

}  // namespace

// --- Idle animations ---

void combatManager::AnimateIdle() {
  // One idle step, in a fixed order: mark what may move, measure it in its old frames, advance the
  // frames, then redraw. It does nothing while the battle is busy, so other animations do not have
  // their marks cleared under them.
  battleDrawing& canvas = Drawn();
  if (!windowReady || battleOver || busy) return;
  ClearRedrawMarks();
  const int now = GetTickCount();
  for (int side = 0; side < kCombatSides; ++side) {
    heroFigure& figure = canvas.heroDrawing[side];
    if (!heroes[side]) continue;
    // Set at each step because the flag follows animationTick, even while the hero's figure stands
    // still.
    canvas.heroMarks[side][1] = 1;
    // The poses asked for this round play once each, and only while a
    // human at this machine controls the active stack.
    int requested = 0;
    // At most one request starts per step, and only from the standing pose. If both are set, group
    // 2 plays first and the other request waits until the figure stands again; when no local human
    // is in control, both are dropped.
    for (int request = 0; request < kHeroPoseRequests; ++request) {
      if (!roundFlags[request][side]) continue;
      if (!isLocalHuman[std::clamp(controllingSide, 0, kCombatSides - 1)]) {
        roundFlags[request][side] = 0;
      } else if (!requested && figure.poseState == 0) {
        roundFlags[request][side] = 0;
        requested = kHeroPoseGroups[request];
      }
    }
    if (requested && figure.sprite && figure.sprite->FrameCount(requested) > 0) {
      figure.poseState = requested;
      figure.poseFrame = 0;
      canvas.heroMarks[side][0] = 1;
    } else if (figure.poseState == 0 && now - figure.nextIdleTime >= kHeroIdleMs && figure.sprite &&
        figure.sprite->FrameCount(1) > 0) {
      figure.poseState = 1;
      figure.poseFrame = 0;
      canvas.heroMarks[side][0] = 1;
    } else if (figure.poseState != 0) {
      // The pose runs one frame a step. After its last frame the hero stands again, and the 4500
      // ms until the next idle pose count from that moment. Without a sprite the frame count is
      // taken as 0, which ends the pose at once.
      canvas.heroMarks[side][0] = 1;
      if (++figure.poseFrame >= (figure.sprite ? figure.sprite->FrameCount(figure.poseState) : 0)) {
        figure.poseState = 0;
        figure.poseFrame = 0;
        figure.nextIdleTime = now;
      }
    }
  }
  for (int side = 0; side < kCombatSides; ++side) {
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      combatStack& stack = stacks[side][i];
      if (!stack.IsInBattle() || stack.IsDisabled() || !stack.sprite) continue;
      const bool fidgets = stack.sprite->FrameCount(kFidgetGroup) > 0;
      // The active stack and highlighted ones are redrawn at each step, even if their sprite has
      // no fidget frames.
      if (canvas.figures[side][i].highlighted || (side == activeSide && i == activeStackIndex)) MarkStack(side, i);
      if (!fidgets) continue;
      // A stack is also marked while it fidgets or when its next fidget is due. One with time0 at
      // zero is not marked by this test while it stands.
      const int group = canvas.figures[side][i].animGroup;
      if (group == kFidgetGroup || (group == kGroupStanding && stack.animation.time0 > 0 &&
                                              TickReached(now, canvas.stackIdleTime[side][i]))) {
        MarkStack(side, i);
      }
    }
  }
  // This must come before the frames advance: a fidget frame may reach further than the next one,
  // and its outer pixels would be left on the screen.
  CollectRedrawRect();
  for (int side = 0; side < kCombatSides; ++side) {
    for (int i = 0; i < kCreatureStacksPerSide; ++i) {
      combatStack& stack = stacks[side][i];
      stackFigure& figure = canvas.figures[side][i];
      // A highlighted stack is redrawn but keeps its frame, so the fidget does not disturb its
      // highlight.
      if (!canvas.stackMarks[side][i] || !stack.sprite || figure.highlighted) continue;
      if (figure.animGroup == kGroupStanding) {
        if (stack.sprite->FrameCount(kFidgetGroup) > 0 && TickReached(now, canvas.stackIdleTime[side][i])) {
          figure.animGroup = kFidgetGroup;
          figure.animFrame = 0;
        }
        continue;
      }
      if (figure.animGroup != kFidgetGroup) continue;
      // With a time0 above zero, a draw of 8 or more moves two frames on and a lower one a single
      // frame, so stacks of one creature drift out of step. A time0 of zero moves one frame.
      int step = 1;
      if (stack.animation.time0 > 0 && LocalRandomInRange(0, 100) > 7) step = 2;
      figure.animFrame += step;
      if (figure.animFrame >= stack.sprite->FrameCount(kFidgetGroup)) {
        figure.animGroup = kGroupStanding;
        figure.animFrame = 0;
        // The next fidget falls between half an interval and one and a half from now: for 1000,
        // between 500 and 1500 ms. The minimum of 1 stands in for a zero or negative time0.
        const int interval = std::max(1, stack.animation.time0);
        canvas.stackIdleTime[side][i] = now + interval / 2 + LocalRandomInRange(0, interval);
      }
    }
  }
  // Flags and obstacles take their frame from this count, so it moves after the first measuring
  // and before the redraw, which measures them in their new frames.
  ++canvas.animationTick;
  // Stacks of one creature share their sprite: each palette turns once.
  std::vector<CSprite*> rotated;
  for (auto& side : stacks) {
    for (combatStack& stack : side) {
      if (!stack.sprite || std::find(rotated.begin(), rotated.end(), stack.sprite) != rotated.end()) continue;
      rotated.push_back(stack.sprite);
      stack.sprite->RotatePalette(kPaletteCycleA, kPaletteCycleA + kPaletteCycleLength - 1, 1);
      stack.sprite->RotatePalette(kPaletteCycleB, kPaletteCycleB + kPaletteCycleLength - 1, 1);
    }
  }
  // The marks are collected again: the rectangle covers the stacks' old
  // and new frames.
  DrawBattlefield(true, true, false, 0, true, false);
}
