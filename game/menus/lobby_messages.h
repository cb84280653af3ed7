// The lobby's game messages (1023-1048, and the chat line, the drops and
// the transfer start as the lobby takes them): every payload field by
// field at its offset, little-endian, texts read to their first zero and
// never past their field. A reader answers nothing for a message of
// another length or with a value that would index outside a table; what
// a value means for the receiving window (a list index inside its list)
// is checked there. Who may send which message is LobbyMessageRefusal's.
#pragma once

#include "game/menus/player_slots.h"
#include "game/menus/scenario_list_entry.h"
#include "game/net/net_message.h"
#include "game/state/scenario_records.h"

#include <cstdint>
#include <optional>
#include <string>

enum : int32_t {
  kLobbyTransferStart = 1000,
  kLobbyChat = 1004,
  kLobbyPlayerDropped = 1014,
  kLobbyHostGone = 1015,
  kLobbyHeaderInfo = 1023,
  kLobbyHeaderInfoInit = 1024,
  kLobbyHeaderInfoEnd = 1025,
  kLobbySetupInfo = 1026,
  kLobbyScroll = 1027,
  kLobbyStartHeader = 1028,
  kLobbyHeaderRequest = 1029,
  kLobbyMapFileName = 1030,
  kLobbySortOrder = 1031,
  kLobbySizeFilter = 1032,
  kLobbyHeroStep = 1035,
  kLobbyHeroChoice = 1036,
  kLobbyBonus = 1037,
  kLobbyNewHost = 1038,
  kLobbyPlayerTable = 1039,
  kLobbyNewPlayer = 1040,
  kLobbyRequestConfirm = 1041,
  kLobbyHeaderConfirm = 1042,
  kLobbyHostCommand = 1043,
  kLobbyTown = 1044,
  kLobbyStart = 1045,
  kLobbyIncompatible = 1046,
  kLobbyPing = 1047,
  kLobbyPingAnswer = 1048,
  kLobbyFatal = 1076,
};

// This program's lobby version, and what a host's 1024 of another length
// counts as.
inline constexpr const char* kLobbyVersion = "1.2";
inline constexpr const char* kOldestLobbyVersion = "1.0";
// The most list entries a host's 1024 may announce (as many names as one
// folder scan takes).
inline constexpr int32_t kMaxLobbyListCount = 5000;
// Text fields.
inline constexpr size_t kLobbyVersionField = 20;
inline constexpr size_t kLobbyNameField = 24;
inline constexpr size_t kLobbyFileNameField = 60;
inline constexpr size_t kLobbyTextField = 80;

// The total length of a lobby message of the type, header included; 0 for
// a type of no fixed length (1000, 1004, 1076) or none of the lobby's.
uint32_t LobbyMessageLength(int32_t type);

// The first 316 bytes of a scenario header (everything before its texts):
// 0 format id, 4 flag byte, 5 difficulty, 6 colours that can be human, 7
// colours that must be, 8 colours present, 9 teams flag, 10 eight team
// bytes, 20 map size, 24 two levels, 28 eight 36-byte player entries.
inline constexpr size_t kMapHeaderHeadSize = 316;
bool ReadMapHeaderHead(ByteReader& reader, mapHeader& header);
void WriteMapHeaderHead(ByteWriter& writer, const mapHeader& header);

