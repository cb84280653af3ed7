// Start-up's chain of text-table loaders, run in process over the kit's
// archive with one table cut short or left out: the chain stops at that
// table with a line on standard error naming it.
#include "game/resources/lod_file.h"
#include "game/resources/resource_manager.h"
#include "game/startup/startup.h"
#include "tests/startup/kit_archive.h"
#include "tests/support/test_support.h"
#include "zanthe/zanthe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace testing_support;

namespace {

// An installation of the kit's two graphics archives, the bitmap archive
// with one table changed (and only its texts, which are all the loaders
// read), opened as start-up opens it.
class TextTables : public testing::Test {
 protected:
  TempDir home;
  TempDir install;

  void SetUp() override {
    setenv("HOME", home.path().c_str(), 1);
    std::filesystem::create_directories(install.file("data"));
    std::filesystem::create_symlink(datakitDir() + "/valdremoor/data/qzsprite.lod", install.file("data/qzsprite.lod"));
  }

  // Loads every table from the kit with the change made; returns whether
  // the chain ran to its end, and what it wrote to standard error.
  bool loadChanging(const std::string& table, const std::string& text, std::string* err) {
    writeKitArchiveChangingTable(install.file("data/qzbitmap.lod"), table, text, true);
    setenv("VALDREMOOR_DATA", install.path().c_str(), 1);
    zanthe_resetstate();
    zanthe_setgamename("valdremoor");
    zanthe_initpaths("startup_tests");
    ResourceManager::SetResourcePath("data/");
    if (!ResourceManager::OpenArchives(true, true)) {
      ADD_FAILURE() << "the archives did not open";
      return false;
    }
    testing::internal::CaptureStderr();
    const bool loaded = LoadTextTables();
    *err = testing::internal::GetCapturedStderr();
    ResourceManager::Shutdown();
    gBitmapArchive.LodClose();
    gSpriteArchive.LodClose();
    return loaded;
  }
};

TEST_F(TextTables, TheKitsTablesAllLoad) {
  std::string err;
  EXPECT_TRUE(loadChanging("", "", &err)) << err;
  EXPECT_EQ(err, "");
}

TEST_F(TextTables, AShortOrMissingTableStopsTheChainWithItsDiagnostic) {
  struct Case {
    const char* table;
    std::string text;
    const char* diagnostic;
  } cases[] = {
      {"genrltxt.txt", rowsOf(400), "Text table 'genrltxt.txt' has 400 lines; it needs 710."},
      {"Credits.txt", "", "could not find the 'text' resource 'Credits.txt'"},
      {"terrname.txt", "Dirt\r\nSand\r\n", "Text table 'terrname.txt' has 2 lines; it needs 10."},
      {"jktext.txt", "Caption\r\n", "Text table 'jktext.txt' has 1 lines; it needs 44."},
      {"crtraits.txt", rowsOf(150), "Text table 'crtraits.txt' has 150 lines; it needs 151."},
      {"artraits.txt", rowsOf(128), "Text table 'artraits.txt' has 128 lines; it needs 129."},
      {"cranim.txt", "", "could not find the 'text' resource 'cranim.txt'"},
      {"hotraits.txt", rowsOf(129), "Text table 'hotraits.txt' has 129 lines; it needs 130."},
      {"sptraits.txt", rowsOf(90), "Text table 'sptraits.txt' has 90 lines; it needs 91."},
      {"crbanks.txt", rowsOf(45), "Text table 'crbanks.txt' has 45 lines; it needs 46."},
      {"sstraits.txt", rowsOf(29), "Text table 'sstraits.txt' has 29 lines; it needs 30."},
      {"HeroSpec.txt", "", "could not find the 'text' resource 'HeroSpec.txt'"},
      {"movement.txt", rowsOf(22), "Text table 'movement.txt' has 22 lines; it needs 23."},
      {"turndur.txt", rowsOf(5), "Text table 'turndur.txt' has 5 lines; it needs 11."},
      {"ballist.txt", rowsOf(5), "Text table 'ballist.txt' has 5 lines; it needs 6."},
      // A class whose level-up chances do not sum to 100.
      {"hctraits.txt", rowsOf(18), "Table 'hctraits.txt': the primary-skill chances of class 0 for levels 2-9 sum to 0"},
      {"building.txt", rowsOf(239), "Text table 'building.txt' has 239 lines; it needs 240."},
      {"building.txt", "", "could not find the 'text' resource 'building.txt'"},
      {"artevent.txt", rowsOf(126), "Text table 'artevent.txt' has 126 lines; it needs 127."},
      {"randsign.txt", rowsOf(24), "Text table 'randsign.txt' has 24 lines; it needs 25."},
      {"advevent.txt", "", "could not find the 'text' resource 'advevent.txt'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    std::string err;
    EXPECT_FALSE(loadChanging(c.table, c.text, &err));
    EXPECT_NE(err.find(c.diagnostic), std::string::npos) << err;
  }
}

}  // namespace
