// The status line's looks drawn by the program's own combat window.
#include "tests/startup/combat_status_line.h"

#include "game/combat/combat_manager.h"
#include "game/combat/combat_window.h"
#include "game/resources/text_tables.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

namespace testing_support {

namespace {

// Keeps the top 5, 6 and 5 bits of red, green and blue, so 0xFF8040 becomes 0xFC08; the low bits
// are dropped so that a window's 8-bit pixels can equal the 16-bit ones captured here.
uint16_t to565(uint32_t p) {
  const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

}  // namespace

std::vector<statusArea> drawnStatusLines(const std::vector<std::string>& lines) {
  ScreenHarness screen;
  for (const TextTableInfo& table : kTextTableFiles) table.load();
  combatManager battle;
  gCombatManager = &battle;
  battle.windowReady = 1;
  std::vector<statusArea> areas;
  {
    TCombatWindow window(battle, false);
    gWindowManager->AddWindow(&window, -1, false);
    battle.combatWindow = &window;
    const bitmapBackedTextWidget* status = window.panel->statusWidget;
    const statusArea empty = {status->ScreenX(), status->ScreenY(), status->width, status->height, {}};
    // Sets the text and reads the widget's rectangle from the back buffer, row by row from the
    // top, so row y starts at y * width.
    auto capture = [&](const std::string& text) {
      window.panel->SetStatusText(text.c_str());
      std::vector<uint16_t> pixels;
      for (int y = 0; y < empty.height; ++y) {
        for (int x = 0; x < empty.width; ++x) pixels.push_back(screen.BackPixel(empty.x + x, empty.y + y));
      }
      return pixels;
    };
    const std::string other = "Another line of the log.";
    // The baseline has the filler line in both places; a row that differs from it later owes that
    // to the line under test.
    const std::vector<uint16_t> plain = capture(other + "\n" + other);
    for (const std::string& line : lines) {
      statusArea area = empty;
      const std::string alone = line, above = line + "\n" + other, below = other + "\n" + line;
      for (const std::string& text : {alone, above, below}) {
        const std::vector<uint16_t> with = capture(text);
        statusLook look;
        for (int y = 0; y < area.height; ++y) {
          const auto row = [&](const std::vector<uint16_t>& p) {
            return std::vector<uint16_t>(p.begin() + y * area.width, p.begin() + (y + 1) * area.width);
          };
          // Alone, every row; with another line, the rows this line changes.
          if (text != alone && row(with) == row(plain)) continue;
          // rows and pixels grow together: the i-th kept row's pixels start at i * width, whatever
          // its y.
          look.rows.push_back(y);
          const std::vector<uint16_t> r = row(with);
          look.pixels.insert(look.pixels.end(), r.begin(), r.end());
        }
        area.looks.push_back(std::move(look));
      }
      areas.push_back(std::move(area));
    }
    battle.combatWindow = nullptr;
    gWindowManager->RemoveWindow(&window);
  }
  gCombatManager = nullptr;
  return areas;
}

bool showsStatusLine(const std::vector<uint32_t>& seen, const statusArea& area) {
  if (seen.size() != static_cast<size_t>(area.width) * area.height) return false;
  for (const statusLook& look : area.looks) {
    // A look without rows, as when the line equals the filler, would leave same true and match any
    // screen.
    if (look.rows.empty()) continue;
    bool same = true;
    for (size_t i = 0; i < look.rows.size() && same; ++i) {
      for (int x = 0; x < area.width && same; ++x) {
        // With rows {16, 17}, i = 1 compares row 17 of the screen with the second stored row.
        same = to565(seen[static_cast<size_t>(look.rows[i]) * area.width + x]) == look.pixels[i * area.width + x];
      }
    }
    if (same) return true;
  }
  return false;
}

}  // namespace testing_support
