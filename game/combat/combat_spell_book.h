// The spell book as a battle opens it.
#pragma once

struct armyGroup;
struct hero;

// The answer of a spell book closed without a choice.
inline constexpr int kSpellBookClosed = 30721;

// The combat spell book: the spell the hero chooses (the enemy's army
// changes the costs, magic ground casts every school at level 3), or
// kSpellBookClosed. A chooser set here answers instead of the book window
// (tests; null puts the window back).
using spellBookChooser = int (*)(hero& caster, const armyGroup* enemy, bool magicGround);
int RunCombatSpellBook(hero& caster, const armyGroup* enemy, bool magicGround);
void SetCombatSpellBookChooser(spellBookChooser chooser);
