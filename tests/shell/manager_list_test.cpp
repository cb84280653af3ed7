// The manager list: ordering, the dispatch loop's answers, the nested runs
// and shutdown, with scripted managers and the input ring as event source.
#include "game/shell/input_manager.h"
#include "game/shell/manager_list.h"
#include "tests/shell/shell_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace shell_testing;

namespace {

// A manager that logs what it receives and answers through a script.
class ScriptedManager : public baseManager {
 public:
  ScriptedManager(std::string label, std::vector<std::string>* log) : label_(std::move(label)), log_(log) {}
  int Open(int argument) override {
    if (failOpen) return 1;
    ++opens;
    MarkOpen(kManagerSwap, argument, label_.c_str());
    return 0;
  }
  void Close() override {
    ++closes;
    state = kManagerClosed;
  }
  int Main(uiEvent* event) override {
    log_->push_back(label_ + ":" + std::to_string(event->type));
    return answer ? answer(event) : kEventNotTaken;
  }

  std::function<int(uiEvent*)> answer;
  bool failOpen = false;
  int opens = 0;
  int closes = 0;

 private:
  std::string label_;
  std::vector<std::string>* log_;
};

std::vector<std::string> order(const managerList& list) {
  std::vector<std::string> names;
  for (baseManager* m = list.head; m; m = m->next) names.push_back(m->name);
  return names;
}

// Every link agrees with its neighbour, and head and tail end the chain.
void expectConsistent(const managerList& list) {
  baseManager* previous = nullptr;
  for (baseManager* m = list.head; m; m = m->next) {
    EXPECT_EQ(m->prev, previous) << m->name;
    previous = m;
  }
  EXPECT_EQ(list.tail, previous);
}

// Answers 2 with a manager-control command when it sees a key press.
std::function<int(uiEvent*)> controlOnKey(int subtype, intptr_t value = 0) {
  return [subtype, value](uiEvent* event) {
    if (event->type != kEventKeyDown) return kEventNotTaken;
    event->type |= kEventManagerControl;
    event->subtype = subtype;
    event->value = value;
    return kEventAct;
  };
}

class ManagerListTest : public WithInputManager {
 protected:
  // Queues key presses: the dispatch loop takes one per pass.
  void queueKeys(std::initializer_list<int> keys) {
    for (int key : keys) {
      SDL_Event event{};
      event.type = SDL_KEYDOWN;
      event.key.keysym.sym = key;
      gInputManager->QueueKeyEvent(event, 0);
    }
  }

