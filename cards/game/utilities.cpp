// Seeds, winnable deals, free record ids, strings and small helpers.
#include "cards/game/application.h"
#include "cards/game/utilities.h"

#include "cards/framework/grv_services.h"
#include "cards/framework/grv_text_resources.h"

#include <algorithm>
#include <cstdlib>

// Holds the preferences key file and the lists of winnable deal seeds, and picks deal seeds, sound
// ids and unused record ids with the random generator. Each list carries its own length in element
// 0, so the functions that read or grow a list ask WinnableCount for the length that its storage
// really covers. A game choice outside the table is treated as having no list. The rest are small
// text, arithmetic and layout helpers that share no state with the lists.
GRVKeyFile gDatabaseFile;
std::array<WinnableList, kNumberOfGameChoices> gWinnableGames;

namespace {
constexpr int16_t kUsefulStrings = 800;
constexpr int32_t kRecordIds = 32767;  // ids 0..32766

const WinnableList* listOf(int16_t choice) {
  if (choice < 0 || choice >= kNumberOfGameChoices) return nullptr;
  return &gWinnableGames[static_cast<size_t>(choice)];
}
}  // namespace

// The stored count is limited by the elements present: a list of {5, 11, 22} claims five seeds but
// counts as 2.
int32_t WinnableCount(const WinnableList& list) {
  if (list.empty()) return 0;
  return std::clamp<int32_t>(list[0], 0, static_cast<int32_t>(list.size()) - 1);
}

int32_t GetGoodRandSeed() {
  const WinnableList* list = listOf(gTableState.gameChoice);
  const uint16_t count = list ? static_cast<uint16_t>(WinnableCount(*list)) : 0;
  int32_t seed;
  if (count == 0) {
    VDebugStr("Sorry no (definitely) winnable games available.");
    seed = static_cast<int32_t>(GetRandSeed());
  } else {
    SetRandSeed(GetRandSeed() + GetFrameCounter());
    // Element 0 is the count, so the draw is shifted by one: with 3 seeds, 0..2 becomes index
    // 1..3.
    seed = (*list)[GetRandom(count) + 1u];
  }
  VDebugStr("Random seed is %d", seed);
  return seed;
}

bool SeedNotThere(int16_t choice, int32_t seed) {
  const WinnableList* list = listOf(choice);
  // This must come before begin() + 1, which would point past the end of an empty vector.
  if (!list || list->empty()) return true;
  const auto seeds = list->begin() + 1;
  const auto end = seeds + WinnableCount(*list);
  return std::find(seeds, end, seed) == end;
}

void AppendRandSeed(int32_t seed) {
  Application().SavePrefsData();
  if (gTableState.gameChoice < 0 || gTableState.gameChoice >= kNumberOfGameChoices) return;
  WinnableList& list = gWinnableGames[static_cast<size_t>(gTableState.gameChoice)];
  const int32_t count = WinnableCount(list);
  if (count + 1 > kMaxWinnableSeeds) {
    VDebugStr("There are already > 300 random seeds. Seed not appended. howMany = %d", count + 1);
    return;
  }
  // The list is rebuilt from the counted seeds alone, so anything stored beyond the count is
  // dropped and the new seed lands directly at index count + 1.
  WinnableList grown{0};
  if (!list.empty()) grown.assign(list.begin(), list.begin() + 1 + count);
  grown.push_back(seed);
  grown[0] = count + 1;
  list = std::move(grown);
}

void FreshenUpTheOlRandomSeed() { SetRandSeed(GetFrameCounter() & 0xFFFF); }

int16_t GetRandomSoundID(int16_t first, int16_t count) {
  FreshenUpTheOlRandomSeed();
  // A negative count is raised to 0 first, since the cast would turn -1 into 65535.
  return static_cast<int16_t>(first + GetRandom(static_cast<uint16_t>(std::max<int16_t>(count, 0))));
}

// The id is found but not reserved, so a second call before a record is stored under it may return
// the same one.
int16_t FindUnusedKey(int32_t type) {
  // Random tries first, as ids are usually sparse; then every id in turn,
  // so that a full file ends the search instead of looping for ever.
  for (int32_t attempt = 0; attempt < kRecordIds; ++attempt) {
    auto id = static_cast<int16_t>(GetRandom(kRecordIds));
    if (gDatabaseFile.Exists(type, id) == kKeyFileNotFound) return id;
  }
  for (int32_t id = 0; id < kRecordIds; ++id) {
    if (gDatabaseFile.Exists(type, static_cast<int16_t>(id)) == kKeyFileNotFound) return static_cast<int16_t>(id);
  }
  return -1;
}

bool GetUsefulString(int16_t n, const char** text) {
  return GetStringResource(static_cast<int16_t>(kUsefulStrings + n), text);
}

const char* StringOrEmpty(int16_t id) {
  const char* found = nullptr;
  return GetStringResource(id, &found) ? found : "";
}

bool GetMyString(int16_t id, std::string& text) {
  const char* found = nullptr;
  if (!GetStringResource(id, &found)) {
    VDebugStr("Couldn't read in string resource %d", id);
    text.clear();
    return false;
  }
  text = found;
  return true;
}

// Negating as unsigned avoids signed overflow; the lowest int32_t value comes back unchanged.
int32_t MyAbs(int32_t n) { return n < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(n)) : n; }

double MyFloatAbs(float x) { return x < 0 ? -static_cast<double>(x) : static_cast<double>(x); }

bool MyEqualRect(const GRVRect& a, const GRVRect& b) { return a == b; }

void MyDelay(uint32_t ms) {
  const uint32_t until = GetFrameCounter() + ms;
  while (GetFrameCounter() < until) {
  }
}

int32_t PowersOfTwo(int16_t n) {
  if (n < 1) return 1;
  // The shift stops at 30 because 2^31 does not fit an int32_t: 5 gives 32, and 40 gives 2^30.
  return int32_t{1} << std::min<int16_t>(n, 30);
}

int16_t GetColumnSpacing() {
  switch (gTableState.windowSize) {
    case 1: return 14;
    case 2: return 16;
    case 3: return 16;
    case 4: return 18;
    case 5: return 23;
    case 6: return 26;
    default: return 33;
  }
}
