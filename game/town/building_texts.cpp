// Building names and descriptions.
#include "game/town/building_texts.h"

#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/town/town_record.h"

#include <algorithm>

namespace {

constexpr int kTextBonusNone = 678;
constexpr int kTextBonusAmount = 679;

const char* orEmpty(const char* text) { return text ? text : ""; }

constexpr int kSiloEntry = 10;  // the row's last entry: building 15's

// The entry of a type's row that names building 15 or 17-29: 17-26 take
// entries 0-9, and the hall companions 27-29, which the row has no entries
// of their own for, share the last one with building 15, so that no
// building reads the next type's row.
int specialEntry(int building) {
  return building == kBuildingResourceSilo ? kSiloEntry : std::min(building - kBuildingSpecial, kSiloEntry);
}
const char* specialName(int townType, int building) {
  return gSpecialBuildingText.names[townType][specialEntry(building)];
}
const char* specialDescription(int townType, int building) {
  return gSpecialBuildingText.descriptions[townType][specialEntry(building)];
}

bool isBuilding(int townType, int building) {
  return townType >= 0 && townType < kTownTypes && building >= 0 && building < kBuildingCount;
}

std::string generalText(int index) { return orEmpty(GetGeneralText(index)); }

// What a type-1 town's resource building yields this week.
std::string resourceBonusText(const town& place) {
  if (place.bonusResourceAmount == 0) return generalText(kTextBonusNone);
  const int kind = place.bonusResourceKind;
  const char* resource = kind >= 0 && kind < kResourceCount ? orEmpty(gResourceNames[kind]) : "";
  return FormatString(orEmpty(GetGeneralText(kTextBonusAmount)), static_cast<int>(place.bonusResourceAmount),
                      resource);
}

}  // namespace

const char* GetBuildingName(int townType, int building) {
  if (!isBuilding(townType, building)) return nullptr;
  if (building <= kBuildingBlacksmith && building != kBuildingResourceSilo) {
    return orEmpty(gNeutralBuildingText.names[building]);
  }
  if (building < kBuildingFirstDwelling) return orEmpty(specialName(townType, building));
  return orEmpty(gDwellingText.names[townType][building - kBuildingFirstDwelling]);
}

std::string GetBuildingDescription(const town& place, int building, bool withTitle, bool withExtras) {
  const int type = place.type;
  if (!isBuilding(type, building)) return "";
  if (building >= kBuildingFirstDwelling) return orEmpty(gDwellingText.descriptions[type][building - 30]);

  std::string text;
  if (building <= 14) {
    text = orEmpty(gNeutralBuildingText.descriptions[building]);
  } else if (building == kBuildingResourceSilo) {
    text = orEmpty(specialDescription(type, building));
  } else if (building == kBuildingBlacksmith) {
    // Each type has its own blacksmith text.
    text = orEmpty(gNeutralBuildingText.descriptions[19 + type]);
  } else {
    text = orEmpty(specialDescription(type, building));
    if (withExtras && type == 1 && (building == kBuildingSpecial || building == kBuildingSpecial2)) {
      if (building == kBuildingSpecial2) text += "\n\n" + std::string(orEmpty(specialDescription(1, kBuildingSpecial)));
      text += "\n\n" + resourceBonusText(place);
    }
  }
  if (!withTitle) return text;
  return "{" + std::string(GetBuildingName(type, building)) + "}\n\n" + text;
}
