// The hero record's saved form and movement rule.
//
// Neither is built yet. Until they are, a hero's saved form fails in both
// directions, so that no saved game is written without its heroes or read
// with them missing; and a hero can make another step while it has any
// movement left, the terrain's cost of the step not being known.
#include "game/heroes/hero_record.h"

#include "zanthe/byte_io.h"

bool hero::HasMovementForStep() const { return movementLeft > 0; }

bool hero::read(ByteReader& reader) {
  reader.fail();
  return false;
}

void hero::write(ByteWriter& writer) const { writer.fail(); }
