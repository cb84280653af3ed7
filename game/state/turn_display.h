// What the turn flow shows on the adventure screen as the turn passes from
// player to player: the controls given and taken, the screen drawn as the
// new player sees it, the shield over the map while a computer moves, the
// hot-seat hand-over, and the computer player's theme music.
//
// The adventure screen sits above the game model, so the turn flow tells
// it through the game-events interface (game/state/game_events.h).
#pragma once

// The adventure window's items 8, 7, 6 and 12 enabled or disabled.
void EnableAdventureControls(bool enable);
// The computer player's music: one of "AITheme0"-"AITheme2" once; Begin
// also keeps other music from starting while a computer moves (but in
// solo play), End lets it start again.
void PlayAIThemeMusic();
void BeginAIThemeMusic();
void EndAIThemeMusic();
