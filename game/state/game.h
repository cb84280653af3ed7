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
struct transferStartMessage;

inline constexpr int kSpellCount = 70;
inline constexpr uint8_t kHeroFree = 255;
inline constexpr uint8_t kHeroInTavern = 64;
inline constexpr uint8_t kHeroInPrison = 65;

// How game::SaveGame writes a saved game (every flag off: the name as
// given, the map's hero put back first, stored, into "games/").
struct saveOptions {
  // The name cut at its first "." and given the game's extension.
  bool appendExtension = false;
  // The adventure map's current hero is already on the map.
  bool heroPlaced = false;
  // Written compressed at level 6 rather than stored.
  bool compress = false;
  // Into "data/" rather than "games/".
  bool toDataFolder = false;
};

// How game::SendSavedGame sends a saved game.
struct sendOptions {
  // The sender has lost the game (told in the start message).
  bool eliminated = false;
  // During a game: the difference to the last game sent, when there is one.
  bool inGame = false;
  // The file becomes the base of the next transfer ("orig.dat").
  bool keepBase = false;
};

class game {
 public:
  game();
  ~game();
  game(const game&) = delete;
  game& operator=(const game&) = delete;

  uint8_t spellUsed[kSpellCount] = {};
  // Set once the town screen has said that the visiting hero's grail
  // structure cannot stand in that town; cleared each new day, and not
  // saved, so the notice shows at most once a day.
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
  // A chat line took a chat command in this game (the adventure map tells
  // the player once a run).
  uint8_t chatCommandUsed = 0;
  gameSetup setup;
  mapHeader header;
  mapData map;
  player players[kPlayerCount];
  int32_t mapTavernHeroes[2] = {-1, -1};
  std::vector<town> towns;  // a town's index here is its id everywhere
  hero heroes[hero::kIds];
  uint8_t heroOwner[hero::kIds] = {};  // colour, 255 free, 64 tavern, 65 prison
  // Artifacts random draws may not take: drawn or on the map already (A),
  // and those the scenario keeps out of every draw (B). Neither is saved.
  uint8_t artifactUsed[kArtifactCount] = {};
  uint8_t artifactExcluded[kArtifactCount] = {};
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
  // The paired exits (kObjectPairedExit) in map order, and each one's
  // partner: an index of that list, -1 for none.
  std::vector<mapPoint> pairedExits;
  std::vector<int32_t> pairedExitPartners;
  std::vector<std::unique_ptr<type_event_record>> eventRecords;

  // An index above 7 is read as 0.
  bool IsHumanPlayer(int index) const;
  // False for an index above 7.
  bool IsLocalHumanPlayer(int index) const;
  // The player whose view this machine shows.
  int GetLocalPlayerIndex() const;
  player& GetLocalPlayer();
  // The local player's selected hero; null when none.
  hero* GetLocalHero();
  // Makes the player at the index (0-7) the current one: sets
  // gTurn.currentPlayerIndex, gTurn.currentPlayer and gTurn.currentPlayerBit together.
  void SetCurrentPlayer(int index);
  // The current player's selected hero; -1 when none (or no current player).
  int GetCurrentHeroIndex() const;
  // That hero's record; null when none.
  hero* GetCurrentHero();
  // The highest index whose player is human; 0 when none is.
  int GetLastHumanPlayerIndex() const;
  bool AreLaterPlayersComputers(int index) const;
  // A human plays on the player's team (a player without a team is a team
  // of its own); false for an index outside 0-7.
  bool IsHumanOnTeamOf(int playerIndex) const;
  // Both are players on one team (equal team numbers of 0 or more); a
  // player without a team is allied only with itself.
  bool AreAllies(int a, int b) const;
  // An index above 7 is read as 0.
  std::string GetPlayerName(int index);
  // The first colour with that network id; -1 when none.
  int32_t FindPlayerByNetId(int32_t id) const;
  mapData& GetMapData() { return map; }
  // A packed position near the grail, the same on every call; asking
  // leaves the shared random sequence as it was.
  mapPoint GetGrailDigTarget() const;
  // Stores the days played and the final score of the won campaign
  // scenario and marks it won.
  void RecordCampaignScenarioResult();
  // Empties the players and the state before a new game is set up.
  void PrepareNewGame();
  // Day + 7 x week + 28 x month - 35: 1 on the first day.
  int DaysPlayed() const { return day + 7 * week + 28 * month - 35; }
  // Deletes every recorded event, newest first.
  void ClearEventRecords();
  // As the player's turn starts: drops every record from the oldest up to
  // the end of the player's first run of records (event_list.cpp).
  void DropEventRecordsOfPlayer(int playerIndex);
  // Whether a record belongs to a player other than the current one.
  bool HasOtherPlayersEvents() const;

