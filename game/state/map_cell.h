// One cell of the adventure map: terrain, river and road, flag bits, the
// list of map objects that cover it, and a summary of the object that
// decides what the cell is. Heroes and boats stand on a cell as occupants:
// while one does, the cell shows kind 34 or 8 and the occupant's record
// keeps what the cell held before.
#pragma once

#include "game/state/object_kinds.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>

// Kinds whose objects show an owner: dwellings, garrisons, mines, towns and
// shipyards.
bool IsOwnableObjectType(int kind);

// The cell flag bits (the low byte holds bits 0-7, the high byte 8-15).
inline constexpr uint16_t kCellOrientation = 0x003F;  // copied from the scenario
inline constexpr uint16_t kCellStandable = 0x0040;
inline constexpr uint16_t kCellAnimated = 0x0080;
inline constexpr uint16_t kCellBlocked = 0x0100;
inline constexpr uint16_t kCellCoast = 0x0200;
inline constexpr uint16_t kCellBoatSpot = 0x0800;  // the computer player may buy a boat here
inline constexpr uint16_t kCellEntrance = 0x1000;
// The orientation bits: each ground layer's picture drawn mirrored
// (left to right) or flipped (top to bottom).
inline constexpr uint16_t kTerrainMirror = 0x01, kTerrainFlip = 0x02;
inline constexpr uint16_t kRiverMirror = 0x04, kRiverFlip = 0x08;
inline constexpr uint16_t kRoadMirror = 0x10, kRoadFlip = 0x20;

// Terrain kinds the map data looks at.
inline constexpr int kTerrainLava = 7;
inline constexpr int kTerrainWater = 8;
inline constexpr int kTerrainRock = 9;

// The tables a cell's ground indexes: terrain 0-9, river 0-4 and road
// 0-3, where 0 is no river or road.
inline constexpr int kCellTerrainKinds = 10;
inline constexpr int kCellRiverKinds = 5;
inline constexpr int kCellRoadKinds = 4;
// Empty when the terrain, river and road are each in their table; else
// which one is not, for a message about the cell at x, y, level.
std::string CellGroundProblem(int terrain, int river, int road, int x, int y, int level);

// The bit of a footprint cell r rows above and c columns left of an
// object's anchor in a 48-bit template mask.
inline constexpr int MaskBit(int column, int row) { return 47 - 8 * row - column; }
// False for a position outside the 8 x 6 box.
inline bool MaskHas(uint64_t mask, int column, int row) {
  if (column < 0 || column > 7 || row < 0 || row > 5) return false;
  return (mask >> MaskBit(column, row)) & 1;
}

// The value word with bits first .. first + width - 1 replaced by the low
// bits of value; the other bits kept.
inline uint32_t WithBits(uint32_t word, int first, int width, uint32_t value) {
  const uint32_t mask = (width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1)) << first;
  return (word & ~mask) | ((value << first) & mask);
}
// Bits first .. first + width - 1 of the word.
inline uint32_t BitsOf(uint32_t word, int first, int width) {
  return (word >> first) & (width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1));
}

// A cell's reference to an object covering it (4 bytes in files).
struct cellObjectRef {
  uint16_t objectIndex = 0;
  uint8_t offsets = 0;  // low nibble: columns left of the anchor; high nibble: rows above
  uint8_t orderKey = 0;

  int Column() const { return offsets & 0x0F; }
  int Row() const { return offsets >> 4; }
  // Whether the offsets name a cell of the 8 x 6 footprint box.
  bool InFootprint() const { return Column() <= 7 && Row() <= 5; }
};

// The top bit of an object's value word: the object has a definition
// (its guarded message) in the map's lists.
inline constexpr uint32_t kHasDefinition = 0x80000000u;

