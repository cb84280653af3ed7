// The artifact tables: slot columns, class letters and costs read from a
// small table of our own, too few rows, the slot names, and the data kit's
// tables.
#include "game/heroes/artifact_tables.h"
#include "tests/resources/resources_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace resources_testing;

namespace {

// An "artraits.txt" row: name, cost, the given cells in slot columns 2-19,
// class and description.
std::string artifactRow(const std::string& name, const std::string& cost, const std::map<int, std::string>& slots,
                        const std::string& classCell) {
  // Cells not given stay empty, so the row still has its full width and later columns keep their
  // places.
  std::vector<std::string> cells(kArtifactTraitCells);
  cells[0] = name;
  cells[1] = cost;
  for (const auto& [column, text] : slots) cells[static_cast<size_t>(column)] = text;
  cells[20] = classCell;
  cells[21] = name + " described";
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
  return line;
}

std::string rows(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> artifactLines(int count) {
  // Two heading lines come first and count towards the total, so artifact id stands in line id +
  // 2.
  std::vector<std::string> lines = {"Name\tCost", "-"};
  for (int id = 0; lines.size() < static_cast<size_t>(count); ++id) {
    lines.push_back(artifactRow("Artifact " + std::to_string(id), "100", {}, "T"));
  }
  return lines;
}

std::vector<std::string> slotLines() {
  std::vector<std::string> lines;
  // The second cell shows that only the first one becomes the slot's name.
  for (int slot = 0; slot < kDollSlotCount; ++slot) lines.push_back("Slot " + std::to_string(slot) + "\tignored");
  return lines;
}

class ArtifactTablesTest : public ArchiveTest {
 protected:
  // The table is global; blanking it keeps one test's artifacts out of the next, which the failing
  // load relies on when it expects an empty name.
  void TearDown() override {
    std::fill(std::begin(gArtifactTraits), std::end(gArtifactTraits), artifactTraits{});
    ArchiveTest::TearDown();
  }
};

// Column c sets bit 19 - c: column 2 gives bit 17 (0x20000), column 19 bit 0, columns 3 and 12
// bits 16 and 7. A cell that is empty or starts with a space sets nothing. The first letter of the
// class cell decides: T 2, N 4, J 8, R 16, and anything else 1, a small r included.
TEST_F(ArtifactTablesTest, SlotColumnsClassLettersAndCosts) {
  std::vector<std::string> lines = artifactLines(kArtifactTableRows);
  struct Case {
    std::map<int, std::string> slots;
    std::string classCell;
    // Text that is no number costs 0, and a number too wide keeps its low 32 bits: 4294967297 is
    // 2^32 + 1 and is stored as 1.
    std::string cost;
    uint32_t slotMask;
    int32_t classBit;
    int32_t storedCost;
  } cases[] = {
      {{{2, "x"}}, "R", "0", 0x20000, 16, 0},
      {{{19, "x"}}, "J", "250", 1, 8, 250},
      {{{3, "yes"}, {12, "1"}}, "N", "-5", 1u << 16 | 1u << 7, 4, -5},
      {{{4, " "}, {5, ""}, {6, " x"}}, "T", "x1", 0, 2, 0},
      {{}, "r", "4294967297", 0, 1, 1},
      {{}, "", "", 0, 1, 0},
      {{{2, "x"}, {19, "x"}}, "Relic", "99", 0x20001, 16, 99},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The cases replace the rows after the two headings, so case i is artifact i.
    lines[i + 2] = artifactRow("Case " + std::to_string(i), cases[i].cost, cases[i].slots, cases[i].classCell);
  }
  // A row that stops after the name still loads, with an empty description and class 1.
  lines[100 + 2] = "Only a name";
  addText("artraits.txt", rows(lines));
  addText("artslots.txt", rows(slotLines()));
  open();
  ASSERT_TRUE(LoadArtifactTraits());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const artifactTraits& record = gArtifactTraits[i];
    EXPECT_EQ(record.slotMask, cases[i].slotMask) << i;
    EXPECT_EQ(record.classBit, cases[i].classBit) << i;
    EXPECT_EQ(record.cost, cases[i].storedCost) << i;
  }
  EXPECT_STREQ(ArtifactName(2), "Case 2");
  EXPECT_STREQ(ArtifactDescription(2), "Case 2 described");
  EXPECT_STREQ(ArtifactName(126), "Artifact 126");
  EXPECT_STREQ(ArtifactName(100), "Only a name");
  EXPECT_STREQ(ArtifactDescription(100), "");
  EXPECT_EQ(gArtifactTraits[100].classBit, 1);
  EXPECT_STREQ(gArtifactSlotNames[0], "Slot 0");
  EXPECT_STREQ(gArtifactSlotNames[17], "Slot 17");
  // Ids run from 0 to 126. Outside them the answer is null, unlike the empty string of a missing
  // cell.
  EXPECT_EQ(ArtifactName(127), nullptr);
  EXPECT_EQ(ArtifactDescription(-1), nullptr);
  EXPECT_EQ(GetArtifactTraits(127), nullptr);
}

TEST_F(ArtifactTablesTest, TooFewRowsFail) {
  // Just one row is missing and the slot names are complete, so the row count alone makes the load
  // fail, and no artifact is filled in.
  addText("artraits.txt", rows(artifactLines(kArtifactTableRows - 1)));
  addText("artslots.txt", rows(slotLines()));
  open();
  EXPECT_FALSE(LoadArtifactTraits());
  EXPECT_STREQ(ArtifactName(0), "");
}

TEST_F(ArtifactTablesTest, FailingSlotNamesLeaveTheArtifactsFilled) {
  addText("artraits.txt", rows(artifactLines(kArtifactTableRows)));
  std::vector<std::string> slots = slotLines();
  // The artifacts are read before the slot names and aren't undone when those fail, so a false
  // result doesn't mean an empty artifact table.
  slots.pop_back();
  addText("artslots.txt", rows(slots));
  open();
  EXPECT_FALSE(LoadArtifactTraits());
  EXPECT_STREQ(ArtifactName(5), "Artifact 5");
}

TEST_F(ArtifactTablesTest, TheKitTablesLoad) {
  // A fatal failure inside openKit only leaves that helper; this wrapper ends the test as well.
  ASSERT_NO_FATAL_FAILURE(openKit());
  ASSERT_TRUE(LoadArtifactTraits());
  EXPECT_EQ(gArtifactTraits[0].slotMask, 1u << 17) << "the spell book only in its own slot";
  EXPECT_EQ(gArtifactTraits[3].slotMask, 1u << 16);
  for (int machine = 4; machine <= 6; ++machine) {
    const uint32_t mask = gArtifactTraits[machine].slotMask;
    // mask & (mask - 1) drops the lowest set bit, so 0 means at most one slot. The next check
    // rules out an empty mask and, with 0xE000 being bits 13 to 15, says where that slot lies.
    EXPECT_EQ(mask & (mask - 1), 0u) << machine;
    EXPECT_NE(mask & 0xE000u, 0u) << machine << " in one of slots 13-15";
  }
  std::set<int32_t> classes;
  for (int id = 0; id < kArtifactCount; ++id) {
    const artifactTraits& record = gArtifactTraits[id];
    EXPECT_NE(record.slotMask, 0u) << id;
    if (id > 6) {
      // 0x3E000 covers bits 13 to 17, the slots the first seven artifacts may use.
      EXPECT_EQ(record.slotMask & 0x3E000u, 0u) << id << " outside the war machine and book slots";
    }
    EXPECT_STRNE(record.name, "") << id;
    classes.insert(record.classBit);
  }
  EXPECT_EQ(classes, (std::set<int32_t>{1, 2, 4, 8, 16}));
  const std::string scroll = ArtifactDescription(1);
  // A missing '[' gives npos, the largest value, so the comparison fails for it too.
  EXPECT_LT(scroll.find('['), scroll.find(']')) << scroll;
  EXPECT_STRNE(gArtifactSlotNames[17], "");
}

}  // namespace
