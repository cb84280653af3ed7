// The kingdom overview window: the full screen over the adventure map with
// four rows of the local player's heroes or towns, the mines of each
// resource, the daily gold income, the strip of the kingdom's other sites,
// the resource bar, a status line, the two mode tabs, the rows' slider and
// the exit button.
#pragma once

#include "game/popups/adv_popup.h"
#include "game/screens/kingdom_overview.h"

#include <string>
#include <vector>

class TResourceDisplay;
class game;
struct artifactEntry;
struct hero;
struct town;
class slider;
class widget;

// Item ids of the fixed widgets.
inline constexpr int kOverviewSlider = 10;
inline constexpr int kOverviewStripFirstButton = 12;
inline constexpr int kOverviewStripLastButton = 13;
inline constexpr int kOverviewStripUpButton = 15;
inline constexpr int kOverviewStripDownButton = 16;
inline constexpr int kOverviewMineCountFirst = 20;
inline constexpr int kOverviewIncome = 27;
inline constexpr int kOverviewGoldPanel = 28;
inline constexpr int kOverviewMineFirst = 29;
inline constexpr int kOverviewStatusBar = 36;
inline constexpr int kOverviewStatus = 37;
inline constexpr int kOverviewStripBack = 39;
inline constexpr int kOverviewStripFirst = 40;
inline constexpr int kOverviewHeroesTab = 195;
inline constexpr int kOverviewTownsTab = 196;
inline constexpr int kOverviewExit = 30720;

class TOverviewWindow : public CAdvPopup {
 public:
  explicit TOverviewWindow(game* shown = nullptr);
  ~TOverviewWindow() override;
  int HandleMessage(uiEvent* event) override;

  // The game whose kingdom is shown; the rows' slider (made with the
  // window) and the resource bar over it; the mode's headings; the item
  // whose status line is shown.
  game* world = nullptr;
  slider* rowSlider = nullptr;
  TResourceDisplay* resourceBar = nullptr;
  std::vector<widget*> headers;
  int statusItem = -1;
  // Each row's widgets, added to the window as they are made; removed and
  // deleted by ClearRows (at the latest when the window goes).
  std::vector<widget*> rowWidgets[kOverviewRows];

  void ClearRows();
};

// The overview of the local player's kingdom, run until its exit button,
// Enter or a click on a town's picture; gOverviewSelection then names the
// town chosen.
void ShowKingdomOverview(game& world);

// The mode set (the first row kept inside the count, the slider's
// positions, the tabs, the headings) and the rows built; redrawn when
// asked. Needs the overview open.
void SetOverviewMode(game& world, int mode, bool redraw);
// Every row's widgets made again from the records.
void BuildOverviewRows(game& world, bool redraw);
// Every row's widgets removed and deleted.
void ClearOverviewRows();
// A hero row's view (0, 1 or 2) chosen by its button, every row rebuilt.
void SetOverviewHeroView(game& world, int row, int view);
// The backpack of the hero of the row turned by one entry, when it holds
// more than eight, and its pictures redrawn.
void RotateOverviewBackpackForward(game& world, int row);
void RotateOverviewBackpackBack(game& world, int row);
void RedrawOverviewBackpack(game& world, int row);
// A primary skill as a row shows it: at most 99; below 1, 0 for attack and
// defence and 1 for power and knowledge.
int OverviewSkillShown(int skill, int value);
// Experience as a row shows it: "12k" above 9999.
std::string OverviewExperienceText(int experience);
// The dwellings a town row shows, in order: slot d (the upgraded d + 7
// where both stand).
std::vector<int> OverviewTownDwellings(const town& place);
// The slider's partner: its position is the first row.
void OnOverviewSlider(int position, heroWindow* owner);
// The seven strip pictures from the strip's first shown entry.
void ShowOverviewStrip();
// The strip moved (0 start, 1 up, 2 down, 3 end) and copied to the display.
void ScrollOverviewStrip(int command);
// The status line's text, drawn and copied.
void SetOverviewStatusText(heroWindow* window, const char* text);
// The status line for what lies under the pointer.
void ShowOverviewStatusHelp(heroWindow* window, int itemId);
// A press on the item (left or right): true when the overview is to close.
bool HandleOverviewClick(game& world, int itemId, bool right);
// A press on a row's item (200-999): what the tables of the rows open;
// true only for a town's picture, which chose that town. Nothing over a
// row that shows no entry.
bool HandleOverviewRowPress(game& world, int itemId, bool right);
// The status text over a row's item; false (the line unchanged) over a row
// that shows no entry or an item outside the rows.
bool OverviewRowStatusText(game& world, int itemId, std::string& text);
// The top-most row widget under the screen point; null when none.
widget* OverviewRowWidgetAt(int screenX, int screenY);
// An artifact's text as a requester (left: with OK; right: a pop-up);
// the spell book opens the hero's book; an empty entry does nothing.
void ShowOverviewArtifactInfo(hero& h, const artifactEntry& entry, bool right);
// The overview's window, slider and resource bar while it runs; null
// otherwise.
TOverviewWindow* OverviewWindow();
slider* OverviewSlider();
TResourceDisplay* OverviewResourceBar();
