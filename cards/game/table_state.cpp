// The table's shared state.
#include "cards/game/table_state.h"

// Holds the table's one shared state and fills its window and card dimensions from a fixed list of
// seven sizes; windowSize must be set before SetSizeGlobalsFromWindowSize is called.
KVLTableState gTableState;

namespace {
constexpr KVLWindowSize kWindowSizes[] = {
    {508, 302, 38, 53, "512 x 342"},     {636, 340, 48, 68, "640 x 400"},
    {636, 400, 48, 68, "640 x 480"},     {800, 500, 56, 80, "800 x 600"},
    {1000, 625, 72, 100, "1024 x 768"},  {1210, 740, 90, 125, "1280 x 1024"},
    {1460, 850, 108, 150, "1600 x 1200"},
};
}  // namespace

bool IsValidWindowSize(int16_t size) { return size >= kSmallestWindowSize && size <= kLargestWindowSize; }

const KVLWindowSize& WindowSizeOf(int16_t size) {
  // Numbers start at 1 and the array at 0: size 4 reads index 3, 800 by 500.
  return kWindowSizes[IsValidWindowSize(size) ? size - 1 : 0];
}

void SetSizeGlobalsFromWindowSize() {
  if (!IsValidWindowSize(gTableState.windowSize)) return;
  const KVLWindowSize& size = WindowSizeOf(gTableState.windowSize);
  gTableState.windowWidth = size.width;
  gTableState.windowHeight = size.height;
  gTableState.cardWidth = size.cardWidth;
  gTableState.cardHeight = size.cardHeight;
}
