// The registry of pollable objects: a set ordered by address under its own
// lock, and the recursive registry lock that a walk holds throughout. Both
// locks are made once and never destroyed, so the timer thread can never
// meet a destroyed lock, even while the program ends.
#include "game/net/sk_linx.h"

#include <atomic>
#include <functional>
#include <set>

namespace {
struct Registry {
  std::recursive_mutex registryLock;
  std::mutex setLock;
  std::set<skLinx*, std::less<>> objects;
  std::atomic<int32_t> nextId{1};
  std::atomic<int> count{0};
};

Registry& registry() {
  static Registry* instance = new Registry;
  return *instance;
}
}  // namespace

skLinx::~skLinx() { Unregister(); }

std::recursive_mutex& skLinx::RegistryLock() { return registry().registryLock; }

int skLinx::RegisteredCount() { return registry().count.load(); }

void skLinx::Register(const char* className) {
  Registry& r = registry();
  if (registered_) return;
  id_ = r.nextId.fetch_add(1);
  className_ = className;
  std::lock_guard<std::mutex> guard(r.setLock);
  r.objects.insert(this);
  registered_ = true;
  r.count.fetch_add(1);
}

void skLinx::Unregister() {
  Registry& r = registry();
  // Taken first so that an object deleted on the main thread never leaves
  // while the timer thread is polling it.
  std::lock_guard<std::recursive_mutex> walk(r.registryLock);
  std::lock_guard<std::mutex> guard(r.setLock);
  if (!registered_) return;
  r.objects.erase(this);
  registered_ = false;
  r.count.fetch_sub(1);
}

skLinx* skLinx::FindById(int32_t id) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.setLock);
  for (skLinx* object : r.objects) {
    if (object->id_ == id) return object;
  }
  return nullptr;
}

void skLinx::PollAll() {
  Registry& r = registry();
  if (r.count.load() == 0) return;
  std::lock_guard<std::recursive_mutex> walk(r.registryLock);
  std::unique_lock<std::mutex> set(r.setLock);
  auto next = r.objects.begin();
  while (next != r.objects.end()) {
    skLinx* object = *next;
    set.unlock();
    object->Poll();
    set.lock();
    // The object may be gone: only its address is used to find the next.
    next = r.objects.upper_bound(object);
  }
}
