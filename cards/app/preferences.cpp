// Loading, defaulting and saving the preferences record and the
// winnable-deal lists, and what happens to a damaged preferences file.
#include "cards/app/preferences.h"

#include "cards/app/kvl_window.h"
#include "cards/app/players.h"
#include "cards/framework/grv_file_spec.h"
#include "cards/framework/grv_services.h"
#include "cards/game/dialogs.h"
#include "cards/game/table_state.h"
#include "zanthe/byte_io.h"
#include "zanthe/zanthe.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

std::unique_ptr<PrefsData> gPrefsData;
int16_t gNumPlayers = 0;
int16_t gCurrentPlayer = 0;

namespace {

constexpr int16_t kPrefsId = 0;
constexpr int16_t kPrefsFileNameText = 14;  // a useful string: text 814
constexpr int16_t kWinnableTexts = 11000;
constexpr int16_t kDamagedFileError = 7;
constexpr int16_t kFileInUseError = 20;
constexpr int16_t kCannotSaveError = 21;
constexpr int16_t kDamagedFileKeptError = 22;
constexpr int16_t kSavesPerCompaction = 10;
// Damaged copies kept beside the file: .damaged, then .damaged-2 and on.
constexpr int kMostDamagedCopies = 1000;
// Used when text 814 is missing or is not a plain file name: the file is
// deleted on request, so it must stay inside the preferences folder.
constexpr char kFallbackPrefsFileName[] = "KVL Preferences";

std::string ended(std::string text, size_t width) {
  if (text.size() > width - 1) text.resize(width - 1);
  return text;
}

// The defaults of everything but the background names, which the
// background manager fills right afterwards.
std::unique_ptr<PrefsData> defaultPrefs() {
  auto prefs = std::make_unique<PrefsData>();
  GRVRect main;
  GetMainScreen(&main);
  Rect screen;
  SetRect(&screen, main.left, main.top, main.right, main.bottom);
  Rect window;
  int16_t size = kSmallestWindowSize;
  KVLWindow::CalculatePerfectDocumentSize(screen, &window, &size);
  prefs->windowSize = size;
  prefs->windowWidth = window.c;
  prefs->windowHeight = window.d;
  prefs->windowLeft = static_cast<int16_t>((main.Width() - window.c) / 2);
  prefs->windowTop = static_cast<int16_t>((main.Height() - window.d) / 2);
  prefs->gameChoice = kDefaultGameChoice;
  return prefs;
}

// Stored numbers that index tables are kept within them: a size outside
// 1..7 takes the default size, a game choice outside the game list the
// default game.
void validate(PrefsData& prefs) {
  if (!IsValidWindowSize(prefs.windowSize)) {
    auto fallback = defaultPrefs();
    prefs.windowSize = fallback->windowSize;
  }
  const KVLWindowSize& size = WindowSizeOf(prefs.windowSize);
  prefs.windowWidth = size.width;
  prefs.windowHeight = size.height;
  if (prefs.gameChoice < 0 || prefs.gameChoice >= kNumberOfGameChoices) prefs.gameChoice = kDefaultGameChoice;
  prefs.numberOfPlayers = std::max<int16_t>(prefs.numberOfPlayers, 0);
  if (prefs.saveCount < 0 || prefs.saveCount >= kSavesPerCompaction) prefs.saveCount = 0;
  prefs.numberOfBackgroundNames =
      std::clamp<int16_t>(prefs.numberOfBackgroundNames, 0, static_cast<int16_t>(PrefsData::kBackgroundNames));
}

void buildAllWinnableListsFromTexts() {
  for (int n = 0; n < kNumberOfGameChoices; ++n) gWinnableGames[static_cast<size_t>(n)] = BuildWinnableListFromText(n);
}

void readAllWinnableLists() {
  for (int n = 0; n < kNumberOfGameChoices; ++n) {
    std::vector<uint8_t> record;
    WinnableList list;
    if (gDatabaseFile.ReadAlloc(kWinsType, static_cast<int16_t>(n), record) != kGRVNoErr ||
        !DecodeWinnableList(record, list)) {
      VDebugStr("Error reading 'Wins' resource #%d", n);
      list = BuildWinnableListFromText(n);
    }
    gWinnableGames[static_cast<size_t>(n)] = std::move(list);
  }
}

void copyIntoGlobals() {
  validate(*gPrefsData);
  gTableState.windowSize = gPrefsData->windowSize;
  gTableState.gameChoice = gPrefsData->gameChoice;
  gTableState.windowWidth = static_cast<int16_t>(gPrefsData->windowWidth);
  gTableState.windowHeight = static_cast<int16_t>(gPrefsData->windowHeight);
  gCurrentPlayer = 0;
}

GRVErr openPrefsFile(const std::string& path) {
  return gDatabaseFile.Open(path, GRVKeyFile::kReadWrite, kPrefsFileKind, 0);
}

// The errors of a file or folder that cannot be opened or created for
// writing, as against one whose contents fail the checks.
bool cannotBeWritten(GRVErr error) { return error == kKeyFileOpenFailed || error == kKeyFileCreateFailed; }

// Loaded::Record and Loaded::Defaults leave the file open for writing, or
// closed or read-only when it cannot be written.
enum class Loaded { Record, Defaults, Damaged, InUse };

Loaded loadRecord(const std::string& path) {
  GRVFileSpec folder;
  if (folder.SetDirectory() != 0 && ::mkdir(folder.Name().c_str(), 0700) != 0) {
    VDebugStr("Couldn't find prefs folder or create one. Uh oh. Error #%d", 1);
    VDebugStr("Error %d opening/creating Prefs file.", 1);
    return Loaded::Defaults;
  }
  GRVErr error = openPrefsFile(path);
  if (cannotBeWritten(error)) {
    // Not damage: what can be read is used, and nothing is changed.
    VDebugStr("Error %d opening/creating Prefs file.", error);
    error = gDatabaseFile.Open(path, GRVKeyFile::kMustExist, kPrefsFileKind, 0);
    if (cannotBeWritten(error)) return Loaded::Defaults;
  }
  if (error == kGRVFileBusy) return Loaded::InUse;
  if (error != kGRVNoErr) {
    VDebugStr("Error %d opening/creating Prefs file.", error);
    return Loaded::Damaged;
  }
  int32_t size = 0;
  if (gDatabaseFile.GetSize(kPrefsType, kPrefsId, size) != kGRVNoErr) return Loaded::Defaults;
  if (size != static_cast<int32_t>(PrefsData::kBytes)) return Loaded::Damaged;
  std::vector<uint8_t> record;
  if (gDatabaseFile.ReadAlloc(kPrefsType, kPrefsId, record) != kGRVNoErr) return Loaded::Defaults;
  auto prefs = std::make_unique<PrefsData>();
  ByteReader in(record);
  if (!prefs->read(in) || prefs->version != PrefsData::kVersion) return Loaded::Damaged;
  gPrefsData = std::move(prefs);
  return Loaded::Record;
}

}  // namespace

