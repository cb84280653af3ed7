// The selection window's list of scenario maps or saved games: the folder
// scan, each file's header, sorting, the size filter, selection by key,
// click and name, and the list's drawing.
#include "game/menus/condition_texts.h"
#include "game/menus/scenario_pictures.h"
#include "game/menus/selection_window.h"

#include "game/menus/back_buffer_drawing.h"
#include "game/menus/save_mode.h"
#include "game/net/net_globals.h"
#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/saved_game.h"
#include "game/state/scenario_map.h"
#include "game/ui/slider.h"
#include "game/ui/window_manager.h"
#include "zanthe/no_case.h"
#include "zanthe/zanthe.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <numeric>

// Indexed by the kind from GetFileKind, so the order is fixed. SavedGameHumanPlayers also relies
// on entry 1 being the extension that a player count may follow in a file name.
const char* const gFileKindExtensions[5] = {".qzm", ".gm", ".cgm", ".tut", ".tgm"};

namespace {

constexpr int kTextUnplayable = 431;
constexpr int kTextCannotPlay = 506;
constexpr int kTextNoDescription = 507;
constexpr int kTextNoScenario = 508;
constexpr int kTextUnnamed = 509;
constexpr int kTextWaitingForList = 510;
constexpr int kTextSize = 511;
// First of four consecutive texts; DrawTexts adds the size's frame, held to 3 at most, to reach
// the right one.
constexpr int kTextFirstSize = 512;
// Percentages indexed by difficulty 0-4; DrawSelectedInfo checks the range before it reads here.
constexpr int kDifficultyRatings[] = {80, 100, 130, 160, 200};
constexpr int kMapSizes[] = {36, 72, 108, 144};
constexpr int kCampaignTurnDuration = 10;
constexpr const char* kAutosavePrefix = "AUTOSAVE.";

// The map-size icon's frame: 0-3 for the four sizes, 4 for any other.
int sizeFrame(int size) {
  for (int i = 0; i < 4; ++i) {
    if (kMapSizes[i] == size) return i;
  }
  return 4;
}

int compareInts(int a, int b) { return a < b ? -1 : a > b ? 1 : 0; }

bool beginsNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

}  // namespace

// The extension may stand anywhere in the name, not just at its end, so that "Foo.gm3" is found by
// ".gm". Longer names than the limit are skipped. A folder that cannot be opened gives an empty
// list and a line on stderr. The final sort is needed because readdir promises no order, and the
// later stable sort keeps this order among equal entries.
std::vector<std::string> ListFolderNames(const std::string& folder, const char* extension) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    std::fprintf(stderr, "scandir: %s: %s\n", folder.c_str(), std::strerror(errno));
    return names;
  }
  while (const dirent* item = readdir(dir)) {
    const std::string name = item->d_name;
    if (name.size() > kMaxListedNameLength || name.find(extension) == std::string::npos) continue;
    names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

// Reads the decimal digits straight after ".gm": "Foo.gm3" gives 3, while a name without the
// extension or without digits gives 0. Reading stops once the count reaches 100, so a long run of
// digits cannot overflow; the largest result is 999.
int SavedGameHumanPlayers(const std::string& fileName) {
  const size_t at = fileName.find(gFileKindExtensions[1]);
  if (at == std::string::npos) return 0;
  int count = 0;
  for (size_t i = at + std::strlen(gFileKindExtensions[1]); i < fileName.size() && count < 100; ++i) {
    const char c = fileName[i];
    if (c < '0' || c > '9') break;
    count = count * 10 + (c - '0');
  }
  return count;
}

namespace {

int victoryFrame(int kind) { return kind < 0 ? kNoVictoryFrame : kind; }
int lossFrame(int kind) { return kind < 0 ? kNoLossFrame : kind; }

}  // namespace

// --- The entry ---

gameSetup FreshGameSetup() {
  gameSetup setup;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    setup.colourOrder[colour] = static_cast<uint8_t>(colour);
    setup.startingHero[colour] = 255;
    setup.startingBonus[colour] = 3;
  }
  setup.turnDurationIndex = 10;
  setup.difficulty = 1;
  return setup;
}

scenarioListEntry::scenarioListEntry() : setup(FreshGameSetup()) {}

// A kind past the last known one becomes -1. That selects the "no condition" icon through
// victoryFrame, and sorts such entries before all others in ascending order. LossKind works the
// same way with its own limit.
int scenarioListEntry::VictoryKind() const { return header.victory.kind <= 10 ? header.victory.kind : -1; }
int scenarioListEntry::LossKind() const { return header.loss.kind <= 2 ? header.loss.kind : -1; }

// --- Starting the modes ---

