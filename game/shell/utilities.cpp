// Small helpers: message printing, disk space, rectangles and strings.
#include "game/shell/utilities.h"

#include "zanthe/zanthe.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Stateless helpers apart from this one shared buffer, which each new message overwrites.
char gTextBuffer[kTextBufferSize];

void PrintMessage(const char* text, const char* /*caption*/) {
  std::fprintf(stderr, "Message: %s\n", text ? text : "");
  std::fflush(stderr);
}

// Widened before multiplying: 4194304 KiB gives 4294967296 bytes, which 32 bits could not hold.
// Zero and negative counts give 0.
uint64_t FreeBytesFromKiB(int kib) { return kib > 0 ? static_cast<uint64_t>(kib) * 1024u : 0; }

uint64_t GetFreeDiskSpace() { return FreeBytesFromKiB(zanthe_getavailablespace(zanthe_getprefpath())); }

int GetFileSize(const char* path) {
  struct stat info {};
  // An empty file also gives 0, so callers cannot tell it from a failure.
  if (!path || stat(path, &info) != 0) return 0;
  return static_cast<int>(std::min<long long>(info.st_size, INT_MAX));
}

bool IntersectRect(Rect* result, const Rect& a, const Rect& b) {
  Rect overlap{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  // Spans 0 to 10 and 10 to 20 give left 10 and right 10, hence no overlap.
  if (overlap.left >= overlap.right || overlap.top >= overlap.bottom) return false;
  *result = overlap;
  return true;
}

// Empty rectangles are not skipped: their corners still stretch the result.
void UnionRect(Rect* result, const Rect& a, const Rect& b) {
  *result = Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

char* ReverseString(char* text) {
  std::reverse(text, text + std::strlen(text));
  return text;
}

char* ToLowerString(char* text) {
  // tolower is undefined for negative values other than EOF, so bytes above 127 go through
  // unsigned char.
  for (char* c = text; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return text;
}

void ExitProgram() { std::exit(0); }
