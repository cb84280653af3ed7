// The adventure manager's life: construction, opening and closing the map,
// the turn loop of Main, and what the view shows as a turn starts.
#include "game/adventure/adv_manager.h"

#include "game/adventure/adv_net_handler.h"
#include "game/adventure/adventure_map_window.h"
#include "game/menus/load_progress.h"
#include "game/net/busy_pointer_guard.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_session.h"
#include "game/popups/adv_popup.h"
#include "game/resources/bitmap8.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sample.h"
#include "game/resources/sound_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/preferences.h"
#include "game/shell/termination.h"
#include "game/shell/timing.h"
#include "game/state/game_events.h"
#include "game/state/net_turn_mark.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/map_cell.h"
#include "game/adventure/turn_display.h"
#include "game/state/ai_theme_music.h"
#include "game/state/turn_state.h"
#include "game/state/game_transfer.h"
#include "game/state/turn_timer.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/resource_display.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

// Runs the adventure map from opening to closing and decides on each pass of the event loop who
// acts. Open loads the sprites, builds the window and route overlay and shows the current player's
// view; Close gives back what the next Open will load or build again. In between, Main handles the
// end of the game, the turn timer, network messages and computer turns before it passes input to
// the handlers. SelectForNewTurn places the view, from which the terrain, music and ambient sounds
// follow. A network game replaced by a received one goes through ReloadNetworkGame and then
// ResumeTurnAfterLoad, which starts the turn.
advManager* gAdvManager = nullptr;
uint32_t gNextMapFrameTime = 0;
// Zero means that no restart is pending. ResumeTurnAfterLoad stores the time when it starts the
// theme music, and Main clears it when it brings the terrain music back.
uint32_t gMusicRestartTime = 0;
// While this is above zero, Close leaves the radar, shroud edge, hero, boat and flag sprites
// loaded.
int gKeepAdventureSprites = 0;
int gTownScreenOpen = 0;
int gHotSeatAnnounce = 0;

