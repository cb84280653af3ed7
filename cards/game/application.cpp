// The application the game library calls, and the answers it gives
// without the program.
#include "cards/game/application.h"

#include "cards/game/offscreen_views.h"
#include "cards/game/table_state.h"

namespace {
KVLApplication* gApplication = nullptr;
}  // namespace

void KVLApplication::FixWindowSize() { SetSizeGlobalsFromWindowSize(); }

GRVErr KVLApplication::CreateBackgroundOffView() { return CreatePlainBackgroundOffView(); }

KVLApplication& Application() {
  static KVLApplication withoutProgram;
  return gApplication ? *gApplication : withoutProgram;
}

void SetApplication(KVLApplication* application) { gApplication = application; }
