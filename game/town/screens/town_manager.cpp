// The town manager's life: entering a town, building and rebuilding the
// screen for the town shown, the animation, the keys and presses of the
// screen, and leaving.
#include "game/town/screens/town_manager.h"

#include "game/popups/quick_views.h"
#include "game/popups/adv_popup.h"
#include "game/resources/bitmap16.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/sound_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/manager_list.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/input_manager.h"
#include "game/shell/key_symbols.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/state/owned_objects.h"
#include "game/state/turn_state.h"
#include "game/state/turn_timer.h"
#include "game/town/building_tables.h"
#include "game/town/building_texts.h"
#include "game/town/screens/army_strip.h"
#include "game/town/screens/blacksmith_window.h"
#include "game/town/screens/castle_window.h"
#include "game/town/screens/market_window.h"
#include "game/town/screens/ship_window.h"
#include "game/town/screens/town_gate_window.h"
#include "game/town/screens/town_building_view.h"
#include "game/town/screens/tavern_window.h"
#include "game/town/screens/town_screen_window.h"
#include "game/town/town_view_tables.h"
#include "game/net/net_globals.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/ui/border.h"
#include "game/ui/requester.h"
#include "game/ui/resource_display.h"
#include "game/ui/text_widget.h"
#include "game/ui/wait_pointer.h"
#include "game/ui/window_manager.h"

#include <algorithm>

// Runs one town screen at a time over a shared currentTown, which must be set before the manager
// opens or SwitchTown is called. Open creates the window and resource bar, and SetupTownView fills
// them with one view per building, the army strips and the dwelling sprites. Main then takes each
// event: it checks the turn timer and network messages, steps the animation, and passes presses
// through the click map to PressItem and PressBuilding. Changing town, by list or by gate, goes
// through SwitchTown and keeps the manager and its window. Close undoes what Open made, and
// OpenTownScreen wraps the whole visit.
townManager* gTownManager = nullptr;
int gBuildEverything = 0;

namespace {

constexpr int kTownManagerType = 2048;
// Rows from the top of the screen that the town picture takes up. The animation copies only this
// band to the display, so the panel below is untouched by it.
constexpr int kBuildingsArea = 374;
constexpr int kLeaveResult = 30720;
constexpr int kCloseItem = 10;
// General texts: the status bar's first text, no visiting hero.
constexpr int kTextWelcome = 51;
constexpr int kTextNoVisitor = 127;
constexpr int kGateScreenTexts = 24;
constexpr int kBoatRequesterX = 208, kBoatRequesterY = 40;
// The kind a bought boat is drawn with.
constexpr int kWoodIndex = 0, kGoldIndex = 6;
// The types whose entry adds a building to the picture: 23 to the first
// and last types, 27 to the seventh.
constexpr int kStandardTypeFirst = 0;
constexpr int kStandardTypeLast = 7;
constexpr int kSeventhType = 6;
// Building presses whose dialog depends on the type.
constexpr int kGateType = 3;
constexpr int kTransformerType = 4;
constexpr int kEighthCreatureType = 5;
constexpr int kCreatureMarketType = 6;

// The item under the point: the buildings' hot spots lie above the
// window's own widgets.
int hoveredItemAt(const TTownScreenWindow& shown, int px, int py);

// Building numbers double as item ids, so an id from 0 to kBuildingCount - 1 is a building and
// needs no translation.
bool isBuildingItem(int item) { return item >= 0 && item < kBuildingCount; }

// True when the player whose turn it is sits at this machine and also owns the town. The range
// check comes first because the index is used on the players array.
bool localOwnerPlays(const town& shown) {
  if (!gGame || gTurn.currentPlayerIndex < 0 || gTurn.currentPlayerIndex >= kPlayerCount) return false;
  return gGame->players[gTurn.currentPlayerIndex].IsLocalHuman() && shown.owner == gTurn.currentPlayerIndex;
}

// The dwelling creatures' sprites the screen keeps loaded.
std::string creatureSpriteName(int creature) {
  // An unknown creature gives an empty name, which SetupTownView takes to mean that the level has
  // no sprite.
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits ? std::string(traits->spriteName) : std::string();
}

}  // namespace