namespace {

// The dialog pictures and sprites the map's dialogs draw from, kept in the
// resource cache for the whole run.
constexpr const char* kPreloadNames[advManager::kPreloadCount] = {
    "diboxbck.pcx", "dialgbox.def", "iokay.def",    "icancel.def",  "resource.def", "artifact.def", "spells.def",
    "crest58.def",  "pskill.def",   "twcrport.def", "secskill.def", "imrlb.def",    "ilckb.def",    "heroqvbk.pcx",
    "ilck22.def",   "imrl22.def",   "cprsmall.def", "townqvbk.pcx", "itpt.def",     "itmtl.def",    "itmcl.def",
    "CrStkPu.pcx",  "iViewCr.def",  "iViewCr2.def", "resour82.def", "spellScr.def", "pskill.def",   "secsk82.def",
    "imrl82.def",   "ilck82.def",   "HALLCSTL.def", "HALLRAMP.def", "HALLtowr.def", "HALLINFR.def", "HALLNECR.def",
    "HALLDUNG.def", "HALLSTRN.def", "HALLFORT.def"};
// The load bar advances after this many of them, and after the list.
constexpr int kPreloadStepAfter = 20;

constexpr const char* kTerrainSpriteNames[advManager::kTerrainKinds] = {
    "dirttl.def", "sandtl.def", "grastl.def", "snowtl.def", "swmptl.def",
    "rougtl.def", "subbtl.def", "lavatl.def", "watrtl.def", "rocktl.def"};
// Kind 0 has no sprite, here and in the road table, so the loading loops in Open start at 1 and
// element 0 of the sprite arrays is not filled there.
constexpr const char* kRiverSpriteNames[advManager::kRiverKinds] = {nullptr, "clrrvr.def", "icyrvr.def", "mudrvr.def",
                                                                    "lavrvr.def"};
constexpr const char* kRoadSpriteNames[advManager::kRoadKinds] = {nullptr, "dirtrd.def", "gravrd.def", "cobbrd.def"};
constexpr const char* kCornerSpriteNames[4] = {"agemul.def", "agemur.def", "agemll.def", "agemlr.def"};
// The boats' flags take the colours in this order of letters.
constexpr char kBoatFlagColourLetters[advManager::kPlayerColours + 1] = "lgrdbpwk";
// The load bar advances once more after this hero sprite.
constexpr int kHeroSpriteStepAfter = 9;

// Long enough to outlast the announcement.
constexpr int kBottomViewHoldMs = 9999999;
constexpr int kTerrainMusicDelayMs = 6000;
constexpr int kTimerNoticeMs = 15000;
constexpr int kSoloQuestionMs = 2000;
constexpr int kAnnouncementMs = 15000;

constexpr int kTextTurnTimeUp = 202;
constexpr int kTextChatCommandUsed = 332;
constexpr int kMessageTurnStarted = 1016;
// The base of the network game's later transfers.
constexpr const char* kBaseCopyName = "orig.dat";

// Widget command subtypes the map's loop passes on.
constexpr int kSubtypeRelease = kCommandClicked;
constexpr int kSubtypeRightPress = kCommandHelp;
constexpr int kSubtypePress = kCommandPressed;

CSprite* getSprite(const char* name) { return ResourceManager::GetSprite(name); }

// The pointer is taken by reference and cleared, so a second release does nothing and the null
// tests in Open see that the sprite has to be loaded again.
void releaseSprite(CSprite*& sprite) {
  if (sprite) ResourceManager::ReleaseSprite(sprite);
  sprite = nullptr;
}

template <size_t N>
void releaseSprites(CSprite* (&sprites)[N]) {
  for (CSprite*& sprite : sprites) releaseSprite(sprite);
}

void releaseSample(sample*& loaded) {
  if (loaded) ResourceManager::Release(loaded);
  loaded = nullptr;
}

// A name ending in "def" is a sprite, any other an 8-bit picture.
resource* loadPreload(const char* name) {
  // The length is tested first, since for a name shorter than three characters name + length - 3
  // would point before its start.
  const size_t length = std::strlen(name);
  if (length >= 3 && strcasecmp(name + length - 3, "def") == 0) return getSprite(name);
  return ResourceManager::GetBitmap8(name);
}


void fade(int mode, bool hold) {
  if (gWindowManager) gWindowManager->SetFade(mode, kFadeSteps, hold);
}

void setPointer(int frame, int set) {
  if (gMouseManager) gMouseManager->SetPointer(frame, set);
}

bool isEliminated(int playerIndex) { return gGame->eliminated[playerIndex] != 0; }

// The view's top-left cell for a centre cell.
mapPoint viewAround(int x, int y, int level) {
  // GetCursorCell and SelectForNewTurn add offsets to this top-left cell to get back to a map
  // cell, so a view position must not be mistaken for the centre cell.
  return mapPoint::Pack(x - kMapViewCentreX, y - kMapViewCentreY, level);
}

mapPoint viewAroundTown(int townId) {
  // An unknown town id gives cell (0, 0) of level 0 as the top-left corner itself, not as the
  // centre of the view.
  if (townId < 0 || static_cast<size_t>(townId) >= gGame->towns.size()) return mapPoint::Pack(0, 0, 0);
  const town& t = gGame->towns[townId];
  return viewAround(t.x, t.y, t.level);
}

}  // namespace

advManager::advManager() {
  // Every other field starts as its declaration says.
  gMapAnimationOn = 1;
  gRouteSearch = {};
  if (gGame) mapData = &gGame->GetMapData();
}

advManager::~advManager() {
  // Close sets all three pointers to null after freeing them, so destroying a closed manager frees
  // nothing twice.
  delete window;
  delete[] routeOverlay;
  delete netHandler;
  // The preloads belong to the resource cache, which empties itself at
  // shutdown.
}

