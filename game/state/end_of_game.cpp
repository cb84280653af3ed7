// The end-of-game check that runs after anything that can decide a game:
// players out of the game, the scenario's victory and loss records read
// for this machine's side, the normal victory over every enemy, the
// messages that tell the other machines, and the score of a won game.
#include "game/state/end_of_game.h"

#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_table.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/termination.h"
#include "game/shell/utilities.h"
#include "game/state/condition_kinds.h"
#include "game/state/game.h"
#include "game/state/game_end_state.h"
#include "game/state/object_kinds.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "game/state/turn_messages.h"
#include "game/ui/requester.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <deque>
#include <span>
#include <vector>

// Its over flag stops further checks in this file, while allEnemiesDefeated and grailFinder feed
// the score. Being constinit, it is ready before any dynamic initialiser runs.
constinit gameEndState gGameEnd;

namespace {

constexpr int kTextNoTownWarning = 7;
constexpr int kTextOwnTownsLost = 8;
constexpr int kTextTownsLost = 9;
constexpr int kTextOwnPlayerOut = 96;
constexpr int kTextTownLost = 252;
constexpr int kTextOwnHeroLost = 254;
constexpr int kTextTimeRanOut = 255;
constexpr int kTextAlliesWon = 660;
constexpr int kTextHeroLost = 671;
constexpr int kDefeatNoticeMs = 5000;
// The starting value of a player's countdown. CheckPlayerElimination sets and tests the count but
// does not lower it.
constexpr uint8_t kDaysWithoutTown = 7;
// Recorded and sent, with the all-mines test: a mine given up.
constexpr int kMineChangeByVisit = 1;

// The messages of a decided victory, by kind: won or lost on this
// machine's own game, and as another machine's record tells it (lost with
// a plural or a singular team).
struct victoryTexts {
  // The local texts are formatted with the record's own values alone; the remote ones may take a
  // name in front, as the two leads say.
  int wonLocal;
  int wonRemote;
  int lostLocal;
  int lostRemotePlural;
  int lostRemoteSingular;
  // What a remote message names first: nothing, the winning team's names,
  // or the winner's name.
  enum lead : uint8_t { kNothing, kTeamNames, kWinnerName } wonRemoteLead, lostRemoteLead;
};
// Indexed by the record's kind, so the rows must stay in the order of kinds 0 to 10. Row 5 has -1
// for the lost texts because CheckVictoryCondition returns before a losing side could use them.
constexpr victoryTexts kVictoryTexts[kLastVictoryKind + 1] = {
    {281, 638, 282, 633, 632, victoryTexts::kTeamNames, victoryTexts::kTeamNames},
    {277, 277, 278, 635, 634, victoryTexts::kNothing, victoryTexts::kTeamNames},
    {279, 279, 280, 637, 636, victoryTexts::kNothing, victoryTexts::kTeamNames},
    {283, 639, 284, 641, 640, victoryTexts::kWinnerName, victoryTexts::kTeamNames},
    {285, 642, 286, 644, 643, victoryTexts::kWinnerName, victoryTexts::kTeamNames},
    {253, 253, -1, -1, -1, victoryTexts::kNothing, victoryTexts::kNothing},
    {250, 250, 251, 251, 251, victoryTexts::kNothing, victoryTexts::kNothing},
    {287, 645, 288, 647, 646, victoryTexts::kWinnerName, victoryTexts::kTeamNames},
    {289, 289, 290, 649, 648, victoryTexts::kWinnerName, victoryTexts::kTeamNames},
    {291, 291, 292, 651, 650, victoryTexts::kWinnerName, victoryTexts::kTeamNames},
    {293, 652, 294, 654, 653, victoryTexts::kWinnerName, victoryTexts::kTeamNames},
};

// Set while CheckGameOver runs: a requester it shows may run the network
// handlers, whose messages must not start another check.
bool gCheckRunning = false;

// This machine's player; -1 when it has none.
int localPlayer() {
  // Turns any index that is no player's into -1, so callers need only test for a negative value.
  const int local = gGame->GetLocalPlayerIndex();
  return IsPlayerIndex(local) ? local : -1;
}

// Only the machine that acts decides, outside a new game's set-up and
// before the game is decided.
bool checksMayRun() { return gMoveBroadcast && !gSettingUpNewGame && !gGameEnd.over; }

// Relies on the players' flags, so during a solo turn it gives the intended answer only while a
// soloPlayStandIn is alive.
bool localHumanLeft() {
  for (int i = 0; i < kPlayerCount; ++i) {
    if (!gGame->eliminated[i] && gGame->players[i].IsLocalHuman()) return true;
  }
  return false;
}

void sendToEveryone(netMessagePtr message) {
  if (message) SendMessageToPlayer(*message, kColourEveryone, false);
}

void showWithCrest(int text, int playerIndex, int autoClose = 0) {
  const std::string shown = FormatString(GeneralTextOrEmpty(text).c_str(), gGame->GetPlayerName(playerIndex));
  ShowRequester(shown.c_str(), kRequesterOk, -1, -1, kPictureCrest, playerIndex, kPictureNone, 0, 0, autoClose);
}

// While the computer plays a human's turns for it, the checks count that
// player as the human at this machine that it is; its flags are put back
// afterwards unless the game ended.
class soloPlayStandIn {
 public:
  // player_ stays null when there is nothing to change, which tells the destructor to leave the
  // flags alone.
  soloPlayStandIn() {
    if (!gTurn.IsSoloTurn() || !IsPlayerIndex(gTurn.currentPlayerIndex)) return;
    player& standing = gGame->players[gTurn.currentPlayerIndex];
    if (standing.IsLocalHuman()) return;
    player_ = &standing;
    playsHere_ = standing.playsHere;
    human_ = standing.human;
    standing.playsHere = 1;
    standing.human = 1;
  }
  ~soloPlayStandIn() {
    // Once the game is over the changed flags stay, so code that runs after the end still sees the
    // player as a human at this machine.
    if (!player_ || gGameEnd.over) return;
    player_->playsHere = playsHere_;
    player_->human = human_;
  }
  soloPlayStandIn(const soloPlayStandIn&) = delete;
  soloPlayStandIn& operator=(const soloPlayStandIn&) = delete;

