// Small services of the network layer that long operations and the lobby
// call.
#pragma once

#include <cstddef>
#include <cstdint>

// zlib's crc32 of the bytes, started from its initial value.
uint32_t ComputeCrc32(const void* buffer, size_t length);
// Called by long loads, saves and transfers; there is nothing to do.
void NetworkIdle();
// This program is never started by an outside lobby.
bool WasStartedByLobby();
bool HasLobbyHostSession();
