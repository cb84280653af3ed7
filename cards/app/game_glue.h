// Connects the card games to the window and the application: the game
// seams the window and start-up call, the table's drawing hooks, and the
// parts of the keyboard and idle work that only need the game, until the
// application's own keyboard, menus and statistics arrive.
#pragma once

void InstallGameSeams();

// BackSpace: undo, keeping a highlight of playable cards.
void TryUndo();
// Space: turn the stock.
void TryFlipDeck();
