// The lobby's messages byte for byte: every type at its length, the player
// slot and the list entry at their offsets, texts cut at their fields,
// the version test, the refused-version text, and the values and senders
// a lobby refuses.
#include "game/menus/lobby_messages.h"

#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives the twenty bytes expected at the head of a message: five 32-bit words, which are -1, 0,
// the type, the total length and 0. The total counts these twenty bytes too, so a message without
// payload has total 20.
std::vector<uint8_t> header(int32_t type, uint32_t total) {
  ByteWriter writer;
  writer.i32(-1);
  writer.i32(0);
  writer.i32(type);
  writer.u32(total);
  writer.u32(0);
  return writer.take();
}

// Puts a 32-bit word together from four bytes, lowest first. The top byte is made unsigned before
// its shift, because a value of 0x80 or more moved up by 24 would not fit a signed int. Four bytes
// of 0xFF come out as -1. The caller must make sure that at + 3 lies inside the vector.
int32_t wordAt(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Reads up to the first zero or the field's width, whichever comes first, so a full field needs no
// zero. Only the width bounds the loop, not the vector's size: the field must lie inside the
// bytes.
std::string textAt(const std::vector<uint8_t>& bytes, size_t at, size_t width) {
  std::string text;
  for (size_t i = at; i < at + width && bytes[i] != 0; ++i) text += static_cast<char>(bytes[i]);
  return text;
}

// A slot that read() accepts, so that a test can spoil one value and know what caused the refusal.
// Choice 1 is below the count of 2 and picks heroList[1], which is hero 40.
playerSlot sampleSlot() {
  playerSlot slot;
  slot.netId = 0x10002;
  slot.name = "Ansel";
  slot.heroIndex = 1;
  slot.town = 3;
  slot.heroCount = 2;
  slot.heroList[0] = 17;
  slot.heroList[1] = 40;
  slot.bonus = 1;
  slot.colour = 2;
  slot.seat = 1;
  slot.handicap = 2;
  return slot;
}

// An entry whose values are mostly unlike their neighbours', so that a field written at the wrong
// offset shows up. The arrays of the set-up and the entry are filled at an index above 0, which
// tests the width of their elements as well as their start.
scenarioListEntry sampleEntry() {
  scenarioListEntry entry;
  entry.header.formatId = 14;
  entry.header.firstHeaderFlag = 1;
  entry.header.difficulty = 2;
  entry.header.humanCapablePlayers = 3;
  entry.header.humanOnlyPlayers = 1;
  entry.header.playersPresent = 4;
  entry.header.mapSize = 72;
  entry.header.players[0].canBeHuman = 1;
  entry.header.players[0].allowedTownTypes = 0x90;
  entry.header.players[0].townFlag = 1;
  entry.header.players[0].hasMainTown = 1;
  entry.header.players[0].extraByte = 1;
  entry.header.players[0].hero = 12;
  entry.header.players[0].heroPortrait = -1;
  std::strcpy(entry.header.players[0].heroName, "Brann");
  entry.header.victory.kind = kNoCondition;
  entry.header.loss.kind = kNoCondition;
  entry.header.name = "Three Hearths";
  entry.header.description = "Hold the fords.";
  entry.setup.townType[2] = 5;
  entry.setup.difficulty = 3;
  entry.setup.turnDurationIndex = 4;
  entry.fileName = "hearths.qzm";
  entry.heroOwner[7] = 2;
  entry.modified = 1700000000;
  entry.eliminated[6] = 1;
  entry.humanFlags[1] = 1;
  return entry;
}

}  // namespace

