// The background lists, the current and random backgrounds, and their
// records in the preferences file.
#include "cards/app/background_manager.h"

#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

// Builds the lists of patterns, gradients and pictures at start-up, records them in the
// preferences file and decides which entry is current. IBGManager empties everything, fills the
// lists from text resources and the built-in picture files, then saves. Opening a background loads
// no image: it only sets currentKind and currentIndex, which Current turns into an entry for the
// painter. A random draw is also kept in randomKind and randomIndex, so that OpenNamed can reopen
// it while gTableState.randomBGIsValid is set. A name or index that isn't found leads through
// FallBackToDefaultPattern to the first pattern, at most once per request.
CBackgroundManager gBGManager;

namespace {

constexpr int16_t kRandomChoiceTexts = 9780;
constexpr int16_t kGradientCountText = 10000;
constexpr int16_t kFirstGradientText = 10001;
constexpr int16_t kFirstBuiltInPicture = 6001;
constexpr int16_t kLastBuiltInPicture = 6006;
constexpr int16_t kGradientSource = 2;
constexpr int16_t kPictureSource = 3;
constexpr int kRandomChoices = 4;
constexpr int kAnyKindChoice = 3;
// An XPM names its size in its first line of values, near the start.
constexpr size_t kPictureHeaderBytes = 4096;
constexpr size_t kLongestName = BGInfo::kNameBytes - 1;

// Holds a name for either list, because the shape of the file found on disk decides the list, not
// this table. Without an asPicture name a wide picture is numbered: 6003 becomes "Built-in Pattern
// 3".
struct BuiltInNames {
  int16_t pixmap;
  const char* asPattern;
  const char* asPicture;  // null: "Built-in Pattern %d"
};
constexpr BuiltInNames kBuiltInNames[] = {
    {6001, "Weave", nullptr},         {6002, "Clubs & Spades", nullptr}, {6003, "Granite", nullptr},
    {6004, "Hearts & Diamonds", nullptr}, {6005, "Wood Grain", nullptr}, {6006, "Clouds", "Clouds"},
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The next blank-separated word of text from at, moving at past it.
std::string nextWord(const std::string& text, size_t& at) {
  while (at < text.size() && isBlank(text[at])) ++at;
  // May equal text.size() when only blanks were left; substr allows that and gives an empty word,
  // which the callers take as missing.
  const size_t start = at;
  while (at < text.size() && !isBlank(text[at])) ++at;
  return text.substr(start, at - start);
}

// A hexadecimal number as "%hx" reads it (an optional 0x, then hex
// digits), kept to 16 bits; false without digits.
bool hexValue(const std::string& word, uint16_t* value) {
  size_t at = 0;
  // The prefix is skipped only when something follows it. A bare "0x" is read as the digit 0,
  // while "0xg" has no digits after the prefix and fails.
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) at = 2;
  uint32_t result = 0;
  const size_t first = at;
  while (at < word.size() && std::isxdigit(static_cast<unsigned char>(word[at]))) {
    // Masking after each digit keeps the low 16 bits however long the word is: "12345" gives
    // 0x2345.
    result = ((result << 4) | static_cast<uint32_t>(g_ascii_xdigit_value(word[at]))) & 0xFFFFu;
    ++at;
  }
  if (at == first) return false;
  *value = static_cast<uint16_t>(result);
  return true;
}

// A decimal number of at most nine digits from at (after blanks), moving
// at past it.
bool decimalValue(std::string_view text, size_t& at, int* value) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  const size_t first = at;
  int result = 0;
  // Nine digits give at most 999999999, so result cannot overflow an int. A tenth digit ends the
  // loop and is refused below.
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - first < 9) {
    result = result * 10 + (text[at] - '0');
    ++at;
  }
  // Too many digits for a size: no size at all.
  if (at == first || (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])))) return false;
  *value = result;
  return true;
}

bool isDirectory(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The built-in pictures' folder: the disc's, when it has one, else the
// data folder's.
std::string builtInPictureFolder() {
  // The folder is chosen as a whole: a picture missing from an existing disc folder is not looked
  // for in the data folder.
  if (zanthe_hascdrompath()) {
    const std::string disc = std::string(zanthe_getcdrompath()) + "/pixmaps/";
    if (isDirectory(disc)) return disc;
  }
  return std::string(zanthe_getdatapath()) + "/pixmaps/";
}

// Entries are written back to back with no count in the record; SaveBGInfoToPrefs puts the counts
// in the preferences record.
void writeList(int32_t type, const std::vector<BGInfo>& list) {
  ByteWriter out;
  for (const BGInfo& entry : list) entry.write(out);
  // An empty list cannot be written; the record is never read back.
  const GRVErr result = gDatabaseFile.Write(type, 0, out.data());
  if (result != kGRVNoErr) VDebugStr("Assertion failed. result was %d", result);
}

}  // namespace

