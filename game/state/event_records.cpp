// The eleven kinds of recorded adventure events: their saved forms, which
// refuse a hero, boat, mine, town or cell the game does not hold, how each
// puts the map back as it was (Rewind) and how each makes its change again
// (Replay), with the adventure map's part through eventReplayView.
#include "game/state/event_record.h"

#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/player.h"
#include "game/state/turn_state.h"
#include "zanthe/byte_io.h"

// Turns adventure events into saved bytes and back, and applies or undoes each one on the live
// game. A saved record is made empty from its kind number, then fills itself: each Read calls its
// base's Read first and takes its fields in the order its Write put them, or everything after them
// in the stream would shift. Replay and Rewind look heroes and boats up again by number at every
// call and do nothing when there is none. A Rewind restores only what its own record holds, so a
// list of them has to be undone newest first.
uint8_t gReplayingEvents = 0;

namespace {

bool onMap(const game& g, mapPoint position) { return g.map.IsInside(position.x(), position.y(), position.level()); }

// Where a hero or boat stood before: on the map, or nowhere yet.
bool onMapOrNone(const game& g, mapPoint position) { return position.IsNone() || onMap(g, position); }

// A hero reference of a file: -1 (none) or one of the 128 records.
bool readHeroId(ByteReader& reader, int32_t& id) {
  id = reader.i32();
  // An id of -1 passes, and heroOf later answers null for it, so such a record loads but its
  // Replay and Rewind change nothing.
  return reader.ok() && (id == -1 || IsValidHeroId(id));
}

hero* heroOf(game& g, int32_t id) { return IsValidHeroId(id) ? &g.heroes[id] : nullptr; }

// The bound is the current size of the boat list, so the pointer is good only until that list
// grows or shrinks.
boat* boatOf(game& g, int index) {
  return index >= 0 && static_cast<size_t>(index) < g.boats.size() ? &g.boats[static_cast<size_t>(index)] : nullptr;
}

// Tests the position against the player at this machine, not the one whose record replays, so a
// change under that player's shroud causes no redraw.
bool visibleHere(mapPoint position) {
  return (GetShroudBits(position.x(), position.y(), position.level()) & gTurn.localPlayerBit) != 0;
}

// Changes the coordinates alone and leaves the map cells as they are. Callers lift the occupant
// off before the move or stamp it on after, since both work from the coordinates held here.
void moveOccupantTo(mapOccupant& placement, mapPoint position) {
  placement.x = static_cast<int16_t>(position.x());
  placement.y = static_cast<int16_t>(position.y());
  placement.level = static_cast<int16_t>(position.level());
}

// Touches the one flag and keeps the hero's others.
void setInBoat(hero& h, bool inBoat) { h.flags = inBoat ? (h.flags | kHeroInBoat) : (h.flags & ~kHeroInBoat); }

// Gives every kind a maker of the same signature, so that plain function pointers to them fit one
// table.
template <typename Record>
std::unique_ptr<type_event_record> make() {
  return std::make_unique<Record>();
}

using Maker = std::unique_ptr<type_event_record> (*)();
// The order is the saved kind number less one: kind 7 takes entry 6, the erase record. Each entry
// must agree with its class's Kind(), or a saved record would be read back as another type. A
// kKinds raised without a new entry would leave a null pointer here to be called.
constexpr Maker kMakers[type_event_record::kKinds] = {
    make<type_record_move_hero>,  make<type_record_teleport>,   make<type_record_claim_mine>,
    make<type_record_claim_town>, make<type_record_hide_boat>,  make<type_record_show_boat>,
    make<type_record_erase>,      make<type_record_hide_hero>,  make<type_record_show_hero>,
    make<type_record_player_death>, make<type_record_shroud>,
};

}  // namespace

std::unique_ptr<type_event_record> MakeEventRecord(int kind) {
  // The kind comes straight from a file byte, so 0 and 12 to 255 do reach this test; the list's
  // reader takes the null as a failed load.
  if (kind < 1 || kind > type_event_record::kKinds) return nullptr;
  return kMakers[kind - 1]();
}

