// The army rows of the town screen: their set-up, the selection, the
// heroes' swap, and what a press on them does.
#include "game/adventure/adventure_hooks.h"
#include "game/heroes/hero_record.h"
#include "game/shell/seam.h"
#include "game/state/game.h"
#include "game/town/screens/town_dialog_hooks.h"
#include "game/town/screens/town_manager.h"
#include "game/town/screens/town_screen_window.h"
#include "game/town/town_record.h"

int TownRecruitSlot(int townType, int building);

namespace {

// Where the quick views of the heroes open.
constexpr int kQuickViewX = 320;
constexpr int kQuickViewY = 370;
constexpr int kGarrisonHeroFrame = 123;
constexpr int kVisitingHeroFrame = 125;

}  // namespace

void townManager::SetupArmyStrips() {
  hoveredStrip = nullptr;
  hoveredSlot = -1;
  ClearArmySelection();
  if (currentTown && currentTown->visitingHero >= 0 && currentTown->IsBuilt(kBuildingMageGuild) && gGame) {
    currentTown->TeachSpellsToHeroes(&gGame->heroes[currentTown->visitingHero]);
  }
}

void townManager::ReleaseArmyStrips() {
  topStrip = bottomStrip = hoveredStrip = selectedStrip = targetStrip = nullptr;
}

void townManager::ClearArmySelection() {
  selectedStrip = nullptr;
  selectedSlot = kNoSlot;
  targetStrip = nullptr;
  targetSlot = kNoSlot;
  splitMode = 0;
}

void townManager::DoArmyAction(int action) {
  if (!currentTown) return;
  if (action == kSwapHeroesAction) {
    currentTown->SwapVisitorAndGarrison();
    SetupArmyStrips();
    Redraw();
  }
}

void townManager::DoPendingArmyAction() {
  if (pendingAction == kNoArmyAction) return;
  DoArmyAction(pendingAction);
  ShowStatus(nullptr);
}

void townManager::RecruitAt(int building) {
  if (!currentTown || !gTownDialogHooks.recruitFromDwelling) return;
  const int slot = TownRecruitSlot(currentTown->type, building);
  if (slot < 0) return;
  gTownDialogHooks.recruitFromDwelling(*currentTown, slot);
  Redraw();
}

void townManager::RecruitHelpAt(int building) {
  if (!currentTown || !gTownDialogHooks.dwellingCreaturePopup) return;
  const int slot = TownRecruitSlot(currentTown->type, building);
  if (slot >= 0) gTownDialogHooks.dwellingCreaturePopup(*currentTown, slot);
}

void townManager::ArmyHelp(int item) {
  if (!currentTown) return;
  if (item == kVisitingHeroFrame && currentTown->visitingHero >= 0) {
    CallHook(gAdventureScreenHooks.quickHero, static_cast<int>(currentTown->visitingHero), 1, kQuickViewX,
             kQuickViewY, true);
  } else if (item == kGarrisonHeroFrame && currentTown->garrisonHero >= 0) {
    CallHook(gAdventureScreenHooks.quickHero, static_cast<int>(currentTown->garrisonHero), 1, kQuickViewX,
             kQuickViewY, true);
  }
}

void townManager::OpenSkeletonTransformer() {
  if (!currentTown || !gGame) return;
  town& shown = *currentTown;
  // The garrison row selected means the defenders, even with a visitor.
  const bool garrisonChosen = selectedStrip && selectedStrip == topStrip;
  armyGroup& army = shown.visitingHero >= 0 && !garrisonChosen ? gGame->heroes[shown.visitingHero].army
                                                                : shown.GetGarrisonArmy();
  if (gTownDialogHooks.skeletonTransformer) gTownDialogHooks.skeletonTransformer(army);
  ClearArmySelection();
  Redraw();
}