bool PrefsData::read(ByteReader& in) {
  version = in.i16();
  windowSize = in.i16();
  windowWidth = in.i32();
  windowHeight = in.i32();
  windowTop = in.i16();
  windowLeft = in.i16();
  gameChoice = in.i16();
  playerName = ended(in.fixedString(kNameBytes), kNameBytes);
  numberOfPlayers = in.i16();
  saveCount = in.i16();
  numberOfBackgroundNames = in.i16();
  for (std::string& name : backgroundNames) name = ended(in.fixedString(kBackgroundNameBytes), kBackgroundNameBytes);
  numberOfPictureBackgrounds = in.i16();
  numberOfPatternBackgrounds = in.i16();
  numberOfGradientBackgrounds = in.i16();
  for (int32_t& value : reserved) value = in.i32();
  return in.ok();
}

void PrefsData::write(ByteWriter& out) const {
  out.i16(version);
  out.i16(windowSize);
  out.i32(windowWidth);
  out.i32(windowHeight);
  out.i16(windowTop);
  out.i16(windowLeft);
  out.i16(gameChoice);
  out.fixedString(playerName, kNameBytes);
  out.i16(numberOfPlayers);
  out.i16(saveCount);
  out.i16(numberOfBackgroundNames);
  for (const std::string& name : backgroundNames) out.fixedString(name, kBackgroundNameBytes);
  out.i16(numberOfPictureBackgrounds);
  out.i16(numberOfPatternBackgrounds);
  out.i16(numberOfGradientBackgrounds);
  for (int32_t value : reserved) out.i32(value);
}

std::vector<uint8_t> EncodeWinnableList(const WinnableList& list) {
  const int32_t count = WinnableCount(list);
  ByteWriter out;
  out.i32(count);
  for (int32_t i = 1; i <= count; ++i) out.i32(list[static_cast<size_t>(i)]);
  return out.take();
}

bool DecodeWinnableList(std::span<const uint8_t> record, WinnableList& list) {
  ByteReader in(record);
  const int32_t claimed = in.i32();
  if (!in.ok()) return false;
  const auto held = static_cast<int32_t>(in.remaining() / 4);
  const int32_t count = std::clamp(claimed, 0, std::min(held, kMaxWinnableSeeds));
  list.assign(static_cast<size_t>(count) + 1, 0);
  list[0] = count;
  for (int32_t i = 1; i <= count; ++i) list[static_cast<size_t>(i)] = in.i32();
  return in.ok();
}

WinnableList BuildWinnableListFromText(int n) {
  WinnableList list{0};
  std::string text;
  if (!GetMyString(static_cast<int16_t>(kWinnableTexts + n), text)) return list;
  int declared = 0;
  if (std::sscanf(text.c_str(), "%d", &declared) == 1) {
    declared = std::clamp(declared, 0, static_cast<int>(kMaxWinnableSeeds));
    list.assign(static_cast<size_t>(declared) + 1, 0);
    size_t space = text.find(' ');
    size_t position = space == std::string::npos ? std::string::npos : space + 1;
    for (int i = 1; i <= declared && position != std::string::npos; ++i) {
      unsigned seed = 0;
      if (std::sscanf(text.c_str() + position, "%x", &seed) == 1) {
        list[static_cast<size_t>(i)] = static_cast<int32_t>(seed);
        list[0] = i;
      }
      space = text.find(' ', position);
      position = space == std::string::npos ? std::string::npos : space + 1;
    }
    list.resize(static_cast<size_t>(list[0]) + 1);
  }
  MyCheckError();
  return list;
}

