// What the turn flow shows on the adventure screen as the turn passes from
// player to player: the controls given and taken, the screen drawn as the
// new player sees it, the shield over the map while a computer moves, the
// hot-seat hand-over, and the computer player's theme music.
//
// The adventure screen sits above the game model, so the turn flow reaches
// it through gTurnDisplayHooks (its lists, resource bar, route and current
// hero through gStateGameHooks). Start-up fills the hooks as the adventure
// map's parts arrive; a null hook does nothing or answers what is said
// beside it.
#pragma once

struct InclusiveRect;

struct TurnDisplayHooks {
  // The adventure window's control with the item id is enabled or disabled.
  void (*enableControl)(int itemId, bool enable) = nullptr;
  // advManager::DrawMapView(1, 1, 0, 0, 0): the map view is drawn again
  // into the back buffer; PresentMapView copies it to the screen.
  void (*redrawMapView)() = nullptr;
  void (*presentMapView)() = nullptr;
  // The map-view area of the adventure window on the screen. Null, or
  // false: no adventure window is open.
  bool (*mapViewArea)(InclusiveRect* area) = nullptr;
  // The whole adventure window is drawn again into the back buffer.
  void (*redrawAdventureWindow)() = nullptr;
  // The quest-log and next-hero buttons show the current player's state;
  // the window's buttons take the player's colour.
  void (*updateQuestLogButton)() = nullptr;
  void (*updateNextHeroButton)() = nullptr;
  void (*colourButtons)(int playerIndex) = nullptr;
  // The bottom view shows its mode (0 the current hero or town, 1 the
  // local player's turn, 8 a computer's turn) for the time given (0: until
  // changed), and is drawn again.
  void (*setBottomView)(int mode, int milliseconds) = nullptr;
  void (*updateBottomView)() = nullptr;
  // TResourceDisplay::Clear: the amounts are hidden until the next player's
  // turn shows its own.
  void (*clearResourceBar)() = nullptr;
  // While set, the adventure window draws (and counts the view) as the
  // current player sees it, whoever plays here.
  void (*setDrawingSwitch)(bool on) = nullptr;
  // Set while a message of the turn (a new week or month) is shown.
  void (*setMessageFlag)(bool on) = nullptr;
  // advManager::SelectForNewTurn: the hero or town selected as a turn
  // starts, with the terrain music.
  void (*selectForNewTurn)() = nullptr;
  // advManager::SetCurrentHero / SetCurrentTown (and the town deselected).
  void (*setCurrentHero)(int heroId) = nullptr;
  void (*setCurrentTown)(int townId) = nullptr;
  void (*clearCurrentTown)() = nullptr;
  // The roll-over line under the map shows the text (empty: nothing).
  void (*showRollOverText)(const char* text) = nullptr;
  // The mouse pointer takes the look of what lies under it.
  void (*refreshCursor)() = nullptr;
  // The adventure manager's shield flag: the computer-turn shield is up.
  // Null: never up.
  bool (*shieldShown)() = nullptr;
  void (*setShieldShown)(bool shown) = nullptr;
};
extern TurnDisplayHooks gTurnDisplayHooks;

// The adventure window's items 8, 7, 6 and 12 enabled or disabled.
void EnableAdventureControls(bool enable);
// The computer player's music: one of "AITheme0"-"AITheme2" once; Begin
// also keeps other music from starting while a computer moves (but in
// solo play), End lets it start again.
void PlayAIThemeMusic();
void BeginAIThemeMusic();
void EndAIThemeMusic();
