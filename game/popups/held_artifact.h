// The artifact held by the mouse pointer while a hero's artifacts are
// rearranged: one for the hero screen and the exchange between two heroes,
// shown as the pointer (its set of artifact pictures, frame = artifact id).
#pragma once

#include "game/heroes/hero_record.h"

// Id -1 when nothing is held.
extern artifactEntry gHeldArtifact;

inline bool IsHoldingArtifact() { return gHeldArtifact.id >= 0; }
// The pointer shows the held artifact, or the normal arrow when none.
void ShowHeldArtifactPointer();
// Nothing is held and the pointer is the normal arrow again.
void DropHeldArtifact();
