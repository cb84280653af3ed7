// The porting library prints a banner that each program supplies.
#include "zanthe/zanthe.h"

const char zanthe_versionbanner[] = "pathfind tests\n";