// Prepares everything the map needs and then shows the current player's turn. The order matters:
// the map data sizes the overlay, the window must exist before its level button is set, and the
// view is chosen before the screen is drawn.
int advManager::Open(int previousManager) {
  bottomPanelKind = 0;
  turnShieldShown = 0;
  gMapAnimationOn = 0;
  if (gGame) mapData = &gGame->GetMapData();

  if (!routeOverlay) {
    const int levels = mapData && mapData->twoLevels ? 2 : 1;
    const size_t size = mapData ? static_cast<size_t>(mapData->size) : 0;
    // One word for each cell of each level: a map of size 36 with two levels takes 36 * 36 * 2 =
    // 2592 words. Without map data a single word is still allocated, so the pointer is not null,
    // and the trailing () sets every word to zero.
    const size_t words = size * size * levels;
    routeOverlay = new (std::nothrow) uint16_t[words ? words : 1]();
    if (!routeOverlay) HandleOutOfMemory();
    routeOverlayLevels = levels;
  }
  routeShown = 0;
  // A route search left from before this opening must not be taken for a result on the present
  // map.
  gRouteSearch.valid = 0;
  gRouteSearch.complete = 0;
  animationPaused = 0;

  if (!window) {
    window = new TAdventureMapWindow;
    if (gWindowManager) gWindowManager->AddWindow(window, 0, true);
    // With only one level there is nothing to switch to, so the level button is shaded.
    if (!mapData || !mapData->twoLevels) window->SetWidgetFlags(kAdvItemLevelButton, kWidgetShaded);
  }

  // The dialogs' pictures come once a run: loading them again with every
  // game would only raise their counts in the cache.
  const bool preload = preloadedResources.empty();
  // The choice was made once before the loop because the first push_back already makes the vector
  // non-empty; testing it inside would stop after one name.
  if (preload) preloadedResources.reserve(kPreloadCount);
  for (int i = 0; i < kPreloadCount; ++i) {
    if (preload) preloadedResources.push_back(loadPreload(kPreloadNames[i]));
    // This stands outside the preload test, so the load bar takes the same steps in later games,
    // when nothing is loaded here.
    if (i + 1 == kPreloadStepAfter) AdvanceLoadProgress(true);
  }
  AdvanceLoadProgress(true);

  if (!attackSprite) attackSprite = getSprite("avwattak.def");
  for (int i = 0; i < kTerrainKinds; ++i) terrainSprites[i] = getSprite(kTerrainSpriteNames[i]);
  AdvanceLoadProgress(true);
  for (int i = 1; i < kRiverKinds; ++i) riverSprites[i] = getSprite(kRiverSpriteNames[i]);
  AdvanceLoadProgress(true);
  for (int i = 1; i < kRoadKinds; ++i) roadSprites[i] = getSprite(kRoadSpriteNames[i]);
  AdvanceLoadProgress(true);
  edgeSprite = getSprite("edg.def");
  routeArrowSprite = getSprite("adag.def");
  for (int i = 0; i < 4; ++i) cornerSprites[i] = getSprite(kCornerSpriteNames[i]);
  if (!shroudSprite) shroudSprite = getSprite("tshrc.def");
  // Kept sprites (gKeepAdventureSprites) are still loaded from the last
  // Close; each is got only when it is not.
  if (!shroudEdgeSprite) shroudEdgeSprite = getSprite("tshre.def");
  AdvanceLoadProgress(true);
  for (int i = 0; i < kHeroSpriteCount; ++i) {
    if (!heroSprites[i]) heroSprites[i] = getSprite(FormatString("ah%02d_.def", i).c_str());
    if (i + 1 == kHeroSpriteStepAfter) AdvanceLoadProgress(true);
  }
  AdvanceLoadProgress(true);
  for (int boat = 0; boat < kBoatKinds; ++boat) {
    // The file numbers of boats start at 1 while the array starts at 0: boat 0 uses "ab01_.def",
    // whereas hero sprite 0 uses "ah00_.def".
    if (!boatSprites[boat]) boatSprites[boat] = getSprite(FormatString("ab%02d_.def", boat + 1).c_str());
    if (!boatMoveSprites[boat]) boatMoveSprites[boat] = getSprite(FormatString("abm%02d_.def", boat + 1).c_str());
    for (int colour = 0; colour < kPlayerColours; ++colour) {
      CSprite*& flag = boatFlagSprites[boat][colour];
      // Boat 0 with colour 2 takes the third letter and so loads "abf01r.def".
      if (!flag) flag = getSprite(FormatString("abf%02d%c.def", boat + 1, kBoatFlagColourLetters[colour]).c_str());
    }
  }
  AdvanceLoadProgress(true);
  for (int colour = 0; colour < kPlayerColours; ++colour) {
    if (!heroFlagSprites[colour]) heroFlagSprites[colour] = getSprite(FormatString("af%02d.def", colour).c_str());
  }
  if (!radarSprite) radarSprite = getSprite("radar.def");

  for (sample*& ambient : ambientSamples) ambient = nullptr;
  for (ambientChannel& channel : ambientChannels) channel = ambientChannel{};
  ambientRefreshed = 0;
  LoadMoveSounds();

  // The player pointer is set from the index only when the index is in range; the view selection
  // further down reads the selected town and hero through it.
  if (gGame && gTurn.currentPlayerIndex >= 0 && gTurn.currentPlayerIndex < kPlayerCount) {
    gTurn.currentPlayer = &gGame->players[gTurn.currentPlayerIndex];
  }
  // The turn code reads whether this game passes the machine from player
  // to player.
  gTurn.hotSeatGame = gMultiplayerMode == kMultiplayerHotSeat ? 1 : 0;
  const bool localHuman = gTurn.IsLocalHumanTurn();
  if (!localHuman) {
    BeginAIThemeMusic();
    SetModalState(false);
  } else {
    SetModalState(true);
  }

  gNextMapFrameTime = static_cast<uint32_t>(GetTickCount()) + kMapFrameMs;
  gMapAnimationOn = localHuman ? 1 : 0;

  ShowLoadProgress();
  // The screen goes dark before the new view is drawn. A hot seat game shows the announcement
  // next, while other games come back with the fade from black below.
  fade(kFadeToBlack, true);
  RefreshCursor();
  if (!localHuman && gGame) PrepareTurnDisplay();
  if (gTurn.hotSeatGame) {
    gHotSeatAnnounce = 1;
    gMapAnimationOn = 1;
  }

  bottomPanelKind = 0;
  SetBottomViewMode(kBottomViewDefault, 0);
  if (gSoundManager) gSoundManager->ApplyEffectsVolume();
  if (gGame) gGame->RevealAroundOwnedObjects();
  // Sets viewPos, which the redraw after it depends on.
  SelectForNewTurn();
  RedrawAdventureScreen(true);

  if (gTurn.hotSeatGame) {
    gHotSeatAnnounce = 1;
    // Animation was switched on for the announcement whoever is to play; from here it again
    // depends on whether a local human has the turn.
    gMapAnimationOn = gTurn.IsLocalHumanTurn() ? 1 : 0;
    const std::string name = gGame->GetPlayerName(gTurn.currentPlayerIndex);
    const std::string text = FormatString(GeneralTextOrEmpty(kTextYourTurn).c_str(), name);
    // The fade to black was asked to hold, and this branch has no fade from black of its own, so
    // the hold is lifted before the announcement appears.
    if (gWindowManager) gWindowManager->fadeHold = false;
    AnnounceHotSeatTurn(text.c_str(), gTurn.currentPlayerIndex);
    RedrawAdventureScreen(true);
    SetBottomViewMode(kBottomViewLocalTurn, -1);
  } else {
    fade(kFadeFromBlack, false);
  }

  if (window && window->resourceBar) window->resourceBar->Update(true, true);
  MarkOpen(kAdventureManagerId, previousManager, "advManager");
  setPointer(0, kPointerAdventure);

  if (gNetGameActive) {
    // The handler lives from here to Close, and Main polls it on each pass that gets beyond the
    // end-of-game and timer checks. Outside a network game the pointer stays null and the polling
    // is skipped.
    netHandler = new CAdvMgrNetMsgHandler;
    if (gNetMessenger) gNetMessenger->SetHandler(netHandler);
  }

  if (gTurn.currentPlayer && IsValidHeroId(gTurn.currentPlayer->selectedHero)) {
    SetCurrentHero(gTurn.currentPlayer->selectedHero, false, false, true);
  }
  return 0;
}

