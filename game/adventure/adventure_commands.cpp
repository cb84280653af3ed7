// The local player's commands on the adventure map: keys, the window's
// buttons, clicks on the lists, the radar and the map view, the pending
// action that walks the current hero along its route, and scrolling by
// keys, at the screen edge and by dragging.
#include "game/adventure/adv_manager.h"
#include "game/adventure/view_world.h"
#include "game/resources/general_text_ids.h"
#include "game/screens/kingdom_overview.h"
#include "game/screens/kingdom_overview_window.h"
#include "game/adventure/objects/visit_handlers.h"

#include "game/adventure/adv_net_handler.h"
#include "game/adventure/map_screens.h"
#include "game/adventure/adventure_chat_line.h"
#include "game/adventure/adventure_map_window.h"
#include "game/adventure/adventure_options_window.h"
#include "game/adventure/map_view.h"
#include "game/heroes/hero_record.h"
#include "game/menus/menu_choice.h"
#include "game/menus/scenario_info.h"
#include "game/net/net_globals.h"
#include "game/pathfind/path_finder.h"
#include "game/popups/quest_log_window.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/shell/seam.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/map_cell.h"
#include "game/state/map_data.h"
#include "game/state/object_kinds.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/town/screens/hero_screen_window.h"
#include "game/town/town_record.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_entry_widget.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kTextRadarHelp = 55;
constexpr int kTextEndTurnQuestion = 56;
constexpr int kTextLoadGameQuestion = 69;
constexpr int kTextBottomViewHelp = 110;

// The values pendingAction takes. DoAction sets it back to -1, which matches none of them, so an
// order given once is carried out once.
constexpr int kActionWalkToCursor = 1;
constexpr int kActionHeroScreen = 2;
constexpr int kActionEnterTown = 3;
constexpr int kActionSelectHero = 4;
constexpr int kActionSelectTown = 5;
constexpr int kActionEnterTownUnderHero = 6;
constexpr int kActionWalkRoute = 7;
constexpr int kActionShipyard = 8;

constexpr int kFirstBottomViewItem = 2000;
constexpr int kLastBottomViewItem = 2200;
// The other scroll modifier of the keys, beside Ctrl.
constexpr int kScrollModifiers = kModifierControl | 8;
// Eight frames from here on, one for each direction: direction 2, right, shows frame 34.
// EdgeScroll recognises the scroll pointer by this same range.
constexpr int kScrollPointerFrame = 32;
constexpr int kScreenEdge = 16;
constexpr int kEdgeScrollMs = 70;
constexpr int kFadeInSteps = 4;

// The edge-scroll time, shared by the scrolling of keys, edge and drag.
uint32_t gScrollTime = 0;


// Dereferences gGame without a test, so callers must have checked it first.
player& localPlayer() { return gGame->GetLocalPlayer(); }

hero* heroOrNull(int heroId) { return gGame && IsValidHeroId(heroId) ? &gGame->heroes[heroId] : nullptr; }
hero* currentHero() { return gGame ? gGame->GetCurrentHero() : nullptr; }
bool validTown(int townId) { return gGame && townId >= 0 && static_cast<size_t>(townId) < gGame->towns.size(); }

void setPointer(int frame, int set) {
  if (gMouseManager) gMouseManager->SetPointer(frame, set);
}
void defaultPointer() { setPointer(0, kPointerAdventure); }
void hidePointer() {
  if (gMouseManager) gMouseManager->HidePointer();
}
void showPointer() {
  if (gMouseManager) gMouseManager->ShowPointer(false);
}

uint32_t now() { return static_cast<uint32_t>(GetTickCount()); }

// The map direction of a key: digits and the keypad as a compass rose,
// the arrow keys for the four sides; -1 for any other key.
int keyDirection(int key) {
  // Indexed by the digit. Directions run clockwise from 0 at the top, so 8 gives 0, 9 gives 1, 6
  // gives 2 and 7 gives 7. The digits 0 and 5 have no direction and give -1, which HandleKey lets
  // through to its other keys.
  static constexpr int kDigitDirections[10] = {-1, 5, 4, 3, 6, -1, 2, 7, 0, 1};
  if (key >= '0' && key <= '9') return kDigitDirections[key - '0'];
  if (key >= kKeyKeypad0 && key <= kKeyKeypad0 + 9) return kDigitDirections[key - kKeyKeypad0];
  switch (key) {
    case kKeyUp: return 0;
    case kKeyRight: return 2;
    case kKeyDown: return 4;
    case kKeyLeft: return 6;
    default: return -1;
  }
}

