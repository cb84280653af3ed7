// skByteRing: a fixed-size circular byte buffer without a spare slot (it is
// full when it holds its capacity). Every call moves all or nothing.
#pragma once

#include <cstdint>
#include <memory>

class skByteRing {
 public:
  explicit skByteRing(uint32_t capacity);
  skByteRing(const skByteRing&) = delete;
  skByteRing& operator=(const skByteRing&) = delete;

  // 0 when copied in (or out) whole; 1, with nothing moved, when the bytes
  // do not fit (or fewer are held).
  int Write(const void* source, uint32_t length);
  int Read(void* destination, uint32_t length);
  // Advance the write or read position as the copying calls do, without
  // copying; the same refusals.
  int CommitWrite(uint32_t length);
  int Skip(uint32_t length);

  uint32_t Capacity() const { return capacity_; }
  uint32_t Held() const { return held_; }
  uint32_t Free() const { return capacity_ - held_; }
  // Offsets of the next byte written and read from the storage's start.
  uint32_t WritePosition() const { return write_; }
  uint32_t ReadPosition() const { return read_; }

 private:
  // The position after moving length bytes on from position, wrapping to
  // the start when it lands exactly on the end.
  uint32_t advanced(uint32_t position, uint32_t length) const;

  std::unique_ptr<uint8_t[]> storage_;
  uint32_t capacity_;
  uint32_t held_ = 0;
  uint32_t read_ = 0;
  uint32_t write_ = 0;
};
