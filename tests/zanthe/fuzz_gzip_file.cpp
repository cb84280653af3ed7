// Fuzz target: arbitrary bytes as a gzip file must be refused or read
// within the cap, never crash.
#include "zanthe/compression.h"
#include "zanthe/file_io.h"

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/vm_fuzz_gzip_" + std::to_string(getpid());
  writeFileAtomically(path, std::span<const uint8_t>(data, size));
  std::vector<uint8_t> out;
  gzipReadFile(path, out, 1 << 20);
  std::vector<uint8_t> raw;
  zlibUncompress(std::span<const uint8_t>(data, size), 4096, raw);
  return 0;
}