std::string PrefsFileName() {
  const char* name = nullptr;
  if (!GetUsefulString(kPrefsFileNameText, &name)) return kFallbackPrefsFileName;
  const std::string text = name;
  if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos) {
    VDebugStr("The preferences file name \"%s\" is not a plain file name.", text.c_str());
    return kFallbackPrefsFileName;
  }
  return text;
}

std::string PrefsFilePath() { return GRVFileSpec().Name() + PrefsFileName(); }

void GetPreferences() {
  if (zanthe_getconfig_bool("deleteprefs")) DeletePrefsFile();
  const std::string path = PrefsFilePath();
  gPrefsData.reset();
  Loaded loaded = loadRecord(path);
  if (loaded == Loaded::Damaged) {
    DeleteOldPrefsFileAndCreateNewEmptyOne(path);
  } else if (loaded == Loaded::InUse) {
    // Another copy of the program holds the file: this one runs on the
    // defaults and leaves the file alone.
    DoMyError(kFileInUseError);
  } else if (!gDatabaseFile.IsWritable()) {
    DoMyError(kCannotSaveError);
  }
  if (loaded == Loaded::Record) {
    readAllWinnableLists();
  } else {
    gPrefsData = defaultPrefs();
    buildAllWinnableListsFromTexts();
  }
  copyIntoGlobals();
}

void SavePrefsData() {
  if (!gPrefsData) {
    VDebugStr("gPrefsData is nil!");
    return;
  }
  // The player was told at start-up that nothing can be saved.
  if (!gDatabaseFile.IsWritable()) return;
  PrefsData& prefs = *gPrefsData;
  prefs.saveCount = static_cast<int16_t>((prefs.saveCount + 1) % kSavesPerCompaction);
  prefs.windowSize = gTableState.windowSize;
  prefs.windowWidth = gTableState.windowWidth;
  prefs.windowHeight = gTableState.windowHeight;
  prefs.gameChoice = gTableState.gameChoice;
  prefs.playerName = ended(gPlayer ? gPlayer->name : std::string(), PrefsData::kNameBytes);
  prefs.numberOfPlayers = gNumPlayers;

  WritePrefsRecord();
  for (int n = 0; n < kNumberOfGameChoices; ++n) {
    gDatabaseFile.Write(kWinsType, static_cast<int16_t>(n), EncodeWinnableList(gWinnableGames[static_cast<size_t>(n)]));
  }
  if (gPlayer) gPlayer->SaveToPrefs();
  if (prefs.saveCount == 0) {
    VDebugStr("Compressing Prefs file to get rid of empty space.");
    gDatabaseFile.Compress();
  }
}

GRVErr WritePrefsRecord() {
  if (!gPrefsData) return kGRVNotOpen;
  ByteWriter record;
  gPrefsData->write(record);
  return gDatabaseFile.Write(kPrefsType, kPrefsId, record.data());
}

void DeletePrefsFile() {
  GRVFileSpec spec;
  int16_t result = spec.SetDirectory();
  if (result != 0) VDebugStr("Assertion failed. result was %d", result);
  spec.SetFileName(spec.Name() + PrefsFileName());
  result = spec.Delete();
  if (result != 0) VDebugStr("Assertion failed. result was %d", result);
}

std::string DamagedPrefsFileName(const std::string& path) {
  std::string aside = path + ".damaged";
  struct stat info{};
  for (int n = 2; ::lstat(aside.c_str(), &info) == 0; ++n) {
    // Every name taken: none is free to move the file to.
    if (n == kMostDamagedCopies) return {};
    aside = path + ".damaged-" + std::to_string(n);
  }
  return aside;
}

void DeleteOldPrefsFileAndCreateNewEmptyOne(const std::string& path) {
  gDatabaseFile.Close();
  gPrefsData.reset();
  // The damaged file is kept: it may hold the only copy of the player's
  // statistics, and nothing is lost by moving it aside. A file that cannot
  // be moved stays as it is, and nothing is written in its place.
  struct stat info{};
  if (::lstat(path.c_str(), &info) == 0) {
    const std::string aside = DamagedPrefsFileName(path);
    if (aside.empty() || gDatabaseFile.Io().Rename(path.c_str(), aside.c_str()) != 0) {
      VDebugStr("Couldn't move the damaged prefs file aside.");
      DoMyError(kDamagedFileKeptError);
      return;
    }
  }
  DoMyError(kDamagedFileError);
  GRVErr error = openPrefsFile(path);
  if (error != kGRVNoErr) {
    VDebugStr("Assertion failed. result was %d", error);
    VDebugStr("Error %d creating new Prefs file", error);
    Beep();
  }
}
