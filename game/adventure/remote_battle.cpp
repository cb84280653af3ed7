// Battles between machines: the 1005 and 1011 messages, the request that
// the defender's machine fights and the answer the attacker's machine takes.
#include "game/adventure/remote_battle.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/hero_messages.h"
#include "game/adventure/map_battle.h"
#include "game/adventure/map_screens.h"
#include "game/combat/combat_manager.h"
#include "game/heroes/skill_ids.h"
#include "game/net/net_globals.h"
#include "game/net/net_session.h"
#include "game/shell/termination.h"
#include "game/state/game.h"
#include "game/state/owned_objects.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "zanthe/byte_io.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The byte is consumed even when it is refused, so the fields after it are still read from their
// proper places. A value of 2 stores false in the flag and answers false.
bool readFlag(ByteReader& reader, bool& flag) {
  const uint8_t value = reader.u8();
  flag = value == 1;
  return value <= 1;
}

// An army passes only with known creatures in its slots and no count below zero; a count of zero
// is accepted.
bool soundArmy(const armyGroup& army) {
  return army.HasOnlyKnownCreatures() && std::all_of(std::begin(army.count), std::end(army.count),
                                                     [](int32_t count) { return count >= 0; });
}

// An image read in place when its flag is set; else its bytes are passed.
template <typename Record>
bool readImage(ByteReader& reader, bool present, Record& record, size_t size) {
  // Skipping the full image size keeps the reader aligned: an absent record takes as many bytes as
  // a present one, and the record passed in keeps the contents it had.
  return present ? record.ReadImage(reader) : reader.skip(size);
}

// No player (-1) or no game counts as 0 gold, which is what a message then carries for that side.
int goldOf(int player) { return IsPlayerIndex(player) && gGame ? gGame->players[player].resources[kResourceGold] : 0; }

// A side without a player is ignored, so callers can pass -1 straight from the message.
void setGold(int player, int32_t gold) {
  if (IsPlayerIndex(player)) gGame->players[player].resources[kResourceGold] = gold;
}

}  // namespace

// Each reading call stands to the left of && so that it runs even after an earlier failure; the
// other way round, a bad flag would stop later fields from being read. The members are overwritten
// as reading goes on, also when the result is a refusal, so callers read into a record they can
// throw away.
bool remoteBattleMessage::read(ByteReader& reader) {
  bool fine = position.read(reader);
  fine = readFlag(reader, hasAttacker) && fine;
  fine = readFlag(reader, hasTown) && fine;
  fine = readFlag(reader, hasDefender) && fine;
  // These two bytes are the padding that write puts after the three flags; a second pair follows
  // retreat and surrender.
  reader.skip(2);
  seed = reader.i32();
  outcome = reader.i32();
  retreat = reader.u8();
  surrender = reader.u8();
  reader.skip(2);
  attackingPlayer = reader.i32();
  attackingGold = reader.i32();
  defendingPlayer = reader.i32();
  defendingGold = reader.i32();
  attackingArmy.read(reader);
  defendingArmy.read(reader);
  fine = readImage(reader, hasTown, defendingTown, town::kImageSize) && fine;
  fine = readImage(reader, hasAttacker, attacker, hero::kImageSize) && fine;
  fine = readImage(reader, hasDefender, defender, hero::kImageSize) && fine;
  // One check of the reader after the last field covers a payload that ended anywhere before it.
  // The player numbers may be -1, meaning nobody on that side.
  fine = fine && reader.ok() && IsPlayerOrNone(attackingPlayer) && IsPlayerOrNone(defendingPlayer);
  fine = fine && outcome >= -1 && outcome <= 1 && soundArmy(attackingArmy) && soundArmy(defendingArmy);
  fine = fine && retreat <= 1 && surrender <= 1 && !position.IsNone() && position.x() >= 0 && position.y() >= 0 &&
         position.level() >= 0;
  // The reader is marked as failed too, so a refusal over a bad value shows in it just as a short
  // payload does.
  if (!fine) reader.fail();
  return fine;
}

