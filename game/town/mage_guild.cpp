// The mage guild: its spells, drawn once for the whole game, how many each
// level shows, and the heroes who learn them.
#include "game/heroes/hero_record.h"
#include "game/heroes/skill_ids.h"
#include "game/heroes/spell_table.h"
#include "game/resources/artifact_ids.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/town/town_record.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int kGuildSpellRange = 70;  // spells 0-69 can stand in a guild

// Spell n is bit n % 32 of word n / 32: spell 69 is bit 5 of word 2. The spell must lie in 0-95,
// which the three words cover.
bool isSet(const uint32_t (&spells)[3], int spell) { return (spells[spell / 32] >> (spell % 32)) & 1; }

// A spell's weight in a guild of the type; weights below 0 count as none.
int64_t guildWeight(int spell, int townType, int guildLevel, const uint32_t (&excluded)[3]) {
  const spellTraits& traits = gSpellTraits[spell];
  if (traits.level != guildLevel || isSet(excluded, spell)) return 0;
  return std::max(0, traits.chance[townType]);
}

}  // namespace

// Fills each slot by a weighted draw without repeats: a drawn spell joins a local copy of the
// bans, so it cannot stand twice in the town, and bannedSpells itself stays unchanged.
void town::DrawGuildSpells() {
  uint32_t excluded[3];
  std::copy(std::begin(bannedSpells), std::end(bannedSpells), excluded);
  for (int level = 1; level <= kGuildLevels; ++level) {
    // One slot more than the level shows, for a type-2 town's library.
    for (int slot = 0; slot <= kGuildSpellsPerLevel[level - 1]; ++slot) {
      int64_t total = 0;
      for (int spell = 0; spell < kGuildSpellRange; ++spell) total += guildWeight(spell, type, level, excluded);
      int32_t& chosen = guildSpells[level - 1][slot];
      chosen = -1;
      // With nothing left to draw the slot keeps -1. Exclusions only grow, so the level's later
      // slots stay -1 too and the gaps lie at its end, where CountGuildSpells trims them.
      if (total == 0) continue;
      int64_t left = RandomInRange(1, static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max())));
      // Subtracts weights until the draw is used up. With weights 10, 0 and 30 a draw of 10 picks
      // the first spell and 11 the third.
      for (int spell = 0; spell < kGuildSpellRange; ++spell) {
        const int64_t weight = guildWeight(spell, type, level, excluded);
        if (weight == 0) continue;
        left -= weight;
        if (left > 0) continue;
        chosen = spell;
        excluded[spell / 32] |= 1u << (spell % 32);
        break;
      }
    }
  }
  // The highest standing guild sets the level, which CountGuildSpells reads and so needs
  // beforehand.
  mageGuildLevel = 0;
  for (int guild = 4; guild >= 0; --guild) {
    if (IsStanding(kBuildingMageGuild + guild)) {
      mageGuildLevel = static_cast<uint8_t>(guild + 1);
      break;
    }
  }
  CountGuildSpells();
}

void town::CountGuildSpells() {
  // Levels above the guild's own keep this 0 and teach nothing.
  std::fill(std::begin(guildSpellCount), std::end(guildSpellCount), 0);
  const bool library = type == 2 && IsBuilt(kBuildingSpecial3);
  for (int level = 1; level <= std::min<int>(mageGuildLevel, kGuildLevels); ++level) {
    int shown = kGuildSpellsPerLevel[level - 1] + (library ? 1 : 0);
    while (shown > 0 && guildSpells[level - 1][shown - 1] == -1) --shown;
    guildSpellCount[level - 1] = static_cast<uint8_t>(shown);
  }
}

void town::TeachSpellsToHeroes(hero* learner) {
  auto teach = [this](hero& pupil) {
    if (!pupil.IsWearingArtifact(kSpellBookArtifact) || !IsBuilt(kBuildingMageGuild)) return;
    const int wisdom = std::clamp<int>(pupil.skillLevel[kSecondarySkillWisdom], 0, 3);
    // Wisdom 0 reaches spell level 2 and wisdom 3 level 5; a level 4 guild teaches a pupil with
    // wisdom 1 three levels.
    const int levels = std::min<int>({mageGuildLevel, wisdom + 2, kGuildLevels});
    for (int level = 0; level < levels; ++level) {
      for (int slot = 0; slot < std::min<int>(guildSpellCount[level], kGuildSlots); ++slot) {
        pupil.LearnSpell(guildSpells[level][slot]);
      }
    }
  };
  if (learner) {
    teach(*learner);
    return;
  }
  // Without a given learner, both heroes at the town are taught.
  for (int heroId : {static_cast<int>(visitingHero), static_cast<int>(garrisonHero)}) {
    if (IsValidHeroId(heroId)) teach(gGame->heroes[heroId]);
  }
}
