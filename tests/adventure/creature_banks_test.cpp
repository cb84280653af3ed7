// Creature banks and guarded treasures visited through the dispatcher: the
// battle's seed and guards, the summary and the payout of a victory, and
// what emptied and looted objects do.
#include "game/adventure/objects/visit_handlers.h"
#include "game/heroes/artifact_tables.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/creature_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/ui/requester.h"
#include "tests/adventure/encounter_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace adventure_testing;

namespace {

using Pictures = std::vector<std::pair<int, int>>;

// Everything the two fakes below saw and everything they are told to answer. It is reset as a
// whole, so a fresh log scripts a victory (outcome 0) and a positive object value (1).
struct BankLog {
  std::vector<mapBattleSetup> fought;
  // Copied out of the army that the setup points to, because the setup kept in fought would show
  // only what that army became after the battle.
  std::vector<armyGroup> guards;  // the guards as each battle began
  int outcome = 0;
  std::vector<std::pair<int, int>> joinWindows;
  std::vector<std::pair<int, int>> fitted;
  std::vector<mapPoint> evaluated;
  int estimated = 0;
  int32_t value = 1;
};
BankLog gBanks;

// Stands in for the battle screen: it logs the setup and returns the scripted outcome at once. It
// changes neither army, so the visitor still has all its stacks when the treasure is paid.
struct bankCombat : TestMapScreens {
  bool RunBattle(const mapBattleSetup& setup, mapBattleResult& result) override {
    gBanks.fought.push_back(setup);
    gBanks.guards.push_back(*setup.defendingArmy);
    result.outcome = gBanks.outcome;
    return true;
  }
  // Only notes the offer and adds nothing to the hero, so creatures handed to this window never
  // show up in the army count.
  void ShowMonsterJoinWindow(hero*, int type, int count) override { gBanks.joinWindows.push_back({type, count}); }
};

// Stands in for the computer player. An object's worth comes from gBanks.value, and fitting
// creatures is noted without touching the army.
struct bankComputer : computerPlayer {
  int32_t EvaluateObjectAt(const hero*, mapPoint position) override {
    gBanks.evaluated.push_back(position);
    return gBanks.value;
  }
  void FitCreaturesIntoArmy(hero*, int type, int count) override { gBanks.fitted.push_back({type, count}); }
  // Agrees with the outcome RunBattle would report: 0 estimates a win, anything else a loss. The
  // tests read the counter to tell whether a computer took up a fight at all.
  std::optional<bool> EstimateBattle(hero*, hero*, armyGroup*, town*, mapCell*) override {
    ++gBanks.estimated;
    return gBanks.outcome == 0;
  }
};

// Places bank records and the map objects that name them, sends the visitor to them through
// VisitObject, and answers the dialogs from a script. Dialog answers must be queued before visit()
// is called, in the order the dialogs will open.
class Banks : public EncounterWorld {
 public:
  static constexpr int kGuard = 5;
  static constexpr int kStrongGuard = 6;
  static constexpr int kReward = 7;
  static constexpr int kWorthless = 113;

  void SetUp() override {
    EncounterWorld::SetUp();
    // A failed load ends SetUp here. The tests take bank names from this table, so they cannot run
    // without it.
    ASSERT_TRUE(LoadCreatureBanks());
    gBanks = BankLog{};
    SetMapScreens(&combat);
    SetComputerPlayer(&computer);
    // Fixed values make the guard named in the summary predictable: kStrongGuard is to be named
    // over kGuard, and kWorthless must yield no name at all.
    gCreatureTraits[kStrongGuard].aiValue = 50;
    gCreatureTraits[kWorthless].aiValue = 0;
    visitor->army.Add(kGuard, 100, 0);
  }
  void TearDown() override {
    // The computer is a member of this fixture and is destroyed with it, so the game must stop
    // pointing at it first.
    SetComputerPlayer(nullptr);
    EncounterWorld::TearDown();
  }

