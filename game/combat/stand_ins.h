// What the battle's other files ask of the rules not built yet; the
// answers live in stand_ins.cpp.
#pragma once
