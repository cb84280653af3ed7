// The kit's words: every text table a player reads holds written words,
// never a table's stem and a number; every text the program asks for is
// there and written; what an object says is said of that object.
#include "game/resources/text_resource.h"
#include "game/resources/text_tables.h"
#include "tests/resources/resources_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <vector>

using namespace resources_testing;

namespace {

// Every text table of the kit.
const char* const kTables[] = {
    "Arraytxt.txt", "CampDiag.txt", "CampHigh.txt", "CastInfo.txt", "Credits.txt",  "HallInfo.txt", "Help.txt",
    "HeroBios.txt", "HeroScrn.txt", "HeroSpec.txt", "Overview.txt", "TCommand.txt", "TvrnInfo.txt", "advevent.txt",
    "artevent.txt", "artraits.txt", "artslots.txt", "ballist.txt",  "bldgneut.txt", "bldgspec.txt", "building.txt",
    "campbttn.txt", "camptext.txt", "cranim.txt",   "crbanks.txt",  "crgen1.txt",   "crgen4.txt",   "crtraits.txt",
    "dwelling.txt", "genrltxt.txt", "hctraits.txt", "hotraits.txt", "lcdesc.txt",   "mineevnt.txt", "minename.txt",
    "movement.txt", "objnames.txt", "plcolors.txt", "priskill.txt", "randsign.txt", "randtvrn.txt", "regions.txt",
    "restypes.txt", "seerhut.txt",  "skilllev.txt", "sptraits.txt", "sstraits.txt", "terrname.txt", "townname.txt",
    "townview.txt", "turndur.txt",  "vcdesc.txt",   "walls.txt",    "xtrainfo.txt",
};

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class KitWordsTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openKit());
  }
  // The global tables, for the tests that read them (a table read as
  // lines is not read again as cells in the same run).
  static void loadTables() {
    for (const TextTableInfo& table : kTextTableFiles) ASSERT_TRUE(table.load()) << table.file;
  }
  static std::vector<std::vector<std::string>> cells(const char* table) {
    std::vector<std::vector<std::string>> rows;
    TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetResource(table);
    if (!sheet) return rows;
    for (int row = 0; row < sheet->GetRowCount(); ++row) {
      std::vector<std::string> line;
      for (int cell = 0; cell < sheet->GetCellCount(row); ++cell) line.emplace_back(sheet->GetCell(row, cell));
      rows.push_back(line);
    }
    ResourceManager::Release(sheet);
    return rows;
  }
};

TEST_F(KitWordsTest, NoCellIsAStemAndANumber) {
  // The forms a table had before its words were written: its own stem and a
  // number, and the numbered stand-ins of names and texts.
  const std::regex general(
      R"(^(General text \d+\.|Help text \d+\.|Help \d+|TCommand \d+|Array text \d+|\(kind note \d+\)|-- block heading.*)"
      R"(|(Artifact|Spell|Ability|Specialty|Skill|Bank|Variant|Building|Dwelling|Great dwelling|Town type|Class|Player|)"
      R"(Scenario|Campaign|Seer text|Seer note|Adventure event) \d+.*|.*errand of seer \d+|.*artifact \d+\.|.*road \d+\.)$)");
  int checked = 0;
  for (const char* table : kTables) {
    const std::string file = table;
    const std::regex own("^" + lower(file.substr(0, file.find('.'))) + R"( \d+( description)?$)");
    const auto rows = cells(table);
    ASSERT_FALSE(rows.empty()) << table;
    for (size_t row = 0; row < rows.size(); ++row) {
      for (const std::string& cell : rows[row]) {
        ++checked;
        EXPECT_FALSE(std::regex_match(lower(cell), own)) << table << " row " << row << ": " << cell;
        EXPECT_FALSE(std::regex_match(cell, general)) << table << " row " << row << ": " << cell;
      }
    }
  }
  EXPECT_GT(checked, 15000);
}

