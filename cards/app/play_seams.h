// Connects the timer and the score box to the window and start-up.
#pragma once

// Fills the game seams of the timer (init, reset on input, stop, the idle
// check) and of the pressed and plain score box.
void InstallPlaySeams();
