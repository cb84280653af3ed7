// The time limit of a network turn (gTurnTimer): started as a local
// human's turn starts, reset as it ends, paused around battles and the town
// screen, and asked whether the turn ran out; as the end nears it warns in
// the chat (networkPlay::AddTimerWarning), at half the turn (a quarter for
// turns over a minute), then with a minute, ten seconds and each second
// left. Times are GetTickCount's.
#pragma once

#include <cstdint>

class turnTimer {
 public:
  // The turn's length from the set-up, in ms; 0 sets no limit. Stops the
  // timer.
  void SetDuration(int32_t milliseconds) {
    duration_ = milliseconds;
    start_ = 0;
  }
  int32_t Duration() const { return duration_; }

  // A limit is set and the game is not a campaign's.
  bool IsActive() const;
  void Start();
  void Reset();
  void Pause();
  void Resume();
  bool IsPaused() const { return pause_ != 0; }
  bool IsStarted() const { return start_ != 0; }
  // The current player is a human of this machine whose running, unpaused
  // turn lasted more than the limit.
  bool IsExpired() const;
  // Running, unpaused, and the limit passes within ms.
  bool ExpiresWithin(int32_t milliseconds) const;
  // The idle pump's call: the warning that is due, if any.
  void UpdateWarnings();

 private:
  uint32_t lastWarning_ = 0;
  uint32_t start_ = 0;
  int32_t duration_ = 0;
  int32_t interval_ = 0;
  uint32_t pause_ = 0;
};

extern turnTimer gTurnTimer;