 private:
  player* player_ = nullptr;
  uint8_t playsHere_ = 0;
  uint8_t human_ = 0;
};

// Gives an empty name when no town stands at the position.
std::string townNameAt(const conditionPosition& position) {
  for (const town& each : gGame->towns) {
    if (position.Names(each.x, each.y, each.level)) return each.name;
  }
  return {};
}

std::string heroName(int32_t id) { return IsValidHeroId(id) ? gGame->heroes[id].name : std::string(); }

// The arguments of a formatted message: texts kept alive beside the list.
class messageArgs {
 public:
  void Text(std::string text) {
    // A deque doesn't move its elements when it grows at the end, so an argument that refers to an
    // earlier text stays valid. A vector could reallocate and break it.
    texts_.push_back(std::move(text));
    args_.push_back(MakeFormatArg(texts_.back()));
  }
  void Number(int value) { args_.push_back(MakeFormatArg(value)); }
  std::span<const FormatArg> List() const { return args_; }

 private:
  std::deque<std::string> texts_;
  std::vector<FormatArg> args_;
};

// What a kind's message names of the record itself.
void addVictoryValues(const victoryCondition& record, messageArgs& args) {
  // Adds the values in the order the texts expect them, after any leading name the caller has put
  // in. Kinds without a case add nothing.
  switch (record.kind) {
    case kVictoryArtifact:
    case kLastVictoryKind: {
      const char* name = ArtifactName(record.artifact);
      args.Text(name ? name : "");
      break;
    }
    case 1: {
      // Asks for the plural name for every count but 1.
      const char* name = CreatureName(record.creatureType, record.creatureCount != 1);
      args.Number(record.creatureCount);
      args.Text(name ? name : "");
      break;
    }
    case 2: {
      // An unknown resource becomes an empty text instead of being left out, so the number of
      // arguments stays the same.
      const bool known = record.resource >= 0 && record.resource < kResourceCount && gResourceNames[record.resource];
      args.Number(record.amount);
      args.Text(known ? gResourceNames[record.resource] : "");
      break;
    }
    case kVictoryDefeatHero: args.Text(heroName(record.hero)); break;
    case kVictoryCaptureTown: args.Text(townNameAt(record.TownPosition())); break;
    default: break;
  }
}

// The formatted text in gTextBuffer, shown with OK.
void showText(int text, const messageArgs& args) {
  FormatArgs(gTextBuffer, kTextBufferSize, GeneralTextOrEmpty(text).c_str(), args.List());
  ShowRequester(gTextBuffer, kRequesterOk);
}

}  // namespace

