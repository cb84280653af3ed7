// What the porting library and the sanitizers expect of a test process: the
// version banner (the program defines its own beside main), and the leak
// checker told about SDL's desktop-bus connection, which SDL opens at start
// and this SDL release never frees.
#include "zanthe/zanthe.h"

const char zanthe_versionbanner[] = "net tests\n";

extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
