// Whole-file reads, crash-safe whole-file writes, and the test for a
// plain file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Reads the whole file; fails (with a reason in error) when it cannot be
// read or is larger than maxBytes. modified, when given, receives the
// time the file was last changed (seconds) once the file is open.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes,
                   std::string* error = nullptr, int64_t* modified = nullptr);

// Writes a file so that it is either the old one or the whole new one: the
// data goes to a temporary file beside it, is flushed to disk, and then
// replaces the old file. The new file gets the given mode. The temporary
// file's name begins with ".", so that one a crash leaves behind is never
// taken for a file of the folder by a list or a plain-name lookup; it is
// ".<name>.tmp" and six letters or digits.
bool writeFileAtomically(const std::string& path, std::span<const uint8_t> data, unsigned mode = 0600,
                         std::string* error = nullptr);

// Removes from the folder the temporary files of atomic writes that were
// cut short (a crash, a kill during a save): regular files named as the
// writes name theirs that no write holds any more. A write under way keeps
// its temporary file locked, so it is never taken for one. The number
// removed.
int removeAtomicWriteLeftovers(const std::string& folder);
// Whether the name is one an atomic write gives its temporary file.
bool IsAtomicWriteTemporaryName(std::string_view name);

// For crash tests only: once set, the next atomic write puts at most
// afterBytes bytes into its temporary file and then ends the process with
// _exit(status), as a crash in the middle of a save would.
void SetAtomicWriteCrashForTests(size_t afterBytes, int status);

// A name that names a file in its folder and nothing else: 1-255 bytes, no
// "/", no "..", no leading ".", no control characters.
bool IsPlainFileName(std::string_view name);
