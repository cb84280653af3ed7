// The delta coder of a network game's turn hand-over: a saved game written
// as its difference to the last game both machines hold ("orig.dat"), and
// rebuilt from that base on the other machine.
//
// The stream is little-endian: the rebuilt length (u32), then records of a
// 12-byte head (length i32, base advance i32, kind u8: 0 copy, 1 literal,
// 3 zero bytes); a literal's head is followed by its bytes. A copy takes
// its length from the base at the base position and moves it on by that
// length; a literal moves the base position on by its advance.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline constexpr size_t kDeltaHeadSize = 12;
enum : uint8_t { kDeltaCopy = 0, kDeltaLiteral = 1 };

// The stream that rebuilds data from base. It grows as it needs: a record
// head per difference, however many there are.
std::vector<uint8_t> DeltaEncode(std::span<const uint8_t> base, std::span<const uint8_t> data);

// The data the stream rebuilds from base; empty when the stream is short,
// a record is of no kind, negative or reaches outside the base or the
// stream, or the rebuilt length exceeds maxLength. The records after the
// rebuilt length is reached are not read.
std::optional<std::vector<uint8_t>> DeltaDecode(std::span<const uint8_t> stream, std::span<const uint8_t> base,
                                                size_t maxLength);
