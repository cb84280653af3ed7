/*
 * Keeps chat lines in a ring of fixed size and turns the latest of them into a widget's text. A
 * line enters through Add with stamp 0, gets its time when ShowInWidget first meets it unfrozen,
 * and leaves through Expire or when a full ring needs its slot. System lines take the same path
 * with system_ set around the call, which marks them and keeps the chat sound out. changed_ tells
 * ShowInWidget that the text must be built again.
 */
#include "game/net/chat_log.h"

#include "game/net/net_game_hooks.h"
#include "game/net/net_messenger.h"
#include "game/net/net_msg_handler.h"
#include "game/net/net_session.h"
#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sample.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/seam.h"
#include "game/shell/timing.h"
#include "game/ui/text_widget.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

chatLog gChatLog(chatLog::kDefaultCapacity);

namespace {

constexpr int kTextSystemLine = 54;

const char* const kSoundNames[chatLog::kSoundCount] = {"chat.wav", "playexit.wav", "sysmsg.wav", "timeover.wav",
                                                        "playcome.wav"};

int32_t now() { return static_cast<int32_t>(GetTickCount()); }

// A stamp of 0 means "not shown yet", so a clock at 0 stamps 1.
int32_t stampNow() {
  const int32_t tick = now();
  return tick != 0 ? tick : 1;
}

// A line stamped 5000 is still fresh at tick 25000 and stale at 25001; a line not shown yet is
// never stale.
bool stale(int32_t stamp, int32_t tick) { return stamp != 0 && tick - stamp > chatLog::kLineLifeMs; }

// With VALDREMOOR_CHAT_LOG naming a file, every line the log takes is added
// to it as the log holds it, one a line: the process tests read there what
// a machine's chat showed.
void recordLine(const char* text) {
  const char* path = std::getenv("VALDREMOOR_CHAT_LOG");
  if (!path || !*path) return;
  if (FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", text);
    std::fclose(file);
  }
}

}  // namespace

chatLog::chatLog(int capacity) : capacity_(std::max(capacity, 1)) { Allocate(); }

chatLog::~chatLog() = default;

void chatLog::Allocate() {
  ring_.assign(static_cast<size_t>(capacity_), lineRecord{});
  Clear();
}

void chatLog::Clear() {
  oldest_ = 0;
  count_ = 0;
  scrollLine_ = -1;
  changed_ = 1;
  for (lineRecord& line : ring_) line.stamp = 0;
}

// Moves the start of the ring, not the lines: with capacity 20 and oldest_ 19, the next oldest
// line is in slot 0. The log must not be empty.
void chatLog::DropOldest() {
  At(0).stamp = 0;
  oldest_ = (oldest_ + 1) % capacity_;
  --count_;
}

void chatLog::Add(const char* text) {
  // Tested before the counts change: the view moves on to the new line only if it stood on the
  // newest one. In an empty log -1 equals 0 - 1, so the first line is followed too.
  const bool following = scrollLine_ == count_ - 1;
  if (count_ == capacity_) DropOldest();
  // Once a full ring has dropped a line, this is the free slot just past the newest one.
  lineRecord& line = At(count_);
  std::memset(line.text, 0, sizeof line.text);
  // The buffer has one byte more than kLineLength and was zeroed above, so a text cut at 127
  // characters still ends in a null.
  std::strncpy(line.text, text ? text : "", kLineLength);
  // The display joins lines with line breaks: a control character in a
  // line (a peer's line break, say) would start a line of its own there.
  for (char& c : line.text) {
    if (c != 0 && static_cast<unsigned char>(c) < 32) c = ' ';
  }
  line.stamp = 0;
  line.system = system_;
  recordLine(line.text);
  ++count_;
  if (following) scrollLine_ = count_ - 1;
  changed_ = 1;
  if (!system_) PlaySound(Sound::kChat);
}

void chatLog::AddSystemLine(const char* text) {
  // Add reads system_, so it must be set before AddLine and cleared after it; left set, it would
  // mark players' lines as system lines and silence their sound.
  system_ = 1;
  const char* pattern = GetGeneralText(kTextSystemLine);
  AddLine(pattern ? pattern : "%s%s", "", text);
  system_ = 0;
}

void chatLog::AddSystem(const char* text, Sound sound) {
  AddSystemLine(text);
  PlaySound(sound);
}

void chatLog::AddTimerLine(const char* text) {
  const bool mapAway = CallHook(gNetGameHooks.adventureMapSuspended, false) ||
                       (gNetMessenger && gNetMessenger->GetHandler() && gNetMessenger->GetHandler()->GetHold());
  if (!(mapAway && CallHook(gNetGameHooks.turnEndsWithin, false, kQuietTimerMs))) AddSystemLine(text);
  PlaySound(Sound::kTimer);
}

