// busyPointerGuard: the busy mouse pointer for as long as the guard lives.
// With its flag it uses the wait pointer (which also services the music);
// without, it switches the current pointer set's frames 1 and 0.
#pragma once

class busyPointerGuard {
 public:
  explicit busyPointerGuard(bool waitPointer);
  ~busyPointerGuard();
  busyPointerGuard(const busyPointerGuard&) = delete;
  busyPointerGuard& operator=(const busyPointerGuard&) = delete;

  // The flag decides how the pointer goes back.
  bool GetFlag() const { return waitPointer_; }
  void SetFlag(bool waitPointer) { waitPointer_ = waitPointer; }

 private:
  bool waitPointer_;
};
