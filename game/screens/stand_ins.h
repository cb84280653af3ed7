// Stand-ins for what the screens of this folder call of parts built later,
// each with what it does until its part is built.
#pragma once

struct hero;

// The spell book window opened over the altar of sacrifice, for looking
// only (the book stays on the hero): shows nothing yet.
void ShowSpellBookAtAltar(hero& owner, bool expertGround);