// 1023: a list entry at its index (1,452 bytes).
struct headerInfoMessage {
  int32_t index = 0;
  scenarioListEntry entry;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// 1024: the host's list count, load flag and version (48 bytes).
struct headerInfoInitMessage {
  int32_t count = 0;
  uint8_t loadMode = 0;
  std::string version = kLobbyVersion;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// 1026: the host's set-up block (456 bytes).
struct setupInfoMessage {
  gameSetup setup;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// 1028: the new game's header head and 8 bytes of nothing (344 bytes).
struct startHeaderMessage {
  mapHeader header;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// 1030: an entry by its file name, default towns and time (124 bytes).
struct mapFileNameMessage {
  int32_t index = 0;
  std::string fileName;
  int32_t towns[kPlayerCount] = {};
  int32_t modified = 0;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// 1039: the eight network records and the eight by colour (1,940 bytes).
struct playerTableMessage {
  playerSlot players[kPlayerCount];
  playerSlot colours[kPlayerCount];
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// 1040: a joining machine's id, name and version (68 bytes).
struct newPlayerMessage {
  int32_t netId = 0;
  std::string name;
  std::string version = kLobbyVersion;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// 1046: the host's version and its text for a refused version (120 bytes).
struct incompatibleVersionMessage {
  std::string version;
  std::string text;
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// Two words after the header (28 bytes): 1027 selected and top row, 1031
// sort key and descending flag, 1036 colour and hero choice, 1037 colour
// and bonus, 1044 colour and town.
struct lobbyPair {
  int32_t first = 0;
  int32_t second = 0;
};

netMessagePtr MakeHeaderInfoMessage(const headerInfoMessage& payload);
netMessagePtr MakeHeaderInfoInitMessage(const headerInfoInitMessage& payload);
netMessagePtr MakeSetupInfoMessage(const gameSetup& setup);
netMessagePtr MakeStartHeaderMessage(const mapHeader& header);
netMessagePtr MakeMapFileNameMessage(const mapFileNameMessage& payload);
netMessagePtr MakePlayerTableMessage(const playerSlotTable& table);
netMessagePtr MakeNewPlayerMessage(const newPlayerMessage& payload);
netMessagePtr MakeIncompatibleVersionMessage(const incompatibleVersionMessage& payload);
// The one-word messages (1029, 1032, 1035, 1038, 1043, 1047, 1048) and the
// pairs.
netMessagePtr MakeLobbyWordMessage(int32_t type, int32_t word);
netMessagePtr MakeLobbyPairMessage(int32_t type, int32_t first, int32_t second);
// The messages without payload (1025, 1041, 1042, 1045).
netMessagePtr MakeLobbyEmptyMessage(int32_t type);

// The readers: empty unless the message has its type's length and every
// value is inside its table.
std::optional<headerInfoMessage> ReadHeaderInfoMessage(const netMessage& message);
// Another length than 48 reads as the version "1.0" (count and flag as
// far as they came); a count below 0 or above kMaxLobbyListCount is
// refused.
std::optional<headerInfoInitMessage> ReadHeaderInfoInitMessage(const netMessage& message);
std::optional<gameSetup> ReadSetupInfoMessage(const netMessage& message);
std::optional<mapFileNameMessage> ReadMapFileNameMessage(const netMessage& message);
std::optional<playerTableMessage> ReadPlayerTableMessage(const netMessage& message);
std::optional<newPlayerMessage> ReadNewPlayerMessage(const netMessage& message);
std::optional<incompatibleVersionMessage> ReadIncompatibleVersionMessage(const netMessage& message);
std::optional<int32_t> ReadLobbyWordMessage(const netMessage& message);
std::optional<lobbyPair> ReadLobbyPairMessage(const netMessage& message);
// 1028: only its length is checked (its payload is never used).
bool IsStartHeaderMessage(const netMessage& message);

// The values the pairs and words carry, by message.
bool IsLobbyColour(int32_t colour);
bool IsSortKey(int32_t key);
bool IsBonus(int32_t bonus);
bool IsTownChoice(int32_t town);
bool IsHeroStep(int32_t direction);
// The item ids a host's 1043 may run: difficulty 105-109, list 126, set-up
// 127, handicap 203-210.
bool IsHostCommandItem(int32_t itemId);

// Whether this machine (version own, "1.2") takes a machine of the other
// version; case is ignored.
bool IsCompatibleVersion(const std::string& own, const std::string& other);

// The host's refused-version text with the own version in place of its
// first "%s" and the host's in place of the second; nothing else of it is
// a pattern.
std::string FormatIncompatibleVersionText(const std::string& text, const std::string& own, const std::string& host);

// What the receiving lobby knows of the sender of a message.
struct lobbySender {
  // The network id of the host as this machine knows it.
  int32_t hostId = 0;
  // The host's id is still in the session.
  bool hostPresent = true;
  // This machine hosts the lobby.
  bool thisIsHost = false;
  // The host keeps a header request of the sender.
  bool hasHeaderRequest = false;
  // The colour the sender's network record plays; -1 when none.
  int32_t senderColour = -1;
};
// Why the lobby refuses the message from its sender, or null when it may
// act on it: host-only messages from another machine, 1038 and 1040 naming
// someone else (1038 while the host is there), a client's 1035, 1037,
// 1044 for another colour, 1029 and 1042 from a machine without a header
// request, and any message of another length than its table's (1024
// aside).
const char* LobbyMessageRefusal(const netMessage& message, const lobbySender& sender);
