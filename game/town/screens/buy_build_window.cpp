// The buy-building window, paying for a building, and raising it in the
// town view once the hall has closed.
#include "game/town/screens/buy_build_window.h"

#include "game/net/net_globals.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sound_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/idle_pump.h"
#include "game/shell/key_symbols.h"
#include "game/shell/termination.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/town/building_tables.h"
#include "game/town/building_texts.h"
#include "game/town/screens/hall_window.h"
#include "game/town/screens/town_building_view.h"
#include "game/town/screens/town_manager.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/hero_window.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>

namespace {

// General texts.
constexpr int kTextRequires = 53;
constexpr int kTextNothingMissing = 220;

// The palette entry that FlashBuilding overwrites in the building's sprite.
constexpr int kHighlightEntry = 110;
// The flash goes through game palette colours 128 to 134, one for each of the 7 steps. At 100 ms a
// step it lasts about 0.7 seconds.
constexpr int kFlashFirstColour = 128;
constexpr int kFlashSteps = 7;
constexpr int kFlashStepMs = 100;
constexpr int kBuildDissolveMs = 66;
// A mask of widget flags, 16384 + 8, and not an item id. BuildWithAnimation passes it as the flags
// to clear.
constexpr int kEveryWidget = 16392;  // shaded and the no-point bit

// Cost item positions for n items (index n - 1).
constexpr int kCostX[7][7] = {{164},
                              {124, 204},
                              {84, 164, 244},
                              {44, 124, 204, 284},
                              {84, 164, 244, 124, 204},
                              {84, 164, 244, 84, 164, 244},
                              {44, 124, 204, 284, 84, 164, 244}};
// Each entry belongs to the same place in kCostX. Up to four items share one row at 340; five or
// more split into rows at 303 and 377, so seven items stand as four above three.
constexpr int kCostY[7][7] = {{340},
                              {340, 340},
                              {340, 340, 340},
                              {340, 340, 340, 340},
                              {303, 303, 303, 377, 377},
                              {303, 303, 303, 377, 377, 377},
                              {303, 303, 303, 303, 377, 377, 377}};

// Building a std::string from a null pointer is undefined, so table texts pass through here first.
const char* orEmpty(const char* text) { return text ? text : ""; }

std::string nameOf(const town& place, int building) { return orEmpty(GetBuildingName(place.type, building)); }

}  // namespace

// Indexed by town type, so type 0 gives "hallcstl.def". The castle window builds the names of its
// dwelling pictures from the same table.
const char* const gTownTypeCodes[8] = {"cstl", "ramp", "towr", "infr", "necr", "dung", "strn", "fort"};