void CheckPlayerElimination() {
  if (!checksMayRun()) return;
  soloPlayStandIn standIn;
  for (int i = 0; i < kPlayerCount; ++i) {
    if (gGame->eliminated[i]) continue;
    player& each = gGame->players[i];
    if (each.townCount > 0) {
      // Any town resets the count, so losing the last town again later starts a full count of 7
      // with a new warning.
      each.townLossCountdown = kTownLossNotCounting;
      continue;
    }
    // Settled before EliminatePlayer runs, as that call can change the player's state or end the
    // network game.
    const bool currentHere = i == gTurn.currentPlayerIndex && each.IsLocalHuman();
    if (each.heroCount > 0) {
      if (each.townLossCountdown == kTownLossNotCounting) {
        each.townLossCountdown = kDaysWithoutTown;
        if (currentHere) showWithCrest(kTextNoTownWarning, i);
      }
      // The check that starts the count sets it to 7 and so stops here. The player goes out only
      // when a later check finds the count at 0 or below.
      if (each.townLossCountdown > 0) continue;
      EliminatePlayer(i);
      if (currentHere) gTurn.soloPlay = 0;
      showWithCrest(currentHere ? kTextOwnTownsLost : kTextTownsLost, i);
    } else {
      // Must be known before EliminatePlayer, which can take this machine out of the network game.
      const bool own = i == localPlayer();
      EliminatePlayer(i);
      if (own) {
        gTurn.soloPlay = 0;
        ShowRequester(GeneralTextOrEmpty(kTextOwnPlayerOut).c_str(), kRequesterOk);
      } else {
        showWithCrest(kTextPlayerDefeated, i, kDefeatNoticeMs);
      }
    }
  }
}

