// The morale and luck explanations: the value's word from the array
// text's morale or luck block in the block's heading pattern, the hero's
// own list of modifiers (or the block's default line), and the value's
// picture.
#include "game/popups/morale_luck_requesters.h"

#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/ui/requester.h"

#include <string>

namespace {

constexpr int kRequesterY = 28;

// Where a block's lines lie in the array text, and its pictures.
struct explanationBlock {
  int goodLine;  // then neutral and bad
  int headingLine;
  int defaultLine;
  int goodPicture;  // then neutral and bad
};
constexpr explanationBlock kMoraleBlock = {84, 87, 107, kPictureMoraleGood};
constexpr explanationBlock kLuckBlock = {59, 62, 77, kPictureLuckGood};

void showExplanation(const explanationBlock& block, int value, const std::string& modifiers, int style) {
  // 0 good, 1 neutral, 2 bad.
  const int standing = value > 0 ? 0 : (value == 0 ? 1 : 2);
  std::string text = FormatString(ArrayTextOrEmpty(block.headingLine).c_str(), ArrayTextOrEmpty(block.goodLine + standing));
  text += modifiers.empty() ? ArrayTextOrEmpty(block.defaultLine) : modifiers;
  ShowRequester(text.c_str(), style, -1, kRequesterY, block.goodPicture + standing, 0);
}

}  // namespace

void ShowMoraleExplanation(game&, const hero& subject, int style) {
  showExplanation(kMoraleBlock, subject.GetMorale(nullptr, false, true), subject.GetMoraleText(), style);
}

void ShowLuckExplanation(game&, const hero& subject, int style) {
  showExplanation(kLuckBlock, subject.GetLuck(nullptr, false, true), subject.GetLuckText(), style);
}
