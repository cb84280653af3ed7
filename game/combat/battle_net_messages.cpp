/*
 * Builds the two outgoing battle messages and turns incoming ones into a battleMessage for the
 * battle to act on. TakeBattleMessage takes one message from the messenger and passes it to
 * ReadBattleNetMessage, which tests length and sender and lets CheckRemoteAction judge an action.
 * These tests read controllingSide, thisMachineActs and placementPhase as they stand at that
 * moment, so a message must be taken only once the battle has reached the step it belongs to.
 * DropPlayerFromBattle settles what a departure does by comparing the player's colour with the two
 * owners.
 */
#include "game/combat/battle_net_messages.h"

#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_refusals.h"
#include "game/net/net_game_hooks.h"
#include "game/net/net_session.h"
#include "game/resources/text_tables.h"
#include "game/shell/base_manager.h"
#include "game/shell/seam.h"
#include "game/shell/ui_event.h"
#include "game/state/chat_messages.h"
#include "game/state/game.h"
#include "game/state/player.h"
#include "game/state/player_drop.h"
#include "game/ui/requester.h"
#include "zanthe/byte_io.h"

#include <cstdio>
#include <optional>
#include <string>

namespace {

enum : int {
  kTextAttackerLeft = 416,
  kTextDefenderLeft = 417,
};
constexpr int kDropNoticeMs = 15000;

// The side whose stacks are placed now: side 0 with more placement
// columns, side 1 with fewer.
int placingSide(const combatManager& battle) { return battle.extraPlacementColumns > 0 ? 0 : 1; }

}  // namespace

// Writes five 32-bit words, which ReadBattleNetMessage reads back in the same order. They fill 20
// of the 40 bytes it demands; the other 20 are what the placement message, with no payload,
// measures in all.
netMessagePtr MakeBattleActionMessage(const combatAction& action, int32_t seed) {
  ByteWriter writer;
  writer.i32(action.kind);
  writer.i32(action.a);
  writer.i32(action.b);
  writer.i32(action.c);
  writer.i32(seed);
  return MakeNetMessage(battleMessage::kAction, writer.data());
}

netMessagePtr MakeEndOfPlacementMessage() { return MakeNetMessage(battleMessage::kEndOfPlacement); }

const char* CheckRemoteAction(combatManager& battle, const combatAction& action) {
  if (!IsActionAcceptable(action)) return "no such action";
  const int side = battle.controllingSide;
  if (side < 0 || side > 1) return "no side acts";
  const hero* h = battle.heroes[side];
  switch (action.kind) {
    case kActionHeroSpell:
      // The range tests must come before spellBook is indexed, because action.a is a number from
      // the other machine.
      if (!h || action.a < 0 || action.a >= hero::kSpells || !h->spellBook[action.a]) return "a spell not in the book";
      if (battle.heroCastThisRound[side] || !battle.CanCastSpells(side, true)) return "no spell may be cast";
      if (h->spellPoints < h->GetSpellCost(action.a, battle.armies[1 - side], false)) return "too few spell points";
      return nullptr;
    case kActionSurrender:
      if (!h || !battle.heroes[1 - side]) return "no surrender without both heroes";
      // The price is worked out again from this machine's battle, so an amount that differs by
      // even one is refused.
      if (action.a != battle.GetSurrenderCost(side)) return "not the surrender's price";
      return nullptr;
    case kActionRetreat:
      return h ? nullptr : "no retreat without a hero";
    // For the other kinds IsActionAcceptable above was the whole test.
    default:
      return nullptr;
  }
}

battleMessage ReadBattleNetMessage(combatManager& battle, const netMessage& message, const char** cause) {
  battleMessage read;
  *cause = nullptr;
  switch (message.type) {
    case battleMessage::kChat:
      read.type = battleMessage::kChat;
      return read;
    case battleMessage::kPlayerDropped: {
      const std::optional<int32_t> netId = ReadNetMessageWord(message);
      if (!netId) {
        *cause = "wrong length";
        return read;
      }
      read.type = battleMessage::kPlayerDropped;
      read.netId = *netId;
      return read;
    }
    case battleMessage::kAction: {
      if (message.TotalLength() != kBattleActionLength) {
        *cause = "wrong length";
        return read;
      }
      const int side = battle.controllingSide;
      // The side is tested before owner is indexed: between turns it may be neither 0 nor 1.
      if (battle.thisMachineActs || side < 0 || side > 1 || message.colour != battle.owner[side]) {
        *cause = "not the acting side's machine";
        return read;
      }
      ByteReader reader(message.payload);
      combatAction action;
      action.kind = reader.i32();
      action.a = reader.i32();
      action.b = reader.i32();
      action.c = reader.i32();
      const int32_t seed = reader.i32();
      if (const char* refused = CheckRemoteAction(battle, action)) {
        // What this battle cannot do ends it as the sender's leaving.
        *cause = refused;
        read.type = battleMessage::kPlayerDropped;
        read.netId = message.senderId;
        return read;
      }
      read.type = battleMessage::kAction;
      read.action = action;
      read.seed = seed;
      return read;
    }
    case battleMessage::kEndOfPlacement:
      if (message.TotalLength() != kEndOfPlacementLength) {
        *cause = "wrong length";
      } else if (!battle.placementPhase || message.colour != battle.owner[placingSide(battle)]) {
        *cause = "not the placing side's machine";
      } else {
        read.type = battleMessage::kEndOfPlacement;
      }
      return read;
    // Other types come back as kNone with a null cause, so they are passed over without a report.
    default:
      return read;
  }
}

bool DropPlayerFromBattle(combatManager& battle, int32_t netId, uiEvent* event) {
  const int colour = PlayerIndexFromNetId(netId);
  if (!IsPlayerIndex(colour)) return false;
  if (colour == battle.owner[0]) {
    ShowRequesterEx(GeneralTextOrEmpty(kTextAttackerLeft).c_str(), kRequesterOk, kDropNoticeMs);
    event->type = kEventManagerControl;
    event->subtype = kControlEndLoop;
    return true;
  }
  if (colour == battle.owner[1]) {
    ShowRequesterEx(GeneralTextOrEmpty(kTextDefenderLeft).c_str(), kRequesterOk, kDropNoticeMs);
    // The retreat is set before CheckBattleEnd runs, and the event is left to that call; only the
    // attacker's case fills it in here.
    battle.retreated[1] = 1;
    battle.ScheduleIdleAnimations();
    battle.CheckBattleEnd(event);
    return true;
  }
  HandlePlayerDrop(netId);
  return false;
}

void TakeBattleMessage(combatManager& battle, battleMessage& next) {
  netMessagePtr message = GetNextNetMessage(true);
  if (!message) return;
  const char* cause = nullptr;
  next = ReadBattleNetMessage(battle, *message, &cause);
  if (cause) {
    ReportRefusedNetMessage(*message, cause);
  }
  if (next.type == battleMessage::kChat) {
    // The text is read from the network message itself, since battleMessage carries none.
    const std::optional<std::string> line = ReadNetMessageText(*message);
    if (line) ShowChatMessage(line->c_str(), message->colour);
  }
}