namespace {

// Looks in three layers: building hot spots, then the resource bar's parts, then the window's
// widgets. The answer for a building is only its rectangle; Main passes it to ItemAt, which
// settles it against the click map.
int hoveredItemAt(const TTownScreenWindow& shown, int px, int py) {
  if (gTownManager) {
    // Views are stored in drawing order, so walking backwards meets the one painted last, on top,
    // first. Buildings that do not stand have lost the mouse flag and are skipped.
    for (int i = gTownManager->buildingViewCount - 1; i >= 0; --i) {
      const border* spot = gTownManager->buildingViews[i]->hotSpot;
      if (!(spot->flags & kWidgetMouseSensitive)) continue;
      // The right and bottom edges are outside: a spot at x 10 with width 5 covers 10 to 14.
      if (px >= spot->x && px < spot->x + spot->width && py >= spot->y && py < spot->y + spot->height) {
        return spot->itemId;
      }
    }
  }
  // The resource bar's widgets belong to the bar, not to the window.
  if (const TResourceDisplay* bar = gTownManager ? gTownManager->resourceBar : nullptr) {
    for (int i = 0; i < kResourceKinds; ++i) {
      for (const widget* part : {static_cast<const widget*>(bar->resourcePictures[i]),
                                 static_cast<const widget*>(bar->amountTexts[i])}) {
        if (part && part->ContainsPoint(px, py)) return part->itemId;
      }
    }
  }
  return shown.WidgetIdAt(px, py);
}

}  // namespace

townManager::townManager() = default;

// Frees only what belongs to the town view. The window, the resource bar and the message handler
// are freed in Close.
townManager::~townManager() { ReleaseTownView(); }

// Prepares the state for currentTown, builds the screen and only then marks the manager open.
// Input is flushed at both ends, so keys and presses made while loading do not reach the new
// screen.
int townManager::Open(int argument) {
  if (gInputManager) gInputManager->Flush();
  SetWaitPointer();
  if (gGame) gGame->OnComputerTurnEnd();
  PumpIdle();
  const int position = currentTown && gGame && gTurn.viewPlayerIndex >= 0 && gTurn.viewPlayerIndex < kPlayerCount
                           ? gGame->players[gTurn.viewPlayerIndex].FindTown(currentTown->id)
                           : 0;
  // A town that is not found in the viewing player's list is shown as the first entry, since a
  // negative position is raised to 0.
  listPosition = std::max(0, position);
  window = new TTownScreenWindow(listPosition, TownListCount());
  clickMapLayout_.clear();
  nextAnimation = GetTickCount() + kTownAnimationMs;
  hoveredStrip = selectedStrip = targetStrip = nullptr;
  hoveredSlot = -1;
  selectedSlot = targetSlot = kNoSlot;
  dialogResourceBar = nullptr;
  openDialog = nullptr;
  chosenBuilding = -1;
  statusText.clear();
  lastHoveredItem = lastHoveredModifiers = -1;
  pendingAction = kNoArmyAction;
  splitMode = 0;
  hoveredBuilding = -1;

  // Must come before the view is built, as SetupTownView decides from the town's buildings which
  // views are visible. The resource bar is also made first, because building the views updates it.
  AddEntryBuildings();
  resourceBar = new TResourceDisplay(window, false);
  SetupTownView(true);
  ClearWaitPointer();
  MarkOpen(kTownManagerType, argument, "townManager");
  if (gInputManager) gInputManager->Flush();

  if (currentTown && gGame) {
    if (hero* garrison = TownHeroOfId(currentTown->garrisonHero)) currentTown->GiveVisitorBonuses(*garrison);
    if (hero* visitor = TownHeroOfId(currentTown->visitingHero)) currentTown->GiveVisitorBonuses(*visitor);
  }
  if (gNetGameActive && gNetMessenger) {
    // The manager takes ownership of the new handler here and deletes it in Close. The one it
    // displaces is only remembered, so that it can be put back.
    messageHandler = GameEvents().NewTownMessageHandler(resourceBar).release();
    previousHandler = gNetMessenger->GetHandler();
    gNetMessenger->SetHandler(messageHandler);
  }
  return 0;
}

// Tears down in dependency order: the view's widgets leave the window while it still exists, the
// window leaves the window manager, and then the bar and window are deleted.
void townManager::Close() {
  ReleaseTownView();
  if (window && gWindowManager) gWindowManager->RemoveWindow(window);
  delete resourceBar;
  resourceBar = nullptr;
  delete window;
  window = nullptr;
  clickMapLayout_.clear();
  if (gWindowManager) gWindowManager->SetFade(kFadeToBlack, kFadeSteps, true);
  if (messageHandler) {
    // Reinstalling the map's handler hands it the message that ended the
    // screen.
    if (gNetMessenger) gNetMessenger->SetHandler(previousHandler);
    // Deleted only after the previous handler is back in place, so the messenger is not left
    // pointing at a freed one.
    delete messageHandler;
    messageHandler = nullptr;
    previousHandler = nullptr;
  }
  state = kManagerClosed;
}

// Rebuilds the screen for currentTown, which the caller has already changed. SelectListTown calls
// it without a fade, the town gate with one.
void townManager::SwitchTown(bool fade) {
  SetWaitPointer();
  AddEntryBuildings();
  SetupTownView(fade);
  ShowStatus(nullptr);
  ClearWaitPointer();
}

