// The turn's state, empty until a game starts.
#include "game/state/turn_state.h"

constinit turnState gTurn;
