// Configuration part of the porting library: the key table, the
// configuration files, command-line options, the usage text and the local
// IPv4 address.
#include "zanthe/no_case.h"
#include "zanthe/zanthe.h"
#include "zanthe/zanthe_state.h"

#include <arpa/inet.h>
#include <getopt.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keys in order of first insertion; a key occurs once.
std::vector<std::pair<std::string, std::string>>& configList() {
  // Made on first use, so keys can be stored even while other static objects are still being
  // built. Look-ups scan the list from the front.
  static std::vector<std::pair<std::string, std::string>> list;
  return list;
}

// One command-line switch. It takes no argument: when given, its longName is stored as a
// configuration key with the value "1".
struct OptionRow {
  std::string longName;
  // Serves as the short option, as the value getopt returns for the long form, and as the key by
  // which zanthe_parseargs finds the row again.
  char character;
  std::string description;
};

// Counts the built-in rows as well, so 10 places are left for registered options here, or 12 in
// the KVL flavour.
constexpr int kMaxOptionRows = 16;

#if defined(ZANTHE_VARIANT_KVL)
const OptionRow kBuiltInRows[] = {
    {"help", 'h', "Display this help message"},
    {"version", 'v', "Display the game version"},
    {"nosound", 's', "Do not access the soundcard"},
    {"nocdrom", 'c', "Do not access the CD-ROM"},
};
// The usage text for the rows above, kept apart because its tabs are set by hand for alignment. A
// change to one table needs the same change in the other.
const char* const kBuiltInUsage[] = {
    "\t[-h | --help]\t\tDisplay this help message\n",
    "\t[-v | --version]\tDisplay the game version\n",
    "\t[-s | --nosound]\tDo not access the soundcard\n",
    "\t[-c | --nocdrom]\tDo not access the CD-ROM\n",
};
#else
const OptionRow kBuiltInRows[] = {
    {"help", 'h', "Display this help message"},
    {"version", 'v', "Display the game version"},
    {"fullscreen", 'f', "Run the game fullscreen"},
    {"windowed", 'w', "Run the game in a window"},
    {"nosound", 's', "Do not access the soundcard"},
    {"nocdrom", 'c', "Do not access the CD-ROM"},
};
// Must list the same options as kBuiltInRows: zanthe_printusage prints these lines in place of the
// built-in rows.
const char* const kBuiltInUsage[] = {
    "\t[-h | --help]\t\tDisplay this help message\n",
    "\t[-v | --version]\tDisplay the game version\n",
    "\t[-f | --fullscreen]\tRun the game fullscreen\n",
    "\t[-w | --windowed]\tRun the game in a window\n",
    "\t[-s | --nosound]\tDo not access the soundcard\n",
    "\t[-c | --nocdrom]\tDo not access the CD-ROM\n",
};
#endif

// The built-in rows come first and registered ones follow; zanthe_printusage relies on that order
// to skip the built-in part.
std::vector<OptionRow>& optionRows() {
  static std::vector<OptionRow> rows(std::begin(kBuiltInRows), std::end(kBuiltInRows));
  return rows;
}

// Strips white space at both ends, including the newline fgets leaves on a line. Text of white
// space only becomes empty.
std::string trimmed(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

void parseConfigLine(std::string_view line) {
  // Only the first "=" divides the line, so "path = a=b" gives the key "path" and the value "a=b".
  // Lines without one are ignored.
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  std::string key = trimmed(line.substr(0, eq));
  std::string value = trimmed(line.substr(eq + 1));
  // An empty value is dropped rather than stored, so "name=" in a later file does not clear a name
  // set by an earlier one.
  if (!key.empty() && !value.empty()) zanthe_insertconfig(key.c_str(), value.c_str());
}

[[noreturn]] void printVersionAndExit() {
  std::printf("%s", zanthe_versionbanner);
  if (zanthe_detail::bannerLeavesLineOpen()) std::printf("\n");
  std::printf("Built with glibc-%d.%d on %s\n", 2, 1, zanthe_detail::kBuildDate);
  std::fflush(stdout);
  std::exit(0);
}

}  // namespace

