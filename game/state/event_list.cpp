// The game's list of recorded events: the appenders that record a turn's
// visible changes, the trim as a player's turn starts, the test for other
// players' records, and the list's saved form, the last block of a saved
// game.
#include "game/net/net_session.h"
#include "game/state/event_record.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/turn_state.h"
#include "zanthe/byte_io.h"

#include <algorithm>

namespace {

constexpr int kMessageMineOwner = 1052;
constexpr int kMessageTownOwner = 1053;
// The smallest record in a file: its kind byte and two bytes.
constexpr size_t kSmallestRecord = 3;
// No turn of eight players makes anything near this many records.
constexpr size_t kMaxRecords = 1u << 20;

void append(game& g, std::unique_ptr<type_event_record> record) { g.eventRecords.push_back(std::move(record)); }

mapPoint packedPlace(const mapOccupant& placement) {
  return mapPoint::Pack(placement.x, placement.y, placement.level);
}

// Messages 1052 and 1053: the index as a signed byte, three spare bytes and
// the new owner. An index the byte cannot carry is not sent.
void sendClaim(int type, int index, int newOwner) {
  if (index < 0 || index > 127) return;
  ByteWriter payload;
  payload.i8(static_cast<int8_t>(index));
  payload.u8(0);
  payload.u8(0);
  payload.u8(0);
  payload.i32(newOwner);
  SendAdventureNetMessage(type, payload.data());
}

template <typename Claim>
void recordClaim(game& g, int index, int newOwner, int oldOwner) {
  auto record = std::make_unique<Claim>();
  record->index = index;
  record->newOwner = static_cast<int8_t>(newOwner);
  record->oldOwner = static_cast<int8_t>(oldOwner);
  append(g, std::move(record));
}

// A step or a teleport (the same record layout) of the hero from where it
// stands.
template <typename Move>
void recordHeroMove(game& g, const hero& h, int direction, mapPoint to) {
  auto record = std::make_unique<Move>();
  record->hero = h.id;
  record->fromPos = packedPlace(h.placement);
  record->fromFacing = static_cast<int8_t>(h.facing);
  record->direction = static_cast<int8_t>(direction);
  record->toPos = to;
  append(g, std::move(record));
}

}  // namespace

void RecordMoveHero(game& g, const hero& h, int direction, mapPoint to) {
  recordHeroMove<type_record_move_hero>(g, h, direction, to);
}

// A teleport keeps the hero's facing as its direction.
void RecordTeleport(game& g, const hero& h, mapPoint to) { recordHeroMove<type_record_teleport>(g, h, h.facing, to); }

void RecordClaimMine(game& g, int mineIndex, int newOwner) {
  if (mineIndex < 0 || static_cast<size_t>(mineIndex) >= g.mines.size()) return;
  sendClaim(kMessageMineOwner, mineIndex, newOwner);
  recordClaim<type_record_claim_mine>(g, mineIndex, newOwner, g.mines[static_cast<size_t>(mineIndex)].owner);
}

void RecordClaimTown(game& g, int townIndex, int newOwner) {
  if (townIndex < 0 || static_cast<size_t>(townIndex) >= g.towns.size()) return;
  sendClaim(kMessageTownOwner, townIndex, newOwner);
  recordClaim<type_record_claim_town>(g, townIndex, newOwner, g.towns[static_cast<size_t>(townIndex)].owner);
}

void RecordHideBoat(game& g, const boat& b) {
  auto record = std::make_unique<type_record_hide_boat>();
  record->boat = static_cast<int8_t>(b.index);
  append(g, std::move(record));
}

void RecordShowBoat(game& g, const boat& b, mapPoint to) {
  auto record = std::make_unique<type_record_show_boat>();
  record->boat = static_cast<int8_t>(b.index);
  record->toPos = to;
  record->fromPos = packedPlace(b.placement);
  append(g, std::move(record));
}

void RecordEraseObject(mapCell* cell, mapPoint position) {
  if (!cell || !gGame) return;
  auto record = std::make_unique<type_record_erase>();
  record->pos = position;
  record->objectIndex = cell->objectIndex;
  record->objectData = static_cast<int32_t>(cell->value);
  record->objectValue = static_cast<uint16_t>(cell->subtype);
  append(*gGame, std::move(record));
}

void RecordHideHero(game& g, const hero& h, int newOwner) {
  auto record = std::make_unique<type_record_hide_hero>();
  record->hero = h.id;
  record->newOwner = static_cast<int8_t>(newOwner);
  record->oldOwner = h.owner;
  append(g, std::move(record));
}

void RecordShowHero(game& g, const hero& h, int newOwner, mapPoint to, bool inBoat) {
  auto record = std::make_unique<type_record_show_hero>();
  record->hero = h.id;
  record->newOwner = static_cast<int8_t>(newOwner);
  record->oldOwner = h.owner;
  record->toPos = to;
  record->fromPos = packedPlace(h.placement);
  record->inBoat = inBoat ? 1 : 0;
  record->oldInBoat = (h.flags & kHeroInBoat) ? 1 : 0;
  append(g, std::move(record));
}

void RecordPlayerDeath(game& g, int player) {
  auto record = std::make_unique<type_record_player_death>();
  record->player = static_cast<int8_t>(player);
  append(g, std::move(record));
}

void RecordShroudChanges(game& g, std::vector<shroudChange>&& changes) {
  for (size_t first = 0; first < changes.size(); first += type_record_shroud::kMaxChanges) {
    const size_t last = std::min(changes.size(), first + type_record_shroud::kMaxChanges);
    auto record = std::make_unique<type_record_shroud>();
    record->changes.assign(changes.begin() + static_cast<std::ptrdiff_t>(first),
                           changes.begin() + static_cast<std::ptrdiff_t>(last));
    append(g, std::move(record));
  }
}

void game::DropEventRecordsOfPlayer(int playerIndex) {
  auto owned = [playerIndex](const std::unique_ptr<type_event_record>& record) { return record->owner == playerIndex; };
  auto first = std::find_if(eventRecords.begin(), eventRecords.end(), owned);
  if (first == eventRecords.end()) return;
  auto end = std::find_if_not(first, eventRecords.end(), owned);
  eventRecords.erase(eventRecords.begin(), end);
}

bool game::HasOtherPlayersEvents() const {
  return std::any_of(eventRecords.begin(), eventRecords.end(),
                     [](const std::unique_ptr<type_event_record>& record) { return record->owner != gTurn.currentPlayerIndex; });
}

void game::WriteEventRecords(ByteWriter& writer) const {
  writer.i32(static_cast<int32_t>(eventRecords.size()));
  for (const std::unique_ptr<type_event_record>& record : eventRecords) {
    writer.u8(record->Kind());
    record->Write(writer);
  }
}

bool game::ReadEventRecords(ByteReader& reader) {
  const int32_t count = reader.i32();
  ClearEventRecords();
  if (!reader.ok() || count < 0 || static_cast<size_t>(count) > kMaxRecords ||
      static_cast<size_t>(count) > reader.remaining() / kSmallestRecord) {
    reader.fail();
    return false;
  }
  // Read whole before any record joins the list, so a bad record leaves it empty.
  std::vector<std::unique_ptr<type_event_record>> records;
  records.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<type_event_record> record = MakeEventRecord(reader.u8());
    if (!reader.ok() || !record || !record->Read(reader, *this)) {
      reader.fail();
      return false;
    }
    records.push_back(std::move(record));
  }
  eventRecords = std::move(records);
  return true;
}
