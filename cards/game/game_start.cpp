// Game start and flow.
#include "cards/game/application.h"
#include "cards/game/background_kinds.h"
#include "cards/game/game_start.h"

#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/framework/grv_window.h"
#include "cards/game/card_game.h"
#include "cards/game/cards.h"
#include "cards/game/challenge_game.h"
#include "cards/game/dialogs.h"
#include "cards/game/game_registry.h"
#include "cards/game/player_fields.h"
#include "cards/game/saved_game.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"
#include "cards/game/undo.h"
#include "cards/game/utilities.h"

#include <cstring>

namespace {

// Starts games, follows the score and leads from a finished game into the next. StartAGame saves
// what it needs from gGame, deletes it, settles name and seed, seeds the generator and only then
// makes and sets up the new game. CheckIfScoreChanged updates the shown score and, on a win,
// records the statistics and calls StartAGame again. gTableState, the player's fields,
// gUndoManager and gPlayingChallengeGame carry state between these steps, so the order of resets
// matters. The window title is built from the same state.
constexpr int16_t kGameMenuItems = 303;
constexpr int16_t kBakersDozenChoice = 1;
constexpr int16_t kKlondikeChoice = 12;
constexpr char kKlondikeName[] = "Klondike";
constexpr size_t kTitleBytes = 252;
constexpr int16_t kWonSounds = 12100;
constexpr int16_t kLostSounds = 12200;
constexpr int16_t kSoundChoices = 4;
// Useful strings: ordinal suffixes "th", "st", "nd", "rd" and the words
// before the game's name.
constexpr int16_t kSuffixTh = 18;
constexpr int16_t kSuffixSt = 19;
constexpr int16_t kSuffixNd = 20;
constexpr int16_t kSuffixRd = 21;
constexpr int16_t kGameOf = 22;
constexpr int16_t kWinnableGameOf = 33;

std::string gameListName(int16_t choice) {
  const char* text = nullptr;
  // Menu strings start at 303 for choice 0, so choice 12 reads string 315. A failed lookup gives
  // an empty name, which StartAGame handles.
  return GetMenuString(static_cast<int16_t>(kGameMenuItems + choice), &text) && text ? text : "";
}

std::string usefulString(int16_t n) {
  const char* text = nullptr;
  return GetUsefulString(n, &text) && text ? text : "";
}

int16_t ordinalSuffix(int32_t n) {
  // The teens are tested first because their last digit would mislead: 111 leaves 11 and gets
  // "th", while 121 leaves 21 and gets "st".
  const int32_t hundreds = n % 100;
  if (hundreds >= 11 && hundreds <= 19) return kSuffixTh;
  switch (n % 10) {
    case 1: return kSuffixSt;
    case 2: return kSuffixNd;
    case 3: return kSuffixRd;
    default: return kSuffixTh;
  }
}

// The empty table (no game is in play), on the screen too, and the card
// back of the game choice.
void paintEmptyTable() {
  ShowWholeTable();
  if (gTableBuffers.images.cardBackOffView) gTableBuffers.images.cardBackOffView->Draw();
}

}  // namespace

int16_t GameChoiceNamed(const std::string& name) {
  for (int16_t choice = 0; choice < kNumberOfGameChoices; ++choice) {
    if (gameListName(choice) == name) return choice;
  }
  return -1;
}

CGame* MakeGameNamed(std::string& name) {
  if (CGame* game = MakeRegisteredGame(name)) return game;
  // Falls back to Klondike when no maker is registered. The caller's name is rewritten along with
  // the menu choice, so the title and gameName match the game really made.
  name = kKlondikeName;
  gTableState.gameChoice = kKlondikeChoice;
  Application().FixGameMenu();
  return MakeRegisteredGame(name);
}