// Whether the caller has to add a newline after the banner; an empty banner counts as open. Shared
// with the signal reports, so it only inspects the text and allocates nothing.
bool zanthe_detail::bannerLeavesLineOpen() {
  const size_t length = std::strlen(zanthe_versionbanner);
  return length == 0 || zanthe_versionbanner[length - 1] != '\n';
}

void zanthe_insertconfig(const char* key, const char* value) {
  if (!key || !value) return;
  for (auto& [k, v] : configList()) {
    if (EqualsNoCase(k, key)) {
      // Only the value changes; the key keeps its place and the spelling it was first stored with.
      v = value;
      return;
    }
  }
  configList().emplace_back(key, value);
}

const char* zanthe_getconfig_str(const char* key) {
  // Stands in for absent and null keys, which lets the number and truth conversions below work
  // without a null check.
  static const char kEmpty[] = "";
  if (!key) return kEmpty;
  for (const auto& [k, v] : configList()) {
    if (EqualsNoCase(k, key)) return v.c_str();
  }
  return kEmpty;
}

// True for text that starts with a number above zero, or for "true" or "yes" in any case. "2"
// gives 1; "0", "-1", "on" and an absent key give 0.
int zanthe_getconfig_bool(const char* key) {
  const char* value = zanthe_getconfig_str(key);
  if (std::atoi(value) > 0) return 1;
  return EqualsNoCase(value, "true") || EqualsNoCase(value, "yes") ? 1 : 0;
}

// Text that does not start with a number gives 0, the same result as an absent key.
int zanthe_getconfig_int(const char* key) { return std::atoi(zanthe_getconfig_str(key)); }

double zanthe_getconfig_float(const char* key) { return std::atof(zanthe_getconfig_str(key)); }

void zanthe_parseconfig(const std::string& fileName) {
  FILE* file = std::fopen(fileName.c_str(), "r");
  // A missing or unreadable file is no error: the keys simply keep the values they had.
  if (!file) return;
  // A line longer than the buffer is read in pieces, each taken as a line.
  char line[8191];
  while (std::fgets(line, sizeof line, file)) {
    const char* start = line;
    while (*start && std::isspace(static_cast<unsigned char>(*start))) ++start;
    parseConfigLine(start);
  }
  std::fclose(file);
}

// Reads the profile shared by all games first and the game's own second, so the game's values win.
// Needs zanthe_initpaths to have set the preferences folder.
void zanthe_initconfig() {
  const char* home = zanthe_gethomedir();
  if (!home) return;
  zanthe_parseconfig(std::string(home) + "/.zanthe/userprofile.txt");
  zanthe_parseconfig(std::string(zanthe_getprefpath()) + "/userprofile.txt");
}

void zanthe_registeroption(const char* longName, char optionChar, const char* description) {
  // Options past the limit are ignored without a message. A null description becomes empty text.
  if (!longName || static_cast<int>(optionRows().size()) >= kMaxOptionRows) return;
  optionRows().push_back({longName, optionChar, description ? description : ""});
}

int zanthe_printusage(const char* programName, const char* extraUsage) {
  std::printf("Zanthe Porting Works\n");
  std::printf("http://www.zanthe-porting.example/\n");
  std::printf("Support: +1 555 0142\n");
  std::printf("E-mail: %s\n", zanthe_detail::kSupportAddress);
  std::printf("\n");
  std::printf("Usage: %s [options]\n", programName ? programName : "");
  for (const char* line : kBuiltInUsage) std::printf("%s", line);
  const auto& rows = optionRows();
  // Starts after the built-in rows, whose lines were printed just above.
  for (size_t i = std::size(kBuiltInRows); i < rows.size(); ++i) {
    std::printf("\t[-%c | --%s]\t%s\n", rows[i].character, rows[i].longName.c_str(),
                rows[i].description.c_str());
  }
  if (extraUsage) std::printf("%s", extraUsage);
  std::printf("\n");
  return std::fflush(stdout);
}