// The view's top-left cell is kept where the map's edge can reach the
// view's centre.
mapPoint clampView(int x, int y, int level) {
  const int width = gMapWidth, height = gMapHeight;
  // The lower bound puts cell 0 at the view's centre. The upper one, on a map 36 cells wide, is
  // 26, which leaves the last cell, 35, nine cells from the view's left side. The inner max keeps
  // the upper bound from falling below the lower, which std::clamp requires.
  x = std::clamp(x, -kMapViewCentreX, std::max(-kMapViewCentreX, width - 10));
  y = std::clamp(y, -kMapViewCentreY, std::max(-kMapViewCentreY, height - 9));
  return mapPoint::Pack(x, y, level);
}

// The screen-edge direction of a point inside the screen, -1 none.
int edgeDirection(int x, int y) {
  const bool left = x < kScreenEdge, right = x >= gScreenLayer.screenWidth - kScreenEdge;
  const bool top = y < kScreenEdge, bottom = y >= gScreenLayer.screenHeight - kScreenEdge;
  // Top and bottom are tested first so that the corners give the diagonals. On a screen 800 pixels
  // wide the right strip starts at x 784; a point there with y below 16 gives direction 1, and one
  // halfway down gives 2.
  if (top) return left ? 7 : right ? 1 : 0;
  if (bottom) return left ? 5 : right ? 3 : 4;
  if (right) return 2;
  if (left) return 6;
  return -1;
}

bool insideScreen(int x, int y) {
  return x >= 0 && y >= 0 && x < gScreenLayer.screenWidth && y < gScreenLayer.screenHeight;
}

// Pixels of the radar for one map cell: maps 36, 72 and 108 cells high
// fill it, any other size shows a cell a pixel.
float radarPixelsPerCell(int mapHeight) {
  // The three listed heights all come to 144 pixels: 36 by 4, 72 by 2 and 108 by 4/3.
  switch (mapHeight) {
    case 36: return 4.0f;
    case 72: return 2.0f;
    case 108: return 4.0f / 3.0f;
    default: return 1.0f;
  }
}

// Leaves the adventure map for the menu choice once the player agrees.
void leaveForMenuWhenAgreed(int question, int choice, bool* stop) {
  // A refusal leaves both the pending menu choice and the caller's stop flag untouched, so the map
  // simply goes on.
  if (!AskOkCancel(question)) return;
  gPendingMenuChoice = choice;
  *stop = true;
}

// Loading and starting a new game from the keyboard are barred in these games; HandleKey asks here
// before putting either question.
bool hotSeatOrNetwork() { return gNetGameActive || gTurn.hotSeatGame || gMultiplayerMode == kMultiplayerHotSeat; }

// The load window over the map: the map is left only for a saved game that
// was read; backing out, or a file that could not be read (the window
// tells why), leaves the player on the map with the game as it was.
void loadWhenAgreed(advManager& manager, bool* stop) {
  if (!AskOkCancel(kTextLoadGameQuestion)) return;
  if (manager.LoadOverMap()) *stop = true;
}

}  // namespace

bool AskOkCancel(int generalText) {
  // The requester is modal: its answer is read from the window manager once it has closed. Without
  // a window manager the answer counts as a refusal.
  ShowRequester(GeneralTextOrEmpty(generalText).c_str(), kRequesterOkCancelPair);
  return gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairOk;
}

bool IsPointerAtScreenEdge() {
  int x = 0, y = 0;
  if (gMouseManager) gMouseManager->GetPosition(&x, &y);
  return insideScreen(x, y) && edgeDirection(x, y) >= 0;
}

