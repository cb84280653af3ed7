// The base of the recorded adventure events (kinds 1-11) that the game
// object keeps in order, so that other players can replay a turn. The
// kinds themselves belong to the adventure objects subsystem.
#pragma once

#include <cstdint>

class type_event_record {
 public:
  virtual ~type_event_record() = default;
  // 1-11.
  virtual uint8_t Kind() const = 0;
};
