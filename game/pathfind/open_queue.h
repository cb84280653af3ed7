// The path finder's open list: a binary heap of small keys that pops the
// entry a sorted list would hold last. Map searches order by comparison
// value (highest first), then route cost (lowest first); battle searches
// by distance; equal keys leave in the order they were queued. No offer is
// ever dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct openEntry {
  // Popped first: the lowest key, then the lowest order. The key is the
  // rank turned so that the highest rank is the lowest key; the order
  // holds the cost (lowest first) above the sequence number (the first
  // queued first).
  uint64_t key = 0;
  uint64_t order = 0;
  // The record's index in the path finder's records.
  uint32_t record = 0;
  // What the battle search keeps of the queued copy; a full word, so that
  // an entry has no padding and is copied in whole words.
  uint32_t passOver = 0;

  int64_t rank() const { return static_cast<int64_t>(~key ^ kSignBit); }
  int32_t cost() const { return static_cast<int32_t>(static_cast<uint32_t>(order >> 32) ^ 0x80000000u); }
  static uint64_t Key(int64_t rank) { return ~(static_cast<uint64_t>(rank) ^ kSignBit); }
  static uint64_t Order(int32_t cost, uint32_t sequence) {
    return (uint64_t{static_cast<uint32_t>(cost) ^ 0x80000000u} << 32) | sequence;
  }

 private:
  static constexpr uint64_t kSignBit = uint64_t{1} << 63;
};
static_assert(sizeof(openEntry) == 24);

class openQueue {
 public:
  bool empty() const { return heap_.empty(); }
  size_t size() const { return heap_.size(); }
  // Empties the queue; its storage is kept for the next search.
  void clear() {
    heap_.clear();
    sequence_ = 0;
  }
  void push(int64_t rank, int32_t cost, uint32_t record, uint8_t passOver = 0) {
    heap_.push_back(openEntry{openEntry::Key(rank), openEntry::Order(cost, sequence_++), record, passOver});
    siftUp(heap_.size() - 1);
  }
  const openEntry& top() const { return heap_.front(); }
  // Every key is distinct (the sequence numbers are), so the order popped
  // depends on nothing but the keys. The hole left at the top sinks to a
  // leaf along the better children, and the last entry rises from there:
  // the last entry nearly always belongs low down, and the walk down
  // chooses its way without branching on the comparison.
  openEntry pop() {
    const openEntry best = heap_.front();
    const openEntry last = heap_.back();
    heap_.pop_back();
    const size_t n = heap_.size();
    if (n == 0) return best;
    openEntry* heap = heap_.data();
    size_t hole = 0;
    for (size_t child = 1; child < n; child = 2 * hole + 1) {
      if (child + 1 < n) child += static_cast<size_t>(before(heap[child + 1], heap[child]));
      heap[hole] = heap[child];
      hole = child;
    }
    heap[hole] = last;
    siftUp(hole);
    return best;
  }

 private:
  // a leaves before b.
  static bool before(const openEntry& a, const openEntry& b) {
    return a.key != b.key ? a.key < b.key : a.order < b.order;
  }
  void siftUp(size_t i) {
    openEntry* heap = heap_.data();
    const openEntry moving = heap[i];
    while (i > 0) {
      const size_t parent = (i - 1) / 2;
      if (!before(moving, heap[parent])) break;
      heap[i] = heap[parent];
      i = parent;
    }
    heap[i] = moving;
  }

  std::vector<openEntry> heap_;
  uint32_t sequence_ = 0;
};