int advManager::HandleKey(uiEvent* event, bool* stop) {
  // While the chat line is active its keys must not move the hero or start commands, so this test
  // comes before everything else.
  if (window && window->chatLine && window->chatLine->IsActive()) return kEventNotTaken;
  if (!gGame || !gTurn.currentPlayer) return kEventTaken;
  const int key = event->keySymbol();
  if (const int direction = keyDirection(key); direction >= 0) {
    // Scrolling is decided before the turn is looked at, so the player can look around the map
    // during another player's turn. The same key without a modifier moves the hero, and only in
    // the local player's own turn.
    if (event->flags & kScrollModifiers) {
      ScrollView(direction, false);
      return kEventTaken;
    }
    hero* h = currentHero();
    if (!gTurn.IsLocalHumanTurn() || !h || !CanStepInDirection(*h, direction, true)) return kEventTaken;
    // A single step by key replaces any route on show. The pointer is hidden for the length of the
    // move, and every path from here on must show it again.
    ClearRoute(true, true, false);
    hidePointer();
    // This one step is the whole walk, so the hero is told to stop after it. MoveHero also writes
    // its findings into the step, and reachedAt is read from it below.
    heroStep step{.direction = direction, .stopAfter = true};
    mapCell* reached = MoveHero(step);
    if (window) window->UpdateHeroSlot(-1, true, true);
    showPointer();
    PlayViewMusic();
    if (reached) {
      StopHeroMoveSound(true);
      VisitWithCurrentHero(reached, step.reachedAt);
    }
    // The hero's position has changed, so the old search results no longer hold. They are dropped
    // before the cursor is worked out anew.
    InvalidatePathSearch();
    RefreshCursor();
    UpdateBottomView(false, true, true);
    RefreshAfterMove();
    return kEventTaken;
  }

  player& local = localPlayer();
  switch (key) {
    case kKeyReturn:
      // A selected town takes precedence. Without one, Return works in two stages on the hero: if
      // he is not yet lifted it makes him current, and if he is it opens his screen. With neither
      // a town nor a valid hero nothing happens.
      if (validTown(local.selectedTown)) {
        pendingAction = kActionEnterTown;
        DoAction();
      } else if (!IsValidHeroId(local.selectedHero)) {
      } else if (heroLifted) {
        pendingAction = kActionHeroScreen;
        DoAction();
      } else {
        if (gTurn.IsLocalHumanTurn()) ClearRoute(true, false, false);
        SetCurrentHero(local.selectedHero, false, !gTurn.IsLocalHumanTurn(), true);
      }
      break;
    case kKeyEscape: leaveForMenuWhenAgreed(kTextQuitQuestion, kMenuMainMenu, stop); break;
    case 'd':
      if (gTurn.IsLocalHumanTurn() && currentHero()) DigForArtifact();
      break;
    case 'i':
      defaultPointer();
      // Only the restart answer leads on to a question; closing the scenario window in another way
      // returns to the map.
      if (ShowScenarioInfo() == kScenarioInfoRestart) {
        leaveForMenuWhenAgreed(kTextRestartQuestion, kMenuRestart, stop);
      }
      break;
    case 'l':
      if (!hotSeatOrNetwork()) loadWhenAgreed(*this, stop);
      break;
    case 'n':
      if (!hotSeatOrNetwork()) leaveForMenuWhenAgreed(kTextRestartQuestion, kMenuNewGame, stop);
      break;
    case 'p': ShowPuzzleMap(); break;
    case 's': SaveGameDialog(false); break;
    case 't':
      if (gTurn.IsLocalHumanTurn()) ClearRoute(true, false, false);
      SetCurrentTown(local.GetNextTown(), !gTurn.IsLocalHumanTurn(), true);
      break;
    case 'v': ShowViewWorldWindow(*this, 0, 0); break;
    default: break;
  }
  return kEventTaken;
}

int advManager::HandleButton(uiEvent* event, bool* stop) {
  if (!gGame || !gTurn.currentPlayer) return kEventTaken;
  const int id = event->itemId;
  player& local = localPlayer();
  switch (id) {
    case kAdvItemKingdom: {
      // The hero is put back on the map before the overview covers it. A town picked there is
      // opened straight from here, and the adventure screen is redrawn only after the town screen
      // call returns.
      ReleaseUnusedAmbientSamples(0);
      PutCurrentHeroOnMap(false, true);
      ShowKingdomOverview(*gGame);
      // The index is a town's only when the selection's kind says so. Any other kind becomes -1,
      // which validTown rejects.
      const int townId = gOverviewSelection.kind == kOverviewSelectTown ? gOverviewSelection.index : -1;
      const bool enter = validTown(townId);
      if (enter) {
        PutCurrentHeroOnMap(false, false);
        showPointer();
        defaultPointer();
        MapScreens().OpenTownScreen(townId);
      }
      RedrawAdventureScreen(true);
      // The fade from black belongs to coming straight back from the overview; after a visit to a
      // town it is left out.
      if (!enter && gWindowManager) gWindowManager->SetFade(kFadeFromBlack, kFadeInSteps, false);
      break;
    }
    case kAdvItemLevelButton:
      // A map with one level ignores the button. Otherwise the view changes between levels 0 and 1
      // at the same x and y, after the hero has been put on the map.
      if (mapData && mapData->twoLevels) {
        PutCurrentHeroOnMap(false, false);
        const int level = viewPos.level() == 0 ? 1 : 0;
        viewPos = mapPoint::Pack(viewPos.x(), viewPos.y(), level);
        if (window) window->SetLevelButton(level);
        RedrawAdventureScreen(true);
      }
      break;
    case kAdvItemQuestLog: ShowQuestLog(gGame->GetLocalPlayerIndex()); break;
    case kAdvItemSleep:
      if (hero* h = heroOrNull(local.selectedHero)) {
        h->isAsleep = h->isAsleep ? 0 : 1;
        // Only a hero just put to sleep passes the selection on, to the next hero with moves if
        // there is one. A woken hero stays selected.
        if (h->isAsleep) {
          if (gTurn.IsLocalHumanTurn()) ClearRoute(false, false, true);
          const int next = local.GetNextHeroWithMoves();
          if (IsValidHeroId(next)) SetCurrentHero(next, false, !gTurn.IsLocalHumanTurn(), true);
        }
        if (window) window->SetSleepButtonPicture(h->isAsleep);
        UpdateNextHeroButton();
      }
      break;
    case kAdvItemMove:
      pendingAction = kActionWalkRoute;
      DoAction();
      break;
    case kAdvItemCastSpell: CastSpellFromBook(); break;
    case kAdvItemAdventureOptions:
      if (OpenAdventureOptions()) leaveForMenuWhenAgreed(kTextRestartQuestion, kMenuRestart, stop);
      break;
    case kAdvItemSystemOptions: *stop = OpenSystemOptions(); break;
    case kAdvItemNextHero: {
      if (gTurn.IsLocalHumanTurn()) ClearRoute(false, false, false);
      const player& record = gTurn.IsLocalHumanTurn() ? *gTurn.currentPlayer : local;
      SetCurrentHero(record.GetNextHeroWithMoves(), false, !gTurn.IsLocalHumanTurn(), true);
      break;
    }
    case kAdvItemEndTurn:
      // The question comes last in the chain, so it is put only in a single-player game, with
      // movement left to some hero and the preference on. In all other cases the turn ends at
      // once.
      if (gMultiplayerMode == kMultiplayerSingle && gTurn.currentPlayer->HasHeroWithMoves() &&
          gPreferences.confirmEndTurn && !AskOkCancel(kTextEndTurnQuestion)) {
        break;
      }
      gGame->EndPlayerTurn();
      break;
    case kAdvItemHeroListUp:
    case kAdvItemHeroListDown:
      if (window) window->ScrollHeroList(id == kAdvItemHeroListUp);
      break;
    case kAdvItemTownListUp:
    case kAdvItemTownListDown:
      if (window) window->ScrollTownList(id == kAdvItemTownListUp);
      break;
    default:
      if (id >= kFirstBottomViewItem && id <= kLastBottomViewItem) {
        // The kingdom panel gives way to the date; a timed or fixed panel
        // to the hero or town; the hero or town to the kingdom panel (or the
        // date when another panel is installed).
        int mode = bottomViewMode == 2 ? 1 : bottomViewMode != 0 ? 0 : (bottomPanelKind == 2 ? 1 : 2);
        SetBottomViewMode(mode, -1);
        UpdateBottomView(false, true, true);
      }
      break;
  }
  return kEventTaken;
}