  // A bank record in the game and an object of the type naming it.
  mapCell* placeBank(int type, const creatureBank& bank, int kind = 0, int x = 12, int y = 10,
                     bool looted = false) {
    // The record goes in first because the object's value carries its index from bit 13 up: the
    // third record gives 2 << 13 = 16384. Bit 25 marks the object looted, and bits 5 to 12, the
    // visiting teams, start clear. Only type 16 passes its kind on as the subtype.
    g().creatureBanks.push_back(bank);
    uint32_t value = static_cast<uint32_t>(g().creatureBanks.size() - 1) << 13;
    if (looted) value |= 1u << 25;
    return place(type, value, type == 16 ? kind : 0, x, y);
  }
  // Puts each stack in its own slot, in the order listed, starting at slot 0.
  static creatureBank guarded(std::initializer_list<std::pair<int, int>> stacks) {
    creatureBank bank;
    int slot = 0;
    for (const auto& [type, count] : stacks) bank.guards.Add(type, count, slot++);
    return bank;
  }
  // The position must be the cell's own, since the battle seed is worked out from it. The human
  // argument is separate from the human flag in the player's record, and the two may disagree.
  void visit(mapCell* cell, bool human, int x = 12, int y = 10) {
    VisitObject(*manager, *visitor, cell, at(x, y), human);
  }
  // Changes the player's record and stays in force until a test sets the flag back to 1.
  void asComputer() { g().players[0].human = 0; }

  // The next requester is noted with every picture it shows, and answered.
  void noteAll(int key = kKeyReturn) {
    // The callback is queued ahead of the key, so it reads the dialog while it is still open. An
    // entry is added even when no dialog is found, which then shows as an empty text. Pictures
    // keep their slot order, and unused slots are skipped.
    screen.Then([this] {
      state_testing::ShownRequester seen;
      Pictures pictures;
      if (heroWindow* window = GetRequesterWindow()) {
        if (auto* text = dynamic_cast<textWidget*>(window->FindWidget(1))) seen.text = text->text;
        for (int i = 0; i < kRequesterPictureSlots; ++i) {
          auto* frame =
              dynamic_cast<type_normal_dialog_frame*>(window->FindWidget(kRequesterAnswerFirstPicture + i));
          if (frame && frame->kind != kPictureNone) pictures.push_back({frame->kind, frame->value});
        }
      }
      shown.push_back(seen);
      shownPictures.push_back(pictures);
    });
    screen.Key(key);
    screen.KeyUp(key);
  }
  // One bit per team, in bits 5 to 12 of the object's value: a value with 1 << 5 set gives 1, the
  // first team.
  static uint32_t teamBits(const mapCell* cell) { return BitsOf(cell->value, 5, 8); }
  static bool looted(const mapCell* cell) { return BitsOf(cell->value, 25, 1) != 0; }

  bankCombat combat;
  bankComputer computer;
  std::vector<Pictures> shownPictures;
};

// Builds the list the summary should contain: commas between items, but general text 142 before
// the last. Three items give "a, b", then that text, then "c"; a single item stands alone, and no
// items give an empty string.
std::string itemList(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += i + 1 == items.size() ? GeneralTextOrEmpty(142) : std::string(", ");
    out += items[i];
  }
  return out;
}

TEST_F(Banks, TheSameBankAtTheSamePlaceFightsWithTheSameSeedAndGuardsAndALossPaysNothing) {
  creatureBank bank = guarded({{kGuard, 8}, {kStrongGuard, 2}});
  bank.resources[6] = 900;
  mapCell* cell = placeBank(16, bank, 3);
  // Any outcome but 0 is a defeat here, so both rounds leave the bank as it was for the next.
  gBanks.outcome = 1;
  for (int round = 0; round < 2; ++round) {
    // The beaten hero leaves play; the same hero comes back for the next.
    visitor = &addHero(kHeroId, 0, 10, 10);
    visitor->army.Clear();
    visitor->army.Add(kGuard, 100, 0);
    answer();  // attack
    visit(cell, true);
  }
  ASSERT_EQ(gBanks.fought.size(), 2u);
  // For (12, 10) on level 0 this is 2041212 + 2232520 + 82037 = 4355769; the level adds nothing
  // when it is 0.
  const uint32_t seed = 12u * 170101u + 10u * 223252u + 82037u;
  for (const mapBattleSetup& setup : gBanks.fought) {
    EXPECT_EQ(static_cast<uint32_t>(setup.seed), seed);
    EXPECT_TRUE(setup.isBankBattle);
    EXPECT_EQ(setup.defendingPlayer, -1);
    EXPECT_EQ(setup.defender, nullptr);
    // visitor now points to the hero of the second round. The first setup matches too because
    // addHero hands back the same hero object for the same id.
    EXPECT_EQ(setup.attacker, visitor);
  }
  // Compared slot by slot, so a different split of the same creatures into stacks also fails. The
  // total checked after the loop ties the guards to the bank's own, which two equal but wrong
  // armies would not meet.
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    EXPECT_EQ(gBanks.guards[0].type[slot], gBanks.guards[1].type[slot]) << slot;
    EXPECT_EQ(gBanks.guards[0].count[slot], gBanks.guards[1].count[slot]) << slot;
  }
  EXPECT_EQ(gBanks.guards[0].CountOfType(kStrongGuard), 2);
  EXPECT_FALSE(looted(cell)) << "a lost battle leaves the treasure";
  EXPECT_EQ(gold(), 0);
  EXPECT_EQ(texts().size(), 2u) << "only the questions, no summary";

  // The seed is the position's, level included, worked in 32 bits.
  EXPECT_EQ(CreatureBankSeed(mapPoint::Pack(500, 300, 1)), 500u * 170101u + 300u * 223252u + 250037u + 82037u);
  EXPECT_NE(CreatureBankSeed(at(13, 10)), CreatureBankSeed(at(12, 10)));
}

