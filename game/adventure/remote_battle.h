// Battles between machines: message 1005 hands a battle whose defender is
// a human playing elsewhere to the defender's machine (and, when the
// attacker is a computer player, brings the result back); message 1011
// tells the attacker's machine how the defending hero rose a level.
#pragma once

#include "game/adventure/map_battle.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_message.h"
#include "game/state/army_group.h"
#include "game/state/map_point.h"
#include "game/town/town_record.h"

#include <cstdint>

class advManager;
class ByteReader;
class ByteWriter;

inline constexpr int kMessageRemoteBattle = 1005;
inline constexpr int kMessageDefenderLevelUp = 1011;

// The payload of message 1005. Absent heroes travel as freshly made
// records and an absent town as zeros; the flags say which are there.
struct remoteBattleMessage {
  static constexpr uint32_t kTotalLength = 2760;

  mapPoint position;
  bool hasAttacker = false;
  bool hasTown = false;
  bool hasDefender = false;
  int32_t seed = 0;
  int32_t outcome = 0;  // 0 in a request
  uint8_t retreat = 0;
  uint8_t surrender = 0;
  int32_t attackingPlayer = -1;
  int32_t attackingGold = 0;
  int32_t defendingPlayer = -1;
  int32_t defendingGold = 0;
  armyGroup attackingArmy;
  armyGroup defendingArmy;
  town defendingTown;
  hero attacker;
  hero defender;

  // Read refuses a short payload, a flag other than 0 or 1, a player
  // outside -1..7, an outcome other than -1, 0 or 1, an army slot outside
  // the creature table or with a negative count, a position off any map,
  // and images their readers refuse.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
};

// The payload of message 1011.
struct defenderLevelUpMessage {
  static constexpr uint32_t kTotalLength = 60;

  int32_t heroId = -1;
  int8_t skillLevel[hero::kSecondarySkills] = {};
  int8_t primarySkills[4] = {};
  int32_t skillCount = 0;

  // Read refuses a hero id outside 0-127, a skill level outside 0-3 and a
  // skill count outside 0-8 or other than the number of known skills.
  bool read(ByteReader& reader);
  void write(ByteWriter& writer) const;
  static defenderLevelUpMessage Of(const hero& h);
  // The owner's skills replace the hero's; the list of learned skills
  // keeps the order of those still known, the new ones after them.
  void ApplyTo(hero& h) const;
};

// A battle between two human players of different machines that both
// chose quick combat: the defender's machine alone fights it, unseen, and
// answers with 1005; the attacker's machine waits as for a computer
// attacker.
bool IsHiddenBattleBetweenMachines(int attackingPlayer, int defendingPlayer);

// The players who command battle side 0 (attacker) and 1 (defender) in a
// battle between machines are combat's gBattlePlayers, which addresses its
// actions with them (game/combat/combat_manager.h).

// Builds message 1005 from the battle (the players' gold as they hold it
// now) with the answer's outcome, retreat and surrender (none in a
// request) and sends it, uncompressed, to the receiving player. A send that
// fails ends the program through TerminateGame.
void SendRemoteBattleMessage(advManager& manager, const mapBattleSetup& battle, int receivingPlayer,
                             const mapBattleResult& answer = {});

// Unpacks message 1005 into battle (the sender is the header's colour):
// writes the gold of the attacking and defending players into their
// records and sets gBattlePlayers to (sender, this machine's player).
// The cause when the message is refused, with nothing changed, else null.
const char* DecodeRemoteBattleMessage(advManager& manager, const netMessage& message, remoteBattleMessage& battle,
                                      int& sender);

// A battle asked by the machine whose turn drives the game, against a
// human who plays here: fought here, and when the attacker is a computer
// player the result goes back to the sender. False (with a line on
// standard error) when the message is refused.
bool HandleRemoteBattleMessage(advManager& manager, const netMessage& message);

// The answer of the awaited defender's machine to the request: from that
// player, for the same battle (position, seed, players). Then the gold of
// the two sides, the records the caller gave (town, heroes, armies) and
// the outcome are taken from it. The cause when it is refused (nothing
// changed), else null.
const char* TakeRemoteBattleAnswer(const netMessage& answer, const remoteBattleMessage& asked,
                                   const mapBattleSetup& battle, int& outcome);

// Message 1005 as SendRemoteBattleMessage builds it.
remoteBattleMessage MakeRemoteBattleMessage(const mapBattleSetup& battle, const mapBattleResult& answer = {});
