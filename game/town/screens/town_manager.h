// The town manager: the manager that runs the town screen in place of the
// adventure map while the player is in one of its towns, with the screen's
// buildings, panel, town list and army rows.
#pragma once

#include "game/shell/base_manager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTownNetMsgHandler;
class CNetMsgHandler;
class TResourceDisplay;
class TTownScreenWindow;
class armyStrip;
class bitmapBorder;
class heroWindow;
class townBuildingView;
class CSprite;
struct town;

// The pending action: nothing.
inline constexpr int kNoArmyAction = -2;
// The selected slot: none.
inline constexpr int kNoSlot = -2;
// What the animation waits between frames.
inline constexpr uint32_t kTownAnimationMs = 150;
inline constexpr int kTownViewSlots = 44;
// The army action that swaps the garrison and visiting heroes.
inline constexpr int kSwapHeroesAction = 9;

class townManager : public baseManager {
 public:
  townManager();
  ~townManager() override;

  int Open(int argument) override;
  void Close() override;
  int Main(uiEvent* event) override;

  // Shows another town of the player (the manager stays open).
  void SwitchTown(bool fade);
  void SetupTownView(bool fade);
  void Redraw();
  void DrawBuildings(bool copy, bool advance, bool clickMap);
  void UpdateInfoIcons();
  // The status text for the item under the pointer (the event's item id).
  void ShowStatus(const uiEvent* event);
  void ShowStatusText();
  void AddEntryBuildings();
  void SetupArmyStrips();
  void ReleaseTownView();
  void ClearArmySelection();
  // Action 0-9 of the army rows on the selected and target places (9
  // swaps the heroes).
  void DoArmyAction(int action);
  void ReleaseArmyStrips();
  // Ends the screen from inside Main: the modal result 30720 and the
  // manager-control event; answers 2.
  int EndTownScreen(uiEvent* event);
  void OpenSkeletonTransformer();

  town* currentTown = nullptr;
  bitmapBorder* background = nullptr;
  CSprite* dwellingSprites[7] = {};
  townBuildingView* buildingViews[kTownViewSlots] = {};
  int buildingViewCount = 0;
  int buildingViewType = -1;
  TTownScreenWindow* window = nullptr;
  armyStrip* topStrip = nullptr;
  armyStrip* bottomStrip = nullptr;
  armyStrip* hoveredStrip = nullptr;
  int hoveredSlot = -1;
  armyStrip* selectedStrip = nullptr;
  int selectedSlot = -1;
  armyStrip* targetStrip = nullptr;
  int targetSlot = -1;
  TResourceDisplay* resourceBar = nullptr;
  TResourceDisplay* dialogResourceBar = nullptr;
  std::string statusText;
  int lastHoveredItem = -1;
  int lastHoveredModifiers = -1;
  int pendingAction = -1;
  uint64_t affordableMask = 0;
  uint64_t buildableNowMask = 0;
  CTownNetMsgHandler* messageHandler = nullptr;
  CNetMsgHandler* previousHandler = nullptr;
  int chosenBuilding = -1;
  heroWindow* openDialog = nullptr;
  int splitMode = 0;
  uint8_t shownDwellings[7] = {};

 private:
  // A widget pressed (left) or help asked (right) on item m.
  void PressItem(int item, bool right);
  void PressBuilding(int building);
  void BuildingHelp(int building);
  // Shows the building's description in a requester of that style.
  void ShowDescription(int building, int style);
  // The item under a pointer: a building's hot spot is replaced by what
  // the click map holds there.
  int ItemAt(int itemId, int px, int py) const;
  void SelectListTown(int listIndex);
  // A left press on no building: the pending army action.
  void DoPendingArmyAction();
  // Recruiting at a horde building or dwelling, and its creature's pop-up.
  void RecruitAt(int building);
  void RecruitHelpAt(int building);
  // A right press on the army rows: the heroes' quick views and the
  // creature views.
  void ArmyHelp(int item);
  // The status texts of the buildings.
  std::string BuildingStatus(int building) const;
};

extern townManager* gTownManager;
// The hovered building (-1 none), the town's place in the viewing player's
// list and the time of the next animation frame.
extern int gTownHoveredBuilding;
extern int gTownListPosition;
extern uint32_t gTownNextAnimation;
// Set while the adventure map enters a town.
extern int gEnteringTown;
// Set by the chat line's command: every building of the type is built on
// entry. Cleared for each new game.
extern int gBuildEverything;

// Enters the town (by id) from the adventure map and returns when the
// player leaves it; a visiting hero of the viewing player then becomes the
// map's current hero.
void OpenTownScreen(int townId);