TEST_F(Banks, AVictoryShowsOneSummaryAndPaysTheTreasure) {
  const std::string guardOne = CreatureNameOrEmpty(kGuard, false);
  const std::string strongMany = CreatureNameOrEmpty(kStrongGuard, true);
  // A format, not a finished text: the %d is filled with each case's amount.
  const std::string gold = std::string("%d ") + gResourceNames[6];
  auto artifactItem = [](int id) { return FormatString(AdventureEventText(45).c_str(), ArtifactName(id)); };
  // One bank, the state of its visitor, and what must follow. guardName, items and pictures
  // describe the summary and stay empty for a computer, which is shown none. rewardJoined counts
  // the reward creatures in the army afterwards, 0 when they went to one of the fakes instead.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> guards;
    int resources[7];
    std::vector<int32_t> artifacts;
    int rewardCreature;
    int rewardCount;
    bool human;
    bool armyFull;
    std::string guardName;
    std::vector<std::string> items;
    Pictures pictures;
    std::vector<std::pair<int, int>> joinWindows;
    std::vector<std::pair<int, int>> fitted;
    int rewardJoined;
  };
  // A creature or artifacts come before the resources, which follow by index. A resource's picture
  // has its index as kind and its amount as value, so {0, 4} is 4 of resource 0, while a
  // creature's picture carries the type and not the count. A creature outside the table is dropped
  // without an offer, yet the gold is still paid.
  const Case cases[] = {
      {"gold with artifacts", {{kGuard, 4}, {kStrongGuard, 2}}, {0, 0, 0, 0, 0, 0, 1000}, {20, 21}, -1, 0, true,
       false, strongMany, {artifactItem(20), artifactItem(21), FormatString(gold.c_str(), 1000)},
       {{kPictureArtifact, 20}, {kPictureArtifact, 21}, {kPictureGold, 1000}}, {}, {}, 0},
      {"gold alone, one guard", {{kGuard, 1}}, {0, 0, 0, 0, 0, 0, 500}, {}, -1, 0, true, false, guardOne,
       {FormatString(gold.c_str(), 500)}, {{6, 500}}, {}, {}, 0},
      {"no guard worth anything", {{kWorthless, 3}}, {0, 0, 0, 0, 0, 0, 500}, {}, -1, 0, true, false, "",
       {FormatString(gold.c_str(), 500)}, {{6, 500}}, {}, {}, 0},
      {"a creature that fits", {{kGuard, 4}}, {4, 0, 0, 0, 0, 0, 100}, {}, kReward, 3, true, false,
       CreatureNameOrEmpty(kGuard, true),
       {FormatString("%d %s", 3, CreatureNameOrEmpty(kReward, true)), FormatString("%d %s", 4, gResourceNames[0]),
        FormatString(gold.c_str(), 100)},
       {{kPictureCreature, kReward}, {0, 4}, {6, 100}}, {}, {}, 3},
      {"a creature a human cannot hold", {{kGuard, 4}}, {0, 0, 0, 0, 0, 0, 100}, {}, kReward, 3, true, true,
       CreatureNameOrEmpty(kGuard, true),
       {FormatString("%d %s", 3, CreatureNameOrEmpty(kReward, true)), FormatString(gold.c_str(), 100)},
       {{kPictureCreature, kReward}, {6, 100}}, {{kReward, 3}}, {}, 0},
      {"a creature a computer cannot hold", {{kGuard, 4}}, {0, 0, 0, 0, 0, 0, 100}, {22}, kReward, 1, false, true,
       "", {}, {}, {}, {{kReward, 1}}, 0},
      {"a creature outside the table", {{kGuard, 4}}, {0, 0, 0, 0, 0, 0, 100}, {}, 130, 2, false, false, "", {},
       {}, {}, {}, 0},
  };
  // Moves on by 2 after each case, so every bank stands on a cell of its own and no looted object
  // is visited again.
  int x = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gBanks = BankLog{};
    shown.clear();
    shownPictures.clear();
    g().players[0].human = c.human ? 1 : 0;
    // Starting from zero lets the final check demand exactly the bank's amounts.
    for (int32_t& amount : g().players[0].resources) amount = 0;
    visitor->army.Clear();
    visitor->army.Add(kGuard, 100, 0);
    if (c.armyFull) {
      // Fills the remaining slots with single creatures of types 101 and up. None is kReward, so
      // the reward finds neither a free slot nor a stack to join.
      for (int slot = 1; slot < armyGroup::kSlots; ++slot) visitor->army.Add(100 + slot, 1, slot);
    }
    // Backpack and worn items are both emptied, so an artifact found afterwards can only have come
    // from this bank.
    visitor->backpackCount = 0;
    for (artifactEntry& worn : visitor->doll) worn = artifactEntry{};
    // Starts without guards and adds them below, since an initializer list cannot be made from the
    // case's vector.
    creatureBank bank = guarded(std::initializer_list<std::pair<int, int>>{});
    for (size_t i = 0; i < c.guards.size(); ++i) {
      bank.guards.Add(c.guards[i].first, c.guards[i].second, static_cast<int>(i));
    }
    for (int r = 0; r < 7; ++r) bank.resources[r] = c.resources[r];
    bank.artifacts = c.artifacts;
    bank.rewardCreature = c.rewardCreature;
    bank.rewardCount = static_cast<int8_t>(c.rewardCount);
    mapCell* cell = placeBank(16, bank, 1, x, 10);
    // Nothing is queued for a computer, because no dialog may open for it.
    if (c.human) {
      answer();   // attack
      noteAll();  // the summary
    }
    visit(cell, c.human, x, 10);
    x += 2;

    EXPECT_TRUE(looted(cell));
    if (c.human) {
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(shown[1].text, FormatString(AdventureEventText(34).c_str(), c.guardName.c_str(),
                                            itemList(c.items).c_str()));
      // One entry against two texts: answer() notes only the text, and noteAll() the pictures as
      // well.
      ASSERT_EQ(shownPictures.size(), 1u);
      EXPECT_EQ(shownPictures[0], c.pictures);
    } else {
      EXPECT_TRUE(shown.empty());
    }
    EXPECT_EQ(gBanks.joinWindows, c.joinWindows);
    EXPECT_EQ(gBanks.fitted, c.fitted);
    EXPECT_EQ(visitor->army.CountOfType(kReward), c.rewardJoined);
    for (int r = 0; r < 7; ++r) EXPECT_EQ(g().players[0].resources[r], c.resources[r]) << r;
    for (int32_t artifact : c.artifacts) EXPECT_TRUE(visitor->HasArtifact(artifact)) << artifact;
  }
}

