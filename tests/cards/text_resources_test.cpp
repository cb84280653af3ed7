// The text resource file: line syntax, kinds, continuations, escapes,
// comments, duplicate ids and the missing-file exit.
#include "cards/framework/grv_text_resources.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

using namespace testing_support;

namespace {

std::string find(const GRVTextResources& db, GRVTextKind kind, int id) {
  const char* text = db.Find(kind, id);
  return text ? text : "<absent>";
}

TEST(TextResources, LineSyntaxCases) {
  struct Case {
    const char* name;
    const char* file;
    GRVTextKind kind;
    int id;
    const char* expected;
  };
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
  EXPECT_EQ(db.Size(GRVTextKind::String), 1u);
  EXPECT_EQ(find(db, GRVTextKind::String, 42), "kept");
  EXPECT_EQ(find(db, GRVTextKind::String, 40), "<absent>");
  EXPECT_EQ(find(db, GRVTextKind::String, 41), "<absent>");
}

TEST(TextResources, KindsKeepSeparateTables) {
  GRVTextResources db;
  db.Parse("100 \"OK\"\n100 MENU \"File\"\n100 PIXMAP \"ok.xpm\"\n100 SOUND \"ok.wav\"\n");
  EXPECT_EQ(find(db, GRVTextKind::String, 100), "OK");
  EXPECT_EQ(find(db, GRVTextKind::Menu, 100), "File");
  EXPECT_EQ(find(db, GRVTextKind::Pixmap, 100), "ok.xpm");
  EXPECT_EQ(find(db, GRVTextKind::Sound, 100), "ok.wav");
}

TEST(TextResources, LongContinuationsStopAtTheLimit) {
  std::string file = "50 \"";
  for (int i = 0; i < 200; ++i) file += std::string(40, 'x') + "\\\n";
  file += "end\"\n51 \"after\"\n";
  GRVTextResources db;
  db.Parse(file);
  EXPECT_EQ(std::string(db.Find(GRVTextKind::String, 50)).size(), GRVTextResources::kMaxText);
  // The lines the long text did not swallow are read as entries again.
  EXPECT_EQ(find(db, GRVTextKind::String, 51), "after");
}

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
  for (int16_t id : {700, 1500, 2001, 2023, 6001, 6006, 10010, 13002, 32100}) {
    ASSERT_TRUE(GetPixmapResource(id, &text)) << id;
    EXPECT_TRUE(fileExists(datakitDir() + "/kvl/pixmaps/" + text)) << text;
  }
  for (int16_t id : {5000, 5004, 7000, 14500}) {
    ASSERT_TRUE(GetSoundResource(id, &text)) << id;
    EXPECT_TRUE(fileExists(datakitDir() + "/kvl/sounds/" + text)) << text;
  }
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
