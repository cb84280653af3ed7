// The town hall's window: its slots, what each shows, its states and
// status texts, and the town manager's opening of it.
#include "game/town/screens/hall_window.h"

#include "game/heroes/hero_record.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/town/building_texts.h"
#include "game/town/screens/town_manager.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/resource_display.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <string>

namespace {

// Shows a town's buildings as a grid of slots and lets the player pick one to build. OpenHall
// creates the window, and UpdateHallWindow works out which building each slot shows, fills the
// manager's buildable and affordable masks and sets pictures, names, bars and checks from them.
// Pointing and pressing later read those same masks and shownBuildings, so the update must come
// before the window runs. An accepted purchase closes the window, and the building goes up only
// after the window is deleted.
constexpr int kColumnX[7] = {34, 131, 228, 325, 422, 519, 616};
// Rows are 104 pixels apart and a slot takes 88 of them, the picture's 70, a gap of 1 and the
// bar's 17. Columns are only 97 apart against a width of 150, so a row uses either even or odd
// columns, never both: columns 0 and 2 start at 34 and 228.
constexpr int kRowY[5] = {37, 141, 245, 349, 453};
constexpr int kBarWidth = 150, kBarHeight = 17;
constexpr int kPictureWidth = 150, kPictureHeight = 70;

// General texts.
constexpr int kTextTitle = 593;
constexpr int kTextBuiltToday = 224;
constexpr int kTextBuildGrail = 598;
constexpr int kTextNoGrailHere = 674;

// Indices into kColumnX and kRowY, not pixels.
struct slotCell {
  uint8_t column;
  uint8_t row;
};

// The grid cell of each slot, per town type (the buildings are in
// gHallSlotBuildings).
constexpr slotCell kSlotCells[kHallTownTypes][kHallMaxSlots] = {
    {{0, 3}, {2, 3}, {4, 3}, {6, 3}, {1, 4}, {3, 4}, {5, 4}, {3, 1}, {4, 0}, {5, 1}, {1, 1}, {2, 0}, {0, 0}, {6, 0},
     {4, 2}, {2, 2}},
    {{0, 3}, {2, 3}, {4, 3}, {6, 3}, {1, 4}, {3, 4}, {5, 4}, {3, 1}, {4, 0}, {1, 1}, {2, 0}, {0, 0}, {6, 0}, {5, 2},
     {3, 2}, {1, 2}, {5, 1}},
    {{0, 3}, {2, 3}, {4, 3}, {6, 3}, {1, 4}, {3, 4}, {5, 4}, {2, 1}, {4, 0}, {4, 1}, {0, 1}, {2, 0}, {0, 0}, {6, 0},
     {5, 2}, {3, 2}, {6, 1}, {1, 2}},
    {{0, 3}, {2, 3}, {4, 3}, {6, 3}, {1, 4}, {3, 4}, {5, 4}, {2, 1}, {4, 0}, {0, 1}, {2, 0}, {0, 0}, {6, 0}, {3, 2},
     {6, 1}, {1, 2}, {4, 1}, {5, 2}},
    {{0, 3}, {2, 3}, {4, 3}, {6, 3}, {1, 4}, {3, 4}, {5, 4}, {2, 1}, {4, 0}, {6, 1}, {0, 1}, {2, 0}, {0, 0}, {6, 0},
     {5, 2}, {4, 1}, {3, 2}, {1, 2}},
    {{0, 3}, {2, 3}, {4, 3}, {6, 3}, {1, 4}, {3, 4}, {5, 4}, {2, 1}, {4, 0}, {0, 1}, {2, 0}, {0, 0}, {6, 0}, {5, 2},
     {1, 2}, {4, 1}, {6, 1}, {3, 2}},
    {{0, 3}, {2, 3}, {4, 3}, {6, 3}, {1, 4}, {3, 4}, {5, 4}, {2, 1}, {4, 0}, {0, 1}, {2, 0}, {0, 0}, {6, 0}, {5, 2},
     {1, 2}, {3, 2}, {4, 1}, {6, 1}},
    {{0, 3}, {2, 3}, {4, 3}, {6, 3}, {1, 4}, {3, 4}, {5, 4}, {3, 1}, {4, 0}, {5, 1}, {1, 1}, {2, 0}, {0, 0}, {6, 0},
     {5, 2}, {3, 2}, {1, 2}},
};

constexpr const char* kBackgrounds[kHallTownTypes] = {"TPTHBkCs.pcx", "TPTHBkRm.pcx", "TPTHBkTw.pcx", "TPTHBkTw.pcx",
                                                     "TPTHBkTw.pcx", "TPTHBkTw.pcx", "TPTHBkTw.pcx", "TPTHBkRm.pcx"};
constexpr const char* kPictureSprites[kHallTownTypes] = {"hallcstl.def", "hallramp.def", "halltowr.def",
                                                        "hallinfr.def", "hallnecr.def", "halldung.def",
                                                        "hallstrn.def", "hallfort.def"};

// The type indexes every table here, so one outside the range falls back to 0.
int clampedType(int type) { return type >= 0 && type < kHallTownTypes ? type : 0; }

const char* hallInfo(int entry) { return gHallInfoText[entry] ? gHallInfoText[entry] : ""; }

std::string withName(int entry, int type, int building) {
  const char* name = GetBuildingName(type, building);
  return FormatString(hallInfo(entry), name ? name : "");
}

// The step of an upgrade chain, or the type's own next building, that a
// slot starting from the building shows.
int shownBuilding(const town& place, int slot, int building) {
  const int type = place.type;
  // A basic dwelling gives way to its upgrade once built, seven ids further on: 30 becomes 37. The
  // upgrade then stays in the slot, whether built or not.
  if (building >= kBuildingFirstDwelling && building < kBuildingFirstUpgradedDwelling) {
    return place.IsBuilt(building) ? building + 7 : building;
  }
  switch (building) {
    case kBuildingMageGuild:
      // Each standing level offers the next one, and the chain's end depends on the type: types 6
      // and 7 stop at 2, type 0 at 3 and the others at 4. At the end the slot goes on showing the
      // last level, which then counts as built.
      if (place.IsStanding(0)) return 1;
      if (place.IsStanding(1)) return 2;
      if (place.IsStanding(2)) return type == 6 || type == 7 ? 2 : 3;
      if (place.IsBuilt(3)) return type == 0 ? 3 : 4;
      return 0;
    case kBuildingFort:
      // The step that stands decides what is offered next; with none of them the slot shows the
      // fort itself.
      if (place.IsStanding(kBuildingFort)) return kBuildingCitadel;
      if (place.IsBuilt(kBuildingCitadel)) return kBuildingCastle;
      return kBuildingFort;
    case kBuildingBasicHall:
      if (place.IsStanding(kBuildingBasicHall)) return kBuildingTownHall;
      if (place.IsStanding(kBuildingTownHall)) return kBuildingCityHall;
      if (place.IsBuilt(kBuildingCityHall)) return kBuildingCapitol;
      return kBuildingBasicHall;
    case kBuildingMarketplace:
      // The marketplace's slot passes to the resource silo, which has no slot of its own in
      // gHallSlotBuildings.
      return place.IsBuilt(kBuildingMarketplace) ? kBuildingResourceSilo : kBuildingMarketplace;
    default:
      break;
  }
  // The type's own rows: (type, slot, shown, needed, standing suffices
  // with a second building).
  struct typeRow {
    // In the given type and slot, "shows" replaces the starting building when "when" is built.
    // With orStanding at 0 or more the test is instead that either of the two is standing.
    int type, slot, shows, when, orStanding;
  };
  // Slot numbers are positions in gHallSlotBuildings. Row {0, 8, 22, 5, -1} means that type 0's
  // slot 8, which starts as 5, shows 22 once 5 is built. Row {7, 15, 22, 21, 22} turns 21 into 22
  // when 21 stands, and keeps 22 there when only 22 stands.
  static constexpr typeRow kRows[] = {
      {0, 14, 19, 39, -1}, {0, 8, 22, 5, -1},  {0, 9, 17, 6, -1},   {1, 13, 19, 38, -1}, {1, 14, 25, 41, -1},
      {1, 16, 21, 17, 21}, {2, 14, 19, 38, -1}, {3, 13, 19, 37, -1}, {3, 17, 25, 39, -1}, {4, 14, 19, 37, -1},
      {5, 13, 19, 37, -1}, {6, 13, 19, 37, -1}, {7, 14, 19, 37, -1}, {7, 15, 22, 21, 22},
  };
  // No type and slot pair occurs twice, so the first match settles the answer; a slot without a
  // row keeps its starting building.
  for (const typeRow& row : kRows) {
    if (row.type != type || row.slot != slot) continue;
    const bool holds = row.orStanding >= 0 ? place.IsStanding(row.when) || place.IsStanding(row.orStanding)
                                           : place.IsBuilt(row.when);
    return holds ? row.shows : building;
  }
  return building;
}

}  // namespace

