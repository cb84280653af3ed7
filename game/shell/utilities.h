// Small helpers every part of the game uses: the shared text buffer that
// messages are formatted into, the diagnostic message printer, free disk
// space and file sizes, rectangle arithmetic and string functions.
#pragma once

#include <cstddef>
#include <cstdint>

// Messages are formatted into this buffer before they are shown.
inline constexpr size_t kTextBufferSize = 512;
extern char gTextBuffer[kTextBufferSize];

// "Message: <text>" on standard error; the caption is not printed.
void PrintMessage(const char* text, const char* caption);

// Free bytes in the file system of the preferences folder. 64 bits wide, so
// that a large disk is never taken for a full one.
uint64_t GetFreeDiskSpace();
// Free bytes for a count of free KiB, as the porting library reports it.
uint64_t FreeBytesFromKiB(int kib);
// The file's size, 0 when it cannot be read (and at most the largest int).
int GetFileSize(const char* path);

// Right and bottom are exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
// The overlap of a and b; false (result untouched) when they do not overlap,
// which includes rectangles that only touch at an edge.
bool IntersectRect(Rect* result, const Rect& a, const Rect& b);
// The smallest rectangle holding both.
void UnionRect(Rect* result, const Rect& a, const Rect& b);

// Both work in place on a NUL-terminated text and return it.
char* ReverseString(char* text);
char* ToLowerString(char* text);

// The last step of TerminateGame: exit with status 0.
[[noreturn]] void ExitProgram();

// Diagnostic traces of the messages the network and combat code send and
// receive; they are written nowhere.
template <typename... Args>
void LogDebugMessage(const Args&... /*args*/) {}
