// The ordered list of open managers and its dispatch loop. There is no single
// main loop: each screen runs Dispatch on the list, nesting by running a
// manager in place of the current one or alone on a temporary list.
#pragma once

#include "game/shell/base_manager.h"

class managerList {
 public:
  managerList() = default;
  managerList(const managerList&) = delete;
  managerList& operator=(const managerList&) = delete;

  // Opens the input manager and adds the mouse and window managers; a
  // failure of any ends the program. Returns 0.
  int Init();
  // Opens a closed manager with the priority and links it in ascending
  // priority order, behind managers of equal priority. Priority -1 appends
  // (the tail's priority + 1). 0 on success; 3 for a null manager or a
  // failing Open.
  int AddManager(baseManager* manager, int priority);
  // Closes the manager and unlinks it; null does nothing.
  void RemoveManager(baseManager* manager);
  // Hands every event to the open managers in order until one ends the loop.
  void Dispatch();
  // Runs the manager in place of the one whose Main is running, then puts
  // that one back. The adventure manager is only suspended meanwhile.
  void RunInsteadOfCurrent(baseManager* manager);
  // Runs the manager alone with the mouse and window managers; returns the
  // result it ended the loop with (control answer 4), else 0.
  int RunModal(baseManager* manager);
  // Closes every manager at the end of the program.
  void Shutdown();

  baseManager* head = nullptr;
  baseManager* tail = nullptr;
  // The manager whose Main is running, or null.
  baseManager* current = nullptr;
  int result = 0;
};

extern managerList* gManagerList;
