// Two machines of a network game on the kit's two-human map, as two real
// processes on 127.0.0.1 and 127.0.0.2: the host's hero walks, takes a
// resource pile and its player claims a mine while the other machine
// follows from the messages alone and ends with the same map; then each
// machine refuses what the other sends out of turn or naming what the game
// does not hold, and both still agree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/adventure/adv_manager.h"
#include "tests/net/net_test_support.h"
#include "zanthe/byte_io.h"

using net_testing::PeerProcess;
using net_testing::TestPort;
using net_testing::Words;

namespace {

std::string hexOf(const std::vector<uint8_t>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::string words(std::initializer_list<int32_t> values) {
  ByteWriter writer;
  for (int32_t value : values) writer.i32(value);
  return hexOf(writer.data());
}

// A step east from (x, y) of the hero.
std::string step(int heroId, int x, int y) {
  heroStepMessage message;
  message.heroId = static_cast<int8_t>(heroId);
  message.direction = 2;
  message.from = mapPoint::Pack(x, y, 0);
  ByteWriter writer;
  message.write(writer);
  return hexOf(writer.data());
}

struct Place {
  int x = 0;
  int y = 0;
};

class AdventureLoopback : public testing::Test {
 protected:
  void SetUp() override {
    host = start(1, "Host");
    rival = start(2, "Rival");
    host->Command("host");
    const std::string hostId = Words(host->WaitFor("ownid "))[1];
    rival->Command("join 127.0.0.1");
    ASSERT_TRUE(rival->Await("joined")) << rival->ErrorOutput();
    rival->Command("ownid");
    const std::string rivalId = Words(rival->WaitFor("ownid "))[1];
    host->Command("freeze");
    ASSERT_TRUE(host->Await("frozen")) << host->ErrorOutput();
    for (PeerProcess* machine : {host.get(), rival.get()}) {
      machine->Command("players " + hostId + " " + rivalId);
      ASSERT_TRUE(machine->Await("players")) << machine->name();
    }
    host->Command("local 0");
    rival->Command("local 1");
    ASSERT_TRUE(host->Await("local 0"));
    ASSERT_TRUE(rival->Await("local 1"));
  }

  std::unique_ptr<PeerProcess> start(int address, const std::string& name) {
    auto machine =
        std::make_unique<PeerProcess>("127.0.0." + std::to_string(address), port.get(), name, "adventure_peer");
    EXPECT_TRUE(machine->AwaitReady()) << machine->ErrorOutput();
    return machine;
  }
  static std::string hashOf(PeerProcess& machine) {
    machine.Command("hash");
    const std::vector<std::string> line = Words(machine.WaitFor("hash "));
    return line.size() == 2 ? line[1] : "none";
  }
  // The hash the machine reports once everything the other sent before
  // its marker has been handled.
  static std::string hashAfterAll(PeerProcess& sender, PeerProcess& receiver) {
    sender.Command("mark");
    const std::vector<std::string> line = Words(receiver.WaitFor("marker "));
    return line.size() == 2 ? line[1] : "none";
  }
  static Place placeOf(const std::vector<std::string>& line) {
    return {std::atoi(line[line.size() - 2].c_str()), std::atoi(line.back().c_str())};
  }

  TestPort port{2};
  std::unique_ptr<PeerProcess> host;
  std::unique_ptr<PeerProcess> rival;
};

TEST_F(AdventureLoopback, TheOtherMachineFollowsTheTurnAndRefusesHostileMessages) {
  const std::string atStart = hashOf(*host);
  ASSERT_EQ(hashOf(*rival), atStart) << "one scenario, one seed";

  // Where the host's hero stands, and the piles and mines around.
  host->Command("where");
  ASSERT_TRUE(host->Await("where done"));
  const std::vector<std::string> heroLine = Words(host->WaitFor("hero "));
  ASSERT_EQ(heroLine.size(), 3u);
  const Place start = placeOf(heroLine);
  Place pile{1000, 1000};
  while (host->Saw("pile ")) {
    const std::vector<std::string> said = Words(host->WaitFor("pile "));
    const Place at{std::atoi(said[1].c_str()), std::atoi(said[2].c_str())};
    if (std::abs(at.x - start.x) + std::abs(at.y - start.y) < std::abs(pile.x - start.x) + std::abs(pile.y - start.y)) {
      pile = at;
    }
  }
  const std::vector<std::string> mineLine = Words(host->WaitFor("mine "));
  ASSERT_EQ(mineLine.size(), 4u);
  const int mineIndex = std::atoi(mineLine[1].c_str());
  ASSERT_NE(pile.x, 1000);

  // Five steps west, the pile taken from beside it, a mine claimed.
  host->Command("walk " + std::to_string(start.x - 5) + " " + std::to_string(start.y));
  EXPECT_EQ(host->WaitFor("walked "), "walked " + std::to_string(start.x - 5) + " " + std::to_string(start.y))
      << host->ErrorOutput();
  host->Command("walk " + std::to_string(pile.x) + " " + std::to_string(pile.y));
  const Place walked = placeOf(Words(host->WaitFor("walked ")));
  EXPECT_LE(std::abs(walked.x - pile.x) + std::abs(walked.y - pile.y), 2) << "beside the pile";
  host->Command("claim " + std::to_string(mineIndex));
  ASSERT_TRUE(host->Await("claimed"));
  const std::string afterTurn = hashOf(*host);
  EXPECT_NE(afterTurn, atStart);
  EXPECT_EQ(hashAfterAll(*host, *rival), afterTurn) << rival->ErrorOutput();

  // Out of turn, the rival's step, and gifts of no resource and of less
  // than nothing.
  for (const std::string& line : {"send 1050 " + step(0, walked.x, walked.y), "send 1074 " + words({1, 7, 100}),
                                  "send 1074 " + words({1, 6, -5})}) {
    rival->Command(line);
    EXPECT_TRUE(rival->Await("sent 1"));
  }
  EXPECT_EQ(hashAfterAll(*rival, *host), afterTurn);
  // The turn passes to the rival: its hero 200, player 9 and an answer to
  // a battle nobody asked for are refused, and so is a step of the host's,
  // now out of turn.
  // The host's turn ends there; the rival's machine tells its turn.
  host->Command("turn 1");
  ASSERT_TRUE(host->Await("turn"));
  rival->Command("turn 1");
  ASSERT_TRUE(rival->Await("turn"));
  std::vector<uint8_t> battle(2740);
  battle[12] = 1;  // an outcome: an answer
  for (const std::string& line : {"send 1050 " + step(200, walked.x, walked.y),
                                  "send 1052 " + hexOf(std::vector<uint8_t>{0, 0, 0, 0, 9, 0, 0, 0}),
                                  "send 1061 " + words({9}), "send 1005 " + hexOf(battle)}) {
    rival->Command(line);
    EXPECT_TRUE(rival->Await("sent 1"));
  }
  EXPECT_EQ(hashAfterAll(*rival, *host), afterTurn);
  host->Command("send 1050 " + step(0, walked.x, walked.y));
  EXPECT_TRUE(host->Await("sent 1"));
  EXPECT_EQ(hashAfterAll(*host, *rival), afterTurn);
  EXPECT_EQ(hashOf(*rival), afterTurn);

  host->Command("quit");
  rival->Command("quit");
  EXPECT_EQ(host->WaitExit(), 0);
  EXPECT_EQ(rival->WaitExit(), 0);
  const std::string hostErrors = host->ErrorOutput();
  for (const char* refused : {"message 1050 from player 1: not the player whose turn it is",
                              "message 1074 from player 1: bad resource", "message 1074 from player 1: bad amount",
                              "message 1005 from player 1: not a request", "message 1050 from player 1: no such hero",
                              "message 1052 from player 1: bad owner", "message 1061 from player 1: bad player"}) {
    EXPECT_NE(hostErrors.find(refused), std::string::npos) << refused << "\n" << hostErrors;
  }
  EXPECT_NE(rival->ErrorOutput().find("message 1050 from player 0: not the player whose turn it is"), std::string::npos)
      << rival->ErrorOutput();
}

TEST_F(AdventureLoopback, AJumpAndAPortalOnOneMachineMoveTheHeroOnTheOther) {
  host->Command("where");
  ASSERT_TRUE(host->Await("where done"));
  const std::vector<std::string> heroLine = Words(host->WaitFor("hero "));
  ASSERT_EQ(heroLine.size(), 3u);
  const Place start = placeOf(heroLine);

  host->Command("cast 8 " + std::to_string(start.x - 2) + " " + std::to_string(start.y));
  EXPECT_EQ(host->WaitFor("cast "), "cast " + std::to_string(start.x - 2) + " " + std::to_string(start.y))
      << host->ErrorOutput();
  const std::string afterJump = hashOf(*host);
  EXPECT_EQ(hashAfterAll(*host, *rival), afterJump) << rival->ErrorOutput();

  // A second jump back east: the other machine follows each.
  host->Command("cast 8 " + std::to_string(start.x) + " " + std::to_string(start.y + 1));
  const Place back = placeOf(Words(host->WaitFor("cast ")));
  EXPECT_EQ(back.x, start.x);
  EXPECT_EQ(back.y, start.y + 1);
  const std::string afterBack = hashOf(*host);
  EXPECT_NE(afterBack, afterJump);
  EXPECT_EQ(hashAfterAll(*host, *rival), afterBack) << rival->ErrorOutput();
  EXPECT_EQ(hashOf(*rival), afterBack);

  // The neutral town becomes the host's on both machines: the only one of
  // its towns without a visitor, where the portal takes the hero.
  Place neutral{-1, -1};
  int neutralId = -1;
  while (host->Saw("town ")) {
    const std::vector<std::string> said = Words(host->WaitFor("town "));
    if (said.size() == 6 && said[2] == "-1") {
      neutralId = std::atoi(said[1].c_str());
      neutral = {std::atoi(said[4].c_str()), std::atoi(said[5].c_str())};
    }
  }
  ASSERT_GE(neutralId, 0);
  for (PeerProcess* machine : {host.get(), rival.get()}) {
    machine->Command("give " + std::to_string(neutralId) + " 0");
    ASSERT_TRUE(machine->Await("given"));
  }
  host->Command("cast 9 -1 -1");
  const Place portal = placeOf(Words(host->WaitFor("cast ")));
  EXPECT_EQ(portal.x, neutral.x);
  EXPECT_EQ(portal.y, neutral.y);
  const std::string afterPortal = hashOf(*host);
  EXPECT_NE(afterPortal, afterBack);
  EXPECT_EQ(hashAfterAll(*host, *rival), afterPortal) << rival->ErrorOutput();
  EXPECT_EQ(hashOf(*rival), afterPortal);

  host->Command("quit");
  rival->Command("quit");
  EXPECT_EQ(host->WaitExit(), 0);
  EXPECT_EQ(rival->WaitExit(), 0);
  EXPECT_EQ(rival->ErrorOutput().find("message 1051"), std::string::npos) << rival->ErrorOutput();
}

// The host's hero visits a tower beside it: the land within 20 cells of the
// tower is shown to the host's colour on the other machine too (1021), and
// the two machines agree on the shroud.
TEST_F(AdventureLoopback, ATowerVisitedOnOneMachineRevealsTheSameCellsOnTheOther) {
  host->Command("where");
  ASSERT_TRUE(host->Await("where done"));
  const Place start = placeOf(Words(host->WaitFor("hero ")));
  const Place tower{start.x > 0 ? start.x - 1 : start.x + 1, start.y};
  const std::string at = std::to_string(tower.x) + " " + std::to_string(tower.y);
  ASSERT_EQ(hashOf(*rival), hashOf(*host)) << "one scenario, one seed";
  for (PeerProcess* machine : {host.get(), rival.get()}) {
    machine->Command("lookout " + at);
    ASSERT_TRUE(machine->Await("lookout"));
  }
  const std::string before = hashOf(*host);
  ASSERT_EQ(hashAfterAll(*host, *rival), before) << "the same map before the visit";
  rival->Command("seen 0");
  const int seenBefore = std::atoi(Words(rival->WaitFor("seen "))[1].c_str());

  host->Command("visit " + at);
  ASSERT_TRUE(host->Await("visited")) << host->ErrorOutput();
  const std::string after = hashOf(*host);
  EXPECT_NE(after, before) << "the tower showed more land";
  EXPECT_EQ(hashAfterAll(*host, *rival), after) << rival->ErrorOutput();
  host->Command("seen 0");
  const std::vector<std::string> hostSeen = Words(host->WaitFor("seen "));
  rival->Command("seen 0");
  const std::vector<std::string> rivalSeen = Words(rival->WaitFor("seen "));
  EXPECT_EQ(rivalSeen, hostSeen);
  EXPECT_GT(std::atoi(rivalSeen[1].c_str()), seenBefore);

  host->Command("quit");
  rival->Command("quit");
  EXPECT_EQ(host->WaitExit(), 0);
  EXPECT_EQ(rival->WaitExit(), 0);
  EXPECT_EQ(rival->ErrorOutput().find("message 1021"), std::string::npos) << rival->ErrorOutput();
}

// The host's hero frees the captive held a few steps away: the other
// machine shows the freed hero where the prison stood, with the host's
// colour, and the two machines agree on the map.
TEST_F(AdventureLoopback, ACaptiveFreedOnOneMachineStandsWithItsNewOwnerOnTheOther) {
  host->Command("where");
  ASSERT_TRUE(host->Await("where done"));
  const Place start = placeOf(Words(host->WaitFor("hero ")));
  Place prison{1000, 1000};
  std::string captive;
  while (host->Saw("captive ")) {
    const std::vector<std::string> said = Words(host->WaitFor("captive "));
    ASSERT_EQ(said.size(), 4u);
    const Place at{std::atoi(said[1].c_str()), std::atoi(said[2].c_str())};
    if (std::abs(at.x - start.x) + std::abs(at.y - start.y) <
        std::abs(prison.x - start.x) + std::abs(prison.y - start.y)) {
      prison = at;
      captive = said[3];
    }
  }
  ASSERT_LE(std::abs(prison.x - start.x) + std::abs(prison.y - start.y), 6) << "a captive near the host's hero";
  const std::string held = "heroat " + captive + " -1 ";
  rival->Command("heroat " + captive);
  EXPECT_EQ(rival->WaitFor("heroat ").rfind(held, 0), 0u) << "held by nobody";

  // Beside the prison first: the answer waits for the last step's visit.
  const Place beside{prison.x, prison.y + (start.y > prison.y ? 1 : -1)};
  host->Command("walk " + std::to_string(beside.x) + " " + std::to_string(beside.y));
  EXPECT_EQ(host->WaitFor("walked "), "walked " + std::to_string(beside.x) + " " + std::to_string(beside.y))
      << host->ErrorOutput();
  host->Command("answer");
  ASSERT_TRUE(host->Await("answering"));
  host->Command("walk " + std::to_string(prison.x) + " " + std::to_string(prison.y));
  ASSERT_FALSE(host->WaitFor("walked ").empty()) << host->ErrorOutput();
  const std::string freed = "heroat " + captive + " 0 " + std::to_string(prison.x) + " " + std::to_string(prison.y);
  host->Command("heroat " + captive);
  EXPECT_EQ(host->WaitFor("heroat "), freed) << host->ErrorOutput();
  const std::string afterFreeing = hashOf(*host);
  EXPECT_EQ(hashAfterAll(*host, *rival), afterFreeing) << rival->ErrorOutput();
  rival->Command("heroat " + captive);
  EXPECT_EQ(rival->WaitFor("heroat "), freed) << rival->ErrorOutput();

  host->Command("quit");
  rival->Command("quit");
  EXPECT_EQ(host->WaitExit(), 0);
  EXPECT_EQ(rival->WaitExit(), 0);
}

TEST_F(AdventureLoopback, AGiftArrivesWholeAtTheOtherMachine) {
  host->Command("hold 6 2000000");
  ASSERT_TRUE(host->Await("held"));
  auto amounts = [](PeerProcess& machine, int colour) {
    machine.Command("resources " + std::to_string(colour));
    return machine.WaitFor("resources " + std::to_string(colour) + " ");
  };
  const std::vector<std::string> before = Words(amounts(*rival, 1));
  ASSERT_EQ(before.size(), 9u);
  // Each gift shows its notice on the receiving machine, answered there.
  for (int i = 0; i < 3; ++i) {
    rival->Command("answer");
    ASSERT_TRUE(rival->Await("answering"));
  }
  host->Command("gift 1 0 7");
  ASSERT_TRUE(host->Await("gave"));
  host->Command("gift 1 6 1500000");
  ASSERT_TRUE(host->Await("gave"));
  // Once the rival has taken all the host sent, both agree.
  hashAfterAll(*host, *rival);
  EXPECT_EQ(hashOf(*rival), hashOf(*host)) << rival->ErrorOutput();
  const std::vector<std::string> after = Words(amounts(*rival, 1));
  ASSERT_EQ(after.size(), 9u);
  EXPECT_EQ(std::stoll(after[2]), std::stoll(before[2]) + 7);
  EXPECT_EQ(std::stoll(after[8]), std::stoll(before[8]) + 1500000) << "in two messages, all of it";
  EXPECT_EQ(amounts(*host, 1), amounts(*rival, 1)) << "the giver credits the receiver in its own copy too";
  EXPECT_EQ(Words(amounts(*host, 0))[8], "500000");
  rival->Command("notices");
  ASSERT_TRUE(rival->Await("notices done"));
  std::vector<std::string> notices;
  while (rival->Saw("notice ")) notices.push_back(rival->WaitFor("notice "));
  ASSERT_EQ(notices.size(), 3u) << "one for each message";
  EXPECT_GT(notices[0].size(), std::string("notice ").size());
  EXPECT_EQ(notices[1], notices[0]);

  host->Command("quit");
  rival->Command("quit");
  EXPECT_EQ(host->WaitExit(), 0);
  EXPECT_EQ(rival->WaitExit(), 0);
}

// The host's turn ends and its game goes to the other machine: the other
// machine loads it, both keep the same bytes as the next delta's base and
// agree on the map.
TEST_F(AdventureLoopback, AHandedOverGameLoadsOnTheOtherMachineOnTheSameBase) {
  host->Command("base");
  ASSERT_EQ(host->WaitFor("base "), "base none");
  host->Command("handover");
  EXPECT_EQ(host->WaitFor("handed "), "handed 1") << host->ErrorOutput() << rival->ErrorOutput();
  host->Command("base");
  const std::string base = host->WaitFor("base ");
  EXPECT_NE(base, "base none");
  rival->Command("base");
  EXPECT_EQ(rival->WaitFor("base "), base) << rival->ErrorOutput();
  // Once the rival has loaded it, the maps agree.
  hashAfterAll(*host, *rival);
  EXPECT_EQ(hashOf(*rival), hashOf(*host)) << rival->ErrorOutput();

  // The second hand-over travels as a delta against that base.
  host->Command("handover");
  EXPECT_EQ(host->WaitFor("handed "), "handed 1") << host->ErrorOutput() << rival->ErrorOutput();
  host->Command("base");
  const std::string second = host->WaitFor("base ");
  rival->Command("base");
  EXPECT_EQ(rival->WaitFor("base "), second) << rival->ErrorOutput();

  host->Command("quit");
  rival->Command("quit");
  EXPECT_EQ(host->WaitExit(), 0);
  EXPECT_EQ(rival->WaitExit(), 0);
  for (PeerProcess* machine : {host.get(), rival.get()}) {
    EXPECT_EQ(machine->ErrorOutput().find("transfer:"), std::string::npos) << machine->ErrorOutput();
  }
}

// The host buys a boat at a shipyard of the map: the other machine shows
// the new boat, the host's, on the launch cell and the shipyard as the
// host's, and the two machines agree on the map.
TEST_F(AdventureLoopback, ABoatBoughtOnOneMachineLiesOnTheOtherWithItsShipyardsNewOwner) {
  host->Command("shipyards");
  ASSERT_TRUE(host->Await("shipyards done"));
  ASSERT_TRUE(host->Saw("shipyard ")) << "a shipyard on the map";
  const std::vector<std::string> yard = Words(host->WaitFor("shipyard "));
  ASSERT_EQ(yard.size(), 6u);
  ASSERT_NE(yard[3], "0") << "not the host's yet";
  const std::string gate = yard[1] + " " + yard[2];
  const std::string launch = yard[4] + " " + yard[5];
  // A boat of the map may lie on the launch cell: off it goes on both.
  for (PeerProcess* machine : {host.get(), rival.get()}) {
    machine->Command("clearlaunch " + gate);
    EXPECT_EQ(machine->WaitFor("launch "), "launch 0") << machine->name();
  }
  const std::string before = hashOf(*host);
  ASSERT_EQ(hashOf(*rival), before) << "the same map before the purchase";
  rival->Command("boatat " + launch);
  EXPECT_EQ(rival->WaitFor("boatat "), "boatat none");

  host->Command("buyboat " + gate);
  ASSERT_FALSE(host->WaitFor("boats ").empty()) << host->ErrorOutput();
  host->Command("boatat " + launch);
  ASSERT_EQ(host->WaitFor("boatat "), "boatat 0") << "bought";
  const std::string after = hashOf(*host);
  EXPECT_NE(after, before);
  EXPECT_EQ(hashAfterAll(*host, *rival), after) << rival->ErrorOutput();
  rival->Command("boatat " + launch);
  EXPECT_EQ(rival->WaitFor("boatat "), "boatat 0") << rival->ErrorOutput();
  rival->Command("shipyards");
  ASSERT_TRUE(rival->Await("shipyards done"));
  bool seen = false;
  while (rival->Saw("shipyard ")) {
    const std::vector<std::string> said = Words(rival->WaitFor("shipyard "));
    if (said.size() == 6 && said[1] + " " + said[2] == gate) {
      seen = true;
      EXPECT_EQ(said[3], "0") << "the host's shipyard";
    }
  }
  EXPECT_TRUE(seen);

  host->Command("quit");
  rival->Command("quit");
  EXPECT_EQ(host->WaitExit(), 0);
  EXPECT_EQ(rival->WaitExit(), 0);
  EXPECT_EQ(rival->ErrorOutput().find("message 105"), std::string::npos) << rival->ErrorOutput();
}

// Three machines on "Three hearths", one colour each: they start with the
// same map, and the host's game handed over reaches both others, which
// keep the same base and agree on the map.
TEST(ThreeHearthsLoopback, ThreeMachinesAgreeAtTheStartAndAfterTheHostsHandOver) {
  setenv("VM_PEER_MAP", "hearths.qzm", 1);
  TestPort port{3};
  std::vector<std::unique_ptr<PeerProcess>> machines;
  for (int address = 1; address <= 3; ++address) {
    machines.push_back(std::make_unique<PeerProcess>("127.0.0." + std::to_string(address), port.get(),
                                                     "Hearth" + std::to_string(address), "adventure_peer"));
    ASSERT_TRUE(machines.back()->AwaitReady()) << machines.back()->ErrorOutput();
  }
  unsetenv("VM_PEER_MAP");
  PeerProcess& host = *machines[0];
  host.Command("host");
  std::string ids = Words(host.WaitFor("ownid "))[1];
  for (size_t i = 1; i < machines.size(); ++i) {
    machines[i]->Command("join 127.0.0.1");
    ASSERT_TRUE(machines[i]->Await("joined")) << machines[i]->ErrorOutput();
    machines[i]->Command("ownid");
    ids += " " + Words(machines[i]->WaitFor("ownid "))[1];
  }
  host.Command("freeze");
  ASSERT_TRUE(host.Await("frozen")) << host.ErrorOutput();
  for (size_t i = 0; i < machines.size(); ++i) {
    machines[i]->Command("players " + ids);
    ASSERT_TRUE(machines[i]->Await("players"));
    machines[i]->Command("local " + std::to_string(i));
    ASSERT_TRUE(machines[i]->Await("local " + std::to_string(i)));
  }
  auto hashOf = [](PeerProcess& machine) {
    machine.Command("hash");
    return machine.WaitFor("hash ");
  };
  for (auto& machine : machines) {
    machine->Command("size");
    EXPECT_EQ(machine->WaitFor("size "), "size 36") << "the three hearths' map";
  }
  const std::string atStart = hashOf(host);
  for (size_t i = 1; i < machines.size(); ++i) EXPECT_EQ(hashOf(*machines[i]), atStart) << i;

  host.Command("handover");
  EXPECT_EQ(host.WaitFor("handed "), "handed 1") << host.ErrorOutput();
  host.Command("base");
  const std::string base = host.WaitFor("base ");
  EXPECT_NE(base, "base none");
  for (size_t i = 1; i < machines.size(); ++i) {
    machines[i]->Command("base");
    EXPECT_EQ(machines[i]->WaitFor("base "), base) << i << machines[i]->ErrorOutput();
    host.Command("mark");
    machines[i]->WaitFor("marker ");
  }
  const std::string afterHandOver = hashOf(host);
  for (size_t i = 1; i < machines.size(); ++i) EXPECT_EQ(hashOf(*machines[i]), afterHandOver) << i;

  for (auto& machine : machines) machine->Command("quit");
  for (auto& machine : machines) EXPECT_EQ(machine->WaitExit(), 0) << machine->name();
}

}  // namespace
