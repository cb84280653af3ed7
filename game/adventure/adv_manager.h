// The adventure manager: the manager that runs the adventure map. It owns
// the adventure window, the map's sprites and the view state of the turn,
// and its Main is the map's turn loop: a computer player's turn (or a
// solo-play turn) runs inside one call through the computer player, a local
// human's turn event by event, with map frames drawn every 180 ms.
#pragma once

#include "game/pathfind/route_search.h"
#include "game/shell/base_manager.h"
#include "game/shell/shell_hooks.h"
#include "game/state/map_point.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;
class CAdvMgrNetMsgHandler;
class CSprite;
struct guardedMessage;
struct mapCell;
struct nearObjectRecord;
class TAdventureMapWindow;
class type_bottom_view_window;
struct boat;
class game;
struct hero;
struct mapData;
class resource;
struct rewardRecord;
class sample;

// Manager identifier of the adventure map (kManagerAdventure).
inline constexpr int kAdventureManagerId = 1024;
// The map view shows 19 columns by 17 rows; its centre cell is the view's
// top-left cell + (9, 8) on the same level.
inline constexpr int kMapViewColumns = 19;
inline constexpr int kMapViewRows = 17;
inline constexpr int kMapViewCentreX = 9;
inline constexpr int kMapViewCentreY = 8;
// A map frame every 180 ms.
inline constexpr int kMapFrameMs = 180;
// How the current hero is drawn while it is off the map.
inline constexpr int kMovingHero = 34;
inline constexpr int kMovingBoat = 8;

// One step of the current hero (advManager::MoveHero): what the caller
// asks for, and what the step tells back.
struct heroStep {
  int direction = 0;
  // The caller's last step; the step raises it when the hero must stop.
  bool stopAfter = false;
  // A computer's or replayed step.
  bool automatic = false;
  // A step replayed from another machine.
  bool remote = false;

  // The cell stepped to (set once the step is on the map).
  mapPoint reachedAt{};
  // Set when the points did not cover the step.
  int noMovement = 0;
  // Set when a neighbouring monster attacked.
  int fought = 0;
};

// One playing ambient loop and its distance in rings from the view centre;
// a free entry is {-1, 127}.
struct ambientChannel {
  int32_t loopIndex = -1;
  int32_t distance = 127;
};

class advManager : public baseManager {
 public:
  static constexpr int kTerrainKinds = 10;
  static constexpr int kRiverKinds = 5;
  static constexpr int kRoadKinds = 4;
  static constexpr int kHeroSpriteCount = 16;
  static constexpr int kBoatKinds = 3;
  static constexpr int kPlayerColours = 8;
  static constexpr int kAmbientChannels = 4;
  static constexpr int kAmbientLoops = 70;
  static constexpr int kMoveSoundCount = 11;
  static constexpr int kPreloadCount = 38;

  advManager();
  ~advManager() override;

  // The manager list's calls (managerList::AddManager and RemoveManager,
  // and every event while open).
  int Open(int previousManager) override;
  void Close() override;
  int Main(uiEvent* event) override;

  // What the view shows as a turn starts, with the terrain music.
  void SelectForNewTurn();
  // Starts the current player's turn on this machine after a saved game
  // arrived over the network or a take-over as host.
  void ResumeTurnAfterLoad();
  // Loads the saved game received over the network (keeping a base copy
  // as "orig.dat" when asked) and resumes the turn.
  void ReloadNetworkGame(bool keepBaseCopy);
  // The samples "horse00.wav" .. "horse10.wav".
  void LoadMoveSounds();
  void ReleaseMoveSounds();
  // The cell under the pointer as the view sees it: each of x and y kept to
  // its 10 bits, on the view's level.
  mapPoint GetCursorCell() const;
  // The last path search from the current hero may not be reused.
  void InvalidatePathSearch() { gRouteSearch.valid = 0; }
  // While the map is open, its buttons (3-14, 30, 31) stop taking the
  // mouse, or take it again.
  void DisableMapButtons();
  void EnableMapButtons();