void chatLog::PlaySound(Sound sound) {
  ++asked_[static_cast<int>(sound)];
  if (!gSoundManager) return;
  if (soundChannel_ > 0 && gSoundManager->QueryChannel(soundChannel_, 4)) return;
  sample* played = sounds_[static_cast<int>(sound)];
  if (!played) return;
  // The setting is forced on for this one call and then put back, so a false value there does not
  // hold a chat sound back.
  const bool allowed = gSoundManager->effectsAllowed;
  gSoundManager->effectsAllowed = true;
  const int channel = gSoundManager->PlaySample(played, 0);
  gSoundManager->effectsAllowed = allowed;
  soundChannel_ = channel > 0 ? channel : 0;
}

void chatLog::LoadSounds() {
  for (int n = 0; n < kSoundCount; ++n) {
    // Slots already filled are kept, so a second call does not fetch a sample again that
    // ReleaseSounds would release only once.
    if (!sounds_[n]) sounds_[n] = ResourceManager::GetSample(kSoundNames[n]);
  }
}

void chatLog::ReleaseSounds() {
  for (sample*& s : sounds_) {
    if (s) ResourceManager::Release(s);
    s = nullptr;
  }
  soundChannel_ = 0;
}

void chatLog::Expire() {
  expired_ = 0;
  const int32_t tick = now();
  if (count_ > 0 && stale(At(0).stamp, tick)) {
    DropOldest();
    changed_ = 1;
    expired_ = 1;
    // Lines that went stale together leave one at a time, 10 s apart; a
    // system line is never held back.
    for (int n = 0; n < count_ && stale(At(n).stamp, tick); ++n) {
      // Three player lines stamped 1000 at tick 21001: the first leaves and the others become
      // 11000. At 31001 the second leaves and the third becomes 21000, so it leaves at 41001.
      if (!At(n).system) At(n).stamp += kLeaveGapMs;
    }
  }
  // Each expiry step puts the view back on the newest line, whether or not a line left.
  scrollLine_ = count_ - 1;
}

void chatLog::ShowInWidget(textWidget* widget, bool expire, int rows) {
  if (!IsFrozen()) {
    for (int n = 0; n < count_; ++n) {
      if (At(n).stamp == 0) At(n).stamp = stampNow();
    }
    if (expire) Expire();
  }
  if (!widget) return;
  if (changed_ || widget != lastWidget_ || widget->text != lastText_) {
    lastWidget_ = widget;
    lastText_ = DisplayText(*widget, rows);
    widget->SetText(lastText_.c_str());
    changed_ = 0;
  }
}

std::string chatLog::DisplayText(const textWidget& widget, int rows) const {
  const int last = ScrollLine();
  if (last < 0 || rows <= 0) return {};
  int first = std::max(0, last - rows + 1);
  const font* f = widget.GetFont();
  auto rowsOf = [&](int n) { return f ? std::max(1, f->LineCount(At(n).text, widget.width)) : 1; };
  int total = 0;
  for (int n = first; n <= last; ++n) total += rowsOf(n);
  while (total > rows && first < last) total -= rowsOf(first++);
  std::string text;
  for (int n = first; n <= last; ++n) {
    if (n > first) text += '\n';
    text += At(n).text;
  }
  return text;
}

void chatLog::SetScrollLine(int line) {
  scrollLine_ = line < 0 ? count_ - 1 : std::min(line, count_ - 1);
  changed_ = 1;
}

int chatLog::ScrollLine() const {
  if (count_ == 0) return -1;
  return scrollLine_ < 0 ? count_ - 1 : std::min(scrollLine_, count_ - 1);
}

bool chatLog::IsOldestLineStale() const { return count_ > 0 && stale(At(0).stamp, now()); }

// Uses stampNow because a freezeTick_ of 0 means not frozen.
void chatLog::Freeze() { freezeTick_ = stampNow(); }

void chatLog::Unfreeze() {
  if (!IsFrozen()) return;
  // Frozen at 5000 and released at 8000, a stamp of 4000 becomes 7000, so the line is still 1000
  // ms old. Stamps of 0 stay 0, as those lines have not been shown.
  const int32_t frozenFor = now() - freezeTick_;
  for (int n = 0; n < count_; ++n) {
    if (At(n).stamp != 0) At(n).stamp += frozenFor;
  }
  freezeTick_ = 0;
}

const char* chatLog::Line(int n) const { return n >= 0 && n < count_ ? At(n).text : ""; }

int32_t chatLog::Stamp(int n) const { return n >= 0 && n < count_ ? At(n).stamp : 0; }

bool chatLog::IsSystemLine(int n) const { return n >= 0 && n < count_ && At(n).system != 0; }
