// The hero figures of the battlefield: sixteen sprites, two per faction,
// with the point of the casting hand from which spell missiles start.
#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"

const heroCombatSprite gHeroCombatSprites[kHeroCombatSprites] = {
    {"CH00.DEF", 92, 67, 5},   {"CH01.DEF", 94, 54, 5},  {"CH02.DEF", 102, 62, 5}, {"CH03.DEF", 102, 62, 5},
    {"CH05.DEF", 100, 59, 5},  {"CH04.DEF", 98, 52, 5},  {"CH06.DEF", 97, 63, 5},  {"CH07.DEF", 99, 62, 5},
    {"CH08.DEF", 91, 68, 5},   {"CH09.DEF", 96, 56, 5},  {"CH010.DEF", 92, 56, 5}, {"CH11.DEF", 96, 56, 5},
    {"CH013.DEF", 101, 60, 5}, {"CH012.DEF", 96, 59, 5}, {"CH014.DEF", 99, 58, 5}, {"CH015.DEF", 95, 52, 5},
};

const heroCombatSprite* GetHeroCombatSprite(const hero& h) {
  if (h.id < 0 || h.id >= kHeroTraitCount || h.heroClass < 0 || h.heroClass >= kHeroClassCount) return nullptr;
  const int faction = gHeroClassTraits[static_cast<size_t>(h.heroClass)].faction;
  const int variant = gHeroTraits[static_cast<size_t>(h.id)].spriteVariant;
  const int record = 2 * faction + variant;
  if (record < 0 || record >= kHeroCombatSprites) return nullptr;
  return &gHeroCombatSprites[record];
}
