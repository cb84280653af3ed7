// Resources and treasure on the map, visited through the dispatcher: what
// each object gives, what it shows a human, whether it goes away or stays
// and empties, and what the offer of gold or experience takes.
#include "game/adventure/objects/visit_handlers.h"
#include "game/heroes/artifact_tables.h"
#include "game/state/game.h"
#include "tests/adventure/visit_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace adventure_testing;

namespace {

using Amounts = std::array<int, 7>;

// Puts objects on the map, sends the hero through VisitObject and compares the owner's resources
// and the cell before and after. Treasure measures the gain as a difference, so earlier gains in
// the same test do not matter. A visit by a human needs its answers queued beforehand, because the
// requesters open inside the visit; their texts are compared afterwards. GuardedPile builds on
// this with a known army and with piles whose messages and guards live in the map's list of
// definitions.
class Treasure : public VisitWorld {
 public:
  // Visits the object as the computer (no requesters) and answers what the
  // owner gained.
  Amounts visit(mapCell* cell, bool human = false) {
    Amounts before;
    for (int r = 0; r < 7; ++r) before[r] = resource(r);
    VisitObject(*manager, *visitor, cell, at(), human);
    Amounts gained;
    for (int r = 0; r < 7; ++r) gained[r] = resource(r) - before[r];
    return gained;
  }
  // The gold is added to slot 6 rather than stored, so only(6, 1500) keeps its 1500 while only(2,
  // 3, 300) gives 3 of resource 2 and 300 gold.
  static Amounts only(int which, int amount, int gold = 0) {
    Amounts result{};
    result[which] = amount;
    result[6] += gold;
    return result;
  }
  bool removed(const mapCell* cell) const { return cell->kind == kObjectNone && cell->value == 0xFFFFFFFFu; }
};

TEST_F(Treasure, PilesFindsAndChestsGiveWhatTheyHoldAndGoAway) {
  struct Case {
    const char* what;
    int kind;
    // Packed differently for each type. For type 12 the resource is in the low four bits and the
    // count above them: 3 << 4 | 2 is 3 of resource 2, with 3 x 100 gold beside it. For type 82
    // the low three bits choose the kind and the artifact starts at bit 3.
    uint32_t value;
    int subtype;
    Amounts gained;
    // With room, the artifact kind of type 82 gives 1000 gold and the artifact; with a full
    // backpack it gives 1500 gold instead.
    bool backpackFull;
  } cases[] = {
      {"gold pile of 15", 79, 15, 6, only(6, 1500), false},
      {"wood pile of 15", 79, 15, 0, only(0, 15), false},
      {"find of 3 ore", 12, 3 << 4 | 2, 0, only(2, 3, 300), false},
      {"find with N = 0", 12, 0 << 4 | 2, 0, Amounts{}, false},
      {"cart of kind 0", 29, 0, 0, Amounts{}, false},
      {"cart of kind 1", 29, 1, 0, only(0, 5), false},
      {"cart of kind 2", 29, 2, 0, only(0, 5, 200), false},
      {"cart of kind 3", 29, 3, 0, only(0, 10, 500), false},
      {"cart of kind 5", 29, 5, 0, Amounts{}, false},
      {"campfire of kind 0", 82, 0, 0, Amounts{}, false},
      {"campfire of gold", 82, 1, 0, only(6, 1500), false},
      {"campfire with an artifact, backpack full", 82, 2 | 20 << 3, 0, only(6, 1500), true},
      {"campfire with an artifact", 82, 2 | 20 << 3, 0, only(6, 1000), false},
      {"campfire of kind 5", 82, 5, 0, Amounts{}, false},
      {"gift, backpack full", 86, 20, 0, Amounts{}, true},
      {"pile naming resource 9", 79, 15, 9, Amounts{}, false},
      {"find naming resource 7", 12, 3 << 4 | 7, 0, Amounts{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the backpack between rows. Otherwise the row after a full backpack would find no
    // room either and expect the wrong amount of gold.
    visitor->backpackCount = 0;
    if (c.backpackFull) fillBackpack();
    mapCell* cell = place(c.kind, c.value, c.subtype);
    EXPECT_EQ(visit(cell), c.gained);
    // Holds for the rows that gain nothing too: an unknown kind or resource number still uses the
    // object up.
    EXPECT_TRUE(removed(cell));
  }
}

TEST_F(Treasure, ArtifactsGoToTheHeroWhenThereIsRoom) {
  struct Case {
    int kind;
    // The artifact number sits in a different place for each type: from bit 3 for 82, the whole
    // value for 86, the low bits beside the mark in bit 8 for 101, and from bit 15 for 105.
    uint32_t value;
  } cases[] = {{82, 2 | 20 << 3}, {86, 21}, {101, 22 | 1 << 8}, {105, 13 << 0 | 1 << 13 | 1 << 14 | 23 << 15}};
  for (const Case& c : cases) {
    const int artifact = c.kind == 82 ? 20 : c.kind == 86 ? 21 : c.kind == 101 ? 22 : 23;
    // Checked before the visit so that the later check proves the object gave the artifact, not
    // the fixture or an earlier row.
    EXPECT_FALSE(visitor->HasArtifact(artifact)) << c.kind;
    visit(place(c.kind, c.value));
    EXPECT_TRUE(visitor->HasArtifact(artifact)) << c.kind;
  }
  // Artifact numbers beyond the table give nothing; the gift still goes.
  mapCell* gift = place(86, 200, 0, 14, 10);
  VisitObject(*manager, *visitor, gift, at(14, 10), false);
  EXPECT_TRUE(removed(gift));
}

TEST_F(Treasure, TheComputersOfferTakesGoldOrExperienceAndAGoldlessChestNeverCostsExperience) {
  visitor->factor = 0;
  visitor->experience = 1000;
  // Puts the choice between gold and experience in the test's hands: a false answer makes the
  // computer take the experience.
  struct gainWeigher : computerPlayer {
    bool worth = true;
    bool IsGainWorthCost(const hero*, int, int, int) override { return worth; }
  };
  // Static because SetComputerPlayer is given its address, which must stay valid after the test
  // body ends.
  static gainWeigher computer;
  computer.worth = true;
  SetComputerPlayer(&computer);
  fillBackpack();
  EXPECT_EQ(visit(place(101, 22 | 1 << 8)), only(6, 1000)) << "an artifact chest with a full backpack";
  computer.worth = false;
  const int experience = visitor->experience;
  // The 3 from bit 9 stands for 3 x 500 = 1500 gold or 500 less in experience, so 1000 before the
  // hero's factor.
  EXPECT_EQ(visit(place(101, 3 << 9)), Amounts{});
  EXPECT_EQ(visitor->experience, experience + static_cast<int>(visitor->GetExperienceFactor() * 1000));
  // With an amount of 0 the same sum would be 0 - 500, a loss. The experience must therefore stay
  // at the total the previous chest left.
  mapCell* empty = place(101, 0);
  EXPECT_EQ(visit(empty), Amounts{});
  EXPECT_EQ(visitor->experience, experience + static_cast<int>(visitor->GetExperienceFactor() * 1000))
      << "500 x factor less than nothing is no experience";
  EXPECT_TRUE(removed(empty));
}

TEST_F(Treasure, WeeklyObjectsGiveOnceAWeekAndStay) {
  // Type 39: object 4, amount 3 of resource 2.
  mapCell* mill = place(39, 4 | 3 << 6 | 2 << 10);
  EXPECT_EQ(visit(mill), only(2, 3));
  EXPECT_EQ(mill->kind, 39);
  // The value began as 4 | 3 << 6 | 2 << 10 = 2244. Taking the share clears the amount and the
  // resource but keeps object number 4, which the visited bit below is built from.
  EXPECT_EQ(mill->value, 4u);
  EXPECT_EQ(g().players[0].visitedSubtypes[1], 1u << 4);
  answer();
  EXPECT_EQ(visit(mill, true), Amounts{});
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(65)}));

