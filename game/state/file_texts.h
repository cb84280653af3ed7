// The two forms texts take in the game's files: the scenario form, a
// 32-bit length and the bytes, and the saved-game form, a signed 16-bit
// length and the bytes. Both readers keep the text up to its first NUL.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class ByteReader;
class ByteWriter;

// The longest text the saved form can hold (its length is signed): a text
// from a scenario is cut here, so that every game started can be saved.
inline constexpr size_t kMaxFileTextLength = 32767;

// A length of 1-65,534 is followed by that many bytes; any other length
// is an empty text with nothing more read. The length read, or -1 (the
// reader failed) on a short read.
int ReadString32(ByteReader& reader, std::string& text);
// A text longer than 65,534 bytes fails the writer.
void WriteString32(ByteWriter& writer, std::string_view text);

// A length of 0 or less is an empty text with nothing more read. The
// length read, or -1 on a short read.
int ReadString16(ByteReader& reader, std::string& text);
// Writes at most kMaxFileTextLength bytes; answers the length written. A
// longer text also fails the writer: the reader would take its length as
// negative, and a cut text would lose what the player wrote.
int WriteString16(ByteWriter& writer, std::string_view text);
