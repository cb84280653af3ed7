// The town record's saved form and the building prerequisite tables.
//
// Neither is built yet. Until they are, a town's saved form fails in both
// directions, so that no saved game is written without its towns or read
// with them missing, and there are no prerequisite tables to build. Nor
// are the town's dwellings: without them no pool holds a creature, so
// adding recruits changes nothing.
#include "game/town/town_record.h"

#include "zanthe/byte_io.h"

const int gTownNativeTerrain[8] = {2, 2, 3, 7, 0, 6, 5, 4};

void InitBuildingPrerequisites() {}

void town::AddRecruits(int32_t /*creature*/, int /*change*/) {}

bool town::read(ByteReader& reader) {
  reader.fail();
  return false;
}

void town::write(ByteWriter& writer) const { writer.fail(); }
