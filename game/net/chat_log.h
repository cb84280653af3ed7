// The one chat log of the program (gChatLog): the newest twenty lines said
// by the players of a network game and the game's own system lines
// (players leaving and joining, pings, turn-timer warnings), each with the
// time it was first shown so that it fades from the screens 20 s later,
// and the sounds that go with each kind of line. Every screen with a chat
// display renders the log into its text widget (ShowInWidget).
//
// Lines are formatted with the bounded formatter: only the game's own texts
// are patterns; what a player typed is always an argument.
#pragma once

#include "game/shell/format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class sample;
class textWidget;

class chatLog {
 public:
  static constexpr int kDefaultCapacity = 20;
  // A line keeps at most this many characters.
  static constexpr size_t kLineLength = 127;
  // Lines are formatted into a buffer this large first.
  static constexpr size_t kFormatBuffer = 1024;
  static constexpr int32_t kLineLifeMs = 20000;
  // Lines that are due together leave one at a time, this far apart.
  static constexpr int32_t kLeaveGapMs = 10000;
  // A timer warning is kept out of a suspended map's last minute.
  static constexpr int32_t kQuietTimerMs = 59000;

  // The log's five sounds, in the order they are loaded.
  enum class Sound { kChat, kPlayerLeft, kSystem, kTimer, kPlayerJoined };
  static constexpr int kSoundCount = 5;

  explicit chatLog(int capacity);
  ~chatLog();
  chatLog(const chatLog&) = delete;
  chatLog& operator=(const chatLog&) = delete;

  // Makes the ring for the capacity with every line empty, then Clear.
  void Allocate();
  // No lines; the display is rebuilt.
  void Clear();

  // A line said by a player (or a ping's answer); the chat sound plays.
  template <typename... Args>
  void AddLine(const char* format, const Args&... args) {
    char line[kFormatBuffer];
    FormatInto(line, sizeof line, format, args...);
    Add(line);
  }
  // The game's own lines, each after general text 54 and with its sound.
  template <typename... Args>
  void AddSystemMessage(const char* format, const Args&... args) {
    char line[kFormatBuffer];
    FormatInto(line, sizeof line, format, args...);
    AddSystem(line, Sound::kSystem);
  }
  template <typename... Args>
  void AddPlayerLeftMessage(const char* format, const Args&... args) {
    char line[kFormatBuffer];
    FormatInto(line, sizeof line, format, args...);
    AddSystem(line, Sound::kPlayerLeft);
  }
  template <typename... Args>
  void AddPlayerJoinedMessage(const char* format, const Args&... args) {
    char line[kFormatBuffer];
    FormatInto(line, sizeof line, format, args...);
    AddSystem(line, Sound::kPlayerJoined);
  }
  // Left out while the turn ends within 59 s and the map cannot show it (it
  // is suspended, or the message handler holds); the sound plays anyway.
  template <typename... Args>
  void AddTimerWarning(const char* format, const Args&... args) {
    char line[kFormatBuffer];
    FormatInto(line, sizeof line, format, args...);
    AddTimerLine(line);
  }

  // Plays one of the log's sounds unless the last chat sound still plays.
  void PlaySound(Sound sound);
  void LoadSounds();
  void ReleaseSounds();

  // Stamps the lines shown for the first time, with expire lets the oldest
  // stale line leave, and gives the widget the lines ending at the scroll
  // line that fit its rows, when the log changed or the widget is another.
  void ShowInWidget(textWidget* widget, bool expire, int rows);
  // The newest line to show, counted from the oldest; negative: the newest.
  void SetScrollLine(int line);
  bool IsOldestLineStale() const;
  // While frozen lines are not stamped; Unfreeze moves every stamp on by
  // the frozen time, so that lines do not age unseen.
  void Freeze();
  void Unfreeze();

  int LineCount() const { return count_; }
  int Capacity() const { return capacity_; }
  // The newest line to show (count - 1 while following), -1 when empty.
  int ScrollLine() const;
  bool Changed() const { return changed_ != 0; }
  // Whether the last expiry step removed a line.
  bool Expired() const { return expired_ != 0; }
  bool IsFrozen() const { return freezeTick_ != 0; }
  // Line n counted from the oldest held one.
  const char* Line(int n) const;
  int32_t Stamp(int n) const;
  bool IsSystemLine(int n) const;
  // How often each sound was asked for (whether or not it could play).
  int SoundsAsked(Sound sound) const { return asked_[static_cast<int>(sound)]; }

  // The display text for a widget of that font and width: the lines
  // ending at the scroll line, as many as fit the rows.
  std::string DisplayText(const textWidget& widget, int rows) const;

 private:
  struct lineRecord {
    char text[kLineLength + 1] = {};
    int32_t stamp = 0;
    uint8_t system = 0;
  };

  void Add(const char* text);
  // A system line: after general text 54, never held back by the expiry.
  void AddSystemLine(const char* text);
  void AddSystem(const char* text, Sound sound);
  void AddTimerLine(const char* text);
  void Expire();
  lineRecord& At(int n) { return ring_[static_cast<size_t>((oldest_ + n) % capacity_)]; }
  const lineRecord& At(int n) const { return ring_[static_cast<size_t>((oldest_ + n) % capacity_)]; }
  void DropOldest();

  std::vector<lineRecord> ring_;
  int oldest_ = 0;
  int count_ = 0;
  int32_t freezeTick_ = 0;
  uint8_t changed_ = 1;
  // The widget last given the display and what it was given: a widget
  // made again at the same place, or whose text was replaced, gets it anew.
  const textWidget* lastWidget_ = nullptr;
  std::string lastText_;
  int capacity_ = kDefaultCapacity;
  int scrollLine_ = -1;
  uint8_t expired_ = 0;
  int soundChannel_ = 0;
  uint8_t system_ = 0;
  sample* sounds_[kSoundCount] = {};
  int asked_[kSoundCount] = {};
};

extern chatLog gChatLog;
