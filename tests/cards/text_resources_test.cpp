// The text resource file: line syntax, kinds, continuations, escapes,
// comments, duplicate ids and the missing-file exit.
#include "cards/framework/grv_image.h"
#include "cards/framework/grv_text_resources.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

using namespace testing_support;

namespace {

// Turns the null that Find returns for a missing entry into "<absent>", so it compares as a plain
// string and stays distinct from an entry whose text is empty, as with id 7 below.
std::string find(const GRVTextResources& db, GRVTextKind kind, int id) {
  const char* text = db.Find(kind, id);
  return text ? text : "<absent>";
}

TEST(TextResources, LineSyntaxCases) {
  // The file member is the whole file content. In its literals \\n puts a backslash and an n into
  // the file, while \n really ends a line.
  struct Case {
    const char* name;
    const char* file;
    GRVTextKind kind;
    int id;
    const char* expected;
  };
  // A continuation cuts the line at the backslash and joins the next line with its leading blanks:
  // "first " plus "  second" gives three blanks in a row. Blanks after the backslash go with it,
  // so x and y join to xy. When a quote follows the backslash at the line end, the backslash stays
  // and the quote goes, giving x\y. A text with no closing quote loses its trailing blanks even as
  // a String, whereas a closed String keeps them.
  const Case cases[] = {
      {"plain string", "100 \"OK\"\n", GRVTextKind::String, 100, "OK"},
      {"empty text", "7 \"\"\n", GRVTextKind::String, 7, ""},
      {"tab separator and leading blank lines", "\n\n   12\t\"Twelve\"\n", GRVTextKind::String, 12, "Twelve"},
      {"negative id", "-5 \"minus\"\n", GRVTextKind::String, -5, "minus"},
      {"blanks kept inside a string", "3 \"  padded  \"\n", GRVTextKind::String, 3, "  padded  "},
      {"blanks trimmed for a pixmap", "6001 PIXMAP \"  tile.xpm \"\n", GRVTextKind::Pixmap, 6001, "tile.xpm"},
      {"sound", "5000 SOUND \"shuffle.wav\"\n", GRVTextKind::Sound, 5000, "shuffle.wav"},
      {"menu", "303 MENU \" Klondike \"\n", GRVTextKind::Menu, 303, "Klondike"},
      {"newline escape", "9 \"one\\ntwo\"\n", GRVTextKind::String, 9, "one\ntwo"},
      {"other escapes stay", "9 \"a\\tb\\\\c\"\n", GRVTextKind::String, 9, "a\\tb\\\\c"},
      {"text after the closing quote is dropped", "8 \"kept\" dropped \"too\"\n", GRVTextKind::String, 8, "kept"},
      {"missing closing quote runs to the line end", "8 \"open ended  \n", GRVTextKind::String, 8, "open ended"},
      {"continuation", "20 \"first \\\n  second\"\n", GRVTextKind::String, 20, "first   second"},
      {"continuation over three lines", "21 \"a\\\nb\\\nc\"\n", GRVTextKind::String, 21, "abc"},
      {"continuation with blanks after the backslash", "22 \"x\\   \ny\"\n", GRVTextKind::String, 22, "xy"},
      {"continuation when the backslash is second to last", "23 \"x\\\"\ny\"\n", GRVTextKind::String, 23, "x\\y"},
      {"CRLF line ends", "24 \"dos\"\r\n25 \"x\\\r\ny\"\r\n", GRVTextKind::String, 25, "xy"},
      {"second line wins", "30 \"first\"\n30 \"second\"\n", GRVTextKind::String, 30, "second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new table for each case, because ids 8 and 9 occur in more than one case and a leftover
    // entry could hide a failed parse.
    GRVTextResources db;
    db.Parse(c.file);
    EXPECT_EQ(find(db, c.kind, c.id), c.expected);
  }
}

TEST(TextResources, CommentsAndStrayLinesAreIgnored) {
  GRVTextResources db;
  db.Parse(
      "// a whole-line comment\n"
      "   // an indented one\n"
      "40 // a number followed by a comment\n"
      "not a number \"ignored\"\n"
      "41 no quotes at all\n"
      "42 \"kept\"\n");
  // The count covers what the look-ups below cannot: the unnumbered line must not have been stored
  // under some other id, such as 0.
  EXPECT_EQ(db.Size(GRVTextKind::String), 1u);
  EXPECT_EQ(find(db, GRVTextKind::String, 42), "kept");
  EXPECT_EQ(find(db, GRVTextKind::String, 40), "<absent>");
  EXPECT_EQ(find(db, GRVTextKind::String, 41), "<absent>");
}

TEST(TextResources, KindsKeepSeparateTables) {
  GRVTextResources db;
  // If the kinds shared one table, the later lines would replace the earlier ones, as a duplicate
  // id does.
  db.Parse("100 \"OK\"\n100 MENU \"File\"\n100 PIXMAP \"ok.xpm\"\n100 SOUND \"ok.wav\"\n");
  EXPECT_EQ(find(db, GRVTextKind::String, 100), "OK");
  EXPECT_EQ(find(db, GRVTextKind::Menu, 100), "File");
  EXPECT_EQ(find(db, GRVTextKind::Pixmap, 100), "ok.xpm");
  EXPECT_EQ(find(db, GRVTextKind::Sound, 100), "ok.wav");
}

TEST(TextResources, LongContinuationsStopAtTheLimit) {
  std::string file = "50 \"";
  // 200 pieces of 40 characters plus "end" offer 8003 characters, which must exceed kMaxText for
  // the size check to show a cut.
  for (int i = 0; i < 200; ++i) file += std::string(40, 'x') + "\\\n";
  file += "end\"\n51 \"after\"\n";
  GRVTextResources db;
  db.Parse(file);
  EXPECT_EQ(std::string(db.Find(GRVTextKind::String, 50)).size(), GRVTextResources::kMaxText);
  // The lines the long text did not swallow are read as entries again.
  EXPECT_EQ(find(db, GRVTextKind::String, 51), "after");
}

// The free getters read one shared store that InitializeDB fills and CloseDB empties, so the
// look-ups depend on being made between the two.
TEST(TextResources, GettersReadTheLoadedFile) {
  TempDir dir;
  writeText(dir.file("KVL.txt"), "102 \"KVL\"\n700 PIXMAP \"icon.xpm\"\n0 MENU \"File\"\n5001 SOUND \"place.wav\"\n");
  InitializeDB(dir.file("KVL.txt"));
  const char* text = nullptr;
  EXPECT_TRUE(GetStringResource(102, &text));
  EXPECT_STREQ(text, "KVL");
  EXPECT_TRUE(GetPixmapResource(700, &text));
  EXPECT_STREQ(text, "icon.xpm");
  EXPECT_TRUE(GetMenuString(0, &text));
  EXPECT_STREQ(text, "File");
  EXPECT_TRUE(GetSoundResource(5001, &text));
  EXPECT_STREQ(text, "place.wav");
  // A failed look-up also resets the pointer to null, so "place.wav" from the previous call does
  // not linger.
  EXPECT_FALSE(GetStringResource(103, &text));
  EXPECT_EQ(text, nullptr);
  CloseDB();
  EXPECT_FALSE(GetStringResource(102, &text));
}

TEST(TextResources, DataKitFileDefinesTheProgramsTexts) {
  InitializeDB(datakitDir() + "/kvl/KVL.txt");
  const char* text = nullptr;
  for (int16_t id : {100, 101, 102, 814, 1007, 3300, 9500, 9722, 10000, 11000, 11022}) {
    EXPECT_TRUE(GetStringResource(id, &text)) << id;
  }
  for (int16_t id : {0, 5, 100, 303, 313, 315, 325, 501, 503}) EXPECT_TRUE(GetMenuString(id, &text)) << id;
  EXPECT_TRUE(GetMenuString(313, &text));
  EXPECT_STREQ(text, "FreeCell");
  EXPECT_TRUE(GetMenuString(315, &text));
  EXPECT_STREQ(text, "Klondike");
  for (int16_t id : {700, 800, 801, 1500, 1501, 1502, 1600, 1601, 2001, 2023, 3000, 3002, 6001, 6006, 8100, 8105,
                     9001, 9023, 9501, 9601, 10000, 10009, 10010, 10012, 10013, 11000, 11003, 12000, 12022, 12198,
                     12200, 13002, 13005, 13006, 23000, 24000, 24005, 24502, 30000, 32100, 32200, 32201}) {
    EXPECT_TRUE(GetPixmapResource(id, &text)) << id;
  }
  for (int16_t id : {5000, 5001, 5002, 5003, 5004, 7000, 10000, 10001, 12100, 12203, 13700, 13702, 14001, 14005, 14500}) {
    EXPECT_TRUE(GetSoundResource(id, &text)) << id;
  }
  // Every picture the file names loads, and every sound is a WAV file.
  int pictures = 0;
  // The counter is an int because an int16_t could never exceed INT16_MAX and the loop would not
  // end.
  for (int id = INT16_MIN; id <= INT16_MAX; ++id) {
    if (GetPixmapResource(static_cast<int16_t>(id), &text)) {
      // Both start as null so the clean-up can release just the surfaces the loader handed over,
      // also when there is no mask.
      cairo_surface_t* pixels = nullptr;
      cairo_surface_t* mask = nullptr;
      std::string path = datakitDir() + "/kvl/pixmaps/" + text;
      EXPECT_TRUE(GRVLoadPictureFile(path.c_str(), &pixels, &mask)) << path;
      if (pixels) cairo_surface_destroy(pixels);
      if (mask) cairo_surface_destroy(mask);
      ++pictures;
    }
    if (GetSoundResource(static_cast<int16_t>(id), &text)) {
      EXPECT_EQ(readText(datakitDir() + "/kvl/sounds/" + text).substr(0, 4), "RIFF") << text;
    }
  }
  // Guards against the loop passing merely because no picture was found.
  EXPECT_GT(pictures, 100);
  // The gradients and winnable lists read as their callers parse them.
  ASSERT_TRUE(GetStringResource(10001, &text));
  char name[64];
  unsigned short colours[6];
  // Seven conversions: the name, at most 63 characters plus the terminator, and six hexadecimal
  // values.
  EXPECT_EQ(std::sscanf(text, "%63s %hx %hx %hx %hx %hx %hx", name, &colours[0], &colours[1], &colours[2],
                        &colours[3], &colours[4], &colours[5]),
            7);
  // An assertion, because sscanf must not be given the null text of a failed look-up.
  ASSERT_TRUE(GetStringResource(11012, &text));
  int count = 0;
  EXPECT_EQ(std::sscanf(text, "%d", &count), 1);
  EXPECT_GT(count, 0);
  CloseDB();
}

TEST(TextResourcesDeathTest, MissingFileEndsTheProgram) {
  TempDir dir;
  std::string path = dir.file("KVL.txt");
  // The messages go to standard output; the check reads standard error.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        InitializeDB(path);
      },
      ::testing::ExitedWithCode(1), "Could not open string resource file : .*KVL.txt");
  EXPECT_EXIT(
      {
        dup2(2, 1);
        InitializeDB(path);
      },
      ::testing::ExitedWithCode(1), "Aborting program.");
}

}  // namespace
