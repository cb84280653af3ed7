// The dwelling information pop-up.
#include "game/popups/dwelling_info.h"

#include "game/heroes/creature_table.h"
#include "game/popups/view_army_window.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/resource_kinds.h"
#include "game/town/building_tables.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <cstdio>
#include <string>

namespace {

// Builds a small window about one creature, with its name, picture, available count and price, and
// shows it until a click. RecruitFromDwelling turns a town's dwelling slot into a creature and a
// pointer to its count, ShowDwellingInfo creates the window and BuildDwellingInfo fills it. The
// widgets are first handed to the window and then added together, and only after that do the
// commands for colour, text and frame address them by item id.
constexpr int kWindowWidth = 160;
constexpr int kWindowHeight = 320;
constexpr int kWindowX = 356;
constexpr int kWindowY = 16;

}  // namespace

TRecruitQuickWindow::TRecruitQuickWindow(int x, int y)
    : heroWindow(x, y, kWindowWidth, kWindowHeight, kWindowSaveUnder | kWindowShadow) {}

TRecruitQuickWindow::~TRecruitQuickWindow() { DeleteOwnedWidgets(); }

void BuildDwellingInfo(TRecruitQuickWindow& window, int creature, const int16_t* available) {
  int32_t cost[7];
  GetCreatureCost(creature, cost);
  // The first resource below gold with a nonzero cost becomes the second price: if only cost[3] is
  // nonzero there, second is 3. It stays -1 for a creature that costs gold alone.
  int second = -1;
  for (int i = 0; i < kResourceGold; ++i) {
    if (cost[i] != 0) {
      second = i;
      break;
    }
  }
  // With gold alone its picture starts at 64, so its 32 pixels lie centred in the window's 160;
  // with two prices they start at 40 and 90.
  const int d = second == -1 ? 24 : 0;
  const int centred = kAlignCentre | kAlignMiddle;
  const creatureTraits* traits = GetCreatureTraits(creature);
  auto text = [&](int x, int y, int w, int h, const std::string& content, int id, int alignment) {
    window.Own(new textWidget(x, y, w, h, content.c_str(), "smalfont.fnt", 1, id, alignment, 0));
  };
  window.Own(new bitmapBorder(0, 0, 161, 324, kDwellingInfoBackground, "crtoinfo.pcx", kTintedPicture));
  text(0, 20, 161, 20, CreatureNameOrEmpty(creature, true), kDwellingInfoName, centred);
  window.Own(new bitmapBorder(30, 44, 100, 130, kDwellingInfoCreatureBackground, CreatureBackground(creature), 0));
  window.Own(new iconWidget(30, 44, 100, 130, kDwellingInfoPortrait, traits ? traits->spriteName : "", 0, 2, false, 0,
                            18));
  text(30, 182, 100, 17,
       FormatString("%s %d", GeneralTextOrEmpty(kTextAvailable).c_str(), available ? *available : 0),
       kDwellingInfoAvailable, centred);
  text(32, 218, 96, 19, GeneralTextOrEmpty(kTextCostPer), kDwellingInfoCostLabel, centred);
  window.Own(new iconWidget(40 + d, 238, 32, 32, kDwellingInfoGoldPicture, "resource.def",
                            kResourceGold, 0, false, 0, kIconStyleSprite));
  // Made for every creature with a placeholder frame, as its text is made empty; the end of the
  // function fills in both or clears their flags.
  window.Own(new iconWidget(90, 238, 32, 32, kDwellingInfoSecondPicture, "resource.def",
                            kResourceGold, 0, false, 0, kIconStyleSprite));
  text(40 + d, 273, 32, 17, FormatString("%d", cost[kResourceGold]), kDwellingInfoGoldCost, kAlignCentre);
  text(90, 273, 32, 17, "", kDwellingInfoSecondCost, kAlignCentre);
  window.AddOwnedWidgets();
  if (gGame) {
    window.SendCommand(kEventCommand, kCommandSetPlayerColour, kDwellingInfoBackground, gGame->GetLocalPlayerIndex());
  }
  if (second >= 0) {
    // The command carries only the text's address, so a named string keeps it alive during the
    // call.
    const std::string amount = FormatString("%d", cost[second]);
    window.SendCommand(kEventCommand, kCommandSetText, kDwellingInfoSecondCost, reinterpret_cast<intptr_t>(amount.c_str()));
    window.SendCommand(kEventCommand, kCommandSetFrame, kDwellingInfoSecondPicture, second);
  } else {
    window.ClearWidgetFlags(kDwellingInfoSecondPicture, 6);
    window.ClearWidgetFlags(kDwellingInfoSecondCost, 6);
  }
}

void ShowDwellingInfo(int creature, const int16_t* available) {
  TRecruitQuickWindow window(kWindowX, kWindowY);
  BuildDwellingInfo(window, creature, available);
  if (gWindowManager) gWindowManager->WaitForClick(&window);
}

void RecruitFromDwelling(town& place, int dwellingIndex) {
  // Both indices are checked before the table and the town's counts are read with them.
  if (dwellingIndex < 0 || dwellingIndex >= town::kDwellingSlots || place.type >= gTownDwellingCreatures.size()) {
    std::fprintf(stderr, "dwelling pop-up: town dwelling %d of town type %d is not in the table\n", dwellingIndex,
                 place.type);
    return;
  }
  // The cast makes a stored 0xFF count as -1 instead of 255.
  const int creature = static_cast<int8_t>(gTownDwellingCreatures[place.type][static_cast<size_t>(dwellingIndex)]);
  ShowDwellingInfo(creature, &place.available[dwellingIndex]);
}
