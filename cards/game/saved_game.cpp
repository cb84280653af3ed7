// The seam into the saved game and the challenge games, empty until they
// are built.
#include "cards/game/saved_game.h"

KVLSavedGameSeams gSavedGameSeams;
