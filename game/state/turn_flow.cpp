// The end of a player's turn and the start of the next: every living human
// in colour order, then every living computer player, then a new day; the
// hand-over to a human at this machine, at another machine or in a hot
// seat, the solo-play question, and what a turn starts with.
#include "game/heroes/creature_ids.h"
#include "game/heroes/creature_table.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/preferences.h"
#include "game/shell/utilities.h"
#include "game/state/calendar.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/network_play.h"
#include "game/state/game_events.h"
#include "game/state/ai_theme_music.h"
#include "game/state/player.h"
#include "game/state/turn_flow.h"
#include "game/state/turn_state.h"
#include "game/state/turn_timer.h"
#include "game/state/turn_messages.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr int kTextSaving = 108;
constexpr int kSoloPlayQuestionMs = 2000;
// Arraytxt lines.
constexpr int kArrayCountdown = 123;
constexpr int kArrayLastDay = 124;
constexpr int kArrayNamedMonth = 125;
constexpr int kArrayCreatureMonth = 126;
constexpr int kArrayPlague = 127;
constexpr int kArrayNamedWeek = 128;
constexpr int kArrayCreatureWeek = 129;
constexpr int kArrayGrailWeek = 130;
constexpr int kArrayMonthNames = 32;  // 32-41
constexpr int kMonthNameCount = 10;
constexpr int kArrayWeekNames = 43;   // 43-57
constexpr int kWeekNameCount = 15;
constexpr int kAnnouncementSampleMs = 30000;
constexpr int kAnnouncementChannelGroup = 2;
constexpr int kPointerSetComputerTurn = 2;

TurnGameSender gTurnGameSender = nullptr;

// A creature's name; none for an id outside the table.
std::string creatureName(int creature) {
  const char* name = CreatureName(creature, false);
  return name ? name : "";
}

std::string withCapital(std::string text) {
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

int creatureGrowth(int creature) {
  const creatureTraits* traits = GetCreatureTraits(creature);
  return traits ? traits->growth : 0;
}

void autosave(game& world) {
  if (!gPreferences.autoSave) return;
  const std::string saving = GeneralTextOrEmpty(kTextSaving);
  GameEvents().ShowRollOverText(saving.c_str());
  world.SaveGame(GeneralTextOrEmpty(kTextAutoSaveName).c_str(), {.appendExtension = true, .compress = true});
  GameEvents().ShowRollOverText("");
}

// Asked once a round while the computer plays a human's turns: OK lets it
// go on, Cancel (or no answer in 2 s) gives the human the player back.
void askToKeepSoloPlay(game& world) {
  autosave(world);
  gTurn.soloPlay = 0;
  // The question closes by itself only in network games.
  const int networkGame = gNetGameActive;
  gNetGameActive = 1;
  ShowRequesterEx(GeneralTextOrEmpty(kTextSoloPlayQuestion).c_str(), kRequesterOkCancelPair, kSoloPlayQuestionMs);
  gNetGameActive = networkGame;
  if (gWindowManager && gWindowManager->modalResult == kRequesterAnswerPairOk) {
    gTurn.soloPlay = 1;
    return;
  }
  if (!IsPlayerIndex(gTurn.soloPlayPlayer)) return;
  player& human = world.players[gTurn.soloPlayPlayer];
  human.playsHere = 1;
  human.human = 1;
  gTurn.localPlayerBit = 1 << gTurn.soloPlayPlayer;
}

void setMovementForNewTurn(game& world, int playerIndex) {
  player& mover = world.players[playerIndex];
  auto refresh = [&world](int id) {
    if (!IsValidHeroId(id)) return;
    hero& each = world.heroes[id];
    each.maxMovement = each.movementLeft = each.GetMaxMovementNow();
  };
  for (int i = 0; i < std::min<int>(mover.heroCount, kMaxPlayerHeroes); ++i) refresh(mover.heroes[i]);
  for (int32_t id : mover.tavernHeroes) refresh(id);
  for (int i = 0; i < std::min<int>(mover.townCount, kMaxPlayerTowns); ++i) {
    if (mover.towns[i] >= world.towns.size()) continue;
    const int guard = world.towns[mover.towns[i]].garrisonHero;
    if (!IsValidHeroId(guard)) continue;
    refresh(guard);
    world.heroes[guard].isAsleep = 0;
  }
}

// The new week's or month's announcement into gTextBuffer.
void formatAnnouncement(const game& world) {
  std::string text;
  if (world.week == 1 && gWeekKind == kWeekNamed) {
    if (gMonthKind == kMonthNamed) {
      const bool named = gMonthSubject >= 0 && gMonthSubject < kMonthNameCount;
      text = FormatString(ArrayTextOrEmpty(kArrayNamedMonth).c_str(), named ? ArrayTextOrEmpty(kArrayMonthNames + gMonthSubject) : "");
    } else if (gMonthKind == kMonthOfCreature) {
      const std::string name = creatureName(gMonthSubject);
      text = FormatString(ArrayTextOrEmpty(kArrayCreatureMonth).c_str(), name, withCapital(name));
    } else {
      text = ArrayTextOrEmpty(kArrayPlague);
    }
  } else if (gWeekKind == kWeekNamed) {
    const bool named = gWeekSubject >= 0 && gWeekSubject < kWeekNameCount;
    text = FormatString(ArrayTextOrEmpty(kArrayNamedWeek).c_str(), named ? ArrayTextOrEmpty(kArrayWeekNames + gWeekSubject) : "");
  } else if (gWeekKind == kWeekOfCreature) {
    const std::string name = creatureName(gWeekSubject);
    text = FormatString(ArrayTextOrEmpty(kArrayCreatureWeek).c_str(), name, withCapital(name));
  } else {
    const std::string grail = creatureName(kGrailCreature);
    const int growth = creatureGrowth(kGrailCreature);
    text = FormatString(ArrayTextOrEmpty(kArrayGrailWeek).c_str(), grail, grail, growth,
                        creatureName(kGrailCreatureUpgraded), growth);
  }
  FormatInto(gTextBuffer, kTextBufferSize, "%s", text);
}

void setPointer(int set) {
  if (gMouseManager) gMouseManager->SetPointer(0, set);
}

}  // namespace

