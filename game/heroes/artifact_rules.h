// What worn artifacts add to a hero's primary skills, and the name an
// artifact entry shows; the artifact rules themselves are the hero
// record's (hero_artifacts.cpp).
#pragma once

#include "game/heroes/artifact_tables.h"
#include "game/resources/artifact_ids.h"

#include <array>
#include <cstdint>
#include <string>

struct artifactEntry;

// Attack, defence, spell power and knowledge that each artifact adds while
// worn; most add nothing.
extern const std::array<std::array<int8_t, 4>, kArtifactCount> gArtifactPrimaryBonus;

bool IsWarMachineArtifact(int artifact);
// The empty-slot text for an empty entry, the spell-book text for artifact
// 0, else the artifact's name in the name pattern (array texts 347, 350,
// 351).
std::string FormatArtifactName(const artifactEntry& entry);
