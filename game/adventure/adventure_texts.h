// The adventure map's own text tables, read at start-up: the dwellings'
// names ("crgen1.txt" and "crgen4.txt") and the notes on kinds of objects
// a player has visited ("xtrainfo.txt").
#pragma once

inline constexpr int kOneCreatureDwellingTexts = 59;
inline constexpr int kFourCreatureDwellingTexts = 2;
inline constexpr int kCreatureGeneratorTexts = kOneCreatureDwellingTexts + kFourCreatureDwellingTexts;
inline constexpr int kXtraInfoTexts = 28;

// Lines 0-58 of "crgen1.txt", then lines 0-1 of "crgen4.txt": a dwelling
// of kind 17 by its value, of kind 20 at 59 + its value.
extern const char* gCreatureGeneratorTexts[kCreatureGeneratorTexts];
// Lines 0-27 of "xtrainfo.txt", by kind slot.
extern const char* gXtraInfoTexts[kXtraInfoTexts];

// False (start-up stops) when a table is missing or too short.
bool LoadCreatureGeneratorTables();
bool LoadXtraInfoTable();

// The text at the index, empty outside the table or before it is loaded.
const char* CreatureGeneratorText(int index);
const char* XtraInfoText(int index);
