// The chat commands' letter substitution.
#include "game/state/chat_codes.h"

#include <cctype>

namespace {

// Indexed by the letter's distance from 'a'; case is lost, so "Ab1" becomes "jf1".
constexpr char kSubstitution[] = "jfwihyotzsnxpqagvldrcbumek";
constexpr int kEncodedLimit = 199;

}  // namespace

std::string EncodeChatCommand(const std::string& text) {
  std::string encoded;
  for (char c : text) {
    if (static_cast<int>(encoded.size()) >= kEncodedLimit) break;
    const unsigned char u = static_cast<unsigned char>(c);
    const int lower = std::tolower(u);
    // The range test keeps letters of other locales from indexing past the 26 entries.
    encoded += std::isalpha(u) && lower >= 'a' && lower <= 'z' ? kSubstitution[lower - 'a'] : c;
  }
  return encoded;
}
