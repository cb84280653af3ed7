// The current player's fields, or the games' stand-in.
#include "cards/game/player_fields.h"

#include "cards/game/application.h"

CGamePlayerFields& PlayerFields() {
  if (CGamePlayerFields* fields = Application().CurrentPlayerFields()) return *fields;
  static CGamePlayerFields standIn;
  return standIn;
}
