// The one way the town screen opens the windows of its buildings and of
// the armies and heroes it shows: the tavern, the special buildings,
// recruiting, the creature views. Each opens on the town manager's
// current town and runs modally. The windows install their own
// (SetTownWindows); until then a building answers that it has no window
// and the town screen shows the building's description instead, and the
// rest opens nothing.
#pragma once

struct armyGroup;
struct hero;
struct town;

class townWindows {
 public:
  townWindows() = default;
  virtual ~townWindows() = default;
  townWindows(const townWindows&) = delete;
  townWindows& operator=(const townWindows&) = delete;

  // --- The buildings' windows: false when there is none ---

  // Building 5 (and 22 in the first type).
  virtual bool Tavern(town& shown) {
    (void)shown;
    return false;
  }
};

// The town screen's windows.
townWindows& TownWindows();
// Makes windows the ones the town screen opens; null puts back this
// class's own answers.
void SetTownWindows(townWindows* windows);

// Set by the castle and tavern windows while they are open: a creature
// viewed from the army rows then cannot be dismissed.
extern int gTownDialogOpen;
