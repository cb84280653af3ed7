// Recruiting on the map: a dwelling's creatures (its level-0 creatures
// join its owner for free) and a pool of one creature type.
#include "game/adventure/objects/dwellings.h"

#include "game/adventure/map_screens.h"
#include "game/adventure/object_phrases.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/computer_player.h"
#include "game/state/game.h"
#include "game/state/turn_globals.h"
#include "game/ui/requester.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kTextNoneForHire = 423;
constexpr int kTextCannotJoin = 426;

}  // namespace

int RecruitFromPool(advManager&, hero& h, int creatureType, int32_t* count) {
  if (!count) return 0;
  if (h.IsOwnedByHuman()) {
    const int32_t types[4] = {creatureType, -1, -1, -1};
    int32_t counts[4] = {*count, 0, 0, 0};
    MapScreens().RunRecruitment(&h, types, counts, false);
    *count = counts[0];
  } else {
    ComputerPlayer().RecruitCreaturePool(&h, creatureType, count);
  }
  return *count;
}

void OpenDwellingRecruitment(advManager&, hero& h, mapCell*, mapPoint position) {
  if (!gGame) return;
  const int index = gGame->FindDwellingAt(position.x(), position.y(), position.level());
  if (index < 0) return;
  dwelling& place = gGame->dwellings[static_cast<size_t>(index)];
  if (place.owner == gCurrentPlayerIndex) {
    bool windowNeeded = false;
    std::string message;
    for (int slot = 0; slot < dwelling::kSlots; ++slot) {
      const int type = place.creatures[slot];
      if (type == -1) continue;
      const creatureTraits* traits = GetCreatureTraits(type);
      if (!traits) {
        std::fprintf(stderr, "dwelling: creature type %d is not in the creature table\n", type);
        continue;
      }
      if (traits->level != 0) {
        windowNeeded = true;
      } else if (place.available[slot] == 0) {
        message += FormatString(GeneralTextOrEmpty(kTextNoneForHire).c_str(), CreatureNameOrEmpty(type, true));
      } else if (h.army.Add(type, place.available[slot], -1)) {
        place.available[slot] = 0;
      } else {
        message += FormatString(GeneralTextOrEmpty(kTextCannotJoin).c_str(),
                                CreatureNameOrEmpty(type, place.available[slot] != 1));
      }
    }
    if (!message.empty()) ShowRequester(message.c_str(), kRequesterOk);
    if (!windowNeeded) return;
  }
  int32_t counts[4];
  for (int slot = 0; slot < dwelling::kSlots; ++slot) counts[slot] = place.available[slot];
  const bool otherOwner = place.owner >= 0 && place.owner < kPlayerCount && place.owner != gCurrentPlayerIndex;
  MapScreens().RunRecruitment(&h, place.creatures, counts, otherOwner);
  for (int slot = 0; slot < dwelling::kSlots; ++slot) {
    place.available[slot] = static_cast<int16_t>(std::clamp(counts[slot], 0, 32767));
  }
}