TEST(LobbyMessages, EveryTypeAtItsLength) {
  // The order matters: each message is checked against the row of the same index in the table
  // below. A new type needs its line at the same place in both.
  const netMessagePtr messages[] = {
      MakeHeaderInfoMessage(headerInfoMessage{3, sampleEntry()}),
      MakeHeaderInfoInitMessage(headerInfoInitMessage{4, 1, "1.2"}),
      MakeLobbyEmptyMessage(kLobbyHeaderInfoEnd),
      MakeSetupInfoMessage(FreshGameSetup()),
      MakeLobbyPairMessage(kLobbyScroll, 4, 2),
      MakeStartHeaderMessage(sampleEntry().header),
      MakeLobbyWordMessage(kLobbyHeaderRequest, 9),
      MakeMapFileNameMessage(mapFileNameMessage{}),
      MakeLobbyPairMessage(kLobbySortOrder, 2, 1),
      MakeLobbyWordMessage(kLobbySizeFilter, 72),
      MakeLobbyWordMessage(kLobbyHeroStep, -1),
      MakeLobbyPairMessage(kLobbyHeroChoice, 1, 0),
      MakeLobbyPairMessage(kLobbyBonus, 1, 2),
      MakeLobbyWordMessage(kLobbyNewHost, 0x10002),
      MakePlayerTableMessage(playerSlotTable{}),
      MakeNewPlayerMessage(newPlayerMessage{0x10003, "Cora", "1.2"}),
      MakeLobbyEmptyMessage(kLobbyRequestConfirm),
      MakeLobbyEmptyMessage(kLobbyHeaderConfirm),
      MakeLobbyWordMessage(kLobbyHostCommand, 127),
      MakeLobbyPairMessage(kLobbyTown, 0, -1),
      MakeLobbyEmptyMessage(kLobbyStart),
      MakeIncompatibleVersionMessage(incompatibleVersionMessage{"1.2", "Yours %s, mine %s"}),
      MakeLobbyWordMessage(kLobbyPing, 12345),
      MakeLobbyWordMessage(kLobbyPingAnswer, 12345),
  };
  // Pairs of type and total length, header included. An empty message has 20 bytes, one word makes
  // 24 and a pair 28. For 1039 it is 20 + 16 * 120 = 1940, sixteen slot records of 120 bytes. For
  // 1046 it is 20 + 20 + 80 = 120, the header and two texts.
  const std::pair<int32_t, uint32_t> expected[] = {
      {1023, 1452}, {1024, 48}, {1025, 20}, {1026, 456}, {1027, 28}, {1028, 344}, {1029, 24}, {1030, 124},
      {1031, 28},   {1032, 24}, {1035, 24}, {1036, 28},  {1037, 28}, {1038, 24},  {1039, 1940}, {1040, 68},
      {1041, 20},   {1042, 20}, {1043, 24}, {1044, 28},  {1045, 20}, {1046, 120}, {1047, 24},  {1048, 24},
  };
  // Must stop the test when it fails, since the loop indexes both arrays by the size of one.
  ASSERT_EQ(std::size(messages), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].first);
    const std::vector<uint8_t> bytes = NetMessageBytes(*messages[i]);
    EXPECT_EQ(messages[i]->type, expected[i].first);
    // Also guards the comparison of the heads below, which reads twenty bytes from the message
    // without a check of its own.
    ASSERT_EQ(bytes.size(), expected[i].second);
    EXPECT_EQ(LobbyMessageLength(expected[i].first), expected[i].second);
    const std::vector<uint8_t> head = header(expected[i].first, expected[i].second);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    // A message one byte longer than its type's is refused (1024 aside:
    // an older host's is taken as such).
    netMessage longer = *messages[i];
    longer.payload.push_back(0);
    // 1029 and 1042 are taken only by a lobby that hosts, so for these two the receiving side has
    // to be the host. Otherwise the message could be refused for its direction and the length
    // would not be tested.
    const bool toHost = expected[i].first == kLobbyHeaderRequest || expected[i].first == kLobbyHeaderConfirm;
    const lobbySender accepting{0, false, toHost, true, -1};
    if (expected[i].first != kLobbyHeaderInfoInit) {
      // Compares the reason itself, not just that there is one, so a refusal by a sender rule does
      // not pass for a refusal by length.
      EXPECT_STREQ(LobbyMessageRefusal(longer, accepting), "its length is not its type's");
    }
  }
}

