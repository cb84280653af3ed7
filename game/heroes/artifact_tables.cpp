// The loader of the artifact and doll-slot tables.
#include "game/heroes/artifact_tables.h"

#include "game/heroes/table_cells.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"

#include <string>

// Fills the artifact records and doll-slot names from two spreadsheets and answers lookups by id.
// Each cell text is first copied into a file-local string and the public pointer is aimed at that
// copy, so it stays good after the sheet is released. LoadArtifactTraits runs both loads, the
// artifacts first, and the lookups then read the shared records.
artifactTraits gArtifactTraits[kArtifactCount];
const char* gArtifactSlotNames[kDollSlotCount] = {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};

namespace {

// The loader's own copies of the texts, kept for the run.
std::string gArtifactNames[kArtifactCount];
std::string gArtifactDescriptions[kArtifactCount];
std::string gSlotNames[kDollSlotCount];

// Only the first character counts, in upper case; an empty cell starts with its terminator and so
// takes the default.
int32_t classBitOf(const char* cell) {
  switch (cell[0]) {
    case 'R': return kArtifactClassR;
    case 'J': return kArtifactClassJ;
    case 'N': return kArtifactClassN;
    case 'T': return kArtifactClassT;
    default: return kArtifactClassOther;
  }
}

// A slot cell marks its slot unless it is empty or starts with a blank.
bool marksSlot(const char* cell) { return cell[0] != '\0' && cell[0] != ' '; }

bool loadSlotNames() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("artslots.txt", kArtifactSlotRows);
  if (!sheet) return false;
  for (int slot = 0; slot < kDollSlotCount; ++slot) {
    gSlotNames[slot] = sheet->GetCell(slot, 0);
    // Taken after the assignment, which may move the string's buffer and would leave an earlier
    // pointer dangling.
    gArtifactSlotNames[slot] = gSlotNames[slot].c_str();
  }
  ResourceManager::Release(sheet);
  return true;
}

}  // namespace

bool LoadArtifactTraits() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("artraits.txt", kArtifactTableRows);
  if (!sheet) return false;
  for (int id = 0; id < kArtifactCount; ++id) {
    const int row = id + 2;
    artifactTraits& record = gArtifactTraits[id];
    gArtifactNames[id] = sheet->GetCell(row, kArtifactNameColumn);
    gArtifactDescriptions[id] = sheet->GetCell(row, kArtifactDescriptionColumn);
    record.name = gArtifactNames[id].c_str();
    record.description = gArtifactDescriptions[id].c_str();
    record.cost = CellInt32(*sheet, row, kArtifactCostColumn);
    // The loop below only sets bits, so a repeated load needs a clean mask.
    record.slotMask = 0;
    for (int slot = 0; slot < kDollSlotCount; ++slot) {
      // The columns run against the slots: slot 0 is column 19 and slot 2 is column 17. Marks in
      // just these two give 1 + 4 = 5.
      if (marksSlot(sheet->GetCell(row, ArtifactSlotColumn(slot)))) record.slotMask |= 1u << slot;
    }
    record.classBit = classBitOf(sheet->GetCell(row, kArtifactClassColumn));
  }
  ResourceManager::Release(sheet);
  return loadSlotNames();
}

bool IsValidArtifactId(int artifact) { return artifact >= 0 && artifact < kArtifactCount; }

const artifactTraits* GetArtifactTraits(int artifact) {
  return IsValidArtifactId(artifact) ? &gArtifactTraits[artifact] : nullptr;
}

// Null means a bad id; a valid id gives an empty string before the table is loaded.
const char* ArtifactName(int artifact) {
  const artifactTraits* record = GetArtifactTraits(artifact);
  return record ? record->name : nullptr;
}

const char* ArtifactDescription(int artifact) {
  const artifactTraits* record = GetArtifactTraits(artifact);
  return record ? record->description : nullptr;
}