int advManager::HandleClick(uiEvent* event, bool*) {
  if (!gGame || !gTurn.currentPlayer) return kEventTaken;
  const int id = event->itemId;
  const bool right = (event->flags & kEventFromRightButton) != 0 || event->subtype == kCommandHelp;
  player& local = localPlayer();
  // The map view and the radar come before the test for the right button because their own
  // handlers tell the buttons apart. For the other items a right click gives help and never
  // reaches the selections below.
  if (id == kAdvItemMapView || id == kAdvItemChatDisplay) {
    HandleMapClick(event);
  } else if (id == kAdvItemRadar) {
    HandleRadarClick(event);
  } else if (id == kAdvItemRollOver && !right) {
    // The chat line shares the roll-over line's place: a click there opens
    // it, as Tab does.
    if (window && window->chatLine && !window->chatLine->IsChatActive()) window->chatLine->Activate();
  } else if (right) {
    if (id >= kFirstBottomViewItem && id <= kLastBottomViewItem) {
      ShowRequester(GeneralTextOrEmpty(kTextBottomViewHelp).c_str(), kRequesterPopup);
    } else if (window) {
      window->ShowRightClickHelp(*event);
    }
  } else if (id >= kAdvItemHeroPortrait && id < kAdvItemHeroPortrait + kAdvListSlots) {
    // The slot clicked is counted from the first hero shown. With the list scrolled down by two,
    // the second portrait is position 3. The checks below turn away empty slots and positions past
    // the end of the player's array.
    const int position = (window ? window->firstHeroShown : 0) + id - kAdvItemHeroPortrait;
    if (position < 0 || position >= local.heroCount || position >= kMaxPlayerHeroes) return kEventTaken;
    const int heroId = local.heroes[position];
    if (!IsValidHeroId(heroId)) return kEventTaken;
    // The first click on a portrait selects the hero and a second one opens his screen. The town
    // icons further down work the same way.
    if (heroId == local.selectedHero) {
      pendingAction = kActionHeroScreen;
      DoAction();
    } else {
      SetCurrentHero(heroId, false, !gTurn.IsLocalHumanTurn(), true);
    }
  } else if (id >= kAdvItemTownIcon && id < kAdvItemTownIcon + kAdvListSlots) {
    const int position = (window ? window->firstTownShown : 0) + id - kAdvItemTownIcon;
    if (position < 0 || position >= local.townCount || position >= kMaxPlayerTowns) return kEventTaken;
    const int townId = local.towns[position];
    if (!validTown(townId)) return kEventTaken;
    if (gTurn.IsLocalHumanTurn()) ClearRoute(false, false, true);
    if (townId == local.selectedTown) {
      pendingAction = kActionEnterTown;
      DoAction();
    } else {
      SetCurrentTown(townId, !gTurn.IsLocalHumanTurn(), true);
    }
  }
  return kEventTaken;
}

