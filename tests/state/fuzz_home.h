// A home folder of its own for a fuzz target's run: the program makes its
// preferences folders under HOME. The folder goes when the run ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz_support {

inline void UseTemporaryHome(const char* prefix) {
  static std::string made;
  std::string pattern = std::string("/tmp/") + prefix + ".XXXXXX";
  if (!mkdtemp(pattern.data())) return;
  made = pattern;
  setenv("HOME", made.c_str(), 1);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  });
}

}  // namespace fuzz_support