// The order and padding must match read field for field. The town and both heroes take their full
// image size whether present or not, so the length does not depend on the flags and receivers can
// compare it with kTotalLength.
void remoteBattleMessage::write(ByteWriter& writer) const {
  position.write(writer);
  writer.u8(hasAttacker ? 1 : 0);
  writer.u8(hasTown ? 1 : 0);
  writer.u8(hasDefender ? 1 : 0);
  writer.zeros(2);
  writer.i32(seed);
  writer.i32(outcome);
  writer.u8(retreat);
  writer.u8(surrender);
  writer.zeros(2);
  writer.i32(attackingPlayer);
  writer.i32(attackingGold);
  writer.i32(defendingPlayer);
  writer.i32(defendingGold);
  attackingArmy.write(writer);
  defendingArmy.write(writer);
  if (hasTown) {
    defendingTown.WriteImage(writer);
  } else {
    writer.zeros(town::kImageSize);
  }
  // An absent hero travels as a fresh record.
  (hasAttacker ? attacker : hero()).WriteImage(writer);
  (hasDefender ? defender : hero()).WriteImage(writer);
}

// The count has to agree with the levels: levels 1, 0, 3 and zeros after them mean two known
// skills, so a skillCount of 2 passes and 3 is refused.
bool defenderLevelUpMessage::read(ByteReader& reader) {
  heroId = reader.i32();
  reader.bytes(skillLevel, sizeof skillLevel);
  reader.bytes(primarySkills, sizeof primarySkills);
  skillCount = reader.i32();
  const bool fine = reader.ok() && IsValidHeroId(heroId) && skillCount >= 0 && skillCount <= kMaxKnownSkills &&
                    std::all_of(std::begin(skillLevel), std::end(skillLevel),
                                [](int8_t level) { return level >= 0 && level <= kMaxSkillLevel; }) &&
                    std::count_if(std::begin(skillLevel), std::end(skillLevel),
                                  [](int8_t level) { return level > 0; }) == skillCount;
  if (!fine) reader.fail();
  return fine;
}

void defenderLevelUpMessage::write(ByteWriter& writer) const {
  writer.i32(heroId);
  writer.bytes(skillLevel, sizeof skillLevel);
  writer.bytes(primarySkills, sizeof primarySkills);
  writer.i32(skillCount);
}

// The order in which the skills were learned is not part of the message; ApplyTo rebuilds it from
// the positions held by the receiving hero.
defenderLevelUpMessage defenderLevelUpMessage::Of(const hero& h) {
  defenderLevelUpMessage made;
  made.heroId = h.id;
  std::copy(std::begin(h.skillLevel), std::end(h.skillLevel), made.skillLevel);
  std::copy(std::begin(h.primarySkills), std::end(h.primarySkills), made.primarySkills);
  made.skillCount = h.skillCount;
  return made;
}

void defenderLevelUpMessage::ApplyTo(hero& h) const {
  // The list of learned skills follows: those still known keep their
  // order, those newly known follow in skill order.
  std::vector<int> listed;
  // Positions count from 1, and 0 marks a skill that is not in the list. Going through the
  // positions in rising order collects the skills still known in the order they were learned;
  // those whose new level is 0 drop out here.
  for (int position = 1; position <= hero::kSecondarySkills; ++position) {
    for (int skill = 0; skill < hero::kSecondarySkills; ++skill) {
      if (h.skillPosition[skill] == position && skillLevel[skill] > 0) listed.push_back(skill);
    }
  }
  for (int skill = 0; skill < hero::kSecondarySkills; ++skill) {
    if (skillLevel[skill] > 0 && std::find(listed.begin(), listed.end(), skill) == listed.end()) {
      listed.push_back(skill);
    }
  }
  // Everything is cleared first so that a dropped skill does not keep its old position, and the
  // rest are numbered again without gaps. If skills 7, 3 and 9 held positions 1, 2 and 3 and the
  // message knows 3, 5 and 9, the list becomes 3, 9, 5 with positions 1, 2 and 3.
  std::fill(std::begin(h.skillPosition), std::end(h.skillPosition), int8_t{0});
  for (size_t i = 0; i < listed.size(); ++i) h.skillPosition[listed[i]] = static_cast<int8_t>(i + 1);
  std::copy(std::begin(skillLevel), std::end(skillLevel), h.skillLevel);
  std::copy(std::begin(primarySkills), std::end(primarySkills), h.primarySkills);
  h.skillCount = skillCount;
}