// The reasons that rule a building out are tested before the prerequisites, and the first that
// applies is the whole answer. A building or town type out of range gives an empty string.
std::string BuildingRequirementsText(const town& place, int building) {
  if (building < 0 || building >= kBuildingCount || place.type >= kTownTypes) return "";
  const player* owner = place.GetOwnerPlayer();
  // The owner can be null, and the test for a second capitol is then skipped.
  if (building == kBuildingCapitol && owner && owner->HasCapitol()) return orEmpty(gHallInfoText[kHallInfoSecondCapitol]);
  if (building == kBuildingShipyard && !place.HasWater()) return orEmpty(gHallInfoText[kHallInfoNoWater]);
  if (!place.IsBuildingAllowed(building)) return orEmpty(gHallInfoText[kHallInfoNotAllowed]);

  // Both sides are bit sets, one bit for each building. If two buildings are required and one of
  // them is built, only the other one's bit remains.
  uint64_t missing = place.GetPrerequisites(building) & ~place.builtBuildings;
  // Only the highest step of an upgrade chain is listed; the horde
  // buildings hide nothing.
  const uint64_t listed = missing;
  // The loop tests the untouched copy and clears bits in missing, so the result does not depend on
  // the order of k. A step that a higher one has already removed still removes the steps it
  // replaces.
  for (int k = 0; k < kBuildingCount; ++k) {
    if (k == kBuildingHorde1 || k == kBuildingHorde2 || !(listed & BuildingBit(k))) continue;
    missing &= ~gReplacedBuildings[place.type][k];
  }
  std::string text;
  size_t lineStart = 0;
  // Without the font nothing is measured and the names all stay on one line after the heading.
  const font* measure = gSmallFont;
  for (int j = 0; j < kBuildingCount; ++j) {
    if (!(missing & BuildingBit(j))) continue;
    const std::string name = nameOf(place, j);
    if (text.empty()) {
      text = GeneralTextOrEmpty(kTextRequires) + "\n";
      lineStart = text.size();
      text += name;
      continue;
    }
    // The comma goes in before breakAt is taken, so it stays at the end of the old line when the
    // name moves down.
    text += ",";
    const size_t breakAt = text.size();
    text += "  " + name;
    // The width is measured with the new name already appended, and from lineStart so that earlier
    // lines do not count. A line of 332 pixels stays whole, one of 333 is broken.
    if (measure && measure->StringWidth(text.c_str() + lineStart) > kRequirementsWidth) {
      // The gap before the name becomes the line break.
      text.resize(breakAt);
      text += "\n";
      lineStart = text.size();
      text += name;
    }
  }
  return text.empty() ? GeneralTextOrEmpty(kTextNothingMissing) : text;
}

TBuyBuildWindow::TBuyBuildWindow(int x, int y, int shownBuilding)
    : CAdvPopup(x, y, kBuyWindowWidth, kBuyWindowHeight, kWindowFlags), building(shownBuilding) {
  ownedWidgets.reserve(18 + 14);
  const town* place = gTownManager ? gTownManager->currentTown : nullptr;
  // Without a town, or with a type of 8 or more, type 0 keeps the index into gTownTypeCodes in
  // range.
  const int type = place && place->type < 8 ? place->type : 0;
  Own(new bitmapBorder(0, 0, kBuyWindowWidth, kBuyWindowHeight, kBuyBackground, "TPuBuild.pcx", 0));
  const std::string sprite = std::string("hall") + gTownTypeCodes[type] + ".def";
  // The building's number is also its frame in the hall sprite, so the sprite must keep its frames
  // in the order of the building numbers.
  Own(new iconWidget(124, 49, 150, 70, kBuyPicture, sprite.c_str(), building, 0, false, 0, kIconStyleSprite));
  const std::string name = orEmpty(GetBuildingName(type, building));
  Own(new textWidget(0, 20, kBuyWindowWidth, 30,
                     FormatString(GeneralTextOrEmpty(kTextBuildName).c_str(), name.c_str()).c_str(), "bigfont.fnt", 7,
                     kBuyTitle, kAlignCentre, 0));
  const std::string description = place ? GetBuildingDescription(*place, building, false, false) : "";
  Own(new textWidget(32, 134, kRequirementsWidth, 70, description.c_str(), "medfont.fnt", 1, kBuyDescription,
                     kAlignCentre | kAlignMiddle, 0));
  requirements = Own(new textWidget(32, 215, kRequirementsWidth, 70, "", "smalfont.fnt", 1, kBuyRequirements,
                                    kAlignCentre | kAlignMiddle, 0));
  Own(new bitmapBorder(7, 494, 381, 19, kBuyStatusBar, "StatBar.pcx", 0));
  status_ = Own(new textWidget(7, 494, 381, 19, "", "smalfont.fnt", 1, kBuyStatusText, kAlignCentre, 0));
  Own(new bitmapBorder(44, 445, 66, 32, kBuyBuyFrame, "Box64x30.pcx", 0));
  auto* buy = Own(new button(45, 446, 64, 30, kBuyBuy, "iBUY30.def", 0, 1, kButtonCloses, kKeyReturn, 0));
  Own(new bitmapBorder(289, 445, 66, 32, kBuyCancelFrame, "Box64x30.pcx", 0));
  Own(new button(290, 446, 64, 30, kBuyCancel, "iCancel.def", 0, 1, kButtonCloses, kKeyEscape, 0));
  // Buy is disabled in three cases: a remote player has the turn in a network game, there is no
  // town, or the town is not the current player's. The cost is not looked at here;
  // ShowBuyBuildingWindow shades Buy when its caller says so.
  const bool remoteTurn = gNetGameActive && gTurn.currentPlayer && !gTurn.currentPlayer->IsLocalHuman();
  if (remoteTurn || !place || place->owner != gTurn.currentPlayerIndex) buy->SetEnabled(false);
  AddOwnedWidgets();
  if (place) FillRequirements(*place, building);
}

