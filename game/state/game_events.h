// The one way the game model tells the screens above it what happened and
// asks them the little it needs: the adventure map's selection, lists,
// controls and views as the turn passes, the load bar, the path finder's
// step costs, and the preparation of a new game; and what the town screen,
// which sits below the adventure map, asks of the map. Start-up installs
// the program's (SetGameEvents); until then, and in tests of the model
// alone, every call gets this class's answer: nothing is shown and no
// step's cost is known.
#pragma once

#include "game/state/map_point.h"

#include <memory>
#include <optional>
#include <string>

class CNetMsgHandler;
class TResourceDisplay;
struct InclusiveRect;
struct hero;
struct mapCell;

// The bottom view's modes (SetBottomView): the current hero or town, the
// local player's turn, a computer's turn.
inline constexpr int kBottomViewDefault = 0;
inline constexpr int kBottomViewLocalTurn = 1;
inline constexpr int kBottomViewComputerTurn = 8;
// The ambient loops' samples the map keeps when a screen over it lets the
// others go (ReleaseUnusedAmbientSamples).
inline constexpr int kAmbientSamplesKept = 4;

class gameEvents {
 public:
  gameEvents() = default;
  virtual ~gameEvents() = default;
  gameEvents(const gameEvents&) = delete;
  gameEvents& operator=(const gameEvents&) = delete;

  // --- The adventure map's selection and lists ---

  // The adventure map selects again and drops its route once a hero has
  // left play; the selected hero is forgotten (the current player's hero
  // left play).
  virtual void ReselectCurrent() {}
  virtual void ClearRoute() {}
  virtual void ClearLiftedHero() {}
  // The selected hero stands on its cell again and is forgotten.
  virtual void ClearAdventureCurrentHero() {}
  // The adventure window redraws its hero list, its town list, or its
  // resource bar, when it is open.
  virtual void UpdateHeroList() {}
  virtual void UpdateTownList() {}
  virtual void UpdateResourceBar() {}

  // --- Loading, saving and a new game ---

  // One step of the load bar while a map is read.
  virtual void AdvanceLoadProgress() {}
  // The path finder drops its map arrays, to build them again for a new
  // map size.
  virtual void FreePathFinderArrays() {}
  // The movement points it costs to leave the cell, given the movement
  // left, the pathfinding skill's level and the fly and water-walk levels
  // (-1 none). None: no step's cost is known.
  virtual std::optional<int> CellMoveCost(const mapCell& cell, int movementLeft, int pathfindingLevel, int flyLevel,
                                          int waterWalkLevel) {
    (void)cell, (void)movementLeft, (void)pathfindingLevel, (void)flyLevel, (void)waterWalkLevel;
    return std::nullopt;
  }
  // Before a save the selected hero is put back on the map; the state's
  // reset clears the hero-lifted flag and forgets the remembered
  // selection; a finished load draws no hero apart.
  virtual void PutCurrentHeroOnMap() {}
  virtual void ClearHeroLifted() {}
  virtual void ForgetRememberedSelection() {}
  virtual void ClearAfterLoad() {}
  // The new game's preparation: the players' slots, the town screen's
  // display switch, the spell book's state.
  virtual void AssignPlayerSlots() {}
  virtual void ClearTownScreenSwitch() {}
  virtual void ResetSpellbookState() {}

  // --- The adventure screen as the turn passes ---

