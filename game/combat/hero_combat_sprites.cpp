// Which of the hero figures a hero fights with.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"

// Picks a hero's figure as twice the class's faction plus the hero's variant, so faction 3 with
// variant 1 gives record 7; anything out of range gives null.
const heroCombatSprite* GetHeroCombatSprite(const hero& h) {
  if (h.id < 0 || h.id >= kHeroTraitCount || h.heroClass < 0 || h.heroClass >= kHeroClassCount) return nullptr;
  const int faction = gHeroClassTraits[static_cast<size_t>(h.heroClass)].faction;
  const int variant = gHeroTraits[static_cast<size_t>(h.id)].spriteVariant;
  const int record = 2 * faction + variant;
  if (record < 0 || record >= kHeroCombatSprites) return nullptr;
  return &gHeroCombatSprites[record];
}
