// Seams into the parts of the application that are not built yet: the
// statistics dialogs. The statistics call them here; when a part arrives
// it fills its hooks, and then direct calls replace them and its seam
// goes. Until then each hook does nothing.
#pragma once

#include <cstdint>

// The statistics dialogs.
struct KVLDialogSeams {
  void (*showStatisticsDialog)(int16_t mode) = [](int16_t) {};  // ShowStatisticsDialog
  void (*viewChallengeStatistics)() = [] {};
};
extern KVLDialogSeams gDialogSeams;
