// The seer huts' texts ("seerhut.txt"), loaded once by the start-up chain
// and kept for the run: seven text slots in three variants each, and the
// 48 quest-giver texts the quest log also lists.
#pragma once

#include <string>

inline constexpr int kQuestTextSlots = 7;
inline constexpr int kQuestTextVariants = 3;
inline constexpr int kQuestGiverTextCount = 48;
// Slot s, variant v is line 5s + 1 + v; the giver texts are lines 36-83.
inline constexpr int kSeerHutTableLines = 84;

// The slots: 0 done already, 1 the artifact brought on a later visit,
// 2 reminder, 3 the artifact carried on the visit that accepts, 4 first
// offer, 5 accepted without the artifact, 6 declined.
extern const char* gQuestTexts[kQuestTextSlots][kQuestTextVariants];
extern const char* gQuestGiverTexts[kQuestGiverTextCount];

// False, naming the table on standard error, when it is missing or shorter
// than 84 lines; then nothing of it is copied.
bool LoadSeerHutTable();
// The slot's text in the variant; empty for either out of range or before
// the table loads.
std::string QuestText(int slot, int variant);
// The giver text; empty outside 0-47 or before the table loads.
std::string QuestGiverText(int index);
