// Every sound sample the creature and spell tables name is in the data
// kit's sound archive: each stack's slots by their patterns, for every
// creature, and each spell's sound; and each name once in each archive.
#include "game/combat/combat_stack.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_table.h"
#include "game/resources/sample.h"
#include "tests/support/test_support.h"
#include "game/shell/format.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

// The names the tables build, as the battle asks for them.
std::set<std::string> tableSampleNames() {
  std::set<std::string> names;
  for (int type = 0; type < kCreatureCount; ++type) {
    const creatureTraits& traits = gCreatureTraits[static_cast<size_t>(type)];
    if (!traits.code || !*traits.code) continue;
    combatStack stack;
    stack.creature = traits;
    stack.creatureType = type;
    for (int slot = 0; slot < combatStack::kSounds; ++slot) {
      if (const char* pattern = StackSamplePattern(stack, slot)) names.insert(FormatString(pattern, traits.code));
    }
  }
  for (int spell = 0; spell < kSpellTraitCount; ++spell) {
    const spellTraits* traits = GetSpellTraits(spell);
    if (traits && traits->soundName) names.insert(traits->soundName);
  }
  return names;
}

TEST(KitSounds, EverySampleTheCreatureAndSpellTablesNameIsInTheKit) {
  soundArchive archive;
  ASSERT_TRUE(archive.Open(testing_support::datakitDir() + "/valdremoor/data/valdremoor.snd"));
  const std::set<std::string> names = tableSampleNames();
  EXPECT_GT(names.size(), 700u) << "six or more samples a creature, and the spells'";
  std::vector<std::string> missing;
  for (const std::string& name : names) {
    // The archive keeps a sample under its name without the extension.
    if (!archive.Find(name.substr(0, name.find('.')))) missing.push_back(name);
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, the first " << (missing.empty() ? "" : missing.front());
}

// The archive finds the first entry of a name: a second one of the same
// name, in any case, could never be played.
TEST(KitSounds, EachNameIsInAnArchiveOnce) {
  for (const char* file : {"valdremoor.snd", "valdremoorcd.snd"}) {
    const std::vector<uint8_t> bytes =
        testing_support::readBytes(testing_support::datakitDir() + "/valdremoor/data/" + file);
    ByteReader in(bytes.data(), bytes.size());
    const int32_t count = in.i32();
    ASSERT_TRUE(in.ok() && count > 0) << file;
    std::set<std::string> names;
    std::vector<std::string> twice;
    for (int32_t i = 0; i < count; ++i) {
      SoundArchiveEntry entry;
      ASSERT_TRUE(entry.read(in)) << file << " entry " << i;
      std::string key = entry.name;
      for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (!names.insert(key).second) twice.push_back(entry.name);
    }
    EXPECT_TRUE(twice.empty()) << file << ": " << twice.size() << " twice, the first " << (twice.empty() ? "" : twice.front());
  }
}

}  // namespace
