// skLinx: the root of every object the network timer polls (tasks, links,
// listeners) and the registry that holds them.
//
// Threads: skLinx::PollAll runs on the 30 ms timer thread and holds the
// registry lock for its whole walk; code on the main thread that touches
// the network library takes the same lock (RegistryLock), so the two never
// meet inside one object. The lock is recursive, so code that already runs
// inside the walk (event callbacks) may call anything that takes it again.
// The lock lives for the whole run.
#pragma once

#include <cstdint>
#include <mutex>

class skLinx {
 public:
  skLinx(const skLinx&) = delete;
  skLinx& operator=(const skLinx&) = delete;

  // Leaving the registry waits for a walk running on another thread, so
  // subclasses leave it first thing in their own destructors.
  virtual ~skLinx();

  int32_t GetId() const { return id_; }
  const char* GetClassName() const { return className_; }
  virtual void Poll() = 0;

  // The registered object with that id, or null.
  static skLinx* FindById(int32_t id);
  // Polls every registered object once, in the registry's order. An object
  // may close or delete any object (itself included) from inside its poll:
  // the walk goes on with the next object by address, never touching one
  // that has left the registry.
  static void PollAll();
  static std::recursive_mutex& RegistryLock();
  static int RegisteredCount();

 protected:
  skLinx() = default;

  // Gives the object the next id and enters it into the registry.
  void Register(const char* className);
  void Unregister();

 private:
  int32_t id_ = 0;
  const char* className_ = "";
  bool registered_ = false;
};
