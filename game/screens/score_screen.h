// The screen that ends a won game: days played, base score, difficulty,
// final score and the title earned, in five columns under the high-score
// film; the result then goes to the high-score list.
#pragma once

// A single scenario's score, or (false) the campaign's. The screen ends
// when its film ends, at a key (but F4) or at a mouse button; without the
// film, at a key or a mouse button.
void ShowScoreScreen(bool singleScenario);
