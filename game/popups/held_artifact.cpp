// The artifact on the mouse pointer.
#include "game/popups/held_artifact.h"

#include "game/ui/mouse_manager.h"

// Keeps the mouse pointer in step with the held artifact.
artifactEntry gHeldArtifact;

void ShowHeldArtifactPointer() {
  if (!gMouseManager) return;
  if (IsHoldingArtifact()) {
    gMouseManager->SetPointer(gHeldArtifact.id, kPointerArtifact);
  } else {
    gMouseManager->SetPointer(0, kPointerDefault);
  }
}

void DropHeldArtifact() {
  // Cleared first, because the pointer is chosen from the held id.
  gHeldArtifact = artifactEntry{};
  ShowHeldArtifactPointer();
}