  // The adventure options behind button 9 and what was chosen there; true
  // when the scenario information ended with its restart item (111), which
  // the caller confirms.
  bool OpenAdventureOptions();
  // The system options behind button 10; true stops the adventure map with
  // the menu choice left in gPendingMenuChoice.
  bool OpenSystemOptions();

  // --- Commands (adventure_commands.cpp) ---
  // The input that Main hands on. Keys answer 0 when not taken (the chat
  // line has the keyboard), else 1; buttons and clicks answer 1. The stop
  // flag ends the adventure map with the choice left in gMenuCommand.
  int HandleKey(uiEvent* event, bool* stop);
  int HandleButton(uiEvent* event, bool* stop);
  int HandleClick(uiEvent* event, bool* stop);
  // A left or right click on the map view at cursorCell.
  void HandleMapClick(uiEvent* event);
  // A right click explains the radar; a left click centres the view there
  // and follows the drag until the button is released.
  void HandleRadarClick(uiEvent* event);
  // Acts on pendingAction (walk, hero screen, towns, selection, shipyard),
  // visiting what a walk reaches inside; pendingAction and the cursor
  // offsets are -1 afterwards.
  void DoAction();
  // One scroll step of 1-3 cells (the scroll-speed preference) in the
  // direction, clamped; with setPointer the scroll arrow of the direction.
  // True when the view moved.
  bool ScrollView(int direction, bool setPointer);
  // Scrolls every 70 ms while the pointer rests at the screen edge.
  void EdgeScroll();
  // Follows a middle-button drag of the map (gGameHooks.trackMapDrag).
  void TrackMapDrag();
  // After a walk or a dig: a current hero that cannot step again has its
  // route repainted, its list slot and the next-hero button refreshed.
  void RefreshAfterMove();
  // Walks the current hero along the route to its destination, stopping
  // at what it reaches or when the player presses something.
  void WalkRoute(hero& h, bool walkStoredRoute);
  // What a left click on the cell under the point would do: the pending
  // action, the pointer's frame and the roll-over line (map_pointer.cpp).
  int HandleMouseMove(int screenX, int screenY);

  // --- Selection and screen redraw (hero_selection.cpp) ---
  // With otherPlayer each acts on the local player's record instead of
  // the current player's (the local player selects during another's turn).
  // The hero becomes current, is lifted off the map on the machine that
  // moves it, and the view centres on it; -1 does nothing.
  void SetCurrentHero(int heroId, bool keepRoute, bool otherPlayer, bool redraw);
  void SetCurrentTown(int townId, bool otherPlayer, bool redraw);
  void DeselectHero(bool otherPlayer);
  void DeselectTown(bool otherPlayer);
  // The current hero again, else the next hero that can move, else the
  // next town.
  void ReselectCurrent(bool keepRoute, bool otherPlayer, bool redraw);
  // The lifted current hero is stamped back on its cell.
  void PutCurrentHeroOnMap(bool skip = false, bool redraw = false);
  // On our turn the pointer logic runs again at the pointer.
  void RefreshCursor();
  // Button 11 enabled while the current player has a hero that can move.
  void UpdateNextHeroButton();
  void RedrawAdventureScreen(bool copyToDisplay);
  // Buttons 3-14, 30 and 31 stop (start) taking the mouse while open.
  void DeactivateMapButtons();
  void ActivateMapButtons();
  // Asks a name and saves the game under "games/"; true when saved.
  bool SaveGameDialog(bool outsideMap = false);
  // The load window over the map (MapScreens().RunLoadWindow); true, with
  // the menu choice that starts the game read, when the map is to close.
  bool LoadOverMap();

