// The input report: a word in a shared file mapping, written with atomic
// operations so that a reader in another process never sees half a word.
#include "game/shell/input_report.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<uint64_t>* gReport = nullptr;
void* gMapping = nullptr;
}  // namespace

void OpenInputReport() {
  if (gReport) return;
  const char* path = std::getenv(kInputReportVariable);
  if (!path || !*path) return;
  const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  void* mapping = MAP_FAILED;
  if (ftruncate(fd, kInputReportSize) == 0) {
    mapping = mmap(nullptr, kInputReportSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  close(fd);
  if (mapping == MAP_FAILED) return;
  gMapping = mapping;
  gReport = static_cast<std::atomic<uint64_t>*>(mapping);
}

void CloseInputReport() {
  if (!gReport) return;
  gReport = nullptr;
  munmap(gMapping, kInputReportSize);
  gMapping = nullptr;
}

void NoteInputTaken() {
  if (gReport) gReport->fetch_add(uint64_t{1} << 32, std::memory_order_relaxed);
}

void NoteNoInput() {
  if (!gReport) return;
  // The low half wraps on its own, never carrying into the presses.
  uint64_t seen = gReport->load(std::memory_order_relaxed);
  while (!gReport->compare_exchange_weak(seen, (seen & ~uint64_t{0xffffffff}) | ((seen + 1) & 0xffffffff),
                                         std::memory_order_relaxed)) {
  }
}
