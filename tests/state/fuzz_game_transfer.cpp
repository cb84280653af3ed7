// Feeds arbitrary bytes to what a saved game's transfer reads: the delta
// stream, rebuilt against a fixed base (a stream that rebuilds must hold no
// more than it says, and the bytes coded against the base must come back),
// and the transfer's messages.
#include "game/state/delta_coder.h"
#include "game/state/transfer_messages.h"
#include "zanthe/byte_io.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

namespace {

void check(bool holds) {
  if (!holds) std::abort();
}

const std::vector<uint8_t>& fixedBase() {
  static const std::vector<uint8_t> base = [] {
    std::vector<uint8_t> made(3000);
    uint32_t value = 1;
    for (uint8_t& byte : made) {
      value = value * 1103515245u + 12345u;
      byte = static_cast<uint8_t>(value >> 24 & 15);
    }
    return made;
  }();
  return base;
}

void fuzzDelta(std::span<const uint8_t> bytes) {
  constexpr size_t kLimit = 1 << 16;
  const std::optional<std::vector<uint8_t>> rebuilt = DeltaDecode(bytes, fixedBase(), kLimit);
  if (rebuilt) {
    ByteReader reader(bytes);
    check(rebuilt->size() == reader.u32() && rebuilt->size() <= kLimit);
  }
  const std::vector<uint8_t> stream = DeltaEncode(fixedBase(), bytes);
  const std::optional<std::vector<uint8_t>> back = DeltaDecode(stream, fixedBase(), kLimit);
  check(back && std::equal(back->begin(), back->end(), bytes.begin(), bytes.end()));
}

// The messages of a transfer of 5,000 bytes (three blocks): what reads
// holds only values in range and writes back to the same bytes.
void fuzzMessage(std::span<const uint8_t> bytes) {
  constexpr size_t kFileSize = 5000;
  const netMessagePtr message = NetMessageFromBytes(bytes);
  if (!message) return;
  if (const std::optional<transferStartMessage> start = ReadTransferStart(*message, kFileSize)) {
    check(start->size >= 1 && start->size <= kFileSize && start->delta <= 1 && start->keepBase <= 1);
  }
  std::span<const uint8_t> block;
  if (const std::optional<size_t> number = ReadTransferBlock(*message, kFileSize, &block)) {
    check(*number < TransferBlockCount(kFileSize));
    check(block.size() == std::min(kTransferBlockBytes, kFileSize - *number * kTransferBlockBytes));
  }
  if (const std::optional<size_t> asked = ReadTransferResend(*message, 3)) check(*asked < 3);
  if (const std::optional<transferEndMessage> end = ReadTransferEnd(*message, kFileSize)) {
    check(end->deltaSize >= 0 && static_cast<size_t>(end->deltaSize) <= kFileSize);
    const netMessagePtr again = MakeTransferEnd(*end);
    check(again->payload == message->payload);
  }
  IsBareTransferMessage(*message, kMessageTransferDone);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  switch (data[0] % 2) {
    case 0: fuzzDelta(rest); break;
    default: fuzzMessage(rest); break;
  }
  return 0;
}
