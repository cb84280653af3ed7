// The condition texts of the selection window and the scenario list.
#include "game/menus/condition_texts.h"

#include "game/resources/text_tables.h"
#include "game/state/scenario_records.h"

#include <iterator>

namespace {

constexpr int kTextOr = 5;

const char* orEmpty(const char* text) { return text ? text : ""; }

// Index into a table whose entry 0 is the standard condition: kind + 1,
// 0 for none and for kinds outside the table.
template <size_t N>
const char* kindText(const char* const (&table)[N], uint8_t kind) {
  const size_t index = kind < N - 1 ? kind + 1u : 0u;
  return orEmpty(table[index]);
}

}  // namespace

std::string FormatVictoryText(const victoryCondition& condition) {
  const char* text = kindText(gVictoryTexts, condition.kind);
  const bool some = condition.kind < std::size(gVictoryTexts) - 1;
  if (!some || !condition.allowNormalVictory) return text;
  return std::string(text) + " " + GeneralTextOrEmpty(kTextOr) + " " + orEmpty(gVictoryTexts[0]);
}

std::string FormatLossText(const lossCondition& condition) { return kindText(gLossTexts, condition.kind); }
