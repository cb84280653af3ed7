// A test peer that holds a game: the net_peer's commands (see
// tests/net/net_peer_program.cpp), and
//
//   victory <kind> <winner> <amount>
//       the scenario's victory condition of that kind, won by the colour
//       (a resource condition for that much gold), is reported as this
//       machine's game decided it; answers "victory <won> <lost>".
//
// A victory message handled is read back: "record <winner> <kind>
// <achieved> <record winner> <resource> <amount>", or "record refused".
#include "game/net/net_globals.h"
#include "game/state/end_of_game.h"
#include "game/state/game.h"
#include "game/state/turn_messages.h"
#include "tests/net/net_peer_program.h"
#include "zanthe/zanthe.h"

#include <memory>
#include <string>

const char zanthe_versionbanner[] = "turn_peer\n";

namespace {

bool runCommand(const std::string& name, std::istream& arguments) {
  if (name != "victory") return false;
  int kind = 0, winner = 0, amount = 0;
  arguments >> kind >> winner >> amount;
  static std::unique_ptr<game> world;
  world = std::make_unique<game>();
  gGame = world.get();
  victoryCondition& record = world->header.victory;
  record.kind = static_cast<uint8_t>(kind);
  record.resource = kResourceGold;
  record.amount = amount;
  record.achieved = 1;
  record.winner = static_cast<uint8_t>(winner);
  gMoveBroadcast = 1;
  int won = 0, lost = 0;
  CheckVictoryCondition(record, &won, &lost, false);
  net_testing::PeerSay("victory " + std::to_string(won) + " " + std::to_string(lost));
  return true;
}

void noteMessage(const netMessage& message) {
  if (message.type != kMessageVictory) return;
  const std::optional<victoryMessage> read = ReadVictoryMessage(message);
  if (!read) {
    net_testing::PeerSay("record refused");
    return;
  }
  const victoryCondition& record = read->record;
  net_testing::PeerSay("record " + std::to_string(read->winner) + " " + std::to_string(record.kind) + " " +
                       std::to_string(record.achieved) + " " + std::to_string(record.winner) + " " +
                       std::to_string(record.resource) + " " + std::to_string(record.amount));
}

}  // namespace

int main(int argc, char** argv) { return net_testing::RunNetPeer(argc, argv, {runCommand, noteMessage}); }