// Has two routes. A town of the type already shown keeps its background and views and only has
// their state refreshed; another type drops them and loads a new set. Both then renew the list,
// music, strips and dwelling sprites and redraw.
void townManager::SetupTownView(bool fade) {
  if (!currentTown || !window) return;
  // The turn's time does not run while the view is built.
  gTurnTimer.Pause();
  town& shown = *currentTown;
  // Done before the views are set, so that the dock's boat is up to date when each building is
  // asked whether it stands.
  shown.UpdateBoatInDock();
  window->SendCommand(kEventCommand, kCommandSetText, kTownItemName, reinterpret_cast<intptr_t>(shown.name));
  statusText = GeneralTextOrEmpty(kTextWelcome);
  window->SendCommand(kEventCommand, kCommandSetText, kTownItemStatus,
                      reinterpret_cast<intptr_t>(statusText.c_str()));
  window->SendCommand(kEventCommand, kCommandSetFrame, kTownItemPicture, shown.GetIconIndex(false));
  window->SetWidgetFlags(kTownItemSplit, kWidgetShaded | kWidgetDisabled);
  window->SendCommand(kEventCommand, kCommandSetPlayerColour, kTownItemPanel, gTurn.viewPlayerIndex);
  // With a fade the screen goes black first, the changes are made unseen, and the fade at the end
  // brings the finished town up. Without one, an open window shows the new panel at once.
  if (fade) {
    if (gWindowManager) gWindowManager->SetFade(kFadeToBlack, kFadeSteps, true);
  } else if (window->IsOpen()) {
    window->Redraw(true, kTownItemPanel, kTownItemPicture);
  }

  // The count is tested too, because an empty view set must go through the loading route even if
  // the type matches.
  if (buildingViewType == shown.type && buildingViewCount > 0) {
    for (int i = 0; i < buildingViewCount; ++i) {
      townBuildingView* view = buildingViews[i];
      const bool stands = shown.IsStanding(view->building);
      (stands ? view->hotSpot->flags |= kWidgetMouseSensitive : view->hotSpot->flags &= ~kWidgetMouseSensitive);
      view->visible = stands;
      view->currentFrame = 0;
    }
  } else {
    // Releases the old type's views, background, strips and sprites, and resets the count to 0 so
    // the new views fill the array from its start.
    if (buildingViewCount > 0) ReleaseTownView();
    if (resourceBar) resourceBar->Update(false, false);
    background = new bitmapBorder(0, 0, kScreenWidth, kBuildingsArea, kTownItemBuildingArea,
                                  TownBackgroundName(shown.type).c_str(), 0);
    window->AddWidget(background, 0);
    // The table's order becomes the array's order, which both the drawing and the hit test rely
    // on. Every listed building gets a view, standing or not, so a later refresh only has to
    // switch it on.
    for (int8_t building : TownDrawOrder(shown.type)) {
      auto* view = new townBuildingView(shown.type, building, TownBuildingSpriteName(shown.type, building).c_str());
      const bool stands = shown.IsStanding(building);
      if (!stands) view->hotSpot->flags &= ~kWidgetMouseSensitive;
      view->visible = stands;
      window->AddWidget(view->hotSpot);
      buildingViews[buildingViewCount++] = view;
    }
    // On the first visit the window is added only after its background and hot spots are in it. On
    // a later change of type it is already open and stays so.
    if (!window->IsOpen() && gWindowManager) gWindowManager->AddWindow(window, -1, false);
  }
  window->UpdateTownList();
  if (gSoundManager) gSoundManager->PlayMusic(TownMusicTrack(shown.type), -1, false);
  SetupArmyStrips();
  buildingViewType = shown.type;
  ClearArmySelection();
  for (int level = 0; level < 7; ++level) {
    ResourceManager::ReleaseSprite(dwellingSprites[level]);
    // Upgraded dwellings occupy the second seven slots: level 2 asks for slot 9 when its upgrade
    // is built and slot 2 otherwise.
    const int slot = shown.IsBuilt(kBuildingFirstUpgradedDwelling + level) ? level + 7 : level;
    const std::string name = creatureSpriteName(shown.GetDwellingCreature(slot));
    dwellingSprites[level] = name.empty() ? nullptr : ResourceManager::GetSprite(name.c_str());
  }
  Redraw();
  if (fade && gWindowManager) gWindowManager->SetFade(kFadeFromBlack, kFadeSteps, false);
  gTurnTimer.Resume();
}