void advManager::Close() {
  RemoveBottomView();
  if (gSoundManager) {
    // When the town screen is opening over the map, the music is not stopped here, only the
    // samples are dealt with.
    if (gTownScreenOpen) {
      gSoundManager->StopAllSamples(false);
    } else {
      gSoundManager->StopMusic();
      gSoundManager->StopAllSamples(true);
    }
  }

  // These are the sprites that Open loads only if their pointers are null. The terrain, river,
  // road, edge, arrow and corner sprites below are released regardless, because Open gets them
  // again without looking.
  if (gKeepAdventureSprites <= 0) {
    releaseSprite(radarSprite);
    releaseSprite(shroudEdgeSprite);
    releaseSprites(heroSprites);
    releaseSprites(boatSprites);
    releaseSprites(boatMoveSprites);
    for (auto& flags : boatFlagSprites) releaseSprites(flags);
    releaseSprites(heroFlagSprites);
  }
  for (sample*& ambient : ambientSamples) releaseSample(ambient);
  releaseSprites(riverSprites);
  releaseSprites(roadSprites);
  releaseSprite(edgeSprite);
  releaseSprite(routeArrowSprite);
  releaseSprites(cornerSprites);
  releaseSprites(terrainSprites);
  ReleaseMoveSounds();
  // The preloads, "tshrc.def" and "avwattak.def" stay for the next game.

  if (window) {
    if (gWindowManager) gWindowManager->RemoveWindow(window);
    delete window;
    window = nullptr;
  }
  delete[] routeOverlay;
  // The null pointer makes the next Open allocate an overlay that fits its own map, which may
  // differ in size or levels.
  routeOverlay = nullptr;
  routeOverlayLevels = 0;
  state = kManagerClosed;
  delete netHandler;
  netHandler = nullptr;
}

