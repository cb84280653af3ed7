// Artifacts on the doll and in the backpack: primary-skill bonuses on and
// off, the slot rules, the packed backpack, taking artifacts by id and from
// another hero, the spells artifacts grant, refused entries, the texts.
#include "game/heroes/artifact_rules.h"
#include "game/heroes/hero_record.h"
#include "game/resources/text_resource.h"
#include "game/resources/text_tables.h"
#include "tests/heroes/heroes_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace heroes_testing;

namespace {

// Wears, carries, moves and takes away artifacts, mostly on hero 9, and checks what each step
// leaves on the doll, in the backpack, in the primary skills and in the castable spells. SetUp
// clears that hero and gives the artifacts simple slots by id; the fixtures for granted spells and
// for texts build on it and add spell schools or message texts. Equipping applies bonuses and
// grants, and taking off must undo exactly these. Some tests write the doll, the backpack or its
// count directly to reach states the hero's own methods refuse.
class HeroArtifactTest : public HeroGameTest {
 protected:
  void SetUp() override {
    HeroGameTest::SetUp();
    // Most artifacts are worn in one of slots 0-12 (by id), the spell book
    // in 17 and the war machines in 13-16.
    for (int artifact = 0; artifact < kArtifactCount; ++artifact) allow(artifact, {artifact % 13});
    // These lines come after the loop because allow() replaces the whole mask: artifact 3 would
    // otherwise go in slot 3 rather than 16.
    allow(0, {17});
    allow(3, {16});
    allow(4, {13});
    allow(5, {14});
    allow(6, {15});
    h_ = &g().heroes[9];
    *h_ = hero();
    h_->id = 9;
  }

  // Bit n of the mask is slot n, so {2, 5, 9} gives 4 + 32 + 512 = 548. The table is global, so a
  // new mask holds for other heroes too.
  static void allow(int artifact, std::vector<int> slots) {
    uint32_t mask = 0;
    for (int slot : slots) mask |= 1u << slot;
    gArtifactTraits[static_cast<size_t>(artifact)].slotMask = mask;
  }

  // The backpack's artifact ids up to its last occupied entry.
  std::vector<int> backpackIds() const {
    // Goes by the entries and not by backpackCount, so a hole would show up as -1. An empty
    // backpack has the last index -1 and gives an empty list.
    std::vector<int> ids;
    for (int i = 0; i <= h_->GetLastBackpackIndex(); ++i) ids.push_back(h_->backpack[i].id);
    return ids;
  }

  // A failed ASSERT leaves carry() and not the test that called it. The -1 beside the id is the
  // scroll spell: none.
  void carry(std::vector<int> ids) {
    for (int id : ids) ASSERT_TRUE(h_->AddToBackpack({id, -1}, -1)) << id;
  }

  std::vector<int> primary() const { return std::vector<int>(h_->primarySkills, h_->primarySkills + 4); }

