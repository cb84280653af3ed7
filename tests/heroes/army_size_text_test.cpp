// The army-size words: nine bands of counts, three forms each, from the
// array texts.
#include "game/heroes/army_size_text.h"
#include "game/resources/text_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how a count becomes a text line: the count picks one of nine bands, and the line is 169 +
// 3 * band + form. The cases stand on both sides of the band limits, and negative counts fall into
// band 0. The text test puts its own lines into the global table and restores the saved pointers
// at its end, since its strings die with it.
TEST(ArmySize, CountsFallIntoNineBands) {
  const std::pair<int, int> cases[] = {{-5, 0}, {0, 0},   {4, 0},   {5, 1},   {9, 1},    {10, 2},   {19, 2},
                                       {20, 3}, {49, 3},  {50, 4},  {99, 4},  {100, 5},  {249, 5},  {250, 6},
                                       {499, 6}, {500, 7}, {999, 7}, {1000, 8}, {4095, 8}};
  for (const auto& [count, band] : cases) EXPECT_EQ(ArmySizeBand(count), band) << count;
}

TEST(ArmySize, TheFormPicksTheLineOfTheBand) {
  const char* saved[27];
  std::string lines[27];
  for (int i = 0; i < 27; ++i) {
    saved[i] = gArrayText[169 + i];
    lines[i] = "line " + std::to_string(169 + i);
    gArrayText[169 + i] = lines[i].c_str();
  }
  EXPECT_STREQ(GetArmySizeText(3, 0), "line 169");
  // 7 is in band 1, so form 2 reads 169 + 3 + 2 = 174.
  EXPECT_STREQ(GetArmySizeText(7, 2), "line 174");
  EXPECT_STREQ(GetArmySizeText(1000, 1), "line 194");
  EXPECT_STREQ(GetArmySizeText(5000, 2), "line 195");
  EXPECT_STREQ(GetArmySizeText(5000, 9), "line 193");  // an unknown form reads form 0
  // Entry 170 is band 0 in form 1; a null entry reads as an empty string, not as null.
  gArrayText[170] = nullptr;
  EXPECT_STREQ(GetArmySizeText(0, 1), "");
  for (int i = 0; i < 27; ++i) gArrayText[169 + i] = saved[i];
}

}  // namespace
