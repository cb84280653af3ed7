// Socket addresses, name look-up and the configured local address.
#include "game/net/net_address.h"

#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

// The fields are filled before the reader is asked whether all went well, so after false their
// values must not be used. The last 8 bytes are skipped whatever they hold.
bool skSocketAddress::read(ByteReader& reader) {
  family = reader.u16le();
  port = reader.u16be();
  address = reader.u32be();
  reader.skip(8);
  return reader.ok();
}

void skSocketAddress::write(ByteWriter& writer) const {
  writer.u16le(family);
  writer.u16be(port);
  writer.u32be(address);
  writer.zeros(8);
}

skSocketAddress skSocketAddress::Ipv4(uint32_t address, uint16_t port) {
  skSocketAddress result;
  result.family = kAddressFamilyIpv4;
  result.port = port;
  result.address = address;
  return result;
}

// The family is set to IPv4 without looking at sin_family, so the caller must pass an IPv4
// address.
skSocketAddress skSocketAddress::FromSockaddr(const sockaddr_in& from) {
  return Ipv4(ntohl(from.sin_addr.s_addr), ntohs(from.sin_port));
}

void skSocketAddress::ToSockaddr(sockaddr_in& to) const {
  std::memset(&to, 0, sizeof to);
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(address);
}

bool ResolveHostAddress(const char* name, uint32_t& address) {
  if (!name || !*name) return false;
  addrinfo hints{};
  // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return false;
  // Takes the first result, and before freeaddrinfo, which frees the memory it is read from. On
  // failure address is left unchanged.
  address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return true;
}

uint32_t ConfiguredBindAddress() {
  in_addr parsed{};
  const char* configured = zanthe_getconfig_str("ipaddress");
  if (!*configured || inet_pton(AF_INET, configured, &parsed) != 1) return 0;
  return ntohl(parsed.s_addr);
}