// ---------------------------------------------------------------------------
// Entries, gradient texts and picture sizes

bool BGInfo::read(ByteReader& in) {
  fileIndex = in.i16();
  resourceID = in.i16();
  name = in.endedString(kNameBytes);
  source = in.i16();
  return in.ok();
}

// Must keep the order and sizes that read expects: 2 + 2 + 256 + 2 bytes make the 262 of kBytes.
void BGInfo::write(ByteWriter& out) const {
  out.i16(fileIndex);
  out.i16(resourceID);
  out.fixedString(name, kNameBytes);
  out.i16(source);
}

// Parses into a local copy, so *gradient is untouched on failure. "Dusk 0 0 8000 ffff 8000 0"
// gives a top with blue 0x8000 and a bottom with red 0xffff and green 0x8000. Text after the sixth
// number is ignored.
bool ParseGradientText(const std::string& text, GradientSpec* gradient) {
  size_t at = 0;
  GradientSpec parsed;
  parsed.name = nextWord(text, at).substr(0, kLongestName);
  if (parsed.name.empty()) return false;
  uint16_t* components[] = {&parsed.top.red,    &parsed.top.green,    &parsed.top.blue,
                            &parsed.bottom.red, &parsed.bottom.green, &parsed.bottom.blue};
  for (uint16_t* component : components) {
    if (!hexValue(nextWord(text, at), component)) return false;
  }
  *gradient = parsed;
  return true;
}

bool ReadPictureSize(std::string_view start, int* width, int* height) {
  size_t at = start.find('"');
  if (at == std::string_view::npos) return false;
  ++at;
  // The order matters, as at moves past the width before the height is read: "64 48 16 1" gives 64
  // and 48. *width may already be set when the height fails.
  return decimalValue(start, at, width) && decimalValue(start, at, height);
}

bool ReadPictureFileSize(const std::string& path, int* width, int* height) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string start(kPictureHeaderBytes, '\0');
  const ssize_t got = ::read(fd, start.data(), start.size());
  ::close(fd);
  if (got <= 0) return false;
  // Cuts off the zero padding of a file shorter than the buffer, so that only bytes from the file
  // are parsed.
  start.resize(static_cast<size_t>(got));
  return ReadPictureSize(start, width, height);
}

// ---------------------------------------------------------------------------
// Building and recording the lists

void CBackgroundManager::IBGManager() {
  // Without this a second call would append every entry again. FREE leaves randomChoiceNames
  // alone; they are simply overwritten below.
  FREE();
  for (int i = 0; i < kRandomChoices; ++i) {
    randomChoiceNames[static_cast<size_t>(i)] = StringOrEmpty(static_cast<int16_t>(kRandomChoiceTexts + i));
  }
  AddDefaultBackgrounds();
  SaveBGInfoToPrefs();
}

void CBackgroundManager::AddDefaultBackgrounds() {
  std::string countText;
  int count = 0;
  if (GetMyString(kGradientCountText, countText) && std::sscanf(countText.c_str(), "%d", &count) != 1) count = 0;
  // A missing or unreadable count has become 0 by now. The upper limit also keeps the ids below
  // within 16 bits: the last possible one is 10001 + 399 = 10400.
  count = std::clamp(count, 0, static_cast<int>(kMaxEntries));
  for (int n = 0; n < count; ++n) {
    const auto id = static_cast<int16_t>(kFirstGradientText + n);
    std::string text;
    GetMyString(id, text);
    size_t at = 0;
    // Only the name and text id are kept; the colours are parsed when the gradient is painted. An
    // entry is added for each n, so list position n always goes with id 10001 + n.
    gradients.push_back(BGInfo{0, id, nextWord(text, at).substr(0, kLongestName), kGradientSource});
  }

  const std::string folder = builtInPictureFolder();
  for (const BuiltInNames& builtIn : kBuiltInNames) {
    const char* file = nullptr;
    const std::string path = folder + (GetPixmapResource(builtIn.pixmap, &file) && file ? file : "");
    int width = 0;
    int height = 0;
    // file is tested first: when it is null, path holds only the folder and there is nothing to
    // open.
    if (!file || !ReadPictureFileSize(path, &width, &height)) {
      g_warning("Failed to open %s\n", path.c_str());
      continue;
    }
    // Comes from the id, not from the number of files opened so far: 6004 has position 3 even if
    // 6002 is missing.
    const auto position = static_cast<int16_t>(builtIn.pixmap - kFirstBuiltInPicture);
    fileNames[static_cast<size_t>(position)] = path;
    ++numberOfFiles;
    BGInfo entry{position, builtIn.pixmap, "", kPictureSource};
    // Wider than high means a picture to stretch; square or taller means a pattern to tile.
    // BackgroundOffView::DrawBackground makes the same comparison when painting, so the two must
    // stay alike.
    std::vector<BGInfo>& list = width > height ? pictures : patterns;
    if (width > height) {
      entry.name = builtIn.asPicture ? builtIn.asPicture : "Built-in Pattern " + std::to_string(position + 1);
    } else {
      entry.name = builtIn.asPattern;
    }
    if (list.size() < kMaxEntries) list.push_back(entry);
  }
  // Positions are found by subtracting the first id, so the table needs as many rows as there are
  // ids from 6001 to 6006.
  static_assert(kLastBuiltInPicture - kFirstBuiltInPicture + 1 == std::size(kBuiltInNames));
}