  // --- Route display (route_display.cpp) ---
  // Paints the route to the current hero's destination into routeOverlay;
  // the second flag is not used.
  void ShowRoute(bool redraw, bool unused, bool updateGoButton);
  void ClearRoute(bool redraw, bool clearDestination, bool disableGoButton);
  // The path search from the current hero, reused while still valid.
  void SearchPathsFromCurrentHero(mapPoint destination);
  // The overlay word of a cell (0 outside the map), and its address (null
  // outside the map).
  uint16_t GetRouteFrame(int x, int y, int level) const;
  uint16_t* RouteFrameAt(int x, int y, int level);

  // --- Hero movement (hero_step.cpp, hero_step_animation.cpp) ---
  // One step of the current hero in the step's direction: pays, boards or
  // leaves boats, animates, records and sends the step, reveals, stops at
  // objects, monsters and events, and fills in what the step tells back.
  // Answers the cell whose object the caller must visit, or null.
  mapCell* MoveHero(heroStep& step);
  mapCell* FinishHeroStep(hero& h, mapCell* visit, bool remote, mapPoint oldPosition, bool stopAfter,
                          int* outFought);
  mapCell* StopHeroAtObject(hero& h, mapCell* visit, bool remote, bool* stopAfter, int* outFought, int stepCost,
                            int nextCost);
  // A monster next to the current hero attacks it.
  void CheckAdjacentMonsters(int* outFought);
  // Redraws and presents the map view where the hero stopped, when the
  // step is shown to the local viewer.
  void showStep();
  // The step tests of keyboard movement and of object entrances.
  bool CanStepInDirection(const hero& h, int direction, bool ignoreTravel);
  bool CanVisitInDirection(const hero& h, int direction);
  // Moves the hero by (dx, dy) and animates the step at the hero-move
  // speed, on the shell clock.
  void AnimateHeroStep(hero& h, int direction, int dx, int dy);
  void SetHeroMoveFacing(int direction);
  void SetHeroFacing(int direction);
  // With stopping the hero stands (idle group, frame 0) and the move sound
  // stops; heroMoveFrame is 0 in any case.
  void StopHeroMoveSound(bool stopping);
  // Starts the looping move sound of the current hero's ground (or of
  // flying).
  void StartHeroMoveSound();

  // --- Adventure spells and teleport (adventure_spells.cpp) ---
  // The adventure window's spell button: the book for the current hero,
  // then the chosen adventure spell (none on ground 21 or 33).
  void CastSpellFromBook();
  // Casts adventure spell 0-9 with the current hero; other values and no
  // current hero do nothing. Answers the general text that the cast ended
  // with (shown to a local human owner), 0 when none.
  int CastAdventureSpell(int spell);
  // Moves the hero at once to the target: the one road of jumps, portals,
  // teleporters, the town gate, the computer player, other machines'
  // teleports (remote: nothing sent or recorded, the view stays) and the
  // replay (noRecord). With animate the jump is shown with the sound.
  void TeleportHero(hero& h, mapPoint target, const char* sound, bool remote, bool animate, bool noRecord);