// Builds the 120 bytes of a slot by hand and checks writing and reading against them separately. A
// mistake made alike in write() and read() would pass a mere round trip, but not this.
TEST(LobbyMessages, PlayerSlotGolden) {
  ByteWriter writer;
  sampleSlot().write(writer);
  // The id 0x10002 goes out lowest byte first, as 02 00 01 00. The name follows at offset 4 in a
  // field of 24 bytes.
  std::vector<uint8_t> expected = {0x02, 0x00, 0x01, 0x00, 'A', 'n', 's', 'e', 'l'};
  expected.resize(28, 0);  // the name's field ends at 28
  // From offset 28: the choice, the town, the hero count, then the first two hero ids. The ids
  // start at 28 + 3 * 4 = 40, and sixteen of them end at 40 + 64 = 104.
  const int32_t words[] = {1, 3, 2, 17, 40};
  for (int32_t word : words) {
    for (int k = 0; k < 4; ++k) expected.push_back(static_cast<uint8_t>(word >> (8 * k)));
  }
  expected.resize(104, 0);  // the rest of the sixteen hero ids
  // Bonus, colour and seat as words at 104, 108 and 112. The handicap after them is a single byte
  // at 116, and three zeros fill the record to 120.
  for (int32_t word : {1, 2, 1}) {
    for (int k = 0; k < 4; ++k) expected.push_back(static_cast<uint8_t>(word >> (8 * k)));
  }
  expected.push_back(2);
  expected.resize(120, 0);
  EXPECT_EQ(writer.data(), expected);

  // Reads the bytes made by hand, not the writer's, so a fault in write() cannot hide one in
  // read().
  ByteReader reader(expected);
  playerSlot back;
  ASSERT_TRUE(back.read(reader));
  EXPECT_EQ(back.netId, 0x10002);
  EXPECT_EQ(back.name, "Ansel");
  EXPECT_EQ(back.ChosenHero(), 40);
  EXPECT_EQ(back.colour, 2);
  EXPECT_EQ(back.handicap, 2);
}

