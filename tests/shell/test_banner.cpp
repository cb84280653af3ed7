// The version banner the porting library prints, for the in-process tests
// (the program defines its own beside main).
#include "zanthe/zanthe.h"

const char zanthe_versionbanner[] = "shell tests\n";