void PutHeroAt(game& g, int heroId, mapPoint to) {
  ::hero* h = heroOf(g, heroId);
  if (!h) return;
  // Taken before the removal, which may change it. A hero that was off the map gets the new
  // coordinates but is not stamped there.
  const bool placed = h->placement.isPlaced != 0;
  h->placement.RemoveFromMap();
  moveOccupantTo(h->placement, to);
  if (placed) h->placement.PlaceOnMap(kObjectHero, heroId);
}

// --- The base: the owner only ---

type_event_record::type_event_record() : owner(static_cast<int8_t>(gTurn.currentPlayerIndex)) {}

// Consumes the owner byte that opens every record's saved form, after the kind byte that the list
// itself handles.
bool type_event_record::Read(ByteReader& reader, const game&) {
  owner = reader.i8();
  return reader.ok() && IsPlayerOrNone(owner);
}

void type_event_record::Write(ByteWriter& writer) const { writer.i8(owner); }
void type_event_record::Replay(game&, eventReplayView&, bool) {}
void type_event_record::Rewind(game&) {}

// --- 1 and 2: a step and a teleport ---

bool type_record_move_hero::Read(ByteReader& reader, const game& g) {
  if (!type_event_record::Read(reader, g) || !readHeroId(reader, hero)) return false;
  direction = reader.i8();
  fromPos.read(reader);
  toPos.read(reader);
  // The direction indexes one of eight ways, 0 to 7, and both ends must be real cells; unlike a
  // shown hero or boat, a walking hero cannot come from nowhere.
  if (!reader.ok() || direction < 0 || direction > 7 || !onMap(g, fromPos) || !onMap(g, toPos)) return false;
  // The file does not keep the facing before the step: it faces the way it went.
  fromFacing = direction;
  return true;
}

void type_record_move_hero::Write(ByteWriter& writer) const {
  type_event_record::Write(writer);
  writer.i32(hero);
  writer.i8(direction);
  fromPos.write(writer);
  toPos.write(writer);
}

void type_record_move_hero::Replay(game& g, eventReplayView& view, bool animate) {
  ::hero* walker = heroOf(g, hero);
  if (!walker) return;
  view.SetReplayPlayer(owner);
  view.MakeHeroCurrent(hero, animate);
  // Set before the step, so that the hero already faces its way when the view moves it.
  walker->facing = static_cast<uint8_t>(direction);
  // The step goes to the view as an offset: from (10, 5) to (11, 4) gives 1 and -1. The level is
  // not passed, since a step stays on its own.
  view.StepHero(hero, direction, toPos.x() - fromPos.x(), toPos.y() - fromPos.y(), animate);
}

void type_record_move_hero::Rewind(game& g) {
  ::hero* walker = heroOf(g, hero);
  if (!walker) return;
  // The mask keeps the facing within 0 to 7 whatever the signed byte held.
  walker->facing = static_cast<uint8_t>(fromFacing & 7);
  PutHeroAt(g, hero, fromPos);
}

// Keeps the hero's facing and leaves the move wholly to the view. Reading, writing and Rewind are
// those of a step.
void type_record_teleport::Replay(game& g, eventReplayView& view, bool animate) {
  if (!heroOf(g, hero)) return;
  view.SetReplayPlayer(owner);
  view.TeleportHero(hero, toPos, animate);
}

// --- 3 and 4: a mine or town changing hands ---

size_t type_record_claim_mine::IndexLimit(const game& g) const { return g.mines.size(); }
// Being virtual, this is all that towns need to share the mines' Read: the same index check then
// counts towns.
size_t type_record_claim_town::IndexLimit(const game& g) const { return g.towns.size(); }

bool type_record_claim_mine::Read(ByteReader& reader, const game& g) {
  if (!type_event_record::Read(reader, g)) return false;
  index = reader.i32();
  // The old owner is saved before the new one here, while the hero records save the new one first.
  // The two bytes have the same range, so a swap would pass every check and exchange the owners.
  oldOwner = reader.i8();
  newOwner = reader.i8();
  return reader.ok() && index >= 0 && static_cast<size_t>(index) < IndexLimit(g) && IsPlayerOrNone(oldOwner) &&
         IsPlayerOrNone(newOwner);
}