void TSingleSelectionWindow::InitNewMode() {
  // Both copies are set because ApplySelectedEntry writes the window's turnDuration over the
  // game's value each time an entry is applied.
  turnDuration = 10;
  if (gGame) gGame->setup.turnDurationIndex = 10;
  startList(gSelectionState.lastScenarioName);
}

void TSingleSelectionWindow::InitLoadMode() {
  // A saved game keeps its turn duration.
  if (gGame) turnDuration = gGame->setup.turnDurationIndex;
  startList(gSelectionState.lastSavedGameName);
}

// Fills the player slots, scans the folder and selects the last used name. The players have to be
// in the slots before the scan, since selecting an entry already hands out colours to them. A
// network client leaves early and reads no files.
void TSingleSelectionWindow::startList(const std::string& lastName) {
  if (gNetGameActive && !IsHost()) {
    // A client's list comes from the host.
    if (gGame) gGame->ResetState();
    listScanned = true;
    AnnounceToLobby();
    return;
  }
  if (gNetGameActive) {
    // The host is the first of the table.
    slots.AddPlayer(gOwnNetId, gOwnNetName);
  } else {
    gOwnNetId = 1;
    gOwnNetName = gPreferences.playerName;
    if (gMultiplayerMode == kMultiplayerHotSeat && gHotSeatNames) {
      // The hot-seat players in the order their names were typed.
      const int count = std::clamp(gHotSeatNames->count, 0, kPlayerCount);
      for (int i = 0; i < count; ++i) {
        const char* name = gHotSeatNames->names[i];
        // strnlen stops at the end of the array, so a name that fills it without a terminating
        // zero is still read within bounds.
        slots.AddPlayer(i + 1, std::string(name, strnlen(name, sizeof gHotSeatNames->names[i])));
      }
    } else {
      slots.AddPlayer(1, gOwnNetName);
    }
  }
  ScanFiles();
  listScanned = true;
  // If no file has that name, the selection that ScanFiles left stays and is applied again by the
  // next line.
  SelectEntryByName(lastName);
  SelectEntry(selectedRow, false);
}

// Gives the index into gFileKindExtensions. Tutorials start at 3, other games at 0; saved games
// add one, and so does a campaign. A campaign's saved games therefore give 1 + 1 = 2, which is
// ".cgm". The sum can pass the end of the table, so ScanFiles clamps it to 0-4 before use.
int TSingleSelectionWindow::GetFileKind() const {
  const bool saved = loadMode || saveMode;
  int kind = gGame && gGame->tutorial == 1 ? (saved ? 4 : 3) : (saved ? 1 : 0);
  if (isCampaign) kind += 1;
  return kind;
}

std::string TSingleSelectionWindow::ListFolder() const {
  if (loadMode || saveMode) return SavedGamesFolder();
  return zanthe_getdatafile("maps/");
}

void TSingleSelectionWindow::ScanFiles() {
  // Held aside for the whole scan and put back at the end, so that nothing the header reads do to
  // the global outlasts the scan.
  const bool campaign = gIsCampaignGame;
  entryCount = 0;
  filteredRows = 0;
  const int kind = std::clamp(GetFileKind(), 0, 4);
  const std::vector<std::string> names = ListFolderNames(ListFolder(), gFileKindExtensions[kind]);
  entries.clear();
  entries.reserve(names.size());
  // Loading, one player's games and the games of several players at one
  // machine or over the network (their autosaves too) are listed apart.
  const bool severalPlayers = IsMultiplayerSetup();
  // These two flags steer the resets in ReadListEntry. Starting with onlyHeadersSinceReset false
  // makes the first file get the full reset; each map read that succeeds then allows the lighter
  // one for the next file.
  scanningMaps = !loadMode && !saveMode;
  onlyHeadersSinceReset = false;
  for (const std::string& name : names) {
    // Only plain saved games are split this way. "Foo.gm3" has three human players and is listed
    // only in a set-up for several players; "Foo.gm1" is listed only outside one.
    if (loadMode && kind == 1 && (SavedGameHumanPlayers(name) >= 2) != severalPlayers) continue;
    scenarioListEntry entry;
    if (ReadListEntry(name, entry) != 0) continue;
    if (IsMultiplayerSetup() && entry.header.playersPresent <= 1) continue;
    entries.push_back(std::move(entry));
  }
  // Cleared again so that a read outside this scan cannot take the lighter reset.
  scanningMaps = false;
  onlyHeadersSinceReset = false;
  entryCount = static_cast<int>(entries.size());
  visibleRows = std::min(entryCount, listRowCount);
  if (entryCount == 0) {
    // One empty row: no conditions, difficulty 0.
    entries.assign(2, scenarioListEntry{});
    // entryCount stays 0, so RebuildRowIndex gives these placeholders no row and EntryOfRow never
    // hands them out.
    for (scenarioListEntry& empty : entries) {
      empty.setup = gameSetup{};
      empty.header.difficulty = 0;
    }
    if (loadMode) noSavedGamesNotice = 1;
  }
  descending = 0;
  sortKey = 1;
  // Has to come before the selection by name, because SortList moves the selection and the top row
  // back to 0. Nothing is sent to the lobby or redrawn yet.
  SortList(1, false, false);
  if (filteredRows > 0) {
    SetSliderCount();
    const std::string& last =
        loadMode || saveMode ? gSelectionState.lastSavedGameName : gSelectionState.lastScenarioName;
    // The search runs first for its side effect, as it sets selectedRow and topRow. When it finds
    // nothing outside save mode, row 0 from SortList is selected instead.
    if (SelectEntryByName(last) || !saveMode) {
      SelectEntry(selectedRow, false);
      // SelectEntry takes over an entry's difficulty only when loading or saving. For a map it is
      // picked up here, and the second ApplySelectedEntry then carries it into the game's set-up.
      if (const scenarioListEntry* entry = EntryOfRow(selectedRow))
        gSelectionState.selectedDifficulty = entry->setup.difficulty;
      ApplySelectedEntry();
    } else {
      // No saved game of that name: the running game itself.
      selectedRow = -1;
      ApplySelectedEntry();
    }
  } else if (saveMode) {
    selectedRow = -1;
    ApplySelectedEntry();
  }
  gIsCampaignGame = campaign;
  listReady = true;
  listComplete = true;
}

