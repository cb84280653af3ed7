// What worn artifacts add to a hero's primary skills, and the name an
// artifact entry shows; the artifact rules themselves are the hero
// record's (hero_artifacts.cpp).
#pragma once

#include "game/heroes/artifact_tables.h"
#include "game/ui/requester.h"  // kSpellScrollArtifact, which the requester's pictures know too

#include <array>
#include <cstdint>
#include <string>

struct artifactEntry;

inline constexpr int kSpellBookArtifact = 0;
inline constexpr int kFirstWarMachineArtifact = 3;
inline constexpr int kLastWarMachineArtifact = 6;

// Attack, defence, spell power and knowledge that each artifact adds while
// worn; most add nothing.
extern const std::array<std::array<int8_t, 4>, kArtifactCount> gArtifactPrimaryBonus;

bool IsWarMachineArtifact(int artifact);
// The empty-slot text for an empty entry, the spell-book text for artifact
// 0, else the artifact's name in the name pattern (array texts 347, 350,
// 351).
std::string FormatArtifactName(const artifactEntry& entry);