  // Scenario maps (".qzm"), looked up as "maps/<name>" in the
  // installation's data folder, then in the preferences folder.
  //
  // Reads a whole scenario into this object, which is gGame (the map's
  // objects find their templates there): 0, or -1 with a line on
  // standard error naming the file and the cause (also into problem, when
  // given). A name that is not a plain file name fails like a missing
  // file. chosenHeroes: the heroes the human players chose in the set-up,
  // one per colour (-1 none), or null.
  int LoadScenarioMap(const char* fileName, int32_t* chosenHeroes = nullptr, std::string* problem = nullptr);
  // The same from a scenario's decompressed bytes; the problem goes into
  // the context instead of standard error.
  int ReadScenarioMap(std::span<const uint8_t> bytes, scenarioReadContext& context);
  // Reads only the header into the given record, for the scenario list: 0,
  // or -1 when the file is missing (silently) or damaged (with a line on
  // standard error). openedPath, when given, receives the file read,
  // problem why a damaged one cannot be used, and modified the time the
  // file read was last changed (seconds; left alone when none was opened).
  int ReadScenarioHeader(mapHeader& target, const char* fileName, std::string* openedPath = nullptr,
                         std::string* problem = nullptr, int64_t* modified = nullptr);
  // The header in its file form into target. The victory and loss
  // conditions, the heroes the scenario holds back and the campaign's
  // carried heroes always go to this object, whatever the target. 0, or
  // -1 with the cause in problem (when given): a short header, or a map
  // size that is none of the four.
  int ReadScenarioHeaderFromStream(ByteReader& reader, mapHeader& target, std::string* problem = nullptr);

  // --- A new game from a scenario (new_game.cpp) ---

  // Turns the scenario and the set-up choices (setup, gStartingBonusChoice,
  // the chosen heroes: one per colour, -1 none, or null) into a game ready
  // for its first turn: the map loaded and resolved, towns built, heroes
  // placed, taverns filled, resources and bonuses given, the conditions
  // resolved, day 1. False, with the reason in problem (when given) and no
  // game started, when the scenario cannot be loaded.
  bool SetupNewGame(const char* fileName, int32_t* chosenHeroes, std::string* problem = nullptr);
  // The lowest colour whose player is human becomes the current player
  // (and the turn's in a network game); the view is this machine's player.
  void SelectFirstHumanPlayer();
  // Applies the normal-victory rule of the header's victory condition and,
  // with resolve, fits the victory and loss conditions to the heroes and
  // towns of the new game and its human teams (a condition that cannot
  // apply becomes 255). Answers the allow-normal-victory flag.
  uint8_t ResolveScenarioConditions(bool resolve);
  // Every hero's experience, starting army, movement, own random byte and
  // level-up counters for a new game.
  void PrepareHeroesForNewGame();
  // Artifacts that may not be drawn: the scenario's excluded ones (and a
  // campaign scenario's two), and those already lying on the map.
  void PrepareArtifactFlags();
  // Each paired exit is paired with the nearest unpaired one on the other
  // level.
  void PairExits();
  // Buries the grail: where the scenario put it, within its radius, or
  // (with obelisks and no grail) around the middle of the map.
  void PlaceGrail();
  // A hero for each player whose main town has none yet.
  void PlaceMainTownHeroes();

  // --- Random draws, map pictures and the shroud (random_objects.cpp,
  // map_reveal.cpp) ---