// Composes the whole screen before showing it: buildings first, then the status, strips and icons,
// then the window. Nothing is copied by DrawBuildings here, because the full-screen update at the
// end covers it.
void townManager::Redraw() {
  if (!window) return;
  DrawBuildings(false, false, true);
  ShowStatusText();
  if (resourceBar) resourceBar->Update(false, false);
  const int moving = MovingType();
  if (topStrip) topStrip->Refresh(false, moving);
  if (bottomStrip) bottomStrip->Refresh(false, moving);
  UpdateInfoIcons();
  window->Redraw(false);
  if (resourceBar) resourceBar->Update(true, false);
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, kScreenWidth, kScreenHeight);
}

// The flags say whether to copy the band to the display, to advance each view by a frame, and to
// keep the click map current. Animation ticks pass false for the map; Redraw passes true but does
// not advance.
void townManager::DrawBuildings(bool copy, bool advance, bool clickMap) {
  if (!window || !currentTown) return;
  uint16_t* map = clickMap ? window->ClickMap() : nullptr;
  if (map) {
    // The zones do not move with the animation: the map is filled again
    // only when what it was built from has changed.
    std::vector<uintptr_t> layout = ClickMapLayout();
    if (layout == clickMapLayout_) {
      map = nullptr;
    } else {
      clickMapLayout_ = std::move(layout);
      // Cleared before the views mark their zones again, or a building that has gone would still
      // answer in places no other zone covers.
      std::fill(window->clickMap.begin(), window->clickMap.end(), 0);
    }
  }
  if (background) background->Draw();
  for (int i = 0; i < buildingViewCount; ++i) {
    PumpIdle();
    // The map is null when it needs no refill, and the view then draws without marking a zone.
    // Array order puts later views over earlier ones.
    buildingViews[i]->Draw(advance, map, currentTown->builtBuildings, hoveredBuilding);
  }
  if (copy && gWindowManager) gWindowManager->UpdateScreenRect(0, 0, kScreenWidth, kBuildingsArea);
}

// Builds a fingerprint to compare with the last one: the map's address and size, then five values
// for each visible view with a zone. Three such views give 2 + 15 = 17 values. A building that
// appears or goes, or a new map, changes it and forces a refill.
std::vector<uintptr_t> townManager::ClickMapLayout() {
  std::vector<uintptr_t> layout;
  layout.reserve(2 + 5 * size_t(buildingViewCount));
  layout.push_back(reinterpret_cast<uintptr_t>(window->ClickMap()));
  layout.push_back(window->clickMap.size());
  for (int i = 0; i < buildingViewCount; ++i) {
    const townBuildingView& view = *buildingViews[i];
    if (!view.visible || !view.zone) continue;
    layout.insert(layout.end(), {uintptr_t(view.townType), uintptr_t(view.building), uintptr_t(view.x),
                                 uintptr_t(view.y), reinterpret_cast<uintptr_t>(view.zone)});
  }
  return layout;
}

// Refreshes the hall and fort pictures, the daily gold text and the creature slots from
// currentTown. It only sets the widgets; the caller redraws.
void townManager::UpdateInfoIcons() {
  if (!window || !currentTown) return;
  const town& shown = *currentTown;
  // Frame 0 is the basic hall and also what is shown when no higher hall stands. The loop climbs,
  // so the highest standing level wins.
  int hall = 0;
  for (int level = 1; level <= 3; ++level) {
    if (shown.IsStanding(kBuildingBasicHall + level)) hall = level;
  }
  // Frame 3 means no fort at all, since 0 to 2 are the fort, citadel and castle. With only the
  // citadel standing the loop leaves 1.
  int fort = 3;
  for (int level = 0; level < 3; ++level) {
    if (shown.IsStanding(kBuildingFort + level)) fort = level;
  }
  window->SendCommand(kEventCommand, kCommandSetFrame, kTownItemHall, hall);
  window->SendCommand(kEventCommand, kCommandSetFrame, kTownItemFort, fort);
  const std::string income = std::to_string(shown.GetGoldIncome(true));
  window->SendCommand(kEventCommand, kCommandSetText, kTownItemIncome, reinterpret_cast<intptr_t>(income.c_str()));
  window->FillCreatureSlots(*currentTown);
}

// Sends statusText to its widget, then redraws and copies that strip alone, so a moving pointer
// does not cost a full redraw.
void townManager::ShowStatusText() {
  if (!window) return;
  window->SendCommand(kEventCommand, kCommandSetText, kTownItemStatus,
                      reinterpret_cast<intptr_t>(statusText.c_str()));
  window->Redraw(false, kTownItemStatus, kTownItemStatus);
  if (gWindowManager) gWindowManager->UpdateScreenRect(7, 555, 734, 19);
}