  // Type 55: gold gives 500, another resource 5; the share then is gone.
  mapCell* wheel = place(55, 7 | 6 << 6 | 1 << 10, 0, 14, 10);
  // Resource 6 is read from bit 6, and bit 10 says that the share is still there. The second visit
  // finds it cleared and gives nothing.
  EXPECT_EQ(visit(wheel), only(6, 500));
  EXPECT_EQ(visit(wheel), Amounts{});
  EXPECT_EQ(g().players[0].visitedSubtypes[3], 1u << 7);
  mapCell* sulfurWheel = place(55, 8 | 3 << 6 | 1 << 10, 0, 15, 10);
  EXPECT_EQ(visit(sulfurWheel), only(3, 5));

  // Type 22 with a full backpack: 1000 gold instead of its artifact.
  fillBackpack();
  mapCell* tree = place(22, 2 | 30 << 6 | 1 << 13, 0, 16, 10);
  EXPECT_EQ(visit(tree), only(6, 1000));
  // Only the object number 2 is left; the artifact number from bit 6 and the mark in bit 13 are
  // gone although the hero got gold instead.
  EXPECT_EQ(tree->value, 2u);
  EXPECT_EQ(g().players[0].visitedSubtypes[0], 1u << 2);

  // Type 105 of the artifact kind with a full backpack gives its resource
  // and empties.
  mapCell* hut = place(105, 4 | 1 << 13 | 1 << 14 | 23 << 15 | 5u << 23, 0, 17, 10);
  EXPECT_EQ(visit(hut), only(5, 4));
  EXPECT_FALSE(visitor->HasArtifact(23));
  EXPECT_EQ(hut->kind, 105);
  EXPECT_EQ(visit(hut), Amounts{});
  EXPECT_EQ(BitsOf(hut->value, 5, 8), 1u) << "player 0's team has visited";
}

