// The computer player's theme music, which the turn flow starts as a
// computer's turn begins and which ends as a human's turn starts.
#pragma once

// One of "AITheme0"-"AITheme2" once; Begin also keeps other music from
// starting while a computer moves (but in solo play), End lets it start
// again.
void PlayAIThemeMusic();
void BeginAIThemeMusic();
void EndAIThemeMusic();
