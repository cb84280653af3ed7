// The start of a game from the selection window: the checks of the start
// command, a new game set up from the slots, a saved game loaded and given
// to the people at the set-up, the turn timer's duration, and the removal
// of a saved game from the list.
#include "game/menus/selection_window.h"

#include "game/menus/load_progress.h"
#include "game/menus/save_mode.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/random.h"
#include "game/state/net_turn_mark.h"
#include "game/state/calendar.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/scenario_map.h"
#include "game/state/scenario_records.h"
#include "game/state/turn_state.h"
#include "game/state/turn_timer.h"
#include "game/ui/requester.h"
#include "game/ui/slider.h"
#include "game/ui/wait_pointer.h"
#include "game/ui/window_manager.h"
#include "zanthe/file_io.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kTextNoScenario = 530;
constexpr int kTextNoLocalColour = 531;
constexpr int kTextTooFewPlayers = 83;
constexpr int kTextDeleteSavedGame = 688;
constexpr int kSortByFileName = 1;

void tell(int text) { ShowRequester(GeneralTextOrEmpty(text).c_str(), kRequesterOk); }

// A start that could not read its file ends where it began: the load bar
// goes, the player is told why, and the window stays.
bool startFailed(const std::string& problem) {
  HideLoadProgress();
  ClearWaitPointer();
  std::fprintf(stderr, "The game could not be started: %s\n", problem.c_str());
  ShowRequester(problem.c_str(), kRequesterOk);
  return false;
}

}  // namespace

bool TSingleSelectionWindow::StartGame() {
  if (!gGame || gGame->header.formatId != kScenarioFormatId) return false;
  const widget* start = FindWidget(kSelectionStart);
  if (!start || (start->flags & kWidgetDisabled)) return false;
  if (filteredRows <= 0 || !EntryOfRow(selectedRow)) {
    tell(kTextNoScenario);
    return false;
  }
  const playerSlot* local = GetLocalSlot();
  if (!loadMode && (!local || local->colour < 0)) {
    tell(kTextNoLocalColour);
    return false;
  }
  if (IsMultiplayerSetup() && slots.CountPlayers(true) < 2) {
    tell(kTextTooFewPlayers);
    return false;
  }
  SetWaitPointer();
  if (gNetGameActive) FreezeNetworkSession();
  ShowLoadProgress();
  const bool started = loadMode ? StartLoadedGame() : StartNewGame();
  ClearWaitPointer();
  // The load bar's picture covered the window: a start that failed shows
  // the window again.
  if (!started) {
    Redraw(false);
    DrawTexts();
  }
  return started;
}

bool TSingleSelectionWindow::StartNewGame() {
  game& world = *gGame;
  gMapDimensionsSet = false;
  SetMapDimensions(world.header.mapSize, world.header.mapSize);
  SetTurnTimerFromSetup();
  ApplySlotsToGame(true);
  AdvanceLoadProgress(true);
  if (gNetGameActive) SendMessageToNetId(*MakeLobbyEmptyMessage(kLobbyStart), 0, false);
  world.ResetState();
  AdvanceLoadProgress(true);
  gNewGameMapName.assign(world.setup.scenarioFileName, strnlen(world.setup.scenarioFileName, sizeof world.setup.scenarioFileName));
  std::fill(std::begin(gSelectionState.startHeroChoices), std::end(gSelectionState.startHeroChoices), -1);
  for (const playerSlot& record : slots.players) {
    if (record.netId == 0 || record.colour < 0 || record.colour >= kPlayerCount) continue;
    gSelectionState.startHeroChoices[record.colour] = record.ChosenHero();
  }
  std::string problem;
  if (!world.SetupNewGame(gNewGameMapName.c_str(), gSelectionState.startHeroChoices, &problem))
    return startFailed(problem);
  AdvanceLoadProgress(true);
  return finishStart(true);
}

bool TSingleSelectionWindow::StartLoadedGame() {
  game& world = *gGame;
  const scenarioListEntry* entry = EntryOfRow(selectedRow);
  if (!entry) return false;
  // The window's entries go with a reset below: the name is kept first.
  const std::string fileName = entry->fileName;
  AdvanceLoadProgress(true);
  SetTurnTimerFromSetup();
  if (!IsMultiplayerSetup()) ResetSlotColours();
  AdvanceLoadProgress(true);
  if (gNetGameActive) SendMessageToNetId(*MakeLobbyEmptyMessage(kLobbyStart), 0, false);
  // The week's and month's pending events are this machine's, not the
  // file's.
  const int weekKind = gWeekKind, weekSubject = gWeekSubject, monthKind = gMonthKind, monthSubject = gMonthSubject;
  std::string problem;
  if (!world.LoadGame(fileName.c_str(), false, &problem)) return startFailed(problem);
  gWeekKind = weekKind;
  gWeekSubject = weekSubject;
  gMonthKind = monthKind;
  gMonthSubject = monthSubject;
  gNetTurnPlayer = gTurn.currentPlayerIndex;
  ClearNetTurnMark();
  AdvanceLoadProgress(true);
  if (!IsMultiplayerSetup()) {
    if (playerSlot* single = slots.FindByNetId(1)) single->colour = gTurn.currentPlayerIndex;
  }
  ApplySlotsToGame(false);
  return finishStart(false);
}

