// "Three hearths" played by three real machines on 127.0.0.1-3, one colour
// each, with the game's own turn flow: every turn starts with the same map
// and the same base ("orig.dat") on every machine still in the game; red's
// hero attacks blue's and both machines fight the battle alike; a machine
// killed in its turn is taken over by the previous human, its colour
// played on as a computer, and a killed host by the lowest id left; red
// takes blue's town and blue loses; red's hero casts in a battle that
// both machines fight on automatic, alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/net/net_test_support.h"

using net_testing::PeerProcess;
using net_testing::TestPort;
using net_testing::Words;

namespace {

constexpr int kRed = 0, kBlue = 1, kTan = 2;

struct Place {
  int x = -1;
  int y = -1;
  friend bool operator==(const Place&, const Place&) = default;
  friend void PrintTo(const Place& place, std::ostream* out) { *out << "(" << place.x << "," << place.y << ")"; }
};

class ThreeHearths : public testing::Test {
 protected:
  void SetUp() override {
    setenv("VM_PEER_MAP", "hearths.qzm", 1);
    for (int address = 1; address <= 3; ++address) {
      machines.push_back(std::make_unique<PeerProcess>("127.0.0." + std::to_string(address), port.get(),
                                                       "Hearth" + std::to_string(address), "adventure_peer"));
      ASSERT_TRUE(machines.back()->AwaitReady()) << machines.back()->ErrorOutput();
    }
    unsetenv("VM_PEER_MAP");
    PeerProcess& host = *machines[kRed];
    host.Command("host");
    ids.push_back(Words(host.WaitFor("ownid "))[1]);
    for (int colour : {kBlue, kTan}) {
      machines[colour]->Command("join 127.0.0.1");
      ASSERT_TRUE(machines[colour]->Await("joined")) << machines[colour]->ErrorOutput();
      machines[colour]->Command("ownid");
      ids.push_back(Words(machines[colour]->WaitFor("ownid "))[1]);
    }
    host.Command("freeze");
    ASSERT_TRUE(host.Await("frozen")) << host.ErrorOutput();
    for (int colour : {kRed, kBlue, kTan}) {
      PeerProcess& machine = *machines[colour];
      machine.Command("players " + ids[0] + " " + ids[1] + " " + ids[2]);
      ASSERT_TRUE(machine.Await("players"));
      machine.Command("local " + std::to_string(colour));
      ASSERT_TRUE(machine.Await("local " + std::to_string(colour)));
    }
  }
  void TearDown() override {
    for (auto& machine : machines) machine->Command("quit");
    for (auto& machine : machines) EXPECT_NE(machine->WaitExit(), -2) << machine->name();
  }

  // Every machine of the list plays with its quick-combat choice.
  void play(const std::vector<int>& colours, int quick) {
    for (int colour : colours) {
      machines[colour]->Command("quick " + std::to_string(quick));
      ASSERT_TRUE(machines[colour]->Await("quick"));
    }
    for (int colour : colours) {
      machines[colour]->Command("play");
      ASSERT_TRUE(machines[colour]->Await("playing"));
    }
  }

  // The turn of the colour on the day has begun on each machine of the
  // list, and all of them show the same map on the same base: that map.
  std::string turnBegins(int colour, int day, const std::vector<int>& on) {
    const std::string prefix = "begins " + std::to_string(colour) + " " + std::to_string(day) + " ";
    std::map<int, std::vector<std::string>> said;
    for (int each : on) {
      said[each] = Words(machines[each]->WaitFor(prefix, 60000));
      EXPECT_EQ(said[each].size(), 5u) << machines[each]->name() << " " << prefix << "\n"
                                       << machines[each]->ErrorOutput();
    }
    const std::vector<std::string>& first = said[on.front()];
    for (int each : on) {
      EXPECT_EQ(said[each], first) << machines[each]->name() << " against " << machines[on.front()]->name() << " at "
                                   << prefix;
    }
    return first.size() == 5 ? first[3] : "";
  }