// Returns 0 when the file is to be listed, even as an unusable entry, and 1 when it is to be left
// out. The header is read into gGame and copied from there, so each call overwrites the game's
// header and set-up; ApplySelectedEntry has to fill them again after a scan.
int TSingleSelectionWindow::ReadListEntry(const std::string& fileName, scenarioListEntry& entry) {
  if (!gGame) return 1;
  game& world = *gGame;
  // The field is zeroed and at most its size less one is copied, so the name stays terminated; a
  // longer one is cut.
  std::memset(world.setup.scenarioFileName, 0, sizeof world.setup.scenarioFileName);
  std::memcpy(world.setup.scenarioFileName, fileName.data(),
              std::min(fileName.size(), sizeof world.setup.scenarioFileName - 1));
  world.setup.headerLoaded = 0;
  gMapDimensionsSet = false;
  // The light reset is enough only while nothing but scenario headers has been read since the last
  // full one. In save mode neither runs, so the running game is not cleared by listing files.
  if (onlyHeadersSinceReset) {
    world.ResetAfterScenarioHeaders();
  } else if (!saveMode) {
    world.ResetState();
  }
  std::string path;
  std::string problem;
  // A map's time comes with its read, from the file as it was opened;
  // -1 until then.
  int64_t modified = -1;
  bool read;
  if (loadMode || saveMode) {
    read = world.ReadSavedGameHeader(&problem) == 0;
    path = SavedGamesFolder() + fileName;
  } else {
    read = AssignPlayerSlots(world, nullptr, &path, &problem, &modified);
  }
  // Only a read that went through is known to have changed nothing else.
  onlyHeadersSinceReset = scanningMaps && read;
  // A file that is there but cannot be read is listed with the reason; a
  // scenario of another format is listed (as unplayable) once its header
  // could be read; a saved game needs its set-up's header flag.
  if (!read && problem.empty()) return 1;
  const bool unusable = !read || ((loadMode || saveMode) && !world.setup.headerLoaded);
  // This replaces the whole entry, so it has to come before the file time is stored below.
  if (unusable) MarkUnusable(entry, fileName, read ? "the game was saved without its scenario's header" : problem);
  // The time of the file actually read.
  struct stat status;
  if (modified != -1) {
    entry.modified = modified;
  } else if (!path.empty() && stat(path.c_str(), &status) == 0) {
    entry.modified = status.st_mtime;
  }
  // An unusable entry keeps the values MarkUnusable gave it; the game's header and set-up are not
  // copied, since the read did not fill them properly.
  if (unusable) return 0;
  entry.header = world.header;
  entry.setup = world.setup;
  entry.fileName = fileName;
  std::copy(std::begin(world.heroOwner), std::end(world.heroOwner), entry.heroOwner);
  if (loadMode) {
    std::copy(std::begin(world.eliminated), std::end(world.eliminated), entry.eliminated);
    std::copy(std::begin(gSavedGameHumanFlags), std::end(gSavedGameHumanFlags), entry.humanFlags);
  }
  if ((loadMode || saveMode) && beginsNoCase(fileName, GeneralTextOrEmpty(kTextAutoSaveName))) {
    entry.header.name = GeneralTextOrEmpty(kTextAutoSaveName);
  }
  // The entry keeps its foreign formatId, which greys its row in DrawTexts and makes CanStart
  // refuse it. The conditions and difficulty are replaced because values from another format
  // cannot be shown as ours.
  if (entry.header.formatId != kScenarioFormatId) {
    entry.header.victory.kind = kNoCondition;
    entry.header.loss.kind = kNoCondition;
    entry.header.difficulty = 0;
    entry.header.name = GeneralTextOrEmpty(kTextUnplayable);
    entry.header.description = GeneralTextOrEmpty(kTextCannotPlay);
  } else if (entry.header.firstHeaderFlag == 0) {
    entry.header.description = GeneralTextOrEmpty(kTextNoDescription);
  }
  return 0;
}