  // A random artifact of a class in the mask that may be drawn (flag A
  // clear), marked drawn; the classes' flags start again from the
  // scenario's exclusions once all are drawn; 0 when the classes hold no
  // artifact the scenario allows.
  int PickRandomArtifact(int classMask);
  // A random spell 0-69 of the level that belongs to a school and has not
  // been drawn, marked drawn (all of the level are freed again once all are
  // drawn); -1 when the level has no such spell.
  int PickRandomSpell(int level);
  // Refills the hero's army from its row of the hero table: the first
  // creature, then by chance the second (a war machine comes as its
  // artifact) and the third; with oneCreature only one of the first.
  void GiveHeroStartingArmy(int heroId, int ignored, bool oneCreature);
  // Random artifacts, monsters and resources of the whole map become
  // concrete objects.
  void ResolveRandomObjects();
  // The object at the entrance cell gets a template of its own whose
  // picture matches its kind and subtype now (a town's its fort).
  void RefreshObjectTemplate(mapCell& cell);
  // A new monster (kind 54 or 71) or dug hole (124) at the position with
  // the value; other kinds add a template and nothing else.
  void AddMapObject(int x, int y, int level, int kind, int subtype, uint32_t value);
  // The radii an owner sees around what it takes: a town (one with a
  // library further), any other object.
  static constexpr int kTownReveal = 5;
  static constexpr int kLibraryReveal = 20;
  static constexpr int kObjectReveal = 3;
  // Clears the shroud within the radius for the player's team. Nothing for
  // a player outside 0-7.
  void RevealArea(int x, int y, int level, int playerIndex, int radius, bool noRecord);
  // Every cell whose terrain is in the mask becomes seen by the player's
  // team.
  void RevealTerrainForPlayer(int playerIndex, uint32_t terrainMask);
  // The guarded bit of every cell's shroud word: set next to a monster.
  void MarkMonsterGuardedCells();
  // The seven artifacts the towns' merchants offer this month.
  void DrawMerchantArtifacts();
  // The weekly growth of the garrisons of towns without an owner, and one
  // growth step of one town (game/town/neutral_growth.cpp).
  void GrowNeutralTownGarrisons();
  void AddNeutralTownRecruits(int townIndex);

  // --- Objects, towns and heroes at game start (map_object_init.cpp,
  // scenario_placement.cpp) ---

  // Gives every map object its starting contents, kind by kind.
  void InitMapObjects();
  // The town array from the map's town objects: random towns get a type,
  // every town a name, then its set-up.
  void BuildTownsFromScenario();
  // The scenario's placed heroes join their owners on the map.
  void PlaceScenarioHeroes();

  // --- Taverns and rumours (taverns.cpp, rumours.cpp) ---

  // Heroes offered in a pair of tavern slots go free, but those kept for
  // one more week.
  void ReleaseTavernHeroes(int32_t (&pair)[2]);
  // The lowest free hero of the class; -1 when none is free.
  int FindFreeHeroOfClass(int heroClass) const;
  // A free hero for a tavern of the town type (-1: any class alike), not
  // of the excluded class while others are free; -1 when none is free.
  int PickTavernHero(int townType, int excludedClass, bool nativeOnly);
  // Both empty slots of the pair get a hero with its full army.
  void FillTavernSlots(int32_t (&pair)[2], int townType);
  // Puts a new hero into slot 0 or 1 of a tavern pair (a player's or the
  // map's), for the town type of the player's set-up (-1 none); the slot
  // stays empty when no hero is free.
  void FillTavernSlot(int32_t (&pair)[2], int slot, int townType);
  // The weekly refresh of every tavern.
  void RefreshTaverns();
  // This week's rumour: a general one, one of the scenario's, or news of
  // the leading player or the grail.
  void PickGeneralRumour();
  void PickMapRumour();
  void ChooseSpecialRumour();
  void ChooseWeeklyRumour();

  // --- Owned map objects (ownership.cpp) ---

