// The manager list: ordering, the dispatch loop and the nested runs.
#include "game/shell/manager_list.h"

#include "game/shell/idle_pump.h"
#include "game/shell/input_manager.h"
#include "game/shell/seam.h"
#include "game/shell/shell_hooks.h"
#include "game/shell/termination.h"
#include "game/shell/utilities.h"

#include <utility>
#include <vector>

// Keeps managers in a doubly linked list in priority order and passes each input record from head
// to tail until one takes it or ends the loop. RunInsteadOfCurrent and RunModal run a further
// Dispatch, the first on this list, the second on a temporary one, and relink the list afterwards.
// Dispatch keeps the member current on the manager being called, and that is the one
// RunInsteadOfCurrent replaces.
managerList* gManagerList = nullptr;

namespace {
constexpr int kAddFailed = 3;

// Ends the program with a general text entry; without the text table the
// start-up failure message stands in.
void terminateWithGeneralText(int index) {
  const char* text = CallHook(gDialogHooks.generalText, nullptr, index);
  TerminateGame(text ? text : "Initialization failed!");
}

void addOrTerminate(managerList& list, baseManager* manager, int generalTextIndex) {
  if (list.AddManager(manager, -1) != 0) terminateWithGeneralText(generalTextIndex);
}
}  // namespace

int managerList::Init() {
  // The input manager is opened but not linked into the list; Dispatch reads from it directly.
  if (!gInputManager || gInputManager->Open(-1) != 0) terminateWithGeneralText(131);
  addOrTerminate(*this, gMouseHooks.manager, 133);
  addOrTerminate(*this, gWindowHooks.manager, 134);
  return 0;
}

int managerList::AddManager(baseManager* manager, int newPriority) {
  if (!manager) return kAddFailed;
  // With -1 the manager goes last: a tail of priority 4 gives 5, an empty list gives 0.
  if (newPriority == -1) newPriority = tail ? tail->priority + 1 : 0;
  // A manager that is not closed is linked without another Open, which lets RunModal put one
  // manager in two lists.
  if (manager->state == kManagerClosed && manager->Open(newPriority) != 0) return kAddFailed;

  // Equal priorities keep their order of arrival: adding 1 to 0, 1, 3 steps back over the 3 and
  // links after the existing 1.
  baseManager* after = tail;
  while (after && after->priority > newPriority) after = after->prev;
  manager->prev = after;
  manager->next = after ? after->next : head;
  if (manager->next) {
    manager->next->prev = manager;
  } else {
    tail = manager;
  }
  if (after) {
    after->next = manager;
  } else {
    head = manager;
  }
  return 0;
}

void managerList::RemoveManager(baseManager* manager) {
  if (!manager) return;
  manager->Close();
  if (manager->prev) {
    manager->prev->next = manager->next;
  } else if (head == manager) {
    head = manager->next;
  }
  if (manager->next) {
    manager->next->prev = manager->prev;
  } else if (tail == manager) {
    tail = manager->prev;
  }
  manager->next = nullptr;
  manager->prev = nullptr;
}

void managerList::Dispatch() {
  if (!head) return;
  if (gInputManager) gInputManager->Flush();
  bool ended = false;
  while (!ended) {
    YieldToSystem();
    // With no input waiting this is a record of type 0, which still goes round the managers.
    uiEvent event = gInputManager ? gInputManager->GetEvent() : uiEvent{};
    for (current = head; current;) {
      baseManager* manager = current;
      current = manager->next;
      if (manager->state != kManagerOpen) continue;
      // Pointer motion only matters to the managers that draw hover states.
      if (event.type == kEventMouseMove && manager == gWindowHooks.manager) continue;
      // Set back from next so that RunInsteadOfCurrent, called from within Main, replaces the
      // manager now running.
      current = manager;
      int answer = manager->Main(&event);
      if (answer == kEventTaken) break;
      // Main gets the record's address, so these tests see whatever the handler wrote into it.
      if (answer == kEventAct && (event.type & kEventManagerControl)) {
        if (event.subtype == kControlEndLoop) {
          ended = true;
          break;
        }
        if (event.subtype == kControlEndLoopWithResult) {
          result = static_cast<int>(event.value);
          ended = true;
          break;
        }
        if (event.subtype == kControlRemoveManager) {
          RemoveManager(manager);
          current = nullptr;
          break;
        }
      }
      // A handler that removed itself has lost its links: the walk ends.
      current = manager->next;
    }
  }
}

void managerList::RunInsteadOfCurrent(baseManager* manager) {
  baseManager* replaced = current;
  bool adventure = replaced && replaced == gGameHooks.adventureManager;
  if (adventure) {
    // The adventure manager stays linked; Dispatch passes it over while its state is not
    // kManagerOpen.
    replaced->state = kManagerSuspended;
    CallHook(gGameHooks.suspendAdventure);
  } else {
    RemoveManager(replaced);
  }
  addOrTerminate(*this, manager, 1);
  Dispatch();
  RemoveManager(manager);
  if (adventure) {
    replaced->state = kManagerOpen;
    CallHook(gGameHooks.resumeAdventure);
  } else if (replaced) {
    // Added with -1, it comes back at the tail, whatever place it had before.
    addOrTerminate(*this, replaced, 1);
  }
  // The nested Dispatch moved current; a second call from the same handler must find the same
  // manager there.
  current = replaced;
}

int managerList::RunModal(baseManager* manager) {
  // Adding the standing managers to the temporary list rewrites their
  // links, so the main list's links are kept and put back afterwards.
  struct SavedLinks {
    baseManager* manager;
    baseManager* next;
    baseManager* prev;
  };
  std::vector<SavedLinks> saved;
  for (baseManager* m = head; m; m = m->next) saved.push_back({m, m->next, m->prev});
  std::pair<baseManager*, baseManager*> savedEnds{head, tail};

  managerList alone;
  // Joining this list first opens a closed manager with a priority above the present tail's; the
  // temporary list then only links it.
  addOrTerminate(*this, manager, 1);
  addOrTerminate(alone, gMouseHooks.manager, 1);
  addOrTerminate(alone, gWindowHooks.manager, 1);
  addOrTerminate(alone, manager, 1);
  alone.Dispatch();

  // RemoveManager would patch neighbours through links that now belong to the temporary list;
  // restoring the saved links and ends is what drops the manager from this one.
  manager->Close();
  manager->next = nullptr;
  manager->prev = nullptr;
  for (const SavedLinks& links : saved) {
    links.manager->next = links.next;
    links.manager->prev = links.prev;
  }
  head = savedEnds.first;
  tail = savedEnds.second;
  return alone.result;
}

void managerList::Shutdown() {
  MarkShuttingDown();
  CallHook(gMediaHooks.stopVideo);
  if (gMediaHooks.soundManager) gMediaHooks.soundManager->Close();
  baseManager* mouse = gMouseHooks.manager;
  baseManager* window = gWindowHooks.manager;
  for (baseManager* m = head; m;) {
    // Read first, because RemoveManager clears the links.
    baseManager* next = m->next;
    if (m != mouse && m != window) RemoveManager(m);
    m = next;
  }
  for (baseManager* standing : {window, mouse}) {
    if (standing && standing->state == kManagerOpen) RemoveManager(standing);
  }
  if (gInputManager) gInputManager->Close();
}