TEST(LobbyMessages, PlayerSlotRefusesEveryValueOutsideItsTable) {
  struct Case {
    const char* what;
    void (*spoil)(playerSlot&);
  };
  // Most cases sit just outside a limit: the list has room for sixteen heroes, so 17 is too many,
  // and with a count of 2 the choices are 0 and 1, so 2 is refused. Each case changes one value of
  // a slot that is otherwise accepted.
  const Case cases[] = {
      {"hero count 17", [](playerSlot& s) { s.heroCount = 17; }},
      {"hero count -1", [](playerSlot& s) { s.heroCount = -1; }},
      {"choice at the count", [](playerSlot& s) { s.heroIndex = 2; }},
      {"choice -2", [](playerSlot& s) { s.heroIndex = -2; }},
      {"choice 40", [](playerSlot& s) { s.heroIndex = 40; }},
      {"listed hero 128", [](playerSlot& s) { s.heroList[1] = 128; }},
      {"listed hero -1", [](playerSlot& s) { s.heroList[0] = -1; }},
      {"town 8", [](playerSlot& s) { s.town = 8; }},
      {"town -2", [](playerSlot& s) { s.town = -2; }},
      {"bonus 4", [](playerSlot& s) { s.bonus = 4; }},
      {"bonus -1", [](playerSlot& s) { s.bonus = -1; }},
      {"colour 8", [](playerSlot& s) { s.colour = 8; }},
      {"seat 9", [](playerSlot& s) { s.seat = 9; }},
      {"handicap 3", [](playerSlot& s) { s.handicap = 3; }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    playerSlot slot = sampleSlot();
    each.spoil(slot);
    ByteWriter writer;
    slot.write(writer);
    ByteReader reader(writer.data());
    playerSlot back = sampleSlot();
    // The bytes being read hold the name "Ansel". If read() filled in fields before it found the
    // bad value, this name would be lost; a refused read has to leave the slot as it was.
    back.name = "kept";
    EXPECT_FALSE(back.read(reader));
    EXPECT_EQ(back.name, "kept");
  }
  // Hero ids past the count are not looked at.
  playerSlot slot = sampleSlot();
  // Index 5 lies past the count of 2, so the 999 must not matter, although 128 is already refused
  // inside the count.
  slot.heroList[5] = 999;
  ByteWriter writer;
  slot.write(writer);
  ByteReader reader(writer.data());
  EXPECT_TRUE(playerSlot{}.read(reader));
}

TEST(LobbyMessages, ListEntryAtItsOffsets) {
  ByteWriter writer;
  sampleEntry().write(writer);
  const std::vector<uint8_t>& bytes = writer.data();
  // The checks below index the bytes directly, so a wrong size has to end the test here.
  ASSERT_EQ(bytes.size(), scenarioListEntry::kWireSize);
  EXPECT_EQ(bytes[0], 0xFF);                       // victory kind: none
  EXPECT_EQ(bytes[72], 0xFF);                      // loss kind: none
  EXPECT_EQ(wordAt(bytes, 108), 14);               // format id
  EXPECT_EQ(bytes[112], 1);                        // flag byte
  EXPECT_EQ(bytes[113], 2);                        // map difficulty
  EXPECT_EQ(bytes[114], 3);                        // can be human
  EXPECT_EQ(bytes[115], 1);                        // must be human
  EXPECT_EQ(bytes[116], 4);                        // present
  EXPECT_EQ(wordAt(bytes, 128), 72);               // map size
  // The players' entries start at 136, and the offsets added to it below are those inside the
  // first entry.
  EXPECT_EQ(bytes[136], 1);                        // first player entry: human
  EXPECT_EQ(bytes[136 + 8], 0x90);                 // allowed towns
  EXPECT_EQ(bytes[136 + 9], 1);                    // free-town flag
  EXPECT_EQ(bytes[136 + 10], 1);                   // hero-choice flags
  EXPECT_EQ(bytes[136 + 14], 1);
  EXPECT_EQ(wordAt(bytes, 136 + 16), 12);          // hero
  EXPECT_EQ(wordAt(bytes, 136 + 20), -1);
  EXPECT_EQ(textAt(bytes, 136 + 24, 12), "Brann");
  // The town choices are words, so colour 2 is at 440 + 2 * 4 = 448.
  EXPECT_EQ(wordAt(bytes, 440 + 8), 5);            // town choice of colour 2
  EXPECT_EQ(bytes[480], 3);                        // difficulty
  EXPECT_EQ(textAt(bytes, 481, 351), "hearths.qzm");
  EXPECT_EQ(bytes[843], 4);                        // turn duration
  // One byte for each hero id: 128 of them from 892 end at 1020, where the map's name begins.
  EXPECT_EQ(bytes[892 + 7], 2);                    // owner of hero 7
  EXPECT_EQ(textAt(bytes, 1020, 61), "Three Hearths");
  EXPECT_EQ(textAt(bytes, 1081, 301), "Hold the fords.");
  // The description ends at 1081 + 301 = 1382, and two bytes of padding bring this word to a
  // multiple of four.
  EXPECT_EQ(wordAt(bytes, 1384), 1700000000);
  EXPECT_EQ(bytes[1388 + 6], 1);
  EXPECT_EQ(wordAt(bytes, 1396 + 4), 1);

  ByteReader reader(bytes);
  scenarioListEntry back;
  ASSERT_TRUE(back.read(reader));
  EXPECT_EQ(back.fileName, "hearths.qzm");
  EXPECT_EQ(back.header.name, "Three Hearths");
  EXPECT_EQ(back.header.mapSize, 72);
  EXPECT_EQ(back.header.players[0].hero, 12);
  EXPECT_EQ(back.setup.turnDurationIndex, 4);
  EXPECT_EQ(back.modified, 1700000000);
  // Writing the entry again and comparing all bytes catches a field that read() drops, even if it
  // has no check of its own above.
  ByteWriter again;
  back.write(again);
  EXPECT_EQ(again.data(), bytes);
}

TEST(LobbyMessages, ListEntryRefusesValuesOutsideTheirTables) {
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  };
  // Each case overwrites one byte of a valid entry at its offset from the test above. For a word
  // that is its lowest byte: 72 at offset 128 becomes 50, which is no map size. Offset 900 is 892
  // + 8, the owner of hero 8.
  const Case cases[] = {
      {"map size", 128, 50},       {"difficulty", 480, 5},       {"turn duration", 843, 11},
      {"handicap", 432, 3},        {"town choice", 440, 8},      {"hero owner", 900, 99},
      {"file name", 481, '/'},     {"starting bonus", 852, 4},   {"listed hero", 136 + 16, 200},
  };
  ByteWriter writer;
  sampleEntry().write(writer);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    // A fresh copy for each case, so that no earlier spoilt byte can cause the refusal.
    std::vector<uint8_t> bytes = writer.data();
    bytes[each.at] = each.value;
    if (each.value == '/') {
      const char* path = "../x";
      // Five bytes, to take the closing zero along. Without it the rest of the old name would
      // follow, and the field would read "../xths.qzm".
      std::memcpy(&bytes[each.at], path, 5);
    }
    ByteReader reader(bytes);
    scenarioListEntry back;
    EXPECT_FALSE(back.read(reader));
  }
}