namespace {

// The manager-control event that ends the dispatch loop.
int endDispatch(uiEvent* event) {
  // The caller's event is overwritten in place, so its original type and subtype are gone once
  // this has run.
  event->type = kEventManagerControl;
  event->subtype = kControlEndLoop;
  return kEventAct;
}

// Whether the computer plays the current turn on this machine.
bool computerPlaysHere() {
  // A human's turn is played by the computer only as a solo turn. Outside a network game every
  // computer turn runs here; in one, a computer's turn runs here only if the later players,
  // counted from this machine's player, are computers.
  const bool soloTurn = gTurn.IsSoloTurn();
  if (gTurn.currentPlayer->IsHuman() && !soloTurn) return false;
  if (!gNetGameActive || soloTurn) return true;
  return gGame->AreLaterPlayersComputers(gGame->GetLocalPlayerIndex());
}

void runComputerTurn() {
  const int playerIndex = gTurn.currentPlayerIndex;
  // Read once before the turn, so that the human flags cleared below are restored for the same
  // player, whatever the turn does to the shared turn state.
  const bool soloTurn = gTurn.IsSoloTurn();
  player& playing = gGame->players[playerIndex];
  if (soloTurn) {
    playing.human = 0;
    playing.playsHere = 0;
  }
  ComputerPlayer().RunTurn(playerIndex);
  if (soloTurn) {
    playing.human = 1;
    playing.playsHere = 1;
    // 255 sets all eight low bits, one for each player colour.
    if (!gNetGameActive) gTurn.localPlayerBit = 255;
  }
  // The flags are back in place by now, so the end of the turn sees a solo player as human again.
  gGame->EndPlayerTurn();
}

}  // namespace

// The early exits come in order of importance: a suspended manager leaves the event alone, a
// finished game ends the loop, and an expired timer ends the turn. Only after these are network
// messages, a computer turn and finally the event itself considered.
int advManager::Main(uiEvent* event) {
  if (state == kManagerSuspended) return kEventNotTaken;
  if (gGameEnd.over) return endDispatch(event);

  if (TurnTimerExpired()) {
    ShowRequesterEx(GeneralTextOrEmpty(kTextTurnTimeUp).c_str(), kRequesterOk, kTimerNoticeMs);
    // The timer is reset before the turn ends, so the same expiry is not met again on the next
    // pass.
    gTurnTimer.Reset();
    if (gGame) gGame->EndPlayerTurn();
    return kEventNotTaken;
  }
  if (netHandler) {
    bool got = false;
    netHandler->ProcessMessage(false, &got);
  }

  if (gGame && gTurn.currentPlayer && computerPlaysHere()) {
    // A whole computer turn is played within this one call, and the event that came with it is not
    // passed to any handler.
    runComputerTurn();
    return kEventTaken;
  }

  if (gWindowHasFocus) EdgeScroll();
  // The unsigned subtraction stays right when the tick count wraps round to zero. With a start at
  // 1000 the terrain music returns once the count passes 7000.
  if (gSoundManager && !gNoSound && gPreferences.musicVolume != 0 && gMusicRestartTime != 0 &&
      static_cast<uint32_t>(GetTickCount()) - gMusicRestartTime > kTerrainMusicDelayMs) {
    gMusicRestartTime = 0;
    PlayViewMusic();
    RestartAmbientSounds(true);
  }

  int result = kEventTaken;
  bool stop = false;
  switch (event->type) {
    case kEventNone:
      // The map is redrawn from here only on idle passes, and only when the frame time has been
      // reached.
      if (TickReached(GetTickCount(), static_cast<int>(gNextMapFrameTime))) {
        heroIdleFrame = 0;
        RedrawMapView(false);
        PresentMapView();
      }
      break;
    case kEventKeyDown:
      result = HandleKey(event, &stop);
      break;
    case kEventMouseMove:
      result = HandleMouseMove(event->pointerX(), event->pointerY());
      break;
    case kEventCommand:
      // A release counts only without the right-button flag and a help command only with it, while
      // a press goes to HandleClick whichever button it came from.
      if (event->subtype == kSubtypeRelease && !(event->flags & kEventFromRightButton)) {
        result = HandleButton(event, &stop);
      } else if (event->subtype == kSubtypeRightPress && (event->flags & kEventFromRightButton)) {
        result = HandleClick(event, &stop);
      } else if (event->subtype == kSubtypePress) {
        result = HandleClick(event, &stop);
      }
      break;
    default:
      break;
  }
  // The end of the game is tested again because the handlers just called may have brought it
  // about.
  if (gGameEnd.over || stop) return endDispatch(event);
  return result;
}

