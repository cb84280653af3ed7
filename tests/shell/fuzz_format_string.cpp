// Fuzz target: arbitrary bytes as a formatting pattern (as a text table's
// entry would be) never read past the arguments given, never write past the
// buffer, and never give more than 511 characters.
#include "game/shell/format.h"
#include "zanthe/zanthe.h"

#include <cstdint>
#include <cstdlib>
#include <string>

const char zanthe_versionbanner[] = "fuzz\n";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string pattern(reinterpret_cast<const char*>(data), size);
  static int target = 0;
  std::string text = FormatString(pattern.c_str(), 42, "town", 3.5, -7LL, &target, 'c', 4000000000u);
  if (text.size() > 511) std::abort();
  char small[9];
  small[8] = 0x5A;
  size_t length = FormatInto(small, 8, pattern.c_str(), "hero", -1);
  if (length > 7 || small[8] != 0x5A || small[length] != '\0') std::abort();
  return 0;
}
