// KVLApp, the program's application object: start-up (its Init) and the
// 50 ms idle work.
#pragma once

#include "cards/framework/grv_file_spec.h"
#include "cards/framework/grv_window.h"

class KVLApp : public GRVApp {
 public:
  // Records the working folder, builds the window, runs InitStuff.
  void Init() override;
  // Only while nothing is tracked: the pointer, then the rest of the idle
  // work (gInputSeams.idle).
  void Idle() override;

  GRVFileSpec folder{GRVFileSpec::kUnset};
};

extern KVLApp* gApp;
