// The town manager: the manager that runs the town screen in place of the
// adventure map while the player is in one of its towns, with the screen's
// buildings, panel, town list and army rows.
#pragma once

#include "game/shell/base_manager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CNetMsgHandler;
class TResourceDisplay;
class TMageGuildWindow;
class TTownScreenWindow;
class THallWindow;
class armyStrip;
class bitmapBorder;
class heroWindow;
class townBuildingView;
class CSprite;
struct hero;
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
  void ReleaseArmyStrips();

  // --- The army rows (town screen and garrison windows) ---
  // The selection and target are forgotten, split mode ends, both strips
  // are shown afresh and the split button is shaded.
  void ClearArmySelection();
  // The pointer over a slot of the strip (modifier bits of the event;
  // dialog: a garrison window): the pending action and its status text.
  void HoverArmySlot(armyStrip* strip, int slot, int modifiers, bool dialog);
  // The text and action of a click that selects the place.
  void ShowSelectText(armyStrip* strip, int slot, bool dialog);
  // The text and action between the selected and the target slot.
  void ShowMoveActionText(bool split, bool dialog);
  // The text and action between the selected hero picture and the target
  // strip's.
  void ShowHeroActionText(armyStrip* target);
  // Carries out a pending action (0 select, 1 creature view, 2 merge, 3
  // exchange, 4 hero screen, 5 split, 7 visitor into the garrison, 8
  // garrison hero to the gate, 9 swap the heroes) in the window; then,
  // except after a selection, clears the selection. The status text is
  // rebuilt at the next motion.
  void DoArmyAction(int action, bool dialog, heroWindow* shownIn);
  void SwapHeroes();
  void MoveVisitorToGarrison();
  void MoveGarrisonHeroToGate();
  // Both strips show the selection, or where the selected creature may go
  // while split mode is on.
  void RefreshStrips();
  // The creature type being split, -1 none.
  int MovingType() const;
  // The split button's status text: splitting the selected stack, or the
  // button's own text while nothing is selected.
  std::string SplitStatus() const;
  // The creature view of an occupied slot of the strip.
  void ViewArmySlot(armyStrip& strip, int slot);
  // Ends the screen from inside Main: the modal result 30720 and the
  // manager-control event; answers 2.
  int EndTownScreen(uiEvent* event);
  void OpenSkeletonTransformer();
  // The guild's shelves and scrolls as the current town has them.
  void SetupMageGuildWindow(TMageGuildWindow& dialog);
  // A hero in town without a spell book is offered one (a local human
  // player only); false when the guild is then not to be seen.
  bool OfferSpellBook();
  // The visit of the current town's guild: the offer, then the window.
  void OpenMageGuild();
  // The current town's tavern: a hero hired there steps into the gate
  // with a sound and a dissolve of its army row (tavern_window.cpp).
  void OpenTavern();

  // --- The hall and building (hall_window.cpp, buy_build_window.cpp) ---
  // The hall or, for a hero carrying the grail, its structure first.
  void OpenHallOrGrail();
  // Runs the hall; a building bought in it rises once it closes.
  void OpenHall();
  // The buildings the slots show, the affordable and buildable-now masks,
  // and every slot's picture, name, check and bar.
  void UpdateHallWindow(THallWindow& hall);
  // Gives the dialog a resource bar of its own (replacing the last one).
  void AttachResourceBar(heroWindow* dialog);
  // The buy-building window (right: for information only); true when the
  // building was bought: it is paid for and becomes the chosen building.
  bool ShowBuyBuildingWindow(int building, bool cannotBuy, bool rightButton);
  // Builds it in the town view with a sound, a cross-fade and a flash;
  // non-zero, with nothing done, when it is built already.
  int BuildWithAnimation(int building);
  // Seven steps of highlight colours on the view's outline entry, copied to
  // the display in the rectangle.
  void FlashBuilding(int viewNumber, int x, int y, int width, int height);
  // The fifth type's special building: recruits the creature of a map
  // dwelling the owner holds, or says there is none (castle_window.cpp).
  void RecruitExtraCreature();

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
  int hoveredSlot = kNoSlot;
  armyStrip* selectedStrip = nullptr;
  int selectedSlot = kNoSlot;
  armyStrip* targetStrip = nullptr;
  int targetSlot = kNoSlot;
  TResourceDisplay* resourceBar = nullptr;
  TResourceDisplay* dialogResourceBar = nullptr;
  std::string statusText;
  int lastHoveredItem = -1;
  int lastHoveredModifiers = -1;
  // The hovered building (-1 none), the town's place in the viewing
  // player's list and the time of the next animation frame.
  int hoveredBuilding = -1;
  int listPosition = 0;
  uint32_t nextAnimation = 0;
  int pendingAction = -1;
  uint64_t affordableMask = 0;
  uint64_t buildableNowMask = 0;
  // In a network game, the map's handler while the screen shows
  // (gameEvents::NewTownMessageHandler); owned.
  CNetMsgHandler* messageHandler = nullptr;
  CNetMsgHandler* previousHandler = nullptr;
  int chosenBuilding = -1;
  heroWindow* openDialog = nullptr;
  int splitMode = 0;
  uint8_t shownDwellings[7] = {};

 private:
  // A widget pressed (left) or help asked (right) on item m.
  void PressItem(int item, bool right, const uiEvent* event);
  void PressBuilding(int building);
  // A boat bought at the town's shipyard: put on the town's boat cell for
  // the local player, shown in the dock and paid for; nothing when it
  // cannot be made.
  void BuyBoat(town& shown);

 public:
  // The town gate: the hero in the town picks another type-3 town of the
  // player with its gate built and nobody in it, goes there, and the
  // screen shows that town.
  void OpenTownGate();
  // The hero in from goes at once to to, and the heroes there learn its
  // guild's spells.
  void MoveVisitorThroughGate(town& from, town& to);

 private:
  void BuildingHelp(int building);
  // Shows the building's description in a requester of that style.
  void ShowDescription(int building, int style);
  // The item under a pointer: a building's hot spot is replaced by what
  // the click map holds there.
  int ItemAt(int itemId, int px, int py) const;
  void SelectListTown(int listIndex);
  // A left press on no building: the pending army action, then the status
  // of the place pressed.
  void DoPendingArmyAction(const uiEvent* event);
  // A hero row: the bottom one, or the top one with a garrison hero.
  bool IsHeroRow(const armyStrip* strip) const;
  // Action 2: the selected stack joins the target's (or the first stack
  // of its creature in the target army); counts stop at the int32 limit.
  void MergeSelectedStack();
  // The strips and screen after a hero moved.
  void AfterHeroMove();
  // Recruiting at a horde building or dwelling, and its creature's pop-up.
  void RecruitAt(int building);
  void RecruitHelpAt(int building);
  // A right press on the army rows: the heroes' quick views and the
  // creature views.
  void ArmyHelp(int item);
  // The status of an owner picture: the heroes' action when a picture is
  // selected (target: the hovered strip, null when it may not be one),
  // else selecting the hero (text entry with its name).
  std::string OwnerPictureStatus(armyStrip* target, int heroId, int entry);
  // The status texts of the buildings.
  std::string BuildingStatus(int building) const;
  // What the click map was last built from: the map itself and, for each
  // view that marked its zone, the view's building, place and zone.
  std::vector<uintptr_t> ClickMapLayout();
  std::vector<uintptr_t> clickMapLayout_;
};

extern townManager* gTownManager;
// Set by the chat line's command: every building of the type is built on
// entry. Cleared for each new game.
extern int gBuildEverything;

// The town screen's command text of the entry, "" outside the table.
std::string TownCommand(int entry);
// The hero of the id; null outside the table or without a game.
hero* TownHeroOfId(int id);
// The dwelling slot a horde building or dwelling of the town type recruits
// from; -1 none.
int TownRecruitSlot(int townType, int building);

// Enters the town (by id) from the adventure map and returns when the
// player leaves it; a visiting hero of the viewing player then becomes the
// map's current hero.
void OpenTownScreen(int townId);
