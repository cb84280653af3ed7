// State shared by the configuration, path and signal parts of the library.
#pragma once

#include <string>

namespace zanthe_detail {

#if defined(ZANTHE_VARIANT_KVL)
inline constexpr const char* kBuildDate = "Nov  4 1999";
inline constexpr bool kIsKvl = true;
#else
inline constexpr const char* kBuildDate = "Nov 11 1999";
inline constexpr bool kIsKvl = false;
#endif

// Where fatal reports ask users to write.
inline constexpr const char* kSupportAddress = "support@zanthe-porting.example";

// Whether the program's banner leaves its last line open (KVL's does), so
// that whatever the library prints next starts on a line of its own.
bool bannerLeavesLineOpen();

std::string& gameName();
void resetConfig();
void resetPaths();

}  // namespace zanthe_detail
