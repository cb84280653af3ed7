// The IPv4 socket address that links keep and that the join reply carries
// (16 bytes: family as a little-endian 16-bit value, port and address in
// network byte order, 8 zero bytes), name look-up, and the local address
// the "ipaddress" configuration key binds every socket to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ByteReader;
class ByteWriter;
struct sockaddr_in;

inline constexpr uint16_t kAddressFamilyIpv4 = 2;

struct skSocketAddress {
  static constexpr size_t kSize = 16;

  uint16_t family = 0;
  uint16_t port = 0;     // host byte order here; network order on the wire
  uint32_t address = 0;  // host byte order here; network order on the wire

  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;

  static skSocketAddress Ipv4(uint32_t address, uint16_t port);
  static skSocketAddress FromSockaddr(const sockaddr_in& from);
  void ToSockaddr(sockaddr_in& to) const;
  bool operator==(const skSocketAddress&) const = default;
};

// Looks a host name or dotted address up (IPv4 only); false when unknown.
bool ResolveHostAddress(const char* name, uint32_t& address);

// The address the "ipaddress" key names (host byte order), or 0 (any
// address) when the key is unset or not a dotted IPv4 address.
uint32_t ConfiguredBindAddress();
