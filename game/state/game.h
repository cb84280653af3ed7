// The game-state object: everything a running game is, from the set-up
// chosen in the menus and the scenario header to the map, the eight
// players, the 128 heroes, the towns, the owned map objects, the calendar
// and the grail. One lives in gGame from start-up to exit; every subsystem
// reads and changes it there, addressing records by index.
#pragma once

#include "game/heroes/artifact_tables.h"
#include "game/heroes/hero_record.h"
#include "game/state/event_record.h"
#include "game/state/map_data.h"
#include "game/state/map_point.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/state/scenario_records.h"
#include "game/town/town_record.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;
struct scenarioReadContext;

inline constexpr int kSpellCount = 70;
inline constexpr uint8_t kHeroFree = 255;
inline constexpr uint8_t kHeroInTavern = 64;
inline constexpr uint8_t kHeroInPrison = 65;

class game {
 public:
  game();
  ~game();
  game(const game&) = delete;
  game& operator=(const game&) = delete;

  uint8_t spellUsed[kSpellCount] = {};
  uint8_t dailyNoticeShown = 0;
  std::vector<townSetup> townSetups;
  heroPlacement heroPlacements[hero::kIds];
  int16_t savedCounter = 0;
  campaignState campaign;
  uint8_t campaignEndByte = 0;
  char mapFileName[351] = {};
  uint8_t byteAfterMapName1 = 0;
  uint8_t byteAfterMapName2 = 0;
  uint8_t eliminated[kPlayerCount] = {};
  int16_t day = 0;    // of the week, 1-7
  int16_t week = 0;   // of the month, 1-4
  int16_t month = 0;  // from 1
  char shortTexts[kPlayerCount][4] = {};
  int32_t townMerchantArtifacts[7] = {};
  std::vector<merchantStock> merchantStocks;
  int16_t grailX = -1;
  int16_t grailY = -1;
  uint8_t grailLevel = 255;
  uint8_t grailRadius = 127;
  uint8_t grailBuried = 0;
  uint8_t grailAreaByte2 = 0;
  uint8_t grailAreaByte3 = 0;
  uint8_t tutorial = 0;
  gameSetup setup;
  mapHeader header;
  mapData map;
  player players[kPlayerCount];
  int32_t mapTavernHeroes[2] = {-1, -1};
  std::vector<town> towns;  // a town's index here is its id everywhere
  hero heroes[hero::kIds];
  uint8_t heroOwner[hero::kIds] = {};  // colour, 255 free, 64 tavern, 65 prison
  uint8_t artifactUsed[kArtifactCount] = {};
  uint8_t artifactAllowed[kArtifactCount] = {};
  uint8_t objectKindFlags[32] = {};
  uint8_t subtypeVisitBits[8] = {};
  int16_t revealMasks[3] = {256, 191, 64};
  uint8_t revealBuyers[3] = {};
  std::vector<signText> signTexts;
  std::vector<mine> mines;  // lighthouses too
  std::vector<dwelling> dwellings;
  std::vector<garrison> garrisons;
  std::vector<boat> boats;  // at most 64
  std::vector<skillSet> skillSets;
  std::vector<creatureBank> creatureBanks;
  uint8_t obeliskCount = 0;
  uint8_t obeliskVisits[kMaxObelisks] = {};
  char rumourText[301] = {};
  uint8_t rumourFlags[256] = {};
  std::vector<mapRumour> mapRumours;
  int32_t rumourValue = 0;
  std::vector<mapPoint> twoWayTeleports[3];
  std::vector<mapPoint> oneWayTeleportExits[3];
  std::vector<mapPoint> kind111Objects;
  std::vector<mapPoint> kind103Objects;
  std::vector<int32_t> kind103Pairs;
  std::vector<std::unique_ptr<type_event_record>> eventRecords;

  // An index above 7 is read as 0.
  bool IsHumanPlayer(int index) const;
  // False for an index above 7.
  bool IsLocalHumanPlayer(int index) const;
  // The player whose view this machine shows.
  int GetLocalPlayerIndex() const;
  player& GetLocalPlayer();
  // The highest index whose player is human; 0 when none is.
  int GetLastHumanPlayerIndex() const;
  bool AreLaterPlayersComputers(int index) const;
  // An index above 7 is read as 0.
  std::string GetPlayerName(int index);
  // The first colour with that network id; -1 when none.
  int32_t FindPlayerByNetId(int32_t id) const;
  mapData& GetMapData() { return map; }
  // A packed position near the grail, the same on every call.
  mapPoint GetGrailDigTarget() const;
  // Stores the days played and the final score of the won campaign
  // scenario and marks it won.
  void RecordCampaignScenarioResult();
  // Empties the players and the state before a new game is set up.
  void PrepareNewGame();
  // The boat in use that carries (aboard 1) or belongs to (aboard 0) the
  // hero; null when none.
  boat* FindBoatOfHero(int heroId, int aboard);
  // Refills the hero's army from its row of the hero table; with
  // oneCreature only its first creature, one of it.
  void GiveHeroStartingArmy(int heroId, int ignored, bool oneCreature);
  // Puts a new hero into slot 0 or 1 of a tavern pair (a player's or the
  // map's), for the town type of the player's set-up (-1 none).
  void FillTavernSlot(int32_t (&pair)[2], int slot, int townType);
  // A random artifact of a class in the mask that is not placed in the game
  // yet, marked placed; 0 when the classes hold none at all.
  int PickRandomArtifact(int classMask);
  // The mines with that owner and resource (100: lighthouses).
  int CountMinesOfType(int owner, int resource) const;
  // Day + 7 x week + 28 x month - 35: 1 on the first day.
  int DaysPlayed() const { return day + 7 * week + 28 * month - 35; }