  // The map view (map_view.cpp). The cell of a packed position (or of x,
  // y, level); a position off the map, or on a level the map lacks, gives
  // the map's first cell, so no caller gets a null cell.
  mapCell* GetCell(mapPoint position);
  mapCell* GetCellXYZ(int x, int y, int level);
  // ComposeFrame at viewPos with the bottom view updated.
  void RedrawMapView(bool force);
  // One frame of the view whose top-left cell is (x, y) on the level,
  // composed into the back buffer layer by layer.
  void ComposeFrame(int x, int y, int level, bool force, bool updateBottomView);
  // Copies the view to the display and, once gNextMapFrameTime is reached,
  // advances the animation by a frame (unless paused) and the frame time by
  // 180 ms (to now when more than a frame late).
  void PresentMapView();
  // Layers of one view tile (column, row) showing cell (x, y, level).
  void DrawTerrainTile(int x, int y, int level, int column, int row);
  void DrawRiverTile(int x, int y, int level, int column, int row);
  void DrawRoadTile(int x, int y, int level, int column, int row);
  void DrawFlatObjects(int x, int y, int level, int column, int row);
  void DrawCellShadows(int x, int y, int level, int column, int row);
  void DrawRouteShadow(int x, int y, int level, int column, int row);
  void DrawCellObjects(int x, int y, int level, int column, int row);
  void DrawRouteArrow(int x, int y, int level, int column, int row);
  void DrawShroudTile(int x, int y, int level, int column, int row);
  // Piece k (0-5) of the hero or boat of a near-object record on the tile
  // whose top-left corner is at (screenX, screenY).
  void DrawHeroPiece(int piece, const nearObjectRecord& record, int screenX, int screenY);
  void DrawHeroPieceShadow(int piece, const nearObjectRecord& record, int screenX, int screenY);
  void DrawBoatPiece(int piece, const nearObjectRecord& record, int screenX, int screenY);
  void DrawBoatPieceShadow(int piece, const nearObjectRecord& record, int screenX, int screenY);
  // The current hero while it moves off the map; nothing until hero
  // movement draws it.
  void DrawMovingHero();
  void DrawCurrentHero(int tileColumn, int tileRow, int screenX, int screenY);
  void DrawCurrentHeroShadow(int tileColumn, int tileRow, int screenX, int screenY);
  // Heroes (kind 34) or boats (kind 8) at the cell, the one to its left
  // and right, and the three below; false (nothing filled) while
  // gMapTerrainOnly is set.
  bool FindObjectNear(int x, int y, int level, int objectType, nearObjectRecord records[6]);
  // The owner of what the cell shows (-1 none); a hero cell answers for
  // what the hero stands on.
  int GetObjectOwner(const mapCell& cell);
  // The shroud edge code of an unseen cell (0: the plain shroud).
  int GetShroudEdgeFrame(int x, int y, int level);
  // The four corner pieces in the local player's colour.
  void DrawMapBorder();

  // Visits (visit_dispatch.cpp, visit_operations.cpp). The visit of the
  // local player's current hero at the cell: the visit sound, the object's
  // handler with a human choosing, then the radar, lists, buttons, bottom
  // view and resource bar redrawn and the creature and resource victories
  // tested.
  void VisitWithCurrentHero(mapCell* cell, mapPoint position);
  // The object just taken off the map fades from the view, with its sound:
  // kind 0 a defeat, 1 a pick-up, any other nothing. Only while the map is
  // animated for the local viewer (gMapAnimationOn).
  void FadeObjectAway(int kind);
  // The object definition (message and guards) and the map-event record a
  // cell points to; null when its word names none the map holds.
  guardedMessage* GetCellObjectDefinition(const mapCell& cell);
  rewardRecord* GetMapEventOfCell(const mapCell& cell);
  // A resource gained, shown on the bottom panel for 5 seconds, and the
  // resource bar redrawn.
  void ShowResourceMessage(const char* text, int resource, int amount);

  // The radar (radar.cpp): DrawRadar at viewPos.
  void RedrawRadar(bool updateScreen, bool showMines, bool showHeroes, bool showTowns);
  // The mini-map of the view's level into the radar area with the frame of
  // the part the view shows; the show flags reveal mines, heroes and towns
  // under the shroud.
  void DrawRadar(mapPoint view, bool updateScreen, bool showMines, bool showHeroes, bool showTowns);
  // The view-world window's zoom while it draws the radar (16, 11.84 or
  // 7.68); 0 outside it.
  float radarZoom = 0;
  // The pointer (map_pointer.cpp): the pending action and the pointer's
  // frame for the cell under the point, and the roll-over line; 1. While
  // another player moves, what the local player may do.
  int TrackPointerForOtherPlayer(int screenX, int screenY);
  // The base frame of a reachable cell without a rule of its own (4 move,
  // 5 attack, 6 board or sail, 9 visit, 28 an object on water at sea),
  // and of a garrison (5 when it is another team's and defended).
  int GetVisitPointer(const mapCell& cell);
  int GetGarrisonPointer(const mapCell& cell);