// Both the header in the game and the chosen entry must have the right format. Save mode needs no
// chosen entry, because row -1, the running game, is a valid choice there.
bool TSingleSelectionWindow::CanStart() const {
  const scenarioListEntry* chosen = EntryOfRow(selectedRow);
  return gGame && gGame->header.formatId == kScenarioFormatId &&
         (saveMode || (chosen && chosen->header.formatId == kScenarioFormatId));
}

// Starts from a fresh entry so that nothing of a half-done read remains. The file name stands in
// for the scenario's name and the reason for its description, so both appear in the usual places
// when the row is selected.
void MarkUnusable(scenarioListEntry& entry, const std::string& fileName, const std::string& why) {
  entry = scenarioListEntry{};
  entry.fileName = fileName;
  entry.setup = gameSetup{};
  entry.header.formatId = 0;
  entry.header.victory.kind = kNoCondition;
  entry.header.loss.kind = kNoCondition;
  entry.header.difficulty = 0;
  entry.header.name = fileName;
  entry.header.description = why;
}

// Goes from the visible row through rowIndex to the entry, and gives null for row -1, for rows
// beyond the filter and for placeholders. The pointer goes into the entries vector: after a sort
// it may show another entry, and after a new scan it is no longer valid.
const scenarioListEntry* TSingleSelectionWindow::EntryOfRow(int row) const {
  if (row < 0 || row >= filteredRows || row >= static_cast<int>(rowIndex.size())) return nullptr;
  const int index = rowIndex[row];
  if (index < 0 || index >= entryCount) return nullptr;
  return &entries[index];
}

// Copies the selected entry into the game, which the drawing and CanStart read from. Row -1 in
// save mode instead takes the set-up from the scratch game and sets the window's duration and
// difficulty from it. With no valid row, the game stays as it was.
void TSingleSelectionWindow::ApplySelectedEntry() {
  if (entries.empty() || !gGame) return;
  if (selectedRow == -1 && saveMode) {
    if (gScratchGame) CopyGameSetup(*gGame, *gScratchGame);
    turnDuration = gGame->setup.turnDurationIndex;
    gSelectionState.selectedDifficulty = gGame->setup.difficulty;
    return;
  }
  const scenarioListEntry* entry = EntryOfRow(selectedRow);
  if (!entry) return;
  game& world = *gGame;
  world.header = entry->header;
  world.setup = entry->setup;
  std::copy(std::begin(entry->heroOwner), std::end(entry->heroOwner), world.heroOwner);
  // The window's own choices go over the values just copied from the entry, so the order matters;
  // a campaign's fixed duration then overrides both.
  world.setup.turnDurationIndex = static_cast<uint8_t>(turnDuration);
  world.setup.difficulty = static_cast<uint8_t>(gSelectionState.selectedDifficulty);
  if (isCampaign) world.setup.turnDurationIndex = kCampaignTurnDuration;
  if (loadMode) {
    std::copy(std::begin(entry->eliminated), std::end(entry->eliminated), world.eliminated);
    std::copy(std::begin(entry->humanFlags), std::end(entry->humanFlags), gSavedGameHumanFlags);
  }
}

// --- Selection ---

