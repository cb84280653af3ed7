// The built-in hero specialties and the loader of their texts.
#include "game/heroes/hero_specialties.h"

#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace {

// One signed byte per field keeps the table compact; subjects must stay at 127 or below.
// builtInSpecialties widens them into the public records.
struct fixedSpecialty {
  int8_t kind;
  int8_t subject;
};

// {kind, subject} by hero id.
constexpr fixedSpecialty kFixedSpecialties[128] = {
    {0, 1}, {1, 2}, {1, 4}, {0, 5}, {0, 13}, {1, 6}, {1, 119}, {1, 10},  // 0-7
    {0, 27}, {3, 41}, {3, 45}, {3, 20}, {1, 8}, {0, 11}, {3, 48}, {2, 6},  // 8-15
    {0, 23}, {1, 16}, {2, 6}, {1, 22}, {0, 26}, {1, 18}, {1, 24}, {0, 2},  // 16-23
    {3, 55}, {3, 37}, {0, 24}, {0, 27}, {0, 11}, {3, 51}, {3, 16}, {1, 20},  // 24-31
    {1, 30}, {1, 36}, {1, 32}, {0, 23}, {1, 119}, {1, 38}, {2, 1}, {1, 36},  // 32-39
    {3, 60}, {0, 8}, {0, 11}, {3, 51}, {1, 34}, {3, 19}, {3, 53}, {2, 6},  // 40-47
    {1, 46}, {1, 52}, {1, 48}, {1, 42}, {2, 6}, {1, 44}, {1, 119}, {1, 50},  // 48-55
    {0, 24}, {3, 22}, {0, 8}, {3, 45}, {2, 3}, {3, 43}, {0, 25}, {3, 21},  // 56-63
    {1, 58}, {1, 62}, {1, 64}, {1, 60}, {1, 66}, {0, 12}, {2, 6}, {1, 56},  // 64-71
    {3, 24}, {3, 23}, {0, 25}, {0, 11}, {3, 39}, {3, 46}, {0, 12}, {2, 6},  // 72-79
    {1, 72}, {1, 119}, {1, 78}, {1, 74}, {2, 6}, {0, 2}, {1, 80}, {1, 70},  // 80-87
    {3, 38}, {0, 8}, {0, 25}, {3, 38}, {0, 11}, {3, 23}, {2, 4}, {3, 46},  // 88-95
    {1, 94}, {1, 119}, {1, 88}, {1, 92}, {1, 84}, {1, 90}, {0, 22}, {1, 86},  // 96-103
    {0, 25}, {1, 90}, {0, 2}, {3, 53}, {3, 44}, {0, 22}, {0, 11}, {2, 5},  // 104-111
    {1, 106}, {1, 98}, {1, 100}, {0, 23}, {1, 102}, {1, 104}, {1, 119}, {1, 108},  // 112-119
    {3, 45}, {0, 8}, {0, 5}, {0, 27}, {3, 46}, {0, 25}, {0, 24}, {0, 11},  // 120-127
};

// Runs at compile time, so kinds and subjects are valid before any text is loaded; the texts stay
// empty strings until LoadHeroSpecialties fills them.
constexpr std::array<heroSpecialty, 128> builtInSpecialties() {
  std::array<heroSpecialty, 128> table{};
  for (size_t id = 0; id < table.size(); ++id) {
    table[id].kind = kFixedSpecialties[id].kind;
    table[id].subject = kFixedSpecialties[id].subject;
  }
  return table;
}

// The loader's own copies of the texts, kept for the run.
std::string gSpecialtyTexts[128][3];

}  // namespace

constinit std::array<heroSpecialty, 128> gHeroSpecialties = builtInSpecialties();

// A missing or short sheet returns before anything is changed. A successful load replaces only the
// texts, never kind or subject.
bool LoadHeroSpecialties() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("HeroSpec.txt", kHeroSpecialtyRows);
  if (!sheet) return false;
  for (int id = 0; id < 128; ++id) {
    for (int cell = 0; cell < 3; ++cell) {
      gSpecialtyTexts[id][cell] = sheet->GetCell(id + 2, cell);
      // The pointer is taken after the assignment, since assigning to a string may move its
      // characters and leave an earlier pointer stale. These strings outlive the sheet, which is
      // released below.
      gHeroSpecialties[static_cast<size_t>(id)].specialtyText[cell] = gSpecialtyTexts[id][cell].c_str();
    }
  }
  ResourceManager::Release(sheet);
  return true;
}

const heroSpecialty* GetHeroSpecialty(int heroId) {
  if (heroId < 0 || heroId >= 128) return nullptr;
  return &gHeroSpecialties[static_cast<size_t>(heroId)];
}

int CreatureSpecialtyBonus(int n, int base) {
  // The product is formed in 64 bits because two large ints could overflow 32.
  const int64_t product = int64_t{n} * base;
  if (product <= 0) return 0;
  // Adding 19 before dividing rounds up: n = 3 and base = 10 give 30, and 49 / 20 = 2, where the
  // exact value is 1.5. The result is capped at INT32_MAX.
  return static_cast<int>(std::min<int64_t>((product + 19) / 20, INT32_MAX));
}