  // The town (an index into towns) goes to the player (-1 none); nothing
  // when the owner stays. Quiet changes only the lists and the owner; else
  // the claim is recorded (not while a game is set up), the defenders are
  // emptied, the new owner's team sees around it and, with testVictory,
  // the capture victory is tested.
  void SetTownOwner(int townIndex, int newOwner, bool quiet, bool testVictory);
  // Mode 0 map loading, 1 a visit (recorded), 2 a network message, 3 a
  // replayed event; any but 0 tests the all-mines victory.
  void SetMineOwner(int mineIndex, int newOwner, int mode);
  // A dwelling of a town's creatures is announced, revealed around and
  // tested for the all-dwellings victory; any other changes owner quietly.
  void SetDwellingOwner(int dwellingIndex, int newOwner);
  void SetGarrisonOwner(int garrisonIndex, int newOwner);
  // The shipyard at the packed position (its entrance) goes to the player.
  void SetShipyardOwner(mapPoint position, int newOwner);
  // The index of the first boat record not in use, else of a new record
  // while there are fewer than 64; -1 when all 64 are in use.
  int AllocBoat();
  // A boat of the kind at the position for the owner (-1 none), put on the
  // map and, unless noNetwork, announced to the other players and
  // recorded; the index, or -1 when no record is free.
  int CreateBoat(int x, int y, int level, int owner, bool noNetwork, int boatKind);
  // The boat in use that carries (aboard 1) or belongs to (aboard 0) the
  // hero; null when none.
  boat* FindBoatOfHero(int heroId, int aboard);
  // Boat records in use.
  int CountBoats() const;
  // The first town, mine or dwelling at the position; -1 when none.
  int FindTownAt(int x, int y, int level) const;
  int FindMineAt(int x, int y, int level) const;
  int FindDwellingAt(int x, int y, int level) const;
  // The first of the 128 heroes whose position is the packed one, placed
  // or not; -1 when none.
  int FindHeroAt(mapPoint position) const;
  // The mines with that owner and resource (100: lighthouses).
  int CountMinesOfType(int owner, int resource) const;
  // Puzzle pieces (of 48) the player's obelisk visits uncover; unless
  // countOnly, gPuzzlePieces gets which ones, the same for the same count.
  int GetPuzzlePieces(int playerIndex, bool countOnly);

  // --- Turns and the calendar (turn_flow.cpp, turn_display.cpp,
  // calendar.cpp, income.cpp, timed_events.cpp) ---

  // Ends the current player's turn (its victory tests first) and starts
  // the next player's: every living human in colour order, then every
  // living computer player, then a new day.
  void EndPlayerTurn();
  // The turn goes on from `from`, a human's turn that ends without its end
  // running here (no victory tests, count, autosave or timer reset): the
  // next player in the day after it begins as after EndPlayerTurn. A
  // dropped player's turn taken over by a machine whose own turn is over.
  void PassTurnOn(int from);
  // What a turn starts with: a computer player's events; a local human's
  // time limit, events, selection, town-loss notice and the new week's or
  // month's announcement.
  void StartPlayerTurn();
  // The next player after `from` still in the game whose human flag is
  // `human`; past colour 7 the humans give way to the computers, and the
  // computers to a new day and the humans again. -1 once the game is over
  // (with nobody left in it the game is lost here).
  int FindNextPlayer(int from, bool human);
  // Called when a computer player ends its turn and by the town screen.
  void OnComputerTurnEnd();
  // The new day (with, when due, the new week and month) at the end of a
  // round.
  void NewDay();
  void NewWeek();
  void NewMonth();
  // Every living player's daily income, resource by resource.
  void ComputeDailyIncome();
  // The player's daily gold; the flag goes to the towns' gold income.
  int GetGoldIncome(int playerIndex, bool townFlag);
  // Towns of type 5 with building 22 take a creature of a dwelling their
  // owner holds.
  void PickTypeFiveTownCreatures();
  // Reveals around every owned hero, town, mine, dwelling, garrison and
  // shipyard for its owner's team.
  void RevealAroundOwnedObjects();
  // The area within the radius is seen only by the player's team (by
  // nobody for a player outside 0-7), recorded for the other players.
  void HideAreaFromOtherTeams(int x, int y, int level, int playerIndex, int radius);
  // The scenario's events for the current player today.
  void RunTimedEvents();
  void RunTownEvents();
  // The event's resources for the current player (never below 0), shown
  // to a local human with its message.
  void ApplyEvent(const timedEvent& event);
  // A random exit of a teleporting object: a one-way exit of the subtype,
  // another two-way teleport of the subtype or kind-111 object than the
  // entrance (by value word); an exit a hero of the current player's team
  // stands on is none. False, with the position unchanged, when there is
  // none.
  bool FindOneWayTeleportExit(int subtype, mapPoint* exit);
  bool FindTwoWayTeleportExit(int subtype, uint32_t entranceValue, mapPoint* exit);
  bool FindKind111Exit(uint32_t entranceValue, mapPoint* exit);
  // The partner of the paired exit on the cell; x 255 (y 255, level
  // 15) when it has none.
  mapPoint FindPairedExit(const mapCell& cell) const;
  // The player's towns with a tavern (building 5, or 22 in a town of type
  // 0).
  int CountTownsWithBuilding5(int playerIndex) const;