TEST(LobbyMessages, TextsEndAtTheirFields) {
  // A 1030 whose 60 name bytes hold no zero gives exactly those 60.
  mapFileNameMessage sent;
  sent.index = 2;
  // Ten characters more than the field holds. The name runs from byte 24 to byte 83, so the checks
  // below look at its last byte and at the zero word right behind it.
  sent.fileName = std::string(70, 'n');
  sent.towns[3] = 4;
  sent.modified = 77;
  netMessagePtr message = MakeMapFileNameMessage(sent);
  const std::vector<uint8_t> bytes = NetMessageBytes(*message);
  EXPECT_EQ(bytes[83], 'n');
  EXPECT_EQ(wordAt(bytes, 84), 0);
  EXPECT_EQ(wordAt(bytes, 88 + 12), 4);
  EXPECT_EQ(wordAt(bytes, 120), 77);
  // Payload offsets leave out the twenty header bytes, so this is byte 84, directly behind the
  // full name. A reader that looked for a closing zero would run on into the 'x' and return 61
  // characters.
  message->payload[64] = 'x';  // the unused bytes after the name
  const std::optional<mapFileNameMessage> read = ReadMapFileNameMessage(*message);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->fileName, std::string(60, 'n'));

  // 1046's fields are copied at most their width: no zero in a full one.
  incompatibleVersionMessage refusal{std::string(25, 'v'), std::string(90, 't')};
  const netMessagePtr refused = MakeIncompatibleVersionMessage(refusal);
  const std::optional<incompatibleVersionMessage> back = ReadIncompatibleVersionMessage(*refused);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->version, std::string(20, 'v'));
  EXPECT_EQ(back->text, std::string(80, 't'));

  // The version of 1024 and 1040 keeps a zero: 19 characters at most.
  const netMessagePtr init = MakeHeaderInfoInitMessage(headerInfoInitMessage{1, 0, std::string(30, '9')});
  // The field has 20 bytes and the last stays zero, so 19 of the 30 characters arrive. The name of
  // 1040 works the same way: 23 characters in 24 bytes.
  EXPECT_EQ(ReadHeaderInfoInitMessage(*init)->version, std::string(19, '9'));
  const netMessagePtr player = MakeNewPlayerMessage(newPlayerMessage{5, std::string(30, 'p'), "1.2"});
  EXPECT_EQ(ReadNewPlayerMessage(*player)->name, std::string(23, 'p'));
}