void TSingleSelectionWindow::SelectEntry(int row, bool redraw) {
  // Only rows past the end are turned away here. Row -1 passes on purpose, as it means the running
  // game in save mode.
  if (row >= filteredRows) return;
  selectionChanged = row != selectedRow || saveMode;
  selectedRow = row;
  if (const scenarioListEntry* entry = EntryOfRow(row)) {
    if (saveMode) {
      // Cut at the first dot, so "Foo.gm1" puts "Foo" in the name field. SelectEntryByName
      // compares beginnings and can find the file again from this short form.
      gSelectionState.lastSavedGameName = entry->fileName.substr(0, entry->fileName.find('.'));
      gSelectionState.selectedDifficulty = entry->setup.difficulty;
    } else if (loadMode) {
      gSelectionState.lastSavedGameName = entry->fileName;
      gSelectionState.selectedDifficulty = entry->setup.difficulty;
      turnDuration = entry->setup.turnDurationIndex;
    } else {
      gSelectionState.lastScenarioName = entry->fileName;
    }
    // Must follow the branches above, because it writes turnDuration and selectedDifficulty into
    // the game's set-up.
    ApplySelectedEntry();
    // Towns and heroes chosen for the previous scenario need not exist in this one, so they are
    // cleared before colours are handed out and the hero lists rebuilt.
    for (playerSlot& record : slots.players) record.heroIndex = record.town = -1;
    for (playerSlot& record : slots.colours) record.heroIndex = record.town = -1;
    ResetSlotColours();
    BuildHeroLists();
    if (saveMode) {
      if (auto* field = dynamic_cast<textWidget*>(FindWidget(kSaveNameField))) {
        field->SetText(gSelectionState.lastSavedGameName.c_str());
        Redraw(false, kSaveNameField, kSaveNameField);
      }
    }
    SendCommand(kEventCommand, kCommandSetFrame, kSelectionMapSizeIcon, sizeFrame(entry->header.mapSize));
    if (IsHost()) ShowTeamFlags(redraw);
    if (IsHost() && gNetGameActive && !saveMode) {
      SendLobbyPair(kLobbyScroll, selectedRow, topRow);
      // The colours were handed out again here; each client hands them out
      // by its own table's order, so the host's table follows to settle it.
      SendPlayerTable(-1);
    }
  } else if (row == -1 && saveMode) {
    ApplySelectedEntry();
    if (gGame) SendCommand(kEventCommand, kCommandSetFrame, kSelectionMapSizeIcon, sizeFrame(gGame->header.mapSize));
  }
  if (IsHost() && gGame) {
    if (CanStart()) {
      ClearWidgetFlags(kSelectionStart, kWidgetDisabled);
    } else {
      SetWidgetFlags(kSelectionStart, kWidgetDisabled);
    }
    Redraw(false, kSelectionStart, kSelectionStart);
  }
  if (loadMode || saveMode) ShowDifficulty();
  if (redraw) {
    // A new selection needs the whole window drawn; when only the scroll position changed, the
    // list's own widgets are enough. The texts come last, since they are drawn over the widgets in
    // the back buffer.
    if (selectionChanged) {
      Redraw(false);
    } else if (listShown) {
      Redraw(false, 101, 101);
      Redraw(false, 299, 299);
      Redraw(false, kSelectionSizeFirst, kSelectionSizeFirst + 4);
      Redraw(false, kSelectionSortFirst, kSelectionSortFirst + 4);
      Redraw(false, kSelectionListSlider, kSelectionListSlider);
      if (saveMode) {
        Redraw(false, kSaveStrip, kSaveStrip);
        Redraw(false, kSaveNameField, kSaveNameField);
      }
    }
    DrawTexts();
  }
  if (loadMode && gGame) {
    for (int colour = 0; colour < kPlayerCount; ++colour) {
      // A colour the saved game lacks has no handicap (its byte says
      // absent): the slot keeps the first, so that the player table the
      // host sends holds only handicaps a client takes.
      const uint8_t saved = gGame->setup.handicap[colour];
      const uint8_t handicap = saved <= 2 ? saved : 0;
      slots.colours[colour].handicap = handicap;
      for (playerSlot& record : slots.players) {
        if (record.netId != 0 && record.colour == colour) record.handicap = handicap;
      }
    }
  }
}

// Finds the first row, in the current order, whose file name begins with the given name in any
// case. It only sets selectedRow and topRow; the caller has to call SelectEntry for the choice to
// take effect.
bool TSingleSelectionWindow::SelectEntryByName(const std::string& name) {
  for (int row = 0; row < filteredRows; ++row) {
    const scenarioListEntry* entry = EntryOfRow(row);
    if (!entry || !beginsNoCase(entry->fileName, name)) continue;
    selectedRow = row;
    // The found row goes to the top unless that would leave empty rows below. With 40 rows and 18
    // shown, row 35 gives top row 22 and row 5 gives 5; a list that fits gives 0.
    topRow = std::max(0, std::min(row, filteredRows - listRowCount));
    return true;
  }
  return false;
}

void TSingleSelectionWindow::MoveSlider() {
  if (listSlider) listSlider->SetPosition(topRow);
}

