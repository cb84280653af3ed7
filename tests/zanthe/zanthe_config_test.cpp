// Configuration keys, files and options of the porting library.
#include "tests/support/test_support.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

using namespace testing_support;

// Tests how the library stores settings and starts up, from two sides. The ZantheConfig tests call
// the parser and the getters inside this process, with the library's state reset around each test.
// The ZantheStart tests launch small probe programs through Probe, steer them with a home folder,
// environment variables and arguments, and read exit codes and printed lines. The library takes
// this banner from the program it is linked into, so the test program has to define one too.
const char zanthe_versionbanner[] = "test banner\n";

namespace {

// The settings outlive a single test, so the state is reset both before and after: a key left by
// one test would otherwise answer a look-up in the next.
class ZantheConfig : public ::testing::Test {
 protected:
  void SetUp() override { zanthe_resetstate(); }
  void TearDown() override { zanthe_resetstate(); }
  TempDir dir;
};

TEST_F(ZantheConfig, ParsesLinesOfTheProfile) {
  // Each line tries one rule. Blanks, tabs and the carriage return around key and value are
  // dropped, and the first equals sign splits, so "twoequals = a=b" gives "a=b". A leading #
  // starts no comment, and a later line replaces an earlier one whose key differs only in case.
  writeText(dir.file("userprofile.txt"),
            "  spaced key  =  spaced value  \n"
            "=novalue-key\n"
            "emptyvalue =   \n"
            "twoequals = a=b\n"
            "no equals sign here\n"
            "\n"
            "# comment = still a key\n"
            "Mixed=first\n"
            "MIXED=second\n"
            "\tlead=tab\r\n");
  zanthe_parseconfig(dir.file("userprofile.txt"));

  struct Case {
    const char* key;
    const char* value;
  } cases[] = {
      {"spaced key", "spaced value"},
      {"emptyvalue", ""},
      {"twoequals", "a=b"},
      {"# comment", "still a key"},
      {"mixed", "second"},
      {"lead", "tab"},
      {"absent", ""},
  };
  // An absent key gives an empty string and not null, so callers cannot tell it from a key stored
  // with an empty value.
  for (const auto& c : cases) EXPECT_STREQ(zanthe_getconfig_str(c.key), c.value) << c.key;
}

TEST_F(ZantheConfig, LongLinesAreReadInPieces) {
  std::string longValue(9000, 'x');
  writeText(dir.file("p.txt"), "long=" + longValue + "\nafter=1\n");
  zanthe_parseconfig(dir.file("p.txt"));
  // A piece holds 8190 characters. The first one spends 5 on "long=" and keeps 8185 of the value;
  // the remaining 815 have no equals sign, and the line after them must still be read as usual.
  EXPECT_EQ(std::string(zanthe_getconfig_str("long")).size(), 8190u - 5u);
  EXPECT_STREQ(zanthe_getconfig_str("after"), "1");
}

TEST_F(ZantheConfig, BooleanValues) {
  // Text that starts with a number counts as true when that number is above zero, so "7up" is true
  // and "-3" is not. Of the words here only "true" and "yes" are true, in any case; "on" and
  // "yess" are false.
  struct Case {
    const char* value;
    int expected;
  } cases[] = {
      {"1", 1},    {"42", 1},  {"7up", 1},  {"true", 1}, {"TrUe", 1}, {"yes", 1}, {"YES", 1},
      {"0", 0},    {"-3", 0},  {"no", 0},   {"false", 0}, {"on", 0},  {"yess", 0},
  };
  for (const auto& c : cases) {
    zanthe_insertconfig("flag", c.value);
    EXPECT_EQ(zanthe_getconfig_bool("flag"), c.expected) << c.value;
  }
  EXPECT_EQ(zanthe_getconfig_bool("never-stored"), 0);
}

TEST_F(ZantheConfig, NumbersAndReplacement) {
  zanthe_insertconfig("Speed", "12");
  zanthe_insertconfig("ratio", "2.5");
  EXPECT_EQ(zanthe_getconfig_int("speed"), 12);
  EXPECT_DOUBLE_EQ(zanthe_getconfig_float("RATIO"), 2.5);
  // Storing under another spelling replaces the value instead of adding a second key: 12 under
  // "Speed" becomes 7 through "SPEED".
  zanthe_insertconfig("SPEED", "7");
  EXPECT_EQ(zanthe_getconfig_int("Speed"), 7);
  EXPECT_EQ(zanthe_getconfig_int("missing"), 0);
}

// The probe programs start the library as a real program does.
struct Probe {
  TempDir home;
  ProcessOptions options;
  std::string program = binary("zanthe_probe");

