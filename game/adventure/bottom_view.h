// The bottom-view status panels under the radar: the new day or week, a
// resource gained, a text message, the current hero, the current town,
// the kingdom, and the other players' turns with an hour-glass. The
// adventure manager chooses which one to install (bottom_view.cpp).
#pragma once

#include "game/adventure/adventure_map_window.h"

#include <string>

class iconWidget;
class textWidget;
struct hero;
struct town;

// The panel kinds (advManager::bottomPanelKind) and the requested modes.
enum : int {
  kBottomPanelNone = 0,
  kBottomPanelNewTurn = 1,
  kBottomPanelKingdom = 2,
  kBottomPanelHero = 3,
  kBottomPanelTown = 4,
  kBottomPanelEnemyTurn = 5,
  kBottomPanelResource = 6,
  kBottomPanelMessage = 7,
};
inline constexpr int kBottomModeDefault = 0;
inline constexpr int kBottomModeFrozen = 8;
// How long a timed mode lasts unless asked otherwise; the text message has
// no end (0 here).
int BottomViewDefaultDuration(int mode);

class TBottomViewNewTurn : public type_bottom_view_window {
 public:
  explicit TBottomViewNewTurn(heroWindow* parent);
  // Steps the sprite every 100 ms until its last frame.
  void Animate() override;

  iconWidget* sprite = nullptr;
  textWidget* text = nullptr;
  int frameDelay = 100;
  int frame = 0;
  int lastFrameTick = 0;
};

class TBottomViewResourceMessage : public type_bottom_view_window {
 public:
  // A type outside 0-6 shows the text alone.
  TBottomViewResourceMessage(heroWindow* parent, int type, int amount, const std::string& text);
};

class TBottomViewMessage : public type_bottom_view_window {
 public:
  TBottomViewMessage(heroWindow* parent, const std::string& text);
};

class TBottomViewHero : public type_bottom_view_window {
 public:
  TBottomViewHero(heroWindow* parent, const hero& shown);
};

class TBottomViewTown : public type_bottom_view_window {
 public:
  TBottomViewTown(heroWindow* parent, const town& shown);
};

class TBottomViewKingdom : public type_bottom_view_window {
 public:
  explicit TBottomViewKingdom(heroWindow* parent);
};

class TBottomViewEnemyTurn : public type_bottom_view_window {
 public:
  explicit TBottomViewEnemyTurn(heroWindow* parent);
  // At most every 50 ms: follows the current player (the crest; the glass
  // hidden for a human) and runs the glass up as a computer's heroes spend
  // their movement, the sand turning all the while.
  void Animate() override;

  // 0 for a player out of the game or human; else 1000 and the heroes'
  // movement of a full day.
  static int Budget(int playerIndex);
  // The glass frame that the movement left stands for.
  static int GlassTarget(int frames, int budget, int left);

  iconWidget* crest = nullptr;
  iconWidget* glass = nullptr;
  iconWidget* sand = nullptr;
  int lastFrameTick = 0;
  int budget[8] = {};
  int shownPlayer = -1;
  int sandFrame = 0;
  int frameDelay = 50;
  int glassFrame = 0;
};