void TSingleSelectionWindow::SetSliderCount() {
  // The count is that of possible top rows: 40 rows with 18 shown can start at 0 to 22, which
  // makes 23 positions.
  if (listSlider) listSlider->SetCount(filteredRows - listRowCount + 1);
}

void OnListSliderMoved(int position, heroWindow* owner) {
  auto* window = dynamic_cast<TSingleSelectionWindow*>(owner);
  if (!window) return;
  window->topRow = position;
  // The selected row stays the same and may scroll out of view; selecting it again is what redraws
  // the list from the new top row.
  window->SelectEntry(window->selectedRow, true);
}

void TSingleSelectionWindow::HandleListKey(int key) {
  int selected = selectedRow;
  if (key == kKeyUp) {
    if (!saveMode && selected > 0) {
      --selected;
      if (selected < topRow) topRow = selected;
      MoveSlider();
    }
  } else if (key == kKeyDown) {
    if (!saveMode && selected < filteredRows - 1) {
      ++selected;
      if (selected >= topRow + listRowCount)
        topRow = std::min(topRow + 1, filteredRows - listRowCount);
      MoveSlider();
    }
  } else if (key == kKeyPageUp) {
    // Without a selected row the page keeps the top row's place.
    const int distance = selected >= 0 ? selected - topRow : 0;
    // A page is one row less than the list shows, so one row stays in view as a guide. With 18
    // shown, top row 20 becomes 3, and a selection at 25 keeps its distance of 5 and lands on 8.
    topRow = std::max(0, topRow - listRowCount + 1);
    MoveSlider();
    selected = topRow + distance;
  } else if (key == kKeyPageDown) {
    if (filteredRows > listRowCount) {
      const int distance = selected >= 0 ? selected - topRow : 0;
      // Held to the last full page: with 40 rows and 18 shown, top row 10 goes to 22 rather than
      // 27, and a selection at 12 moves to 24.
      topRow = std::min(topRow + listRowCount - 1, filteredRows - listRowCount);
      MoveSlider();
      selected = topRow + distance;
    }
  }
  Redraw(false);
  SelectEntry(selected, true);
}

void TSingleSelectionWindow::OnRowClicked(int itemId, bool* close) {
  const int row = itemId - kSelectionRowFirst + topRow;
  if (saveMode) {
    SelectEntry(row, true);
    return;
  }
  if (row >= filteredRows) return;
  const uint32_t now = static_cast<uint32_t>(GetTickCount());
  // A second click on the same row within 399 milliseconds starts the game. The unsigned
  // difference stays right when the tick counter wraps: from 0xFFFFFF00 to 0x40 it is 320.
  if (row == lastClickRow && now - lastClickTime <= 399) {
    *close = StartGame();
    return;
  }
  lastClickTime = now;
  lastClickRow = row;
  if (EntryOfRow(row) && IsHost()) SelectEntry(row, true);
}

// --- Sorting and filtering ---

namespace {

int compareEntries(const scenarioListEntry& a, const scenarioListEntry& b, int key, bool byFileName) {
  switch (key) {
    case 1: {
      if (!byFileName) return compareInts(CompareNoCase(a.header.name, b.header.name), 0);
      // Autosaves come before the other saved games.
      auto sortName = [](const std::string& name) {
        // The leading space sorts before letters and digits, which puts autosaves first in
        // ascending order.
        return beginsNoCase(name, kAutosavePrefix) ? " " + name : name;
      };
      return compareInts(CompareNoCase(sortName(a.fileName), sortName(b.fileName)), 0);
    }
    case 2: return compareInts(a.header.mapSize, b.header.mapSize);
    case 3:
      // The human-capable count weighs ten times the total, so it decides first and the total only
      // breaks ties: 2/8 gives 28 and comes before 3/3 with 33.
      return compareInts(a.header.humanCapablePlayers * 10 + a.header.playersPresent,
                         b.header.humanCapablePlayers * 10 + b.header.playersPresent);
    case 4: return compareInts(a.VictoryKind(), b.VictoryKind());
    case 5: return compareInts(a.LossKind(), b.LossKind());
    default: return 0;
  }
}

}  // namespace

// Maps visible rows to places in entries, with -1 in unused slots. It has to run again whenever
// entries move or the size filter changes, before any call to EntryOfRow. A filter of 0 lets every
// size through.
void TSingleSelectionWindow::RebuildRowIndex() {
  rowIndex.assign(std::max<size_t>(entries.size(), 1), -1);
  filteredRows = 0;
  for (int i = 0; i < entryCount; ++i) {
    if (sizeFilter == 0 || entries[i].header.mapSize == sizeFilter) rowIndex[filteredRows++] = i;
  }
  visibleRows = std::min(filteredRows, listRowCount);
}