TEST(LobbyMessages, AnOlderHostsInitCountsAsVersionOnePointZero) {
  const netMessagePtr init = MakeHeaderInfoInitMessage(headerInfoInitMessage{7, 1, "1.2"});
  // The full payload has 28 bytes. With 27 the text "1.2" is still there in full, yet the version
  // has to read as "1.0", so it is the length that decides. Four bytes hold just the count, which
  // must survive each cut.
  for (size_t cut : {size_t{27}, size_t{5}, size_t{4}}) {
    netMessage shorter = *init;
    shorter.payload.resize(cut);
    const std::optional<headerInfoInitMessage> read = ReadHeaderInfoInitMessage(shorter);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->version, "1.0");
    EXPECT_EQ(read->count, 7);
    EXPECT_FALSE(IsCompatibleVersion(kLobbyVersion, read->version));
  }
  // A count no scan could give is refused: a host cannot make a client
  // allocate without end.
  for (int32_t count : {-1, kMaxLobbyListCount + 1, 1000000000}) {
    EXPECT_FALSE(ReadHeaderInfoInitMessage(*MakeHeaderInfoInitMessage(headerInfoInitMessage{count, 0, "1.2"})));
  }
  // The limit itself is accepted; the loop above refuses the value one past it.
  EXPECT_TRUE(ReadHeaderInfoInitMessage(*MakeHeaderInfoInitMessage(headerInfoInitMessage{kMaxLobbyListCount, 0, "1.2"})));
}

TEST(LobbyMessages, VersionsTheLobbyTakes) {
  // The other side's version is compared as text: what sorts before "1.2" is refused, and "1.2"
  // itself or anything after it is taken. "1.20" and "1.2B" begin with "1.2" and are longer, so
  // they sort after it. The empty text sorts before everything.
  const std::pair<const char*, bool> cases[] = {
      {"1.1", false}, {"1.0", false}, {"0.9", false}, {"1.2", true},
      {"1.20", true}, {"2.0", true},  {"1.2B", true}, {"", false},
  };
  for (const auto& [other, taken] : cases) {
    SCOPED_TRACE(other);
    EXPECT_EQ(IsCompatibleVersion("1.2", other), taken);
  }
  // Case is ignored.
  EXPECT_TRUE(IsCompatibleVersion("1.2a", "1.2A"));
  // Shows that the order ignores case too. By character code 'a' comes after 'B' and the version
  // would be taken; with case ignored, a comes before b and it is refused.
  EXPECT_FALSE(IsCompatibleVersion("1.2B", "1.2a"));
  // A lobby of "1.0" takes only its own; an older one takes everything.
  EXPECT_TRUE(IsCompatibleVersion("1.0", "1.0"));
  // An exception to the order: "1.2" sorts after "1.0" and is still refused. In the next check
  // "0.1" sorts before "0.5" and is still taken.
  EXPECT_FALSE(IsCompatibleVersion("1.0", "1.2"));
  EXPECT_TRUE(IsCompatibleVersion("0.5", "0.1"));
}

TEST(LobbyMessages, TheRefusedVersionTextIsNoPattern) {
  EXPECT_EQ(FormatIncompatibleVersionText("You have %s, the host %s.", "1.2", "2.0"), "You have 1.2, the host 2.0.");
  // The first two "%s" are replaced in order and everything else is copied as it stands: the third
  // "%s", the other conversions and the "%%". The text can come from another machine in a 1046, so
  // it must never reach a printf function as its format.
  EXPECT_EQ(FormatIncompatibleVersionText("%n%d %s %x %s %s %%", "a", "b"), "%n%d a %x b %s %%");
  EXPECT_EQ(FormatIncompatibleVersionText("no strings", "a", "b"), "no strings");
  // A percent sign at the very end has no character after it, and the scan must not look for one
  // beyond the text.
  EXPECT_EQ(FormatIncompatibleVersionText("ends in %", "a", "b"), "ends in %");
}

