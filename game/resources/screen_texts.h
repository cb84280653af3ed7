// Screen texts: captions of a few screens' widgets that come from the text
// table "jktext.txt" instead of the pictures. Each entry names a screen, an
// item id on it and a row of the table; a screen applies its entries right
// after it is built (ApplyScreenTexts, game/ui/hero_window.h).
#pragma once

#include <cstdint>

// Screen codes of the screens that apply their texts.
enum : int {
  kScreenTextsHero = 6,
  kScreenTextsKingdomOverview = 9,
  kScreenTextsShipyard = 12,
  kScreenTextsUnused = 14,  // applied by the thieves guild alone
  kScreenTextsTavern = 22,
  kScreenTextsTownGate = 24,
  kScreenTextsBlacksmith = 25,
};

struct ScreenText {
  uint8_t screen;
  uint16_t itemId;
  uint16_t row;  // row of "jktext.txt"
  const char* text;  // null until loaded
};

inline constexpr int kScreenTextCount = 37;
inline constexpr const char* kScreenTextFile = "jktext.txt";
// The rows the table must have (the last one used is 43).
inline constexpr int kScreenTextRows = 44;
extern ScreenText gScreenTexts[kScreenTextCount];

// Fills the texts from "jktext.txt"; false when the table is missing or
// too short.
bool LoadScreenTexts();