void advManager::HandleMapClick(uiEvent* event) {
  if (!gGame || !gTurn.currentPlayer || !mapData) return;
  // The cell comes from cursorCell, not from the event's coordinates, so it must be up to date
  // before the click arrives.
  const mapPoint cell = cursorCell;
  if (!mapData->IsInside(cell.x(), cell.y(), cell.level())) return;
  // Offsets count cells from the view's top-left corner: with the view at x 10, a click on cell 13
  // gives 3. The quick views get the same place in pixels.
  cursorOffsetX = cell.x() - viewPos.x();
  cursorOffsetY = cell.y() - viewPos.y();
  const int localIndex = gGame->GetLocalPlayerIndex();
  // The shroud keeps one bit for each player; player 2 tests the bit of value 4.
  const bool seen = (GetShroudBits(cell.x(), cell.y(), cell.level()) & (1 << localIndex)) != 0;
  const mapCell* target = mapData->CellAt(cell.x(), cell.y(), cell.level());
  const bool right = (event->flags & kEventFromRightButton) != 0 || event->subtype == kCommandHelp;
  const int pixelX = cursorOffsetX * kCellPixels, pixelY = cursorOffsetY * kCellPixels;
  player& local = localPlayer();

  if (right) {
    // For a shrouded cell the object's kind is not consulted, so none of the quick views can open
    // on something the player has not uncovered.
    if (!seen) {
      ShowCellInfo(cursorOffsetX, cursorOffsetY, cell.level());
      return;
    }
    int kind = target->kind;
    int index = static_cast<int>(target->value);
    // While the current hero is lifted, the cell at the view's centre is answered for him,
    // whatever its own kind and value say. This holds only in the local player's turn, since the
    // index is taken from the current player.
    if (cursorOffsetX == kMapViewCentreX && cursorOffsetY == kMapViewCentreY && gTurn.currentPlayerIndex == localIndex &&
        heroLifted) {
      kind = kObjectHero;
      index = gTurn.currentPlayer->selectedHero;
    }
    switch (kind) {
      case kObjectHero: ShowQuickHero(index, pixelX, pixelY); break;
      case kObjectTown: ShowQuickTown(index, pixelX, pixelY); break;
      case kObjectGarrison: ShowQuickGarrison(index, pixelX, pixelY); break;
      case kObjectMonster: ShowQuickMonster(*target, cursorOffsetX, cursorOffsetY); break;
      default: ShowCellInfo(cursorOffsetX, cursorOffsetY, cell.level()); break;
    }
    return;
  }
  if (!seen) return;

  // With a hero selected on the level shown, a left click is an order to him and returns from
  // here. The selection of heroes and towns by their cells, below, is reached only without such a
  // hero.
  if (hero* h = heroOrNull(local.selectedHero); h && h->placement.level == cell.level()) {
    if (h->placement.x == cell.x() && h->placement.y == cell.y()) {
      pendingAction = kActionHeroScreen;
      DoAction();
      return;
    }
    // The paths are searched only in the local player's turn. In another's turn the record may be
    // left from an earlier search, which is why the branch that uses it tests the turn again.
    if (gTurn.IsLocalHumanTurn()) SearchPathsFromCurrentHero(cell);
    const searchRecord* record = gPathFinder ? gPathFinder->RecordAt(cell, 0) : nullptr;
    const bool reachable = record && record->Has(searchRecord::kReached) && gRouteSearch.valid;
    if (gTurn.IsLocalHumanTurn() && reachable) {
      const bool isDestination = h->destX == cell.x() && h->destY == cell.y() && h->destLevel == cell.level();
      // With routes shown first, a click on a new cell stores it as the destination and paints the
      // route; a second click on that cell finds it already stored and walks. A hero without
      // movement for a step, or a click with a scroll modifier, gets the route alone.
      if (!h->HasMovementForStep() || (event->flags & kScrollModifiers) ||
          (gPreferences.showRouteFirst && !isDestination)) {
        h->destX = cell.x();
        h->destY = cell.y();
        h->destLevel = static_cast<int16_t>(cell.level());
        ShowRoute(true, false, true);
      } else {
        // No action is chosen here: DoAction carries out what pendingAction already holds, and
        // does nothing but reset the cursor offsets if that is -1.
        DoAction();
      }
    } else {
      DoAction();
    }
    return;
  }

  const int index = static_cast<int>(target->value);
  switch (target->kind) {
    case kObjectHero:
      // Only the local player's own heroes can be selected, while the towns below can also be
      // those of allies.
      if (!IsValidHeroId(index) || gGame->heroes[index].owner != localIndex) break;
      if (index == local.selectedHero) {
        pendingAction = kActionHeroScreen;
        DoAction();
      } else {
        SetCurrentHero(index, false, !gTurn.IsLocalHumanTurn(), true);
      }
      break;
    case kObjectTown:
      if (!validTown(index)) break;
      if (index == local.selectedTown) {
        pendingAction = kActionEnterTown;
        DoAction();
      } else if (const int owner = gGame->towns[index].owner;
                 owner >= 0 && owner < kPlayerCount && gGame->AreAllies(owner, gTurn.viewPlayerIndex)) {
        SetCurrentTown(index, !gTurn.IsLocalHumanTurn(), true);
      }
      break;
    case kObjectShipyard: DoAction(); break;
    default: break;
  }
}

