// Connects the resource bar of the window system to the game state.
#pragma once

// Fills gResourceBarSource (game/ui/resource_display.h): the local player of
// gGame, gTurn.viewPlayerIndex, the players' resources and the calendar.
void InstallResourceBarSource();