// How many entries of each type's rows are in use. The rest of a shorter row is zero, and 0 is
// also a real building id and a real cell, so loops must stop at this count.
const uint8_t gHallSlotCounts[kHallTownTypes] = {16, 17, 18, 18, 18, 18, 18, 17};

// The order in a row ties three tables together: entry i sits in cell i of kSlotCells, and kRows
// names it by i. Type 1's entry 13 is building 18 in cell {5, 2}, at pixel 519, 245. Moving an
// entry means changing all three.
const uint8_t gHallSlotBuildings[kHallTownTypes][kHallMaxSlots] = {
    {30, 31, 32, 33, 34, 35, 36, 0, 5, 6, 14, 7, 10, 16, 18, 21},
    {30, 31, 32, 33, 34, 35, 36, 0, 5, 14, 7, 10, 16, 18, 24, 22, 17},
    {30, 31, 32, 33, 34, 35, 36, 0, 5, 22, 14, 7, 10, 16, 18, 21, 23, 17},
    {30, 31, 32, 33, 34, 35, 36, 0, 5, 14, 7, 10, 16, 18, 21, 22, 23, 24},
    {30, 31, 32, 33, 34, 35, 36, 0, 5, 6, 14, 7, 10, 16, 18, 21, 22, 17},
    {30, 31, 32, 33, 34, 35, 36, 0, 5, 14, 7, 10, 16, 18, 17, 21, 22, 23},
    {30, 31, 32, 33, 34, 35, 36, 0, 5, 14, 7, 10, 16, 18, 21, 22, 23, 17},
    {30, 31, 32, 33, 34, 35, 36, 0, 5, 6, 14, 7, 10, 16, 18, 21, 17},
};

