// The battle's messages between two human players' machines: a melee's
// action with its seed in 40 bytes, read back only from the acting side's
// machine while this one waits; an action the battle would not allow
// (a spell not in the book, a surrender at another price, a hex off the
// field) ends the battle as the sender's drop; the placement's end only
// from the placing side during placement.
#include "game/combat/battle_net_messages.h"

#include "game/heroes/hero_record.h"
#include "tests/combat/bare_battle.h"
#include "zanthe/byte_io.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testing_support::bareBattle;

// The message as it arrives from the colour, with the sender's id.
netMessagePtr from(netMessagePtr message, int colour) {
  message->colour = colour;
  message->senderId = 500 + colour;
  return message;
}

class BattleNetMessages : public testing::Test {
 protected:
  void SetUp() override {
    battle.manager().owner[0] = 2;
    battle.manager().owner[1] = 5;
    battle.manager().controllingSide = 0;
    battle.manager().thisMachineActs = 0;
  }
  battleMessage read(netMessagePtr message, const char** cause) {
    return ReadBattleNetMessage(battle.manager(), *message, cause);
  }

  bareBattle battle;
};

TEST_F(BattleNetMessages, AMeleeTravelsAsFortyBytesAndIsReadBackFromTheActingSide) {
  combatAction melee;
  melee.Set(kActionMoveAndMelee, 56, 57, -1);
  const std::vector<uint8_t> bytes = NetMessageBytes(*MakeBattleActionMessage(melee, 0x12345678));
  ByteWriter expected;
  for (int32_t word : {-1, 0, 1006, 40, 0, 6, 56, 57, -1, 0x12345678}) expected.i32(word);
  EXPECT_EQ(bytes, expected.data());

  const char* cause = nullptr;
  const battleMessage taken = read(from(MakeBattleActionMessage(melee, 77), 2), &cause);
  EXPECT_EQ(cause, nullptr);
  ASSERT_EQ(taken.type, battleMessage::kAction);
  EXPECT_EQ(taken.action.kind, kActionMoveAndMelee);
  EXPECT_EQ(taken.action.a, 56);
  EXPECT_EQ(taken.action.b, 57);
  EXPECT_EQ(taken.seed, 77);
}

TEST_F(BattleNetMessages, AnActionFromAnotherMachineOrWhenThisOneActsIsRefused) {
  combatAction defend;
  defend.Set(kActionDefend, -1, -1);
  const char* cause = nullptr;
  EXPECT_EQ(read(from(MakeBattleActionMessage(defend, 1), 5), &cause).type, battleMessage::kNone);
  EXPECT_NE(cause, nullptr);
  battle.manager().thisMachineActs = 1;
  EXPECT_EQ(read(from(MakeBattleActionMessage(defend, 1), 2), &cause).type, battleMessage::kNone);
  EXPECT_NE(cause, nullptr);
  battle.manager().thisMachineActs = 0;
  netMessagePtr shortened = MakeBattleActionMessage(defend, 1);
  shortened->payload.pop_back();
  EXPECT_EQ(read(from(std::move(shortened), 2), &cause).type, battleMessage::kNone);
}

TEST_F(BattleNetMessages, AnActionTheBattleWouldNotAllowEndsItAsTheSendersDrop) {
  hero attacker;
  hero defender;
  battle.manager().heroes[0] = &attacker;
  battle.manager().heroes[1] = &defender;
  struct Case {
    int kind;
    int a;
    int b;
  };
  for (const Case& each : {Case{kActionHeroSpell, 15, 40}, Case{kActionHeroSpell, 200, 40},
                           Case{kActionSurrender, battle.manager().GetSurrenderCost(0) + 1, -1},
                           Case{kActionMove, -1, 500}, Case{99, 0, 0}}) {
    combatAction action;
    action.Set(each.kind, each.a, each.b);
    const char* cause = nullptr;
    const battleMessage taken = read(from(MakeBattleActionMessage(action, 1), 2), &cause);
    EXPECT_EQ(taken.type, battleMessage::kPlayerDropped) << each.kind << " " << each.a;
    EXPECT_EQ(taken.netId, 502);
    EXPECT_NE(cause, nullptr);
  }
  combatAction surrender;
  surrender.Set(kActionSurrender, battle.manager().GetSurrenderCost(0), -1);
  const char* cause = nullptr;
  EXPECT_EQ(read(from(MakeBattleActionMessage(surrender, 1), 2), &cause).type, battleMessage::kAction)
      << "the price this machine asks too";
}

TEST_F(BattleNetMessages, ThePlacementsEndComesOnlyFromThePlacingSideWhilePlacing) {
  const char* cause = nullptr;
  EXPECT_EQ(read(from(MakeEndOfPlacementMessage(), 2), &cause).type, battleMessage::kNone) << "no placement";
  battle.manager().placementPhase = 1;
  battle.manager().extraPlacementColumns = -2;  // the defender places
  EXPECT_EQ(read(from(MakeEndOfPlacementMessage(), 2), &cause).type, battleMessage::kNone);
  EXPECT_EQ(read(from(MakeEndOfPlacementMessage(), 5), &cause).type, battleMessage::kEndOfPlacement);
}

}  // namespace