TEST(LobbyMessages, ValuesOutsideTheirTablesAreRefused) {
  gameSetup setup = FreshGameSetup();
  // The unspoilt set-up has to be accepted first, or the refusals below would prove nothing about
  // the spoilt values.
  EXPECT_TRUE(ReadSetupInfoMessage(*MakeSetupInfoMessage(setup)));
  struct Case {
    const char* what;
    void (*spoil)(gameSetup&);
  };
  const Case cases[] = {
      {"turn duration 50", [](gameSetup& s) { s.turnDurationIndex = 50; }},
      {"turn duration 11", [](gameSetup& s) { s.turnDurationIndex = 11; }},
      {"difficulty 5", [](gameSetup& s) { s.difficulty = 5; }},
      {"handicap 3", [](gameSetup& s) { s.handicap[4] = 3; }},
      {"town 9", [](gameSetup& s) { s.townType[1] = 9; }},
      {"bonus 4", [](gameSetup& s) { s.startingBonus[0] = 4; }},
      {"a path", [](gameSetup& s) { std::strcpy(s.scenarioFileName, "../x"); }},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    gameSetup spoilt = setup;
    each.spoil(spoilt);
    EXPECT_FALSE(ReadSetupInfoMessage(*MakeSetupInfoMessage(spoilt)));
  }
  EXPECT_TRUE(IsHostCommandItem(105) && IsHostCommandItem(109) && IsHostCommandItem(126) && IsHostCommandItem(127));
  EXPECT_TRUE(IsHostCommandItem(203) && IsHostCommandItem(210));
  // The neighbours of the accepted items: 104 and 110 enclose 105 to 109, 125 and 128 enclose 126
  // and 127, and 202 and 211 enclose 203 to 210.
  for (int32_t item : {104, 110, 125, 128, 183, 185, 202, 211, -1}) EXPECT_FALSE(IsHostCommandItem(item)) << item;
  for (int32_t key : {0, 6, -1}) EXPECT_FALSE(IsSortKey(key));
  EXPECT_FALSE(ReadMapFileNameMessage(*MakeMapFileNameMessage(mapFileNameMessage{0, "a.qzm", {9}, 0})));
  // A table with one spoilt record is refused whole.
  playerSlotTable table;
  table.players[3] = sampleSlot();
  EXPECT_TRUE(ReadPlayerTableMessage(*MakePlayerTableMessage(table)));
  // Choice 40 from a record without that many heroes. The good record in players[3] does not save
  // the table.
  table.colours[5].heroIndex = 40;
  EXPECT_FALSE(ReadPlayerTableMessage(*MakePlayerTableMessage(table)));
}