// Builds the widgets with empty names and the starting buildings' pictures; UpdateHallWindow fills
// in the town's real state afterwards.
THallWindow::THallWindow(int type)
    : CAdvPopup(0, 0, kScreenWidth, kScreenHeight, 0), townType(clampedType(type)) {
  slotCount = gHallSlotCounts[townType];
  // Four widgets per slot and room for eight more, 80 for 18 slots; the five others made below fit
  // in that.
  ownedWidgets.reserve(static_cast<size_t>(slotCount) * 4 + 8);
  Own(new bitmapBorder(0, 0, kScreenWidth, kScreenHeight, kHallBackground, kBackgrounds[townType], 0));
  for (int i = 0; i < slotCount; ++i) {
    const slotCell cell = kSlotCells[townType][i];
    const int x = kColumnX[cell.column], y = kRowY[cell.row];
    Own(new iconWidget(x - 1, y + 71, kBarWidth, kBarHeight, kHallFirstBar + i, "TPTHBar.def", 0, 0, false, 0,
                       kIconStyleSprite));
    // The name covers the same area as the bar, directly under the picture.
    Own(new textWidget(townType == 0 ? x : x - 1, y + 71, kBarWidth, kBarHeight, "", "smalfont.fnt", 1,
                       kHallFirstName + i, kAlignCentre, 0));
    Own(new iconWidget(x, y, kPictureWidth, kPictureHeight, kHallFirstPicture + i, kPictureSprites[townType],
                       gHallSlotBuildings[townType][i], 0, false, 0, kIconStyleSprite));
    // The check mark sits in the picture's lower right corner, its bottom edge level with the
    // picture's at 70.
    Own(new iconWidget(x + 135, y + 54, 16, 16, kHallFirstCheck + i, "TPTHChk.def", 0, 0, false, 0,
                       kIconStyleSprite));
  }
  Own(new bitmapBorder(3, 555, 741, 18, kHallStatusBar, "TStatBar.pcx", 0));
  status_ = Own(new textWidget(3, 555, 741, 18, "", "smalfont.fnt", 1, kHallStatusText, kAlignCentre, 0));
  Own(new textWidget(0, 0, kScreenWidth, 30, GeneralTextOrEmpty(kTextTitle).c_str(), "bigfont.fnt", 1, kHallTitle,
                     kAlignCentre, 0));
  auto* close = Own(new button(748, 556, 48, 40, kHallClose, "TPMage1.def", 0, 1, kButtonCloses, kKeyReturn, 0));
  close->AddHotKey(kKeyEscape);
  AddOwnedWidgets();
}

