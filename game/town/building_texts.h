// The names and descriptions of town buildings, from the building text
// tables ("bldgneut.txt", "bldgspec.txt", "dwelling.txt").
#pragma once

#include <string>

struct town;

// The name of building 0-43 of town type 0-7; null outside those ranges,
// empty while the tables are not loaded.
const char* GetBuildingName(int townType, int building);
// The building's description for the town: with a title, its name in
// highlight braces first; with extras, a type-1 town's resource building
// adds what it yields this week.
std::string GetBuildingDescription(const town& place, int building, bool withTitle, bool withExtras);