int zanthe_parseargs(int argc, char** argv, const char* extraUsage) {
  // The table below borrows the text of these rows, so no option may be registered while parsing
  // runs.
  const auto& rows = optionRows();
  std::vector<option> table;
  std::string characters;
  for (const auto& row : rows) {
    table.push_back({row.longName.c_str(), no_argument, nullptr, row.character});
    // No colon follows the character, which tells getopt that the option takes no argument.
    characters += row.character;
  }
  // getopt_long_only finds the end of the table by this row of zeros.
  table.push_back({nullptr, 0, nullptr, 0});

  const char* program = argc > 0 && argv ? argv[0] : "";
  optind = 0;  // a full reset, so the parser can run more than once
  for (;;) {
    // The "only" form accepts long names after a single dash too, so "-nosound" works like
    // "--nosound".
    int c = getopt_long_only(argc, argv, characters.c_str(), table.data(), nullptr);
    if (c == -1) {
      // The programs take no file names or other words: one left over
      // ("", "-", a map's name) is a usage error as an unknown option is.
      if (optind < argc) {
        std::fprintf(stderr, "%s: unexpected argument '%s'\n", program, argv[optind]);
        zanthe_printusage(program, extraUsage);
        std::exit(2);
      }
      return -1;
    }
    if (c == 'h') {
      zanthe_printusage(program, extraUsage);
      std::exit(0);
    }
    if (c == 'v') printVersionAndExit();
    const OptionRow* found = nullptr;
    for (const auto& row : rows) {
      // The scan runs on after a match, so when two rows share a character the later one is
      // chosen.
      if (row.character == c) found = &row;
    }
    if (!found) {
      // An unknown option is a usage error.
      zanthe_printusage(program, extraUsage);
      std::exit(2);
    }
    // Stored in the same table as the file settings, so a switch replaces a value read earlier
    // from a profile.
    zanthe_insertconfig(found->longName.c_str(), "1");
  }
}

#if !defined(ZANTHE_VARIANT_KVL)
namespace {
bool isLoopbackOrAny(uint32_t networkOrder) {
  uint32_t host = ntohl(networkOrder);
  return (host >> 24) == 127 || host == 0;
}
}  // namespace

uint32_t zanthe_getipaddress() {
  const char* configured = zanthe_getconfig_str("ipaddress");
  in_addr parsed{};
  // A valid configured address is returned as it is, without the loopback test. Text that does not
  // parse falls through to the look-up.
  if (*configured && inet_pton(AF_INET, configured, &parsed) == 1) return parsed.s_addr;

  // The host's own name first, then the interfaces; loopback and unset
  // addresses are no use to a network peer, so both steps skip them.
  char host[64] = {};
  // One byte is held back so that the zeroed buffer stays terminated even if the name is cut.
  if (gethostname(host, sizeof host - 1) == 0) {
    addrinfo hints{};
    // Restricts the results to IPv4, which is what makes the sockaddr_in cast below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) == 0) {
      for (addrinfo* a = found; a; a = a->ai_next) {
        uint32_t address = reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr;
        if (!isLoopbackOrAny(address)) {
          freeaddrinfo(found);
          return address;
        }
      }
      freeaddrinfo(found);
    }
  }

  ifaddrs* interfaces = nullptr;
  uint32_t result = 0xFFFFFFFFu;
  if (getifaddrs(&interfaces) == 0) {
    for (ifaddrs* i = interfaces; i; i = i->ifa_next) {
      // An interface may have no address at all, and the list also holds entries of other
      // families.
      if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
      uint32_t address = reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr;
      if (!isLoopbackOrAny(address)) {
        result = address;
        break;
      }
    }
    freeifaddrs(interfaces);
  }
  return result;
}
#endif

namespace zanthe_detail {
// Puts the built-in options back rather than leaving the list empty, since parsing and usage both
// expect them at the front.
void resetConfig() {
  configList().clear();
  optionRows().assign(std::begin(kBuiltInRows), std::end(kBuiltInRows));
}
}  // namespace zanthe_detail
