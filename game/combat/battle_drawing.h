// What a shown battle keeps for drawing the battlefield, apart from the
// battle's rules: the composed background, the clean grid and the hover
// save, the pictures of the grid, shadows, count boxes and siege pieces,
// the hero figures, the towers' archers, the stacks' figures and their
// reactions to an exchange, the current effect, the highlights, the redraw
// marks and rectangles, where each figure was last drawn, the animations'
// times and the attack pointer. The shown battle's view owns it; the combat
// manager's drawing reaches it through combatManager::Drawn().
#pragma once

#include "game/combat/battle_sizes.h"
#include "game/pathfind/hex_grid.h"

#include <cstdint>

class Bitmap16Bit;
class Bitmap816;
class CSprite;

// What the drawing code keeps per side about the hero figure.
struct heroFigure {
  int32_t animation[2] = {};
  CSprite* sprite = nullptr;
  CSprite* flagSprite = nullptr;
  int32_t poseState = 0;
  int32_t poseFrame = 0;
  int32_t nextIdleTime = 0;
  int32_t nextFlagTime = 0;
};

// What the drawing code keeps per arrow tower about its archer: the
// archer's and the arrow's sprites (none in a hidden battle), the tower's
// point on the screen, the way it faces (0 left) and its pose.
struct archerFigure {
  CSprite* sprite = nullptr;
  CSprite* arrowSprite = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t facing = 0;
  int32_t animGroup = 2;
  int32_t animFrame = 0;
};

// The draw state of a stack standing in its hex (stackFigure::drawState).
inline constexpr int kDrawStanding = 4;

// What the drawing code keeps per stack about its figure: the tint of a
// spell's colour pulse (effectTint), the direction 0-7 of the step it walks
// (stepDirection), the count its box shows while an exchange is played out
// (shownCount; -1 the stack's count), whether the current effect is drawn
// over it (spellOverlay), the layer of its hex row it is drawn in
// (drawState), whether it is shown walking or flying (moving), whether it
// is outlined as an area spell's target (highlighted), and the group and
// frame of its sprite it shows (animGroup, animFrame). A stack reaches its
// own as combatStack::Figure().
struct stackFigure {
  float effectTint = 0;
  int32_t stepDirection = 0;
  int32_t shownCount = -1;
  uint8_t spellOverlay = 0;
  int32_t drawState = 4;
  uint8_t moving = 0;
  uint8_t highlighted = 0;
  int32_t animGroup = 2;
  int32_t animFrame = 0;
};

// What the drawing code keeps per stack while an exchange is played out:
// the stack was in a shooting pose as it began, the group it reacts with
// (255 none) and that group's frames still to play, and its reaction has
// run to its end.
struct reactionPose {
  uint8_t shootingPose = 0;
  uint8_t reactionGroup = 255;
  uint8_t reactionFrames = 0;
  int32_t animationDone = 0;
};

struct battleDrawing {
  // The three bitmaps are made for the screen's size (the background) at
  // once and kept for every battle.
  battleDrawing();
  ~battleDrawing();
  battleDrawing(const battleDrawing&) = delete;
  battleDrawing& operator=(const battleDrawing&) = delete;

  // A battle begins: the hero figures still, the active stack's outline
  // on (no stack yet), the pointer to be set afresh.
  void StartBattle();
  // The battle's screen opens: no move shadow drawn, the background to be
  // composed, no effect sprite held.
  void OpenField();
  // The active stack's outline is left off while the stack acts.
  void SetActiveOutline(bool on) { activeHighlightOn = on ? 1 : 0; }
  void ForgetActiveOutlineHex() { activeHighlightHex = -1; }
  // A stack leaving its hexes takes the hover outline with it.
  void DropHoverOutline() { hoverHighlightOn = 0; }
  // The pointer is set afresh at the next hover.
  void ForgetPointerKind() { cursorKind = -99; }
  // The background is composed again before the next frame.
  void Recompose() { backgroundComposed = 0; }
  void RestartAnimationClock() { animationTick = 0; }

