// Stand-ins for the rules of other parts of the game that the towns call
// before those rules exist, each with what it answers written beside its
// definition in town_least_rules.cpp:
//   game::SetTownOwner, game::RefreshObjectTemplate, game::RevealArea
//   (game.h); victoryCondition::IsTargetTown and
//   victoryCondition::TestTownUpgrade (scenario_records.h);
//   hero::GainExperience, hero::CheckLevelUp and hero::GetExperienceFactor
//   (hero_record.h); and, here, the end-of-game check, the movement bonus
//   a town building gives and the two artifact queries of the hero.
#pragma once

#include <cstdint>

struct hero;

// The end-of-game check: 0 checks, 1 forces a win, 2 a loss.
void CheckGameOver(int kind);

// The movement points a hero's flag bit 1 adds to its day (the movement
// table's bonus).
extern int32_t gVisitMovementBonus;

// hero::IsWearingArtifact and hero::HasArtifact, read from the record: the
// artifact in a doll slot; in a doll slot or the backpack.
bool HeroWearsArtifact(const hero& wearer, int artifact);
bool HeroCarriesArtifact(const hero& carrier, int artifact);
