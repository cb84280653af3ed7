// The load progress bar shown while a game is set up or loaded: a picture
// across the bottom of the screen filled by up to 20 steps.
#pragma once

inline constexpr int kLoadProgressSteps = 20;
inline constexpr int kLoadProgressX = 333;
inline constexpr int kLoadProgressY = 527;
inline constexpr int kLoadProgressStepWidth = 18;
inline constexpr int kLoadProgressWidth = 358;
inline constexpr int kLoadProgressHeight = 16;

// Loads "loadbar.pcx" and "loadprog.def" on first use (the count starts at
// 0), draws the picture at the top left of the back buffer with the steps
// done, and copies the whole screen to the display.
void ShowLoadProgress();
// One more step (at most 20), every step done drawn again; with draw the
// bar's rectangle is copied to the display. Nothing while the bar is not
// shown.
void AdvanceLoadProgress(bool draw);
// Releases the picture and the sprite and forgets the steps.
void HideLoadProgress();
// The steps done; 0 while the bar is not shown.
int LoadProgressSteps();
