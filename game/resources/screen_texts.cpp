#include "game/resources/screen_texts.h"

#include "game/resources/text_resource.h"

#include <cstdio>

namespace {
constexpr ScreenText entry(int screen, int itemId, int row) {
  return ScreenText{static_cast<uint8_t>(screen), static_cast<uint16_t>(itemId), static_cast<uint16_t>(row), nullptr};
}
}  // namespace

ScreenText gScreenTexts[kScreenTextCount] = {
    // The hero screen: items 101-109, rows 1-9.
    entry(6, 101, 1), entry(6, 102, 2), entry(6, 103, 3), entry(6, 104, 4), entry(6, 105, 5),
    entry(6, 106, 6), entry(6, 107, 7), entry(6, 108, 8), entry(6, 109, 9),
    // The kingdom overview.
    entry(9, 41, 11),
    // The shipyard.
    entry(12, 1, 13), entry(12, 2, 14),
    // The thieves guild: rank headings, category labels, the lines below.
    entry(14, 800, 16), entry(14, 801, 17), entry(14, 802, 18), entry(14, 803, 19), entry(14, 804, 20),
    entry(14, 805, 21), entry(14, 806, 22), entry(14, 807, 23),
    entry(14, 604, 24), entry(14, 605, 25), entry(14, 606, 26), entry(14, 607, 27), entry(14, 608, 28),
    entry(14, 609, 29), entry(14, 610, 30), entry(14, 611, 31), entry(14, 612, 32),
    entry(14, 620, 33), entry(14, 621, 34), entry(14, 622, 35),
    // The tavern, the town gate and the blacksmith.
    entry(22, 1, 37), entry(22, 3, 38),
    entry(24, 1, 40), entry(24, 2, 41),
    entry(25, 2, 43),
};

bool LoadScreenTexts() {
  TTextResource* table = ResourceManager::GetTextResource(kScreenTextFile);
  if (!table) return false;
  if (table->GetLineCount() < kScreenTextRows) {
    std::fprintf(stderr, "Text table '%s' has %d lines; it needs %d.\n", kScreenTextFile, table->GetLineCount(),
                 kScreenTextRows);
    return false;
  }
  // The table stays in the resource cache until the end, like the other
  // text tables, so the texts stay valid.
  for (ScreenText& text : gScreenTexts) text.text = table->GetLine(text.row);
  return true;
}
