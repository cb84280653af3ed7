// The receivers of the hero and map-object messages 1050-1062, each behind
// the checks of its payload.
#include "game/adventure/hero_messages.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/visit_dispatch.h"
#include "game/adventure/visit_operations.h"
#include "game/heroes/hero_record.h"
#include "game/net/net_globals.h"
#include "game/net/net_message.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/map_data.h"
#include "game/ui/requester.h"
#include "zanthe/byte_io.h"

#include <cstdio>

namespace {

constexpr int kFirstType = 1050;
constexpr int kLastType = 1062;
// The total length of each type, 1050 first.
constexpr uint32_t kTotalLength[] = {28, 24, 28, 28, 28, 28, 28, 28, 24, 24, 28, 24, 24};
constexpr int kTextPlayerEliminated = 6;
constexpr int kEliminatedNoticeMs = 5000;

bool isOwner(int value) { return value >= -1 && value < kPlayerCount; }

template <typename Records>
bool inRecords(const Records& records, int index) {
  return index >= 0 && static_cast<size_t>(index) < records.size();
}

bool onMap(mapPoint position) {
  return gGame->map.IsInside(position.x(), position.y(), position.level());
}

// A hero of the game that is in play (has an id).
hero* heroOf(int id) { return IsValidHeroId(id) && gGame->heroes[id].id == id ? &gGame->heroes[id] : nullptr; }

bool standsAt(const hero& h, mapPoint position) {
  return h.placement.x == position.x() && h.placement.y == position.y() && h.placement.level == position.level();
}

void redraw(advManager& manager) {
  manager.RedrawMapView(false);
  manager.PresentMapView();
}

// Checks and applies one message whose total length and sender were
// checked; the cause of a refusal, or null.
const char* apply(advManager& manager, const netMessage& message) {
  ByteReader reader(message.payload);
  switch (message.type) {
    case 1050: {
      heroStepMessage step;
      if (!step.read(reader)) return "bad direction";
      hero* walker = heroOf(step.heroId);
      if (!walker) return "no such hero";
      if (!standsAt(*walker, step.from)) return nullptr;  // not where the sender's hero stood: ignored
      manager.SetCurrentHero(walker->id, false, false, true);
      bool stop = step.stopAfter != 0;
      mapPoint to;
      int noMovement = 0;
      int fought = 0;
      mapCell* cell = manager.MoveHero(step.direction, &stop, &to, &noMovement, true, &fought, true);
      if (cell && (cell->kind == kObjectCoast || cell->kind == kObjectBoat)) HeroVisitAt(manager, cell, *walker, to);
      return nullptr;
    }
    case 1051: {
      hero* traveller = heroOf(reader.i8());
      mapPoint to;
      to.read(reader);
      if (!traveller) return "no such hero";
      if (!onMap(to)) return "position off the map";
      // The hero stands at the target, as the sender's teleport left it.
      PutHeroAt(*gGame, traveller->id, to);
      redraw(manager);
      return nullptr;
    }
    case 1052:
    case 1053: {
      const int index = reader.i8();
      reader.skip(3);
      const int owner = reader.i32();
      if (!isOwner(owner)) return "bad owner";
      if (message.type == 1052) {
        if (!inRecords(gGame->mines, index)) return "no such mine";
        gGame->SetMineOwner(index, owner, 2);
      } else {
        if (!inRecords(gGame->towns, index)) return "no such town";
        gGame->SetTownOwner(index, owner, true, true);
      }
      redraw(manager);
      return nullptr;
    }
    case 1054:
    case 1055: {
      const int index = reader.i32();
      const int owner = reader.i32();
      if (!isOwner(owner)) return "bad owner";
      if (message.type == 1054) {
        if (!inRecords(gGame->dwellings, index)) return "no such dwelling";
        gGame->SetDwellingOwner(index, owner);
      } else {
        if (!inRecords(gGame->garrisons, index)) return "no such garrison";
        gGame->SetGarrisonOwner(index, owner);
      }
      return nullptr;
    }
    case 1056:
    case 1057: {
      mapPoint position;
      position.read(reader);
      reader.skip(1);
      const int owner = reader.i32();
      if (!onMap(position)) return "position off the map";
      if (!isOwner(owner)) return "bad owner";
      if (message.type == 1056) {
        gGame->SetShipyardOwner(position, owner);
      } else {
        gGame->CreateBoat(position.x(), position.y(), position.level(), owner, true, 1);
        redraw(manager);
      }
      return nullptr;
    }
    case 1058: {
      mapPoint position;
      position.read(reader);
      if (!onMap(position)) return "position off the map";
      EraseMapObject(manager, manager.GetCell(position), position, false);
      redraw(manager);
      return nullptr;
    }
    case 1059:
    case 1060: {
      hero* subject = heroOf(reader.i8());
      mapPoint position;
      position.read(reader);
      const int owner = message.type == 1060 ? reader.i32() : -1;
      if (!subject) return "no such hero";
      if (!onMap(position)) return "position off the map";
      if (message.type == 1059) {
        if (!standsAt(*subject, position)) return nullptr;
        subject->RemoveFromPlayer(true, true);
        redraw(manager);
        return nullptr;
      }
      if (owner < 0 || owner >= kPlayerCount) return "bad owner";
      subject->placement.RemoveFromMap();
      subject->placement.x = static_cast<int16_t>(position.x());
      subject->placement.y = static_cast<int16_t>(position.y());
      subject->placement.level = static_cast<int16_t>(position.level());
      subject->flags = 0;
      subject->facing = 2;
      subject->owner = static_cast<int8_t>(owner);
      subject->placement.PlaceOnMap(kObjectHero, subject->id);
      return nullptr;
    }
    case 1061: {
      const int player = reader.i32();
      if (player < 0 || player >= kPlayerCount) return "bad player";
      const char* pattern = GetGeneralText(kTextPlayerEliminated);
      const std::string text = FormatString(pattern ? pattern : "%s", gGame->GetPlayerName(player).c_str());
      ShowRequester(text.c_str(), 1, -1, -1, kPictureCrest, player, kPictureNone, 0, 0, kEliminatedNoticeMs);
      return nullptr;
    }
    default: {
      const int id = reader.i32();
      if (id == -1) return nullptr;
      hero* subject = heroOf(id);
      if (!subject) return "no such hero";
      subject->placement.RemoveFromMap();
      return nullptr;
    }
  }
}

}  // namespace

void ReportRefusedNetMessage(const netMessage& message, const char* cause) {
  std::fprintf(stderr, "refused network message %d from player %d: %s\n", message.type, message.colour, cause);
}

bool DispatchHeroNetMessage(advManager& manager, const netMessage& message) {
  if (message.type < kFirstType || message.type > kLastType) return true;
  const char* cause = nullptr;
  if (!gGame) cause = "no game";
  else if (message.colour != gNetTurnPlayer) cause = "not the player whose turn it is";
  else if (message.TotalLength() != kTotalLength[message.type - kFirstType]) cause = "wrong length";
  else cause = apply(manager, message);
  if (cause) ReportRefusedNetMessage(message, cause);
  return cause == nullptr;
}
