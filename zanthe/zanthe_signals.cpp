// Fatal-signal reports of the porting library. The segmentation-fault path
// runs inside a signal handler, so it formats its own numbers and writes with
// write(2) only; the assertion path ends through exit() so that the
// program's exit-time handlers still run.
#include "zanthe/zanthe.h"
#include "zanthe/zanthe_state.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

volatile sig_atomic_t gReporting = 0;

void say(const char* text) {
  size_t length = std::strlen(text);
  while (length > 0) {
    ssize_t written = write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

// "\t0x1234abcd\n", or "\t(nil)\n" for a null address, as %p prints them.
void sayAddress(void* address) {
  char line[2 + 2 + 2 * sizeof(uintptr_t) + 2];
  size_t at = 0;
  line[at++] = '\t';
  uintptr_t value = reinterpret_cast<uintptr_t>(address);
  if (value == 0) {
    say("\t(nil)\n");
    return;
  }
  line[at++] = '0';
  line[at++] = 'x';
  char digits[2 * sizeof(uintptr_t)];
  size_t count = 0;
  while (value != 0) {
    digits[count++] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  }
  while (count > 0) line[at++] = digits[--count];
  line[at++] = '\n';
  line[at] = '\0';
  say(line);
}

void sayBanner() {
  say(zanthe_versionbanner);
  if (zanthe_detail::bannerLeavesLineOpen()) say("\n");
}

void sayBuildLine() { say("Built with glibc-2.1\n"); }

void zanthe_signalhandler(int signal) {
  if (gReporting) {
    if (signal == SIGABRT) say("Failed assertion in cleanup -- aborting\n");
    _exit(-1);
  }
  gReporting = 1;
  say("\n");
  if (signal == SIGABRT) {
    say("BUG!  Assertion failed, cleaning up.\n");
    sayBanner();
    sayBuildLine();
    say("Please send the text of the failed assertion,\nalong with the contents of autosave to: ");
    say(zanthe_detail::kSupportAddress);
    say("\n");
    std::exit(signal);
  }
  say("BUG! (Segmentation Fault)  Going down hard...\n");
  sayBanner();
  sayBuildLine();
  say("Stack dump:\n");
  say("{\n");
  void* frames[32];
  int count = backtrace(frames, 32);
  for (int i = 0; i < count; ++i) sayAddress(frames[i]);
  say("}\n");
  say("Please send a full bug report,\nalong with the contents of autosave to: ");
  say(zanthe_detail::kSupportAddress);
  say("\n");
  _exit(-1);
}

}  // namespace

void zanthe_initsignals() {
  // backtrace() loads its unwinder on first use, which is not safe inside a
  // handler; one call here does that ahead of time.
  void* warmUp[1];
  backtrace(warmUp, 1);

  struct sigaction action{};
  action.sa_handler = zanthe_signalhandler;
  sigemptyset(&action.sa_mask);
  // A fault inside the report must reach the handler again (which then
  // ends the process at once) instead of being held back.
  action.sa_flags = SA_NODEFER;
  sigaction(SIGABRT, &action, nullptr);
  sigaction(SIGSEGV, &action, nullptr);
}
