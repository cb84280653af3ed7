// zlib in the forms the formats use: gzip files (saved games, scenario maps)
// and raw compress/uncompress buffers (archive entries, network messages).
// Every length is verified; nothing is trusted from the compressed data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Decompresses a whole gzip file. Fails on a missing or corrupt file, a
// truncated stream, or output beyond maxBytes. The compressed file is read
// into packed when given (room its caller keeps from one read to the
// next), else into a buffer of the call's own. modified: as readWholeFile's.
bool gzipReadFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes,
                  std::string* error = nullptr, std::vector<uint8_t>* packed = nullptr,
                  int64_t* modified = nullptr);
// The same for the bytes of a gzip file held in memory.
bool gzipReadBuffer(std::span<const uint8_t> packed, std::vector<uint8_t>& out, size_t maxBytes,
                    std::string* error = nullptr);

// Writes data as a gzip file at the given level (0 stores it uncompressed),
// replacing the old file only once the new one is complete.
bool gzipWriteFile(const std::string& path, std::span<const uint8_t> data, int level,
                   std::string* error = nullptr);

// zlib's compress2 at the given level.
std::vector<uint8_t> zlibCompress(std::span<const uint8_t> data, int level);

// zlib's uncompress into exactly expectedSize bytes; false when the data is
// corrupt or does not inflate to exactly that size.
bool zlibUncompress(std::span<const uint8_t> data, size_t expectedSize, std::vector<uint8_t>& out);
