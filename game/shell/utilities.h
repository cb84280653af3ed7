// Small helpers every part of the game uses: the shared text buffer that
// messages are formatted into, and the diagnostic message printer.
#pragma once

#include <cstddef>

// Messages are formatted into this buffer before they are shown.
inline constexpr size_t kTextBufferSize = 512;
extern char gTextBuffer[kTextBufferSize];

// "Message: <text>" on standard error; the caption is not printed.
void PrintMessage(const char* text, const char* caption);