  // The adventure window's control with the item id is enabled or disabled.
  virtual void EnableControl(int itemId, bool enable) { (void)itemId, (void)enable; }
  // The map view is drawn again into the back buffer; PresentMapView
  // copies it to the screen.
  virtual void RedrawMapView() {}
  virtual void PresentMapView() {}
  // The map-view area of the adventure window on the screen; false: no
  // adventure window is open.
  virtual bool MapViewArea(InclusiveRect* area) {
    (void)area;
    return false;
  }
  // The whole adventure window is drawn again into the back buffer.
  virtual void RedrawAdventureWindow() {}
  // The radar is drawn again into the back buffer for the view as it is
  // (all black while the drawing switch hides the screen).
  virtual void RedrawRadar() {}
  // The quest-log and next-hero buttons show the current player's state;
  // the window's buttons take the player's colour and are drawn in it.
  virtual void UpdateQuestLogButton() {}
  virtual void UpdateNextHeroButton() {}
  virtual void ColourButtons(int playerIndex) { (void)playerIndex; }
  // The bottom view shows its mode (0 the current hero or town, 1 the
  // local player's turn, 8 a computer's turn) for the time given (0: until
  // changed), and is drawn again.
  virtual void SetBottomView(int mode, int milliseconds) { (void)mode, (void)milliseconds; }
  virtual void UpdateBottomView() {}
  // A saved game's transfer: the general text (sending or receiving) in
  // the map's bottom view while it runs, 0 as it ends.
  virtual void ShowTransferText(int text) { (void)text; }
  // A dropped turn driver's take-over: the text shown while the last game
  // received reloads (empty closes it), then the turn resumed on the map.
  virtual void ShowTakeOver(const std::string& text) { (void)text; }
  virtual void ResumeTurnAfterLoad() {}
  // The resource bar hides its amounts until the next player's turn shows
  // its own.
  virtual void ClearResourceBar() {}
  // While set, the adventure window draws (and counts the view) as the
  // current player sees it, whoever plays here.
  virtual void SetDrawingSwitch(bool on) { (void)on; }
  // Set while a message of the turn (a new week or month) is shown.
  virtual void SetMessageFlag(bool on) { (void)on; }
  // The hero or town selected as a turn starts, with the terrain music.
  virtual void SelectForNewTurn() {}
  // The adventure map's current hero or town (and the town deselected).
  virtual void SetCurrentHero(int heroId) { (void)heroId; }
  virtual void SetCurrentTown(int townId) { (void)townId; }
  virtual void ClearCurrentTown() {}
  // The roll-over line under the map shows the text (empty: nothing).
  virtual void ShowRollOverText(const char* text) { (void)text; }
  // The mouse pointer takes the look of what lies under it.
  virtual void RefreshCursor() {}
  // The controls given back to the player who is now at the machine; taken
  // and the screen drawn for the current player as a turn passes; the
  // shield over the map while a computer moves; the hot-seat hand-over
  // with the text and the player's crest.
  virtual void ReturnControlsToPlayer() {}
  virtual void PrepareTurnDisplay() {}
  virtual void ShowComputerTurnShield() {}
  virtual void AnnounceHotSeatTurn(const char* text, int playerIndex) { (void)text, (void)playerIndex; }
  // The computer-turn shield is up over the map (here: never).
  virtual bool ShieldShown() { return false; }
  virtual void SetShieldShown(bool shown) { (void)shown; }

  // --- A hero's new level ---

  // Answer of the level-up window when it closed by itself: the computer
  // chooses the skill.
  static constexpr int kLevelUpClosedByTime = 9999;
  // The level-up window of a local human's hero: the primary skill 0-3 that
  // rose and the pictures of the two offered secondary skills (3 x skill +
  // level + 2, -1 for none); with closeSoon it closes by itself 15 s after
  // it opens. Answers 2010 (first offer taken), 2011 (second), 9999 (closed
  // by itself) or anything else (nothing taken). Here it is taken as closed
  // by itself.
  virtual int RunLevelUpWindow(hero& h, int primarySkill, int pictureA, int pictureB, bool closeSoon) {
    (void)h, (void)primarySkill, (void)pictureA, (void)pictureB, (void)closeSoon;
    return kLevelUpClosedByTime;
  }

  // --- What the town screen asks of the map ---

  // The whole adventure screen is drawn again into the back buffer, for a
  // window the town screen shows over it.
  virtual void RedrawAdventureScreen() {}
  // The network message handler the town screen installs while it shows,
  // in a network game: the map's, which goes on taking the map's messages,
  // with gifts shown in the town's resource bar. Here one that takes only
  // every handler's fallback (HandleDefaultNetMessage).
  virtual std::unique_ptr<CNetMsgHandler> NewTownMessageHandler(TResourceDisplay* resourceBar);

  // --- What the hero screen asks of the map ---

  // The screen opens: the map lets go of the ambient loops' samples that
  // no channel plays, keeping at most keep (more with memory to spare).
  virtual void ReleaseUnusedAmbientSamples(int keep) { (void)keep; }
  // The army shown may have changed: the map's route search is run again.
  virtual void InvalidatePathSearch() {}
  // The dismissed hero fades from the map view where it stood.
  virtual void FadeDismissedHero() {}

  // --- What the town screen asks of the map ---

  // The hero moves at once to the map cell (the town gate's journey);
  // without a map nothing moves.
  virtual void TeleportHero(hero& traveller, int x, int y, int level) { (void)traveller, (void)x, (void)y, (void)level; }
};

// The screens the game model tells.
gameEvents& GameEvents();
// Makes events the ones the game model tells; null puts back this class's
// own answers.
void SetGameEvents(gameEvents* events);