void StartAGame(uint8_t restoreSaved, uint8_t sameDeal) {
  const CSavedGame& saved = gSavedGame;
  const bool haveSaved = saved.HoldsAGame();
  // Without a saved game there is nothing to restore: a fresh deal.
  if (!haveSaved) restoreSaved = 0;
  // Fresh means neither restored nor replayed. It decides below whether the undo record, the undo
  // count and the cheat marks start over.
  const bool fresh = !restoreSaved && !sameDeal;

  if (IsOn(PlayerFields().playRandomGames) && fresh && !gPlayingChallengeGame) {
    const auto pick = static_cast<int16_t>(GetRandom(kNumberOfGameChoices));
    // Picking the game already chosen leaves the menu alone.
    if (pick != gTableState.gameChoice) {
      gTableState.gameChoice = pick;
      Application().FixGameMenu();
    }
  }
  CGamePlayerFields& player = PlayerFields();
  if (fresh) player.undosThisGame = 0;

  gTableState.countCheat = 1;
  gWonPokerSquare = 0;
  gTableState.cheatMode = 0;
  Application().HideTableButtons();
  gQuickHelpHackOn = 0;
  gThrowsAllowed = 1;
  gTheCardList.ClearEntries();

  uint32_t oldSeed = 0;
  uint8_t oldCheated = 0;
  uint8_t oldWinnable = 0;
  int16_t oldCheatCount = 0;
  int32_t time = 0;
  // The old game's values have to be read before the delete; a replay gets its seed and cheat
  // marks from these copies.
  if (gGame) {
    oldSeed = gGame->randSeed;
    oldCheated = gGame->cheated;
    oldCheatCount = gGame->cheatCount;
    oldWinnable = gGame->winnableDeal;
    // Time played carries over on a replay, or when no card was moved in the old game. A game
    // started 100 seconds ago with 40 already elapsed gives 140.
    if (sameDeal || !gTableState.movedACard) time = SecondsNow() - gGame->startTime + player.elapsedTime;
    VDebugStr("About to dispose game");
    delete gGame;
    // Until the new game exists, code that tests gGame, such as CheckIfScoreChanged, does nothing.
    gGame = nullptr;
    VDebugStr("Done disposing game");
  }

  uint8_t winnable = 0;
  if (sameDeal) winnable = haveSaved ? saved.winnableDeal : oldWinnable;

  std::string name;
  uint32_t seed = 0;
  if (restoreSaved) {
    name = saved.gameName;
    seed = saved.randSeed;
    gTableState.gameWon = saved.gameWon;
    winnable = saved.winnableDeal;
    // A saved game that was already won isn't brought back. The nested call asks for no restore,
    // so it can't come through here again.
    if (gTableState.gameWon) {
      StartAGame(0, 0);
      return;
    }
  } else {
    name = gameListName(gTableState.gameChoice);
    player.elapsedTime = sameDeal || !gTableState.movedACard ? time : 0;
    if (name.empty()) {
      name = "Baker's Dozen";
      gTableState.gameChoice = kBakersDozenChoice;
      Application().FixGameMenu();
    }
  }

  // The first case that fits decides: a replay reuses the old seed even when a challenge or
  // winnable games are on. A plain restore outside a challenge matches no case and keeps the saved
  // seed set above.
  if (sameDeal) {
    seed = oldSeed;
  } else if (gPlayingChallengeGame) {
    seed = gChallengeGame.randSeed;
  } else if (IsOn(PlayerFields().winnableGamesOn) && !restoreSaved) {
    // A restored game keeps its own seed: its cards came from it.
    seed = static_cast<uint32_t>(GetGoodRandSeed());
    winnable = 1;
  } else if (!restoreSaved) {
    seed = static_cast<uint32_t>(SecondsNow()) + GetRandSeed() + GetFrameCounter() + GetRandom(65535);
  }

  if (player.backgroundKind == kRandomBackground) {
    if (!gTableState.randomBGIsValid) {
      Application().RedrawRandomBackground();
      gTableState.randomBGIsValid = 1;
      CheckBGError();
    }
  } else {
    // Marks the random background as stale, so that it is drawn anew when the player switches back
    // to it.
    gTableState.randomBGIsValid = 0;
  }

  // Has to come before the game is set up, since the seed decides the shuffle.
  SetRandSeed(seed);
  gTableState.gameStarted = 1;
  paintEmptyTable();

  gGame = MakeGameNamed(name);
  std::strncpy(gGame->gameName, name.c_str(), sizeof gGame->gameName - 1);
  SetOpenHandCursor();

  // A fresh deal clears the undo record and notes whether auto-play was on. A replay of a cheated
  // game clears it too, while an uncheated replay keeps the record and rewinds it after set-up.
  if (fresh) {
    gUndoManager.IUndoManager();
    gUndoManager.autoPlayAtDeal = static_cast<uint8_t>(OnOff(IsOn(player.autoPlayUpOn)));
  } else if (sameDeal && oldCheated) {
    gUndoManager.IUndoManager();
  }
  FixWindowTitle();

  // A replay plays the deal out as it first did.
  const bool autoPlaySuspended = sameDeal && gUndoManager.autoPlayAtDeal == 0 && IsOn(player.autoPlayUpOn);
  if (autoPlaySuspended) player.autoPlayUpOn = 0;
  gDoingUndo = 1;
  gGame->ITheGame(restoreSaved);
  gGame->IGame(winnable);
  gDoingUndo = 0;
  // Restored straight after set-up, or the player's setting would stay switched off.
  if (autoPlaySuspended) player.autoPlayUpOn = 1;

  if (sameDeal && !oldCheated) {
    gUndoManager.ResetUndoPointer();
    gUndoManager.FixMenu();
  }

  gGame->randSeed = seed;
  gGame->winnableDeal = winnable;
  // Applied after set-up. A restored game is in neither branch and keeps the cheat marks that
  // set-up left in it.
  if (fresh) {
    gGame->cheated = 0;
    gGame->cheatCount = 0;
  } else if (sameDeal) {
    gGame->cheated = oldCheated;
    gGame->cheatCount = oldCheatCount;
  }

  gTableState.gameWon =
      gGame->Score() == gGame->numberOfCards && gTableState.gameChoice != gTableState.pokerSquareIndex;
  // Set-up can end with every card already scored. The challenge flag is dropped first, or the
  // next start would take the challenge seed again and deal the same game.
  if (gTableState.gameWon) {
    gPlayingChallengeGame = 0;
    StartAGame(0, 0);
    return;
  }
  ShowWholeTable();
  // These two start without undo history even on a replay. The test uses the name as MakeGameNamed
  // left it.
  if (name == "Three Shuffles" || name == "Montana") gUndoManager.IUndoManager();

  Application().SaveCurrentPlayer();
  gGame->DrawScore();
  // The buttons come back as the new game needs them, not at the next idle
  // step.
  Application().UpdateTableButtons();
}