// Frees the possessions first and tells the other machines last. An index that is no player's is
// ignored.
void EliminatePlayer(int playerIndex) {
  if (!IsPlayerIndex(playerIndex)) return;
  game& world = *gGame;
  // Set before anything else, so functions that skip eliminated players, such as CountEnemyPlayers
  // and ListTeamPlayerNames, already leave this one out during the steps below.
  world.eliminated[playerIndex] = 1;

  mapData& map = world.map;
  const size_t size = static_cast<size_t>(map.size);
  for (size_t i = 0; i < map.cells.size(); ++i) {
    const mapCell& cell = map.cells[i];
    // Only the entrance cell counts, so the other cells a shipyard covers are passed over.
    if (cell.GetVisitingObjectType() != kObjectShipyard || !cell.IsEntranceUnderHero()) continue;
    // The owner is in the low 8 bits of the object's value; the higher bits are masked off before
    // the comparison.
    if (static_cast<int>(cell.GetVisitingObjectValue() & 0xFF) != playerIndex) continue;
    // Cells are stored by x, then y, then level. On a map of size 36, cell 1372 gives x = 1372 %
    // 36 = 4, y = 38 % 36 = 2 and level = 1372 / 1296 = 1.
    world.SetShipyardOwner(mapPoint::Pack(static_cast<int>(i % size), static_cast<int>(i / size % size),
                                          static_cast<int>(i / (size * size))),
                           -1);
  }
  for (size_t i = 0; i < world.mines.size(); ++i) {
    if (world.mines[i].owner == playerIndex) world.SetMineOwner(static_cast<int>(i), -1, kMineChangeByVisit);
  }
  for (size_t i = 0; i < world.dwellings.size(); ++i) {
    if (world.dwellings[i].owner == playerIndex) world.SetDwellingOwner(static_cast<int>(i), -1);
  }
  for (size_t i = 0; i < world.garrisons.size(); ++i) {
    if (world.garrisons[i].owner == playerIndex) world.SetGarrisonOwner(static_cast<int>(i), -1);
  }

  player& leaving = world.players[playerIndex];
  // Going from the last slot to the first keeps the slots still to visit in place if a removal
  // closes up the list. The cap keeps a too large heroCount from reading past the array.
  for (int i = std::min<int>(leaving.heroCount, kMaxPlayerHeroes) - 1; i >= 0; --i) {
    const int id = leaving.heroes[i];
    if (IsValidHeroId(id)) world.heroes[id].RemoveFromPlayer(true, false);
  }
  // An empty tavern slot (-1) names no hero to free.
  for (int32_t id : leaving.tavernHeroes) {
    // A hero listed here may have another owner by now, so only one still marked as in the tavern
    // is set free.
    if (IsValidHeroId(id) && world.heroOwner[id] == kHeroInTavern) world.heroOwner[id] = kHeroFree;
  }

  if (!gNetGameActive) return;
  // A human may sit at another machine or at this one, so the departure goes through
  // BroadcastPlayerEliminated, which also hands the game on. Flag 0 suppresses a second message,
  // as CheckPlayerElimination shows its own. A computer player needs only the message with its
  // index.
  if (leaving.IsHuman()) {
    BroadcastPlayerEliminated(playerIndex, 0);
  } else {
    ByteWriter payload;
    payload.i32(playerIndex);
    SendAdventureNetMessage(kMessagePlayerEliminated, payload.data());
  }
}

// CheckGameOver calls this after the elimination pass, so players who have just gone out no longer
// count. A result of 0 is what allows the normal victory.
int CountEnemyPlayers() {
  const int local = localPlayer();
  int enemies = 0;
  for (int i = 0; i < kPlayerCount; ++i) {
    if (!gGame->eliminated[i] && (local < 0 || !gGame->AreAllies(i, local))) ++enemies;
  }
  return enemies;
}

bool ListTeamPlayerNames(int playerIndex, std::string& out) {
  std::vector<std::string> names;
  for (int i = 0; i < kPlayerCount; ++i) {
    if (!gGame->eliminated[i] && gGame->AreAllies(i, playerIndex)) names.push_back(gGame->GetPlayerName(i));
  }
  if (names.size() == 1) {
    // The single name left may be a teammate's, but the given player's own name is used whenever
    // the index is valid.
    out = IsPlayerIndex(playerIndex) ? gGame->GetPlayerName(playerIndex) : names.front();
    return false;
  }
  // With nobody of the team left, the result is an empty text and true.
  out.clear();
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += names.size() == 2 ? " & " : (i + 1 == names.size() ? ", & " : ", ");
    out += names[i];
  }
  return true;
}

int NextActivePlayer(int playerIndex) {
  for (int step = 1; step < kPlayerCount; ++step) {
    // The second modulo brings a negative sum back into the range of player indices. The steps
    // stop short of a full round, so the player itself is not returned.
    const int next = ((playerIndex + step) % kPlayerCount + kPlayerCount) % kPlayerCount;
    if (gGame->IsHumanPlayer(next) && !gGame->eliminated[next]) return next;
  }
  return -1;
}

