// The test peer's program (net_peer_program.cpp), for the test peers that
// play one player of a network session as a process of their own: net_peer
// as it is, and peers that add the game's own commands to it.
#pragma once

#include <istream>
#include <string>

struct netMessage;

namespace net_testing {

struct PeerExtensions {
  // A command the peer adds, with the rest of its line; false when the
  // peer does not know it either.
  bool (*command)(const std::string& name, std::istream& arguments) = nullptr;
  // Called for every message the peer handles, after its "message" line.
  void (*message)(const netMessage& message) = nullptr;
};

// Runs the peer: <address> <port> <name> on the command line, commands on
// standard input, answers on standard output.
int RunNetPeer(int argc, char** argv, const PeerExtensions& extensions);
// One line of the peer's answers.
void PeerSay(const std::string& line);

}  // namespace net_testing