  std::vector<std::string> log;
};

TEST_F(ManagerListTest, ManagersAreOrderedByPriorityBehindEqualOnes) {
  ScriptedManager a("a", &log), b("b", &log), c("c", &log), d("d", &log);
  managerList list;
  EXPECT_EQ(list.AddManager(&a, 5), 0);
  EXPECT_EQ(list.AddManager(&b, 3), 0);
  EXPECT_EQ(list.AddManager(&c, 5), 0);
  EXPECT_EQ(order(list), (std::vector<std::string>{"b", "a", "c"}));
  // -1 appends with the tail's priority + 1.
  EXPECT_EQ(list.AddManager(&d, -1), 0);
  EXPECT_EQ(d.priority, 6);
  EXPECT_EQ(order(list), (std::vector<std::string>{"b", "a", "c", "d"}));
  expectConsistent(list);

  // The first manager of an empty list at -1 gets priority 0.
  ScriptedManager first("first", &log);
  managerList empty;
  empty.AddManager(&first, -1);
  EXPECT_EQ(first.priority, 0);
}

TEST_F(ManagerListTest, AddingFailsForNullOrFailingManagersAndOpensOnlyOnce) {
  managerList list;
  EXPECT_EQ(list.AddManager(nullptr, 1), 3);
  ScriptedManager broken("broken", &log);
  broken.failOpen = true;
  EXPECT_EQ(list.AddManager(&broken, 1), 3);
  EXPECT_EQ(list.head, nullptr);

  ScriptedManager open("open", &log);
  open.Open(7);
  EXPECT_EQ(list.AddManager(&open, 2), 0);
  EXPECT_EQ(open.opens, 1);
  EXPECT_EQ(open.priority, 7);
}

TEST_F(ManagerListTest, RemovingKeepsTheChainWhole) {
  ScriptedManager a("a", &log), b("b", &log), c("c", &log);
  managerList list;
  for (ScriptedManager* m : {&a, &b, &c}) list.AddManager(m, -1);
  for (ScriptedManager* m : {&b, &a, &c}) {
    list.RemoveManager(m);
    EXPECT_EQ(m->closes, 1);
    EXPECT_EQ(m->next, nullptr);
    EXPECT_EQ(m->prev, nullptr);
    expectConsistent(list);
  }
  EXPECT_EQ(list.head, nullptr);
  list.RemoveManager(nullptr);
}

TEST_F(ManagerListTest, OnlyControlAnswersChangeTheLoop) {
  ScriptedManager first("first", &log), second("second", &log);
  managerList list;
  list.AddManager(&first, 1);
  list.AddManager(&second, 2);
  // The ring is flushed when the loop starts, so keys are fed from inside:
  // a plain 2 passes the first key on; the control answer with result 77
  // to the second ends the loop and is the list's result.
  int keys = 0;
  first.answer = [&](uiEvent* event) {
    if (event->type == kEventNone) {
      queueKeys({'k'});
      return kEventNotTaken;
    }
    if (++keys == 1) return kEventAct;
    return controlOnKey(kControlEndLoopWithResult, 77)(event);
  };
  queueKeys({'a', 'b'});
  list.Dispatch();
  EXPECT_EQ(list.result, 77);
  EXPECT_EQ(log, (std::vector<std::string>{"first:0", "second:0", "first:1", "second:1", "first:0", "second:0",
                                           "first:1"}));
}

TEST_F(ManagerListTest, DispatchRulesOfTheWalk) {
  // The ring is flushed when the loop starts, so keys are fed from inside.
  ScriptedManager feeder("feeder", &log), taker("taker", &log), window("window", &log), last("last", &log);
  gWindowHooks.manager = &window;
  managerList list;
  list.AddManager(&feeder, 0);
  list.AddManager(&taker, 1);
  list.AddManager(&window, 2);
  list.AddManager(&last, 3);

  int pass = 0;
  feeder.answer = [&](uiEvent*) {
    ++pass;
    SDL_Event event{};
    if (pass == 1) {
      event.type = SDL_MOUSEMOTION;
      gInputManager->QueueMouseEvent(event);
    } else if (pass == 2) {
      queueKeys({'t'});
    } else if (pass == 3) {
      queueKeys({'r'});
    } else if (pass == 4) {
      queueKeys({'e'});
    }
    return kEventNotTaken;
  };
  taker.answer = [&](uiEvent* event) {
    if (event->type == kEventKeyDown && event->keySymbol() == 't') return kEventTaken;
    if (event->type == kEventKeyDown && event->keySymbol() == 'r') return controlOnKey(kControlRemoveManager)(event);
    return kEventNotTaken;
  };
  last.answer = [](uiEvent* event) {
    return event->keySymbol() == 'e' ? controlOnKey(kControlEndLoop)(event) : kEventNotTaken;
  };
  list.Dispatch();

  EXPECT_EQ(log, (std::vector<std::string>{
                     "feeder:0", "taker:0", "window:0", "last:0",  // empty pass queues a motion
                     "feeder:4", "taker:4", "last:4",              // motion skips the window manager
                     "feeder:1", "taker:1",                        // 't' is taken by taker
                     "feeder:1", "taker:1",                        // 'r' removes taker, goes no further
                     "feeder:1", "window:1", "last:1",             // 'e' ends the loop
                 }));
  EXPECT_EQ(order(list), (std::vector<std::string>{"feeder", "window", "last"}));
  EXPECT_EQ(taker.closes, 1);
  EXPECT_EQ(taker.state, kManagerClosed);
}

TEST_F(ManagerListTest, ClosedAndSuspendedManagersGetNothing) {
  ScriptedManager sleeping("sleeping", &log), closed("closed", &log), active("active", &log);
  managerList list;
  list.AddManager(&sleeping, 0);
  list.AddManager(&closed, 1);
  list.AddManager(&active, 2);
  sleeping.state = kManagerSuspended;
  closed.state = kManagerClosed;
  int passes = 0;
  active.answer = [&](uiEvent* event) {
    if (++passes == 1) queueKeys({'x'});
    return controlOnKey(kControlEndLoop)(event);
  };
  list.Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"active:0", "active:1"}));
}

