// The data kit's installation for a benchmark: a home folder of its own
// (removed at exit, so that the program's preferences folders stay out of
// the real one), the kit beside the build unless VALDREMOOR_DATA names
// another, and its archives opened.
#pragma once

#include "game/resources/resource_manager.h"
#include "zanthe/zanthe.h"

#include <cstdlib>
#include <filesystem>
#include <string>

// True once the kit's sprite archive (and, with bitmaps, its bitmap
// archive) is open. The folder pattern names the benchmark's home folder.
inline bool UseKitInstallation(const char* homePattern, bool bitmaps) {
  // The folder goes at exit. Its name lives in storage that is never
  // destroyed: a handler registered while a static is being made runs
  // after that static has been destroyed.
  static const std::string& home = *new std::string([homePattern] {
    std::string pattern = std::string("/tmp/") + homePattern + ".XXXXXX";
    const char* folder = mkdtemp(pattern.data());
    if (!folder) return std::string("/tmp");
    std::atexit([] { std::filesystem::remove_all(home); });
    return std::string(folder);
  }());
  setenv("HOME", home.c_str(), 1);
  if (!std::getenv("VALDREMOOR_DATA")) {
    const auto kit = std::filesystem::read_symlink("/proc/self/exe").parent_path() / ".." / "kit" / "valdremoor";
    setenv("VALDREMOOR_DATA", kit.c_str(), 1);
  }
  zanthe_setgamename("valdremoor");
  zanthe_initpaths("valdremoor");
  ResourceManager::SetResourcePath("data/");
  return ResourceManager::OpenArchives(true, bitmaps);
}