// Runs on every entry and switch, so it skips what the town already has and repeating it adds
// nothing.
void townManager::AddEntryBuildings() {
  if (!currentTown) return;
  town& shown = *currentTown;
  if (gBuildEverything) {
    // A type beyond the table gives an empty set, and the loop then builds nothing. The return
    // below keeps the single entry building from being considered as well.
    const uint64_t set = shown.type < kTownTypes ? gTownBuildingSet[shown.type] : 0;
    for (int building = 0; building < kBuildingCount; ++building) {
      if ((set & BuildingBit(building)) && !shown.IsBuilt(building)) shown.BuildBuilding(building, false, true);
    }
    return;
  }
  int added = -1;
  if (shown.type == kStandardTypeFirst || shown.type == kStandardTypeLast) added = kBuildingSpecial4;
  if (shown.type == kSeventhType) added = 27;
  if (added >= 0 && !shown.IsStanding(added)) {
    shown.AddBuilding(added);
    shown.UpdateBuiltMask();
  }
}

// Called on closing, on a change of town type and from the destructor. The count and pointers are
// reset, so a second call finds no views or background to free again.
void townManager::ReleaseTownView() {
  for (CSprite*& sprite : dwellingSprites) {
    ResourceManager::ReleaseSprite(sprite);
    sprite = nullptr;
  }
  ReleaseArmyStrips();
  for (int i = 0; i < buildingViewCount; ++i) {
    // Hot spots and the background are taken out of the window before they go, so it keeps no
    // pointer to a deleted widget. After Close the window is null and this step is skipped.
    if (window) window->RemoveWidget(buildingViews[i]->hotSpot);
    delete buildingViews[i];
    buildingViews[i] = nullptr;
  }
  buildingViewCount = 0;
  buildingViewType = -1;
  // Forgetting the layout forces a refill next time, even if new zones or a new map happen to land
  // at the old addresses.
  clickMapLayout_.clear();
  if (background) {
    if (window) window->RemoveWidget(background);
    delete background;
    background = nullptr;
  }
}

// Rewrites the caller's event in place into the one that ends the manager loop. Main must return
// this result directly, without handling the event further.
int townManager::EndTownScreen(uiEvent* event) {
  if (gWindowManager) gWindowManager->modalResult = kLeaveResult;
  event->type = kEventManagerControl;
  event->subtype = kControlEndLoop;
  event->itemId = kCloseItem;
  return kEventAct;
}

// Items other than buildings and the building area pass through unchanged. Inside the picture, the
// map decides which building is meant.
int townManager::ItemAt(int itemId, int px, int py) const {
  // The building area and the buildings' hot spots answer what the click
  // map holds: a hot spot's rectangle is more than its building.
  const bool area = itemId == kTownItemBuildingArea;
  if ((!isBuildingItem(itemId) && !area) || !window) return itemId;
  const uint16_t value = window->ClickMapAt(px, py);
  // The map stores the building number plus one, so that 0 can mean empty: a value of 6 is
  // building 5. On an empty cell the area answers as itself, while a hot spot answers -1.
  if (value != 0) return value - 1;
  return area ? itemId : -1;
}

// Tests the reasons to leave first, so an expired turn or a pending network message ends the
// screen before the event can act. The animation is stepped on every call, whatever the event is.
int townManager::Main(uiEvent* event) {
  if (TurnTimerExpired()) return EndTownScreen(event);
  if (gNetGameActive && gNetMessenger && gNetMessenger->GetHandler()) {
    CNetMsgHandler* handler = gNetMessenger->GetHandler();
    bool got = false;
    handler->ProcessMessage(true, &got);
    if (handler->GetPendingMessage()) return EndTownScreen(event);
  }
  const uint32_t now = GetTickCount();
  // The signed difference survives the wrap of the tick counter: with the frame due at 0xFFFFFFF0
  // and the clock at 5, it is 21, so the frame is due.
  if (static_cast<int32_t>(now - nextAnimation) >= 0) {
    // A small delay keeps the rhythm, a long one drops the missed frames. With a frame due at
    // 1000, a clock of 1100 sets the next to 1150, while 1300 sets it to 1300.
    nextAnimation = now - nextAnimation > kTownAnimationMs ? now : nextAnimation + kTownAnimationMs;
    DrawBuildings(true, true, false);
  }
  switch (event->type) {
    case kEventKeyUp:
      // Space swaps the heroes only when both places are taken. The arrow keys stop at the ends of
      // the town list and do not wrap.
      if (event->keySymbol() == kKeySpace && currentTown && currentTown->garrisonHero >= 0 &&
          currentTown->visitingHero >= 0) {
        DoArmyAction(kSwapHeroesAction, false, window);
      } else if (event->keySymbol() == kKeyUp && listPosition > 0) {
        SelectListTown(listPosition - 1);
      } else if (event->keySymbol() == kKeyDown && listPosition + 1 < TownListCount()) {
        SelectListTown(listPosition + 1);
      }
      break;
    case kEventMouseMove: {
      if (gWindowManager) gWindowManager->Main(event);
      const int px = event->x;
      const int py = event->y;
      // Works on a copy so that the event keeps its own item id. The status is rebuilt only when
      // the item or the modifier keys differ from the last ones, not at each pixel of movement.
      uiEvent hovered = *event;
      hovered.itemId = window ? ItemAt(hoveredItemAt(*window, px, py), px, py) : -1;
      if (hovered.itemId != lastHoveredItem || hovered.flags != lastHoveredModifiers) ShowStatus(&hovered);
      break;
    }
    case kEventCommand:
      if (event->subtype == kCommandPressed || event->subtype == kCommandHelp) {
        const bool right = event->subtype == kCommandHelp || (event->flags & kEventFromRightButton);
        const int item = ItemAt(event->itemId, event->x, event->y);
        // Drops the building highlight before acting, so redraws made during the press do not draw
        // one.
        hoveredBuilding = -1;
        uiEvent pressed = *event;
        pressed.itemId = item;
        PressItem(item, right, &pressed);
      } else if (event->subtype == kCommandClicked) {
        if (event->itemId == kTownItemListUp || event->itemId == kTownItemListDown) {
          if (window) window->ScrollTownList(event->itemId == kTownItemListUp);
          Redraw();
        } else if (event->itemId == kTownItemSplit) {
          splitMode = 1;
          RefreshStrips();
        } else if (event->itemId == kTownItemLeave) {
          return EndTownScreen(event);
        }
      } else if (event->subtype == kCommandClose) {
        return EndTownScreen(event);
      }
      break;
    default:
      break;
  }
  return kEventTaken;
}

