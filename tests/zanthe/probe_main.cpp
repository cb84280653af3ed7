// A tiny program around the porting library for the tests: it starts the
// library like a real program and prints what the library found.
//   PROBE_GAME     game name (default "valdremoor")
//   PROBE_OPTIONS  options to register, "name:c;name:c"
//   PROBE_KEYS     keys to print, "a;b"
//   PROBE_CRASH    "segv" or "abort"
#include "zanthe/zanthe.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#if defined(ZANTHE_VARIANT_KVL)
const char zanthe_versionbanner[] = "KVL version 1.0";
#else
const char zanthe_versionbanner[] = "Valdremoor Linux 1.2\nBuilt with flags: \n-DUNIX \n";
#endif

namespace {
std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

int main(int argc, char** argv) {
  std::string game = env("PROBE_GAME");
  zanthe_setgamename(game.empty() ? "valdremoor" : game.c_str());
  std::stringstream options(env("PROBE_OPTIONS"));
  std::string option;
  while (std::getline(options, option, ';')) {
    size_t colon = option.find(':');
    if (colon == std::string::npos || colon + 1 >= option.size()) continue;
    static std::string kept[32];
    static int keptCount = 0;
    kept[keptCount] = option.substr(0, colon);
    zanthe_registeroption(kept[keptCount].c_str(), option[colon + 1], ("about " + kept[keptCount]).c_str());
    ++keptCount;
  }
  int parsed = zanthe_initialize(argc, argv, "\nextra usage text\n");
  std::printf("parsed=%d\n", parsed);
  std::printf("data=%s\n", zanthe_getdatapath());
  std::printf("pref=%s\n", zanthe_getprefpath());
  std::stringstream keys(env("PROBE_KEYS"));
  std::string key;
  while (std::getline(keys, key, ';')) {
    std::printf("key %s=%s bool=%d\n", key.c_str(), zanthe_getconfig_str(key.c_str()),
                zanthe_getconfig_bool(key.c_str()));
  }
  std::fflush(stdout);
  std::string crash = env("PROBE_CRASH");
  if (crash == "segv") std::raise(SIGSEGV);
  if (crash == "abort") std::abort();
  return 0;
}