bool TSingleSelectionWindow::finishStart(bool newGame) {
  if (gNetGameActive) {
    // Every machine begins from the game as sent here, kept as the base of
    // later transfers.
    if (newGame) SendMessageToNetId(*MakeStartHeaderMessage(gGame->header), 0, false);
    SendPlayerTable(-1);
    gNetTurnPlayer = gTurn.currentPlayerIndex;
    // A player who drops out during the transfer is handled there (it
    // then waits for the others); a player given up on fails it.
    if (!gGame->SendSavedGame(kColourEveryone, {.keepBase = true})) return false;
  }
  AdvanceLoadProgress(true);
  return true;
}

void TSingleSelectionWindow::ApplySlotsToGame(bool chooseFirstHuman) {
  game& world = *gGame;
  gHumanPlayerCount = 0;
  for (player& each : world.players) each.playsHere = each.human = 0;
  const bool hotSeat = gMultiplayerMode == kMultiplayerHotSeat;
  if (IsMultiplayerSetup()) {
    for (int colour = 0; colour < kPlayerCount; ++colour) {
      const playerSlot& slot = SlotOf(colour);
      player& each = world.players[colour];
      if (slot.netId != 0) {
        each.SetHuman({slot.netId, slot.name});
        if (hotSeat) each.playsHere = each.human = 1;
        ++gHumanPlayerCount;
      } else {
        each.SetComputer();
      }
    }
    if (!hotSeat) {
      const int local = LocalColour();
      gOwnPlayerIndex = local;
      if (local >= 0 && local < kPlayerCount) {
        world.players[local].playsHere = world.players[local].human = 1;
        if (IsHost() && chooseFirstHuman) gTurn.currentPlayerIndex = local;
      }
    }
  } else if (const playerSlot* local = GetLocalSlot(); local && local->colour >= 0 && local->colour < kPlayerCount) {
    gOwnPlayerIndex = local->colour;
    world.players[local->colour].playsHere = world.players[local->colour].human = 1;
    gHumanPlayerCount = 1;
  }
  gameSetup& setup = world.setup;
  const scenarioListEntry* entry = EntryOfRow(selectedRow);
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    const playerSlot& slot = SlotOf(colour);
    player& each = world.players[colour];
    each.SetName(GeneralTextOrEmpty(kTextComputerName));
    if (const playerSlot* holder = slots.FindByColour(colour)) each.SetName(holder->name);
    gStartingBonusChoice[colour] = static_cast<uint8_t>(std::clamp(slot.bonus, kBonusArtifact, kBonusRandom));
    if (loadMode) continue;
    setup.startingBonus[colour] = gStartingBonusChoice[colour];
    setup.startingHero[colour] = kSetupAbsent;
    if (slot.town >= 0 && slot.town < 8) {
      setup.townType[colour] = slot.town;
    } else if (slot.netId != 0 && entry) {
      setup.townType[colour] = entry->setup.townType[colour];
    } else if (setup.playerByte[colour] != kSetupAbsent) {
      setup.townType[colour] = PickRandomFlagIndex(world.header.players[colour].allowedTownTypes, false);
    }
    // An absent colour stays absent: only a colour in the game takes the
    // slot's handicap.
    if (setup.handicap[colour] != kSetupAbsent) setup.handicap[colour] = slot.handicap;
  }
  if (chooseFirstHuman) world.SelectFirstHumanPlayer();
  const int viewed = hotSeat ? gTurn.currentPlayerIndex : gOwnPlayerIndex;
  gTurn.ViewFrom(viewed);
  gMapAnimationOn = world.IsLocalHumanPlayer(gTurn.currentPlayerIndex) ? 1 : 0;
}

void TSingleSelectionWindow::SetTurnTimerFromSetup() {
  gTurnTimer.SetDuration(gGame ? TurnDurationMilliseconds(gGame->setup.turnDurationIndex) : 0);
}

void TSingleSelectionWindow::DeleteSelectedSavedGame() {
  if (!loadMode && !saveMode) return;
  if (gNetGameActive && !saveMode) return;
  const scenarioListEntry* entry = EntryOfRow(selectedRow);
  if (!entry || filteredRows <= 0) return;
  const std::string fileName = entry->fileName;
  if (!IsPlainFileName(fileName)) return;
  const std::string question = FormatString(GeneralTextOrEmpty(kTextDeleteSavedGame).c_str(), fileName.c_str());
  ShowRequester(question.c_str(), kRequesterOkCancelPair);
  if (!gWindowManager || gWindowManager->modalResult != kRequesterAnswerPairOk) return;
  const std::string path = SavedGamesFolder() + fileName;
  if (std::remove(path.c_str()) != 0) {
    std::perror(path.c_str());
    return;
  }
  const auto index = static_cast<size_t>(entry - entries.data());
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
  entryCount = std::max(entryCount - 1, 0);
  visibleRows = std::min(entryCount, listRowCount);
  if (listSlider) listSlider->SetCount(entryCount - listRowCount + 1);
  if (entryCount == 0) {
    SortList(0, false, false);
    selectedRow = -1;
    RedrawAll();
    return;
  }
  SortList(kSortByFileName, false, false);
  SelectEntry(0, true);
  RedrawAll();
}