  // The hero is one the campaign carries into the scenario being played.
  bool IsCarriedCampaignHero(int heroId) const;
  // A free hero (owner byte 255) of one of the town type's two classes, 2t
  // and 2t + 1 (0 and 1 for types outside 0-7), chosen uniformly; -1 when
  // none is free. In a campaign game a carried number n >= 1 takes the
  // campaign's n-th carried hero first, when it is free or in a tavern.
  int PickHeroForTownType(int townType, int playerIndex, int carriedNumber);

  // --- Saved games (saved_game.cpp, saved_game_blocks.cpp,
  // save_load.cpp; the format's constants and globals in saved_game.h) ---

  // Saves the game as "<preferences>/games/<name>" ("data/" with
  // toDataFolder): the name as given, or with appendExtension cut at its
  // first "." and given the game's extension (".cgm" in a campaign, ".tgm"
  // in the tutorial, else ".gm" and gNetPlayerCount). Unless heroPlaced,
  // the adventure map first puts its current hero back on the map. A save
  // into "games/" under a name other than the two automatic ones becomes
  // the game's map file name. The file is written compressed at level 6,
  // or stored, through a temporary file that replaces the old one only
  // once complete. A name that is not a plain file name, a game the file
  // cannot hold, or a failed write shows general text 10 with the name and
  // answers false; the old file is kept.
  bool SaveGame(const char* name, const saveOptions& options);
  // The file name SaveGame writes for the name and flag.
  std::string SavedGameFileName(const char* name, bool appendExtension) const;
  // Resets the state (ResetState); with resetOnly that is all and the
  // answer is false. Otherwise reads "<preferences>/games/<name>" (or
  // "data/" for a name beginning with "RMT" in any case) into a scratch
  // game and takes it over only once the whole file was read: then the
  // game, its shroud and the turn values are the file's, gGameEnd.over is
  // 0, and the answer is true. A failed load leaves the game, its shroud
  // and the turn values as they were and gives the reason in problem.
  bool LoadGame(const char* name, bool resetOnly, std::string* problem = nullptr);
  // LoadGame's reading and taking over, on a file's decompressed bytes.
  // The file is read into scratch, a new game object that is made new
  // again in place after the load (a caller that loads many streams keeps
  // one for them all), or into a game object of its own when scratch is
  // null, this game or the one in play.
  bool LoadGameFromBytes(std::span<const uint8_t> bytes, std::string* problem = nullptr, game* scratch = nullptr);
  // The date and current player of a saved game's decompressed bytes, read
  // aside: this game, the one in play and the globals stay as they were.
  // False, with the reason in problem, when the bytes are no saved game.
  struct savedTurn {
    int day = 0;
    int week = 0;
    int month = 0;
    int currentPlayer = -1;
  };
  bool ReadTurnOfSavedGame(std::span<const uint8_t> bytes, savedTurn& turn, std::string* problem = nullptr);
  // Becomes the game another object loaded (LoadGame) while this one was
  // still in play, and the game in play (gGame).
  void TakeOverLoadedGame(game&& loaded);
  // Empties the state for a new game or a load: the calendar 1/1/1, no
  // grail, every hero free and set up afresh from the tables, no eliminated
  // player, the map file name the default game name (general text 12), and
  // the globals of the game that went before (gGameEnd.allyVictory, the
  // week's special, the set-up windows' slot table, the adventure map's
  // lifted hero and selection).
  void ResetState();
  // ResetState for a game that has done nothing since its last reset but
  // read scenario headers (ReadScenarioHeader), as the scan for the list
  // of maps does: of what a reset sets, a header read changes only the
  // hero owners, which are freed again, and each hero's rolls are made as
  // its setting up makes them, so that the game and the shared random
  // sequence end as ResetState leaves them, at a fraction of its work.
  void ResetAfterScenarioHeaders();