void advManager::HandleRadarClick(uiEvent* event) {
  if (!gGame || !window || !window->radarArea || !mapData) return;
  if ((event->flags & kEventFromRightButton) || event->subtype == kCommandHelp) {
    ShowRequester(GeneralTextOrEmpty(kTextRadarHelp).c_str(), kRequesterPopup);
    return;
  }
  const widget& radar = *window->radarArea;
  const float scale = radarPixelsPerCell(gMapHeight);
  auto centreOn = [&](int pointerX, int pointerY) {
    // The pointer is held to the radar's area, so a drag that strays outside goes on along its
    // border. The second clamp is for maps smaller than the radar, where a pixel can lie past the
    // last cell. On a map 72 cells high, 50 pixels in gives cell 25.
    pointerX = std::clamp(pointerX, radar.ScreenX(), radar.ScreenX() + radar.width - 1);
    pointerY = std::clamp(pointerY, radar.ScreenY(), radar.ScreenY() + radar.height - 1);
    const int x = std::clamp(static_cast<int>((pointerX - radar.ScreenX()) / scale), 0, gMapWidth - 1);
    const int y = std::clamp(static_cast<int>((pointerY - radar.ScreenY()) / scale), 0, gMapHeight - 1);
    viewPos = clampView(x - kMapViewCentreX, y - kMapViewCentreY, viewPos.level());
    RedrawRadar(true, false, false, false);
    RedrawMapView(true);
    PresentMapView();
  };
  PutCurrentHeroOnMap(false, false);
  int x = 0, y = 0;
  if (gMouseManager) gMouseManager->GetPosition(&x, &y);
  centreOn(x, y);
  // The loop below ends on the release of the button, which it could not learn of without the
  // input manager.
  if (!gInputManager) return;
  // The view follows the pointer until the button comes up.
  for (bool released = false; !released;) {
    YieldToSystem();
    bool moved = false;
    int lastX = 0, lastY = 0;
    // The queue is emptied on each pass and only the last pointer position kept, so many small
    // moves cost one redraw. On the release the reading stops, but a move that came before it is
    // still followed.
    for (uiEvent input = gInputManager->GetEvent(); input.type != kEventNone; input = gInputManager->GetEvent()) {
      if (input.type == kEventLeftUp) {
        released = true;
        break;
      }
      if (input.type == kEventMouseMove) {
        moved = true;
        lastX = input.pointerX();
        lastY = input.pointerY();
      }
    }
    if (moved) centreOn(lastX, lastY);
    if (gQuitRequested) break;
  }
}

void advManager::DoAction() {
  // The action is taken out before it runs, so nothing called from here finds it still pending.
  const int action = pendingAction;
  pendingAction = -1;
  if (gGame && gTurn.currentPlayer) {
    player& local = localPlayer();
    switch (action) {
      case kActionWalkToCursor:
      case kActionWalkRoute:
        if (hero* h = currentHero()) {
          // Walking to the cursor stores the cell as the hero's destination first; walking the
          // route relies on the one already stored. WalkRoute reads the destination from the hero
          // in both cases.
          if (action == kActionWalkToCursor) {
            h->destX = cursorCell.x();
            h->destY = cursorCell.y();
            h->destLevel = static_cast<int16_t>(cursorCell.level());
          }
          WalkRoute(*h, action == kActionWalkRoute);
        }
        break;
      case kActionHeroScreen:
        defaultPointer();
        ReleaseUnusedAmbientSamples(0);
        ShowHeroScreen(local.selectedHero, false, false, false);
        // While the handler holds, it parks the messages that would change the game under an open
        // screen. The hold is lifted once the hero screen has closed.
        if (gNetGameActive && netHandler) netHandler->SetHold(false);
        RedrawAdventureScreen(true);
        break;
      case kActionEnterTown:
        if (gTurn.IsLocalHumanTurn()) PutCurrentHeroOnMap(false, false);
        defaultPointer();
        if (validTown(local.selectedTown)) MapScreens().OpenTownScreen(local.selectedTown);
        break;
      case kActionEnterTownUnderHero:
        PutCurrentHeroOnMap(false, false);
        defaultPointer();
        if (const hero* h = currentHero()) {
          // The town is looked up by the hero's position, not by the player's selection, which may
          // name no town while a hero is selected.
          const int townId = gGame->FindTownAt(h->placement.x, h->placement.y, h->placement.level);
          if (validTown(townId)) MapScreens().OpenTownScreen(townId);
        }
        break;
      case kActionSelectHero:
      case kActionSelectTown: {
        const mapCell* cell = GetCell(GetCursorCell());
        // The cell's value is taken as an index for the kind the action names, and is checked
        // against that kind's range before use.
        const int index = static_cast<int>(cell->value);
        if (action == kActionSelectHero) {
          if (IsValidHeroId(index)) SetCurrentHero(index, false, !gTurn.IsLocalHumanTurn(), true);
        } else if (validTown(index)) {
          SetCurrentTown(index, !gTurn.IsLocalHumanTurn(), true);
        }
        break;
      }
      case kActionShipyard: {
        showPointer();
        defaultPointer();
        RedrawRadar(true, false, false, false);
        RedrawMapView(true);
        PresentMapView();
        PlayViewMusic();
        // The shipyard under the pointer, visited by the current hero (the
        // visit reads no hero of its own).
        hero nobody;
        hero* current = gGame ? gGame->GetCurrentHero() : nullptr;
        VisitShipyard(*this, current ? *current : nobody, GetCell(GetCursorCell()), GetCursorCell(), true);
        break;
      }
      default: break;
    }
  }
  cursorOffsetX = -1;
  cursorOffsetY = -1;
}

