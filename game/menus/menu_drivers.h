// The menu drivers of the top-level loop: the menu background with its
// looping video, the new-game and load-game branches through the game-type
// menu to the selection window, and the credits.
#pragma once

// Loads "credits.pcx" (data/video/) once and starts the menu video when it
// was not loaded; draws it into the back buffer.
void ShowMenuBackground();
// Draws the loaded background into the back buffer again.
void DrawMenuBackground();
// Releases the background and stops the video.
void ReleaseMenuBackground();
bool MenuBackgroundLoaded();

// True when a game was chosen and set up (or loaded).
bool RunNewGameMenu();
bool RunLoadGameMenu();
// The selection window in new-game or load mode; true unless cancelled.
bool RunScenarioSelection();
bool RunSavedGameSelection();
// The load window opened over the game in play (the map's load): the
// saved games of the running game's kind, browsed and read into a game of
// their own. True when one was read, which is held until TakeLoadedGame;
// otherwise (cancelled, or the file could not be read, which the window
// told) the game in play and what it set are as they were.
bool RunLoadOverRunningGame();
// Puts the game RunLoadOverRunningGame read in place of the game in play,
// once the map has closed; false when none is held.
bool TakeLoadedGame();
// The multiplayer menu: a hot-seat set-up, or a network game hosted or
// joined; true unless cancelled.
bool RunMultiplayerMenu();
// The campaign window and the chosen campaign's briefing in turn, until
// the window is cancelled (false) or a scenario begins (true). first starts
// a new series.
bool RunCampaignMenu(bool first);
bool RunTutorial();
// Deals the scenario being played again from its first day with the same
// players and choices (the load bar runs meanwhile); false, after telling
// the player, when it cannot be set up. A campaign scenario restarts from
// the campaign's map with the campaign's options.
bool RestartScenario();

// The credits over the menu background, scrolled with the menu video.
void ShowCredits();
void RunCredits();
