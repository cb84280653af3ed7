// Spell lists ordered by level and name, against a plain sort of random
// lists.
#include "game/heroes/spell_order.h"
#include "game/heroes/spell_table.h"
#include "zanthe/additive_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

class SpellOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = gSpellTraits;
    // Few levels and names that share prefixes and bytes above 127, so
    // that ties and the unsigned comparison decide.
    static const char* const kNames[] = {"Bolt", "Bol", "Bolt\xE9", "Ice", "", "\xC0rc", "Aura", "Bolt"};
    for (int spell = 0; spell < kSpellTraitCount; ++spell) {
      gSpellTraits[spell].level = 1 + spell % 3;
      gSpellTraits[spell].name = kNames[spell % std::size(kNames)];
    }
  }
  void TearDown() override { gSpellTraits = saved_; }

 private:
  std::array<spellTraits, kSpellTraitCount> saved_;
};

// Insertion sort by the plain rule: level, then the names' bytes as
// unsigned characters; ids outside the table last, by id.
bool plainBefore(int32_t a, int32_t b) {
  const bool aKnown = a >= 0 && a < kSpellTraitCount, bKnown = b >= 0 && b < kSpellTraitCount;
  if (!aKnown || !bKnown) return aKnown ? true : bKnown ? false : a < b;
  if (gSpellTraits[a].level != gSpellTraits[b].level) return gSpellTraits[a].level < gSpellTraits[b].level;
  const std::string x = gSpellTraits[a].name, y = gSpellTraits[b].name;
  for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
    const auto cx = static_cast<unsigned char>(x[i]), cy = static_cast<unsigned char>(y[i]);
    if (cx != cy) return cx < cy;
  }
  return x.size() < y.size();
}

std::vector<int32_t> plainSort(std::vector<int32_t> ids) {
  for (size_t i = 1; i < ids.size(); ++i) {
    for (size_t j = i; j > 0 && plainBefore(ids[j], ids[j - 1]); --j) std::swap(ids[j], ids[j - 1]);
  }
  return ids;
}

// The sort key of an id: equal keys may come in any order.
std::vector<std::pair<int, std::string>> keys(const std::vector<int32_t>& ids) {
  std::vector<std::pair<int, std::string>> result;
  for (int32_t id : ids) {
    const spellTraits* traits = GetSpellTraits(id);
    result.emplace_back(traits ? traits->level : 1000 + id, traits ? traits->name : "");
  }
  return result;
}

TEST_F(SpellOrder, AgreesWithAPlainSortOfRandomLists) {
  AdditiveRandom random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<int32_t> ids(static_cast<size_t>(random.next() % 60));
    for (int32_t& id : ids) id = static_cast<int32_t>(random.next() % (kSpellTraitCount + 4)) - 2;
    std::vector<int32_t> sorted = ids;
    SortSpellsByLevelAndName(sorted.data(), sorted.data() + sorted.size());
    EXPECT_EQ(keys(sorted), keys(plainSort(ids))) << round;
    EXPECT_TRUE(std::is_permutation(sorted.begin(), sorted.end(), ids.begin()));
  }
  SortSpellsByLevelAndName(nullptr, nullptr);
}

TEST_F(SpellOrder, AShorterPrefixAndLowerBytesComeFirst) {
  gSpellTraits[0] = gSpellTraits[1] = gSpellTraits[2] = gSpellTraits[3] = spellTraits{};
  gSpellTraits[0].name = "Bolt";
  gSpellTraits[1].name = "Bol";
  gSpellTraits[2].name = "\xC0";
  gSpellTraits[3].name = "Z";
  std::vector<int32_t> ids = {2, 0, 3, 1};
  SortSpellsByLevelAndName(ids.data(), ids.data() + ids.size());
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 0, 3, 2}));
}

}  // namespace