  hero* h_ = nullptr;
};

TEST_F(HeroArtifactTest, WornArtifactsAddTheirPrimarySkillsUntilTakenOff) {
  h_->primarySkills[0] = 5;
  h_->primarySkills[1] = 5;
  h_->primarySkills[2] = 1;
  h_->primarySkills[3] = 1;
  ASSERT_TRUE(h_->EquipArtifact({12, -1}, -1));
  // Artifact 12 adds 12 to the first skill and takes 3 off the second: 5 + 12 = 17, 5 - 3 = 2.
  EXPECT_EQ(primary(), (std::vector<int>{17, 2, 1, 1}));
  ASSERT_TRUE(h_->EquipArtifact({24, -1}, -1));
  // Artifact 24 goes into slot 24 % 13 = 11. The stored skill may drop below 0: 1 - 2 = -1 is kept
  // as it is, so that taking 24 off gives back exactly 1; a value held at 0 would come back as 2.
  EXPECT_EQ(primary(), (std::vector<int>{17, 2, -1, 11}));
  h_->UnequipArtifact(12);
  EXPECT_EQ(primary(), (std::vector<int>{5, 5, -1, 11}));
  EXPECT_EQ(h_->doll[12].id, -1);
  h_->UnequipArtifact(12);
  EXPECT_EQ(primary(), (std::vector<int>{5, 5, -1, 11})) << "nothing for an empty slot";
  h_->UnequipArtifact(11);
  EXPECT_EQ(primary(), (std::vector<int>{5, 5, 1, 1}));

  EXPECT_EQ(gArtifactPrimaryBonus[36], (std::array<int8_t, 4>{6, 6, 6, 6}));
  EXPECT_EQ(gArtifactPrimaryBonus[30], (std::array<int8_t, 4>{0, 0, 10, -2}));
  EXPECT_EQ(gArtifactPrimaryBonus[45], (std::array<int8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(gArtifactPrimaryBonus[6], (std::array<int8_t, 4>{0, 0, 0, 0}));
}

TEST_F(HeroArtifactTest, SlotRules) {
  allow(20, {2, 5, 9});
  h_->doll[2].id = 40;
  ASSERT_TRUE(h_->EquipArtifact({20, -1}, -1));
  EXPECT_EQ(h_->doll[5].id, 20) << "the lowest free slot it may be worn in";
  // A slot that is named must itself be free and allowed; another one is looked for when the slot
  // is -1.
  EXPECT_FALSE(h_->EquipArtifact({20, -1}, 2)) << "an occupied slot, though 9 is free";
  EXPECT_FALSE(h_->EquipArtifact({20, -1}, 4)) << "not one of its slots";
  EXPECT_FALSE(h_->EquipArtifact({20, -1}, 18));
  EXPECT_TRUE(h_->EquipArtifact({20, -1}, 9));
  EXPECT_FALSE(h_->EquipArtifact({20, -1}, -1)) << "no free slot left";
  EXPECT_EQ(h_->doll[2].id, 40);
}

TEST_F(HeroArtifactTest, EntriesOutsideTheTablesAreRefused) {
  h_->backpackCount = 0;
  const hero before = *h_;
  // The last two are scrolls, artifact 1, one with a spell past 0-69 and one with no spell.
  for (artifactEntry entry : {artifactEntry{-1, -1}, artifactEntry{127, -1}, artifactEntry{-7, -1},
                              artifactEntry{1, 70}, artifactEntry{1, -1}}) {
    EXPECT_FALSE(h_->EquipArtifact(entry, -1)) << entry.id << "/" << entry.scrollSpell;
    EXPECT_FALSE(h_->AddToBackpack(entry, -1)) << entry.id << "/" << entry.scrollSpell;
    h_->GiveArtifact(entry, true);
  }
  EXPECT_EQ(h_->CountWornArtifacts(false), 0);
  EXPECT_EQ(h_->backpackCount, 0);
  EXPECT_FALSE(h_->UnequipArtifactById(127));
  EXPECT_FALSE(h_->HasArtifact(-1)) << "empty places are not artifact -1";
  EXPECT_FALSE(h_->IsWearingArtifact(-1));
  EXPECT_EQ(std::vector<int>(h_->castable, h_->castable + 70), std::vector<int>(before.castable, before.castable + 70));
}

TEST_F(HeroArtifactTest, TheBackpackStaysPacked) {
  carry({10, 11, 12, 13, 14});
  EXPECT_TRUE(h_->AddToBackpack({20, -1}, 2));
  EXPECT_EQ(backpackIds(), (std::vector<int>{10, 11, 20, 12, 13, 14})) << "entries 2-4 move to 3-5";
  // Position 40 is a legal entry beyond the packed ones, so the artifact goes to the first free
  // entry, 6. 64 is no entry at all and is refused.
  EXPECT_TRUE(h_->AddToBackpack({21, -1}, 40));
  EXPECT_EQ(backpackIds(), (std::vector<int>{10, 11, 20, 12, 13, 14, 21})) << "no hole past the packed entries";
  EXPECT_FALSE(h_->AddToBackpack({22, -1}, 64));
  EXPECT_FALSE(h_->AddToBackpack({4, -1}, -1)) << "war machines live on the doll";
  EXPECT_EQ(h_->backpackCount, 7);

  EXPECT_EQ(h_->RemoveBackpackArtifact(1), 1);
  EXPECT_EQ(backpackIds(), (std::vector<int>{10, 20, 12, 13, 14, 21}));
  EXPECT_EQ(h_->backpack[6].id, -1);
  EXPECT_EQ(h_->backpackCount, 6);
  h_->RemoveBackpackArtifact(30);
  EXPECT_EQ(h_->backpackCount, 6) << "nothing for an empty entry";

  // A right turn brings the last artifact to the front and returns its id; a left turn sends the
  // first to the end.
  EXPECT_EQ(h_->RotateBackpackRight(), 21);
  EXPECT_EQ(backpackIds(), (std::vector<int>{21, 10, 20, 12, 13, 14}));
  h_->RotateBackpackLeft();
  h_->RotateBackpackLeft();
  EXPECT_EQ(backpackIds(), (std::vector<int>{20, 12, 13, 14, 21, 10}));

  while (h_->backpackCount < 64) carry({30});
  EXPECT_FALSE(h_->AddToBackpack({31, -1}, -1)) << "a full backpack";
  h_->GiveArtifact({31, -1}, false);
  EXPECT_FALSE(h_->HasArtifact(31)) << "is lost when it does not fit";
}

TEST_F(HeroArtifactTest, RotatingFewArtifacts) {
  EXPECT_EQ(h_->RotateBackpackRight(), -1);
  carry({15});
  h_->RotateBackpackLeft();
  EXPECT_EQ(h_->RotateBackpackRight(), 15);
  EXPECT_EQ(backpackIds(), std::vector<int>{15});
}

TEST_F(HeroArtifactTest, TakingOffByIdTakesACarriedCopyFirst) {
  ASSERT_TRUE(h_->EquipArtifact({5, -1}, -1));
  carry({10, 11, 12});
  // Written directly, since AddToBackpack refuses war machines; the count on the next line must
  // then follow by hand.
  h_->backpack[3] = {5, -1};  // a war machine carried through a saved game
  h_->backpackCount = 4;
  h_->primarySkills[0] = 4;
  EXPECT_TRUE(h_->UnequipArtifactById(5));
  EXPECT_EQ(backpackIds(), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(h_->doll[14].id, 5) << "the worn one stays";
  EXPECT_TRUE(h_->UnequipArtifactById(5));
  EXPECT_EQ(h_->doll[14].id, -1);
  EXPECT_FALSE(h_->UnequipArtifactById(5));

  ASSERT_TRUE(h_->AddToBackpack({1, 3}, -1));
  EXPECT_FALSE(h_->UnequipArtifactById(1)) << "scrolls are never taken by id";
  EXPECT_TRUE(h_->HasArtifact(1));
}

TEST_F(HeroArtifactTest, TakeAllArtifactsStopsAtTheFirstThatDoesNotFit) {
  hero& other = g().heroes[20];
  other = hero();
  other.id = 20;
  ASSERT_TRUE(other.EquipArtifact({0, -1}, -1));
  ASSERT_TRUE(other.EquipArtifact({3, -1}, -1));
  ASSERT_TRUE(other.EquipArtifact({14, -1}, -1));
  ASSERT_TRUE(other.EquipArtifact({15, -1}, -1));
  ASSERT_TRUE(other.AddToBackpack({2, -1}, -1));
  ASSERT_TRUE(other.AddToBackpack({40, -1}, -1));
  ASSERT_TRUE(other.AddToBackpack({41, -1}, -1));
  // Set after equipping, so 9 already counts both bonuses; taking 14 off leaves 9 - 3 = 6.
  other.primarySkills[1] = 9;  // 14 and 15 add 3 and 4

  // One free place here.
  while (h_->backpackCount < 63) carry({30});
  h_->TakeAllArtifacts(&other);
  // Slot 1 comes before slot 2, so 14 takes the last place, entry 63, and 15 finds none.
  EXPECT_EQ(h_->backpack[63].id, 14);
  EXPECT_EQ(other.doll[1].id, -1);
  EXPECT_EQ(other.doll[2].id, 15) << "the rest stays with the other hero";
  EXPECT_EQ(other.primarySkills[1], 6);
  EXPECT_EQ(other.backpackCount, 3);

  // With room for everything: the doll first, then the backpack from its
  // end; the spell book, artifact 2 and the war machines stay.
  while (h_->backpackCount > 0) h_->RemoveBackpackArtifact(0);
  h_->TakeAllArtifacts(&other);
  EXPECT_EQ(backpackIds(), (std::vector<int>{15, 41, 40}));
  EXPECT_EQ(other.doll[17].id, 0);
  EXPECT_EQ(other.doll[16].id, 3);
  EXPECT_EQ(other.backpack[0].id, 2);
  EXPECT_EQ(other.backpackCount, 1);
  h_->TakeAllArtifacts(nullptr);
  h_->TakeAllArtifacts(h_);
  EXPECT_EQ(backpackIds(), (std::vector<int>{15, 41, 40}));
}

TEST_F(HeroArtifactTest, RemoveAllKeepsTheSpellBookAndTheCatapult) {
  h_->primarySkills[3] = 5;
  for (int artifact : {0, 3, 4, 22, 30}) ASSERT_TRUE(h_->EquipArtifact({artifact, -1}, -1)) << artifact;
  carry({10, 11});
  EXPECT_EQ(h_->primarySkills[3], 7) << "+ 4 - 2";
  h_->RemoveAllArtifacts();
  EXPECT_EQ(h_->doll[17].id, 0);
  EXPECT_EQ(h_->doll[16].id, 3);
  // This count leaves out the spell book and the war machines, so 0 agrees with the two still
  // worn.
  EXPECT_EQ(h_->CountWornArtifacts(false), 0);
  EXPECT_EQ(h_->GetLastBackpackIndex(), -1);
  EXPECT_EQ(h_->backpackCount, 0);
  EXPECT_EQ(h_->primarySkills[3], 5) << "every bonus was taken off again";
}

TEST_F(HeroArtifactTest, LosingWarMachines) {
  for (int artifact : {3, 4, 5, 6}) ASSERT_TRUE(h_->EquipArtifact({artifact, -1}, -1));
  // 118 is the catapult, which is not lost, and 40 is no war machine. Neither call changes the
  // doll, as slot 16 shows at the end.
  h_->LoseWarMachine(118);
  h_->LoseWarMachine(40);
  EXPECT_EQ(h_->CountWornArtifacts(false), 0) << "war machines are not counted";
  h_->LoseWarMachine(119);
  EXPECT_EQ(h_->doll[13].id, -1);
  // The creature ids do not follow the order of the artifact ids: 119 is artifact 4, 120 is 6 and
  // 121 is 5.
  h_->LoseWarMachine(120);
  EXPECT_EQ(h_->doll[15].id, -1);
  h_->LoseWarMachine(121);
  EXPECT_EQ(h_->doll[14].id, -1);
  EXPECT_EQ(h_->doll[16].id, 3);
}

TEST_F(HeroArtifactTest, Queries) {
  h_->doll[3].id = 0;  // a spell book out of its slot
  EXPECT_FALSE(h_->IsWearingArtifact(0)) << "only slot 17 wears the spell book";
  EXPECT_TRUE(h_->HasArtifact(0));
  h_->doll[17].id = 0;
  EXPECT_TRUE(h_->IsWearingArtifact(0));
  int slot = 0;
  // Fills slots 0 to 7 and so puts 94 over the stray spell book in slot 3; the one in 17 stays.
  for (int artifact : {97, 69, 99, 94, 96, 76, 78, 50}) h_->doll[slot++].id = artifact;
  EXPECT_EQ(h_->GetArtifactSpeedBonus(), 4);
  EXPECT_EQ(h_->GetArtifactHitPointBonus(), 3);
  EXPECT_EQ(h_->GetArtifactSpellDurationBonus(), 4);
  EXPECT_EQ(h_->CountWornArtifacts(false), 8) << "the spell books are not counted";
  EXPECT_EQ(h_->CountWornArtifacts(true), 0);
  carry({10, 11});
  h_->backpack[2] = {6, -1};
  // 5 is more than the three entries filled. With true the stored count comes back, 5; with false
  // the entries are counted without war machine 6, which gives 2.
  h_->backpackCount = 5;
  EXPECT_EQ(h_->CountBackpackArtifacts(true), 5);
  EXPECT_EQ(h_->CountBackpackArtifacts(false), 2);
  EXPECT_TRUE(h_->HasArtifact(11));
  EXPECT_FALSE(h_->IsWearingArtifact(11));
}

TEST_F(HeroArtifactTest, GivingArtifacts) {
  // With true the doll is tried first, here slot 20 % 13 = 7; with false the artifact goes to the
  // backpack.
  h_->GiveArtifact({20, -1}, true);
  EXPECT_TRUE(h_->IsWearingArtifact(20));
  h_->GiveArtifact({21, -1}, false);
  EXPECT_EQ(backpackIds(), std::vector<int>{21});
  h_->GiveArtifact({33, -1}, true);  // slot 7 is taken by 20
  EXPECT_EQ(backpackIds(), (std::vector<int>{21, 33}));

  // No artifact is left to draw: the owner gets 1000 gold instead.
  h_->owner = 4;
  // The gold reaches player 4 through the hero's owner field: 50 + 1000 = 1050. The -1 says that
  // no artifact came.
  g().players[4].resources[kResourceGold] = 50;
  EXPECT_EQ(h_->GiveRandomTreasureArtifact(), -1);
  EXPECT_EQ(g().players[4].resources[kResourceGold], 1050);
}

// ---- spells granted by artifacts ----

class GrantedSpellsTest : public HeroArtifactTest {
 protected:
  void SetUp() override {
    HeroArtifactTest::SetUp();
    // Spell s is of school bit 1 << (s % 4); spells 5-9 are of level 5.
    for (int spell = 0; spell < kSpellTraitCount; ++spell) {
      // Each spell belongs to one school: 13 % 4 = 1 gives bit 2, and 22 % 4 = 2 gives bit 4.
      gSpellTraits[static_cast<size_t>(spell)].schools = 1u << (spell % 4);
      gSpellTraits[static_cast<size_t>(spell)].level = spell >= 5 && spell <= 9 ? 5 : 1;
    }
  }
  std::vector<int> castableSpells() const {
    std::vector<int> spells;
    for (int spell = 0; spell < hero::kSpells; ++spell) {
      if (h_->castable[spell]) spells.push_back(spell);
    }
    return spells;
  }
  // The spells 0-69 of a school bit, with extra ones, in order.
  static std::vector<int> schoolSpells(int bit, std::vector<int> extra = {}) {
    std::vector<int> spells = extra;
    for (int spell = 0; spell < hero::kSpells; ++spell) {
      // A spell passed in extra may be of the school itself; the search keeps it from being listed
      // twice, which would break the comparison with castableSpells().
      if ((1 << (spell % 4)) == bit && std::find(spells.begin(), spells.end(), spell) == spells.end()) {
        spells.push_back(spell);
      }
    }
    std::sort(spells.begin(), spells.end());
    return spells;
  }
};

TEST_F(GrantedSpellsTest, TakingOffASchoolBookRemovesOnlyWhatNothingElseGrants) {
  h_->LearnSpell(13);  // school 2, from the spell book
  allow(1, {0, 1});
  ASSERT_TRUE(h_->EquipArtifact({1, 22}, 0));  // a scroll of spell 22, school 4
  EXPECT_EQ(castableSpells(), (std::vector<int>{13, 22}));
  ASSERT_TRUE(h_->EquipArtifact({87, -1}, -1));  // school 1
  ASSERT_TRUE(h_->EquipArtifact({88, -1}, -1));  // school 4
  std::vector<int> expected = schoolSpells(1, schoolSpells(4, {13}));
  EXPECT_EQ(castableSpells(), expected);

  // The spells of bit 4 go except 22, which the scroll still grants, so clearing by school alone
  // would take too much.
  h_->UnequipArtifact(88 % 13);
  EXPECT_EQ(castableSpells(), schoolSpells(1, {13, 22})) << "the scroll's spell and the book's stay";
  h_->UnequipArtifact(0);
  EXPECT_EQ(castableSpells(), schoolSpells(1, {13}));
  // The slot is empty although its spell word still says 22. A check that read the word without
  // the id would go on granting 22.
  EXPECT_EQ(h_->doll[0].scrollSpell, 22) << "the scroll's word stays behind";
  h_->UnequipArtifact(87 % 13);
  EXPECT_EQ(castableSpells(), std::vector<int>{13});
}

TEST_F(GrantedSpellsTest, EachGrantingArtifact) {
  struct Case {
    int artifact;
    std::vector<int> spells;
  };
  const Case cases[] = {
      {86, schoolSpells(2)}, {87, schoolSpells(1)}, {88, schoolSpells(4)}, {89, schoolSpells(8)},
      {123, {0, 1}},         {124, {5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    *h_ = hero();
    ASSERT_TRUE(h_->EquipArtifact({c.artifact, -1}, -1)) << c.artifact;
    EXPECT_EQ(castableSpells(), c.spells) << c.artifact;
    h_->UnequipArtifactById(c.artifact);
    EXPECT_EQ(castableSpells(), std::vector<int>{}) << c.artifact;
  }
}

// ---- texts ----

class ArtifactTextTest : public HeroArtifactTest {
 protected:
  void SetUp() override {
    HeroArtifactTest::SetUp();
    std::string text;
    // Lines other than 153 and 154 hold a dash, so a message taken from the wrong line would show.
    for (int line = 0; line < 160; ++line) {
      text += line == 153 ? "The backpack is full." : line == 154 ? "%s goes into the backpack. %d %s" : "-";
      text += "\r\n";
    }
    texts_ = std::make_unique<TTextResource>("genrltxt.txt", text.size(), reinterpret_cast<const uint8_t*>(text.data()));
    gGeneralText = texts_.get();
    gArrayText[kArrayTextEmptySlot] = "Empty";
    gArrayText[kArrayTextSpellBook] = "The spell book";
    gArrayText[kArrayTextArtifactName] = "The %s %n%s";
    gArtifactTraits[20].name = "Ring";
    gArtifactTraits[1].name = "Scroll";
    gSpellTraits[7].name = "Haste";
  }
  void TearDown() override {
    for (int line : {kArrayTextEmptySlot, kArrayTextSpellBook, kArrayTextArtifactName}) gArrayText[line] = nullptr;
    HeroArtifactTest::TearDown();
  }
  // Owns the text that gGeneralText points to, so it must live as long as the test uses that
  // pointer.
  std::unique_ptr<TTextResource> texts_;
};

TEST_F(ArtifactTextTest, NamesAndBackpackMessages) {
  EXPECT_EQ(FormatArtifactName({-1, -1}), "Empty");
  EXPECT_EQ(FormatArtifactName({0, -1}), "The spell book");
  // The pattern comes from the data: it can use only the name it is given.
  EXPECT_EQ(FormatArtifactName({20, -1}), "The Ring %n%s");
  // The name goes in for the first %s; the later %d and %s stay as plain text, since there is no
  // argument for them.
  EXPECT_EQ(h_->GetBackpackMessage(20), "Ring goes into the backpack. %d %s");
  h_->backpackCount = 64;
  EXPECT_EQ(h_->GetBackpackMessage(20), "The backpack is full.");
}

TEST_F(ArtifactTextTest, AScrollsDescriptionNamesItsSpell) {
  struct Case {
    int artifact;
    const char* description;
    std::string expected;
  };
  // Spell 7 is Haste. The first bracketed part gives way to that name, a bracket left open takes
  // the rest of the text along, and a second pair stays.
  const Case cases[] = {
      {1, "Teaches [the spell] to its bearer.", "Teaches Haste to its bearer."},
      {1, "[x] and [y]", "Haste and [y]"},
      {1, "No placeholder.", "No placeholder."},
      {1, "Cut off [the spell", "Cut off Haste"},
      {20, "A ring [not a scroll].", "A ring [not a scroll]."},
  };
  for (const Case& c : cases) {
    gArtifactTraits[static_cast<size_t>(c.artifact)].description = c.description;
    // Artifact 20 gets spell 7 too, which shows that the artifact id and not the spell word
    // decides.
    EXPECT_EQ(h_->GetArtifactDescription({c.artifact, 7}), c.expected) << c.description;
  }
}

}  // namespace