  // The battlefield without figures, composed once per battle
  // (backgroundComposed), the grid's part of it without the shading, and
  // the hex pictures the hover shading covered.
  Bitmap16Bit* background = nullptr;
  Bitmap16Bit* cleanGrid = nullptr;
  Bitmap16Bit* hoverSave = nullptr;
  int32_t backgroundComposed = 0;
  Bitmap816* gridPicture = nullptr;
  Bitmap816* shadowPicture = nullptr;
  Bitmap816* countBoxPicture = nullptr;
  Bitmap816* piecePictures[kSiegePieces][kSiegePiecePictures] = {};
  heroFigure heroDrawing[kCombatSides];
  archerFigure archers[kArrowTowers];
  stackFigure figures[kCombatSides][kStacksPerSide];
  reactionPose reactions[kCombatSides][kStacksPerSide];
  // The effect shown over stacks (one sprite at a time) and its frame.
  CSprite* effectSprite = nullptr;
  int32_t effectIndex = -1;
  int32_t effectFrame = 0;
  // The outlines of the active stack and of the stack under the pointer.
  uint8_t activeHighlightOn = 0;
  int32_t activeHighlightHex = -1;
  uint8_t hoverHighlightOn = 0;
  int32_t hoverHighlightHex = -1;
  // The move shadow as drawn.
  uint8_t shownShadowMarks[kBattleHexes] = {};
  // A partial redraw: the things marked, the rectangle they cover
  // (collected while collectRect is set; measureOnly measures without
  // drawing).
  uint8_t collectRect = 0;
  int32_t partialRedraw = 0;
  int32_t measureOnly = 0;
  int32_t redrawRect[4] = {};
  uint8_t stackMarks[kCombatSides][kCreatureStacksPerSide] = {};
  uint8_t heroMarks[kCombatSides][2] = {};
  uint8_t towerMarks[kArrowTowers] = {};
  // Where each stack and hero figure was last drawn (left, top, and right
  // and bottom one past the edge; empty unless left < right): a partial
  // redraw restores that place too, so a figure that moved or changed its
  // frame leaves no copy behind. figureRect is the one being drawn.
  int32_t stackDrawnRect[kCombatSides][kCreatureStacksPerSide][4] = {};
  int32_t heroDrawnRect[kCombatSides][4] = {};
  int32_t* figureRect = nullptr;
  // How far (x, y) each stack is drawn from its hex: a clone sliding out
  // of its original's hex; none once it stands.
  int32_t stackSlide[kCombatSides][kStacksPerSide][2] = {};
  // The animations' clock: the siege pieces' frame, the next frame's time
  // and the idle animations' times.
  int32_t animationTick = 0;
  int32_t nextFrameTime = 0;
  int32_t idleAnimationTime[kCombatSides] = {};
  int32_t stackIdleTime[kCombatSides][kStacksPerSide] = {};
  // The pointer: the hover action it shows (-99 none yet), and the attack
  // pointer's frame for each of the twelve half-sectors around the target
  // with the last one set.
  int32_t cursorKind = -99;
  int32_t approachCursor[12] = {};
  int32_t lastApproachCursor = 0;
};

// The clipped drawing every battlefield item goes through: clips the item
// (x, y, width, height) to the battlefield, grows redrawRect while
// collecting and the figure's place while one is drawn, and answers
// whether to draw (with the clipped rectangle).
bool ClipItem(battleDrawing& canvas, int& x, int& y, int& width, int& height);
// Into the window manager's back buffer. With an outline colour (0 none)
// the frame's shadow is drawn too, and a non-zero colour draws its
// outline; -1 draws the picture alone.
void DrawSpriteClipped(battleDrawing& canvas, const CSprite* sprite, int group, int frame, int x, int y, bool mirror,
                       int outline = -1);
void DrawPictureClipped(battleDrawing& canvas, const Bitmap816* picture, int sx, int sy, int width, int height, int x,
                        int y);
// The effect's sprite, kept in effectSprite (one at a time); null for an
// effect outside the table.
CSprite* GetEffectSprite(battleDrawing& canvas, int effect);
