// zlib buffers and gzip files with verified lengths.
#include "zanthe/compression.h"

#include "zanthe/file_io.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace {
void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

// A compressed file much larger than this is not one of ours.
constexpr size_t kMaxCompressedFile = size_t{1} << 30;
// Deflate never packs more than about this many bytes into one.
constexpr size_t kMaxDeflateRatio = 1032;
// The least room given to the output at once.
constexpr size_t kFirstRoom = 65536;

// The room to make for the output at once, so that it is not copied as it
// grows: the length the gzip trailer gives (of the last member, modulo 2^32),
// which is only a hint from the file, so no more than the limit and what
// the packed bytes could hold.
size_t expectedLength(std::span<const uint8_t> packed, size_t maxBytes) {
  if (packed.size() < 4) return 0;
  const uint8_t* trailer = packed.data() + packed.size() - 4;
  const size_t stated = static_cast<size_t>(trailer[0]) | static_cast<size_t>(trailer[1]) << 8 |
                        static_cast<size_t>(trailer[2]) << 16 | static_cast<size_t>(trailer[3]) << 24;
  const size_t possible = packed.size() > SIZE_MAX / kMaxDeflateRatio ? SIZE_MAX : packed.size() * kMaxDeflateRatio;
  return std::min({stated, maxBytes, possible});
}
}  // namespace

bool gzipReadFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, std::string* error,
                  std::vector<uint8_t>* packed, int64_t* modified) {
  std::vector<uint8_t> ownPacked;
  std::vector<uint8_t>& file = packed ? *packed : ownPacked;
  if (!readWholeFile(path, file, kMaxCompressedFile, error, modified)) {
    out.clear();
    return false;
  }
  std::string cause;
  if (gzipReadBuffer(file, out, maxBytes, &cause)) return true;
  setError(error, path + ": " + cause);
  return false;
}

bool gzipReadBuffer(std::span<const uint8_t> packed, std::vector<uint8_t>& out, size_t maxBytes,
                    std::string* error) {
  z_stream stream{};
  // 16 + MAX_WBITS: gzip header and trailer, whose CRC and length zlib checks.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    out.clear();
    setError(error, "cannot start inflate");
    return false;
  }
  stream.next_in = const_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size() > UINT_MAX ? UINT_MAX : packed.size());
  // Inflated straight into out, with no copy in between. The bytes out
  // holds already (a buffer its caller keeps from one read to the next)
  // are room that needs no filling with zeros first; one byte beyond the
  // limit tells a stream that is too large.
  const size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  const size_t room = std::min(std::max({out.size(), expectedLength(packed, maxBytes), kFirstRoom}), limit);
  if (out.size() < room) out.resize(room);
  size_t produced = 0;
  int status = Z_OK;
  bool tooLarge = false;
  size_t stray = 0;
  while (status == Z_OK) {
    if (produced == out.size()) {
      if (out.size() >= limit) {
        tooLarge = true;
        break;
      }
      out.resize(std::min(limit, out.size() + std::max(out.size() / 2, kFirstRoom)));
    }
    const size_t offered = std::min(out.size() - produced, size_t{UINT_MAX});
    stream.next_out = out.data() + produced;
    stream.avail_out = static_cast<uInt>(offered);
    status = inflate(&stream, Z_NO_FLUSH);
    produced += offered - stream.avail_out;
    if (produced > maxBytes) {
      tooLarge = true;
      break;
    }
    if (status == Z_BUF_ERROR && stream.avail_in == 0) break;  // truncated stream
    if (status == Z_STREAM_END && stream.avail_in > 0) {
      // Concatenated gzip members: keep going with the next one. Anything
      // else after a member is no gzip data.
      if (stream.avail_in < 2 || stream.next_in[0] != 0x1F || stream.next_in[1] != 0x8B) {
        stray = stream.avail_in;
        break;
      }
      if (inflateReset(&stream) != Z_OK) break;
      status = Z_OK;
    }
  }
  inflateEnd(&stream);
  out.resize(produced);
  if (stray > 0) {
    out.clear();
    setError(error, std::to_string(stray) + " stray bytes after the gzip data");
    return false;
  }
  if (tooLarge) {
    out.clear();
    setError(error, "decompressed data too large");
    return false;
  }
  if (status != Z_STREAM_END) {
    out.clear();
    setError(error, "corrupt or truncated gzip data");
    return false;
  }
  return true;
}

bool gzipWriteFile(const std::string& path, std::span<const uint8_t> data, int level,
                   std::string* error) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    setError(error, path + ": cannot start deflate");
    return false;
  }
  std::vector<uint8_t> packed(deflateBound(&stream, data.size()) + 64);
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  int status = deflate(&stream, Z_FINISH);
  size_t written = stream.total_out;
  deflateEnd(&stream);
  if (status != Z_STREAM_END) {
    setError(error, path + ": compression failed");
    return false;
  }
  packed.resize(written);
  return writeFileAtomically(path, packed, 0644, error);
}

std::vector<uint8_t> zlibCompress(std::span<const uint8_t> data, int level) {
  uLongf length = compressBound(data.size());
  std::vector<uint8_t> out(length);
  if (compress2(out.data(), &length, data.data(), data.size(), level) != Z_OK) return {};
  out.resize(length);
  return out;
}

bool zlibUncompress(std::span<const uint8_t> data, size_t expectedSize, std::vector<uint8_t>& out) {
  out.assign(expectedSize, 0);
  uLongf length = expectedSize;
  int status = uncompress(out.data(), &length, data.data(), data.size());
  if (status != Z_OK || length != expectedSize) {
    out.clear();
    return false;
  }
  return true;
}