void CBackgroundManager::SaveBGInfoToPrefs() {
  // The player was told at start-up when nothing can be saved.
  if (!gDatabaseFile.IsWritable()) return;
  writeList(kBGPictureType, pictures);
  writeList(kBGPatternType, patterns);
  writeList(kBGGradientType, gradients);
  // The three lists are written even without a preferences record; only the file names and counts
  // need it.
  if (!gPrefsData) return;
  // A file that could not be opened keeps its position, empty, so that
  // every entry's fileIndex names its file.
  size_t used = 0;
  for (size_t i = 0; i < kMaxFiles; ++i) {
    // One past the last name in use. With positions 0 and 2 filled this is 3, where numberOfFiles
    // would be 2 and lose the last name.
    if (!fileNames[i].empty()) used = i + 1;
  }
  gPrefsData->numberOfBackgroundNames = static_cast<int16_t>(used);
  for (size_t i = 0; i < PrefsData::kBackgroundNames; ++i) {
    // Names from used on are blanked, so none from an earlier list stays in the record.
    gPrefsData->backgroundNames[i] = i < used ? fileNames[i].substr(0, PrefsData::kBackgroundNameBytes - 1) : "";
  }
  gPrefsData->numberOfPictureBackgrounds = static_cast<int16_t>(pictures.size());
  gPrefsData->numberOfPatternBackgrounds = static_cast<int16_t>(patterns.size());
  gPrefsData->numberOfGradientBackgrounds = static_cast<int16_t>(gradients.size());
  const GRVErr result = WritePrefsRecord();
  if (result != kGRVNoErr) VDebugStr("Assertion failed. result was %d", result);
}

void CBackgroundManager::FREE() {
  numberOfFiles = 0;
  fileNames = {};
  pictures.clear();
  patterns.clear();
  gradients.clear();
  currentIndex = kNoIndex;
  currentKind = 0;
  // Kind 0 has no list, which makes OpenNamed draw afresh even if randomBGIsValid is still set.
  randomKind = 0;
  randomIndex = 0;
}

// ---------------------------------------------------------------------------
// Queries

const std::vector<BGInfo>* CBackgroundManager::List(int16_t kind) const {
  switch (kind) {
    case kPatternBackground: return &patterns;
    case kGradientBackground: return &gradients;
    case kPictureBackground: return &pictures;
    default: return nullptr;
  }
}

const BGInfo* CBackgroundManager::Current() const {
  const std::vector<BGInfo>* list = List(currentKind);
  // Also covers kNoIndex: 0xFFFF is beyond any list, as these hold at most kMaxEntries. The
  // pointer returned below leads into the vector and is good only until that list changes.
  if (!list || currentIndex >= list->size()) return nullptr;
  return &(*list)[currentIndex];
}

std::string CBackgroundManager::FileOf(const BGInfo& entry) const {
  if (entry.fileIndex < 0 || static_cast<size_t>(entry.fileIndex) >= kMaxFiles) return "";
  return fileNames[static_cast<size_t>(entry.fileIndex)];
}

int16_t CBackgroundManager::GetNumberOfBackgrounds(int16_t kind) const {
  const std::vector<BGInfo>* list = List(kind);
  if (!list) {
    VDebugStr("Invalid Background Type!");
    return -1;
  }
  return list->empty() ? int16_t{-1} : static_cast<int16_t>(list->size());
}

bool CBackgroundManager::GetDefaultPattern(int16_t* kind, std::string* name) const {
  if (patterns.empty()) return false;
  *kind = kPatternBackground;
  *name = patterns.front().name;
  return true;
}

// ---------------------------------------------------------------------------
// Opening

GRVErr CBackgroundManager::OpenNamedBackground(int16_t kind, const char* name) { return OpenNamed(kind, name, true); }