  // The whole game in the saved-game format, version 17, in a campaign
  // game after the campaign's carry-over: 0, or -1 when the game cannot be
  // held by the file (the writer failed).
  int WriteSavedGame(ByteWriter& writer);
  // The head of a saved game (signature, version 16 or 17, the scenario
  // header, the set-up record, the campaign flag and state, the map file
  // name, the saved counter, the eliminated and human flags and the current
  // player) into this game, gIsCampaignGame, gSavedGameHumanFlags and
  // gTurn.currentPlayerIndex, all only once the whole head was read: 0, or -1
  // with the reason in problem. Without a reader it reads the saved game
  // the set-up record names in "<preferences>/games/" and keeps that name
  // in the set-up record.
  int ReadSavedGameHeader(ByteReader& reader, std::string* problem = nullptr);
  int ReadSavedGameHeader(std::string* problem = nullptr);
  void WriteSavedGameHeader(ByteWriter& writer);
  // The rows of the saved game that belong to no block of their own, each
  // read as ReadSavedGame reads it in its place (0, or -1 with the reason
  // in problem) and written as WriteSavedGame writes it. Players: the eight
  // records, refused when a player's heroes up to its count name no hero.
  // Values: the tavern heroes and hero owners, the grail, the calendar and
  // the short texts, the merchants' artifacts and flags, then the shroud
  // for the header's map size. Lists: the position and pair lists, the
  // skill sets, the creature banks and the recorded events.
  int ReadSavedPlayers(ByteReader& reader, std::string* problem = nullptr);
  int ReadSavedGameValues(ByteReader& reader, std::string* problem = nullptr);
  void WriteSavedGameValues(ByteWriter& writer);
  int ReadSavedGameLists(ByteReader& reader, std::string* problem = nullptr);
  void WriteSavedGameLists(ByteWriter& writer) const;
  // The whole saved game into this game (the head as above), then the
  // derived state: the current player's globals, RebuildAfterLoad, the
  // guarded cells and the computer player's survey. 0, or -1 with the
  // reason in problem; after a failure the game is partly overwritten
  // (LoadGame reads into a scratch game instead).
  int ReadSavedGame(ByteReader& reader, std::string* problem = nullptr);
  // Heroes and boats on the map are lifted off and put back, and every
  // owned shipyard's entrance goes into its owner's list again.
  void RebuildAfterLoad();
  // The campaign's carry-over as a campaign game is saved: once the
  // current scenario is won, the best of the local player's heroes go into
  // the scenario's carry-over block, and the first of its key artifacts
  // the current player's heroes hold is kept.
  void CarryCampaignHeroesOver();