void advManager::SelectForNewTurn() {
  cursorOffsetX = 0;
  cursorOffsetY = 0;
  if (!gGame) return;
  // 255 stands for no selected town. A selected town goes before a hero, and the turn is tested
  // first so that the player pointer is read only on a local human's turn.
  if (gTurn.IsLocalHumanTurn() && gTurn.currentPlayer->selectedTown != 255) {
    viewPos = viewAroundTown(gTurn.currentPlayer->selectedTown);
  } else if (gTurn.IsLocalHumanTurn()) {
    ReselectCurrent(false, false, false);
  } else {
    // During someone else's turn the view stays with the local player: the first hero if valid,
    // otherwise the first town, otherwise the corner of the map.
    player& local = gGame->GetLocalPlayer();
    if (local.heroCount > 0 && IsValidHeroId(local.heroes[0])) {
      const mapOccupant& at = gGame->heroes[local.heroes[0]].placement;
      viewPos = viewAround(at.x, at.y, at.level);
    } else if (local.townCount == 0) {
      viewPos = mapPoint::Pack(0, 0, 0);
    } else {
      viewPos = viewAroundTown(local.towns[0]);
    }
  }
  if (window) window->SetLevelButton(viewPos.level());
  // Adding the centre offsets undoes viewAround and gives the cell in the middle of the view.
  // Without a map or a cell there, terrain 0 is used.
  const mapCell* centre = mapData ? mapData->CellAt(viewPos.x() + kMapViewCentreX, viewPos.y() + kMapViewCentreY,
                                                    viewPos.level())
                                  : nullptr;
  viewTerrain = centre ? centre->terrain : 0;
  // The track is chosen from viewTerrain, so this has to follow the assignment above.
  PlayViewMusic();
  RestartAmbientSounds(true);
  InvalidatePathSearch();
  UpdateNextHeroButton();
}

// The fixed indices follow the order of the sprite name tables: terrain 8 is "watrtl.def" and
// river 3 is "mudrvr.def". Reordering a table means changing them too. A sprite that is not loaded
// is passed over.
void advManager::RotateTerrainPalette(TerrainColourSprite sprite, int first, int last) {
  CSprite* rotated = nullptr;
  switch (sprite) {
    case kWaterTiles: rotated = terrainSprites[8]; break;
    case kLavaTiles: rotated = terrainSprites[7]; break;
    case kClearRiver: rotated = riverSprites[1]; break;
    case kMudRiver: rotated = riverSprites[3]; break;
    case kLavaRiver: rotated = riverSprites[4]; break;
  }
  if (rotated) rotated->RotatePalette(first, last, -1);
}

void advManager::PlayViewMusic() {
  if (gSoundManager) gSoundManager->PlayTerrainMusic(TerrainMusicTrack(viewTerrain));
}

int TerrainMusicTrack(int terrain) {
  // The tracks stand in the same order as the terrain sprite names, so terrain 8 plays track 2.
  // The last kind has track 0, which is also the answer for a terrain out of range.
  static constexpr int kTracks[advManager::kTerrainKinds] = {8, 7, 3, 4, 5, 9, 10, 6, 2, 0};
  return terrain >= 0 && terrain < advManager::kTerrainKinds ? kTracks[terrain] : 0;
}

void advManager::LoadMoveSounds() {
  for (int i = 0; i < kMoveSoundCount; ++i) {
    // Releasing the old sample first lets this be called again without holding each sound twice.
    releaseSample(moveSounds[i]);
    moveSounds[i] = ResourceManager::GetSample(FormatString("horse%02d.wav", i).c_str());
  }
}

void advManager::ReleaseMoveSounds() {
  for (sample*& sound : moveSounds) releaseSample(sound);
}