void SetTurnGameSender(TurnGameSender sender) { gTurnGameSender = sender; }

int game::FindNextPlayer(int from, bool human) {
  auto anyoneLeft = [this] { return std::count(std::begin(eliminated), std::end(eliminated), 0) > 0; };
  int index = std::clamp(from, -1, kPlayerCount - 1);
  // Two passes over the colours find any player still in the game; the
  // third ends the search whatever happens.
  for (int step = 0; step < 3 * kPlayerCount + 1 && anyoneLeft(); ++step) {
    if (++index >= kPlayerCount) {
      index = 0;
      if (human) {
        human = false;
      } else {
        NewDay();
        if (gNetGameActive && header.loss.TestTimeLimit()) CheckGameOver(0);
        if (gGameEnd.over) return -1;
        human = true;
      }
    }
    if (!eliminated[index] && players[index].IsHuman() == human) return index;
  }
  // Nobody is left to play: the game is lost here.
  gGameEnd.Decide(kGameLost);
  return -1;
}

void game::EndPlayerTurn() {
  if (!IsPlayerIndex(gTurn.currentPlayerIndex)) return;
  victoryCondition& victory = header.victory;
  victory.TestArtifact();
  victory.TestCreatures();
  victory.TestResources();
  victory.TestTownUpgrade();
  victory.TestGrailBuilding();
  CheckGameOver(0);
  if (gGameEnd.over) return;

  const int previous = gTurn.currentPlayerIndex;
  player& ending = players[previous];
  for (int32_t id : ending.tavernHeroes) {
    if (IsValidHeroId(id)) heroes[id].flags &= ~kHeroInTavernSlot;
  }
  const bool endingHere = ending.IsLocalHuman();
  if (endingHere) gTurnTimer.Reset();
  ComputerPlayer().ClearTurnValue();
  if (endingHere) autosave(*this);
  // 255 is not a count.
  if (ending.townLossCountdown != kTownLossNotCounting && ending.townLossCountdown > 0) --ending.townLossCountdown;
  GameEvents().ClearCurrentTown();
  GameEvents().ClearAdventureCurrentHero();

  const int next = FindNextPlayer(previous, ending.IsHuman());
  if (next < 0) return;
  if (gTurn.soloPlay && next < previous && (!gNetGameActive || gNetPlayerCount <= 1)) askToKeepSoloPlay(*this);
  beginTurnAfter(next);
}

void game::PassTurnOn(int from) {
  if (!IsPlayerIndex(from)) return;
  GameEvents().ClearCurrentTown();
  GameEvents().ClearAdventureCurrentHero();
  // The turn was a human's: the day goes on with the humans after it.
  const int next = FindNextPlayer(from, true);
  if (next < 0) return;
  beginTurnAfter(next);
}