TBuyBuildWindow::~TBuyBuildWindow() { DeleteOwnedWidgets(); }

widget* TBuyBuildWindow::StatusBarWidget() { return status_; }

void TBuyBuildWindow::FillRequirements(const town& place, int shownBuilding) {
  if (requirements) requirements->SetText(BuildingRequirementsText(place, shownBuilding).c_str());
}

// An item other than Buy and Cancel sends an empty text, which clears the status line once the
// pointer has left a button.
void TBuyBuildWindow::ShowItemHelp(int itemId) {
  const town* place = gTownManager ? gTownManager->currentTown : nullptr;
  const std::string name = place ? nameOf(*place, building) : "";
  std::string text;
  if (itemId == kBuyBuy) text = FormatString(GeneralTextOrEmpty(kTextBuildName).c_str(), name.c_str());
  if (itemId == kBuyCancel) text = FormatString(GeneralTextOrEmpty(kTextTheName).c_str(), name.c_str());
  heroWindow::SendCommand(kEventCommand, kCommandSetText, kBuyStatusText, reinterpret_cast<intptr_t>(text.c_str()));
  Redraw(true, kBuyStatusBar, kBuyStatusText);
}

int TBuyBuildWindow::HandleMessage(uiEvent* event) {
  // The base class sees each message first, and a nonzero answer from it ends the handling here.
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type == kEventMouseMove) {
    const int hovered = WidgetIdAt(event->pointerX(), event->pointerY());
    // Only a change of item rewrites the status line, so moving within one button causes no
    // redraw.
    if (hovered != lastHovered_) {
      lastHovered_ = hovered;
      ShowItemHelp(hovered);
    }
  }
  return kEventTaken;
}

