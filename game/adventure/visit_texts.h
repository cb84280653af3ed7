// The texts the map objects speak with: the adventure event texts
// ("advevent.txt"), the artifacts' pick-up messages ("artevent.txt", one a
// line per artifact id) and the signs without a text of their own
// ("randsign.txt"). Start-up loads them in its text-table chain and keeps
// them for the run.
#pragma once

#include <string>

class TTextResource;

inline constexpr int kArtifactEventTextCount = 127;
inline constexpr int kSignTextCount = 25;

// The table itself; its entries are read by index when they are shown.
extern TTextResource* gAdventureEventTexts;
// Line i of "artevent.txt" for artifact i; line i of "randsign.txt".
extern const char* gArtifactEventTexts[kArtifactEventTextCount];
extern const char* gSignTexts[kSignTextCount];

// Each fetches its table (a second call keeps the table it holds). False,
// naming the table on standard error, when it is missing or, for the
// artifact and sign texts, shorter than 127 and 25 lines; then nothing of
// it is copied and start-up stops.
bool LoadAdventureEventTexts();
bool LoadArtifactEventTexts();
bool LoadSignTexts();

// Entry n of "advevent.txt"; empty past the table's end or before it loads.
// Entry 2 tells a hero whose backpack is full.
inline constexpr int kEventTextBackpackFull = 2;
std::string AdventureEventText(int index);
