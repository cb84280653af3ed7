// The table's backgrounds: CBackgroundManager keeps the lists of patterns
// (pictures tiled over the table), gradients and pictures (stretched over
// it), knows which one is current, makes random choices, and records the
// lists in the preferences file. The lists are rebuilt at every start from
// the built-in pictures 6001-6006 and gradient texts 10001 on; the player's
// choice (kind and name) is kept in the player record.
#pragma once

#include "cards/framework/grv_geometry.h"
#include "cards/game/background_kinds.h"
#include "cards/framework/grv_key_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ByteReader;
class ByteWriter;

constexpr int32_t kBGPictureType = GRVFourCC("bgPt");
constexpr int32_t kBGPatternType = GRVFourCC("bgPP");
constexpr int32_t kBGGradientType = GRVFourCC("bgGr");

// No background could be opened.
constexpr GRVErr kNoBackground = -43;
// A kind outside 1..4.
constexpr GRVErr kBadBackgroundKind = -3;

// One list entry: 262 bytes, little-endian.
struct BGInfo {
  static constexpr size_t kBytes = 262;
  static constexpr size_t kNameBytes = 256;
  // fileIndex of an entry loaded by resourceID from the text resource file.
  static constexpr int16_t kByResource = -1;

  int16_t fileIndex = 0;   // position in the file list; 0 for gradients
  int16_t resourceID = 0;  // pixmap (6001..6006) or gradient text (10001 + n)
  std::string name;        // shown to the player, at most 255 bytes
  int16_t source = 0;      // 2 gradients, 3 pictures and patterns

  bool read(ByteReader& in);
  void write(ByteWriter& out) const;
};

// A gradient text: a one-word name, then the red, green and blue of the
// top colour and of the bottom colour in hexadecimal, separated by blanks.
struct GradientSpec {
  std::string name;  // at most 255 bytes
  GRVColor top;
  GRVColor bottom;
};
// False when the text holds no name or fewer than six 16-bit numbers.
bool ParseGradientText(const std::string& text, GradientSpec* gradient);
// The width and height a picture file's start names: the first two numbers
// (of at most nine digits) after its first double quote, as an XPM's
// header has them. False when there are no such numbers.
bool ReadPictureSize(std::string_view start, int* width, int* height);
// ReadPictureSize on the first 4 KiB of a file; false when it cannot be
// read.
bool ReadPictureFileSize(const std::string& path, int* width, int* height);

class CBackgroundManager {
 public:
  static constexpr size_t kMaxEntries = 400;
  static constexpr size_t kMaxFiles = 200;
  static constexpr uint16_t kNoIndex = 0xFFFF;

  // Builds the lists from the built-in data and records them (start-up).
  void IBGManager();
  // Makes the background of kind named name current; for kind 4 a random
  // one of the random choice named name. An unknown name or kind falls
  // back once to the default pattern, which also becomes the current
  // player's choice. 0, or kNoBackground when nothing can be opened.
  GRVErr OpenNamedBackground(int16_t kind, const char* name);
  // Makes entry index of the kind's list current, or, for kind 4, a random
  // background of random choice index (0 gradient, 1 pattern, 2 picture,
  // 3 any kind). 0, kBadBackgroundKind, or kNoBackground.
  GRVErr OpenBackgroundByIndex(int16_t kind, int16_t index);
  // The kind's list length; -1 when it is empty or the kind is not 1..3.
  int16_t GetNumberOfBackgrounds(int16_t kind) const;
  // Kind 1 and the name of the first pattern; false without patterns.
  bool GetDefaultPattern(int16_t* kind, std::string* name) const;
  void CloseBackground() {}
  // Forgets every file name and entry (exit).
  void FREE();
  // The file names and lists into the preferences file: 'bgPt', 'bgPP' and
  // 'bgGr' #0 and the names and counts of 'pref' #0.
  void SaveBGInfoToPrefs();

  // The list of kind 1..3; null for other kinds.
  const std::vector<BGInfo>* List(int16_t kind) const;
  // The current entry, or null.
  const BGInfo* Current() const;
  // The file an entry's picture is read from ("" for gradients and files
  // that could not be opened).
  std::string FileOf(const BGInfo& entry) const;

  int16_t numberOfFiles = 0;
  std::array<std::string, kMaxFiles> fileNames;
  std::array<std::string, 4> randomChoiceNames;
  uint16_t currentIndex = kNoIndex;
  int16_t currentKind = 0;
  int16_t randomKind = 0;
  int16_t randomIndex = 0;
  std::vector<BGInfo> pictures;
  std::vector<BGInfo> patterns;
  std::vector<BGInfo> gradients;

 private:
  void AddDefaultBackgrounds();
  GRVErr OpenNamed(int16_t kind, const char* name, bool mayFallBack);
  GRVErr OpenByIndex(int16_t kind, int16_t index, bool mayFallBack);
  GRVErr OpenRandom(int16_t choice);
  GRVErr FallBackToDefaultPattern(bool mayFallBack);
};

extern CBackgroundManager gBGManager;