  // Scenario maps (".qzm"), looked up as "maps/<name>" in the
  // installation's data folder, then in the preferences folder.
  //
  // Reads a whole scenario into this object, which is gGame (the map's
  // objects find their templates there): 0, or -1 with a line on
  // standard error naming the file and the cause. A name that is not a
  // plain file name fails like a missing file. chosenHeroes: the heroes the
  // human players chose in the set-up, one per colour (-1 none), or null.
  int LoadScenarioMap(const char* fileName, int32_t* chosenHeroes = nullptr);
  // The same from a scenario's decompressed bytes; the problem goes into
  // the context instead of standard error.
  int ReadScenarioMap(std::span<const uint8_t> bytes, scenarioReadContext& context);
  // Reads only the header into the given record, for the scenario list: 0,
  // or -1 when the file is missing (silently) or damaged (with a line on
  // standard error). openedPath, when given, receives the file read.
  int ReadScenarioHeader(mapHeader& target, const char* fileName, std::string* openedPath = nullptr);
  // The header in its file form into target. The victory and loss
  // conditions, the heroes the scenario holds back and the campaign's
  // carried heroes always go to this object, whatever the target. 0 or -1.
  int ReadScenarioHeaderFromStream(ByteReader& reader, mapHeader& target);
  // Applies the normal-victory rule of the header's victory condition and
  // answers the allow-normal-victory flag. Resolving the conditions against
  // the placed heroes and towns (resolve set) is not built yet.
  uint8_t ResolveScenarioConditions(bool resolve);

  // The index of the first boat record not in use, else of a new record
  // while there are fewer than 64; -1 when all 64 are in use.
  int AllocBoat();
  // A boat of the kind at the position for the owner (-1 none), put on the
  // map; the index, or -1 when no record is free. Announcing it to other
  // machines (noNetwork clear) is not built yet.
  int CreateBoat(int x, int y, int level, int owner, bool noNetwork, int boatKind);
  // Ownership, the map's pictures and the shroud, as the towns call them
  // (least forms in game/town/town_least_rules.cpp until their own rules
  // arrive).
  // The town (an index into towns) goes to the player (-1 none); nothing
  // when the owner stays.
  void SetTownOwner(int townIndex, int newOwner, bool quiet, bool testVictory);
  // The object at the cell takes the picture of its kind and subtype.
  void RefreshObjectTemplate(mapCell& cell);
  // Clears the shroud within the radius for the player's team.
  void RevealArea(int x, int y, int level, int playerIndex, int radius, bool noRecord);

  // A free hero (owner byte 255) of one of the town type's two classes, 2t
  // and 2t + 1 (0 and 1 for types outside 0-7), chosen uniformly; -1 when
  // none is free. In a campaign game a carried number n >= 1 takes the
  // campaign's n-th carried hero first, when it is free or in a tavern.
  int PickHeroForTownType(int townType, int playerIndex, int carriedNumber);

  // Saved-game blocks, each record through its own codec: a read is false
  // at the first record that fails; a write that cannot be made fails the
  // writer.
  bool ReadPlayers(ByteReader& reader);
  void WritePlayers(ByteWriter& writer) const;
  // The town count as one byte, then each town; reading resizes the town
  // array to the count first.
  bool ReadTowns(ByteReader& reader);
  void WriteTowns(ByteWriter& writer) const;
  // The 128 heroes in id order.
  bool ReadHeroes(ByteReader& reader);
  void WriteHeroes(ByteWriter& writer) const;
};

// The one game object; null until start-up creates it.
extern game* gGame;

// A campaign scenario is played.
extern bool gIsCampaignGame;

// A network game runs, or a hot-seat game is played.
bool IsMultiplayerGame();

// After anything that can decide the game: kind 0 tests whether it is
// over, 1 forces a win, 2 a loss.
void CheckGameOver(int kind);