// Does nothing for an entry without a town. Otherwise it scrolls the list, moves listPosition and
// currentTown together, records the choice for the viewing player and rebuilds the view.
void townManager::SelectListTown(int listIndex) {
  const int id = TownListEntry(listIndex);
  if (id < 0 || !gGame) return;
  if (window) {
    if (listIndex < window->firstListEntry) window->firstListEntry = listIndex;
    // Scrolls just far enough to make the entry the last one visible. If the list showed 3
    // entries, index 5 would make entry 3 the first.
    if (listIndex >= window->firstListEntry + kTownListEntries) window->firstListEntry = listIndex - kTownListEntries + 1;
  }
  listPosition = listIndex;
  currentTown = &gGame->towns[static_cast<size_t>(id)];
  gGame->players[gTurn.viewPlayerIndex].selectedTown = static_cast<uint8_t>(id);
  SwitchTown(false);
}

// Only the pop-up style carries the building's picture, chosen by town type and building number;
// other styles show the text alone.
void townManager::ShowDescription(int building, int style) {
  if (!currentTown) return;
  const std::string text = GetBuildingDescription(*currentTown, building, true, true);
  if (style == kRequesterPopup) {
    ShowRequester(text.c_str(), style, -1, -1, kPictureFirstBuilding + currentTown->type, building);
  } else {
    ShowRequester(text.c_str(), style);
  }
}

// The caller has already checked gGame. A boat that cannot be created returns before anything is
// built or paid, so the price is taken only for a boat that exists.
void townManager::BuyBoat(town& shown) {
  const int local = gGame->GetLocalPlayerIndex();
  // The boat is announced to the other players of a network game.
  if (gGame->CreateBoat(shown.boatX, shown.boatY, shown.level, local, false, kBoughtBoatKind) < 0) return;
  // The dock shows the boat, rising like any building.
  BuildWithAnimation(kBuildingBoatInDock);
  int32_t* held = gGame->players[local].resources;
  held[kGoldIndex] -= kShipGold;
  held[kWoodIndex] -= kShipWood;
  if (resourceBar) resourceBar->Update(true, true);
}

void townManager::OpenTownGate() {
  if (!currentTown || !gGame) return;
  int chosen = -1;
  {
    // The inner block destroys the gate window before the screen is switched. The choice is copied
    // out first, because later windows may overwrite the modal result.
    TTownGateWindow gate(false);
    gate.HandleHotKey(kGateScreenTexts);
    const player& local = gGame->GetLocalPlayer();
    for (int i = 0; i < std::min<int>(local.townCount, kMaxPlayerTowns); ++i) {
      const int index = local.towns[i];
      if (index < 0 || index >= static_cast<int>(gGame->towns.size())) continue;
      const town& other = gGame->towns[static_cast<size_t>(index)];
      // Offers other towns of the gate type with the gate built. The next test drops those with a
      // visiting hero, since the traveller needs that place.
      if (&other == currentTown || other.type != kGateType || !other.IsBuilt(kBuildingSpecial3)) continue;
      if (other.visitingHero != -1) continue;
      gate.AddTown(index);
    }
    gate.ChooseTown();
    chosen = gWindowManager ? gWindowManager->modalResult : -1;
  }
  // A closed or cancelled choice falls outside the town indexes and only restores the screen.
  if (chosen < 0 || chosen >= static_cast<int>(gGame->towns.size())) return Redraw();
  town& from = *currentTown;
  town& to = gGame->towns[static_cast<size_t>(chosen)];
  // Both towns are held by reference before currentTown changes. The hero moves before SwitchTown
  // so that the new view already shows him, and the visitor bonuses follow once he is in place.
  currentTown = &to;
  MoveVisitorThroughGate(from, to);
  SwitchTown(true);
  if (hero* traveller = TownHeroOfId(to.visitingHero)) to.GiveVisitorBonuses(*traveller);
}

