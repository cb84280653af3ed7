// The four-character codes with which links, listeners and sessions report
// what happened: the first character sits in the most significant byte.
#pragma once

#include "zanthe/byte_io.h"

#include <cstdint>
#include <string>

constexpr int32_t NetEventCode(const char (&code)[5]) { return static_cast<int32_t>(FourCC(code)); }

// The four characters of a code, for diagnostics.
inline std::string NetEventName(int32_t code) {
  const auto value = static_cast<uint32_t>(code);
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// Link events.
inline constexpr int32_t kLinkConnected = NetEventCode("nlct");
inline constexpr int32_t kLinkClosed = NetEventCode("nldt");
inline constexpr int32_t kLinkBroken = NetEventCode("nlbk");
inline constexpr int32_t kLinkData = NetEventCode("nlda");
// Listener events.
inline constexpr int32_t kHostListening = NetEventCode("nhrd");
inline constexpr int32_t kHostConnectionWaiting = NetEventCode("nhkn");
// Session events.
inline constexpr int32_t kSessionHosting = NetEventCode("nphs");
inline constexpr int32_t kSessionJoined = NetEventCode("npjn");
inline constexpr int32_t kSessionJoinFailed = NetEventCode("npjf");
inline constexpr int32_t kSessionWrongIdentifier = NetEventCode("npig");
inline constexpr int32_t kSessionRefused = NetEventCode("npad");
inline constexpr int32_t kSessionPlayerJoined = NetEventCode("nppj");
inline constexpr int32_t kSessionPlayerLost = NetEventCode("nppl");
inline constexpr int32_t kSessionMessage = NetEventCode("npms");
inline constexpr int32_t kSessionBegins = NetEventCode("npgb");
inline constexpr int32_t kSessionOver = NetEventCode("npgo");

// The transport links and listeners answer when asked for their kind.
inline constexpr int32_t kTransportTcp = NetEventCode("tcp ");
