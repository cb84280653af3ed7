// The artifact tables: name, price, the doll slots it may be worn in, class
// and description of each of the 127 artifacts ("artraits.txt"), and the
// names of the 18 doll slots ("artslots.txt"). Artifact 0 is the spell book,
// worn in slot 17. Ids that come from maps, saved games or the network go
// through GetArtifactTraits, which answers null outside the table.
#pragma once

#include <cstdint>

inline constexpr int kArtifactCount = 127;
inline constexpr int kDollSlotCount = 18;

// "artraits.txt": two heading rows, then artifact a in row a + 2. Column c
// of 2-19 marks doll slot 19 - c; the class cell's first letter gives the
// class bit.
inline constexpr int kArtifactTableRows = kArtifactCount + 2;
inline constexpr int kArtifactTraitCells = 22;
inline constexpr int kArtifactNameColumn = 0;
inline constexpr int kArtifactCostColumn = 1;
inline constexpr int kArtifactClassColumn = 20;
inline constexpr int kArtifactDescriptionColumn = 21;
constexpr int ArtifactSlotColumn(int slot) { return 19 - slot; }
// "artslots.txt": one row per slot, no headings.
inline constexpr int kArtifactSlotRows = kDollSlotCount;

// Class bits, from the letters R, J, N and T; any other cell is class 1.
inline constexpr int32_t kArtifactClassR = 16;
inline constexpr int32_t kArtifactClassJ = 8;
inline constexpr int32_t kArtifactClassN = 4;
inline constexpr int32_t kArtifactClassT = 2;
inline constexpr int32_t kArtifactClassOther = 1;

struct artifactTraits {
  const char* name = "";
  int32_t cost = 0;
  uint32_t slotMask = 0;  // bit s: may be worn in doll slot s (0-17)
  int32_t classBit = 0;
  const char* description = "";
};

extern artifactTraits gArtifactTraits[kArtifactCount];
extern const char* gArtifactSlotNames[kDollSlotCount];

// Reads "artraits.txt", then "artslots.txt"; false when either is missing or
// short. The artifacts stay filled when only the slot names fail.
bool LoadArtifactTraits();

bool IsValidArtifactId(int artifact);
// The record of an artifact id; null outside 0-126.
const artifactTraits* GetArtifactTraits(int artifact);
// Its name and description; null outside 0-126.
const char* ArtifactName(int artifact);
const char* ArtifactDescription(int artifact);
