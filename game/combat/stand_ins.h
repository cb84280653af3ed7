// What the battle asks of the windows not built yet (stand_ins.cpp).
#pragma once

struct armyGroup;
struct hero;

// The answer of a spell book closed without a choice.
inline constexpr int kSpellBookClosed = 30721;

// The combat spell book: the spell the hero chooses (the enemy's army
// changes the costs, magic ground casts every school at level 3), or
// kSpellBookClosed. Until the book window exists it is always closed; a
// chooser set here answers instead (null puts the closed book back).
using spellBookChooser = int (*)(hero& caster, const armyGroup* enemy, bool magicGround);
int RunCombatSpellBook(hero& caster, const armyGroup* enemy, bool magicGround);
void SetCombatSpellBookChooser(spellBookChooser chooser);
