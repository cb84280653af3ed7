// What the battle's other files ask of the rules not built yet; the
// answers live in stand_ins.cpp.
#pragma once

// The name of the siege piece 0-17.
const char* SiegePieceName(int piece);