  // Cell texts and quick views (cell_texts.cpp). The roll-over line for
  // the cell at the view column and row (nothing while chat is active).
  void ShowCellRollOver(mapCell* cell, int viewColumn, int viewRow);
  // The right-click pop-up of the cell at the view column and row.
  int ShowCellInfo(int viewColumn, int viewRow, int level);
  // The quick views centred on the point: a hero, a town (-1: none), a
  // garrison (-1: none) and the monster of a cell.
  void ShowQuickHero(int heroId, int x, int y, bool shadow = true);
  void ShowQuickTown(int townIndex, int x, int y, bool shadow = true);
  void ShowQuickGarrison(int garrisonIndex, int x, int y);
  void ShowQuickMonster(const mapCell& cell, int viewColumn, int viewRow);
  void ShowPuzzleMap();
  void DigForArtifact();
  // The other players' recorded moves of this turn are shown again.
  void ReplayOtherPlayers();
  // The bottom-view panels (bottom_view.cpp). The installed panel taken
  // away (kind 0).
  void RemoveBottomView();
  // Installs the panel of the requested mode (timed modes past their end
  // give way to the default panel; mode 8 keeps what is there), built
  // again with force; redraws it (and copies it to the display).
  void UpdateBottomView(bool force, bool redraw, bool updateScreen);
  // The requested mode; a timed mode ends after the milliseconds (negative:
  // its default, none for mode 7), modes 0 and 8 are untimed.
  void SetBottomViewMode(int mode, int milliseconds);
  // A text on the bottom panel until another mode is asked for.
  void ShowStatusMessage(const char* text);
  // Each installs its panel unless that kind is installed for the same
  // hero or town and force is clear (the enemy turn's never again while
  // installed); true when it did.
  bool ShowNewTurnPanel(bool force);
  bool ShowKingdomPanel(bool force);
  bool ShowHeroPanel(bool force);
  bool ShowTownPanel(bool force);
  bool ShowResourcePanel(bool force);
  bool ShowMessagePanel(bool force);
  bool ShowEnemyTurnPanel(bool force);
  // subject: the hero id or town index the panel shows, -1 for the others.
  bool InstallBottomPanel(int kind, int subject, bool force, const std::function<type_bottom_view_window*()>& make);
  // The terrain music of the view centre, and its ambient sounds.
  void PlayViewMusic();
  void RestartAmbientSounds(bool restart) { UpdateAmbientSounds(GetViewCentre(), restart); }

  // Ambient sounds (ambient_sounds.cpp): the loops of the objects within
  // three rings of the centre play on up to four entries, louder the
  // closer; with restart every entry stops first. Nothing until the turn's
  // theme is done; a centre with x -1 or the effects volume 0 only resets.
  void UpdateAmbientSounds(mapPoint centre, bool restart);
  // The loop 0-69 of what the cell shows; -1 for none.
  int AmbientLoopOfCell(int x, int y, int level);
  // Loads the loop's sample when it is not loaded (releasing unused ones
  // first); nothing for an index outside 0-69.
  void LoadAmbientSample(int loop);
  // Keeps the playing loops and, in index order, further loaded ones up to
  // the budget (keep, the memory estimate / 100, and one more except on
  // maps 144 cells wide); releases the rest.
  void ReleaseUnusedAmbientSamples(int keep);

