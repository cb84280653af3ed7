// The army-size words: array text lines 169-195, three forms per band.
#include "game/heroes/army_size_text.h"

#include "game/resources/text_tables.h"

namespace {
// Sorts a creature count into a band by counting the floors it reaches, then picks that band's
// wording from the array texts.
constexpr int kFirstArmySizeLine = 169;
constexpr int kArmySizeForms = 3;
constexpr int kBandFloors[] = {5, 10, 20, 50, 100, 250, 500, 1000};
}  // namespace

int ArmySizeBand(int count) {
  int band = 0;
  for (int floor : kBandFloors) {
    if (count >= floor) ++band;
  }
  return band;
}

const char* GetArmySizeText(int count, int form) {
  if (form < 0 || form >= kArmySizeForms) form = 0;
  const char* text = gArrayText[kFirstArmySizeLine + ArmySizeBand(count) * kArmySizeForms + form];
  return text ? text : "";
}
