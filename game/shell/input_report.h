// A report of how the program takes its input, for whatever drives it from
// outside (the process tests): when the variable VALDREMOOR_INPUT_REPORT
// names a file, the program keeps in it, shared in memory, how many key and
// button presses it has taken from the window system and how many times an
// event loop has since asked for input and found none. A driver that has
// pressed a key knows the program is ready for the next once the first
// count holds that press and the second climbs at an idle loop's pace.
#pragma once

#include <cstdint>

// The file's layout: one 64-bit word at its start, the presses taken in its
// high half and the empty asks in its low half, each wrapping at 2^32.
inline constexpr const char* kInputReportVariable = "VALDREMOOR_INPUT_REPORT";
inline constexpr int kInputReportSize = 4096;

// Opens the file the variable names, if any; without one the two notes
// below do nothing. Safe to call again.
void OpenInputReport();
void CloseInputReport();
// A key or button press has been taken from the window system.
void NoteInputTaken();
// An event loop asked for input and none was waiting.
void NoteNoInput();
