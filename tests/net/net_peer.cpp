// The test peer: the peer program with nothing added (see
// net_peer_program.cpp for its commands and answers).
#include "tests/net/net_peer_program.h"
#include "zanthe/zanthe.h"

const char zanthe_versionbanner[] = "net_peer\n";

int main(int argc, char** argv) { return net_testing::RunNetPeer(argc, argv, {}); }