mapPoint advManager::GetCursorCell() const {
  // With the view at (10, 5) and offsets of 3 and 2 the result is (13, 7), on the level being
  // viewed.
  return mapPoint::Pack(viewPos.x() + cursorOffsetX, viewPos.y() + cursorOffsetY, viewPos.level());
}

// Takes up the turn in a game that has just been loaded. For a local human it settles solo play,
// tells the other players, starts the timer and announces the turn over the freshly drawn map; for
// everyone else it goes almost straight to StartPlayerTurn.
void advManager::ResumeTurnAfterLoad() {
  if (!gGame || !gTurn.currentPlayer) return;
  if (isEliminated(gTurn.currentPlayerIndex)) UpdateMoveBroadcastFlag();

  const bool localHuman = gTurn.IsLocalHumanTurn();
  if (localHuman) {
    if (gTurn.soloPlay) {
      // Solo play is switched off while the question is open and only a cancel leaves it off. A
      // timeout, or having no window manager, switches it on again.
      gTurn.soloPlay = 0;
      ShowRequesterEx(GeneralTextOrEmpty(kTextSoloPlayQuestion).c_str(), kRequesterOkCancelPair, kSoloQuestionMs);
      const int answer = gWindowManager ? gWindowManager->modalResult : kRequesterAnswerTimedOut;
      if (answer == kRequesterAnswerPairCancel) {
        if (IsPlayerIndex(gTurn.soloPlayPlayer)) {
          player& solo = gGame->players[gTurn.soloPlayPlayer];
          solo.human = 1;
          solo.playsHere = 1;
          // Only this player's bit is set, so player 3 gives 8.
          gTurn.localPlayerBit = 1 << gTurn.soloPlayPlayer;
        }
      } else {
        gTurn.soloPlay = 1;
      }
    }
    ReturnControlsToPlayer();
    gMoveBroadcast = 1;
    // Effects stay off while the message is sent and the map is redrawn; AnnounceLocalTurn allows
    // them again for its own sound.
    if (gSoundManager) gSoundManager->effectsAllowed = false;
    const int local = gGame->GetLocalPlayerIndex();
    const netMessagePtr message = MakeNetWordMessage(kMessageTurnStarted, local);
    SendMessageToPlayer(*message, kColourEveryone, false);
    gTurnTimer.Start();
    // The announcement comes over this player's map as the loaded game
    // has it, with the day and the stocks the turn begins with, not over
    // what the screen showed before the load.
    SelectForNewTurn();
    if (window && window->resourceBar) window->resourceBar->Update(false, false);
    RedrawAdventureScreen(true);
    AnnounceLocalTurn();
    gNetTurnPlayer = local;
    MarkNetTurnBegun(local);
    if (gNetMessenger) gNetMessenger->turnStarted = true;
  }

  const bool firstDayOfWeek = gGame->day == 1;
  const bool firstWeekOfGame = gGame->week == 1 && gGame->month == 1;
  // The theme is left out on the first day of any week but the game's first: day 1 of week 1 in
  // month 1 plays it, day 1 of week 2 does not, and day 2 of week 2 does.
  if (gNetGameActive && localHuman && !(firstDayOfWeek && !firstWeekOfGame)) {
    if (gSoundManager) gSoundManager->effectsAllowed = true;
    PlayAIThemeMusic();
    if (gSoundManager) gSoundManager->effectsAllowed = false;
    // Starts the delay after which Main replaces the theme with the terrain music.
    gMusicRestartTime = static_cast<uint32_t>(GetTickCount());
  }

  gGame->StartPlayerTurn();
  if (window) {
    window->Redraw(false);
    if (window->resourceBar) window->resourceBar->Update(true, true);
  }
  RefreshCursor();
  if (gSoundManager) gSoundManager->effectsAllowed = true;

  // Being static, the flag lasts for the whole run, so the notice appears once even if several
  // games are loaded.
  static bool chatNoticeShown = false;
  if (!chatNoticeShown && gGame->chatCommandUsed) {
    chatNoticeShown = true;
    ShowRequester(FormatString("%s\n", GeneralTextOrEmpty(kTextChatCommandUsed)).c_str(), kRequesterOk);
  }
}

