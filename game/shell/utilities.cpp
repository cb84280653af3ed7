// Small helpers: the shared text buffer and the message printer.
#include "game/shell/utilities.h"

#include <cstdio>

char gTextBuffer[kTextBufferSize];

void PrintMessage(const char* text, const char* /*caption*/) {
  std::fprintf(stderr, "Message: %s\n", text ? text : "");
  std::fflush(stderr);
}
