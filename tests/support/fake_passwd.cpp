// A password database of a test's own for a program it runs as a child
// process: preloaded (LD_PRELOAD), this library answers the user look-ups
// from the passwd-format file that VM_FAKE_PASSWD names, so that the
// program finds a home folder of the test's choosing when HOME is unset.
// Without the variable every look-up finds nothing.
#include <pwd.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

FILE* gEntries = nullptr;

FILE* openEntries() {
  const char* path = std::getenv("VM_FAKE_PASSWD");
  return path ? std::fopen(path, "re") : nullptr;
}

// The first entry that match accepts (the library's own static entry), or null.
template <class Match>
passwd* findEntry(Match match) {
  FILE* entries = openEntries();
  if (!entries) return nullptr;
  passwd* found = nullptr;
  while (passwd* entry = fgetpwent(entries)) {
    if (match(*entry)) {
      found = entry;
      break;
    }
  }
  std::fclose(entries);
  return found;
}

// Copies entry into out, its strings into buffer, as the reentrant
// look-ups answer.
int copyEntry(const passwd* entry, passwd* out, char* buffer, size_t size, passwd** result) {
  *result = nullptr;
  if (!entry) return 0;
  size_t used = 0;
  auto keep = [&](const char* text) -> char* {
    const size_t length = std::strlen(text ? text : "") + 1;
    if (used + length > size) return nullptr;
    char* kept = buffer + used;
    std::memcpy(kept, text ? text : "", length);
    used += length;
    return kept;
  };
  *out = *entry;
  out->pw_name = keep(entry->pw_name);
  out->pw_passwd = keep(entry->pw_passwd);
  out->pw_gecos = keep(entry->pw_gecos);
  out->pw_dir = keep(entry->pw_dir);
  out->pw_shell = keep(entry->pw_shell);
  if (!out->pw_name || !out->pw_passwd || !out->pw_gecos || !out->pw_dir || !out->pw_shell) return ERANGE;
  *result = out;
  return 0;
}

}  // namespace

extern "C" {

void setpwent() {
  if (gEntries) std::fclose(gEntries);
  gEntries = openEntries();
}

passwd* getpwent() {
  if (!gEntries) gEntries = openEntries();
  return gEntries ? fgetpwent(gEntries) : nullptr;
}

void endpwent() {
  if (gEntries) std::fclose(gEntries);
  gEntries = nullptr;
}

passwd* getpwuid(uid_t uid) {
  return findEntry([uid](const passwd& entry) { return entry.pw_uid == uid; });
}

passwd* getpwnam(const char* name) {
  return findEntry([name](const passwd& entry) { return std::strcmp(entry.pw_name, name) == 0; });
}

int getpwuid_r(uid_t uid, passwd* out, char* buffer, size_t size, passwd** result) {
  return copyEntry(getpwuid(uid), out, buffer, size, result);
}

int getpwnam_r(const char* name, passwd* out, char* buffer, size_t size, passwd** result) {
  return copyEntry(getpwnam(name), out, buffer, size, result);
}

}  // extern "C"