GRVErr CBackgroundManager::OpenBackgroundByIndex(int16_t kind, int16_t index) {
  return OpenByIndex(kind, index, true);
}

GRVErr CBackgroundManager::OpenNamed(int16_t kind, const char* name, bool mayFallBack) {
  const std::string wanted = name ? name : "";
  if (kind == kRandomBackground) {
    SetRandSeed(GetFrameCounter() & 0xFFFF);
    // Choice 0, a gradient, also serves any name that matches none of the random choices.
    int16_t choice = 0;
    if (wanted == randomChoiceNames[3]) {
      choice = 3;
    } else if (wanted == randomChoiceNames[2]) {
      choice = 2;
    } else if (wanted == randomChoiceNames[1]) {
      choice = 1;
    }
    // The last random background again while it may be kept (and one was
    // drawn at all).
    const bool keep = gTableState.randomBGIsValid && List(randomKind);
    const GRVErr result = keep ? OpenByIndex(randomKind, randomIndex, mayFallBack)
                               : OpenByIndex(kRandomBackground, choice, mayFallBack);
    // Set even when the draw failed. If nothing was ever drawn, randomKind is still 0 and the next
    // call draws again.
    gTableState.randomBGIsValid = 1;
    return result;
  }
  currentIndex = kNoIndex;
  currentKind = kind;
  if (const std::vector<BGInfo>* list = List(kind)) {
    for (size_t i = 0; i < list->size(); ++i) {
      // The search goes on after a match, so of several entries with the same name the last
      // becomes current.
      if ((*list)[i].name == wanted) currentIndex = static_cast<uint16_t>(i);
    }
  }
  if (currentIndex != kNoIndex) return kGRVNoErr;
  return FallBackToDefaultPattern(mayFallBack);
}

GRVErr CBackgroundManager::OpenByIndex(int16_t kind, int16_t index, bool mayFallBack) {
  if (kind == kRandomBackground) return OpenRandom(index);
  // Set before the checks. For a kind without a list they stay set, yet Current returns null
  // because List does.
  currentIndex = static_cast<uint16_t>(index);
  currentKind = kind;
  const std::vector<BGInfo>* list = List(kind);
  if (!list) {
    VDebugStr("Invalid Pattern type");
    return kBadBackgroundKind;
  }
  if (index < 0 || static_cast<size_t>(index) >= list->size()) return FallBackToDefaultPattern(mayFallBack);
  return kGRVNoErr;
}

GRVErr CBackgroundManager::OpenRandom(int16_t choice) {
  SetRandSeed(GetFrameCounter() & 0xFFFF);
  currentIndex = kNoIndex;
  int16_t kind = 0;
  switch (choice) {
    case 0: kind = kGradientBackground; break;
    case 1: kind = kPatternBackground; break;
    case 2: kind = kPictureBackground; break;
    case kAnyKindChoice: {
      // A kind drawn among those that have entries, so that the choice
      // always ends.
      int16_t kinds[3];
      uint16_t count = 0;
      for (int16_t candidate = kPatternBackground; candidate <= kPictureBackground; ++candidate) {
        if (!List(candidate)->empty()) kinds[count++] = candidate;
      }
      if (count == 0) return kNoBackground;
      // The result is an index into the first count elements of kinds, hence the return above when
      // no kind has entries.
      kind = kinds[GetRandom(count)];
      break;
    }
    default:
      VDebugStr("Invalid Pattern type");
      return kBadBackgroundKind;
  }
  const std::vector<BGInfo>& list = *List(kind);
  // With an empty list the kind changes but currentIndex stays kNoIndex, so Current gives null. A
  // random draw has no fallback to the default pattern.
  currentKind = kind;
  if (list.empty()) return kNoBackground;
  const auto index = static_cast<int16_t>(GetRandom(static_cast<uint16_t>(list.size())));
  // Remembered only after a successful draw, so a failed one leaves the last random background in
  // place for reopening.
  randomKind = kind;
  randomIndex = index;
  currentIndex = static_cast<uint16_t>(index);
  return kGRVNoErr;
}

GRVErr CBackgroundManager::FallBackToDefaultPattern(bool mayFallBack) {
  int16_t kind = 0;
  std::string name;
  if (!mayFallBack || !GetDefaultPattern(&kind, &name)) {
    currentIndex = kNoIndex;
    return kNoBackground;
  }
  // The player's own choice is replaced, so the next request asks for the default pattern
  // directly.
  if (gPlayer) {
    gPlayer->backgroundKind = kind;
    gPlayer->backgroundName = name;
  }
  // Passing false ends the recursion: if this name were not found either, the result would be
  // kNoBackground.
  return OpenNamed(kind, name.c_str(), false);
}
