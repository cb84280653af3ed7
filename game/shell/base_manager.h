// The base of every long-lived manager: input, mouse, window, sound and the
// game screens. Managers sit in a managerList and receive events there.
#pragma once

#include "game/shell/ui_event.h"

// Kinds of manager, as stored by each manager's Open.
enum : int {
  kManagerInput = 4,
  kManagerSound = 16,
  kManagerWindow = 32,
  kManagerMouse = 64,
  kManagerSwap = 256,
  kManagerCombat = 512,
  kManagerAdventure = 1024,
  kManagerTown = 2048,
};

enum ManagerState : int { kManagerClosed = 0, kManagerOpen = 1, kManagerSuspended = 2 };

// Answers of Main (and of every event handler).
inline constexpr int kEventNotTaken = 0;
inline constexpr int kEventTaken = 1;
inline constexpr int kEventAct = 2;

// Subtypes of a manager-control answer (Main answers 2 with the type's
// kEventManagerControl bit set).
inline constexpr int kControlEndLoop = 1;
inline constexpr int kControlRemoveManager = 2;
inline constexpr int kControlEndLoopWithResult = 4;

class baseManager {
 public:
  baseManager();
  virtual ~baseManager() = default;
  baseManager(const baseManager&) = delete;
  baseManager& operator=(const baseManager&) = delete;

  // 0 on success. Stores the type code, priority, name and state.
  virtual int Open(int argument) = 0;
  virtual void Close() = 0;
  // Gets the event by pointer and may rewrite it; answers 0, 1 or 2.
  virtual int Main(uiEvent* event) = 0;

  // Stores the opened manager's kind, priority and name, and marks it open.
  void MarkOpen(int typeCode, int priority, const char* name);

  baseManager* next = nullptr;
  baseManager* prev = nullptr;
  int typeCode = -1;
  int priority = -1;
  char name[32] = "Unknown";
  int state = kManagerClosed;
};
