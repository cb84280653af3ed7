// The hero and map-object messages (1050-1062) other machines send while
// their player moves: each is checked (only the player whose turn drives
// the game sends them; every index names something this game holds) and
// applied without recording or sending it again.
#pragma once

class advManager;
struct netMessage;

// Applies one received message; false when it was refused (a line on
// standard error says why). Types outside 1050-1062 are ignored (true).
bool DispatchHeroNetMessage(advManager& manager, const netMessage& message);

// The line on standard error of a refused message: type, sender, cause.
void ReportRefusedNetMessage(const netMessage& message, const char* cause);