namespace {

// The received game's name comes from the preferences file: only a plain
// base name is taken, so that it cannot name a file outside the folder the
// load chooses.
bool isPlainBaseName(const char* name) {
  // An empty name fails too, and ReloadNetworkGame then reports it like a file that could not be
  // read. Two dots in a row are refused anywhere, even in "a..b".
  return *name && std::strchr(name, '/') == nullptr && std::strstr(name, "..") == nullptr;
}

void reportUnreadable(const char* name) {
  ShowRequester(FormatString(GeneralTextOrEmpty(kTextCannotOpen).c_str(), name).c_str(), kRequesterOk);
}

}  // namespace

void advManager::ReloadNetworkGame(bool keepBaseCopy) {
  if (!gGame) return;
  gTurnTimer.Reset();
  // As the transfer wrote it.
  const std::string name = NetworkFileName(gPreferences.receivedGameName, sizeof gPreferences.receivedGameName);
  bool loaded = false;
  {
    // The inner block ends the busy pointer before the error message or the resumed turn can open
    // a dialog.
    busyPointerGuard busy(false);
    // The transfer state belongs to the running session rather than to the loaded game, so it is
    // copied out and put back whether or not the load succeeds.
    int32_t kept[std::size(gTurn.transferState)];
    std::copy(std::begin(gTurn.transferState), std::end(gTurn.transferState), kept);
    if (isPlainBaseName(name.c_str())) {
      std::string problem;
      loaded = gGame->LoadGame(name.c_str(), false, &problem);
      // The base copy is written only after a successful load, so a failed one leaves the earlier
      // copy alone.
      if (loaded && keepBaseCopy) gGame->SaveGame(kBaseCopyName, {.toDataFolder = true});
    }
    std::copy(std::begin(kept), std::end(kept), gTurn.transferState);
  }
  if (!loaded) {
    reportUnreadable(name.c_str());
    return;
  }
  ResumeTurnAfterLoad();
}

void AnnounceLocalTurn() {
  if (gSoundManager) gSoundManager->StopMusic();
  setPointer(0, kPointerDefault);
  if (gAdvManager && !gTurn.IsLocalHumanTurn()) gAdvManager->SetBottomViewMode(kBottomViewDefault, kBottomViewHoldMs);
  if (gSoundManager) gSoundManager->effectsAllowed = true;
  const SampleHandle sound = PlayNamedSample("SysMsg.wav");
  if (!gTurn.soloPlay && gGame) {
    const int local = gGame->GetLocalPlayerIndex();
    const std::string text = FormatString(GeneralTextOrEmpty(kTextYourTurn).c_str(), gGame->GetPlayerName(local));
    // The requester closes itself after 15 seconds and is shown again until the player answers or
    // the turn timer has run out. Without a window manager it is asked for once.
    do {
      ShowRequesterEx(text.c_str(), kRequesterOk, kAnnouncementMs, -1, -1, kPictureCrest, local);
    } while (gWindowManager && gWindowManager->modalResult == kRequesterAnswerTimedOut && !TurnTimerExpired());
  }
  // This also runs in solo play, where no requester is shown.
  StopAndReleaseSample(sound);
}

// Decides whether this machine has the broadcast flag set by finding one living human and testing
// whether that player is local. Outside a network game the flag is simply 1.
void UpdateMoveBroadcastFlag() {
  if (!gNetGameActive) {
    gMoveBroadcast = 1;
    return;
  }
  if (!gGame) return;
  const int current = gTurn.currentPlayerIndex & 7;
  if (isEliminated(current)) {
    // For an eliminated current player the first living human after it decides, with & 7 wrapping
    // from 7 to 0. If there is none, the scan below finds none either and the flag becomes 0.
    for (int i = (current + 1) & 7; i != current; i = (i + 1) & 7) {
      if (!isEliminated(i) && gGame->players[i].IsHuman()) {
        gMoveBroadcast = gGame->players[i].IsLocalHuman() ? 1 : 0;
        return;
      }
    }
  }
  // The last living human in colour order after the current player, ending
  // with the current player itself: a living human chooses itself, a
  // computer the nearest human before it.
  int chosen = -1;
  // Later matches overwrite earlier ones. With living humans 1 and 4 and computer 6 to play, the
  // scan runs 7, 0, 1 and so on to 6, and ends with 4 chosen.
  for (int step = 1; step <= kPlayerCount; ++step) {
    const int i = (current + step) & 7;
    if (!isEliminated(i) && gGame->players[i].IsHuman()) chosen = i;
  }
  gMoveBroadcast = chosen >= 0 && gGame->players[chosen].IsLocalHuman() ? 1 : 0;
}