  Probe() {
    options.setEnv["HOME"] = home.path();
    // A data folder set in the caller's environment would override the one the probe works out for
    // itself.
    options.unsetEnv = {"VALDREMOOR_DATA", "KVL_DATA"};
  }
  // The program goes first in the list and so becomes argv[0], which the usage and error texts
  // repeat. Runs of the same Probe share one home, so folders made by the first are there for the
  // second.
  ProcessResult run(std::vector<std::string> args = {}) {
    args.insert(args.begin(), program);
    return runProcess(args, options);
  }
};

TEST(ZantheStart, GameFolderBeatsHomeProfileAndOptionBeatsBoth) {
  Probe probe;
  ASSERT_EQ(mkdir((probe.home.path() + "/.zanthe").c_str(), 0700), 0);
  ASSERT_EQ(mkdir((probe.home.path() + "/.zanthe/valdremoor").c_str(), 0700), 0);
  // Key a is only in the home profile, c only in the game's, and b in both, which shows the game's
  // value winning. The zero for nosound gives the option below something to override.
  writeText(probe.home.file(".zanthe/userprofile.txt"), "a=home\nb=home\nnosound=0\n");
  writeText(probe.home.file(".zanthe/valdremoor/userprofile.txt"), "b=game\nc=game\n");
  probe.options.setEnv["PROBE_KEYS"] = "a;b;c;nosound";

  ProcessResult plain = probe.run();
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_NE(plain.out.find("key a=home"), std::string::npos);
  EXPECT_NE(plain.out.find("key b=game"), std::string::npos);
  EXPECT_NE(plain.out.find("key c=game"), std::string::npos);
  EXPECT_NE(plain.out.find("key nosound=0 bool=0"), std::string::npos);

  ProcessResult withOption = probe.run({"--nosound"});
  EXPECT_NE(withOption.out.find("key nosound=1 bool=1"), std::string::npos) << withOption.out;
}

TEST(ZantheStart, OptionsTakeOneOrTwoDashesAndAbbreviations) {
  // "nos" is the shortest form that can work, as "no" also begins nocdrom.
  for (const char* form : {"-s", "--nosound", "-nosound", "--nos", "-nos"}) {
    Probe probe;
    probe.options.setEnv["PROBE_KEYS"] = "nosound";
    ProcessResult r = probe.run({form});
    EXPECT_EQ(r.exitCode, 0) << form;
    EXPECT_NE(r.out.find("key nosound=1"), std::string::npos) << form << "\n" << r.out;
  }
}

TEST(ZantheStart, UsageVersionAndUnknownOptions) {
  Probe probe;
  ProcessResult help = probe.run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("Usage: " + probe.program + " [options]\n"), std::string::npos);
  EXPECT_NE(help.out.find("\t[-h | --help]\t\tDisplay this help message\n"
                          "\t[-v | --version]\tDisplay the game version\n"
                          "\t[-f | --fullscreen]\tRun the game fullscreen\n"
                          "\t[-w | --windowed]\tRun the game in a window\n"
                          "\t[-s | --nosound]\tDo not access the soundcard\n"
                          "\t[-c | --nocdrom]\tDo not access the CD-ROM\n"
                          "\nextra usage text\n\n"),
            std::string::npos)
      << help.out;