// The references of one cell, in order. A cell holds room for two inside
// itself, which is all that the kit's maps ever need, so that reading a
// map makes no allocation for them; a longer list moves to the heap and
// keeps that room (as a vector does) when it shrinks. It offers the part
// of a vector's interface the map uses.
class cellObjectList {
 public:
  using value_type = cellObjectRef;
  using iterator = cellObjectRef*;
  using const_iterator = const cellObjectRef*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  cellObjectList() noexcept : inline_{} {}
  cellObjectList(std::initializer_list<cellObjectRef> references) : cellObjectList() {
    assign(references.begin(), references.end());
  }
  cellObjectList(const cellObjectList& other) : cellObjectList() { assign(other.begin(), other.end()); }
  cellObjectList(cellObjectList&& other) noexcept : cellObjectList() { takeFrom(other); }
  ~cellObjectList() {
    if (onHeap()) delete[] heap_;
  }
  cellObjectList& operator=(const cellObjectList& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
  }
  cellObjectList& operator=(cellObjectList&& other) noexcept {
    if (this != &other) {
      release();
      takeFrom(other);
    }
    return *this;
  }
  cellObjectList& operator=(std::initializer_list<cellObjectRef> references) {
    assign(references.begin(), references.end());
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  cellObjectRef* data() { return onHeap() ? heap_ : inline_; }
  const cellObjectRef* data() const { return onHeap() ? heap_ : inline_; }
  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
  cellObjectRef& operator[](size_t i) { return data()[i]; }
  const cellObjectRef& operator[](size_t i) const { return data()[i]; }
  cellObjectRef& front() { return data()[0]; }
  const cellObjectRef& front() const { return data()[0]; }
  cellObjectRef& back() { return data()[size_ - 1]; }
  const cellObjectRef& back() const { return data()[size_ - 1]; }

  void clear() { size_ = 0; }
  // New references are zero.
  void resize(size_t count) {
    reserve(count);
    cellObjectRef* at = data();
    for (size_t i = size_; i < count; ++i) at[i] = cellObjectRef{};
    size_ = static_cast<uint32_t>(count);
  }
  void push_back(const cellObjectRef& reference) { insert(end(), reference); }
  void pop_back() { --size_; }
  // The reference may be one of the list's own.
  iterator insert(const_iterator position, const cellObjectRef& reference) {
    const size_t index = static_cast<size_t>(position - begin());
    const cellObjectRef copy = reference;
    if (size_ == capacity_) reserve(static_cast<size_t>(capacity_) * 2);
    cellObjectRef* at = data();
    for (size_t i = size_; i > index; --i) at[i] = at[i - 1];
    at[index] = copy;
    ++size_;
    return at + index;
  }
  iterator erase(const_iterator position) {
    const size_t index = static_cast<size_t>(position - begin());
    cellObjectRef* at = data();
    for (size_t i = index + 1; i < size_; ++i) at[i - 1] = at[i];
    --size_;
    return at + index;
  }
  void reserve(size_t count) {
    if (count <= capacity_) return;
    if (count > UINT32_MAX) throw std::length_error("cellObjectList");
    cellObjectRef* room = new cellObjectRef[count];
    std::copy(begin(), end(), room);
    release();
    heap_ = room;
    capacity_ = static_cast<uint32_t>(count);
  }

 private:
  static constexpr uint32_t kInlineRoom = 2;

  bool onHeap() const { return capacity_ > kInlineRoom; }
  template <typename Iterator>
  void assign(Iterator first, Iterator last) {
    size_ = 0;
    reserve(static_cast<size_t>(last - first));
    std::copy(first, last, data());
    size_ = static_cast<uint32_t>(last - first);
  }
  // Frees the heap room, leaving the list in its own room (its size unset).
  void release() {
    if (!onHeap()) return;
    delete[] heap_;
    ::new (static_cast<void*>(inline_)) cellObjectRef[kInlineRoom]{};
    capacity_ = kInlineRoom;
  }
  // Takes the other's references, leaving it empty; this list holds none
  // and no heap room.
  void takeFrom(cellObjectList& other) {
    size_ = other.size_;
    if (other.onHeap()) {
      heap_ = other.heap_;
      capacity_ = other.capacity_;
      ::new (static_cast<void*>(other.inline_)) cellObjectRef[kInlineRoom]{};
      other.capacity_ = kInlineRoom;
    } else {
      std::copy(other.inline_, other.inline_ + other.size_, inline_);
    }
    other.size_ = 0;
  }

  union {
    cellObjectRef inline_[kInlineRoom];
    cellObjectRef* heap_;
  };
  uint32_t size_ = 0;
  uint32_t capacity_ = kInlineRoom;
};

struct mapCell {
  // The deciding object's value word; for a hero or boat standing here,
  // the hero's id or the boat's index.
  uint32_t value = 0;
  int32_t terrain = 0;
  uint8_t terrainPicture = 0;
  uint8_t river = 0;
  uint8_t riverPicture = 0;
  uint8_t road = 0;
  uint8_t roadPicture = 0;
  uint16_t flags = 0;
  // In ascending order-key order; the summary is decided from the end.
  cellObjectList objectRefs;
  int32_t kind = kObjectNone;
  int16_t subtype = -1;
  int16_t objectIndex = -1;

  bool HasFlag(uint16_t flag) const { return (flags & flag) != 0; }
  void SetFlag(uint16_t flag, bool on) {
    flags = static_cast<uint16_t>(on ? (flags | flag) : (flags & ~flag));
  }

  // The queries below look through a hero or boat standing on the cell to
  // the object underneath. A hero or boat value that names no record counts
  // as nothing underneath (kind 0, value 0, no entrance).
  int GetVisitingObjectType() const;
  uint32_t GetVisitingObjectValue() const;
  bool IsEntranceUnderHero() const;
  // The cell from which the deciding object is visited: this cell when it
  // is an entrance, else the object's entrance cell; null when there is
  // none.
  mapCell* GetObjectEntranceCell();
  // Land on which a hero may stand that holds no object but decorations.
  bool IsFreeLand() const;
  // Only for an event cell (kind 26): whether its event applies to the
  // current player.
  bool IsEventVisibleToCurrentPlayer() const;
  // 33, 21, 46 or 0: the special ground the cell lies on. Without a game
  // (none to read the objects and occupants from) these queries answer
  // none: 0, null, and free land for a coast cell.
  int GetSpecialGroundKind() const;
};

// A hero or boat stands on the cell, or it is a shipyard's or a monster's
// entrance: the cells on which the rebuild after a load finds something to
// do (game::RebuildAfterLoad).
inline bool IsRebuiltAfterLoad(const mapCell& cell) {
  if (cell.kind == kObjectHero || cell.kind == kObjectBoat) return true;
  return cell.HasFlag(kCellEntrance) && (cell.kind == kObjectShipyard || cell.kind == kObjectMonster);
}
