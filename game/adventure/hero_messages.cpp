// The receivers of the hero and map-object messages 1050-1062, each behind
// the checks of its payload.
#include "game/adventure/hero_messages.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/visit_dispatch.h"
#include "game/adventure/visit_operations.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/state/turn_state.h"
#include "game/town/town_record.h"
#include "game/ui/requester.h"
#include "zanthe/byte_io.h"

#include <cstdio>

namespace {

// Takes a hero or map-object message through checks and then into the game: sender and length
// first, then the payload's indexes, then what the acting player may claim, and last the change
// itself. One heroNetMessage carries the values from stage to stage. A refusal travels back as a
// text cause, with null for accepted, and is reported before anything in the game changes. The
// later stages use the hero ids without testing them again, so they depend on readPayload having
// accepted the message.
constexpr int kFirstType = 1050;
constexpr int kLastType = 1062;
// The total length of each type, 1050 first.
constexpr uint32_t kTotalLength[] = {28, 24, 28, 28, 28, 28, 28, 28, 24, 24, 28, 24, 24};
constexpr int kEliminatedNoticeMs = 5000;

// An owner of -1 means nobody and passes here. Types 1060 and 1061 need a real player, so they
// test for 0 to kPlayerCount - 1 themselves.
bool isOwner(int value) { return value >= -1 && value < kPlayerCount; }

// One test serves mines, towns, dwellings and garrisons. The valid range is 0 to size() - 1, so an
// empty container accepts no index.
template <typename Records>
bool inRecords(const Records& records, int index) {
  return index >= 0 && static_cast<size_t>(index) < records.size();
}

// Uses gGame without a test: ReadHeroNetMessage has refused the message by then if there is no
// game.
bool onMap(mapPoint position) {
  return gGame->map.IsInside(position.x(), position.y(), position.level());
}

// A hero of the game that is in play (has an id).
hero* heroOf(int id) { return IsValidHeroId(id) && gGame->heroes[id].id == id ? &gGame->heroes[id] : nullptr; }

bool standsAt(const hero& h, mapPoint position) {
  return h.placement.x == position.x() && h.placement.y == position.y() && h.placement.level == position.level();
}

// Whether a hero of the player stands there.
bool playersHeroAt(int owner, int x, int y, int level) {
  for (const hero& each : gGame->heroes) {
    if (each.owner == owner && each.placement.x == x && each.placement.y == y && each.placement.level == level) {
      return true;
    }
  }
  return false;
}

// What the player whose turn it is may say of the heroes and what they
// stand on: only its own heroes move, and what it claims or takes into
// play becomes its own. The cause of a refusal, else null.
const char* claimRefusal(const heroNetMessage& taken, int actor) {
  // heroOf can return null, yet its result is used directly in these cases, because readPayload
  // has already refused any id for which it would.
  switch (taken.type) {
    case 1050:
      return heroOf(taken.step.heroId)->owner == actor ? nullptr : "not the sender's hero";
    case 1051:
      return heroOf(taken.heroId)->owner == actor ? nullptr : "not the sender's hero";
    case 1052:
      return taken.owner == actor || taken.owner == -1 ? nullptr : "a mine for another player";
    case 1053: {
      const town& claimed = gGame->towns[static_cast<size_t>(taken.index)];
      // A player may give up a town of its own.
      if (taken.owner == -1 && claimed.owner == actor) return nullptr;
      // With actor 2, an owner of -1 for a town of player 3 ends here too, since -1 is not 2. Past
      // this line the actor claims the town for itself and needs a hero standing on the town's own
      // position.
      if (taken.owner != actor) return "a town for another player";
      return playersHeroAt(actor, claimed.x, claimed.y, claimed.level) ? nullptr : "no hero of the sender at the town";
    }
    case 1060: {
      if (taken.owner != actor) return "a hero for another player";
      const int owner = heroOf(taken.heroId)->owner;
      // A hero without an owner may be brought into play, and one the actor already owns may be
      // placed again.
      return owner == -1 || owner == actor ? nullptr : "another player's hero";
    }
    default:
      return nullptr;
  }
}

void redraw(advManager& manager) {
  manager.RedrawMapView(false);
  manager.PresentMapView();
}

// Applies one message that ReadHeroNetMessage took.
void apply(advManager& manager, const heroNetMessage& taken) {
  switch (taken.type) {
    case 1050: {
      hero* walker = heroOf(taken.step.heroId);
      if (!standsAt(*walker, taken.step.from)) return;  // not where the sender's hero stood: ignored
      // The step built below names no hero, so the walker has to be the current hero before
      // MoveHero runs.
      manager.SetCurrentHero(walker->id, false, false, true);
      heroStep step{
          .direction = taken.step.direction, .stopAfter = taken.step.stopAfter != 0, .automatic = true, .remote = true};
      mapCell* cell = manager.MoveHero(step);
      // After a remote step only a coast or a boat is visited from here. A null cell or any other
      // kind gets no visit in this function.
      if (cell && (cell->kind == kObjectCoast || cell->kind == kObjectBoat)) {
        HeroVisitAt(manager, cell, *walker, step.reachedAt);
      }
      return;
    }
    case 1051:
      manager.TeleportHero(*heroOf(taken.heroId), taken.position, nullptr, true, true, false);
      return;
    case 1052:
      gGame->SetMineOwner(taken.index, taken.owner, 2);
      redraw(manager);
      return;
    case 1053:
      gGame->SetTownOwner(taken.index, taken.owner, true, true);
      redraw(manager);
      return;
    case 1054:
      gGame->SetDwellingOwner(taken.index, taken.owner);
      return;
    case 1055:
      gGame->SetGarrisonOwner(taken.index, taken.owner);
      return;
    case 1056:
      gGame->SetShipyardOwner(taken.position, taken.owner);
      return;
    case 1057:
      gGame->CreateBoat(taken.position.x(), taken.position.y(), taken.position.level(), taken.owner, true, 1);
      redraw(manager);
      return;
    case 1058:
      EraseMapObject(manager, manager.GetCell(taken.position), taken.position, false);
      redraw(manager);
      return;
    case 1059: {
      hero& subject = gGame->heroes[taken.heroId];
      // A hero standing elsewhere than the message says is left alone. That is no refusal:
      // DispatchHeroNetMessage still returns true.
      if (!standsAt(subject, taken.position)) return;
      subject.RemoveFromPlayer(true, true);
      redraw(manager);
      return;
    }
    case 1060: {
      hero& subject = gGame->heroes[taken.heroId];
      // The hero leaves the map while its placement still holds the old position, and is stamped
      // again only after position and owner are set. Writing the coordinates first would lose the
      // cell it has to be removed from.
      subject.placement.RemoveFromMap();
      subject.placement.x = static_cast<int16_t>(taken.position.x());
      subject.placement.y = static_cast<int16_t>(taken.position.y());
      subject.placement.level = static_cast<int16_t>(taken.position.level());
      // Clears all flags at once, kHeroInBoat among them, so the hero does not come back as one in
      // a boat.
      subject.flags = 0;
      subject.facing = 2;
      subject.owner = static_cast<int8_t>(taken.owner);
      subject.placement.PlaceOnMap(kObjectHero, subject.id);
      return;
    }
    case 1061: {
      const char* pattern = GetGeneralText(kTextPlayerDefeated);
      // Without the text the pattern falls back to a bare "%s", and the requester shows just the
      // player's name.
      const std::string text = FormatString(pattern ? pattern : "%s", gGame->GetPlayerName(taken.owner).c_str());
      ShowRequester(text.c_str(), 1, -1, -1, kPictureCrest, taken.owner, kPictureNone, 0, 0, kEliminatedNoticeMs);
      return;
    }
    default:
      // This is type 1062. An id of -1 names no hero and changes nothing; a real one is taken off
      // the map, while its owner is not touched here.
      if (taken.heroId != -1) gGame->heroes[taken.heroId].placement.RemoveFromMap();
      return;
  }
}

// The payload of a message whose total length was checked, each index
// checked against the game.
const char* readPayload(const netMessage& message, heroNetMessage& taken) {
  // The reads follow the order of the fields in the payload, so they cannot be rearranged. Range
  // checks come after the reads, which means taken may be partly filled when a cause is returned.
  ByteReader reader(message.payload);
  taken.type = message.type;
  switch (message.type) {
    case 1050:
      if (!taken.step.read(reader)) return "bad direction";
      if (!heroOf(taken.step.heroId)) return "no such hero";
      return nullptr;
    case 1051: {
      heroTeleportMessage teleport;
      teleport.read(reader);
      taken.heroId = teleport.heroId;
      taken.position = teleport.to;
      if (!heroOf(taken.heroId)) return "no such hero";
      if (!onMap(taken.position)) return "position off the map";
      return nullptr;
    }
    case 1052:
    case 1053:
      taken.index = reader.i8();
      // One index byte and three skipped ones put the owner at payload offset 4. The index is
      // signed, so it reaches 127 at most, and a negative one fails inRecords.
      reader.skip(3);
      taken.owner = reader.i32();
      if (!isOwner(taken.owner)) return "bad owner";
      if (message.type == 1052 && !inRecords(gGame->mines, taken.index)) return "no such mine";
      if (message.type == 1053 && !inRecords(gGame->towns, taken.index)) return "no such town";
      return nullptr;
    case 1054:
    case 1055:
      taken.index = reader.i32();
      taken.owner = reader.i32();
      if (!isOwner(taken.owner)) return "bad owner";
      if (message.type == 1054 && !inRecords(gGame->dwellings, taken.index)) return "no such dwelling";
      if (message.type == 1055 && !inRecords(gGame->garrisons, taken.index)) return "no such garrison";
      return nullptr;
    case 1056:
    case 1057:
      taken.position.read(reader);
      reader.skip(1);
      taken.owner = reader.i32();
      if (!onMap(taken.position)) return "position off the map";
      if (!isOwner(taken.owner)) return "bad owner";
      return nullptr;
    case 1058:
      taken.position.read(reader);
      return onMap(taken.position) ? nullptr : "position off the map";
    case 1059:
    case 1060:
      taken.heroId = reader.i8();
      taken.position.read(reader);
      // Both types begin with hero id and position; 1060 alone carries an owner after them, which
      // is why its total length is 28 and that of 1059 is 24.
      if (message.type == 1060) taken.owner = reader.i32();
      if (!heroOf(taken.heroId)) return "no such hero";
      if (!onMap(taken.position)) return "position off the map";
      if (message.type == 1060 && (taken.owner < 0 || taken.owner >= kPlayerCount)) return "bad owner";
      return nullptr;
    case 1061:
      taken.owner = reader.i32();
      return taken.owner >= 0 && taken.owner < kPlayerCount ? nullptr : "bad player";
    default:
      taken.heroId = reader.i32();
      return taken.heroId == -1 || heroOf(taken.heroId) ? nullptr : "no such hero";
  }
}

}  // namespace