  void endTurn(int colour) {
    machines[colour]->Command("end");
    ASSERT_TRUE(machines[colour]->Await("ended", 60000)) << machines[colour]->ErrorOutput();
  }

  std::vector<std::string> state(int colour) {
    machines[colour]->Command("state");
    return Words(machines[colour]->WaitFor("state "));
  }

  // The heroes on the map as the machine has them: id, owner, place.
  std::map<int, std::pair<int, Place>> heroes(int colour) {
    std::map<int, std::pair<int, Place>> found;
    machines[colour]->Command("heroes");
    EXPECT_TRUE(machines[colour]->Await("onmap done"));
    while (machines[colour]->Saw("onmap ")) {
      const std::vector<std::string> line = Words(machines[colour]->WaitFor("onmap "));
      if (line.size() != 5) continue;
      found[std::atoi(line[1].c_str())] = {std::atoi(line[2].c_str()),
                                           {std::atoi(line[3].c_str()), std::atoi(line[4].c_str())}};
    }
    return found;
  }

  // Where the owner's heroes stand as the machine has them, by id.
  std::map<int, Place> heroesOf(int machine, int owner) {
    std::map<int, Place> found;
    for (const auto& [id, entry] : heroes(machine)) {
      if (entry.first == owner) found[id] = entry.second;
    }
    return found;
  }

  // Where the machine's local hero stands, and the town of each owner.
  struct Sights {
    Place hero;
    std::map<int, Place> towns;
  };
  Sights where(int machine) {
    Sights seen;
    machines[machine]->Command("where");
    EXPECT_TRUE(machines[machine]->Await("where done"));
    const std::vector<std::string> hero = Words(machines[machine]->WaitFor("hero "));
    if (hero.size() == 3) seen.hero = {std::atoi(hero[1].c_str()), std::atoi(hero[2].c_str())};
    while (machines[machine]->Saw("town ")) {
      const std::vector<std::string> line = Words(machines[machine]->WaitFor("town "));
      if (line.size() == 6) {
        seen.towns[std::atoi(line[2].c_str())] = {std::atoi(line[4].c_str()), std::atoi(line[5].c_str())};
      }
    }
    for (const char* other : {"mine ", "pile ", "captive "}) {
      while (machines[machine]->Saw(other)) machines[machine]->WaitFor(other);
    }
    return seen;
  }

  // The owner's hero nearest the place.
  static Place nearestHeroOf(const std::map<int, std::pair<int, Place>>& onMap, int owner, Place near) {
    Place found;
    int best = 1 << 20;
    for (const auto& [id, entry] : onMap) {
      const int distance = std::abs(entry.second.x - near.x) + std::abs(entry.second.y - near.y);
      if (entry.first == owner && distance < best) {
        best = distance;
        found = entry.second;
      }
    }
    return found;
  }

  // Red's hero walks onto blue's hero nearest it (as red sees the map):
  // the battle line blue's machine writes, empty when blue has no hero on
  // the map.
  std::vector<std::string> redAttacksBluesHero(const Sights& seen, Place& blueHero) {
    blueHero = nearestHeroOf(heroes(kRed), kBlue, seen.hero);
    EXPECT_GE(blueHero.x, 0) << "blue's hero on the map";
    if (blueHero.x < 0) return {};
    machines[kRed]->Command("walk " + std::to_string(blueHero.x) + " " + std::to_string(blueHero.y));
    return Words(machines[kBlue]->WaitFor("battle ", 120000));
  }