  // Map services (map_services.cpp).
  // viewPos + (9, 8) on the view's level.
  mapPoint GetViewCentre() const;
  // The point lies inside the window's map-view area.
  bool IsPointInMapView(int x, int y) const;
  // The roll-over line shows the text at once.
  void SetRolloverText(const char* text);
  // 2, 1 or 0: the battlefield look of the land around the position
  // (BattleSiteVariant of the map; 2 without one).
  int GetBattleSiteVariant(mapPoint position);
  void DrawPuzzleMapPicture(int x, int y, int level, int grailX, int grailY);
  // The current hero is no longer drawn apart or lifted: it left play, or
  // the turn passed.
  void ForgetCurrentHero() {
    drawHeroSeparately = 0;
    heroLifted = 0;
  }
  // One step down of the palette entries first..last of a loaded terrain
  // or river sprite, for the idle pump's colour cycling.
  void RotateTerrainPalette(TerrainColourSprite sprite, int first, int last);

  CAdvMgrNetMsgHandler* netHandler = nullptr;
  int32_t pendingAction = -1;
  TAdventureMapWindow* window = nullptr;
  // One word per cell and level: the route-arrow frame painted there.
  uint16_t* routeOverlay = nullptr;
  int32_t routeOverlayLevels = 0;
  int32_t routeShown = 0;
  int32_t viewTerrain = 0;
  // The game's map, taken from the game object by the constructor.
  struct mapData* mapData = nullptr;
  CSprite* terrainSprites[kTerrainKinds] = {};
  CSprite* riverSprites[kRiverKinds] = {};  // 1-4; 0 stays empty
  CSprite* roadSprites[kRoadKinds] = {};    // 1-3; 0 stays empty
  CSprite* edgeSprite = nullptr;
  CSprite* routeArrowSprite = nullptr;
  CSprite* cornerSprites[4] = {};
  CSprite* shroudSprite = nullptr;
  CSprite* radarSprite = nullptr;
  CSprite* shroudEdgeSprite = nullptr;
  // Dialog pictures and sprites loaded once per run and kept in the
  // resource cache for the dialogs the map opens.
  std::vector<resource*> preloadedResources;
  CSprite* attackSprite = nullptr;
  mapPoint viewPos;
  mapPoint cursorCell = mapPoint::None(0);
  int32_t cursorOffsetX = 0;
  int32_t cursorOffsetY = 0;
  // The map view's drawing state.
  int32_t scrollOffsetX = 0;
  int32_t scrollOffsetY = 0;
  int32_t animationFrame = 0;
  uint8_t animationPaused = 0;
  int32_t viewCounter1 = 0;
  int32_t viewCounter2 = 0;
  CSprite* heroSprites[kHeroSpriteCount] = {};
  CSprite* boatSprites[kBoatKinds] = {};
  CSprite* boatMoveSprites[kBoatKinds] = {};
  CSprite* heroFlagSprites[kPlayerColours] = {};
  CSprite* boatFlagSprites[kBoatKinds][kPlayerColours] = {};
  uint8_t drawHeroSeparately = 0;
  int32_t movingObjectType = kMovingHero;
  int32_t heroFacing = 0;
  int32_t heroSpriteGroup = 0;
  int32_t heroIdleFrame = 0;
  int32_t heroMoveFrame = 0;
  uint8_t heroLifted = 0;
  int32_t attackObjectIndex = -1;
  int32_t attackCreatureType = -1;
  int32_t attackMirrored = 0;
  // The loops refreshed or started by the current ambient update.
  std::bitset<kAmbientLoops> ambientRefreshed;
  ambientChannel ambientChannels[kAmbientChannels];
  sample* ambientSamples[kAmbientLoops] = {};
  sample* moveSounds[kMoveSoundCount] = {};
  int32_t turnShieldShown = 0;
  uint8_t busyWalking = 0;
  int32_t bottomPanelKind = 0;
  // The hero or town the installed panel shows (-1 none): a panel of the
  // same kind for another one is built again.
  int32_t bottomPanelSubject = -1;
  int32_t bottomViewMode = 0;
  int32_t bottomViewEndTime = 0;
  std::string bottomMessageText;
  int32_t bottomResourceType = -1;
  int32_t bottomResourceAmount = 0;
};