  // The saved game's blocks (saved_game_blocks.cpp); each reader is false
  // (the reader failed) at a short block or a value outside its table, and
  // each writer fails the writer for a block its count cannot say.
  void WriteRumours(ByteWriter& writer) const;
  bool ReadRumours(ByteReader& reader);
  void WriteMerchantStocks(ByteWriter& writer) const;
  bool ReadMerchantStocks(ByteReader& reader);
  void WriteSetupRecord(ByteWriter& writer) const;
  bool ReadSetupRecord(ByteReader& reader);
  // Positions must be cells of the map.
  void WritePositionList(ByteWriter& writer, const std::vector<mapPoint>& positions) const;
  bool ReadPositionList(ByteReader& reader, std::vector<mapPoint>& positions) const;
  // The paired exits' partners: -1 or an index of the exits' list read
  // before.
  void WritePairIndexList(ByteWriter& writer) const;
  bool ReadPairIndexList(ByteReader& reader);
  void WriteSkillSetList(ByteWriter& writer) const;
  bool ReadSkillSetList(ByteReader& reader);
  void WriteCreatureBankList(ByteWriter& writer) const;
  bool ReadCreatureBankList(ByteReader& reader);
  void WriteEventRecords(ByteWriter& writer) const;
  bool ReadEventRecords(ByteReader& reader);
  // Sends the saved game to a colour's player (127: every other player):
  // whole, or during a game as the difference to the last one sent. True
  // when every receiver took it.
  // The base of the next transfer ("orig.dat") becomes this file with
  // keepBase; inGame sends the difference to the base when there is one.
  bool SendSavedGame(int targetColour, const sendOptions& options);
  // Takes the transfer the start message (1000) announced from the sender
  // and writes the game (rebuilt on "orig.dat" when it came as a delta)
  // under the received-game name in "data/", keeping it as the base when
  // the sender did. False when it did not arrive: the player gave up (in a
  // game the network game ends; in the lobby the sender is dropped), the
  // host ended the game, the sender left, or it did not rebuild.
  bool ReceiveSavedGame(const transferStartMessage& start, int senderColour, bool inGame);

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
  // One of them into its slot: a record of another id is refused and the
  // slot left as it was.
  bool ReadHero(ByteReader& reader, int id);
  void WriteHeroes(ByteWriter& writer) const;
  // The owned-object blocks (owned_object_blocks.cpp): a count byte (the
  // dwellings a 16-bit count), then each record; reading resizes the array
  // to the count first. A reader refuses a record whose values would index
  // outside a table; a writer fails on more records than the count holds.
  bool ReadSignTexts(ByteReader& reader);
  void WriteSignTexts(ByteWriter& writer) const;
  bool ReadMines(ByteReader& reader);
  void WriteMines(ByteWriter& writer) const;
  bool ReadDwellingList(ByteReader& reader);
  void WriteDwellingList(ByteWriter& writer) const;
  bool ReadGarrisons(ByteReader& reader);
  void WriteGarrisons(ByteWriter& writer) const;
  bool ReadBoats(ByteReader& reader);
  void WriteBoats(ByteWriter& writer) const;
  // The obelisk count (at most 48) and the 48 visit bytes.
  bool ReadObelisks(ByteReader& reader);
  void WriteObelisks(ByteWriter& writer) const;

 private:
  // Taking over a scratch game that a load has read whole.
  game& operator=(game&&) = default;
  // Rows 14-55 of a saved game, after its head; the map's templates share
  // the sprites spritesOf holds under the same names (mapData::Read).
  int readSavedGameBody(ByteReader& reader, std::string* problem, const mapData* spritesOf = nullptr);
  // The state after a load: the current player's globals and the rest of
  // what ReadSavedGame says.
  void finishLoad();
  // The next player's turn begins: the hand-over to the machine whose
  // turn it is (or, when its player dropped out meanwhile, to the next
  // one), the computer's turn shown, a local human's controls and timer.
  void beginTurnAfter(int next);
  // The game object's part of ResetState, and the globals' part. Without
  // wholeHeroes, the heroes are set up only as far as a saved game's hero
  // records leave them alone (hero::InitUnsaved), for a load.
  void resetObjectState(bool wholeHeroes = true);
  static void resetGlobalState();
  // RebuildAfterLoad over the cells the map's read noted (all the cells
  // when it noted none), and with monsters the indices into the map's
  // cells of the monster entrances as MarkMonsterGuardedCells finds them
  // after it, noted on the same pass.
  void rebuildAfterLoad(std::vector<uint32_t>* monsters);
  // MarkMonsterGuardedCells for the monster entrances given.
  void markGuardedAround(const std::vector<uint32_t>& monsters);
  // What a load keeps of the running game: the members the file does not
  // hold (and the header's and campaign's values the file leaves alone).
  void keepUnsavedMembersOf(const game& running);
};

// The one game object; null until start-up creates it.
extern game* gGame;

// A campaign scenario is played.
extern bool gIsCampaignGame;
// Set while SetupNewGame runs: claims are not recorded and no game ends.
extern bool gSettingUpNewGame;
// The starting bonus each colour chose in the set-up: 0 artifact, 1 gold,
// 2 resources, 3 random.
extern uint8_t gStartingBonusChoice[kPlayerCount];
// The puzzle pieces GetPuzzlePieces last uncovered, bit n for piece n.
extern uint64_t gPuzzlePieces;

// A network game runs, or a hot-seat game is played.
bool IsMultiplayerGame();

// After anything that can decide the game: kind 0 tests whether it is
// over, 1 forces a win, 2 a loss.
void CheckGameOver(int kind);
