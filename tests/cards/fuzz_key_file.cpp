// Fuzz target: arbitrary bytes as a key file must be refused with an error
// code or read, changed and compacted without a crash or a stray access.
#include "cards/framework/grv_key_file.h"
#include "zanthe/file_io.h"

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/vm_fuzz_key_file_" + std::to_string(getpid());
  for (int flags : {GRVKeyFile::kMustExist, GRVKeyFile::kMustExist | GRVKeyFile::kReadWrite}) {
    writeFileAtomically(path, std::span<const uint8_t>(data, size));
    GRVKeyFile file;
    if (file.Open(path, flags, 0x81, 0) != kGRVNoErr) continue;
    int32_t types = 0;
    file.CountTypes(types);
    for (int32_t t = 0; t < types; ++t) {
      int32_t type = 0;
      int32_t count = 0;
      file.GetType(t, type);
      file.Count(type, count);
      for (int32_t i = 0; i < count; ++i) {
        int16_t id = 0;
        std::vector<uint8_t> record;
        file.GetID(type, i, id);
        file.ReadAlloc(type, id, record);
        uint8_t small[8];
        file.Read(type, id, small);
      }
    }
    if (file.IsWritable()) {
      const uint8_t record[20] = {1, 2, 3};
      file.Write(GRVFourCC("pref"), 0, std::span<const uint8_t>(record, 5));
      file.Write(GRVFourCC("Wins"), static_cast<int16_t>(size), std::span<const uint8_t>(record, 20));
      file.Compress();
    }
  }
  unlink(path.c_str());
  return 0;
}
