// The requesters that explain a hero's morale and luck: good, neutral or
// bad with its picture, then what makes it up.
#pragma once

class game;
struct hero;

// Shown with the requester's style, centred across the screen, near its
// top.
void ShowMoraleExplanation(game& world, const hero& subject, int style);
void ShowLuckExplanation(game& world, const hero& subject, int style);
