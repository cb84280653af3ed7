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
  // Popped first: the highest rank, then the lowest cost, then the lowest
  // sequence number (the first queued). The cost and the sequence number
  // are kept as one word that orders the same way.
  int64_t rank = 0;
  uint64_t order = 0;
  // The record's index in the path finder's records.
  uint32_t record = 0;
  // What the battle search keeps of the queued copy.
  uint8_t passOver = 0;

  int32_t cost() const { return static_cast<int32_t>(static_cast<uint32_t>(order >> 32) ^ 0x80000000u); }
  static uint64_t Order(int32_t cost, uint32_t sequence) {
    return (uint64_t{static_cast<uint32_t>(cost) ^ 0x80000000u} << 32) | sequence;
  }
};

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
    heap_.push_back(openEntry{rank, openEntry::Order(cost, sequence_++), record, passOver});
    siftUp(heap_.size() - 1);
  }
  const openEntry& top() const { return heap_.front(); }
  openEntry pop() {
    const openEntry best = heap_.front();
    heap_.front() = heap_.back();
    heap_.pop_back();
    if (!heap_.empty()) siftDown(0);
    return best;
  }

 private:
  // a leaves before b.
  static bool before(const openEntry& a, const openEntry& b) {
    if (a.rank != b.rank) return a.rank > b.rank;
    return a.order < b.order;
  }
  void siftUp(size_t i) {
    const openEntry moving = heap_[i];
    while (i > 0) {
      const size_t parent = (i - 1) / 2;
      if (!before(moving, heap_[parent])) break;
      heap_[i] = heap_[parent];
      i = parent;
    }
    heap_[i] = moving;
  }
  void siftDown(size_t i) {
    const openEntry moving = heap_[i];
    const size_t n = heap_.size();
    for (;;) {
      size_t child = 2 * i + 1;
      if (child >= n) break;
      if (child + 1 < n && before(heap_[child + 1], heap_[child])) ++child;
      if (!before(heap_[child], moving)) break;
      heap_[i] = heap_[child];
      i = child;
    }
    heap_[i] = moving;
  }

  std::vector<openEntry> heap_;
  uint32_t sequence_ = 0;
};