void type_record_claim_mine::Write(ByteWriter& writer) const {
  type_event_record::Write(writer);
  writer.i32(index);
  writer.i8(oldOwner);
  writer.i8(newOwner);
}

void type_record_claim_mine::Replay(game& g, eventReplayView& view, bool animate) {
  if (index < 0 || static_cast<size_t>(index) >= g.mines.size()) return;
  g.SetMineOwner(index, newOwner, 3);
  const mine& place = g.mines[static_cast<size_t>(index)];
  if (animate && visibleHere(mapPoint::Pack(place.x, place.y, place.level))) view.Redraw();
}

// Writes the owner field directly, where Replay goes through the game's setter.
void type_record_claim_mine::Rewind(game& g) {
  if (index >= 0 && static_cast<size_t>(index) < g.mines.size()) g.mines[static_cast<size_t>(index)].owner = oldOwner;
}

void type_record_claim_town::Replay(game& g, eventReplayView& view, bool animate) {
  if (index < 0 || static_cast<size_t>(index) >= g.towns.size()) return;
  g.SetTownOwner(index, newOwner, true, false);
  const town& place = g.towns[static_cast<size_t>(index)];
  if (animate && visibleHere(mapPoint::Pack(place.x, place.y, place.level))) view.Redraw();
}

void type_record_claim_town::Rewind(game& g) {
  if (index >= 0 && static_cast<size_t>(index) < g.towns.size()) g.towns[static_cast<size_t>(index)].owner = oldOwner;
}

// --- 5 and 6: a boat leaving the map or put on it ---

bool type_record_hide_boat::Read(ByteReader& reader, const game& g) {
  if (!type_event_record::Read(reader, g)) return false;
  boat = reader.i8();
  return reader.ok() && boat >= 0 && static_cast<size_t>(boat) < g.boats.size();
}

void type_record_hide_boat::Write(ByteWriter& writer) const {
  type_event_record::Write(writer);
  writer.i8(boat);
}

void type_record_hide_boat::Replay(game& g, eventReplayView& view, bool animate) {
  ::boat* record = boatOf(g, boat);
  if (!record) return;
  // The coordinates stay in the placement, which is what lets Rewind stamp the boat back on the
  // same cell.
  record->placement.RemoveFromMap();
  if (animate) view.Redraw();
}

void type_record_hide_boat::Rewind(game& g) {
  if (::boat* record = boatOf(g, boat)) record->placement.PlaceOnMap(kObjectBoat, boat);
}

bool type_record_show_boat::Read(ByteReader& reader, const game& g) {
  if (!type_record_hide_boat::Read(reader, g)) return false;
  toPos.read(reader);
  fromPos.read(reader);
  // Only the place before may be none, for a boat that had not yet stood anywhere; the place it
  // appears at must be a cell.
  return reader.ok() && onMap(g, toPos) && onMapOrNone(g, fromPos);
}

void type_record_show_boat::Write(ByteWriter& writer) const {
  type_record_hide_boat::Write(writer);
  toPos.write(writer);
  fromPos.write(writer);
}

void type_record_show_boat::Replay(game& g, eventReplayView& view, bool animate) {
  ::boat* record = boatOf(g, boat);
  if (!record) return;
  // The coordinates have to be set first, because the stamping takes them from the placement.
  moveOccupantTo(record->placement, toPos);
  record->placement.PlaceOnMap(kObjectBoat, boat);
  if (animate && visibleHere(toPos)) view.Redraw();
}

void type_record_show_boat::Rewind(game& g) {
  ::boat* record = boatOf(g, boat);
  if (!record) return;
  // Lifted while the placement still names the new cell, then given its old coordinates but not
  // stamped there. If the boat was hidden from that place earlier, the Rewind of that hide record
  // puts it back on the map.
  record->placement.RemoveFromMap();
  moveOccupantTo(record->placement, fromPos);
}

// --- 7: an object erased ---

