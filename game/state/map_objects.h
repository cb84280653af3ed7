// Objects placed on the adventure map: the templates that give an object's
// kind, sprite and footprint, the instances that stand with their anchor on
// a cell, and the ".msk" entries of the sprite archive that give a
// template's size.
#pragma once

#include "game/state/map_point.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

class ByteReader;
class ByteWriter;

inline constexpr int kMaxFootprintWidth = 8;
inline constexpr int kMaxFootprintHeight = 6;
inline constexpr int kFootprintCells = kMaxFootprintWidth * kMaxFootprintHeight;

struct objectTemplate {
  std::string spriteName;  // with its extension
  int8_t width = 0;        // 1-8, from the mask entry
  int8_t height = 0;       // 1-6, from the mask entry
  uint64_t maskA = 0;      // the cells that show a piece of the picture
  uint64_t passMask = 0;   // set: the covered cell can be entered
  uint64_t maskB = 0;      // the cells that show a piece of the shadow
  uint64_t visitMask = 0;  // set: the object is visited from that cell
  int32_t kind = 0;
  int32_t subtype = 0;
  bool flat = false;  // every order key 0: drawn beneath the other objects

  bool IsPassable(int column, int row) const;
  bool IsVisitedFrom(int column, int row) const;

  // The scenario form: the sprite name (a 32-bit length and the bytes,
  // kept to 99 characters), passMask, visitMask, 4 ignored bytes, kind,
  // subtype, 1 ignored byte, flat and 16 ignored bytes. The size and the
  // other two masks come from the sprite's mask entry. 1,
  // kTemplateMaskMissing when "default.msk" stood in for it, or -1 on a
  // short read.
  int ReadScenario(ByteReader& reader);
  void WriteScenario(ByteWriter& writer) const;
};
inline constexpr int kTemplateMaskMissing = 100;

struct mapObject {
  uint32_t value = 0xFFFFFFFF;
  uint8_t x = 255;  // anchor: the bottom-right cell of the footprint
  uint8_t y = 255;
  uint8_t level = 255;
  uint16_t templateIndex = 0xFFFF;
  uint8_t randomByte = 0;  // drawn at every load, not saved

  // The template in gGame's map; null when the index names none.
  const objectTemplate* GetTemplate() const;
  // The first visitable cell inside the map, rows upward from the anchor
  // and columns leftward in each; -1, -1 when there is none.
  void GetEntrancePosition(int* outX, int* outY) const;
  // That position with the object's level; x = y = -1 when there is none.
  mapPoint GetEntrancePoint() const;
};

// The kind's name from the object-name table; empty when it has none.
const char* ObjectKindName(int kind);

// A 48-bit mask as files hold it: six bytes, bit i in byte i / 8.
uint64_t MaskFromBytes(std::span<const uint8_t, 6> bytes);
// The same through a reader and a writer; bits above 47 are not written.
uint64_t ReadMask48(ByteReader& reader);
void WriteMask48(ByteWriter& writer, uint64_t mask);

// The content of a ".msk" entry: width, height, maskA, maskB.
struct maskEntry {
  int8_t width = 0;
  int8_t height = 0;
  uint64_t maskA = 0;
  uint64_t maskB = 0;
};
inline constexpr size_t kMaskEntrySize = 14;

// Nullopt when the entry is shorter than 14 bytes or its size lies outside
// 1-8 columns by 1-6 rows, the footprint every mask rule indexes.
std::optional<maskEntry> ParseMaskEntry(std::span<const uint8_t> bytes);

// The mask entry of a sprite: its name with the last three characters
// replaced by "msk".
std::string MaskEntryName(const std::string& spriteName);

enum class MaskLoad {
  Loaded,       // the sprite's own entry
  UsedDefault,  // "default.msk" stood in for a missing or unusable entry
  Failed,       // not even "default.msk" could be used: the size is unset
};

// Sets the template's width, height, maskA and maskB from the sprite
// archive.
MaskLoad LoadTemplateMask(objectTemplate& target);
