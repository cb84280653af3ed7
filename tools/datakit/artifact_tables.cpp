// The artifact tables "artraits.txt" (two heading rows, then one row per
// artifact: name, price, a mark in the column of each doll slot it may be
// worn in, class letter, description) and "artslots.txt" (the 18 slot
// names, no headings). The spell book is worn only in slot 17 and each war
// machine 3-6 in one of slots 13-16; other artifacts go in slots 0-12, the
// two rings in either ring slot.
#include "game/heroes/artifact_tables.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/kit_words.h"
#include "tools/datakit/lod_archives.h"

#include <string>
#include <vector>

namespace datakit {
namespace {

const char* const kSlotNames[kDollSlotCount] = {
    "Head",   "Shoulders", "Neck",   "Right hand", "Left hand",      "Torso",    "Right ring",
    "Left ring", "Feet",   "Misc 1", "Misc 2",     "Misc 3",         "Misc 4",   "Ballista",
    "Ammo cart", "First aid tent", "Catapult", "Spell book"};
constexpr int kRingSlots[] = {6, 7};
constexpr int kOrdinarySlots = 13;

// The war machines, each with its own slot.
struct WarMachine {
  int artifact;
  const char* name;
  int slot;
};
constexpr WarMachine kWarMachines[] = {{3, "Catapult", 16}, {4, "Ballista", 13}, {5, "Ammo Cart", 14},
                                       {6, "First Aid Tent", 15}};

std::string artifactName(int id) { return ArtifactName(id); }

std::vector<int> slotsOf(int id) {
  if (id == 0) return {17};
  for (const WarMachine& machine : kWarMachines) {
    if (machine.artifact == id) return {machine.slot};
  }
  const int slot = id % kOrdinarySlots;
  if (slot == kRingSlots[0] || slot == kRingSlots[1]) return {kRingSlots[0], kRingSlots[1]};
  return {slot};
}

// The spell book, scroll, grail piece and war machines are of no class the
// random picks draw; the rest cycle through the four class letters.
std::string classLetter(int id) {
  if (id <= 6) return "S";
  return std::string(1, "TNJR"[id % 4]);
}

std::string description(int id) { return ArtifactDescription(id); }

std::string traitLine(int id) {
  std::vector<std::string> cells(kArtifactTraitCells);
  cells[kArtifactNameColumn] = artifactName(id);
  cells[kArtifactCostColumn] = std::to_string(id <= 6 ? 0 : 500 + 25 * id);
  for (int slot : slotsOf(id)) cells[static_cast<size_t>(ArtifactSlotColumn(slot))] = "x";
  cells[kArtifactClassColumn] = classLetter(id);
  cells[kArtifactDescriptionColumn] = description(id);
  return tabRow(cells);
}

void addArtifactTables(Kit&) {
  std::string headings = "Name\tCost";
  for (int slot = kDollSlotCount - 1; slot >= 0; --slot) headings += std::string("\t") + kSlotNames[slot];
  headings += "\tClass\tDescription";
  std::vector<std::string> second(kArtifactTraitCells, "-");
  second[0] = "(artifacts by id)";
  std::vector<std::string> lines = {headings, tabRow(second)};
  for (int id = 0; id < kArtifactCount; ++id) lines.push_back(traitLine(id));
  addTextTable("artraits.txt", lines);
  addTextTable("artslots.txt", std::vector<std::string>(kSlotNames, kSlotNames + kDollSlotCount));
}
DATAKIT_STEP(123, addArtifactTables);

}  // namespace
}  // namespace datakit
