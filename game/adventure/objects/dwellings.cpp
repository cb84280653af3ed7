// Recruiting on the map: a dwelling's creatures (its level-0 creatures
// join its owner for free) and a pool of one creature type.
#include "game/adventure/objects/dwellings.h"

#include "game/adventure/object_phrases.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/popups/recruit_window.h"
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
    const int32_t types[recruitUnit::kSlots] = {creatureType, -1, -1, -1};
    int16_t pool = static_cast<int16_t>(std::clamp<int32_t>(*count, 0, 32767));
    int16_t* const pools[recruitUnit::kSlots] = {&pool, nullptr, nullptr, nullptr};
    RunRecruitment(new recruitUnit(&h.army, false, types, pools));
    *count = pool;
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
  int16_t* pools[recruitUnit::kSlots];
  for (int slot = 0; slot < recruitUnit::kSlots; ++slot) pools[slot] = &place.available[slot];
  auto* unit = new recruitUnit(&h.army, false, place.creatures, pools);
  unit->viewOnly = place.owner >= 0 && place.owner < kPlayerCount && place.owner != gCurrentPlayerIndex;
  RunRecruitment(unit);
}