const char* ReadHeroNetMessage(const netMessage& message, heroNetMessage& taken) {
  // The range test has to come first because the type indexes kTotalLength further down: 1058
  // gives entry 8, a length of 24.
  if (message.type < kFirstType || message.type > kLastType) return "not a hero message";
  if (!gGame) return "no game";
  if (message.colour != gNetTurnPlayer) return "not the player whose turn it is";
  // The turn's machine plays its own colour, and the computers' turns.
  const int actor = gTurn.currentPlayerIndex;
  // The sender's colour may differ from the current player only while a computer plays. With
  // colour 1 and current player 3, the message passes if 3 is a computer and is refused if 3 is
  // human.
  if (actor < 0 || actor >= kPlayerCount || (actor != message.colour && gGame->IsHumanPlayer(actor))) {
    return "not the player whose turn it is";
  }
  if (message.TotalLength() != kTotalLength[message.type - kFirstType]) return "wrong length";
  if (const char* cause = readPayload(message, taken)) return cause;
  // Runs after readPayload, since it looks up the owners of the very heroes and towns whose
  // indexes were checked there.
  return claimRefusal(taken, actor);
}

bool DispatchHeroNetMessage(advManager& manager, const netMessage& message) {
  if (message.type < kFirstType || message.type > kLastType) return true;
  heroNetMessage taken;
  const char* cause = ReadHeroNetMessage(message, taken);
  if (cause) {
    ReportRefusedNetMessage(message, cause);
    return false;
  }
  apply(manager, taken);
  return true;
}
