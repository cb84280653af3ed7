// The busy pointer around long work (loading, switching towns, joining a
// network game): the adventure pointer set's busy frame, and back.
#pragma once

// Pointer set 1, frame 1; then the sound manager services its music, so a
// pending track starts during the work.
void SetWaitPointer();
// Pointer set 1, frame 0.
void ClearWaitPointer();