TEST_F(Treasure, AHumanSeesTheTexts) {
  answer();
  place(12, 0 << 4 | 1);
  // Fetches the cell again by its coordinates, which shows that place() without a position uses
  // (12, 10).
  visit(g().map.CellAt(12, 10, 0), true);
  answer();
  visit(place(86, 21, 0, 13, 10), true);
  fillBackpack();
  answer();
  visit(place(22, 2 | 30 << 6 | 1 << 13, 0, 14, 10), true);
  EXPECT_EQ(texts(), (std::vector<std::string>{AdventureEventText(23),
                                               "A traveller gives you the " + std::string(ArtifactName(21)) + ".",
                                               GeneralTextOrEmpty(47) + "."}));
}

}  // namespace

namespace {

class GuardedPile : public Treasure {
 public:
  void SetUp() override {
    Treasure::SetUp();
    // Fifty creatures of type 5 beat a single guard of that type and lose to 500, so the outcome
    // of each battle is settled by the pile's guard count.
    visitor->army.Clear();
    visitor->army.Add(5, 50, 0);
    // The days without a town are counting already and the other colours
    // hold a town each: a battle's end-of-game check shows nothing.
    g().players[0].townLossCountdown = 7;
    for (int i = 1; i < kPlayerCount; ++i) g().players[i].townCount = 1;
  }
  // A gold pile of 4 (400 gold) whose definition has the message and, when
  // guarded, one stack of the guards.
  mapCell* pile(const std::string& message, int guards, int x = 12) {
    guardedMessage definition;
    definition.message = message;
    definition.hasGuards = guards > 0 ? 1 : 0;
    if (guards > 0) definition.guards.Add(5, guards, 0);
    g().map.guardedMessages.push_back(definition);
    // The definition was just appended, so its index is the last one. The first pile of a test
    // gets index 0, which the test of the guards' defeat relies on.
    const uint32_t index = static_cast<uint32_t>(g().map.guardedMessages.size() - 1);
    // Bit 31 marks a pile with a definition, the index starts at bit 19 and the amount is in the
    // low bits: index 1 with amount 4 is 0x80080004.
    return place(79, 0x80000000u | index << 19 | 4, 6, x, 10);
  }
  // The requester's picture is chosen, then OK.
  void choose(int picture) {
    // Runs while the requester is open, since the picture's position can only be looked up then.
    // It must be queued before the visit that opens the window.
    screen.Then([this, picture] {
      heroWindow* window = GetRequesterWindow();
      widget* frame = window ? window->FindWidget(picture) : nullptr;
      ASSERT_NE(frame, nullptr);
      screen.Click(frame->ScreenX() + frame->width / 2, frame->ScreenY() + frame->height / 2);
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    });
  }
};

TEST_F(GuardedPile, TheComputerFightsOnlyWhatItValuesAndTakesThePileOnlyByWinning) {
  mapCell* first = pile("", 1);
  EXPECT_EQ(visit(first), Amounts{}) << "the computer's valuation is 0 without the computer player";
  EXPECT_EQ(first->kind, 79);

  struct fightValuer : computerPlayer {
    // A value of 1 is already enough for the computer to attack; the default of 0 above left the
    // pile alone.
    int32_t EvaluateObjectAt(const hero*, mapPoint) override { return 1; }
  };
  static fightValuer computer;
  SetComputerPlayer(&computer);
  EXPECT_EQ(visit(first), only(6, 400));
  EXPECT_TRUE(removed(first));
  EXPECT_FALSE(g().map.guardedMessages[0].guards.HasAnyStack()) << "the guards lost";

  mapCell* second = pile("", 500, 14);
  answer();  // the player's last hero is gone: the player is out
  VisitObject(*manager, *visitor, second, at(14, 10), false);
  // The 400 is what the first pile gave; the second adds nothing.
  EXPECT_EQ(gold(), 400) << "a lost battle gives nothing";
  EXPECT_EQ(second->kind, 79);
  EXPECT_EQ(visitor->owner, -1) << "the loser leaves play";
}

TEST_F(GuardedPile, AHumanIsAskedTheDefinitionsMessageOrShownIt) {
  mapCell* guarded = pile("Guards! Fight them?", 1);
  answer(kKeyEscape);
  EXPECT_EQ(visit(guarded, true), Amounts{});
  EXPECT_EQ(guarded->kind, 79);
  answer();
  EXPECT_EQ(visit(guarded, true), only(6, 400));
  EXPECT_TRUE(removed(guarded));

  answer();
  mapCell* free = pile("A note lies on the pile.", 0, 14);
  VisitObject(*manager, *visitor, free, at(14, 10), true);
  // Two piles of 400 make 800. Without guards the message is only shown, so OK is no consent to a
  // fight.
  EXPECT_EQ(gold(), 800);
  EXPECT_TRUE(removed(free));
  EXPECT_EQ(texts(), (std::vector<std::string>{"Guards! Fight them?", "Guards! Fight them?",
                                               "A note lies on the pile."}));

  // A definition the map lacks gives nothing; the pile still goes.
  mapCell* broken = place(79, 0x80000000u | 300u << 19 | 4, 6, 16, 10);
  VisitObject(*manager, *visitor, broken, at(16, 10), true);
  // Index 300 lies past the two definitions added above, so the total stays at 800.
  EXPECT_EQ(gold(), 800);
  EXPECT_TRUE(removed(broken));
}

TEST_F(GuardedPile, TheOfferTakesTheGoldOnlyWhenTheGoldIsChosen) {
  visitor->factor = 0;
  const int factorTimes1000 = static_cast<int>(visitor->GetExperienceFactor() * 1000);
  choose(kRequesterAnswerFirstPicture);
  EXPECT_EQ(visit(place(101, 3 << 9), true), only(6, 1500));
  const int experience = visitor->experience;
  // The second picture is the experience: 3 x 500 - 500 = 1000 times the factor, and no gold.
  choose(kRequesterAnswerSecondPicture);
  EXPECT_EQ(visit(place(101, 3 << 9, 0, 14, 10), true), Amounts{});
  EXPECT_EQ(visitor->experience, experience + factorTimes1000);
}

}  // namespace