void townManager::MoveVisitorThroughGate(town& from, town& to) {
  if (hero* traveller = TownHeroOfId(from.visitingHero)) GameEvents().TeleportHero(*traveller, to.x, to.y, to.level);
  // Comes after the move, so the traveller is among the heroes who learn here.
  to.TeachSpellsToHeroes(nullptr);
}

// Sends a left press to the building's window or description. Special buildings share numbers
// across town types, so those cases also look at the type. PressItem has already checked
// currentTown.
void townManager::PressBuilding(int building) {
  town& shown = *currentTown;
  switch (building) {
    case 0: case 1: case 2: case 3: case 4:
      OpenMageGuild();
      // Taught after the guild visit, because a hero may have taken a spell book during it.
      shown.TeachSpellsToHeroes(nullptr);
      Redraw();
      return;
    case kBuildingTavern: return OpenTavern();
    case kBuildingShipyard: {
      // The leave button is disabled while the shipyard's dialogs run and enabled again after both
      // branches, so no path through this case may return early.
      if (window) window->SetWidgetFlags(kTownItemLeave, kWidgetShaded | kWidgetDisabled);
      if (gGame && gGame->CountBoats() >= kMaxBoats) {
        ShowRequester(GeneralTextOrEmpty(kTextLaunchBlocked).c_str(), kRequesterOk, kBoatRequesterX, kBoatRequesterY);
      } else {
        const bool buy = ShowShipyardWindow(shown.type) == kShipBuy;
        if (resourceBar) resourceBar->Update(true, true);
        if (buy && gGame) BuyBoat(shown);
      }
      if (window) window->ClearWidgetFlags(kTownItemLeave, kWidgetShaded | kWidgetDisabled);
      Redraw();
      return;
    }
    case kBuildingFort: case kBuildingCitadel: case kBuildingCastle:
      OpenCastleWindow();
      return;
    case 10: case 11: case 12: case 13:
      OpenHallOrGrail();
      return;
    case kBuildingMarketplace:
      // Trading is open only to the local human whose turn it is and who owns the town; for others
      // the press does nothing.
      if (!localOwnerPlays(shown)) return;
      OpenTownMarketplace(shown);
      if (resourceBar) resourceBar->Update(true, true);
      ClearArmySelection();
      return;
    case kBuildingResourceSilo: return ShowDescription(building, kRequesterOk);
    case kBuildingBlacksmith:
      OpenBlacksmith(shown.visitingHero, shown.type);
      if (resourceBar) resourceBar->Update(true, true);
      return;
    case kBuildingSpecial:
      if (shown.type == 2 || shown.type == 5) {
        OpenTownArtifactMarket(shown);
        if (resourceBar) resourceBar->Update(true, true);
        ClearArmySelection();
        return;
      }
      return ShowDescription(building, kRequesterOk);
    case kBuildingSpecial2:
      if (shown.type == kCreatureMarketType) {
        OpenTownCreatureMarket(shown);
        if (resourceBar) resourceBar->Update(true, true);
        ClearArmySelection();
        return;
      }
      return ShowDescription(building, kRequesterOk);
    case kBuildingSpecial3:
      switch (shown.type) {
        case 0: return OpenTavern();
        case kGateType:
          // The gate needs a visiting hero to send, so without one a message takes the place of
          // the choice of towns.
          if (shown.visitingHero < 0) return ShowRequester(GeneralTextOrEmpty(kTextNoVisitor).c_str(), kRequesterOk);
          return OpenTownGate();
        case kTransformerType: return OpenSkeletonTransformer();
        case kEighthCreatureType: return RecruitExtraCreature();
        case kCreatureMarketType:
          // This type's special building opens the blacksmith window as a type 0 town would have
          // it, not with the town's own type.
          OpenBlacksmith(shown.visitingHero, 0);
          if (resourceBar) resourceBar->Update(true, true);
          return;
        default: return ShowDescription(building, kRequesterOk);
      }
    case kBuildingSpecial4:
      if (shown.type == 2 || shown.type == 3 || shown.type == 5 || shown.type == 6) {
        ShowDescription(building, kRequesterOk);
      }
      return;
    case kBuildingGrail: return ShowDescription(building, kRequesterOk);
    // These numbers open nothing. A press on them counts as a press beside the buildings and
    // settles the pending army action.
    case kBuildingBoatInDock: case 27: case 28: case 29: return DoPendingArmyAction(nullptr);
    default:
      // Horde buildings and dwellings open their recruiting.
      RecruitAt(building);
      return;
  }
}

