// The current player's fields, or the games' stand-in.
#include "cards/game/player_fields.h"

#include "cards/game/application.h"

// Hands out the current player's own record by reference, or, while there is none, one shared
// quiet record built at first need, whose changes last until the program ends.
CGamePlayerFields QuietPlayerFields() {
  CGamePlayerFields fields;
  fields.showQuickHelp = 0;
  fields.showScore = 0;
  fields.showPlayableCards = 0;
  fields.useWeaselVoice = 0;
  return fields;
}

CGamePlayerFields& PlayerFields() {
  if (CGamePlayerFields* fields = Application().CurrentPlayerFields()) return *fields;
  static CGamePlayerFields standIn = QuietPlayerFields();
  return standIn;
}
