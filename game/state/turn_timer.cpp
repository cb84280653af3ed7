/*
 * Measures a turn against duration_ in ticks and sends a chat warning when one falls due. Start
 * stamps start_ and lastWarning_ and picks the first interval_; UpdateWarnings, called over and
 * over, speaks once interval_ has passed since lastWarning_, then picks the next. A zero start_
 * means not started, a zero pause_ not paused, and a zero interval_ that no warning is left. The
 * stamps do not change during a pause: Resume moves both forward by the time spent in it.
 */
#include "game/state/turn_timer.h"

#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/network_play.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"

turnTimer gTurnTimer;

namespace {

constexpr int32_t kMinute = 60000;
constexpr int32_t kLastWarnings = 10000;
constexpr int32_t kSecond = 1000;
enum : int {
  kTextOneSecondLeft = 627,
  kTextSecondsLeft = 628,
  kTextOneMinuteLeft = 629,
  kTextMinutesLeft = 630,
};

// The clock never reads 0 for a started timer: 0 means not started.
uint32_t now() {
  const uint32_t tick = GetTickCount();
  return tick == 0 ? 1 : tick;
}


}  // namespace

bool turnTimer::IsActive() const { return duration_ != 0 && !gIsCampaignGame; }

void turnTimer::Start() {
  if (!IsActive()) return;
  start_ = lastWarning_ = now();
  pause_ = 0;
  interval_ = duration_ <= kMinute ? duration_ / 2 : duration_ / 4;
}

void turnTimer::Reset() {
  start_ = 0;
  lastWarning_ = 0;
  interval_ = 0;
  pause_ = 0;
}

void turnTimer::Pause() {
  if (start_ != 0 && pause_ == 0) pause_ = now();
}

void turnTimer::Resume() {
  if (pause_ != 0 && start_ != 0) {
    // A turn begun at tick 1000, paused at 5000 and resumed at 9000 goes on as if begun at 5000.
    const uint32_t paused = now() - pause_;
    start_ += paused;
    lastWarning_ += paused;
  }
  pause_ = 0;
}

bool turnTimer::IsExpired() const {
  if (!gTurn.IsLocalHumanTurn()) return false;
  // The unsigned difference stays right when the tick count wraps to 0; the int64_t cast keeps the
  // comparison with duration_ signed.
  return IsActive() && pause_ == 0 && start_ != 0 && static_cast<int64_t>(now() - start_) > duration_;
}

bool turnTimer::ExpiresWithin(int32_t milliseconds) const {
  if (!IsActive() || start_ == 0 || pause_ != 0) return false;
  return static_cast<int64_t>(now() - start_) + milliseconds > duration_;
}

void turnTimer::UpdateWarnings() {
  if (!IsActive() || interval_ == 0 || start_ == 0 || lastWarning_ == 0 || !gTurn.IsLocalHumanTurn() || pause_ != 0) {
    return;
  }
  const uint32_t tick = now();
  if (static_cast<int64_t>(tick - lastWarning_) < interval_) return;
  const int64_t remaining = static_cast<int64_t>(duration_) - static_cast<int64_t>(tick - start_);
  if (remaining < 0) {
    interval_ = 0;
    return;
  }
  std::string line;
  if (remaining > kMinute) {
    const double minutes = static_cast<double>(remaining) / kMinute;
    line = minutes >= 0.8 && minutes <= 1.2
               ? GeneralTextOrEmpty(kTextOneMinuteLeft)
               : FormatString(GeneralTextOrEmpty(kTextMinutesLeft).c_str(), minutes);
  } else {
    int seconds = static_cast<int>(remaining / kSecond);
    // In a one-minute turn a call slightly late for the half finds, say, 29,990 ms left, which
    // divides down to 29.
    if (seconds == 29) seconds = 30;
    line = seconds == 1 ? GeneralTextOrEmpty(kTextOneSecondLeft)
                        : FormatString(GeneralTextOrEmpty(kTextSecondsLeft).c_str(), seconds);
  }
  NetworkPlay().AddTimerWarning(line);
  lastWarning_ = tick;

  // A 120,000 ms turn warns with 90,000 left, then waits 30,000 to the last minute, 50,000 to the
  // last ten seconds and 1,000 between the rest.
  const int64_t half = duration_ / 2;
  if (remaining > half && half > kMinute) {
    interval_ = static_cast<int32_t>(half);
  } else if (remaining > kMinute) {
    interval_ = static_cast<int32_t>(remaining - kMinute);
  } else if (remaining > kLastWarnings) {
    interval_ = static_cast<int32_t>(remaining - kLastWarnings);
  } else if (remaining > 1999) {
    interval_ = kSecond;
  } else {
    interval_ = 0;
  }
}
