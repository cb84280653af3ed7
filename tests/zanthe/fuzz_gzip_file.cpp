// Fuzz target: arbitrary bytes as a gzip file must be refused or read
// within the cap, never crash. The bytes are read as the file's contents
// in memory, as gzipReadFile reads them once it has them.
#include "zanthe/compression.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  gzipReadBuffer(std::span<const uint8_t>(data, size), out, 1 << 20);
  std::vector<uint8_t> raw;
  zlibUncompress(std::span<const uint8_t>(data, size), 4096, raw);
  return 0;
}