// The one adventure manager, created and deleted by start-up.
extern advManager* gAdvManager;
// Tick of the next map animation frame.
extern uint32_t gNextMapFrameTime;
// Tick at which a theme started; 6,000 ms later the terrain music comes
// back. 0: none.
extern uint32_t gMusicRestartTime;
// While above 0, Close keeps the hero, boat, flag, radar and shroud-edge
// sprites loaded (a battle or the town screen sets it).
extern int gKeepAdventureSprites;
// Set while the town screen runs.
extern int gTownScreenOpen;
// Hot-seat turns are announced.
extern int gHotSeatAnnounce;

// Tells the local human that its network turn has begun.
void AnnounceLocalTurn();
// Sets gMoveBroadcast for the current turn: whether this machine sends the
// turn's adventure events to the others.
void UpdateMoveBroadcastFlag();
// The music track of a terrain 0-9 (dirt, sand, grass, snow, swamp, rough,
// subterranean, lava, water, rock); 0 for any other.
int TerrainMusicTrack(int terrain);

// Asks the general text with OK and Cancel; true on OK.
bool AskOkCancel(int generalText);
// The pointer lies inside the screen within 16 pixels of an edge.
bool IsPointerAtScreenEdge();

// The route arrow frame (2-25) of a cell left in directionOut and entered
// in directionIn; the destination shows frame 1, and steps beyond today's
// movement points 25 more.
int RouteArrowFrame(int directionOut, int directionIn);

// --- Hero movement's globals and rules (hero_step.cpp) ---
// Channel of the looping move sound, 0 when none; the sample to switch to
// when the walking hero's frame next comes back to 0, or null.
extern int gHeroMoveSound;
extern sample* gPendingMoveSound;
// The last step ended on a map event that is being visited; the walk stops.
extern bool gMoveStoppedByEvent;
// The step of the hero in the direction is shown to this machine's viewer.
bool IsHeroStepVisible(const hero& h, int direction);
// The hero flies (not in a boat; a fly effect or artifact 72) or walks on
// water (artifact 90 or the effect).
bool HeroFlies(const hero& h);
bool HeroWalksOnWater(const hero& h);

// The step animation of a hero-move speed 0-4: pixels per frame,
// milliseconds per frame and frames per step (0: no animation). Speeds
// outside 0-4 are held to that range.
struct heroStepTiming {
  int pixels;
  int milliseconds;
  int frames;
};
heroStepTiming HeroStepTiming(int speed);
// The speed the preferences give the current player's steps: the own
// speed for a local human, the other players' speed otherwise.
int HeroMoveSpeed();

// Message 1050: a hero's step for the other machines (28 bytes with the
// header): hero id, direction, last-step flag and the position before the
// step in three bytes, then two zero bytes.
inline constexpr int kMessageHeroStep = 1050;
struct heroStepMessage {
  static constexpr size_t kPayloadSize = 8;
  int8_t heroId = -1;
  uint8_t direction = 0;
  uint8_t stopAfter = 0;
  mapPoint from;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Message 1051: a hero's teleport for the other machines (24 bytes with
// the header): hero id, then the target in three bytes.
inline constexpr int kMessageHeroTeleport = 1051;
struct heroTeleportMessage {
  static constexpr size_t kPayloadSize = 4;
  int8_t heroId = -1;
  mapPoint to;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// The town portal's towns: a team town without a visitor; the team town
// nearest to the hero (squared distance, levels ignored, the first of equal
// distances), visited or not; -1 when the team has none.
struct town;
bool IsPortalTown(const hero& h, const town& t);
int NearestTeamTown(const hero& h);

// The handler of a map event reached by a step (those of monsters and
// boats are in visit_handlers.h; this one in objects/map_events.cpp).
void VisitMapEvent(advManager& manager, hero& h, mapCell* cell, mapPoint position, bool human);