void TSingleSelectionWindow::SortBy(int key) {
  if (key == sortKey) {
    descending = !descending;
  } else {
    sortKey = key;
    descending = 0;
  }
  SortList(key, true, true);
  SelectEntry(0, true);
}

void TSingleSelectionWindow::SortList(int key, bool notify, bool redraw) {
  topRow = 0;
  selectedRow = 0;
  // Another key leaves the entries in their order, but the rows, selection and slider are still
  // set up afresh below.
  if (key >= 1 && key <= 5) {
    const bool byFileName = loadMode || saveMode;
    const bool reversed = descending != 0;
    // The entries are large: their places are sorted, and each entry then
    // moves once, straight into its place, cycle by cycle (one entry of
    // each cycle held aside meanwhile).
    std::vector<size_t> order(static_cast<size_t>(std::clamp(entryCount, 0, static_cast<int>(entries.size()))));
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const int compared = compareEntries(entries[a], entries[b], key, byFileName);
      // Descending order turns the comparison round instead of reversing the result, so equal
      // entries keep their earlier order both ways. Sorting by name and then by size thus leaves
      // names in order within each size.
      return reversed ? compared > 0 : compared < 0;
    });
    // order[place] is the entry that goes there; a place done points at itself.
    for (size_t start = 0; start < order.size(); ++start) {
      if (order[start] == start) continue;
      // With order {2, 0, 1}, entry 0 is held aside, entry 2 moves to place 0, entry 1 to place 2,
      // and the held one ends at place 1.
      scenarioListEntry held = std::move(entries[start]);
      size_t place = start;
      while (order[place] != start) {
        const size_t from = order[place];
        entries[place] = std::move(entries[from]);
        order[place] = place;
        place = from;
      }
      entries[place] = std::move(held);
      order[place] = place;
    }
  }
  RebuildRowIndex();
  if (notify && IsHost() && gNetGameActive) SendLobbyPair(kLobbySortOrder, key, descending != 0 ? 1 : 0);
  // Row 0 can be looked up only now that the row index matches the new order.
  if (filteredRows > 0) ApplySelectedEntry();
  SetSliderCount();
  MoveSlider();
  if (redraw) RedrawAll();
}

void TSingleSelectionWindow::SetSizeFilter(int size) {
  sizeFilter = size;
  topRow = 0;
  RebuildRowIndex();
  selectedRow = 0;
  if (filteredRows > 0) ApplySelectedEntry();
  SendCommand(kEventCommand, kCommandSetFrame, kSelectionMapSizeIcon, sizeFrame(size));
  SetSliderCount();
  // The list starts again at its top, and so does the slider.
  MoveSlider();
  // When no entry has this size, SelectEntry returns at once, and the game keeps the entry applied
  // before.
  SelectEntry(0, false);
  RedrawAll();
  if (IsHost() && gNetGameActive) SendLobbyWord(kLobbySizeFilter, size);
}

// --- Texts ---

std::string FormatListDate(int64_t seconds) {
  const time_t when = static_cast<time_t>(seconds);
  struct tm local {};
  // A time that cannot be converted gives an empty string. Below, tm_mon counts from 0 and tm_year
  // from 1900, hence the additions.
  if (!localtime_r(&when, &local)) return "";
  char line[64];
  std::snprintf(line, sizeof line, "%d/%d/%d - %d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900,
                local.tm_hour, local.tm_min);
  return line;
}

// The list shows maps by scenario name and saved games by file name; GetEntryMapName gives the
// other one of the pair. Row -1 stands for the running game, and an empty result becomes the
// "unnamed" text in both.
std::string TSingleSelectionWindow::GetEntryLabel(int row) const {
  std::string label;
  if (row == -1) {
    label = gGame ? gGame->setup.scenarioFileName : "";
  } else if (const scenarioListEntry* entry = EntryOfRow(row)) {
    label = loadMode || saveMode ? entry->fileName : entry->header.name;
  } else if (!loadMode && !saveMode) {
    label = GeneralTextOrEmpty(kTextNoScenario);
  }
  return label.empty() ? GeneralTextOrEmpty(kTextUnnamed) : label;
}

std::string TSingleSelectionWindow::GetEntryMapName(int row) const {
  std::string label;
  if (row == -1) {
    label = gGame ? gGame->header.name : "";
  } else if (const scenarioListEntry* entry = EntryOfRow(row)) {
    label = loadMode || saveMode ? entry->header.name : entry->fileName;
  } else {
    label = GeneralTextOrEmpty(kTextNoScenario);
  }
  return label.empty() ? GeneralTextOrEmpty(kTextUnnamed) : label;
}