bool type_record_erase::Read(ByteReader& reader, const game& g) {
  if (!type_event_record::Read(reader, g)) return false;
  pos.read(reader);
  objectIndex = reader.i32();
  objectData = reader.i32();
  objectValue = reader.i32();
  // Rewind stamps the object by this index, so a record without a listed object is refused.
  return reader.ok() && onMap(g, pos) && objectIndex >= 0 && static_cast<size_t>(objectIndex) < g.map.objects.size();
}

void type_record_erase::Write(ByteWriter& writer) const {
  type_event_record::Write(writer);
  pos.write(writer);
  writer.i32(objectIndex);
  writer.i32(objectData);
  writer.i32(objectValue);
}

// The object is found by its position; the index and the two values serve only Rewind.
void type_record_erase::Replay(game&, eventReplayView& view, bool animate) { view.EraseObject(pos, animate); }

void type_record_erase::Rewind(game& g) {
  // Stamping the object back is the map's own placing of an object.
  if (!g.map.PlaceObject(objectIndex, false)) return;
  // The cell's own values are written after the stamping, so that they replace whatever it left
  // there.
  mapCell* cell = g.map.CellAt(pos.x(), pos.y(), pos.level());
  if (!cell) return;
  cell->value = static_cast<uint32_t>(objectData);
  // Turns the recorded unsigned 16 bits back into the signed subtype: -1 was recorded as 65535 and
  // comes out as -1 again.
  cell->subtype = static_cast<int16_t>(objectValue & 0xFFFF);
}

// --- 8 and 9: a hero leaving the map or put on it ---

bool type_record_hide_hero::Read(ByteReader& reader, const game& g) {
  if (!type_event_record::Read(reader, g) || !readHeroId(reader, hero)) return false;
  newOwner = reader.i8();
  oldOwner = reader.i8();
  return reader.ok() && IsPlayerOrNone(newOwner) && IsPlayerOrNone(oldOwner);
}

void type_record_hide_hero::Write(ByteWriter& writer) const {
  type_event_record::Write(writer);
  writer.i32(hero);
  writer.i8(newOwner);
  writer.i8(oldOwner);
}

void type_record_hide_hero::Replay(game& g, eventReplayView& view, bool animate) {
  ::hero* record = heroOf(g, hero);
  if (!record) return;
  view.SetReplayPlayer(owner);
  view.MakeHeroCurrent(hero, animate);
  record->placement.RemoveFromMap();
  record->owner = newOwner;
  // The current player was set from the record's owner above, so this asks whether the hero
  // belonged to the player whose record replays. If that player's record removes another player's
  // hero, the lifted hero is left alone.
  if (oldOwner == gTurn.currentPlayerIndex) view.ClearLiftedHero();
  if (animate) view.Redraw();
}

void type_record_hide_hero::Rewind(game& g) {
  ::hero* record = heroOf(g, hero);
  if (!record) return;
  record->owner = oldOwner;
  // Works because Replay left the coordinates alone: the hero returns to the cell it was taken
  // from.
  record->placement.PlaceOnMap(kObjectHero, hero);
}

bool type_record_show_hero::Read(ByteReader& reader, const game& g) {
  if (!type_record_hide_hero::Read(reader, g)) return false;
  toPos.read(reader);
  fromPos.read(reader);
  // These bytes are not limited to 0 and 1; any other value counts as in a boat when used.
  inBoat = reader.u8();
  oldInBoat = reader.u8();
  return reader.ok() && onMap(g, toPos) && onMapOrNone(g, fromPos);
}

void type_record_show_hero::Write(ByteWriter& writer) const {
  type_record_hide_hero::Write(writer);
  toPos.write(writer);
  fromPos.write(writer);
  writer.u8(inBoat);
  writer.u8(oldInBoat);
}

void type_record_show_hero::Replay(game& g, eventReplayView& view, bool animate) {
  ::hero* record = heroOf(g, hero);
  if (!record) return;
  view.SetReplayPlayer(owner);
  moveOccupantTo(record->placement, toPos);
  record->placement.PlaceOnMap(kObjectHero, hero);
  record->owner = newOwner;
  setInBoat(*record, inBoat != 0);
  // The hero is already placed, owned and flagged here, so a replay that is not animated or not
  // seen skips only the showing.
  if (animate && visibleHere(toPos)) {
    view.MakeHeroCurrent(hero, animate);
    view.Redraw();
  }
}

