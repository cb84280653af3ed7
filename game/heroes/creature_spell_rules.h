// How spells meet creature types: the share of a spell's effect that
// reaches a creature (immunities, the casting and the target hero's
// artifacts, resistance), and the creature types that take less or more
// spell damage. Battles ask both for every stack a spell reaches.
#pragma once

struct hero;

// The share 0-1 of the spell's effect that reaches creatures of the type,
// cast by the caster hero (or none) at a stack led by the target hero (or
// none). Spells and creatures outside their tables give 0.
float GetCreatureSpellFactor(int spell, int creature, const hero* caster, const hero* target);
// The spell's damage to creatures of the type: halved, quartered, doubled
// or cut for the types that take spells differently; unchanged for
// spells and creatures outside their tables.
int AdjustSpellDamageForCreature(int damage, int spell, int creature);