TEST_F(Banks, EmptiedAndLootedObjectsAndTheirVisitors) {
  const std::string bankName = gCreatureBanks[2].name;
  creatureBank bank = guarded({{kGuard, 2}});
  bank.resources[6] = 700;

  // An emptied bank: the team is recorded, nobody fights; a human is told.
  mapCell* emptied = placeBank(16, bank, 2, 12, 10, true);
  answer();
  visit(emptied, true);
  EXPECT_EQ(texts(), (std::vector<std::string>{FormatString(AdventureEventText(33).c_str(), bankName.c_str())}));
  EXPECT_EQ(teamBits(emptied) & 1u, 1u);
  // Wipes the team bits left by the human's visit, so the next check proves that the computer's
  // visit sets the bit itself.
  emptied->value &= ~(0xFFu << 5);
  asComputer();
  visit(emptied, false);
  EXPECT_EQ(teamBits(emptied) & 1u, 1u);
  EXPECT_TRUE(gBanks.fought.empty());
  EXPECT_EQ(gBanks.estimated, 0) << "never at an emptied bank";
  EXPECT_EQ(texts().size(), 1u);

  // A human who cancels changes only the visiting bits.
  g().players[0].human = 1;
  mapCell* full = placeBank(16, bank, 2, 14, 10);
  const uint32_t before = full->value;
  answer(kKeyEscape);
  visit(full, true, 14, 10);
  // The team is recorded although the question was cancelled, unlike at the type 85 object in the
  // next test. Comparing the whole value also shows that the looted bit and the record index are
  // untouched.
  EXPECT_EQ(full->value, before | 1u << 5);
  EXPECT_TRUE(gBanks.fought.empty());
  EXPECT_EQ(gold(), 0);

  // An emptied hoard: a human is told; a computer with a positive value
  // fights and gets nothing, one with none does not fight.
  mapCell* hoard = placeBank(25, bank, 0, 16, 10, true);
  answer();
  visit(hoard, true, 16, 10);
  EXPECT_EQ(texts().back(), GeneralTextOrEmpty(425));
  asComputer();
  gBanks.value = 0;
  visit(hoard, false, 16, 10);
  EXPECT_EQ(gBanks.estimated, 0);
  gBanks.value = 5;
  visit(hoard, false, 16, 10);
  EXPECT_EQ(gBanks.estimated, 1);
  EXPECT_EQ(gold(), 0) << "a looted hoard pays nothing again";

  // A looted type 24 costs 1 morale once, a looted 84 after it another;
  // clearing the temporary bonuses lets the loss come again.
  g().players[0].human = 1;
  mapCell* crypt = placeBank(24, bank, 0, 18, 10, true);
  mapCell* wreck = placeBank(84, bank, 0, 20, 10, true);
  visitor->tempMorale = 0;
  answer();  // the question
  answer();  // the looted message
  visit(crypt, true, 18, 10);
  EXPECT_EQ(visitor->tempMorale, -1);
  EXPECT_EQ(texts().back(), AdventureEventText(42));
  // Both dialogs open again on the second visit, so two answers are needed even though the morale
  // stays at -1.
  answer();
  answer();
  visit(crypt, true, 18, 10);
  EXPECT_EQ(visitor->tempMorale, -1);
  answer();
  answer();
  visit(wreck, true, 20, 10);
  EXPECT_EQ(visitor->tempMorale, -2);
  EXPECT_EQ(texts().back(), AdventureEventText(120));
  // Takes the morale from -2 back to 0 and forgets which objects were charged. Had the mark at the
  // crypt survived, the next visit would leave 0 and not -1.
  visitor->ClearTemporaryBonuses();
  answer();
  answer();
  visit(crypt, true, 18, 10);
  EXPECT_EQ(visitor->tempMorale, -1);
  EXPECT_TRUE(gBanks.fought.empty());
}

