// Whole-file reads and crash-safe whole-file writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Reads the whole file; fails (with a reason in error) when it cannot be
// read or is larger than maxBytes.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes,
                   std::string* error = nullptr);

// Writes a file so that it is either the old one or the whole new one: the
// data goes to a temporary file beside it, is flushed to disk, and then
// replaces the old file. The new file gets the given mode.
bool writeFileAtomically(const std::string& path, std::span<const uint8_t> data, unsigned mode = 0600,
                         std::string* error = nullptr);