  // The game with every machine's quick-combat choice: three turns of the
  // first day, tan killed in its turn and played on as a computer by
  // blue's machine, red's attack on blue's hero, and blue's town taken.
  void playToTheEnd(int quick) {
    // The program's computer player plays the computer colours.
    for (int colour : {kRed, kBlue, kTan}) {
      machines[colour]->Command("computer 0");
      ASSERT_TRUE(machines[colour]->Await("computer"));
    }
    play({kRed, kBlue, kTan}, quick);
    turnBegins(kRed, 1, {kRed, kBlue, kTan});
    endTurn(kRed);
    turnBegins(kBlue, 1, {kRed, kBlue, kTan});
    endTurn(kBlue);
    turnBegins(kTan, 1, {kRed, kBlue, kTan});
    const std::map<int, Place> tanBefore = heroesOf(kRed, kTan);
    ASSERT_FALSE(tanBefore.empty()) << "tan's heroes on the map";
    const std::map<int, Place> blueBefore = heroesOf(kRed, kBlue);

    // Tan's machine dies in its turn, once the others know the turn is
    // tan's: blue's takes over, plays tan as a computer, and the second day
    // comes to red as usual.
    for (int other : {kRed, kBlue}) {
      machines[kTan]->Command("mark");
      ASSERT_FALSE(machines[other]->WaitFor("marker ").empty());
    }
    machines[kTan]->Kill();
    turnBegins(kRed, 2, {kRed, kBlue});
    // Tan's day was played: its heroes walked, alike on both machines;
    // blue's turn, already over, was not played again.
    const std::map<int, Place> tanAfter = heroesOf(kRed, kTan);
    EXPECT_EQ(tanAfter, heroesOf(kBlue, kTan));
    EXPECT_NE(tanAfter, tanBefore) << "tan played on as a computer\n" << machines[kBlue]->ErrorOutput();
    EXPECT_EQ(heroesOf(kRed, kBlue), blueBefore);

    // Red's hero attacks blue's, two steps away.
    const Sights seen = where(kRed);
    Place blueHero;
    const std::vector<std::string> onBlue = redAttacksBluesHero(seen, blueHero);
    ASSERT_EQ(onBlue.size(), 5u) << machines[kBlue]->ErrorOutput();
    EXPECT_EQ(onBlue[1], "0") << "the strong attacker wins";
    EXPECT_EQ(onBlue[4], quick ? "hidden" : "shown");
    if (!quick) {
      EXPECT_EQ(Words(machines[kRed]->WaitFor("battle ", 120000)), onBlue)
          << "both machines fight it, alike\n" << machines[kRed]->ErrorOutput();
      for (int colour : {kRed, kBlue}) EXPECT_EQ(machines[colour]->WaitFor("grid ", 60000), "grid 0 fine");
    }
    ASSERT_FALSE(machines[kRed]->WaitFor("walked ", 60000).empty()) << machines[kRed]->ErrorOutput();
    if (quick) {
      EXPECT_FALSE(machines[kRed]->Saw("battle ")) << "fought on blue's machine alone";
    }
    // Blue's machine may still be closing its side of the battle when red's
    // marker arrives: ask again until its map has taken the beaten hero off.
    bool gone = false;
    for (int attempt = 0; attempt < 20 && !gone; ++attempt) {
      machines[kRed]->Command("mark");
      ASSERT_FALSE(machines[kBlue]->WaitFor("marker ").empty());
      gone = true;
      for (const auto& [id, entry] : heroes(kBlue)) {
        if (entry.first == kBlue && entry.second.x == blueHero.x && entry.second.y == blueHero.y) gone = false;
      }
    }
    EXPECT_TRUE(gone) << "blue's beaten hero is gone on blue's machine too";

    // On to blue's town behind, its visiting hero beaten on the way in:
    // taken, and blue, left with nothing, has lost. The town is no victory
    // of its own while a human holds it, so red plays on against tan.
    ASSERT_EQ(seen.towns.count(kBlue), 1u) << "blue's town";
    const Place town = seen.towns.at(kBlue);
    machines[kRed]->Command("walk " + std::to_string(town.x) + " " + std::to_string(town.y));
    ASSERT_FALSE(machines[kRed]->WaitFor("walked ", 120000).empty());
    EXPECT_EQ(machines[kBlue]->WaitFor("over ", 60000), "over 0") << machines[kBlue]->ErrorOutput();
    EXPECT_EQ(where(kRed).towns.count(kBlue), 0u) << "blue holds no town";
    endTurn(kRed);
    const std::vector<std::string> next = Words(machines[kRed]->WaitFor("begins 0 3 ", 60000));
    EXPECT_EQ(next.size(), 5u) << "tan's and blue's colours played by red's machine, red's turn again";
    EXPECT_EQ(state(kRed)[4], "0") << "tan is still in the game";
  }

