// The list of text-table entries, on its own so that the data kit can
// write the tables without linking the loaders.
#include "game/resources/text_tables.h"

const std::vector<TextTableInfo> kTextTableFiles = {
    {"genrltxt.txt", false, 0},   {"campbttn.txt", false, 68}, {"mineevnt.txt", false, 8},
    {"regions.txt", true, 24},    {"CampHigh.txt", true, 24},  {"terrname.txt", false, 10},
    {"objnames.txt", false, 165}, {"restypes.txt", false, 8},  {"minename.txt", false, 8},
    {"plcolors.txt", false, 8},   {"priskill.txt", false, 4},  {"skilllev.txt", false, 6},
    {"Help.txt", true, 566},      {"bldgneut.txt", true, 28},  {"bldgspec.txt", true, 99},
    {"dwelling.txt", true, 126},  {"townname.txt", true, 128}, {"HeroBios.txt", false, 130},
    {"CastInfo.txt", false, 7},   {"TvrnInfo.txt", false, 8},  {"HallInfo.txt", false, 10},
    {"TCommand.txt", false, 35},  {"Overview.txt", false, 16}, {"HeroScrn.txt", false, 33},
    {"CampDiag.txt", true, 24},   {"Credits.txt", false, 3},   {"Arraytxt.txt", false, kArrayTextLines},
};