void CheckIfScoreChanged() {
  if (!gGame) return;
  CGamePlayerFields& player = PlayerFields();
  // Taken before shownScore changes, because the Poker Square test below needs the value from
  // before this update.
  const int16_t old = gGame->shownScore;
  const int16_t score = gGame->Score();
  // A cheated game keeps showing the score it had before the first cheat.
  const int16_t shown = gGame->cheated ? player.currentScore : score;
  if (!gGame->cheated) player.currentScore = score;
  if (shown != gGame->shownScore) {
    gGame->shownScore = shown;
    gGame->DrawScore();
  }
  if (gTableState.gameChoice == gTableState.pokerSquareIndex) {
    // Plays only as the score crosses the number of cards: with 52 cards, going from 50 to 54
    // plays it, and going on from 54 doesn't.
    if (old < gGame->numberOfCards && gGame->numberOfCards <= score && IsOn(PlayerFields().useWeaselVoice)) {
      Application().PlaySound(GetRandomSoundID(kWonSounds, kSoundChoices));
    }
    return;
  }
  // The gameWon test keeps a win from being counted twice, which is why the flag is set before the
  // statistics are touched.
  if (score != gGame->numberOfCards || gTableState.gameWon) return;
  gTableState.gameWon = 1;
  Application().UpdateStats(true);
  // Outside winnable mode the seed of a won deal is added to the list, unless it is already there
  // for this game.
  if (!IsOn(PlayerFields().winnableGamesOn) &&
      SeedNotThere(gTableState.gameChoice, static_cast<int32_t>(gGame->randSeed))) {
    AppendRandSeed(static_cast<int32_t>(gGame->randSeed));
  }
  if (gGame->cheated) {
    Application().ViewStatisticsAfterGivingUp();
  } else {
    Application().ViewStatisticsAfterWin();
  }
  gTableState.randomBGIsValid = 0;
  // Cleared before StartAGame, which would otherwise deal the challenge seed again.
  gPlayingChallengeGame = 0;
  StartAGame(0, 0);
}

std::string MakeWindowTitle(bool finished) {
  // An empty title tells FixWindowTitle to leave the window's title as it is.
  if (!gGame || gGame->gameName[0] == '\0') return "";
  if (gPlayingChallengeGame) {
    std::string file = gChallengeFileSpec.Name();
    const size_t slash = file.rfind('/');
    if (slash != std::string::npos) file = file.substr(slash + 1);
    return "Challenge: " + file;
  }
  const CGamePlayerFields& player = PlayerFields();
  int32_t played = 0;
  if (gTableState.gameChoice >= 0 && gTableState.gameChoice < kNumberOfGameChoices) {
    const auto& counts = IsOn(PlayerFields().winnableGamesOn) ? player.winnableGamesPlayed : player.gamesPlayed;
    played = counts[static_cast<size_t>(gTableState.gameChoice)];
  }
  // With 4 games counted, the one in play is the 5th; a finished game is taken to be in the count
  // already and stays the 4th.
  const int32_t n = played + (finished ? 0 : 1);
  // Appended piece by piece: a chain of + here draws a false out-of-bounds
  // warning from the compiler.
  std::string title(kProductTitle);
  title += " - ";
  title += std::to_string(n);
  title += usefulString(ordinalSuffix(n));
  title += " ";
  title += usefulString(IsOn(PlayerFields().winnableGamesOn) ? kWinnableGameOf : kGameOf);
  title += " ";
  title += gGame->gameName;
  return title;
}

void FixWindowTitle() {
  std::string title = MakeWindowTitle(false);
  if (title.empty()) return;
  // Keeps the text to 251 bytes, leaving one of the 252 for the terminator.
  if (title.size() >= kTitleBytes) title.resize(kTitleBytes - 1);
  if (gGRVWindow) gGRVWindow->SetTitle(title.c_str());
}

void PlayPostGameSound() {
  if (!IsOn(PlayerFields().useWeaselVoice)) return;
  // The won flag alone picks the set of sounds, so this must run before a new game resets the
  // flag.
  Application().PlaySound(GetRandomSoundID(gTableState.gameWon ? kWonSounds : kLostSounds, kSoundChoices));
}