// Everything is copied by value, so the message stays valid after the records behind the setup's
// pointers change. Missing records leave the message's default ones in place, with their flags
// false.
remoteBattleMessage MakeRemoteBattleMessage(const mapBattleSetup& asked, const mapBattleResult& answer) {
  remoteBattleMessage battle;
  battle.position = asked.position;
  battle.hasAttacker = asked.attacker != nullptr;
  battle.hasTown = asked.defendingTown != nullptr;
  battle.hasDefender = asked.defender != nullptr;
  // The seed goes along in both directions; TakeRemoteBattleAnswer uses it, with the position, to
  // tell this battle's answer from another's.
  battle.seed = asked.seed;
  battle.outcome = answer.outcome;
  battle.retreat = answer.retreat ? 1 : 0;
  battle.surrender = answer.surrender ? 1 : 0;
  // The setup has no attacking player of its own, so the number comes from the attacking hero;
  // without one it is -1 and the gold is 0.
  battle.attackingPlayer = asked.attacker ? asked.attacker->owner : -1;
  battle.attackingGold = goldOf(battle.attackingPlayer);
  battle.defendingPlayer = asked.defendingPlayer;
  battle.defendingGold = goldOf(asked.defendingPlayer);
  if (asked.attackingArmy) battle.attackingArmy = *asked.attackingArmy;
  if (asked.defendingArmy) battle.defendingArmy = *asked.defendingArmy;
  if (asked.defendingTown) battle.defendingTown = *asked.defendingTown;
  if (asked.attacker) battle.attacker = *asked.attacker;
  if (asked.defender) battle.defender = *asked.defender;
  return battle;
}

void SendRemoteBattleMessage(advManager& /*manager*/, const mapBattleSetup& battle, int receivingPlayer,
                             const mapBattleResult& answer) {
  const remoteBattleMessage message = MakeRemoteBattleMessage(battle, answer);
  ByteWriter writer;
  message.write(writer);
  netMessagePtr sent = MakeNetMessage(kMessageRemoteBattle, writer.data());
  if (!SendMessageToPlayer(*sent, receivingPlayer, false)) {
    TerminateGame("The battle could not be sent to the other player.");
  }
}

// All checks come before the first write to the game, battle or sender, which is what lets a
// refusal leave them untouched. The text returned is the cause that HandleRemoteBattleMessage
// reports.
const char* DecodeRemoteBattleMessage(advManager& /*manager*/, const netMessage& message, remoteBattleMessage& battle,
                                      int& sender) {
  // The payload is read as it stands, so a compressed message is refused even if its length
  // happens to fit.
  if (message.TotalLength() != remoteBattleMessage::kTotalLength || message.IsCompressed()) return "wrong length";
  ByteReader reader(message.payload);
  remoteBattleMessage decoded;
  if (!decoded.read(reader)) return "bad battle";
  // read only rules out negative coordinates; whether the position lies on the current map can be
  // told only here.
  if (!gGame->map.IsInside(decoded.position.x(), decoded.position.y(), decoded.position.level())) {
    return "position off the map";
  }
  // The heroes fight for the sides the message names.
  if (decoded.hasAttacker && decoded.attacker.owner != decoded.attackingPlayer) return "attacker of another player";
  if (decoded.hasDefender && decoded.defender.owner != decoded.defendingPlayer) return "defender of another player";
  if (decoded.hasTown && decoded.defendingTown.id >= gGame->towns.size()) return "no such town";
  // From here on nothing can refuse the message any more, so the game's own records may be
  // changed.
  setGold(decoded.attackingPlayer, decoded.attackingGold);
  setGold(decoded.defendingPlayer, decoded.defendingGold);
  sender = message.colour;
  // Side 0 goes to the sender, not to attackingPlayer: the two differ when the sender passes on
  // the attack of a computer player.
  gBattlePlayers[0] = sender;
  gBattlePlayers[1] = gGame->GetLocalPlayerIndex();
  battle = std::move(decoded);
  return nullptr;
}

