// Small network services.
#include "game/net/net_utilities.h"

#include <zlib.h>

// Computes a checksum over a buffer of any length and answers the idle and lobby calls with fixed
// results.
uint32_t ComputeCrc32(const void* buffer, size_t length) {
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* bytes = static_cast<const Bytef*>(buffer);
  while (length > 0) {
    // zlib takes a uInt length, so a 2.5 GiB buffer goes in three pieces.
    const uInt piece = length > 0x40000000u ? 0x40000000u : static_cast<uInt>(length);
    crc = crc32(crc, bytes, piece);
    bytes += piece;
    length -= piece;
  }
  return static_cast<uint32_t>(crc);
}

void NetworkIdle() {}

bool WasStartedByLobby() { return false; }

bool HasLobbyHostSession() { return false; }