void game::beginTurnAfter(int next) {
  for (;;) {
    SetCurrentPlayer(next);
    if (gNetGameActive && !gTurn.currentPlayer->IsHuman()) {
      const netMessagePtr message = MakeColourMessage(kMessageNewTurn, next);
      SendMessageToPlayer(*message, kColourEveryone, false);
    }
    DropEventRecordsOfPlayer(next);
    setMovementForNewTurn(*this, next);
    if (gTurn.currentPlayer->IsLocalHuman()) break;

    setPointer(kPointerSetComputerTurn);
    GameEvents().ClearRoute();
    BeginAIThemeMusic();
    SetModalState(false);
    GameEvents().SetBottomView(kBottomViewComputerTurn, 0);
    GameEvents().PrepareTurnDisplay();
    gMapAnimationOn = 0;
    if (gNetGameActive && gTurn.currentPlayer->IsHuman()) {
      // To everyone, so that every machine's base ("orig.dat") stays the
      // one the next delta is made against.
      const int target = kColourEveryone;
      // Taken: set again during the transfer, it tells of a player who
      // dropped out meanwhile.
      gSendSaveToAll = 0;
      gMoveBroadcast = 0;
      const bool sent =
          gTurnGameSender ? gTurnGameSender(target) : SendSavedGame(target, {.inGame = true, .keepBase = true});
      if (!sent && gSendSaveToAll) {
        // The game goes to the player whose turn it now is, without the
        // turn's end (its count, autosave and new day) running again.
        gSendSaveToAll = 0;
        next = FindNextPlayer(next, true);
        if (next < 0) return;
        continue;
      }
      GameEvents().RedrawMapView();
      gNetTurnPlayer = next;
    }
    GameEvents().SetBottomView(kBottomViewDefault, 0);
    break;
  }

  const bool startingHere = gTurn.currentPlayer->IsLocalHuman();
  if (startingHere) {
    SetModalState(true);
    if (gInputManager) gInputManager->Flush();
    gTurn.localPlayerBit = gTurn.currentPlayerBit;
    gTurn.viewPlayerIndex = next;
    if (gTurn.hotSeatGame && gNetPlayerCount > 1) {
      GameEvents().AnnounceHotSeatTurn(
          FormatString(GeneralTextOrEmpty(kTextYourTurn).c_str(), GetPlayerName(next)).c_str(), next);
    }
    gMapAnimationOn = 1;
    GameEvents().ReturnControlsToPlayer();
    gTurnTimer.Start();
  }
  StartPlayerTurn();
  if (startingHere) GameEvents().RefreshCursor();
}

void game::StartPlayerTurn() {
  if (!gTurn.currentPlayer || !IsPlayerIndex(gTurn.currentPlayerIndex)) return;
  if (!gTurn.currentPlayer->IsHuman()) {
    RunTimedEvents();
    RunTownEvents();
    return;
  }
  if (!gTurn.currentPlayer->IsLocalHuman()) return;

  header.loss.TestTimeLimit();
  header.victory.TestResources();
  CheckGameOver(0);
  if (gGameEnd.over) return;
  // The day's messages come over the player's own map, not over the shield
  // of the turns before or a screen not yet drawn for this player.
  const auto showTurnScreen = [] {
    GameEvents().UpdateResourceBar();
    GameEvents().SelectForNewTurn();
    GameEvents().RedrawAdventureScreen();
    // The radar shows what this player has explored, framed where the view is.
    GameEvents().RedrawRadar();
    GameEvents().SetBottomView(kBottomViewLocalTurn, 0);
    GameEvents().UpdateBottomView();
    if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
  };
  showTurnScreen();
  RunTimedEvents();
  RunTownEvents();

  if (gSoundManager) gSoundManager->effectsAllowed = true;
  // Again: the events may have changed the amounts, the map and the view.
  showTurnScreen();

  player& current = *gTurn.currentPlayer;
  if (current.townLossCountdown != kTownLossNotCounting) {
    const std::string name = GetPlayerName(gTurn.currentPlayerIndex);
    if (current.townLossCountdown == 1) {
      FormatInto(gTextBuffer, kTextBufferSize, ArrayTextOrEmpty(kArrayLastDay).c_str(), name);
    } else {
      FormatInto(gTextBuffer, kTextBufferSize, ArrayTextOrEmpty(kArrayCountdown).c_str(), name, int{current.townLossCountdown});
    }
    ShowRequester(gTextBuffer, kRequesterOk, -1, -1, kPictureCrest, gTurn.currentPlayerIndex);
  }

  GameEvents().ClearAdventureCurrentHero();
  const int nextHero = current.GetNextHeroWithMoves();
  if (nextHero >= 0) {
    GameEvents().SetCurrentHero(nextHero);
  } else if (current.townCount > 0) {
    GameEvents().SetCurrentTown(int{current.towns[0]});
  }
  GameEvents().UpdateNextHeroButton();

  const bool firstDayOfGame = day == 1 && week == 1 && month == 1;
  if (day != 1 || firstDayOfGame || gWeekKind == kNoWeekKind) {
    EndAIThemeMusic();
    return;
  }
  const char* sampleName = week == 1 ? "newmonth.wav" : "newweek.wav";
  formatAnnouncement(*this);
  EndAIThemeMusic();
  PlayNamedSampleInGroup(sampleName, kAnnouncementSampleMs, kAnnouncementChannelGroup);
  setPointer(kPointerDefault);
  GameEvents().SetMessageFlag(true);
  ShowRequester(gTextBuffer, kRequesterOk);
  GameEvents().SetMessageFlag(false);
}

void game::OnComputerTurnEnd() {}