void type_record_show_hero::Rewind(game& g) {
  ::hero* record = heroOf(g, hero);
  if (!record) return;
  // The mirror of Replay: off the new cell first, then the old owner, coordinates and boat flag.
  // The hero stays off the map.
  record->placement.RemoveFromMap();
  record->owner = oldOwner;
  moveOccupantTo(record->placement, fromPos);
  setInBoat(*record, oldInBoat != 0);
}

// --- 10: a player left the game ---

bool type_record_player_death::Read(ByteReader& reader, const game& g) {
  if (!type_event_record::Read(reader, g)) return false;
  player = reader.i8();
  // Stricter than the owner fields: a death must name a real player, so -1 is refused.
  return reader.ok() && player >= 0 && player < kPlayerCount;
}

void type_record_player_death::Write(ByteWriter& writer) const {
  type_event_record::Write(writer);
  writer.i8(player);
}

// Changes nothing in the game itself, which is why this kind keeps the base's empty Rewind.
void type_record_player_death::Replay(game&, eventReplayView& view, bool animate) {
  if (animate) view.ShowPlayerDeath(player);
}

// --- 11: the shroud lifted or narrowed ---

bool type_record_shroud::Read(ByteReader& reader, const game& g) {
  if (!type_event_record::Read(reader, g)) return false;
  const int16_t count = reader.i16();
  constexpr size_t kEntryBytes = 8;
  // Checks the count against the bytes left before any memory is reserved: 100 entries with 799
  // bytes left fail, as 799 / 8 is 99.
  if (!reader.ok() || count < 0 || static_cast<size_t>(count) > reader.remaining() / kEntryBytes) return false;
  changes.clear();
  changes.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    shroudChange entry;
    entry.position.read(reader);
    // Skips the spare byte that Write puts after each position; it is part of the eight bytes an
    // entry takes.
    reader.u8();
    entry.oldBits = reader.u16();
    entry.newBits = reader.u16();
    // A bad entry leaves the earlier ones in the record, so a caller has to discard it after a
    // failure, as the list's reader does.
    if (!reader.ok() || !onMap(g, entry.position)) return false;
    changes.push_back(entry);
  }
  return true;
}

void type_record_shroud::Write(ByteWriter& writer) const {
  type_event_record::Write(writer);
  // The count must fit a signed 16-bit number: 32768 would be written as -32768, which Read
  // refuses. RecordShroudChanges splits longer lists, so its records stay within the limit.
  if (changes.size() > kMaxChanges) {
    writer.fail();
    return;
  }
  writer.i16(static_cast<int16_t>(changes.size()));
  for (const shroudChange& entry : changes) {
    entry.position.write(writer);
    writer.u8(0);
    writer.u16(entry.oldBits);
    writer.u16(entry.newBits);
  }
}

void type_record_shroud::Replay(game&, eventReplayView& view, bool animate) {
  bool localChange = false;
  for (auto entry = changes.rbegin(); entry != changes.rend(); ++entry) {
    *GetShroudCell(entry->position.x(), entry->position.y(), entry->position.level()) = entry->newBits;
    // The exclusive or leaves the bits that changed: 3 to 7 gives 4, which matters here only if 4
    // is the local player's bit. Changes for other players alone cause no redraw.
    if (((entry->newBits ^ entry->oldBits) & gTurn.localPlayerBit) != 0) localChange = true;
  }
  if (animate && localChange) view.Redraw();
}

void type_record_shroud::Rewind(game&) {
  // Runs backwards because a cell may be listed twice: after 1 to 3 and then 3 to 7, going back
  // writes 3 and then 1, the first value. Forwards it would end at 3.
  for (auto entry = changes.rbegin(); entry != changes.rend(); ++entry) {
    *GetShroudCell(entry->position.x(), entry->position.y(), entry->position.level()) = entry->oldBits;
  }
}
