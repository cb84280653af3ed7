// The messages that carry a saved game from one machine to others: the
// start (1000: size, CRC-32, eliminated and delta flags, keep-base flag),
// the blocks of at most 2,020 bytes (1001), a receiver's request for a
// block again (1002), the end with the week's special and the delta's
// size before gzip (1003), "keep waiting" (1080) and "done" (1081); the
// removal of a silent player (1079) is the network layer's. Little-endian
// after the 20-byte header. Each reader checks the length and every value
// against the transfer it belongs to and answers nothing for a bad one.
#pragma once

#include "game/net/net_message.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

enum : int32_t {
  kMessageTransferStart = 1000,
  kMessageTransferBlock = 1001,
  kMessageTransferResend = 1002,
  kMessageTransferEnd = 1003,
  kMessageTransferKeepWaiting = 1080,
  kMessageTransferDone = 1081,
};

inline constexpr size_t kTransferBlockBytes = 2020;
inline constexpr uint32_t kTransferStartLength = 36;
inline constexpr uint32_t kTransferBlockHead = 28;
inline constexpr uint32_t kTransferResendLength = 24;
inline constexpr uint32_t kTransferEndLength = 40;

// The blocks a file of that many bytes travels in.
size_t TransferBlockCount(size_t fileBytes);

// 1000.
struct transferStartMessage {
  uint32_t size = 0;
  uint32_t crc = 0;
  int32_t eliminated = 0;
  uint8_t delta = 0;
  uint8_t keepBase = 0;

  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// 1003: the current week's special (kind, subject, month kind, month
// subject) and the delta's size before gzip (0: no delta).
struct transferEndMessage {
  int32_t week[4] = {};
  int32_t deltaSize = 0;

  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

netMessagePtr MakeTransferStart(const transferStartMessage& start);
netMessagePtr MakeTransferBlock(std::span<const uint8_t> file, size_t block);
netMessagePtr MakeTransferResend(size_t block);
netMessagePtr MakeTransferEnd(const transferEndMessage& end);

// A start whose size is 1 to maxSize and whose flags are 0 or 1.
std::optional<transferStartMessage> ReadTransferStart(const netMessage& message, size_t maxSize);
// A block of the file of fileSize bytes: its number below the count, its
// size the block's own (2,020 but for the last) and the total length 28 +
// that size. The answer is the block's number; bytes gets its bytes.
std::optional<size_t> ReadTransferBlock(const netMessage& message, size_t fileSize, std::span<const uint8_t>* bytes);
// A request for one of the blockCount blocks.
std::optional<size_t> ReadTransferResend(const netMessage& message, size_t blockCount);
// An end whose week values name a kind of week and month and a subject.
std::optional<transferEndMessage> ReadTransferEnd(const netMessage& message, size_t maxDeltaSize);
// 1080 and 1081 hold nothing but their header.
bool IsBareTransferMessage(const netMessage& message, int32_t type);
