// The circular byte buffer: copies go in at most two pieces across the end.
#include "game/net/sk_byte_ring.h"

#include <algorithm>
#include <cstring>

// Keeps bytes in first-in, first-out order in fixed storage. Equal offsets can mean empty or full,
// so held_ decides which. Write and Read check the size, copy, then leave the offset and count to
// CommitWrite and Skip.
skByteRing::skByteRing(uint32_t capacity) : storage_(new uint8_t[capacity ? capacity : 1]), capacity_(capacity) {}

uint32_t skByteRing::advanced(uint32_t position, uint32_t length) const {
  // One subtraction is enough because callers never pass more than the capacity: with capacity 10,
  // position 8 and length 5, 13 becomes 3.
  uint32_t next = position + length;
  return next >= capacity_ ? next - capacity_ : next;
}

int skByteRing::Write(const void* source, uint32_t length) {
  if (length > Free()) return 1;
  if (length == 0) return 0;
  const auto* bytes = static_cast<const uint8_t*>(source);
  // In that same case 2 bytes go to the end and 3 to the start.
  uint32_t first = std::min(length, capacity_ - write_);
  std::memcpy(storage_.get() + write_, bytes, first);
  std::memcpy(storage_.get(), bytes + first, length - first);
  return CommitWrite(length);
}

int skByteRing::Read(void* destination, uint32_t length) {
  if (length > held_) return 1;
  if (length == 0) return 0;
  auto* bytes = static_cast<uint8_t*>(destination);
  uint32_t first = std::min(length, capacity_ - read_);
  std::memcpy(bytes, storage_.get() + read_, first);
  std::memcpy(bytes + first, storage_.get(), length - first);
  return Skip(length);
}

int skByteRing::CommitWrite(uint32_t length) {
  if (length > Free()) return 1;
  write_ = advanced(write_, length);
  held_ += length;
  return 0;
}

int skByteRing::Skip(uint32_t length) {
  if (length > held_) return 1;
  read_ = advanced(read_, length);
  held_ -= length;
  return 0;
}
