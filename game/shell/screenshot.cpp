// Screenshots: each one is created exclusively under the next free number,
// so a file of that name made meanwhile (or a link placed there) is skipped,
// never written through.
#include "game/shell/screenshot.h"

#include <SDL_rwops.h>
#include <SDL_surface.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {
constexpr int kMaxScreenshots = 99999;
}

int SaveScreenshot(SDL_Surface* surface, const std::string& folder) {
  if (!surface) return 0;
  for (int n = 1; n <= kMaxScreenshots; ++n) {
    std::string path = folder + "/qz_shot" + std::to_string(n) + ".bmp";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return 0;
    }
    FILE* file = fdopen(fd, "wb");
    if (!file) {
      close(fd);
      unlink(path.c_str());
      return 0;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (!stream) {
      std::fclose(file);
      unlink(path.c_str());
      return 0;
    }
    // A failed write leaves no half picture behind.
    if (SDL_SaveBMP_RW(surface, stream, 1) != 0) {
      unlink(path.c_str());
      return 0;
    }
    return n;
  }
  return 0;
}
