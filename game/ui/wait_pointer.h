// The busy pointer around long work (loading, switching towns, joining a
// network game): the adventure pointer set's busy frame, and back.
#pragma once

// The adventure pointer set's frames of the arrow and of the busy pointer.
inline constexpr int kNormalFrame = 0;
inline constexpr int kBusyFrame = 1;

// Pointer set 1, frame 1; then the sound manager services its music, so a
// pending track starts during the work.
void SetWaitPointer();
// Pointer set 1, frame 0.
void ClearWaitPointer();