THallWindow::~THallWindow() {
  DeleteOwnedWidgets();
}

widget* THallWindow::StatusBarWidget() { return status_; }

// Maps a name, picture or check id to its slot; the bars and everything else give -1. The range
// tested is kHallMaxSlots, so callers still compare the result with slotCount.
int THallWindow::SlotOfItem(int itemId) {
  for (int first : {kHallFirstName, kHallFirstPicture, kHallFirstCheck}) {
    if (itemId >= first && itemId < first + kHallMaxSlots) return itemId - first;
  }
  return -1;
}

std::string THallWindow::StatusOf(int itemId) const {
  const int slot = SlotOfItem(itemId);
  const townManager* manager = gTownManager;
  if (slot >= 0 && slot < slotCount && manager && manager->currentTown) {
    const town& place = *manager->currentTown;
    const int building = shownBuildings[slot];
    // Comes before the other tests, so after a day's building every slot gives this text, even one
    // whose building stands.
    if (place.builtToday != 0) return GeneralTextOrEmpty(kTextBuiltToday);
    if (place.IsStanding(building)) return withName(kHallInfoStanding, townType, building);
    // The special reasons are tried before the general one: a second capitol, then a shipyard
    // without water, then a building the town may not have. Only what is left gets the "not yet"
    // text.
    if (!(manager->buildableNowMask & BuildingBit(building))) {
      const player* owner = place.GetOwnerPlayer();
      if (building == kBuildingCapitol && owner && owner->HasCapitol()) return hallInfo(kHallInfoSecondCapitol);
      if (building == kBuildingShipyard && !place.HasWater()) return hallInfo(kHallInfoNoWater);
      if (!place.IsBuildingAllowed(building)) return hallInfo(kHallInfoNotAllowed);
      return withName(kHallInfoNotYet, townType, building);
    }
    if (!(manager->affordableMask & BuildingBit(building))) return withName(kHallInfoNoResources, townType, building);
    return withName(kHallInfoCanBuy, townType, building);
  }
  // Outside the slots the text comes from the resource bar's help, then the close button, then a
  // general line.
  if (const HelpTextPair* help = ResourceBarHelp(itemId)) return help->name ? help->name : "";
  if (itemId == kHallClose) return hallInfo(kHallInfoClose);
  return hallInfo(kHallInfoOther);
}

void THallWindow::PointAt(int itemId) {
  if (gTownManager) {
    // Repeated moves over one item cost nothing, as the manager remembers the last item; OpenHall
    // resets it to -1 for each new window.
    if (gTownManager->lastHoveredItem == itemId) return;
    gTownManager->lastHoveredItem = itemId;
  }
  const std::string text = StatusOf(itemId);
  heroWindow::SendCommand(kEventCommand, kCommandSetText, kHallStatusText, reinterpret_cast<intptr_t>(text.c_str()));
  Redraw(true, kHallStatusBar, kHallStatusText);
}

int THallWindow::PressSlot(int slot, bool right, uiEvent* event) {
  townManager* manager = gTownManager;
  if (!manager || !manager->currentTown || slot < 0 || slot >= slotCount) return kEventTaken;
  const town& place = *manager->currentTown;
  const int building = shownBuildings[slot];
  const uint64_t bit = BuildingBit(building);
  // Built, not buildable now or too dear: in each case the building's window still opens, but is
  // told that it can't be bought.
  const bool cannotBuy =
      place.IsBuilt(building) || !(manager->buildableNowMask & bit) || !(manager->affordableMask & bit);
  if (!manager->ShowBuyBuildingWindow(building, cannotBuy, right)) return kEventTaken;
  // A purchase turns the press into a close command, and kEventAct hands the rewritten event back
  // to end the modal run. OpenHall then takes the choice from chosenBuilding.
  event->type = kEventCommand;
  event->subtype = kCommandClose;
  event->itemId = kDialogClosedByCommand;
  return kEventAct;
}