  TestPort port{3};
  std::vector<std::unique_ptr<PeerProcess>> machines;
  std::vector<std::string> ids;
};

// Both chose to watch: both machines fight red's attack on blue's hero,
// alike in every step and in the outcome.
TEST_F(ThreeHearths, RedTakesBluesTownWithTanKilledInItsTurnAndBothMachinesFightingTheBattle) { playToTheEnd(0); }

// Both chose quick combat: the battle is fought unseen on blue's machine
// alone, and red's machine takes its result.
TEST_F(ThreeHearths, RedTakesBluesTownWithTheBattleFoughtOnBluesMachineAloneWhenBothChoseQuickCombat) { playToTheEnd(1); }

// The host's machine dies in its own first turn: the machine of lowest
// network id left hosts, tan (the human before red) takes the turn over
// and plays red on as a computer; the day goes on from red's turn, so blue
// and then tan play their first turns, and blue's second follows on the
// next day with the same map on both.
TEST_F(ThreeHearths, TheHostKilledInItsTurnIsFollowedByTheLowestIdAndTanTakesOver) {
  play({kRed, kBlue, kTan}, 1);
  turnBegins(kRed, 1, {kRed, kBlue, kTan});
  machines[kRed]->Kill();
  turnBegins(kBlue, 1, {kBlue, kTan});
  // The drop makes tan, elected, the current player on each machine until
  // the game goes on to blue: a machine may have said so, before blue's
  // turn, which is still running. That is not tan's turn.
  for (int each : {kBlue, kTan}) {
    if (machines[each]->Saw("begins 2 1 ")) machines[each]->WaitFor("begins 2 1 ");
  }
  const int lowest = std::strtoul(ids[kBlue].c_str(), nullptr, 16) < std::strtoul(ids[kTan].c_str(), nullptr, 16)
                         ? kBlue
                         : kTan;
  EXPECT_EQ(state(lowest).back(), "1") << "the lowest id hosts";
  EXPECT_EQ(state(lowest == kBlue ? kTan : kBlue).back(), "0");
  endTurn(kBlue);
  turnBegins(kTan, 1, {kBlue, kTan});
  endTurn(kTan);
  turnBegins(kBlue, 2, {kBlue, kTan});
  const std::vector<std::string> onBlue = state(kBlue);
  ASSERT_EQ(onBlue.size(), 7u);
  EXPECT_EQ(onBlue[1], "1");
  EXPECT_EQ(onBlue[4], "0") << "the game goes on";
}

// Red's hero, given a spell book with spells, attacks blue's with both
// humans' battles on automatic, the program's computer player choosing
// for them and red's spells allowed on red's machine: red's hero casts,
// and both machines record the same actions with the same seeds, the same
// steps and digest, and end with the same armies.
TEST_F(ThreeHearths, AHumansHeroOnAutomaticCastsAndBothMachinesRecordTheBattleAlike) {
  for (int colour : {kRed, kBlue, kTan}) {
    machines[colour]->Command(std::string("computer ") + (colour == kRed ? "1" : "0"));
    ASSERT_TRUE(machines[colour]->Await("computer"));
    // Each machine's copy of red's hero knows the spells: a bolt, a ball
    // of frost, a blessing and a tailwind.
    machines[colour]->Command("book 0 15 20 41 53");
    ASSERT_NE(machines[colour]->WaitFor("book "), "book -1");
  }
  play({kRed, kBlue, kTan}, 0);
  turnBegins(kRed, 1, {kRed, kBlue, kTan});
  Place blueHero;
  const std::vector<std::string> onBlue = redAttacksBluesHero(where(kRed), blueHero);
  ASSERT_EQ(onBlue.size(), 5u) << machines[kBlue]->ErrorOutput();
  EXPECT_EQ(onBlue[4], "shown");
  EXPECT_EQ(Words(machines[kRed]->WaitFor("battle ", 120000)), onBlue)
      << "the same outcome, steps and digest\n" << machines[kRed]->ErrorOutput();
  const std::vector<std::string> blueRecord = Words(machines[kBlue]->WaitFor("record ", 60000));
  const std::vector<std::string> redRecord = Words(machines[kRed]->WaitFor("record ", 60000));
  ASSERT_EQ(redRecord.size(), 5u);
  EXPECT_EQ(redRecord, blueRecord) << "the same actions, seeds and armies";
  EXPECT_GT(std::atoi(redRecord[1].c_str()), 0);
  EXPECT_GE(std::atoi(redRecord[3].c_str()), 1) << "red's hero casts";
  ASSERT_FALSE(machines[kRed]->WaitFor("walked ", 60000).empty()) << machines[kRed]->ErrorOutput();
}

// Blue's hero, on the client's machine, attacks red's, the host's, with
// both battles shown and the computer choosing for both humans: both
// machines fight it alike, and on each, at every step, every hex a stack
// covers names that stack and the pointer over the middle of the hex the
// stack is drawn on finds that hex.
TEST_F(ThreeHearths, TheClientsHeroAttacksTheHostsAndEachMachinesGridHoldsEveryStack) {
  for (int colour : {kRed, kBlue, kTan}) {
    machines[colour]->Command("computer 0");
    ASSERT_TRUE(machines[colour]->Await("computer"));
    for (int leader : {kRed, kBlue}) {
      machines[colour]->Command("army " + std::to_string(leader));
      ASSERT_NE(machines[colour]->WaitFor("army "), "army 0");
    }
  }
  play({kRed, kBlue, kTan}, 0);
  turnBegins(kRed, 1, {kRed, kBlue, kTan});
  endTurn(kRed);
  turnBegins(kBlue, 1, {kRed, kBlue, kTan});
  const Place redHero = nearestHeroOf(heroes(kBlue), kRed, where(kBlue).hero);
  ASSERT_GE(redHero.x, 0) << "red's hero on the map";
  machines[kBlue]->Command("walk " + std::to_string(redHero.x) + " " + std::to_string(redHero.y));
  const std::vector<std::string> onBlue = Words(machines[kBlue]->WaitFor("battle ", 120000));
  ASSERT_EQ(onBlue.size(), 5u) << machines[kBlue]->ErrorOutput();
  EXPECT_EQ(onBlue[4], "shown");
  EXPECT_EQ(Words(machines[kRed]->WaitFor("battle ", 120000)), onBlue)
      << "both machines fight it, alike\n" << machines[kRed]->ErrorOutput();
  EXPECT_EQ(machines[kBlue]->WaitFor("grid ", 60000), "grid 0 fine") << "the attacker's machine, a client";
  EXPECT_EQ(machines[kRed]->WaitFor("grid ", 60000), "grid 0 fine") << "the defender's machine, the host";
  ASSERT_FALSE(machines[kBlue]->WaitFor("walked ", 60000).empty()) << machines[kBlue]->ErrorOutput();
}

// Tan's machine, out of turn and not the host, sends what only the turn's
// machine, the host, a transfer's partner, a battle's or an exchange's
// partner may send: the others refuse it (with a line where the map reads
// it), nothing changes, and the game goes on with the same map everywhere.
TEST_F(ThreeHearths, WhatAMachineMayNotSendIsRefusedAndChangesNothing) {
  play({kRed, kBlue, kTan}, 0);
  const std::string atStart = turnBegins(kRed, 1, {kRed, kBlue, kTan});
  const std::string blue = "01000000";
  const std::string sends[] = {
      "1000 " + std::string(16 * 2, '0'),  // a game handed over out of turn
      "1001 " + std::string(32, '0'),       // a block of no transfer
      "1002 00000000",                      // a block asked of nobody
      "1003 " + std::string(40, '0'),       // the end of no transfer
      "1006 " + std::string(40, '0'),       // an action of no battle
      "1008 00",                            // the placement of no battle
      "1011 " + std::string(80, '0'),       // picks nobody awaits
      "1012 00",                            // ready, with the game running
      "1013 00",                            // everyone ready, not from the host
      "1016 " + blue,                       // blue's turn, said by tan
      "1017 " + blue,                       // a take-over, not from the host
      "1018 " + blue,                       // blue out, said by tan
      "1019 " + std::string(64, '0'),       // a victory out of turn
      "1020 " + std::string(64, '0'),       // a loss out of turn
      "1065 00",                            // an exchange's end without one
      "1066 00",                            // an exchange's update without one
      "1070 00",                            // an edit right nobody passed
      "1078 " + blue,                       // allies' end out of turn
      "1079 " + ids[kBlue],                 // blue removed, not by the host
      "1080 00",                            // "keep waiting" to no sender
      "1081 00",                            // "done" to no sender
  };
  for (const std::string& line : sends) {
    machines[kTan]->Command("send " + line);
    EXPECT_EQ(machines[kTan]->WaitFor("sent "), "sent 1") << line;
  }
  for (int other : {kRed, kBlue}) {
    machines[kTan]->Command("mark");
    EXPECT_EQ(machines[other]->WaitFor("marker "), "marker " + atStart) << machines[other]->ErrorOutput();
    const std::vector<std::string> now = state(other);
    ASSERT_EQ(now.size(), 7u);
    EXPECT_EQ(now[1], "0") << "still red's turn";
    EXPECT_EQ(now[4], "0") << "the game goes on";
    const std::string errors = machines[other]->ErrorOutput();
    for (const char* refused : {"message 1000 from player 2: not the player whose turn it is",
                                "message 1016 from player 2: not the player whose turn it is",
                                "message 1017 from player 2: not the host",
                                "message 1018 from player 2: not the player whose turn it is",
                                "message 1019 from player 2: not the player whose turn it is",
                                "message 1020 from player 2: not the player whose turn it is",
                                "message 1078 from player 2: not the player whose turn it is"}) {
      EXPECT_NE(errors.find(refused), std::string::npos) << refused << "\n" << errors;
    }
  }
  // Blue is still a human player: its turn follows red's.
  endTurn(kRed);
  turnBegins(kBlue, 1, {kRed, kBlue, kTan});
}

// Tan's machine, a hostile peer, forges what only others may say: a turn
// of its own in red's, moves and claims of what is not its own in its real
// turn, a game that does not follow the one in play, and so many refused
// messages that the others drop it. Each is refused on both honest
// machines, whose games stay equal, and the honest players keep their
// turns.
class HostileHearths : public ThreeHearths {
 protected:
  // "where"'s town ids by owner, as the machine has them.
  std::map<int, int> townIds(int machine) {
    std::map<int, int> found;
    machines[machine]->Command("where");
    EXPECT_TRUE(machines[machine]->Await("where done"));
    machines[machine]->WaitFor("hero ");
    while (machines[machine]->Saw("town ")) {
      const std::vector<std::string> line = Words(machines[machine]->WaitFor("town "));
      if (line.size() == 6) found[std::atoi(line[2].c_str())] = std::atoi(line[1].c_str());
    }
    for (const char* other : {"mine ", "pile ", "captive "}) {
      while (machines[machine]->Saw(other)) machines[machine]->WaitFor(other);
    }
    return found;
  }
  // Bytes as the peer's send command takes them.
  static std::string hexBytes(std::initializer_list<uint32_t> bytes) {
    std::string out;
    for (uint32_t byte : bytes) out += net_testing::Hex(byte & 0xFF).substr(6, 2);
    return out;
  }
  static std::string word(int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    return hexBytes({bits, bits >> 8, bits >> 16, bits >> 24});
  }
  // A map position as the messages pack it.
  static std::string position(Place place) {
    const uint32_t bits = static_cast<uint32_t>(place.x) | static_cast<uint32_t>(place.y) << 10;
    return hexBytes({bits, bits >> 8, bits >> 16});
  }
  void forge(const std::string& line) {
    machines[kTan]->Command("send " + line);
    EXPECT_EQ(machines[kTan]->WaitFor("sent "), "sent 1") << line;
  }
  // Both honest machines took everything tan sent before: the same map,
  // and each refusal's line on standard error.
  void refusedOnBoth(const std::vector<std::string>& lines) {
    std::string hash;
    machines[kTan]->Command("mark");
    for (int other : {kRed, kBlue}) {
      const std::string marker = machines[other]->WaitFor("marker ");
      ASSERT_FALSE(marker.empty()) << machines[other]->ErrorOutput();
      if (hash.empty()) hash = marker;
      EXPECT_EQ(marker, hash) << "the honest games stay equal";
      const std::string errors = machines[other]->ErrorOutput();
      for (const std::string& line : lines) {
        EXPECT_NE(errors.find("refused network message " + line), std::string::npos)
            << machines[other]->name() << ": " << line << "\n" << errors;
      }
    }
  }
  std::string base(int machine) {
    machines[machine]->Command("base");
    return machines[machine]->WaitFor("base ");
  }
};

TEST_F(HostileHearths, ForgedTurnsClaimsGiftsAndGamesAreRefusedAndTheHonestGamesStayEqual) {
  play({kRed, kBlue, kTan}, 1);
  turnBegins(kRed, 1, {kRed, kBlue, kTan});
  const std::map<int, Place> redHeroes = heroesOf(kRed, kRed);
  ASSERT_FALSE(redHeroes.empty());
  const int redHero = redHeroes.begin()->first;
  const Place redAt = redHeroes.begin()->second;
  const std::map<int, int> towns = townIds(kRed);
  ASSERT_EQ(towns.count(kRed), 1u) << "red's town";
  const std::string redTown = hexBytes({static_cast<uint32_t>(towns.at(kRed)), 0, 0, 0});
  const std::string step = hexBytes({static_cast<uint32_t>(redHero), 2, 0}) + position(redAt) + "0000";
  const std::string placed = hexBytes({static_cast<uint32_t>(redHero)}) + position(redAt);
  machines[kRed]->Command("resources 0");
  const std::string redsGold = machines[kRed]->WaitFor("resources 0 ");

  // In red's turn: tan's own turn, red's hero moved, red's town taken, red's
  // hero placed for tan, a million gold out of turn, red out of the game
  // and blue's machine removed.
  forge("1016 " + word(kTan));
  forge("1050 " + step);
  forge("1053 " + redTown + word(kTan));
  forge("1060 " + placed + word(kTan));
  forge("1074 " + word(kTan) + word(6) + word(1000000));
  forge("1018 " + word(kRed));
  forge("1079 " + ids[kBlue]);
  refusedOnBoth({"1016 from player 2: not the player whose turn comes next",
                 "1050 from player 2: not the player whose turn it is",
                 "1053 from player 2: not the player whose turn it is",
                 "1060 from player 2: not the player whose turn it is",
                 "1074 from player 2: not in the giver's turn",
                 "1018 from player 2: not the player whose turn it is",
                 "1079 from player 2: neither the host nor the player whose turn it is"});
  for (int other : {kRed, kBlue}) {
    const std::vector<std::string> now = state(other);
    ASSERT_EQ(now.size(), 7u);
    EXPECT_EQ(now[1], "0") << "still red's turn";
    EXPECT_EQ(now[2], "0");
    EXPECT_EQ(now[4], "0") << "the game goes on";
    machines[other]->Command("resources 0");
    EXPECT_EQ(machines[other]->WaitFor("resources 0 "), redsGold) << "no gift taken";
  }
  EXPECT_EQ(heroesOf(kBlue, kRed), redHeroes);

  // Red and blue keep their turns; in tan's own turn its claims on what is
  // red's are refused.
  endTurn(kRed);
  turnBegins(kBlue, 1, {kRed, kBlue, kTan});
  // Tan keeps the game red's turn's end brought.
  machines[kTan]->Command("keep");
  EXPECT_EQ(machines[kTan]->WaitFor("kept "), "kept 1");
  endTurn(kBlue);
  turnBegins(kTan, 1, {kRed, kBlue, kTan});
  forge("1050 " + step);
  forge("1053 " + redTown + word(kTan));
  forge("1060 " + placed + word(kTan));
  refusedOnBoth({"1050 from player 2: not the sender's hero", "1053 from player 2: no hero of the sender at the town",
                 "1060 from player 2: another player's hero"});
  EXPECT_EQ(heroesOf(kRed, kRed), redHeroes);
  EXPECT_EQ(heroesOf(kBlue, kRed), redHeroes);
  EXPECT_EQ(townIds(kBlue).count(kRed), 1u) << "red's town is red's";

  // Red's day-1 game, handed over again as tan's turn's end: it does not
  // follow the turn in play.
  const std::string redBase = base(kRed);
  machines[kTan]->Command("replay");
  EXPECT_EQ(machines[kTan]->WaitFor("replayed ", 60000), "replayed 1");
  refusedOnBoth({"1000 from player 2: an older game than the one in play"});
  EXPECT_EQ(base(kRed), redBase) << "the saved stream kept";
  EXPECT_EQ(base(kBlue), redBase) << "the honest machines' saved streams are equal";
  for (int other : {kRed, kBlue}) {
    const std::vector<std::string> now = state(other);
    ASSERT_EQ(now.size(), 7u);
    EXPECT_EQ(now[1], "2") << "tan's turn goes on";
    EXPECT_EQ(now[3], "1") << "the first day";
  }
}

TEST_F(HostileHearths, APeerThatKeepsSendingRefusedMessagesIsDroppedEverywhere) {
  play({kRed, kBlue, kTan}, 1);
  turnBegins(kRed, 1, {kRed, kBlue, kTan});
  // More refused messages in a minute than a machine may send: tan may be
  // sent away before the last of them go out.
  int sent = 0;
  for (int i = 0; i < 60; ++i, ++sent) {
    machines[kTan]->Command("send 1016 " + word(kTan));
    if (machines[kTan]->WaitFor("sent ") != "sent 1") break;
  }
  EXPECT_GT(sent, 50) << "tan stays until it has sent more than fifty";
  // Red's machine, the host, drops tan's and sends it away: tan is told and
  // its program ends.
  EXPECT_EQ(machines[kTan]->WaitExit(120000), 0) << machines[kTan]->ErrorOutput();
  const std::string errors = machines[kRed]->ErrorOutput();
  EXPECT_NE(errors.find("dropping the machine "), std::string::npos) << errors;
  const std::string refusal = "refused network message 1016 from player 2: not the player whose turn comes next";
  const size_t first = errors.find(refusal);
  ASSERT_NE(first, std::string::npos) << errors;
  EXPECT_EQ(errors.find(refusal, first + 1), std::string::npos) << "said once\n" << errors;
  // Red keeps its turn; tan's colour plays on as a computer, on blue's
  // machine after blue's turn, and red's second day follows.
  endTurn(kRed);
  turnBegins(kBlue, 1, {kRed, kBlue});
  endTurn(kBlue);
  turnBegins(kRed, 2, {kRed, kBlue});
}

}  // namespace
