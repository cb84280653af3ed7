// The resource bar at the bottom of the adventure and kingdom screens: the
// seven resource amounts of the player being shown, each beside its
// clickable picture on the bar, and the calendar line.
//
// The window system sits below the game model, so the bar reads the
// players and the calendar through gResourceBarSource, which start-up
// fills (InstallResourceBarSource, game/startup/resource_bar_source.h).
#pragma once

#include "game/ui/sub_window.h"

#include <cstdint>

class bitmapBorder;
class border;
class heroWindow;
class textWidget;

inline constexpr int kResourceKinds = 7;

// Item ids of the bar's widgets.
enum : int {
  kResourceBarPicture = 1000,
  kResourceBarFirstAmount = 1001,  // 1001-1007
  kResourceBarCalendar = 1008,
  kResourceBarFirstPicture = 1009,  // 1009-1015: the clickable resource pictures
};
// The bar's place on its screen-sized window.
inline constexpr int kResourceBarY = 575;
inline constexpr int kResourceBarHeight = 22;
// General texts of the calendar line.
inline constexpr int kGeneralTextMonth = 63;
inline constexpr int kGeneralTextWeek = 64;
inline constexpr int kGeneralTextDay = 65;

// The bar's help texts are pairs of the adventure screen's help section:
// the pair's index there for an item of the bar (the amounts and the
// pictures share theirs; gold is the first), -1 for another item.
inline constexpr int kResourceBarHelpSection = 4;
int ResourceBarHelpIndex(int itemId);
// The pair of the item, null for another item or a missing row.
struct HelpTextPair;
const HelpTextPair* ResourceBarHelp(int itemId);

// What the bar reads of the game; a null member reads as "nothing".
struct ResourceBarSource {
  // The player this machine plays (the bar's colour when it is made).
  int (*localPlayer)() = nullptr;
  // The player whose resources are shown.
  int (*viewPlayer)() = nullptr;
  // The player's seven amounts in resource order; false when there is no
  // such player.
  bool (*amounts)(int player, int32_t amounts[kResourceKinds]) = nullptr;
  // The game's month, week and day; false without a game.
  bool (*date)(int* month, int* week, int* day) = nullptr;
};
extern ResourceBarSource gResourceBarSource;

class TResourceDisplay : public TSubWindow {
 public:
  // Builds the bar's widgets in the parent (the adventure or, with
  // kingdomStyle, the kingdom screen's layout) in the local player's colour.
  TResourceDisplay(heroWindow* parent, bool kingdomStyle);
  // Takes the widgets out of the parent and deletes them.
  ~TResourceDisplay() override;

  // The shown player's colour, amounts and the calendar line; with redraw,
  // redraws the bar (and copies it to the display with updateScreen).
  void Update(bool redraw, bool updateScreen);
  // Empty amounts, the calendar line still written; redrawn and copied to
  // the display.
  void Clear();

  bool kingdomStyle = false;
  textWidget* amountTexts[kResourceKinds] = {};
  border* resourcePictures[kResourceKinds] = {};
  bitmapBorder* bar = nullptr;
  textWidget* calendar = nullptr;

 private:
  void ColourBar(int player);
  void WriteCalendar();
};