namespace {

// The item of the resource bar under the point, -1 for none: its
// widgets belong to the bar, not to the window.
int resourceBarItemAt(int px, int py) {
  const TResourceDisplay* bar = gTownManager ? gTownManager->dialogResourceBar : nullptr;
  if (!bar) return -1;
  // Tests each resource's picture and amount and then the calendar, skipping parts that don't
  // exist; the first one holding the point wins.
  for (int i = 0; i < kResourceKinds; ++i) {
    for (const widget* part :
         {static_cast<const widget*>(bar->resourcePictures[i]), static_cast<const widget*>(bar->amountTexts[i])}) {
      if (part && part->ContainsPoint(px, py)) return part->itemId;
    }
  }
  if (bar->calendar && bar->calendar->ContainsPoint(px, py)) return bar->calendar->itemId;
  return -1;
}

}  // namespace

int THallWindow::HandleMessage(uiEvent* event) {
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  switch (event->type) {
    case kEventMouseMove: {
      // The bar is asked first, and the window's own widgets only when the point is on none of its
      // parts.
      int item = resourceBarItemAt(event->pointerX(), event->pointerY());
      if (item < 0) item = WidgetIdAt(event->pointerX(), event->pointerY());
      PointAt(item);
      return kEventTaken;
    }
    case kEventLeftDown:
    case kEventRightDown: {
      const bool right = event->type == kEventRightDown;
      const int px = event->pointerX(), py = event->pointerY();
      // The names take no presses of their own.
      const int item = WidgetIdAt(px, py);
      if (item >= kHallFirstName && item < kHallFirstName + kHallMaxSlots) {
        return PressSlot(item - kHallFirstName, right, event);
      }
      const int barItem = resourceBarItemAt(px, py);
      // Pressing a part of the bar shows its help, as a popup for the right button and with an OK
      // button for the left.
      if (const HelpTextPair* help = barItem >= 0 ? ResourceBarHelp(barItem) : nullptr) {
        ShowRequester(help->text ? help->text : "", right ? kRequesterPopup : kRequesterOk);
      }
      return kEventTaken;
    }
    case kEventCommand:
      // Presses on pictures and checks arrive as commands, and a help command stands for the right
      // button.
      if (event->subtype == kCommandPressed || event->subtype == kCommandHelp) {
        const int slot = SlotOfItem(event->itemId);
        if (slot >= 0) return PressSlot(slot, event->subtype == kCommandHelp, event);
      }
      return kEventTaken;
    default:
      return kEventTaken;
  }
}

void townManager::UpdateHallWindow(THallWindow& hall) {
  if (!currentTown) return;
  const town& place = *currentTown;
  hall.heroWindow::SendCommand(kEventCommand, kCommandSetPlayerColour, kHallBackground,
                               gGame ? gGame->GetLocalPlayerIndex() : 0);
  const int type = hall.townType;
  for (int i = 0; i < hall.slotCount; ++i) {
    // This pass must finish first, because the affordable mask and the widgets below are both
    // worked out from the shown buildings.
    hall.shownBuildings[i] = static_cast<uint8_t>(shownBuilding(place, i, gHallSlotBuildings[type][i]));
  }
  affordableMask = 0;
  // One building a day: after that the mask is empty, so every unbuilt slot counts as not
  // buildable now.
  buildableNowMask = place.builtToday == 0 ? place.GetBuildableBuildings() : 0;
  for (int i = 0; i < hall.slotCount; ++i) {
    // Only shown buildings get a bit, so the mask says nothing about the others.
    if (place.CanAffordBuilding(hall.shownBuildings[i])) affordableMask |= BuildingBit(hall.shownBuildings[i]);
  }
  for (int i = 0; i < hall.slotCount; ++i) {
    const int building = hall.shownBuildings[i];
    // The building id is also the frame number in the type's picture sprite.
    hall.heroWindow::SendCommand(kEventCommand, kCommandSetFrame, kHallFirstPicture + i, building);
    const char* name = GetBuildingName(type, building);
    hall.heroWindow::SendCommand(kEventCommand, kCommandSetText, kHallFirstName + i,
                                 reinterpret_cast<intptr_t>(name ? name : ""));
    const uint64_t bit = BuildingBit(building);
    // The first obstacle found decides the check mark: built, then not buildable now, then not
    // affordable. -1 means that it can be bought, which hides the mark.
    int state = -1;
    if (place.IsBuilt(building)) {
      state = kHallCheckBuilt;
    } else if (!(buildableNowMask & bit)) {
      state = kHallCheckNotYet;
    } else if (!(affordableMask & bit)) {
      state = kHallCheckNoResources;
    }
    if (state < 0) {
      hall.ClearWidgetFlags(kHallFirstCheck + i, kWidgetVisible);
    } else {
      hall.SetWidgetFlags(kHallFirstCheck + i, kWidgetVisible);
      hall.heroWindow::SendCommand(kEventCommand, kCommandSetFrame, kHallFirstCheck + i, state);
    }
    // The bar follows from the state. An unbuilt slot with an obstacle gets kHallBarNotNow if the
    // town can ever build it, otherwise kHallBarNever; missing resources alone therefore give
    // kHallBarNotNow.
    int bar = kHallBarCanBuy;
    if (state == kHallCheckBuilt) {
      bar = kHallBarBuilt;
    } else if (state >= 0) {
      bar = place.CanEverBuild(building) ? kHallBarNotNow : kHallBarNever;
    }
    hall.heroWindow::SendCommand(kEventCommand, kCommandSetFrame, kHallFirstBar + i, bar);
  }
}

