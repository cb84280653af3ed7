// The bounded formatter: printf results for ordinary patterns, a cut at 511
// characters, and patterns from data that ask for more than was passed.
#include "game/shell/format.h"
#include "game/shell/utilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Compares the formatter's results with written-out strings, once for patterns that match their
// arguments and once for patterns that do not. FormatString returns a string of at most 511
// characters, while FormatInto writes into the caller's buffer and returns the length it stored.
// Each table calls the formatter while it is being built, and the loop after it only compares.
enum Colour { kRed = 3 };

TEST(FormatString, MatchesPrintfForOrdinaryPatterns) {
  struct Case {
    std::string result;
    std::string expected;
  };
  char pointerText[64];
  int object = 0;
  // The look of %p differs between platforms, so the expected text comes from the local snprintf.
  std::snprintf(pointerText, sizeof pointerText, "%p", static_cast<void*>(&object));
  const std::string name = "Ardent";
  // Length modifiers narrow the value as printf does: 70000 as a short is 70000 - 65536 = 4464,
  // and 300 as an unsigned char is 300 - 256 = 44. An integer given to %f is converted, so 2
  // prints as 2.000000.
  const Case cases[] = {
      {FormatString("plain"), "plain"},
      {FormatString("%d gold, %s", 250, "Iron Keep"), "250 gold, Iron Keep"},
      {FormatString("[%5d|%-5d|%05d]", 42, 42, -42), "[   42|42   |-0042]"},
      {FormatString("%u %x %X %o", -1, 255, 255u, 8), "4294967295 ff FF 10"},
      {FormatString("%hd %hhu %ld %lld", 70000, 300, -5L, LLONG_MIN), "4464 44 -5 -9223372036854775808"},
      {FormatString("%zu", sizeof(int)), "4"},
      {FormatString("%c%c%%", 'o', 'k'), "ok%"},
      {FormatString("%.2f %e %g", 3.14159, 1500.0, 0.5), "3.14 1.500000e+03 0.5"},
      {FormatString("%.3s|%8s|%-4s|", "abcdef", "x", "y"), "abc|       x|y   |"},
      {FormatString("%*d|%-*d|%.*s", 4, 7, 3, 8, 2, "xyz"), "   7|8  |xy"},
      {FormatString("%s %s", name, std::string("!")), "Ardent !"},
      {FormatString("%d", kRed), "3"},
      {FormatString("%d %d", true, static_cast<char>(65)), "1 65"},
      {FormatString("%p", static_cast<void*>(&object)), pointerText},
      {FormatString("%s", static_cast<const char*>(nullptr)), "(null)"},
      {FormatString("%f", 2), "2.000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(FormatString, APatternFromDataUsesOnlyWhatWasPassed) {
  struct Case {
    std::string result;
    std::string expected;
  };
  // An argument of the wrong kind is still used up: in "%d then %s" the %d takes "text" and stays
  // as written, so %s gets "kept".
  const Case cases[] = {
      // More conversions than arguments: the rest stand as written.
      {FormatString("%s joined, %s left, %d%%", "Oda"), "Oda joined, %s left, %d%"},
      {FormatString("%s%s%s%s%s%s%s%s%n"), "%s%s%s%s%s%s%s%s%n"},
      // A conversion of another kind shows unchanged; its argument is used up.
      {FormatString("%s is %d", 5, "x"), "%s is %d"},
      {FormatString("%d then %s", "text", "kept"), "%d then kept"},
      // %n never writes.
      {FormatString("ab%ncd", 1), "ab%ncd"},
      // A star without a number.
      {FormatString("%*d", "wide", 3), "%*d"},
      // Not conversions at all.
      {FormatString("100% sure %y %"), "100% sure %y %"},
      {FormatString("%ls %lc", "wide", 65), "%ls %lc"},
      // Absurd widths are limited, not trusted.
      {FormatString("%999999999999d", 1).substr(0, 3), "   "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(FormatString, LongResultsAreCutAt511Characters) {
  std::string longText(800, 'w');
  std::string result = FormatString("%s and more", longText.c_str());
  EXPECT_EQ(result, std::string(511, 'w'));
  EXPECT_EQ(FormatString("%600d", 5).size(), 511u);
  EXPECT_EQ(FormatString(longText.c_str()).size(), 511u);
  // The cut falls inside the second argument: 300 + 211 = 511.
  EXPECT_EQ(FormatString("%s%s", std::string(300, 'a'), std::string(300, 'b')),
            std::string(300, 'a') + std::string(211, 'b'));
}

TEST(FormatString, FormattingIntoSmallBuffersStaysInside) {
  char buffer[8];
  // The filler shows any byte written past the size that is passed in.
  std::memset(buffer, '#', sizeof buffer);
  // Size 6 leaves room for five characters and the terminator. The result is the 5 stored, not the
  // 9 the full text would need.
  EXPECT_EQ(FormatInto(buffer, 6, "%s-%d", "abcdef", 12), 5u);
  EXPECT_STREQ(buffer, "abcde");
  EXPECT_EQ(buffer[6], '#');
  EXPECT_EQ(FormatInto(buffer, 1, "%d", 12345), 0u);
  EXPECT_EQ(buffer[0], '\0');
  // With size 0 there is no room even for the terminator, so the length is 0.
  EXPECT_EQ(FormatInto(buffer, 0, "%d", 12345), 0u);
  EXPECT_EQ(FormatInto(gTextBuffer, sizeof gTextBuffer, "Day %d", 3), 5u);
  EXPECT_STREQ(gTextBuffer, "Day 3");
}

}  // namespace
