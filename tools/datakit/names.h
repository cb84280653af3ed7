// The kit's generated names: towns, heroes, scenarios and town buildings,
// made from syllable tables by a seeded generator, so every run gives the
// same names.
#pragma once

#include <string>

namespace datakit {

// Town name n (0-15) of a town type (0-7) for "townname.txt".
std::string TownName(int townType, int n);
// The name of hero id in "hotraits.txt".
std::string HeroName(int id);
// A scenario's title made from its seed.
std::string ScenarioTitle(unsigned seed);
// A single generated word (capitalised) for the seed, for names the maps
// give their own towns and heroes.
std::string GeneratedName(unsigned seed);

// The name of building 0-43 of town type 0-7, as the building text tables
// carry it and the town screen's pictures show it.
std::string BuildingName(int townType, int building);

}  // namespace datakit