bool IsHiddenBattleBetweenMachines(int attackingPlayer, int defendingPlayer) {
  // The indexes are checked before they are used on the player records; a side without a player,
  // such as -1, makes the answer false.
  if (!gNetGameActive || !gGame || !IsPlayerIndex(attackingPlayer) || !IsPlayerIndex(defendingPlayer)) return false;
  const player& attacking = gGame->players[attackingPlayer];
  const player& defending = gGame->players[defendingPlayer];
  return attacking.IsHuman() && defending.IsHuman() && attacking.quickCombat != 0 && defending.quickCombat != 0;
}

// The message passes through three stages: checks that change nothing, the decoding that writes
// the gold and the battle players, and the fight with its possible reply. A refusal in either of
// the first two is reported and no battle starts.
bool HandleRemoteBattleMessage(advManager& manager, const netMessage& message) {
  const char* cause = nullptr;
  if (!IsPlayerIndex(message.colour) || message.colour != gNetTurnPlayer) cause = "not the player whose turn it is";
  auto battle = std::make_unique<remoteBattleMessage>();
  // This reader is separate from the one the decoding makes, so the payload is read twice from its
  // start. If this first reading fails, cause stays null and the decoding refuses the same bytes
  // with its own cause.
  ByteReader peek(message.payload);
  // What makes it a request to this machine is checked before the decoding
  // writes anything.
  if (!cause && battle->read(peek)) {
    // Requests and answers share one message type and are told apart by these fields, which are
    // all 0 in a request. An outcome of 1 or -1 therefore cannot start a battle here.
    if (battle->outcome != 0 || battle->retreat || battle->surrender) {
      cause = "not a request";
    } else if (battle->attackingPlayer == battle->defendingPlayer) {
      cause = "the same player on both sides";
    } else if (!IsPlayerIndex(battle->defendingPlayer) || !gGame->IsLocalHumanPlayer(battle->defendingPlayer)) {
      cause = "the defender does not play here";
    }
  }
  int sender = -1;
  if (!cause) cause = DecodeRemoteBattleMessage(manager, message, *battle, sender);
  if (cause) {
    ReportRefusedNetMessage(message, cause);
    return false;
  }
  if (gNetGameActive && !gMoveBroadcast) {
    // When a hero defends a town, the hero is the one made current; the town is chosen only
    // without a hero.
    if (battle->hasDefender) {
      manager.SetCurrentHero(battle->defender.id, false, true, true);
    } else if (battle->hasTown) {
      manager.SetCurrentTown(battle->defendingTown.id, true, true);
    }
  }
  // The pointers lead into the decoded message, not to the game's own heroes and towns. What the
  // battle changes through them is what the reply copies back, so the message must stay alive
  // until the reply is sent.
  const mapBattleSetup asked{.position = battle->position,
                             .attacker = battle->hasAttacker ? &battle->attacker : nullptr,
                             .attackingArmy = &battle->attackingArmy,
                             .defendingPlayer = battle->defendingPlayer,
                             .defendingTown = battle->hasTown ? &battle->defendingTown : nullptr,
                             .defender = battle->hasDefender ? &battle->defender : nullptr,
                             .defendingArmy = &battle->defendingArmy,
                             .seed = battle->seed};
  const int outcome = StartAdventureBattle(manager, asked, defeatedHeroes::kStay);
  // A computer attacker's machine waits for the result, and so does a
  // human's when the battle was fought here unseen.
  if (IsPlayerIndex(battle->attackingPlayer) && (!gGame->IsHumanPlayer(battle->attackingPlayer) ||
                                            IsHiddenBattleBetweenMachines(battle->attackingPlayer,
                                                                          battle->defendingPlayer))) {
    // The reply is built from the same setup, so position, seed and flags match the request as
    // TakeRemoteBattleAnswer demands. It goes to the sender, because a computer attacker's own
    // number need not be the player at that machine.
    SendRemoteBattleMessage(
        manager, asked, sender,
        {.outcome = outcome, .retreat = LastMapBattleResult().retreat, .surrender = LastMapBattleResult().surrender});
  }
  MapScreens().ClearRetreatFlags();
  return true;
}

