// The blacksmith's window and the sale of a war machine.
#include "game/town/screens/blacksmith_window.h"

#include "game/heroes/creature_table.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/resource_kinds.h"
#include "game/state/turn_state.h"
#include "game/ui/border.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <string>

// The ballista, the first-aid tent and the ammunition cart.
const std::array<int32_t, kBlacksmithKinds> gBlacksmithCreatures = {119, 120, 121, 121, 120, 119, 121, 120};
// Pairs with gBlacksmithCreatures by index, so both tables must change together: type 1 sells
// creature 120 and gives artifact 6, type 2 sells 121 and gives 5.
const std::array<artifactEntry, kBlacksmithKinds> gBlacksmithArtifacts = {{
    {4, -1}, {6, -1}, {5, -1}, {5, -1}, {6, -1}, {4, -1}, {5, -1}, {6, -1},
}};

namespace {

constexpr int kScreenTexts = 25;
constexpr int kCombatStandingGroup = 2;
constexpr int kHelpY = 28;

// General texts: no hero, the title, Buy's and Cancel's status texts.
constexpr int kTextNeedsHero = 274;
constexpr int kTextTitle = 275;
// The blacksmith's place among the common buildings' names, and the sale's
// message among the town's command texts.
constexpr int kBlacksmithName = 16;
constexpr int kTextBought = 31;

// A kind outside 0 to 7 falls back to 0, so the result can index both tables: -1 and 8 give 0,
// while 7 stays 7.
int clampedKind(int kind) { return kind >= 0 && kind < kBlacksmithKinds ? kind : 0; }

const char* machineName(int kind) { return CreatureNameOrEmpty(gBlacksmithCreatures[clampedKind(kind)], false); }

// Traits that cannot be found give an empty sprite name instead of a null dereference.
const char* machineSprite(int kind) {
  const creatureTraits* traits = GetCreatureTraits(gBlacksmithCreatures[clampedKind(kind)]);
  return traits ? traits->spriteName : "";
}

// The local player holds each of the machine's costs.
bool canPay(const int32_t cost[7]) {
  // Without a game nothing counts as payable, which leaves Buy shaded.
  if (!gGame) return false;
  const player& local = gGame->GetLocalPlayer();
  for (int r = 0; r < 7; ++r) {
    if (local.resources[r] < cost[r]) return false;
  }
  return true;
}

// Null stands for no hero, whether the index is -1, too high or there is no game. Both callers
// test for it.
hero* heroAt(int index) {
  if (!gGame || index < 0 || index >= hero::kIds) return nullptr;
  return &gGame->heroes[index];
}

}  // namespace

// The base is constructed before kind is set, so the title passes the raw argument to machineName
// and relies on the clamping there.
TBlacksmithWindow::TBlacksmithWindow(int heroIndex, int machineKind)
    : TPurchaseWindow("TPSmith.pcx", FormatString(GeneralTextOrEmpty(kTextTitle).c_str(), machineName(machineKind))),
      kind(clampedKind(machineKind)) {
  int32_t cost[7] = {};
  GetCreatureCost(gBlacksmithCreatures[kind], cost);
  // Only the gold is shown as the price, while canPay and the sale go through all seven costs.
  price = cost[kResourceGold];
  Own(new textWidget(129, 284, 69, 17, FormatString("%d", price).c_str(), "smalfont.fnt", 1, kSmithPrice,
                     kAlignCentre | kAlignMiddle, 0));
  Own(new iconWidget(147, 244, 32, 32, kSmithGold, "resource.def", kResourceGold, 0, false, 0, kIconStyleSprite));
  Own(new bitmapBorder(64, 50, 200, 150, kPurchasePictureBack, "tpsmitbk.pcx", 0));
  machine = Own(new iconWidget(64, 50, 200, 150, kPurchasePicture, machineSprite(kind), 0, kCombatStandingGroup, false,
                               0, kIconStylePictureBox));
  // Buy is shaded unless the player holds every one of the machine's costs,
  // so that no resource goes below zero; a hero carries one of each machine.
  const hero* visitor = heroAt(heroIndex);
  FinishWidgets(kScreenTexts, canPay(cost) && !(visitor && visitor->HasArtifact(gBlacksmithArtifacts[kind].id)));
}

void TBlacksmithWindow::TakeEvent(uiEvent* event) {
  if ((event->flags & kEventFromRightButton) && event->type == kEventCommand &&
      (event->subtype == kCommandPressed || event->subtype == kCommandHelp)) {
    ShowMachineHelp();
  }
}

void TBlacksmithWindow::NextFrame() {
  if (machine) machine->SetFrame(machine->frame + 1);
}

std::string TBlacksmithWindow::ItemHelp(int item) const {
  if (item == kSmithBuy) return FormatString(GeneralTextOrEmpty(kTextBuildName).c_str(), machineName(kind));
  if (item == kSmithCancel) return FormatString(GeneralTextOrEmpty(kTextTheName).c_str(), machineName(kind));
  return std::string();
}

void TBlacksmithWindow::ShowMachineHelp() {
  // GetArtifactDescription is a member of hero, so hero 0 serves just as an object to call it on.
  // The artifact comes from the table, whichever hero stands in the town.
  const hero* any = gGame ? &gGame->heroes[0] : nullptr;
  const std::string text = any ? any->GetArtifactDescription(gBlacksmithArtifacts[kind]) : std::string();
  ShowRequester(text.c_str(), kRequesterPopup, -1, kHelpY);
}

void OpenBlacksmith(int heroIndex, int kind) {
  // Clamped here as well as in the window, because this function indexes both tables itself after
  // the window is gone.
  kind = clampedKind(kind);
  hero* buyer = heroAt(heroIndex);
  if (!buyer) {
    const char* name = gNeutralBuildingText.names[kBlacksmithName];
    ShowRequester(FormatString(GeneralTextOrEmpty(kTextNeedsHero).c_str(), name ? name : "").c_str(), kRequesterOk);
    return;
  }
  int result = -1;
  {
    // The inner block destroys the window before the sale's message opens, so the result is copied
    // out to a variable that outlives it.
    TBlacksmithWindow window(heroIndex, kind);
    window.RunModal(false);
    result = gWindowManager ? gWindowManager->modalResult : -1;
  }
  // Buy takes effect only in the turn of a local human. Otherwise the hero and the resources stay
  // as they were.
  if (!gTurn.IsLocalHumanTurn() || result != kSmithBuy) return;
  buyer->GiveArtifact(gBlacksmithArtifacts[kind], true);
  // The costs are looked up again because the window keeps only the gold price. Whether they can
  // be met was decided when the window shaded or enabled Buy.
  int32_t cost[7] = {};
  GetCreatureCost(gBlacksmithCreatures[kind], cost);
  for (int r = 0; r < 7; ++r) gTurn.currentPlayer->resources[r] -= cost[r];
  const char* bought = gTownCommandText[kTextBought];
  ShowRequester(FormatString(bought ? bought : "", machineName(kind)).c_str(), kRequesterOk);
}