// Apart from the title and the file's time, everything drawn here comes from the game and not from
// the entry, so ApplySelectedEntry must have run for the current row. That also lets row -1 show
// the running game.
void TSingleSelectionWindow::DrawSelectedInfo() {
  if (!gGame) return;
  const game& world = *gGame;
  const bool savedGames = loadMode || saveMode;
  DrawTextIntoBack(savedGames ? GetEntryMapName(selectedRow) : GetEntryLabel(selectedRow), "bigfont.fnt", 422, 46, 324, 30,
           8, 0);
  const scenarioListEntry* selected = EntryOfRow(selectedRow);
  if (savedGames && selected) {
    DrawTextIntoBack(FormatListDate(selected->modified), "smalfont.fnt", 422, 28, 278, 18, 4, kAlignRight | kAlignMiddle);
  }
  // The lobby's chat panel lies over the description and the conditions.
  if (!chatPanelShown) DrawTextIntoBack(world.header.description, "smalfont.fnt", 422, 136, 300, 134, 4, 0);
  const int mapDifficulty = world.header.difficulty;
  if (mapDifficulty <= 4) {
    DrawTextIntoBack(ArrayTextOrEmpty(kArrayDifficultyNames + mapDifficulty), "smalfont.fnt", 414, 454, 89, 48, 4,
             kAlignCentre | kAlignMiddle);
  }
  const int difficulty = world.setup.difficulty;
  if (difficulty <= 4) {
    DrawTextIntoBack(std::to_string(kDifficultyRatings[difficulty]) + "%", "smalfont.fnt", 666, 454, 83, 48, 4,
             kAlignCentre | kAlignMiddle);
  }
  if (chatPanelShown) return;
  DrawTextIntoBack(FormatVictoryText(world.header.victory), "smalfont.fnt", 456, 305, 288, 32, 4, kAlignMiddle);
  DrawTextIntoBack(FormatLossText(world.header.loss), "smalfont.fnt", 456, 364, 288, 32, 4, kAlignMiddle);
  const int victory = world.header.victory.kind <= 10 ? world.header.victory.kind : -1;
  const int loss = world.header.loss.kind <= 2 ? world.header.loss.kind : -1;
  DrawSpriteFrameIntoBack("scnrvict.def", victoryFrame(victory), 420, 308);
  DrawSpriteFrameIntoBack("scnrloss.def", lossFrame(loss), 420, 365);
}

void TSingleSelectionWindow::DrawTexts() {
  if (listReady) {
    // Save mode draws this even with an empty list, since the running game can still be shown.
    if (filteredRows > 0 || saveMode) DrawSelectedInfo();
    if (setupShown) DrawSetupTexts();
    if (listShown) {
      DrawTextIntoBack(GeneralTextOrEmpty(kTextSize), "smalfont.fnt", 58, 54, 100, 30, 2, kAlignCentre | kAlignMiddle);
      for (int r = 0; r < visibleRows; ++r) {
        const int row = topRow + r;
        const scenarioListEntry* entry = EntryOfRow(row);
        if (!entry) continue;
        // A file that cannot be started from is greyed.
        const int colour = row == selectedRow ? 5 : entry->header.formatId != kScenarioFormatId ? 3 : 4;
        const int y = 122 + 25 * r;
        const int align = kAlignCentre | kAlignMiddle;
        // A file whose header could not be read has no players or size.
        if (entry->header.mapSize > 0) {
          DrawTextIntoBack(std::to_string(entry->header.humanCapablePlayers) + "/" +
                               std::to_string(entry->header.playersPresent),
                           "smalfont.fnt", 58, y, 30, 25, colour, align);
          // Four size texts exist but the frame can be 4, so a map of any other size shows the
          // last text.
          DrawTextIntoBack(GeneralTextOrEmpty(kTextFirstSize + std::min(sizeFrame(entry->header.mapSize), 3)),
                           "smalfont.fnt", 90, y, 30, 25, colour, align);
        }
        DrawTextIntoBack(GetEntryLabel(row), "smalfont.fnt", 124, y, 184, 25, colour, align);
        DrawSpriteFrameIntoBack("scnrvict.def", victoryFrame(entry->VictoryKind()), 309, y + 1);
        DrawSpriteFrameIntoBack("scnrloss.def", lossFrame(entry->LossKind()), 342, y + 1);
      }
    }
  } else if (!IsHost()) {
    DrawTextIntoBack(GeneralTextOrEmpty(kTextWaitingForList), "smalfont.fnt", 433, 104, 210, 23, 4, kAlignMiddle);
  }
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, 800, 600);
}