// The right-press counterpart of PressBuilding: horde buildings and dwellings show their creature,
// the numbers that open nothing show nothing, and the rest show a description.
void townManager::BuildingHelp(int building) {
  if (!currentTown) return;
  const bool dwelling = building == kBuildingHorde1 || building == kBuildingHorde1Upgraded ||
                        building == kBuildingHorde2 || building == kBuildingHorde2Upgraded ||
                        building >= kBuildingFirstDwelling;
  if (dwelling) return RecruitHelpAt(building);
  if (building == kBuildingBoatInDock || (building >= 27 && building <= 29)) return;
  ShowDescription(building, kRequesterPopup);
}

namespace {
// Where a town of the list shows its quick view.
constexpr int kListQuickViewX = 520, kListQuickViewY = 370;
}  // namespace

// Tries buildings first, then the town list, and then splits by button: any other left press
// settles the pending army action, while a right press looks for something to explain.
void townManager::PressItem(int item, bool right, const uiEvent* event) {
  if (!currentTown || !window) return;
  if (isBuildingItem(item)) {
    right ? BuildingHelp(item) : PressBuilding(item);
    return;
  }
  const town& shown = *currentTown;
  if (item >= kTownItemFirstListEntry && item < kTownItemFirstListEntry + kTownListEntries) {
    // Turns the visible row into a place in the whole list: with the list scrolled to 4, the
    // second row is entry 5.
    const int listed = window->firstListEntry + item - kTownItemFirstListEntry;
    if (!right) {
      SelectListTown(listed);
    } else if (const int id = TownListEntry(listed); gGame && id >= 0 && static_cast<size_t>(id) < gGame->towns.size()) {
      ShowQuickTownAt(gGame->towns[id], 3, kListQuickViewX, kListQuickViewY, true);
    }
    return;
  }
  if (!right) {
    // Main answers these buttons on their click. Running the pending army action at the press
    // would come before that, and could clear the selection the split is meant for.
    if (item == kTownItemListUp || item == kTownItemListDown || item == kTownItemSplit) return;
    DoPendingArmyAction(event);
    return;
  }
  if (item == kTownItemHall) {
    // Searches from the highest level down and describes the first that stands, which matches the
    // picture chosen by UpdateInfoIcons.
    for (int level = 3; level >= 0; --level) {
      if (shown.IsStanding(kBuildingBasicHall + level)) return ShowDescription(kBuildingBasicHall + level, kRequesterPopup);
    }
  } else if (item == kTownItemFort) {
    for (int level = 2; level >= 0; --level) {
      if (shown.IsStanding(kBuildingFort + level)) return ShowDescription(kBuildingFort + level, kRequesterPopup);
    }
  } else if (item >= kTownItemFirstPortrait && item < kTownItemFirstPortrait + kTownPortraits) {
    window->ShowCreatureSlotHelp(item - kTownItemFirstPortrait);
  } else if (const HelpTextPair* help = ResourceBarHelp(item)) {
    if (help->text && *help->text) ShowRequester(help->text, kRequesterPopup);
  } else {
    ArmyHelp(item);
  }
}

void OpenTownScreen(int townId) {
  if (!gGame || !gTownManager || townId < 0 || townId >= static_cast<int>(gGame->towns.size())) return;
  town& entered = gGame->towns[static_cast<size_t>(townId)];
  gTownManager->currentTown = &entered;
  if (gTurn.viewPlayerIndex >= 0 && gTurn.viewPlayerIndex < kPlayerCount) {
    gGame->players[gTurn.viewPlayerIndex].selectedTown = static_cast<uint8_t>(townId);
  }
  // Returns only when the town screen has ended, so what follows sees the state the player left
  // behind.
  if (gManagerList) gManagerList->RunInsteadOfCurrent(gTownManager);
  // Read again instead of using the entered town, because the player may have moved on through the
  // list or a town gate. Only a visitor owned by the viewing player becomes the current hero.
  town& left = *gTownManager->currentTown;
  const hero* visitor = TownHeroOfId(left.visitingHero);
  if (visitor && visitor->owner == gTurn.viewPlayerIndex) GameEvents().SetCurrentHero(left.visitingHero);
}