TEST_F(ManagerListTest, RunModalRunsTheManagerAloneAndPutsTheListBack) {
  ScriptedManager mouse("mouse", &log), window("window", &log), screen("screen", &log), modal("modal", &log);
  gMouseHooks.manager = &mouse;
  gWindowHooks.manager = &window;
  managerList list;
  list.AddManager(&mouse, -1);
  list.AddManager(&window, -1);
  list.AddManager(&screen, -1);
  std::vector<std::string> before = order(list);

  int passes = 0;
  modal.answer = [&](uiEvent* event) {
    if (++passes == 1) queueKeys({'q'});
    return controlOnKey(kControlEndLoopWithResult, 42)(event);
  };
  EXPECT_EQ(list.RunModal(&modal), 42);
  // The screen of the main list saw nothing; the modal manager was opened
  // for the run and closed afterwards.
  EXPECT_EQ(log, (std::vector<std::string>{"mouse:0", "window:0", "modal:0", "mouse:1", "window:1", "modal:1"}));
  EXPECT_EQ(modal.opens, 1);
  EXPECT_EQ(modal.closes, 1);
  EXPECT_EQ(order(list), before);
  expectConsistent(list);
}

int gSuspended = 0;
int gResumed = 0;

TEST_F(ManagerListTest, RunInsteadOfCurrentSwapsOrSuspends) {
  ScriptedManager town("town", &log), battle("battle", &log), adventure("adventure", &log);
  managerList list;
  list.AddManager(&town, 5);
  gSuspended = gResumed = 0;
  gGameHooks.adventureManager = &adventure;
  gGameHooks.suspendAdventure = [] { ++gSuspended; };
  gGameHooks.resumeAdventure = [] { ++gResumed; };

  auto runBattleFrom = [&](ScriptedManager& host) {
    int passes = 0;
    battle.answer = [&](uiEvent* event) {
      // The host is out of the list, or suspended, while the battle runs.
      EXPECT_TRUE(host.state == kManagerSuspended || host.state == kManagerClosed) << host.state;
      if (++passes == 1) queueKeys({'b'});
      return controlOnKey(kControlEndLoop)(event);
    };
    bool battleDone = false;
    host.answer = [&](uiEvent* event) {
      if (battleDone) return controlOnKey(kControlEndLoop)(event);
      list.RunInsteadOfCurrent(&battle);
      EXPECT_EQ(list.current, &host);
      battleDone = true;
      queueKeys({'h'});
      return kEventTaken;
    };
    list.Dispatch();
  };

  // An ordinary manager leaves the list while the other runs and comes
  // back afterwards.
  runBattleFrom(town);
  EXPECT_EQ(town.closes, 1);
  EXPECT_EQ(town.opens, 2);
  EXPECT_EQ(order(list), (std::vector<std::string>{"town"}));
  EXPECT_EQ(battle.closes, 1);

  // The adventure manager stays in place, suspended.
  list.RemoveManager(&town);
  list.AddManager(&adventure, 1);
  runBattleFrom(adventure);
  EXPECT_EQ(adventure.opens, 1);
  EXPECT_EQ(adventure.closes, 0);
  EXPECT_EQ(adventure.state, kManagerOpen);
  EXPECT_EQ(gSuspended, 1);
  EXPECT_EQ(gResumed, 1);
  EXPECT_EQ(order(list), (std::vector<std::string>{"adventure"}));
}

TEST_F(ManagerListTest, ShutdownClosesEveryManagerAndTheInput) {
  ScriptedManager mouse("mouse", &log), window("window", &log), screen("screen", &log), sound("sound", &log);
  gMouseHooks.manager = &mouse;
  gWindowHooks.manager = &window;
  gMediaHooks.soundManager = &sound;
  sound.Open(-1);
  managerList list;
  for (ScriptedManager* m : {&mouse, &window, &screen}) list.AddManager(m, -1);
  list.Shutdown();
  EXPECT_EQ(list.head, nullptr);
  for (ScriptedManager* m : {&mouse, &window, &screen, &sound}) EXPECT_EQ(m->closes, 1) << m->name;
  EXPECT_EQ(gInputManager->state, kManagerClosed);
}

}  // namespace
