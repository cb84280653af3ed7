// Building names and descriptions.
#include "game/town/building_texts.h"

#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/town/town_record.h"

namespace {

constexpr int kTextBonusNone = 678;
constexpr int kTextBonusAmount = 679;
constexpr int kSpecialRow = 11;  // special building texts per town type

const char* orEmpty(const char* text) { return text ? text : ""; }

// Special text n of the flat table, type x 11 + entry: entries past a
// type's eleven (buildings 28 and 29) run on into the next type's row.
const char* specialName(int flat) { return gSpecialBuildingText.names[flat / kSpecialRow][flat % kSpecialRow]; }
const char* specialDescription(int flat) {
  return gSpecialBuildingText.descriptions[flat / kSpecialRow][flat % kSpecialRow];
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
  if (building == kBuildingResourceSilo) return orEmpty(specialName(townType * kSpecialRow + 10));
  if (building < kBuildingFirstDwelling) return orEmpty(specialName(townType * kSpecialRow + building - 17));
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
    text = orEmpty(specialDescription(type * kSpecialRow + 10));
  } else if (building == kBuildingBlacksmith) {
    // Each type has its own blacksmith text.
    text = orEmpty(gNeutralBuildingText.descriptions[19 + type]);
  } else {
    text = orEmpty(specialDescription(type * kSpecialRow + building - 17));
    if (withExtras && type == 1 && (building == kBuildingSpecial || building == kBuildingSpecial2)) {
      if (building == kBuildingSpecial2) text += "\n\n" + std::string(orEmpty(specialDescription(kSpecialRow)));
      text += "\n\n" + resourceBonusText(place);
    }
  }
  if (!withTitle) return text;
  return "{" + std::string(GetBuildingName(type, building)) + "}\n\n" + text;
}