// For this machine's own player the order matters: tell the others, send the saved game to the
// next human, and only then leave the network game, since the first two need the connection. For
// another player the message is followed by the local removal.
void BroadcastPlayerEliminated(int playerIndex, int flag) {
  if (!gNetGameActive) return;
  if (playerIndex == localPlayer()) {
    const int next = NextActivePlayer(playerIndex);
    if (next != -1) {
      sendToEveryone(MakeColourMessage(kMessagePlayerRemoved, playerIndex));
      // The game cannot go on without its next player.
      if (!gGame->SendSavedGame(next, {.inGame = true})) TerminateGame(nullptr);
    }
    // Also reached when no other human is left; in that case nothing is sent first.
    EndNetworkGame();
    return;
  }
  sendToEveryone(MakeColourMessage(kMessagePlayerRemoved, playerIndex));
  RemovePlayerFromGame(playerIndex, flag != 0);
}

// Sets exactly one of won and lost when it returns true, and neither when it returns false.
// CheckGameOver passes the scenario's own record with remote false; with remote true the same code
// words another machine's record and sends nothing on.
bool CheckVictoryCondition(victoryCondition& record, int* won, int* lost, bool remote) {
  if (!record.achieved || record.kind > kLastVictoryKind) return false;
  const int local = localPlayer();
  const int winner = record.winner;
  // A machine without a player is on nobody's side, so any achieved victory counts as lost there,
  // apart from a defeated hero.
  const bool ourSide = local >= 0 && gGame->AreAllies(winner, local);
  // A defeated hero is only reported to the side that defeated it.
  if (record.kind == kVictoryDefeatHero && !ourSide) return false;
  (ourSide ? *won : *lost) = 1;

  const victoryTexts& texts = kVictoryTexts[record.kind];
  messageArgs args;
  int text = ourSide ? texts.wonLocal : texts.lostLocal;
  if (remote) {
    const victoryTexts::lead lead = ourSide ? texts.wonRemoteLead : texts.lostRemoteLead;
    std::string teamNames;
    // An eliminated team member is not named, so a team of two with one player out gets the
    // singular text.
    const bool plural = ListTeamPlayerNames(winner, teamNames);
    text = ourSide ? texts.wonRemote : (plural ? texts.lostRemotePlural : texts.lostRemoteSingular);
    if (lead == victoryTexts::kTeamNames) args.Text(teamNames);
    if (lead == victoryTexts::kWinnerName) args.Text(IsPlayerIndex(winner) ? gGame->GetPlayerName(winner) : "");
  }
  addVictoryValues(record, args);

  // Sent before the requester opens, so the other machines need not wait for someone to press OK
  // here. A remote record is not sent again, which would pass it back and forth.
  if (!remote && gNetGameActive) {
    sendToEveryone(MakeVictoryMessage({winner, record}));
    gGameEnd.over = 1;
  }
  showText(text, args);
  return true;
}

// Town and hero losses concern only the loser's team, and on other machines the function returns
// false with lost untouched. Running out of time is lost by every side.
bool CheckLossCondition(lossCondition& record, int* /*won*/, int* lost, bool remote) {
  if (!record.lost) return false;
  const int local = localPlayer();
  const int loser = record.loser;
  messageArgs args;
  int text = kTextTimeRanOut;
  switch (record.kind) {
    case kLossTown:
    case kLossHero:
      if (local < 0 || !gGame->AreAllies(loser, local)) return false;
      if (record.kind == kLossTown) {
        text = kTextTownLost;
        args.Text(townNameAt(record.TownPosition()));
      } else if (loser == local) {
        // The loser's own machine reads only the hero's name; an ally's machine also gets the
        // loser's name, in front of the hero's.
        text = kTextOwnHeroLost;
        args.Text(heroName(record.hero));
      } else {
        text = kTextHeroLost;
        args.Text(gGame->GetPlayerName(loser));
        args.Text(heroName(record.hero));
      }
      break;
    case kLossTime: break;
    default: return false;
  }
  *lost = 1;
  // In a game without a network, over is not set here; lost = 1 leads CheckGameOver to call Decide
  // instead.
  if (!remote && gNetGameActive) {
    sendToEveryone(MakeLossMessage({loser, record}));
    gGameEnd.over = 1;
  } else if (remote) {
    gGameEnd.over = 1;
  }
  showText(text, args);
  return true;
}

