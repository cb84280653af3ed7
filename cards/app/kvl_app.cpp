// The application object.
#include "cards/app/kvl_app.h"

#include "cards/app/app_seams.h"
#include "cards/app/kvl_window.h"
#include "cards/app/startup.h"
#include "cards/game/table_state.h"

KVLApp* gApp = nullptr;

void KVLApp::Init() {
  folder.GRVGetCurrentDirectory();
  CreateKVLWindow();
  InitStuff();
}

void KVLApp::Idle() {
  if (gMouseTrackingMode != kTrackingNothing) return;
  if (gTheWindow) gTheWindow->FixCursor();
  if (gInputSeams.idle) gInputSeams.idle();
}
