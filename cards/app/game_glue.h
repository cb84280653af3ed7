// Connects the card games to the window and the application: the game
// seams the window and start-up call and the table's drawing hooks.
#pragma once

void InstallGameSeams();
