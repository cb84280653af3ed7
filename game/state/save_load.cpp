// Saving and loading games as files of the player's "games/" folder (or
// "data/" for the copies network play exchanges): the names and
// extensions, the gzip file written whole through a temporary file, the
// load that reads into a scratch game and takes it over only once the
// whole file was read, and the reset of the state before a load or a new
// game.
#include "game/heroes/hero_record.h"
#include "game/net/net_globals.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/calendar.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/saved_game.h"
#include "game/state/game_events.h"
#include "game/state/turn_state.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"
#include "zanthe/byte_io.h"
#include "zanthe/compression.h"
#include "zanthe/file_io.h"
#include "zanthe/no_case.h"
#include "zanthe/zanthe.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

uint8_t gSetupSlotTable[32] = {};

namespace {

constexpr int kTextDefaultGameName = 12;
constexpr int kTextOtherAutoSaveName = 109;
constexpr size_t kAutoSaveNameCompared = 8;
constexpr int kStoredLevel = 0;
constexpr int kCompressedLevel = 6;

void setText(char* field, size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// The two names of automatic saves, compared on their first 8 characters.
bool isAutomaticSaveName(const std::string& fileName) {
  const std::string_view head = std::string_view(fileName).substr(0, kAutoSaveNameCompared);
  for (int text : {kTextAutoSaveName, kTextOtherAutoSaveName}) {
    const std::string automatic = GeneralTextOrEmpty(text);
    if (EqualsNoCase(head, std::string_view(automatic).substr(0, kAutoSaveNameCompared))) return true;
  }
  return false;
}

// The player is told the name and, when the system refused to write, the
// folder and the system's reason (a full disk, a folder taken away).
void reportSaveFailure(const std::string& name, const std::string& why = {}) {
  std::string text = FormatString(GeneralTextOrEmpty(kTextCannotOpen).c_str(), name.c_str());
  if (!why.empty()) text += "\n\n" + why;
  ShowRequester(text.c_str(), kRequesterOk);
}

// "<folder>: <the system's reason>" of a failed write's error.
std::string writeFailure(const std::string& folder, const std::string& error) {
  const size_t colon = error.rfind(": ");
  return folder + ": " + (colon == std::string::npos ? error : error.substr(colon + 2));
}

std::string savedGamePath(const char* folder, const std::string& fileName) {
  return std::string(zanthe_getprefpath()) + "/" + folder + fileName;
}

// The folder a save goes to, made for its user alone when it is missing
// (start-up makes it, but the player may have removed it since). Making a
// folder that is there already fails harmlessly.
void makeSaveFolder(const char* folder) {
  const std::string preferences = zanthe_getprefpath();
  mkdir(preferences.c_str(), 0700);
  mkdir((preferences + "/" + folder).c_str(), 0700);
}

// The globals a load reads into, kept aside while the file is read so that
// a file that fails leaves them (and the running game's shroud) as they
// were.
class globalsOfRunningGame {
 public:
  globalsOfRunningGame()
      : game_(gGame),
        mapWidth_(gMapWidth),
        mapHeight_(gMapHeight),
        dimensionsSet_(gMapDimensionsSet),
        currentPlayerIndex_(gTurn.currentPlayerIndex),
        campaign_(gIsCampaignGame) {
    // The load reads into the room the table kept aside last time had.
    shroud_.swap(spareShroud());
    shroud_.clear();
    SwapShroudTable(shroud_);
    std::copy(std::begin(gSavedGameHumanFlags), std::end(gSavedGameHumanFlags), humanFlags_);
  }
  ~globalsOfRunningGame() { spareShroud().swap(shroud_); }
  globalsOfRunningGame(const globalsOfRunningGame&) = delete;
  globalsOfRunningGame& operator=(const globalsOfRunningGame&) = delete;
  game* Game() const { return game_; }
  void Restore() {
    gGame = game_;
    SwapShroudTable(shroud_);
    gMapWidth = mapWidth_;
    gMapHeight = mapHeight_;
    gMapDimensionsSet = dimensionsSet_;
    // The path finder may have dropped its arrays for the file's size.
    GameEvents().FreePathFinderArrays();
    gTurn.currentPlayerIndex = currentPlayerIndex_;
    gIsCampaignGame = campaign_;
    std::copy(std::begin(humanFlags_), std::end(humanFlags_), gSavedGameHumanFlags);
  }

 private:
  game* game_;
  std::vector<uint16_t> shroud_;
  int mapWidth_;
  int mapHeight_;
  bool dimensionsSet_;
  int currentPlayerIndex_;
  bool campaign_;
  int32_t humanFlags_[kPlayerCount] = {};

  // The table that was set aside (the replaced game's after a load that
  // went through, the file's after one that failed), kept for its room.
  static std::vector<uint16_t>& spareShroud() {
    static std::vector<uint16_t>& spare = *new std::vector<uint16_t>;
    return spare;
  }
};

}  // namespace

std::string game::SavedGameFileName(const char* name, bool appendExtension) const {
  const std::string given = name ? name : "";
  if (!appendExtension) return given;
  const std::string stem = given.substr(0, given.find('.'));
  if (gIsCampaignGame) return stem + ".cgm";
  if (tutorial) return stem + ".tgm";
  return stem + ".gm" + std::to_string(gNetPlayerCount);
}

bool game::SaveGame(const char* name, const saveOptions& options) {
  const std::string given = name ? name : "";
  if (!options.heroPlaced) GameEvents().PutCurrentHeroOnMap();
  const std::string fileName = SavedGameFileName(name, options.appendExtension);
  // Only a name of a file in the folder: never a path that leads out of it.
  if (!IsPlainFileName(fileName)) {
    reportSaveFailure(given);
    return false;
  }
  if (!options.toDataFolder && !isAutomaticSaveName(fileName)) setText(mapFileName, sizeof mapFileName, given);
  ByteWriter writer;
  if (WriteSavedGame(writer) != 0) {
    reportSaveFailure(given);
    return false;
  }
  const char* folder = options.toDataFolder ? "data/" : "games/";
  makeSaveFolder(folder);
  const std::string path = savedGamePath(folder, fileName);
  std::string error;
  if (!gzipWriteFile(path, writer.data(), options.compress ? kCompressedLevel : kStoredLevel, &error)) {
    std::string folderPath = savedGamePath(folder, "");
    if (!folderPath.empty() && folderPath.back() == '/') folderPath.pop_back();
    reportSaveFailure(given, writeFailure(folderPath, error));
    return false;
  }
  return true;
}

bool game::LoadGame(const char* name, bool resetOnly, std::string* problem) {
  if (resetOnly) {
    ResetState();
    return false;
  }
  const std::string given = name ? name : "";
  if (!IsPlainFileName(given)) {
    if (problem) *problem = "not a plain file name: " + given;
    return false;
  }
  // The games other machines sent are kept with the network's working files.
  const bool received = EqualsNoCase(std::string_view(given).substr(0, 3), "RMT");
  // Kept from load to load: the file is read and inflated into the room
  // they have.
  static std::vector<uint8_t>& packed = *new std::vector<uint8_t>;
  static std::vector<uint8_t>& bytes = *new std::vector<uint8_t>;
  std::string error;
  if (!gzipReadFile(savedGamePath(received ? "data/" : "games/", given), bytes, kMaxSavedGameBytes, &error,
                    &packed)) {
    if (problem) *problem = error;
    return false;
  }
  std::string why;
  if (LoadGameFromBytes(bytes, &why)) return true;
  if (problem) *problem = given + ": " + why;
  return false;
}

bool game::LoadGameFromBytes(std::span<const uint8_t> bytes, std::string* problem, game* scratch) {
  // The game object a load reads into when the caller gives none, made
  // new for each load but for the map, which is the map the last load
  // replaced: a map of the same size is read over its cells (whose lists
  // keep their room) instead of freeing them and making them again.
  static game* spare = nullptr;
  const bool spareUsed = scratch == nullptr || scratch == this || scratch == gGame;
  if (spareUsed) {
    mapData replaced;
    if (spare) {
      replaced = std::move(spare->map);
      std::destroy_at(spare);
      std::construct_at(spare);
    } else {
      spare = new game;
    }
    spare->map = std::move(replaced);
    scratch = spare;
  }
  // A caller's scratch game is new again once the load is over, whatever
  // became of it: what the read allocated is freed here, not at the next
  // load.
  struct renewal {
    game* kept;
    ~renewal() {
      if (!kept) return;
      std::destroy_at(kept);
      std::construct_at(kept);
    }
  } renew{spareUsed ? nullptr : scratch};
  scratch->keepUnsavedMembersOf(*this);
  globalsOfRunningGame running;
  // Whatever the reading reaches through gGame is the scratch game's.
  gGame = scratch;
  // Every hero's saved record is read over it: only what the record
  // leaves alone is set up.
  scratch->resetObjectState(false);
  ByteReader reader(bytes);
  // The templates the running game shows already keep their sprites.
  const bool read =
      scratch->ReadSavedGameHeader(reader, problem) == 0 && scratch->readSavedGameBody(reader, problem, &map) == 0;
  if (!read) {
    running.Restore();
    return false;
  }
  mapData replaced = std::move(map);
  *this = std::move(*scratch);
  if (spareUsed) {
    // Only the room is kept: the sprites go back now.
    replaced.templateSprites.clear();
    scratch->map = std::move(replaced);
  }
  resetGlobalState();
  gGameEnd.over = 0;
  gGame = this;
  finishLoad();
  gGame = running.Game();
  return true;
}

bool game::ReadTurnOfSavedGame(std::span<const uint8_t> bytes, savedTurn& turn, std::string* problem) {
  auto scratch = std::make_unique<game>();
  scratch->keepUnsavedMembersOf(*this);
  globalsOfRunningGame running;
  gGame = scratch.get();
  scratch->resetObjectState(false);
  ByteReader reader(bytes);
  const bool read =
      scratch->ReadSavedGameHeader(reader, problem) == 0 && scratch->readSavedGameBody(reader, problem, &map) == 0;
  if (read) turn = {scratch->day, scratch->week, scratch->month, gTurn.currentPlayerIndex};
  running.Restore();
  return read;
}

void game::TakeOverLoadedGame(game&& loaded) {
  *this = std::move(loaded);
  gGame = this;
  // What the load pointed at the other object points here now.
  finishLoad();
}

void game::keepUnsavedMembersOf(const game& running) {
  std::copy(std::begin(running.spellUsed), std::end(running.spellUsed), spellUsed);
  dailyNoticeShown = running.dailyNoticeShown;
  townSetups = running.townSetups;
  std::copy(std::begin(running.heroPlacements), std::end(running.heroPlacements), heroPlacements);
  // Who plays each colour (human or computer, here or elsewhere, name and
  // network id) is the set-up's, not the file's.
  std::copy(std::begin(running.players), std::end(running.players), players);
  // A game that is not a campaign's leaves the campaign's record alone.
  campaign = running.campaign;
  tutorial = running.tutorial;
  // The saved header leaves out the heroes the scenario makes available.
  header = running.header;
  std::copy(std::begin(running.artifactUsed), std::end(running.artifactUsed), artifactUsed);
  std::copy(std::begin(running.artifactExcluded), std::end(running.artifactExcluded), artifactExcluded);
  rumourValue = running.rumourValue;
}

void game::ResetState() {
  resetGlobalState();
  resetObjectState();
}

void game::ResetAfterScenarioHeaders() {
  std::memset(heroOwner, kHeroFree, sizeof heroOwner);
  // Of a hero set up afresh, only its drawn factor came from rolls.
  for (int id = 0; id < hero::kIds; ++id) heroes[id].InitUnsaved(id);
}

void game::resetGlobalState() {
  gGameEnd.allyVictory = 0;
  GameEvents().ForgetRememberedSelection();
  gWeekKind = 0;
  gWeekSubject = 0;
  gMonthKind = 0;
  gMonthSubject = 0;
  std::memset(gSetupSlotTable, 255, sizeof gSetupSlotTable);
  std::memset(gTurn.transferState, 0, sizeof gTurn.transferState);
  GameEvents().ClearHeroLifted();
}

void game::resetObjectState(bool wholeHeroes) {
  savedCounter = 1;
  grailAreaByte3 = 0;
  setText(mapFileName, sizeof mapFileName, GeneralTextOrEmpty(kTextDefaultGameName));
  std::memset(eliminated, 0, sizeof eliminated);
  grailX = -1;
  grailY = -1;
  grailLevel = 255;
  grailRadius = 127;
  grailBuried = 0;
  month = 1;
  week = 1;
  day = 1;
  std::memset(shortTexts, 0, sizeof shortTexts);
  obeliskCount = 0;
  std::memset(heroOwner, kHeroFree, sizeof heroOwner);
  static_assert(std::is_trivially_copyable_v<hero>);
  for (int id = 0; id < hero::kIds; ++id) {
    std::memset(static_cast<void*>(&heroes[id]), 0, sizeof heroes[id]);
    if (wholeHeroes) {
      heroes[id].Init(id);
    } else {
      heroes[id].InitUnsaved(id);
    }
  }
  std::memset(obeliskVisits, 0, sizeof obeliskVisits);
  std::memset(spellUsed, 0, sizeof spellUsed);
  std::memset(revealBuyers, 0, sizeof revealBuyers);
}