  ProcessResult version = probe.run({"-v"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out,
            "Valdremoor Linux 1.2\nBuilt with flags: \n-DUNIX \nBuilt with glibc-2.1 on Nov 11 1999\n");

  // Help and an unknown option both print the usage on standard output; only the exit code, 0 or
  // 2, tells them apart.
  ProcessResult unknown = probe.run({"--frobnicate"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.out.find("Usage: "), std::string::npos);
}

// Words left over after the options are refused as unknown options are,
// in both flavours, and named on standard error.
TEST(ZantheStart, StrayArgumentsAreUsageErrors) {
  // An empty argument and a lone dash count as words, not options. After "--" even "-s" is a word,
  // and a valid option before or after a stray word does not save the run.
  struct Case {
    std::vector<std::string> args;
    const char* stray;
  } cases[] = {
      {{""}, "''"},
      {{"-"}, "'-'"},
      {{"foo.qzm"}, "'foo.qzm'"},
      {{"-s", "foo.qzm"}, "'foo.qzm'"},
      {{"foo.qzm", "-s"}, "'foo.qzm'"},
      {{"--", "-s"}, "'-s'"},
  };
  for (const char* program : {"zanthe_probe", "zanthe_kvl_probe"}) {
    for (const Case& c : cases) {
      Probe probe;
      probe.program = binary(program);
      ProcessResult r = probe.run(c.args);
      EXPECT_EQ(r.exitCode, 2) << program << " " << c.stray;
      EXPECT_NE(r.out.find("Usage: " + probe.program + " [options]\n"), std::string::npos) << program << " " << c.stray;
      EXPECT_NE(r.err.find(probe.program + ": unexpected argument " + c.stray + "\n"), std::string::npos)
          << program << "\n" << r.err;
      // The probe prints this as soon as zanthe_initialize returns, so its absence shows that the
      // library ended the process inside that call.
      EXPECT_EQ(r.out.find("parsed="), std::string::npos) << "the program went on: " << r.out;
    }
  }
}

TEST(ZantheStart, RegisteredOptionsUpToSixteenRows) {
  Probe probe;
  std::string list;
  // The letters leave out c, f, h, s, v and w, which the built-in options use. Those six rows and
  // ten registered ones fill the sixteen, so opt9 with the letter m is the last to fit and opt10
  // with n is dropped.
  const char letters[] = "abdegijklmn";  // eleven options
  for (int i = 0; i < 11; ++i) list += "opt" + std::to_string(i) + ":" + letters[i] + ";";
  probe.options.setEnv["PROBE_OPTIONS"] = list;
  probe.options.setEnv["PROBE_KEYS"] = "opt0;opt9";
  ProcessResult help = probe.run({"-h"});
  EXPECT_NE(help.out.find("\t[-a | --opt0]\tabout opt0\n"), std::string::npos);
  EXPECT_NE(help.out.find("\t[-m | --opt9]\tabout opt9\n"), std::string::npos);
  EXPECT_EQ(help.out.find("opt10"), std::string::npos);
  ProcessResult set = probe.run({"-a", "--opt9"});
  EXPECT_NE(set.out.find("key opt0=1"), std::string::npos);
  EXPECT_NE(set.out.find("key opt9=1"), std::string::npos);
  EXPECT_EQ(probe.run({"-n"}).exitCode, 2);  // the eleventh was never registered
}

TEST(ZantheStart, KvlFlavour) {
  Probe probe;
  probe.program = binary("zanthe_kvl_probe");
  probe.options.setEnv["PROBE_GAME"] = "KVL";
  probe.options.setEnv["PROBE_OPTIONS"] = "deleteprefs:d";
  probe.options.setEnv["PROBE_KEYS"] = "deleteprefs";
  ProcessResult help = probe.run({"-h"});
  EXPECT_NE(help.out.find("\t[-h | --help]\t\tDisplay this help message\n"
                          "\t[-v | --version]\tDisplay the game version\n"
                          "\t[-s | --nosound]\tDo not access the soundcard\n"
                          "\t[-c | --nocdrom]\tDo not access the CD-ROM\n"
                          "\t[-d | --deleteprefs]\tabout deleteprefs\n"),
            std::string::npos)
      << help.out;
  // This flavour has no display options, so their rows are gone from the usage and -f is refused
  // like any unknown option.
  EXPECT_EQ(help.out.find("fullscreen"), std::string::npos);
  // The banner has no line end of its own; the build line starts a new one.
  EXPECT_EQ(probe.run({"-v"}).out, "KVL version 1.0\nBuilt with glibc-2.1 on Nov  4 1999\n");
  EXPECT_EQ(probe.run({"-f"}).exitCode, 2);
  EXPECT_NE(probe.run({"-d"}).out.find("key deleteprefs=1 bool=1"), std::string::npos);
}

}  // namespace