// The answer is compared with the request that was sent and read into a temporary record; the
// caller's records, the gold and the outcome are written only after the last check.
const char* TakeRemoteBattleAnswer(const netMessage& answer, const remoteBattleMessage& asked,
                                   const mapBattleSetup& battle, int& outcome) {
  hero* const attacker = battle.attacker;
  hero* const defender = battle.defender;
  town* const defendingTown = battle.defendingTown;
  if (answer.type != kMessageRemoteBattle) return "not a battle";
  if (answer.colour != asked.defendingPlayer) return "not the awaited defender";
  if (answer.TotalLength() != remoteBattleMessage::kTotalLength || answer.IsCompressed()) return "wrong length";
  ByteReader reader(answer.payload);
  // The records start as the local ones, so that what their images do not
  // carry stays as it is here.
  auto taken = std::make_unique<remoteBattleMessage>();
  if (attacker) taken->attacker = *attacker;
  if (defender) taken->defender = *defender;
  if (defendingTown) taken->defendingTown = *defendingTown;
  if (!taken->read(reader)) return "bad battle";
  // An answer to an earlier battle on the same cell is told apart by its seed, unless both had the
  // same one.
  if (!(taken->position == asked.position) || taken->seed != asked.seed) return "another battle";
  if (taken->attackingPlayer != asked.attackingPlayer || taken->defendingPlayer != asked.defendingPlayer) {
    return "another battle";
  }
  // The flags decide which images read takes in, so a differing flag would leave a record here
  // that did not come from the defender's machine.
  if (taken->hasAttacker != asked.hasAttacker || taken->hasDefender != asked.hasDefender ||
      taken->hasTown != asked.hasTown) {
    return "another battle";
  }
  // Whole records are assigned below, so a different id would replace the caller's hero or town
  // with another one.
  if ((attacker && taken->attacker.id != attacker->id) || (defender && taken->defender.id != defender->id) ||
      (defendingTown && taken->defendingTown.id != defendingTown->id)) {
    return "another battle";
  }
  setGold(asked.attackingPlayer, taken->attackingGold);
  setGold(asked.defendingPlayer, taken->defendingGold);
  if (defendingTown) *defendingTown = taken->defendingTown;
  if (defender) *defender = taken->defender;
  if (attacker) *attacker = taken->attacker;
  // The armies are written after the heroes and the town: if an army pointer leads into one of
  // those records, the army sent separately has the last word.
  if (battle.attackingArmy) *battle.attackingArmy = taken->attackingArmy;
  if (battle.defendingArmy) *battle.defendingArmy = taken->defendingArmy;
  // The low byte is taken as a signed value: -1 becomes 255 under the mask and -1 again after the
  // cast, while 0 and 1 stay as they are.
  outcome = static_cast<int8_t>(taken->outcome & 0xFF);
  return nullptr;
}