// Runs in a fixed order: eliminations, then the enemy count that depends on them, the special
// records, the normal victory, and last the caller's own verdict, where kind 1 means won and kind
// 2 lost.
void CheckGameOver(int kind) {
  if (!checksMayRun() || gCheckRunning) return;
  gCheckRunning = true;
  CheckPlayerElimination();
  const int enemies = CountEnemyPlayers();
  {
    soloPlayStandIn standIn;
    int won = 0;
    int lost = 0;
    victoryCondition& victory = gGame->header.victory;
    // The loss record is read only if the victory record reported nothing, so won and lost can't
    // both be set by one check.
    if (!CheckVictoryCondition(victory, &won, &lost, false)) CheckLossCondition(gGame->header.loss, &won, &lost, false);
    // A scenario with a special victory turns off winning by defeating all enemies unless its
    // record allows it.
    const bool normalVictoryAllowed = victory.kind == kNoCondition || victory.allowNormalVictory != 0;
    if (lost) gGameEnd.Decide(kGameLost);
    if (won) gGameEnd.Decide(kGameWon);
    if (normalVictoryAllowed && enemies == 0) {
      // Kept for ComputeBaseScore, which adds 25 points for it, so the score has to be computed
      // after this check.
      gGameEnd.allEnemiesDefeated = 1;
      gGameEnd.Decide(kGameWon);
      if (gNetGameActive) sendToEveryone(MakeColourMessage(kMessageAllyGameOver, localPlayer()));
      ShowRequester(GeneralTextOrEmpty(kTextAlliesWon).c_str(), kRequesterOk);
    } else if (!localHumanLeft()) {
      // Reached when no human at this machine is still in the game, even if other players could go
      // on.
      gGameEnd.Decide(kGameLost);
    }
    if (kind == 1) {
      gGameEnd.Decide(kGameWon);
    } else if (kind == 2) {
      gGameEnd.Decide(kGameLost);
    }
  }
  // No return may be added between setting this flag and clearing it, or later checks would be
  // blocked.
  gCheckRunning = false;
}

float DifficultyScoreFactor(int difficulty) {
  static constexpr float kFactors[5] = {0.8f, 1.0f, 1.3f, 1.6f, 2.0f};
  // Values outside 0 to 4 use the nearest end: -1 gives 0.8 and 7 gives 2.0.
  return kFactors[std::clamp(difficulty, 0, 4)];
}

// The factor's products are formed in extended precision from the integer
// and the single-precision factor, then truncated: 1.3 x 100 gives 129.
int DifficultyPercentage(int difficulty) {
  // 1.3f is slightly less than 1.3, so the wider product is about 129.999995 and truncates to 129.
  // In single precision it would round to 130.
  return static_cast<int>(static_cast<long double>(DifficultyScoreFactor(difficulty)) * 100);
}

int ComputeBaseScore(const game& world) {
  const int local = world.GetLocalPlayerIndex();
  const int towns = IsPlayerIndex(local) ? world.players[local].townCount : 0;
  // Integer division drops the remainder: 100 days and 3 towns give 200 - 110 / 8 = 187. The 5
  // keeps the divisor above zero for a player without towns.
  int base = 200 - (world.DaysPlayed() + 10) / (towns + 5);
  if (gGameEnd.allEnemiesDefeated) base += 25;
  // Nobody has found the grail while gGameEnd.grailFinder is -1, not even
  // a game without a local player.
  if (IsPlayerIndex(local) && local == gGameEnd.grailFinder) base += 25;
  // Long games can go below zero: 2000 days without a town give 200 - 402 = -202 before any bonus.
  return static_cast<int16_t>(base);
}

int ComputeFinalScore(const game& world) {
  // For a base of 187 at difficulty 2 the product is about 243.1, which becomes 243. The
  // conversion to int cuts towards zero, so a negative score loses its fraction too: -262.6
  // becomes -262.
  const long double score =
      static_cast<long double>(ComputeBaseScore(world)) * DifficultyScoreFactor(world.setup.difficulty);
  return static_cast<int16_t>(static_cast<int>(score));
}