void advManager::WalkRoute(hero& h, bool walkStoredRoute) {
  // A destination coordinate of -1 means that none is set.
  if (h.destX == -1 || h.destY == -1 || !gPathFinder) return;
  StartHeroMoveSound();
  SearchPathsFromCurrentHero(mapPoint::Pack(h.destX, h.destY, h.destLevel));
  // A hero who flies or walks on water gets a route no longer than his movement allows. Any other
  // hero may get one longer than he can walk now, and the walk then ends when a step reports no
  // movement.
  const int limit = HeroFlies(h) || HeroWalksOnWater(h) ? h.movementLeft : kUnlimitedMapCost;
  const int steps = gPathFinder->BuildRoute(h, limit);
  // The order alone wakes the hero, even if no route is found.
  h.isAsleep = 0;
  if (window) window->SetSleepButtonPicture(0);
  if (steps <= 0) {
    StopHeroMoveSound(true);
    return;
  }
  // The route is kept apart: painting it searches again.
  std::vector<int> directions;
  const std::vector<searchRecord*>& route = gPathFinder->Route();
  // The route is stored from the destination back to the hero, so it is read in reverse: of three
  // records the third is the first step.
  for (auto it = route.rbegin(); it != route.rend(); ++it) directions.push_back((*it)->direction);

  // Read before the reselection, so that the choice below rests on what was on show when the walk
  // was ordered.
  const bool routeWasShown = routeShown != 0;
  ReselectCurrent(true, false, false);
  if (gPreferences.showRouteFirst || routeWasShown) {
    ShowRoute(true, false, true);
  } else if (routeShown && !walkStoredRoute) {
    ClearRoute(true, false, true);
  }

  hidePointer();
  // Input from before the walk is thrown away; otherwise an old click or key would break it off
  // after the first step.
  if (gInputManager) gInputManager->Flush();
  mapCell* reached = nullptr;
  mapPoint reachedAt;
  bool interrupted = false;
  bool ranToEnd = false;
  for (size_t i = 0; i < directions.size(); ++i) {
    // Only the last step asks the hero to stop: three directions give false, false, true.
    heroStep step{.direction = directions[i], .stopAfter = i + 1 == directions.size()};
    reached = MoveHero(step);
    reachedAt = step.reachedAt;
    if (window) window->UpdateHeroSlot(-1, true, true);
    // The walk ends early at something to visit, when movement runs out, after a fight, or when an
    // event has stopped the hero. The input is not read in these cases.
    if (reached || step.noMovement || step.fought || gMoveStoppedByEvent) break;
    // Over a cell it cannot stop on, the hero does not listen.
    const bool overUnstandable = (HeroFlies(h) || HeroWalksOnWater(h)) && !h.IsOnStandableCell();
    if (!overUnstandable && gInputManager) {
      YieldToSystem();
      for (uiEvent input = gInputManager->GetEvent(); input.type != kEventNone; input = gInputManager->GetEvent()) {
        // A key, either button or a command breaks the walk off, while pointer moves do not. The
        // queue is still read to its end, so the rest of the input is used up here as well.
        if (input.type == kEventKeyDown || input.type == kEventLeftDown || input.type == kEventRightDown ||
            input.type == kEventCommand) {
          StopHeroMoveSound(true);
          interrupted = true;
        }
      }
    }
    if (step.stopAfter) {
      // The index is compared again so that only a walk through every direction counts as having
      // run to its end.
      ranToEnd = i + 1 == directions.size();
      break;
    }
    if (interrupted) break;
  }

  InvalidatePathSearch();
  const bool atDestination = h.placement.x == h.destX && h.placement.y == h.destY && h.placement.level == h.destLevel;
  // The route goes when the destination is reached, when there is something to visit, or when the
  // player broke off without wanting routes shown. Otherwise, as when movement ran out halfway, it
  // is painted again from the new position if it was a stored route or the preference asks for it.
  if ((ranToEnd && atDestination) || (interrupted && !gPreferences.showRouteFirst) || reached) {
    ClearRoute(false, true, true);
  } else if (walkStoredRoute || gPreferences.showRouteFirst) {
    ShowRoute(false, false, true);
  }
  StopHeroMoveSound(true);

  // The visit waits until the route and the move sound are settled. The search is dropped a second
  // time after it, since a visit comes between the first drop and the refresh of the cursor.
  if (reached) VisitWithCurrentHero(reached, reachedAt);
  InvalidatePathSearch();
  RefreshCursor();
  showPointer();
  PlayViewMusic();
  RefreshAfterMove();
}

