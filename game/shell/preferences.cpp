// The preferences record: its codec, defaults, clamping and file.
#include "game/shell/preferences.h"

#include "game/shell/format.h"
#include "game/shell/random.h"
#include "game/shell/timing.h"
#include "game/shell/utilities.h"
#include "zanthe/byte_io.h"
#include "zanthe/file_io.h"
#include "zanthe/zanthe.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Keeps the settings in the global gPreferences and moves them between memory and a fixed-size
// file. One walk over the fields drives both directions, so reading and writing cannot disagree on
// their order. LoadPreferences decodes into a temporary record and copies it to the global only
// when the whole file was consumed, then clamps it; otherwise it resets, clamps and saves the
// defaults. The reset functions and the tag generator write straight into the global, and the
// network file names are built from the tag, so the tag has to be made first.
preferences gPreferences;

namespace {
constexpr const char* kPreferencesFile = "qzprefs";
constexpr const char* kDefaultPlayerName = "Player";
constexpr const char kTagCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

using IntField = int32_t preferences::*;

// One walk over the fields in file order serves both reading and writing.
template <typename Record, typename Visitor>
void visitFields(Record& p, Visitor&& visit) {
  // The order of this list is the file layout: thirty four-byte integers fill bytes 0 to 119.
  // Swapping two entries would still write and read back consistently, but would misread files
  // already saved.
  for (auto field : {&preferences::otherMoveSpeed, &preferences::ownMoveSpeed, &preferences::musicVolume,
                     &preferences::effectsVolume, &preferences::musicVolumeCopy,
                     &preferences::effectsVolumeCopy, &preferences::autoSave, &preferences::showRouteFirst,
                     &preferences::confirmEndTurn, &preferences::quickCombat, &preferences::videoText,
                     &preferences::option241, &preferences::animatedSpellBook, &preferences::mapScrollSpeed,
                     &preferences::hideOtherMoves, &preferences::autoCombatCreatures,
                     &preferences::autoCombatSpells, &preferences::autoCombatMachine118,
                     &preferences::autoCombatMachine119, &preferences::autoCombatMachine120,
                     &preferences::option239, &preferences::showIntro, &preferences::flag88,
                     &preferences::value92, &preferences::value96, &preferences::fullScreen,
                     &preferences::showHexGrid, &preferences::showCursorShadow, &preferences::showMoveShadow,
                     &preferences::combatInfoLevel}) {
    visit.int32(p.*field);
  }
  // The 27 unused bytes are carried through as they are, which puts flag147 at offset 120 + 27 =
  // 147.
  visit.bytes(p.unused, sizeof p.unused);
  visit.bytes(&p.flag147, 1);
  visit.bytes(p.networkTag, sizeof p.networkTag);
  visit.int32(p.combatSpeed);
  visit.bytes(p.receivedGameName, sizeof p.receivedGameName);
  visit.bytes(p.spareGameName, sizeof p.spareGameName);
  visit.bytes(p.sentGameName, sizeof p.sentGameName);
  visit.bytes(p.playerName, sizeof p.playerName);
}

struct FieldReader {
  ByteReader& reader;
  // Nothing is checked per field; preferences::read asks the reader once, after the walk, whether
  // all reads succeeded.
  void int32(int32_t& value) { value = reader.i32(); }
  void bytes(void* out, size_t count) { reader.bytes(out, count); }
};

struct FieldWriter {
  ByteWriter& writer;
  void int32(int32_t value) { writer.i32(value); }
  void bytes(const void* data, size_t count) { writer.bytes(data, count); }
};

// The on/off settings: only their low bit counts.
constexpr IntField kFlagFields[] = {
    &preferences::autoSave,
    &preferences::showRouteFirst,
    &preferences::confirmEndTurn,
    &preferences::quickCombat,
    &preferences::videoText,
    &preferences::option241,
    &preferences::animatedSpellBook,
    &preferences::hideOtherMoves,
    &preferences::autoCombatCreatures,
    &preferences::autoCombatSpells,
    &preferences::autoCombatMachine118,
    &preferences::autoCombatMachine119,
    &preferences::autoCombatMachine120,
    &preferences::showIntro,
    &preferences::flag88,
    &preferences::fullScreen,
    &preferences::showHexGrid,
    &preferences::showCursorShadow,
    &preferences::showMoveShadow,
};

// A value outside low to high is replaced by the fallback, not moved to the nearer bound: an
// otherMoveSpeed of 9 becomes 3, not 5.
struct RangeRule {
  IntField field;
  int32_t low;
  int32_t high;
  int32_t fallback;
};
constexpr RangeRule kRanges[] = {
    {&preferences::otherMoveSpeed, 2, 5, 3}, {&preferences::ownMoveSpeed, 1, 4, 2},
    {&preferences::musicVolume, 0, 9, 5},    {&preferences::effectsVolume, 0, 9, 5},
    {&preferences::mapScrollSpeed, 0, 2, 1}, {&preferences::combatInfoLevel, 0, 2, 0},
    {&preferences::combatSpeed, 0, 2, 0},
};

template <size_t N>
void endWithinField(char (&text)[N]) {
  // The last byte is given up for the terminator, so a 13-byte name keeps at most 12 characters.
  text[N - 1] = '\0';
}

template <size_t N>
void copyText(char (&field)[N], const std::string& text) {
  // Clearing the whole field first keeps the tail of a longer old text out of the saved file, and
  // leaves the terminator in place, since at most N - 1 characters are copied.
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// The name of a network file: "rmt", the tag, the kind, in lower case.
template <size_t N>
void makeNetworkFileName(char (&field)[N], const char* pattern) {
  // With the tag "AB7" the pattern "rmt%src.bin" gives "rmtab7rc.bin": 12 characters, which with
  // the terminator exactly fill the 13-byte field. A longer pattern would be cut.
  copyText(field, FormatString(pattern, gPreferences.networkTag));
  ToLowerString(field);
}

void takePlayerNameFromEnvironment() {
  // An unset and an empty variable both lead to the default name.
  const char* user = std::getenv("USER");
  // A name longer than the field is cut to fit.
  copyText(gPreferences.playerName, user && *user ? user : kDefaultPlayerName);
}
}  // namespace

bool preferences::read(ByteReader& reader) {
  visitFields(*this, FieldReader{reader});
  return reader.ok();
}

void preferences::write(ByteWriter& writer) const { visitFields(*this, FieldWriter{writer}); }

void GenerateNetworkTag() {
  char* tag = gPreferences.networkTag;
  // Also clears the fourth byte, which ends the three-character text.
  std::memset(tag, 0, sizeof gPreferences.networkTag);
  // Unsigned, so that the clock and the sums wrap instead of overflowing.
  uint32_t a = static_cast<uint32_t>(RandomInRange(1, 999999));
  uint32_t t = static_cast<uint32_t>(GetTickCount());
  // The tag is filled from its last character to its first, each sum carrying the earlier ones.
  // With a = 100 and t = 5000, 5100 % 36 is 24, which picks 'Y'.
  tag[2] = kTagCharacters[(a + t) % 36];
  uint32_t c = static_cast<uint32_t>(RandomInRange(1, 999999)) + static_cast<uint32_t>(GetTickCount()) + a + t;
  tag[1] = kTagCharacters[c % 36];
  uint32_t d = static_cast<uint32_t>(RandomInRange(1, 999999));
  // Taken modulo 26 instead of 36, so the first character is always a letter.
  tag[0] = static_cast<char>('A' + (c + d + static_cast<uint32_t>(GetTickCount())) % 26);
}

void ResetAdventurePreferences() {
  for (IntField field : {&preferences::animatedSpellBook, &preferences::showRouteFirst,
                         &preferences::confirmEndTurn, &preferences::videoText, &preferences::option241,
                         &preferences::mapScrollSpeed}) {
    gPreferences.*field = 1;
  }
  gPreferences.quickCombat = 0;
  gPreferences.otherMoveSpeed = 3;
  gPreferences.ownMoveSpeed = 2;
}

void ResetCombatPreferences() {
  gPreferences.animatedSpellBook = 1;
  gPreferences.showHexGrid = 0;
  gPreferences.showCursorShadow = 0;
  gPreferences.showMoveShadow = 0;
  gPreferences.combatInfoLevel = 0;
  gPreferences.combatSpeed = 0;
  for (IntField field : {&preferences::autoCombatCreatures, &preferences::autoCombatSpells,
                         &preferences::autoCombatMachine118, &preferences::autoCombatMachine119,
                         &preferences::autoCombatMachine120}) {
    gPreferences.*field = 1;
  }
}

void ResetPreferences() {
  // Both helpers set animatedSpellBook to 1, so their order does not matter.
  ResetAdventurePreferences();
  ResetCombatPreferences();
  gPreferences.musicVolume = 5;
  gPreferences.musicVolumeCopy = 5;
  gPreferences.effectsVolume = 5;
  gPreferences.effectsVolumeCopy = 5;
  gPreferences.autoSave = 1;
  gPreferences.hideOtherMoves = 0;
  gPreferences.flag88 = 1;
  gPreferences.value92 = 10;
  gPreferences.value96 = 10;
  gPreferences.fullScreen = 1;
  gPreferences.showIntro = 1;
  takePlayerNameFromEnvironment();
  // Must come before the three file names, which are formatted from the new tag.
  GenerateNetworkTag();
  makeNetworkFileName(gPreferences.receivedGameName, "rmt%src.bin");
  makeNetworkFileName(gPreferences.spareGameName, "rmt%srd.bin");
  makeNetworkFileName(gPreferences.sentGameName, "rmt%ssc.bin");
  gPreferences.flag147 = 0;
}

void ClampPreferences() {
  preferences& p = gPreferences;
  for (const RangeRule& rule : kRanges) {
    int32_t& value = p.*rule.field;
    if (value < rule.low || value > rule.high) value = rule.fallback;
  }
  // Copied after the range loop, so the copies take the corrected volumes and whatever the file
  // held in them is dropped.
  p.musicVolumeCopy = p.musicVolume;
  p.effectsVolumeCopy = p.effectsVolume;
  // Keeping the low bit turns 3 into 1 but 2 into 0, so a nonzero value does not always count as
  // on.
  for (IntField field : kFlagFields) p.*field &= 1;
  p.flag147 &= 1;
  // Texts from the file end within their fields, whatever the file held.
  endWithinField(p.networkTag);
  endWithinField(p.receivedGameName);
  endWithinField(p.spareGameName);
  endWithinField(p.sentGameName);
  endWithinField(p.playerName);
  // The file names keep their old text: a received game may still be
  // waiting under them.
  if (std::strlen(p.networkTag) < 3) GenerateNetworkTag();
}

void LoadPreferences() {
  // Starts from a zeroed record because ResetPreferences does not assign every field; those it
  // leaves alone are then zero in the saved defaults.
  gPreferences = preferences{};
  std::vector<uint8_t> bytes;
  // A file of any other size is not this record: it is replaced, never
  // read in part.
  if (readWholeFile(zanthe_getpreffile(kPreferencesFile), bytes, kPreferencesSize) &&
      bytes.size() == kPreferencesSize) {
    ByteReader reader(bytes);
    // Decoding into a local means a failed read cannot leave the global half filled.
    preferences loaded;
    if (loaded.read(reader) && reader.atEnd()) {
      gPreferences = loaded;
      ClampPreferences();
      return;
    }
  }
  ResetPreferences();
  ClampPreferences();
  SavePreferences();
}

int SavePreferences() {
  ByteWriter writer;
  gPreferences.write(writer);
  // LoadPreferences ignores this result, so when the file cannot be written the defaults still
  // apply in memory.
  return writeFileAtomically(zanthe_getpreffile(kPreferencesFile), writer.data()) ? 1 : 0;
}