TEST_F(KitWordsTest, NamesCarryNoNumbers) {
  // Creatures, artifacts, spells and skills are named in words.
  const std::regex digit(R"(\d)");
  int creatures = 0;
  const auto traits = cells("crtraits.txt");
  for (size_t row = 2; row < traits.size(); ++row) {
    if (traits[row].size() < 2 || traits[row][0] == "(not read)") continue;
    ++creatures;
    for (int form : {0, 1}) {
      EXPECT_FALSE(traits[row][form].empty()) << row;
      EXPECT_FALSE(std::regex_search(traits[row][form], digit)) << row << ": " << traits[row][form];
    }
  }
  EXPECT_EQ(creatures, 122);
  for (const auto& rows : {cells("artraits.txt"), cells("sptraits.txt"), cells("sstraits.txt"), cells("HeroSpec.txt")}) {
    for (size_t row = 2; row < rows.size(); ++row) {
      if (rows[row].empty() || rows[row][0] == "(not read)") continue;
      EXPECT_FALSE(std::regex_search(rows[row][0], digit)) << rows[row][0];
    }
  }
}

TEST_F(KitWordsTest, EveryTextTheProgramAsksForIsWritten) {
  ASSERT_NO_FATAL_FAILURE(loadTables());
  // General texts the screens and rules read by number beyond the patterns
  // of their callers.
  for (int line : {1, 12, 44, 51, 59, 109, 127, 132, 142, 238, 319, 421, 465, 542, 656}) {
    const char* text = GetGeneralText(line);
    ASSERT_NE(text, nullptr) << line;
    EXPECT_STRNE(text, "") << "general text " << line;
  }
  // The array texts the windows read: the garrison's title, the town types,
  // the army sizes, the directions and terrains, the month and week names.
  for (int line : {2, 3, 4, 5, 32, 43, 59, 62, 84, 87, 123, 130, 143, 153, 169, 197, 201, 205, 214, 221, 223, 249, 254,
                   347, 350, 351}) {
    EXPECT_STRNE(ArrayTextOrEmpty(line).c_str(), "") << "array text " << line;
  }
  // Every help row a window reads, by section.
  for (int section : {0, 1, 2, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17}) {
    for (const HelpTextPair& pair : gHelpText[section]) {
      // A row with no name is a spare between controls.
      if (!pair.name || !*pair.name) continue;
      EXPECT_STRNE(pair.text ? pair.text : "", "") << "help section " << section << ": " << pair.name;
    }
  }
  for (size_t pair : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) EXPECT_STRNE(gHelpText[11][pair].name, "") << pair;
  // The conditions, the mines, the campaigns' bonuses, regions and
  // narrations, and the credits.
  for (const char* text : gVictoryTexts) EXPECT_STRNE(text, "");
  for (const char* text : gLossTexts) EXPECT_STRNE(text, "");
  for (const char* text : gMineNames) EXPECT_STRNE(text, "");
  for (const char* text : gMineEventText) EXPECT_STRNE(text, "");
  for (const char* text : gRegionText) EXPECT_STRNE(text, "");
  for (const char* text : gCampaignDialogText) EXPECT_STRNE(text, "");
  for (const char* text : gCreditsText) EXPECT_STRNE(text, "");
  for (int bonus = 0; bonus < 67; ++bonus) EXPECT_STRNE(gCampaignButtonText[bonus], "") << bonus;
}

TEST_F(KitWordsTest, AnObjectSaysWhatItIs) {
  ASSERT_NO_FATAL_FAILURE(loadTables());
  // The water wheel (kind 109) pays gold with lines 164 and 165 of the
  // adventure events; the garden (kind 55) gives its harvest with 92 and 93.
  const auto events = cells("advevent.txt");
  ASSERT_GT(events.size(), 165u);
  EXPECT_STREQ(gObjectNames[109], "Water Wheel");
  for (size_t line : {164u, 165u}) {
    const std::string text = lower(events[line][0]);
    EXPECT_EQ(text.find("wagon"), std::string::npos) << text;
    EXPECT_TRUE(text.find("water wheel") != std::string::npos || text.find("miller") != std::string::npos) << text;
  }
  EXPECT_NE(std::string(gObjectNames[55]).find("Garden"), std::string::npos);
  for (size_t line : {92u, 93u}) EXPECT_NE(events[line][0].find("garden"), std::string::npos) << events[line][0];
}

}  // namespace
