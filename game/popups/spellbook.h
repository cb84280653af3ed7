// The spell book as its callers run it: the battle (kind 0, with the enemy
// army for the costs), the adventure map (kind 1) and the hero screens
// (kind 2, only to look).
#pragma once

struct armyGroup;
struct hero;

inline constexpr int kBookFromBattle = 0;
inline constexpr int kBookFromMap = 1;
inline constexpr int kBookToLook = 2;
// What the book answers when closed without a choice.
inline constexpr int kBookCancelled = 30721;

// Opens the book for the hero modally and closes it: the spell chosen, or
// kBookCancelled.
int RunSpellbook(hero& h, const armyGroup* enemyArmy, int bookKind, bool forceExpert);
