// The mark of the network turn that began last, and the test of a handed
// over game against it.
#include "game/state/net_turn_mark.h"

#include "game/state/game.h"

namespace {

constexpr int kDaysPerWeek = 7;
constexpr int kDaysPerMonth = 28;

struct turnMark {
  int dayNumber = -1;
  int colour = -1;
};
turnMark gMark;

// Within a day the humans play in the order of their colours.
int turnKey(int dayNumber, int colour) { return dayNumber * kPlayerCount + colour; }

}  // namespace

int GameDayNumber(int day, int week, int month) {
  return (month - 1) * kDaysPerMonth + (week - 1) * kDaysPerWeek + (day - 1);
}

void MarkNetTurnBegun(int colour) {
  if (!gGame || colour < 0 || colour >= kPlayerCount) return;
  gMark = {GameDayNumber(gGame->day, gGame->week, gGame->month), colour};
}

void ClearNetTurnMark() { gMark = {}; }

const char* NetTurnFollowsRefusal(int day, int week, int month, int currentPlayer) {
  if (!gGame) return nullptr;
  if (currentPlayer < 0 || currentPlayer >= kPlayerCount) return "no current player";
  if (day < 1 || day > kDaysPerWeek || week < 1 || week > 4 || month < 1) return "no date";
  const int to = turnKey(GameDayNumber(day, week, month), currentPlayer);
  // No turn seen begin yet (a game that has just started, or whose first
  // turn was told before this machine listened): its day, or the next.
  const int today = GameDayNumber(gGame->day, gGame->week, gGame->month);
  const int from = gMark.colour >= 0 ? turnKey(gMark.dayNumber, gMark.colour) : turnKey(today, 0);
  const int latest = gMark.colour >= 0 ? from + kPlayerCount : turnKey(today + 1, kPlayerCount - 1);
  // The turn's own machine may hand its game over again.
  if (to < from) return "an older game than the one in play";
  if (to > latest) return "a game more than a round ahead";
  return nullptr;
}
