// The load progress bar.
#include "game/menus/load_progress.h"

#include "game/net/net_utilities.h"
#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/display.h"
#include "game/ui/window_manager.h"

namespace {

Bitmap816* gLoadBar = nullptr;
CSprite* gLoadSteps = nullptr;
int gStepsDone = 0;

void drawBar() {
  Bitmap16Bit* back = BackBuffer();
  if (!back) return;
  if (gLoadBar) gLoadBar->DrawToBitmap16(0, 0, gLoadBar->GetWidth(), gLoadBar->GetHeight(), *back, 0, 0, false);
  // Steps are counted only while the sprite is loaded, so gLoadSteps is not null whenever the loop
  // runs. Frame i goes to x = 333 + 18 * i, which puts the twentieth (i = 19) at 675.
  for (int i = 0; i < gStepsDone; ++i) {
    gLoadSteps->DrawWhole(i, *back, kLoadProgressX + kLoadProgressStepWidth * i, kLoadProgressY, false);
  }
}

}  // namespace

void ShowLoadProgress() {
  // The sprite marks the bar as shown: a second call keeps the count, and a failed load leaves the
  // pointer null so that the next call tries again.
  if (!gLoadSteps) {
    gLoadSteps = ResourceManager::GetSprite("loadprog.def");
    if (!gLoadSteps) return;
    gLoadBar = ResourceManager::GetBitmap8("loadbar.pcx");
    gStepsDone = 0;
  }
  drawBar();
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
}

void AdvanceLoadProgress(bool draw) {
  // Comes before the test for the bar, so the network gets its turn even while no bar is shown.
  NetworkIdle();
  if (!gLoadSteps) return;
  if (gStepsDone < kLoadProgressSteps) ++gStepsDone;
  drawBar();
  if (draw && gWindowManager) {
    gWindowManager->UpdateScreenRect(kLoadProgressX, kLoadProgressY, kLoadProgressWidth, kLoadProgressHeight);
  }
}

void HideLoadProgress() {
  if (gLoadSteps) ResourceManager::ReleaseSprite(gLoadSteps);
  if (gLoadBar) ResourceManager::Release(gLoadBar);
  gLoadSteps = nullptr;
  gLoadBar = nullptr;
  gStepsDone = 0;
}

int LoadProgressSteps() { return gStepsDone; }