// Runs the window and, when Buy closes it, takes the cost from the current player and records the
// building in chosenBuilding. It does not raise the building, which is the work of
// BuildWithAnimation. True is returned only after a purchase.
bool townManager::ShowBuyBuildingWindow(int building, bool cannotBuy, bool rightButton) {
  if (!currentTown) return false;
  const town& place = *currentTown;
  int kinds[7] = {}, amounts[7] = {};
  // The clamp keeps k inside both arrays of 7 and makes items - 1 a valid row of the position
  // tables whenever there is an item.
  const int items = std::clamp(place.GetCostItems(building, kinds, amounts), 0, 7);
  auto* window = new TBuyBuildWindow(kBuyWindowX, kBuyWindowY, building);
  window->heroWindow::SendCommand(kEventCommand, kCommandSetPlayerColour, kBuyBackground,
                                  gGame ? gGame->GetLocalPlayerIndex() : 0);
  std::vector<widget*> costWidgets;
  if (items > 0) {
    // The sprite is fetched only to learn the stored width of each frame, and is released once the
    // widgets exist. If it cannot be had, a width of 32 is used.
    CSprite* resources = ResourceManager::GetSprite("Resource.def");
    for (int k = 0; k < items; ++k) {
      const int x = kCostX[items - 1][k], y = kCostY[items - 1][k];
      const int frame = kinds[k];
      const int width = resources ? resources->GetStoredWidth(0, frame) : 32;
      // The added 18 centres a 32-pixel picture over its 68-pixel amount: (68 - 32) / 2 = 18. A
      // single item at x 164 has its picture at 182 and its number between 164 and 232.
      costWidgets.push_back(
          new iconWidget(x + 18, y, width, 32, -1, "Resource.def", frame, 0, false, 0, kIconStyleSprite));
      const std::string amount = std::to_string(amounts[k]);
      costWidgets.push_back(new textWidget(x, y + 40, 68, 20, amount.c_str(), "smalfont.fnt", 1, -1, kAlignCentre, 0));
    }
    for (widget* each : costWidgets) window->AddWidget(each);
    if (resources) ResourceManager::ReleaseSprite(resources);
  }
  chosenBuilding = -1;
  bool bought = false;
  if (rightButton) {
    // A right click shows the window for information only: the buttons and their frames are
    // hidden, and the click that ends it cannot buy.
    for (int item : {kBuyBuy, kBuyBuyFrame, kBuyCancel, kBuyCancelFrame}) {
      window->ClearWidgetFlags(item, kWidgetVisible);
    }
    if (gWindowManager) gWindowManager->WaitForClick(window);
  } else {
    if (cannotBuy) window->SetWidgetFlags(kBuyBuy, kShadeValue);
    if (window->RunModal(false) == kBuyBuy) {
      chosenBuilding = building;
      if (gGame && gTurn.currentPlayerIndex >= 0 && gTurn.currentPlayerIndex < kPlayerCount) {
        player& payer = gGame->players[gTurn.currentPlayerIndex];
        // The amounts are subtracted without being compared with what the player holds, so the
        // caller has to pass cannotBuy for a cost that cannot be met.
        for (int k = 0; k < items; ++k) payer.resources[kinds[k]] -= amounts[k];
      }
      bought = true;
    }
  }
  // These widgets were added with AddWidget and not through Own, so this function frees them. They
  // leave the window first, so that it holds no pointer to a deleted widget.
  for (widget* each : costWidgets) window->RemoveWidget(each);
  for (widget* each : costWidgets) delete each;
  delete window;
  return bought;
}

// Flashes a building by putting a new colour into one entry of its sprite's palette at each step
// and redrawing the town. The rectangle only limits what is copied to the screen, so a caller can
// make it larger than the view.
void townManager::FlashBuilding(int viewNumber, int x, int y, int width, int height) {
  if (viewNumber < 0 || viewNumber >= buildingViewCount) return;
  townBuildingView* view = buildingViews[viewNumber];
  hoveredBuilding = view->building;
  CSprite* sprite = view->sprite;
  const TPalette16* palette = sprite ? sprite->GetPalette16() : nullptr;
  if (!palette) return;
  // Both palettes are copies: one is changed at each step, the other keeps the colours that must
  // be put back at the end.
  const TPalette16 original = *palette;
  TPalette16 lit = original;
  for (int step = 0; step < kFlashSteps; ++step) {
    // The time is taken before the drawing, so drawing counts towards the step. If it takes 30 ms,
    // the wait is the remaining 70.
    const uint32_t began = GetTickCount();
    lit.GetColors()[kHighlightEntry] = ResourceManager::GamePaletteColour(kFlashFirstColour + step);
    sprite->SetPalette16(lit);
    DrawBuildings(false, true, true);
    if (gWindowManager) gWindowManager->UpdateScreenRect(x, y, width, height);
    PumpIdle();
    WaitUntilTick(static_cast<int>(began + kFlashStepMs));
  }
  // Without this the sprite would keep the last flash colour in every later drawing.
  sprite->SetPalette16(original);
  DrawBuildings(false, true, true);
  if (gWindowManager) gWindowManager->UpdateScreenRect(x, y, width, height);
}

namespace {

// The search runs backwards, so the highest index wins when several views show the same building.
// The result is -1 when none does.
int lastViewOf(const townManager& manager, int building) {
  for (int i = manager.buildingViewCount - 1; i >= 0; --i) {
    if (manager.buildingViews[i] && manager.buildingViews[i]->building == building) return i;
  }
  return -1;
}

}  // namespace