// Replaces the manager's only resource bar; the old one is deleted first, and a null dialog just
// removes it.
void townManager::AttachResourceBar(heroWindow* dialog) {
  delete dialogResourceBar;
  dialogResourceBar = nullptr;
  if (!dialog) return;
  dialogResourceBar = new TResourceDisplay(dialog, true);
  dialogResourceBar->Update(true, false);
}

void townManager::OpenHall() {
  if (!currentTown) return;
  auto* hall = new THallWindow(currentTown->type);
  openDialog = hall;
  // Must precede the modal run, since the status texts and presses read the masks and shown
  // buildings set here.
  UpdateHallWindow(*hall);
  AttachResourceBar(hall);
  lastHoveredItem = -1;
  hall->Redraw(true);
  hall->RunModal(false);
  // The bar was made on this window, so it goes before the window does, and its pointer is cleared
  // for resourceBarItemAt.
  delete dialogResourceBar;
  dialogResourceBar = nullptr;
  delete hall;
  openDialog = nullptr;
  // Waits until the hall is gone and openDialog is cleared, so the animation runs on the town
  // screen; a negative chosenBuilding means that nothing was picked.
  if (chosenBuilding >= 0) BuildWithAnimation(chosenBuilding);
  Redraw();
}

void townManager::OpenHallOrGrail() {
  if (!currentTown) return;
  town& place = *currentTown;
  // The visiting hero comes first, and the garrison hero is looked up only when there is no
  // visitor. A Grail carried by the garrison hero therefore goes unnoticed while a visitor is
  // present.
  hero* inTown = TownHeroOfId(place.visitingHero);
  if (!inTown) inTown = TownHeroOfId(place.garrisonHero);
  const bool localTurn = gTurn.IsLocalHumanTurn();
  // The Grail matters only on the local player's own turn and while its building isn't standing;
  // otherwise the hall opens straight away.
  if (inTown && gGame && inTown->HasArtifact(kGrailArtifact) && !place.IsStanding(kBuildingGrail) && localTurn) {
    if (place.IsBuildingAllowed(kBuildingGrail)) {
      ShowRequester(GeneralTextOrEmpty(kTextBuildGrail).c_str(), kRequesterOkCancelPair);
      if (gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairOk) {
        // Accepting takes the Grail from the hero, builds at once and tests the victory condition,
        // without opening the hall. Declining falls through to OpenHall.
        inTown->UnequipArtifactById(kGrailArtifact);
        BuildWithAnimation(kBuildingGrail);
        if (gGame->header.victory.TestGrailBuilding()) CheckGameOver(0);
        return;
      }
    } else if (gGame->dailyNoticeShown == 0) {
      // Once a day: the game's notice flag is cleared each new day.
      ShowRequester(GeneralTextOrEmpty(kTextNoGrailHere).c_str(), kRequesterOk);
      gGame->dailyNoticeShown = 1;
    }
  }
  OpenHall();
}