// Runs each message past LobbyMessageRefusal together with a view of the lobby that receives it.
// The sender's id is in the message; the view tells who the host is, whether it is present,
// whether this machine hosts, whether a header request is open and which colour the sender has.
TEST(LobbyMessages, WhoMaySendWhat) {
  constexpr int32_t kHost = 0x10000, kClient = 0x20001, kOther = 0x30002;
  // Stamps the sender on a message and hands it back, so that a case can be written in one
  // expression. It takes ownership, and the pointer passed in is empty afterwards.
  auto from = [](netMessagePtr message, int32_t sender) {
    message->senderId = sender;
    return message;
  };
  const lobbySender client{kHost, true, false, false, -1};
  const lobbySender host{kHost, true, true, true, 3};
  struct Case {
    const char* what;
    netMessagePtr message;
    lobbySender view;
    bool refused;
  };
  std::vector<Case> cases;
  const int32_t hostOnly[] = {1000, 1023, 1024, 1025, 1026, 1027, 1028, 1030, 1031, 1032, 1036, 1039, 1041, 1043, 1045, 1046};
  // Each of these types is tried twice at a client with the same content, so only the sender can
  // make the difference. The payload is the type's length less the twenty header bytes, or four
  // bytes for a type that LobbyMessageLength gives as 0.
  for (int32_t type : hostOnly) {
    // Zeros are no player table a client takes (each record would choose
    // hero 0 of an empty list); an empty table is.
    netMessagePtr message = type == kLobbyPlayerTable
                                ? MakePlayerTableMessage(playerSlotTable{})
                                : MakeNetMessage(type, std::vector<uint8_t>(LobbyMessageLength(type) ? LobbyMessageLength(type) - 20 : 4));
    // The copy must be made before the next line moves the message away.
    netMessagePtr copy = std::make_unique<netMessage>(*message);
    cases.push_back({"host-only from a client", from(std::move(message), kClient), client, true});
    cases.push_back({"host-only from the host", from(std::move(copy), kHost), client, false});
  }
  cases.push_back({"host-only at the host", from(MakeLobbyWordMessage(kLobbyHostCommand, 105), kClient), host, true});
  cases.push_back({"1040 naming another", from(MakeNewPlayerMessage({kOther, "x", "1.2"}), kClient), host, true});
  cases.push_back({"1040 naming itself", from(MakeNewPlayerMessage({kClient, "x", "1.2"}), kClient), host, false});
  cases.push_back({"1038 while the host is there", from(MakeLobbyWordMessage(kLobbyNewHost, kClient), kClient), client, true});
  // Starts from the client's view and changes one flag, so the two 1038 cases for kClient differ
  // only in whether the host is present.
  lobbySender hostLeft = client;
  hostLeft.hostPresent = false;
  cases.push_back({"1038 once the host left", from(MakeLobbyWordMessage(kLobbyNewHost, kClient), kClient), hostLeft, false});
  cases.push_back({"1038 naming another", from(MakeLobbyWordMessage(kLobbyNewHost, kOther), kClient), hostLeft, true});
  lobbySender colourThree = host;
  colourThree.senderColour = 3;
  cases.push_back({"1037 for its own colour", from(MakeLobbyPairMessage(kLobbyBonus, 3, 1), kClient), colourThree, false});
  cases.push_back({"1044 for another colour", from(MakeLobbyPairMessage(kLobbyTown, 4, 1), kClient), colourThree, true});
  // The client's view has no colour for the sender, and the message is still taken: the host is
  // not bound to a colour of its own.
  cases.push_back({"1044 from the host for any", from(MakeLobbyPairMessage(kLobbyTown, 4, 1), kHost), client, false});
  lobbySender noColour = host;
  noColour.senderColour = -1;
  cases.push_back({"1035 without a colour", from(MakeLobbyWordMessage(kLobbyHeroStep, 1), kClient), noColour, true});
  cases.push_back({"1035 with a colour", from(MakeLobbyWordMessage(kLobbyHeroStep, 1), kClient), colourThree, false});
  lobbySender noRequest = host;
  noRequest.hasHeaderRequest = false;
  cases.push_back({"1029 without a request", from(MakeLobbyWordMessage(kLobbyHeaderRequest, 1), kClient), noRequest, true});
  cases.push_back({"1042 without a request", from(MakeLobbyEmptyMessage(kLobbyHeaderConfirm), kClient), noRequest, true});
  cases.push_back({"1042 with a request", from(MakeLobbyEmptyMessage(kLobbyHeaderConfirm), kClient), host, false});
  cases.push_back({"1042 at a client", from(MakeLobbyEmptyMessage(kLobbyHeaderConfirm), kOther), client, true});
  cases.push_back({"a ping from anyone", from(MakeLobbyWordMessage(kLobbyPing, 5), kOther), client, false});
  playerSlotTable table;
  // The table goes through the same limit as a single slot, where 3 is already refused, so 255 is
  // refused even when the host sends it.
  table.colours[5].handicap = 255;  // a loaded game's absent colour, as it is saved
  cases.push_back({"1039 with a handicap above 2", from(MakePlayerTableMessage(table), kHost), client, true});
  for (const Case& each : cases) {
    SCOPED_TRACE(std::string(each.what) + " " + std::to_string(each.message->type));
    // A null result means the message is accepted; any text is a refusal. The reason is not
    // compared here.
    EXPECT_EQ(LobbyMessageRefusal(*each.message, each.view) != nullptr, each.refused);
  }
}