// Returns 1 when nothing was done, because there is no town, the number is out of range or the
// building already stands, and 0 after building. No cost is taken here.
int townManager::BuildWithAnimation(int building) {
  if (!currentTown || building < 0 || building >= kBuildingCount) return 1;
  town& place = *currentTown;
  if (place.IsBuilt(building)) return 1;
  DrawBuildings(true, true, false);
  // The number returned, not the one asked for, picks the view that is dissolved in and flashed.
  const int placed = place.BuildBuilding(building, true, true);
  for (int i = 0; i < buildingViewCount; ++i) {
    townBuildingView* view = buildingViews[i];
    if (!view) continue;
    // Every view is checked again, since a new building can replace an older one. The hot spot
    // follows visibility, so a hidden building does not react to the mouse.
    view->visible = place.IsStanding(view->building);
    if (view->hotSpot) {
      if (view->visible) {
        view->hotSpot->flags |= kWidgetMouseSensitive;
      } else {
        view->hotSpot->flags &= static_cast<uint16_t>(~kWidgetMouseSensitive);
      }
    }
  }
  const int viewNumber = lastViewOf(*this, placed);
  SampleHandle sample{};
  if (viewNumber >= 0) {
    townBuildingView* view = buildingViews[viewNumber];
    int x = view->x, y = view->y, width = view->width, height = view->height;
    int stepDelay = kBuildDissolveMs;
    const bool hallStep =
        (place.type == 1 || place.type == 4) && building >= kBuildingTownHall && building <= kBuildingCapitol;
    if (hallStep) {
      // The hall steps of these types come with a companion building.
      const int companion = lastViewOf(*this, building + 16);
      if (companion >= 0) {
        const townBuildingView* other = buildingViews[companion];
        // The far edges are worked out before x and y move, because they need the old values.
        // Views at x 130 (width 60) and x 100 (width 50) give right = 190, then x = 100 and width
        // = 90, which covers both.
        const int right = std::max(x + width, other->x + other->width);
        const int bottom = std::max(y + height, other->y + other->height);
        x = std::min(x, other->x);
        y = std::min(y, other->y);
        width = right - x;
        height = bottom - y;
      }
      stepDelay = -1;
    } else if (place.type == 5 && placed == 4 && place.IsStanding(kBuildingSpecial2) && buildingViewCount > 19) {
      if (buildingViews[19]) buildingViews[19]->currentFrame += 10;
    }
    // The area is saved before the buildings are redrawn, so that the dissolve can lead from the
    // old picture to the new one. Swapping the two would save the new building.
    if (gWindowManager) gWindowManager->SaveScreenArea(x, y, width, height);
    DrawBuildings(false, true, true);
    sample = PlayNamedSample("buildtwn.82M");
    if (gWindowManager) gWindowManager->DissolveArea(x, y, width, height, stepDelay);
    FlashBuilding(viewNumber, x, y, width, height);
  }
  // Also reached when no view was found; the sample is then still the empty handle it began as.
  WaitAndReleaseSample(sample, -1);
  PumpIdle();
  // FlashBuilding leaves hoveredBuilding on the new building, so it is reset before the final
  // redraw.
  hoveredBuilding = -1;
  chosenBuilding = -1;
  if (gWindowManager) {
    if (heroWindow* top = gWindowManager->GetTopWindow()) top->ClearWidgetFlags(30720, kEveryWidget);
  }
  for (int i = 0; i < 7; ++i) {
    // Slots 0 to 6 are the basic dwellings and 7 to 13 the upgraded ones. For i = 2 the town shows
    // slot 9 if the upgrade is built and slot 2 otherwise.
    shownDwellings[i] = static_cast<uint8_t>(place.IsBuilt(kBuildingFirstUpgradedDwelling + i) ? i + 7 : i);
  }
  Redraw();
  return 0;
}
