// Hostile saved games: truncated streams, counts beyond the bytes, values
// that would index outside a table or the map, and a newer version. Each
// is refused with a reason, and the running game, its shroud and the turn
// values stay as they were.
#include "game/state/turn_state.h"
#include "tests/state/saved_game_fixture.h"
#include "zanthe/compression.h"
#include "zanthe/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace state_testing;

namespace {

// Each test derives a damaged stream from one good game: either it patches a copy of the bytes in
// running, or it changes the live game, streams it and changes it back. The result goes to
// expectRefused, which streams the live game again and compares it with running byte for byte. So
// every change to g() must be undone before that check, or the check fails for the wrong reason.
class HostileSavedGame : public SavedGameTest {
 protected:
  // The base set-up comes first because g() and the helpers rest on it. The baseline is taken
  // after three days of play, so the stream holds a game under way.
  void SetUp() override {
    SavedGameTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(startKitGame("small07.qzm", false));
    playDays(3);
    running = stream(g());
    shroudWords = ShroudTableSize();
    // Noted before the header is read into scratch below. That read works on globals as well as on
    // its object, and expectRefused compares gTurn with this value.
    currentPlayer = gTurn.currentPlayerIndex;
    // Where the head ends (the rumour block begins).
    game scratch;
    ByteReader reader(running);
    ASSERT_EQ(scratch.ReadSavedGameHeader(reader), 0);
    // An offset into running that the patches count from: the current player is the four bytes
    // just before it, and the rumour text's two-byte length starts at it.
    headEnd = reader.position();
    gTurn.currentPlayerIndex = currentPlayer;
  }
  // The stream refused with a reason, and nothing of the running game
  // changed.
  void expectRefused(const std::vector<uint8_t>& bytes) {
    std::string problem;
    EXPECT_FALSE(load(bytes, &problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(gGame, &g());
    EXPECT_EQ(gTurn.currentPlayerIndex, currentPlayer);
    EXPECT_EQ(ShroudTableSize(), shroudWords);
    EXPECT_FALSE(gIsCampaignGame);
    // Streaming again catches a change in any saved field, not just the globals checked above.
    // Comparing inside EXPECT_TRUE keeps the bytes out of the failure message.
    EXPECT_TRUE(stream(g()) == running) << "the running game changed";
  }
  // The stream of the running game changed by the function, which is then
  // undone by the second.
  std::vector<uint8_t> streamWith(const std::function<void(game&)>& change, const std::function<void(game&)>& undo) {
    // The order matters: the stream must be taken between the two calls, and the undo must be done
    // before the bytes are returned, since callers go on to compare the live game with running.
    change(g());
    std::vector<uint8_t> bytes = stream(g());
    undo(g());
    return bytes;
  }
  // Writes four bytes, lowest first, over what is there: 18 becomes 12 00 00 00 in hex. There is
  // no bounds check, so at + 4 must not pass the end of bytes.
  static void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }

  std::vector<uint8_t> running;
  size_t shroudWords = 0;
  int currentPlayer = 0;
  size_t headEnd = 0;
};

TEST_F(HostileSavedGame, TruncationAnywhereIsRefused) {
  // Adding 1 keeps the step above zero for a short stream and holds the loop to at most 97 cuts. A
  // stream of 9700 bytes gives a step of 101 and cuts at 0, 101 and so on up to 9696. The first
  // cut is the empty stream.
  for (size_t cut = 0; cut < running.size(); cut += running.size() / 97 + 1) {
    SCOPED_TRACE(cut);
    expectRefused(std::vector<uint8_t>(running.begin(), running.begin() + static_cast<long>(cut)));
  }
  // The stride can miss the last byte, so the stream that is one byte short is tried by itself.
  expectRefused(std::vector<uint8_t>(running.begin(), running.end() - 1));
}

TEST_F(HostileSavedGame, PatchedFieldsAreRefused) {
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> patch;
  };
  // Skips the two length bytes, the text and a further 256 bytes; with a text of 20 characters the
  // count is at headEnd + 278. The bound on strnlen keeps the scan inside the array.
  const size_t rumourCountAt = headEnd + 2 + strnlen(g().rumourText, sizeof g().rumourText) + 256;
  // The version is patched at byte 8 and the event count in the last four bytes. Nothing follows
  // that count, so even a count of 1 promises a record that is not there. The text length bytes FF
  // 7F read as 32767.
  const Case cases[] = {
      {"version 18", [](std::vector<uint8_t>& b) { putU32(b, 8, 18); }},
      {"version 15", [](std::vector<uint8_t>& b) { putU32(b, 8, 15); }},
      {"current player 9", [this](std::vector<uint8_t>& b) { putU32(b, headEnd - 4, 9); }},
      {"current player -1", [this](std::vector<uint8_t>& b) { putU32(b, headEnd - 4, 0xFFFFFFFF); }},
      {"huge rumour count", [=](std::vector<uint8_t>& b) { putU32(b, rumourCountAt, 0x7FFFFFFF); }},
      {"negative rumour count", [=](std::vector<uint8_t>& b) { putU32(b, rumourCountAt, 0x80000000); }},
      {"oversized rumour text", [this](std::vector<uint8_t>& b) { b[headEnd] = 0xFF; b[headEnd + 1] = 0x7F; }},
      {"event records", [](std::vector<uint8_t>& b) { putU32(b, b.size() - 4, 1); }},
      {"huge event count", [](std::vector<uint8_t>& b) { putU32(b, b.size() - 4, 0x7FFFFFFF); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that a refusal comes from that case's patch and not from an
    // earlier one.
    std::vector<uint8_t> bytes = running;
    c.patch(bytes);
    expectRefused(bytes);
  }
}

TEST_F(HostileSavedGame, ValuesOutsideTheirRangesAreRefused) {
  struct Case {
    const char* what;
    std::function<void(game&)> change;
    std::function<void(game&)> undo;
  };
  // These originals are read before any case runs and captured by value, so each undo puts back
  // the starting value.
  const int32_t tavern = g().mapTavernHeroes[0];
  const uint8_t owner = g().heroOwner[100];
  const victoryCondition victory = g().header.victory;
  // Undo functions that write a constant, such as -1 in hero slot 7 or id 3 in record 3, rely on
  // that being the value at the start. Cases that append to a list pop the same entry. The pair
  // index is the first one out of range: with three pairs the valid indexes are 0 to 2, and 3 is
  // pushed.
  const Case cases[] = {
      {"hero owner byte 66", [](game& w) { w.heroOwner[100] = 66; }, [owner](game& w) { w.heroOwner[100] = owner; }},
      {"hero owner byte 8", [](game& w) { w.heroOwner[100] = 8; }, [owner](game& w) { w.heroOwner[100] = owner; }},
      {"tavern hero 128", [](game& w) { w.mapTavernHeroes[0] = 128; },
       [tavern](game& w) { w.mapTavernHeroes[0] = tavern; }},
      {"hero id in a player's list", [](game& w) { w.players[1].heroes[7] = -5; },
       [](game& w) { w.players[1].heroes[7] = -1; }},
      {"a hero record of another id", [](game& w) { w.heroes[3].id = 4; }, [](game& w) { w.heroes[3].id = 3; }},
      {"boat hero 300", [](game& w) { w.boats.emplace_back().hero = 300; w.boats.back().index = static_cast<uint8_t>(w.boats.size() - 1); },
       [](game& w) { w.boats.pop_back(); }},
      {"position off the map", [](game& w) { w.kind111Objects.push_back(mapPoint::Pack(200, 3, 0)); },
       [](game& w) { w.kind111Objects.pop_back(); }},
      {"position on a missing level", [](game& w) { w.kind111Objects.push_back(mapPoint::Pack(3, 3, 1)); },
       [](game& w) { w.kind111Objects.pop_back(); }},
      {"pair index past the list", [](game& w) { w.pairedExitPartners.push_back(static_cast<int32_t>(w.pairedExits.size())); },
       [](game& w) { w.pairedExitPartners.pop_back(); }},
      {"set-up file name with a folder", [](game& w) { std::strcpy(w.setup.scenarioFileName, "../maps/x"); },
       [](game& w) { w.setup.scenarioFileName[0] = '\0'; }},
      {"bank artifact 9999", [](game& w) { w.creatureBanks.emplace_back().artifacts = {9999}; },
       [](game& w) { w.creatureBanks.pop_back(); }},
      {"victory hero 200", [](game& w) { w.header.victory.kind = 5; w.header.victory.hero = 200; },
       [victory](game& w) { w.header.victory = victory; }},
  };
  // The file name case is undone by writing only a terminator at the front, which restores the
  // name only if it was empty to begin with.
  ASSERT_TRUE(g().setup.scenarioFileName[0] == '\0');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectRefused(streamWith(c.change, c.undo));
  }
}

// Values that index a table the game draws or plays by: refused with the
// field named, and the file named when it is loaded from the games folder.
TEST_F(HostileSavedGame, ValuesOutsideTheirTablesAreRefusedNamingTheField) {
  struct Case {
    const char* what;
    std::function<void(game&)> change;
    std::function<void(game&)> undo;
    const char* field;
  };
  // A reference into the live map, which the cases write through. It must stay valid for the whole
  // loop, which holds because refused loads leave the running game in place.
  mapCell& corner = *g().map.CellAt(2, 3, 0);
  const mapCell kept = corner;
  const auto restore = [&corner, kept](game&) { corner = kept; };
  const int colour = gTurn.currentPlayerIndex;
  const int32_t firstHero = g().players[colour].heroes[0];
  // The hero entry case needs a hero in use: -1 is the normal mark of an unused slot, and is wrong
  // only within the first heroCount entries.
  ASSERT_GT(g().players[colour].heroCount, 0);
  const Case cases[] = {
      {"cell terrain -1", [&](game&) { corner.terrain = -1; }, restore, "map cell 2, 3, 0: terrain -1 outside 0-9"},
      {"cell terrain 127", [&](game&) { corner.terrain = 127; }, restore, "map cell 2, 3, 0: terrain 127 outside 0-9"},
      {"cell river 200", [&](game&) { corner.river = 200; }, restore, "map cell 2, 3, 0: river 200 outside 0-4"},
      {"cell road 4", [&](game&) { corner.road = 4; }, restore, "map cell 2, 3, 0: road 4 outside 0-3"},
      {"a player's hero entry -1", [colour](game& w) { w.players[colour].heroes[0] = -1; },
       [colour, firstHero](game& w) { w.players[colour].heroes[0] = firstHero; },
       "hero entry 0 is -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> bytes = streamWith(c.change, c.undo);
    expectRefused(bytes);
    std::string problem;
    // Loaded a second time because expectRefused keeps its message to itself, and the field name
    // has to be looked for in it.
    EXPECT_FALSE(load(bytes, &problem));
    EXPECT_NE(problem.find(c.field), std::string::npos) << problem;
    ASSERT_TRUE(gzipWriteFile(gamesFolder() + "/damaged.gm1", bytes, 6));
    // Cleared so that the checks below cannot pass on the message left by the load from memory.
    problem.clear();
    EXPECT_FALSE(g().LoadGame("damaged.gm1", false, &problem));
    // Searching backwards from position 0 can match only at the front, so this tests that the
    // message starts with the file name.
    EXPECT_EQ(problem.rfind("damaged.gm1: ", 0), 0u) << problem;
    EXPECT_NE(problem.find(c.field), std::string::npos) << problem;
    // Checked again because LoadGame ran after the comparison in expectRefused.
    EXPECT_TRUE(stream(g()) == running) << "the running game changed";
  }
}

// Bytes after a complete game are refused, as they are after a map.
TEST_F(HostileSavedGame, StrayBytesAfterTheGameAreRefused) {
  for (size_t stray : {size_t{1}, size_t{40}}) {
    SCOPED_TRACE(stray);
    std::vector<uint8_t> bytes = running;
    // The game before the added bytes is complete and valid, so only the leftover bytes can cause
    // the refusal, and the message must give their exact number.
    bytes.insert(bytes.end(), stray, 0);
    expectRefused(bytes);
    std::string problem;
    EXPECT_FALSE(load(bytes, &problem));
    EXPECT_EQ(problem, std::to_string(stray) + " stray bytes after the end of the game");
  }
}

// The kit's saved games (whose parts are the saved-game fuzz target's
// seeds) keep a game damaged in each way the reader refuses by value; each
// is refused with the field named, and the game they were made from loads.
TEST_F(HostileSavedGame, TheKitSavesKeepGamesRefusedForTheirValues) {
  const std::string corpus = std::string(std::getenv("VM_TEST_FIXTURES")) + "/saved_games/";
  const struct {
    const char* file;
    const char* problem;  // empty: the game loads
  } cases[] = {
      {"kit-small07-save", ""},
      {"bad-cell-terrain-minus1", "map cell 2, 3, 0: terrain -1 outside 0-9"},
      {"bad-player-hero-entry-minus1", ": hero entry 0 is -1"},
      {"bad-stray-40-bytes", "40 stray bytes after the end of the game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(readWholeFile(corpus + c.file, bytes, kMaxSavedGameBytes));
    std::string problem;
    EXPECT_EQ(load(bytes, &problem), *c.problem == '\0') << problem;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    if (*c.problem) {
      EXPECT_TRUE(stream(g()) == running) << "the running game changed";
    }
    // A kit save that loads replaces the running game. Going back to the baseline lets the next
    // case compare with running again.
    ASSERT_TRUE(load(running, &problem)) << problem;
  }
}

TEST_F(HostileSavedGame, TheSameGameLoadsAfterTheRefusals) {
  std::vector<uint8_t> bytes = running;
  // The same current player patch as above, used here to show that a refused load leaves nothing
  // behind that stops a good one.
  putU32(bytes, headEnd - 4, 9);
  expectRefused(bytes);
  std::string problem;
  ASSERT_TRUE(load(running, &problem)) << problem;
  EXPECT_TRUE(stream(g()) == running);
}

// A destination or roam area the computer player would walk by, saved
// outside the map, loads as none; one on the map stays as it was.
TEST_F(HostileSavedGame, DestinationsAndRoamAreasOffTheMapLoadAsNone) {
  const int size = g().map.size;
  struct Case {
    const char* what;
    int destX, destY, destLevel;
    int centreX, centreY, radius;
    // The two are judged apart: a bad destination leaves the roam area alone, and the other way
    // round. Coordinates run from 0 to size - 1, so size is the first one outside. A centre of
    // 255, 255 already means none and keeps its radius.
    bool destinationKept, roamKept;
  } cases[] = {
      {"both on the map", 3, 4, 0, 5, 6, 2, true, true},
      {"destination past the edge", size, 4, 0, 5, 6, 2, false, true},
      {"destination negative", 3, -7, 0, 5, 6, 2, false, true},
      {"destination on a missing level", 3, 4, 1, 5, 6, 2, false, true},
      {"roam centre past the edge", 3, 4, 0, 5, 250, 2, true, false},
      {"no roam centre", 3, 4, 0, 255, 255, 4, true, true},
  };
  const int id = g().players[0].heroes[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The load further down succeeds and replaces the game, so each case starts again from the
    // baseline, where id names the same hero.
    ASSERT_TRUE(load(running, nullptr));
    hero& h = g().heroes[id];
    h.destX = c.destX;
    h.destY = c.destY;
    h.destLevel = static_cast<int16_t>(c.destLevel);
    // A cost other than zero, so that its reset to 0 along with a dropped destination can be seen.
    h.aiGoalCost = 900;
    h.roamCentreX = static_cast<uint8_t>(c.centreX);
    h.roamCentreY = static_cast<uint8_t>(c.centreY);
    h.roamRadius = static_cast<int8_t>(c.radius);
    std::string problem;
    // Unlike the refused values in the other tests, these must load; the reader puts them right
    // instead.
    ASSERT_TRUE(load(stream(g()), &problem)) << problem;
    // Looked up again after the load rather than through h, so that the values checked are those
    // of the loaded game.
    const hero& back = g().heroes[id];
    EXPECT_EQ(back.destX, c.destinationKept ? c.destX : -1);
    EXPECT_EQ(back.destY, c.destinationKept ? c.destY : -1);
    EXPECT_EQ(back.aiGoalCost, c.destinationKept ? 900 : 0);
    EXPECT_EQ(back.roamCentreX, c.roamKept ? c.centreX : 255);
    EXPECT_EQ(back.roamRadius, c.roamKept ? c.radius : -1);
  }
}

}  // namespace