// The visits pass false for human while player 0 is still a human in its record, and the question
// must come up all the same. The cancelled visit leaves the object intact, so the same one can be
// fought and paid out on the second.
TEST_F(Banks, AGuardedTreasureAsksItsHumanOwnerWhateverTheFlagAndCancelStops) {
  creatureBank bank = guarded({{kGuard, 2}});
  bank.resources[6] = 300;
  mapCell* grave = placeBank(85, bank, 0);
  answer(kKeyEscape);
  visit(grave, false);
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(122)}));
  EXPECT_TRUE(gBanks.fought.empty());
  EXPECT_EQ(teamBits(grave), 0u) << "a cancelled question records nobody";
  answer();
  noteAll();
  visit(grave, false);
  ASSERT_EQ(gBanks.fought.size(), 1u);
  EXPECT_TRUE(looted(grave));
  EXPECT_EQ(gold(), 300);
}

TEST_F(Banks, TheSummaryShowsTheTreasuresPictures) {
  creatureBank bank = guarded({{kGuard, 6}});
  bank.rewardCreature = kReward;
  bank.rewardCount = 2;
  bank.artifacts = {20, 21};
  bank.resources[0] = 5;
  bank.resources[6] = 1000;
  mapCell* cell = placeBank(16, bank, 2);
  answer();
  // Replaced only if the summary opens. An empty string means a match, so starting from a text
  // makes a summary that never appears fail the test.
  std::string compared = "(no summary)";
  // Queued after the answer to the question and before the Return that closes the summary, so the
  // picture is taken while the summary is on screen.
  screen.Then([&] { compared = screen.CompareWithGolden("bank_summary.png"); });
  screen.Key(kKeyReturn);
  screen.KeyUp(kKeyReturn);
  visit(cell, true);
  EXPECT_EQ(compared, "");
}

}  // namespace