bool advManager::ScrollView(int direction, bool setScrollPointer) {
  // The preference is brought into range and written back. Speeds 0, 1 and 2 scroll one, two and
  // three cells at a time.
  const int speed = std::clamp(gPreferences.mapScrollSpeed, 0, 2);
  gPreferences.mapScrollSpeed = speed;
  const int step = speed + 1;
  gScrollTime = now();
  const directionOffset offset = gDirectionOffsets[direction & 7];
  const mapPoint moved =
      clampView(viewPos.x() + offset.dx * step, viewPos.y() + offset.dy * step, viewPos.level());
  // The pointer changes before the test for movement, so it can point past the map's border even
  // when the view stays. EdgeScroll relies on the false returned then to put the default pointer
  // back.
  if (setScrollPointer) setPointer(kScrollPointerFrame + (direction & 7), kPointerAdventure);
  if (moved == viewPos) return false;
  viewPos = moved;
  PutCurrentHeroOnMap(false, false);
  RedrawRadar(true, false, false, false);
  RedrawMapView(true);
  PresentMapView();
  return true;
}

void advManager::EdgeScroll() {
  int x = -1, y = -1;
  if (gMouseManager) gMouseManager->GetPosition(&x, &y);
  const int direction = insideScreen(x, y) ? edgeDirection(x, y) : -1;
  const uint32_t time = now();
  if (direction < 0) {
    // The time is kept fresh away from the edge, so the pointer must rest there for the full 70
    // milliseconds before the first scroll.
    gScrollTime = time;
    return;
  }
  // The unsigned difference stays right when the tick count wraps: from 4294967286 to 10 it is 20.
  const uint32_t waited = time - gScrollTime;
  if (waited < kEdgeScrollMs) return;
  gScrollTime = waited >= 2 * kEdgeScrollMs ? time - kEdgeScrollMs : gScrollTime + kEdgeScrollMs;
  if (!ScrollView(direction, true) && gMouseManager) {
    // Only a scroll pointer is replaced, frames 32 to 39; any other pointer is left alone.
    const int frame = gMouseManager->GetFrame();
    if (frame >= kScrollPointerFrame && frame < kScrollPointerFrame + 8) defaultPointer();
  }
}

void advManager::TrackMapDrag() {
  const int startX = gMapDragStart.x.load(), startY = gMapDragStart.y.load();
  // A negative start means that no drag is under way.
  if (startX < 0 || !gGame) return;
  int x = startX, y = startY;
  if (gMouseManager) gMouseManager->GetPosition(&x, &y);
  mapPoint start;
  start.bits = static_cast<uint32_t>(gMapDragViewStart.load());
  // The view is worked out from where the drag began, not from its last position, so rounding does
  // not add up. It moves against the pointer, and a drag across the whole screen covers the whole
  // map: on a map 72 cells wide and a screen of 800 pixels, 100 pixels to the right move the view
  // nine cells left.
  const mapPoint moved = clampView(start.x() - (x - startX) * gMapWidth / gScreenLayer.screenWidth,
                                   start.y() - (y - startY) * gMapHeight / gScreenLayer.screenHeight, viewPos.level());
  gScrollTime = now();
  if (moved == viewPos) return;
  viewPos = moved;
  defaultPointer();
  PutCurrentHeroOnMap(false, false);
  RedrawRadar(true, false, false, false);
  RedrawMapView(true);
  PresentMapView();
}

void advManager::RefreshAfterMove() {
  const hero* h = currentHero();
  // There is something to refresh only once the current hero can take no further step, and only in
  // the local player's turn.
  if (!gTurn.IsLocalHumanTurn() || !h || h->HasMovementForStep()) return;
  ShowRoute(true, false, true);
  if (window) window->UpdateHeroList(gTurn.currentPlayer->FindHero(h->id), true, true);
  UpdateNextHeroButton();
}
