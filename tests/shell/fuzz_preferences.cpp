// Fuzz target: arbitrary bytes as a preferences record are refused unless
// they are a whole record, and a read record always clamps into a record
// whose texts end within their fields.
#include "game/shell/preferences.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

const char zanthe_versionbanner[] = "fuzz\n";

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteReader reader(data, size);
  preferences record;
  bool whole = record.read(reader) && reader.atEnd();
  if (whole != (size == kPreferencesSize)) std::abort();
  if (!whole) return 0;
  gPreferences = record;
  ClampPreferences();
  if (std::strlen(gPreferences.networkTag) != 3) std::abort();
  if (gPreferences.playerName[sizeof gPreferences.playerName - 1] != '\0') std::abort();
  if (gPreferences.musicVolume < 0 || gPreferences.musicVolume > 9) std::abort();
  ByteWriter writer;
  gPreferences.write(writer);
  if (writer.size() != kPreferencesSize) std::abort();
  return 0;
}
