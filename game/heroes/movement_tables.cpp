// The loaders of the movement and ballistics tables.
#include "game/heroes/movement_tables.h"

#include "game/heroes/table_cells.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"

// Two loaders fill these globals, chained so that one call does both: LoadBallistics copies its
// block of bytes and then ends by returning LoadMovementTable's result. Each returns before
// writing its own globals when its sheet cannot be had with enough rows, and releases the sheet
// once the numbers are copied out.
int32_t gLandMovementBySpeed[kSlowestSpeedLimit + 1];
int32_t gSeaMovementBySkill[4];
int32_t gArtifact70LandBonus = 0;
int32_t gArtifact98LandBonus = 0;
int32_t gArtifact71SeaBonus = 0;
int32_t gUnusedMovementAmount = 0;
int32_t gVisitMovementBonus = 0;
int32_t gSeaObjectBonus = 0;
uint8_t gBallisticsTable[kBallisticsRows][kBallisticsCells];

// A false result may come from "movement.txt" alone; gBallisticsTable is already filled by then.
bool LoadBallistics() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("ballist.txt", kBallisticsTableRows);
  if (!sheet) return false;
  for (int row = 0; row < kBallisticsRows; ++row) {
    for (int cell = 0; cell < kBallisticsCells; ++cell) {
      gBallisticsTable[row][cell] = static_cast<uint8_t>(CellInt8(*sheet, row + 2, kBallisticsFirstColumn + cell));
    }
  }
  ResourceManager::Release(sheet);
  return LoadMovementTable();
}

bool LoadMovementTable() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("movement.txt", kMovementTableRows);
  if (!sheet) return false;
  // The bound is inclusive: speeds 0-20 read rows 2-22, hence the 23 rows demanded above.
  for (int speed = 0; speed <= kSlowestSpeedLimit; ++speed) {
    gLandMovementBySpeed[speed] = CellInt32(*sheet, speed + 2, kLandMovementColumn);
  }
  for (int level = 0; level < 4; ++level) gSeaMovementBySkill[level] = CellInt32(*sheet, level + 2, kSeaMovementColumn);
  // Array order is row order: index 3 reads row 5 into gUnusedMovementAmount, and dropping that
  // entry would shift the two after it.
  int32_t* const bonuses[] = {&gArtifact70LandBonus, &gArtifact98LandBonus, &gArtifact71SeaBonus,
                              &gUnusedMovementAmount, &gVisitMovementBonus,  &gSeaObjectBonus};
  for (int i = 0; i < 6; ++i) *bonuses[i] = CellInt32(*sheet, i + 2, kMovementBonusColumn);
  ResourceManager::Release(sheet);
  return true;
}
