// The morale and luck explanations of a hero with sources, on the kit's
// screen: the value's word and picture, and the hero's own lines in place
// of the default line.
#include "game/heroes/artifact_tables.h"
#include "game/heroes/hero_record.h"
#include "game/popups/morale_luck_requesters.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/ui/hero_window.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using testing_support::ScreenHarness;

namespace {

struct Shown {
  std::string text;
  int pictureKind = kPictureNone;
};

class MoraleLuckRequesterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<game>();
    gGame = world_.get();
  }
  void TearDown() override {
    gGame = nullptr;
    world_.reset();
  }

  // What the requester showed for the hero, answered with Return.
  Shown explain(void (*show)(game&, const hero&, int), const hero& subject) {
    Shown seen;
    screen.Then([&] {
      heroWindow* window = GetRequesterWindow();
      if (!window) return;
      if (auto* text = dynamic_cast<textWidget*>(window->FindWidget(1))) seen.text = text->text;
      if (auto* frame = dynamic_cast<type_normal_dialog_frame*>(window->FindWidget(kRequesterAnswerFirstPicture))) {
        seen.pictureKind = frame->kind;
      }
    });
    screen.Key(kKeyReturn);
    screen.KeyUp(kKeyReturn);
    show(*gGame, subject, kRequesterOk);
    EXPECT_EQ(screen.Pending(), 0u);
    return seen;
  }

  ScreenHarness screen;
  std::unique_ptr<game> world_;
};

TEST_F(MoraleLuckRequesterTest, TheHerosLinesAndTheLimitedValuesWord) {
  hero subject;
  subject.doll[0].id = 108;  // +3 to both
  subject.doll[1].id = 45;   // +1 to both
  subject.flags |= 1u << 12;
  subject.tempLuck = -2 - 3;
  const Shown morale = explain(ShowMoraleExplanation, subject);
  // The kit's names of the two artifacts.
  ASSERT_TRUE(LoadArtifactTraits());
  const std::string both = std::string("\n") + ArtifactName(108) + " +3\n" + ArtifactName(45) + " +1";
  EXPECT_EQ(morale.text, "Good morale" + both);
  EXPECT_EQ(morale.pictureKind, kPictureMoraleGood);
  const Shown luck = explain(ShowLuckExplanation, subject);
  EXPECT_EQ(luck.text, "Bad luck" + both + "\nA place visited -2\nOther luck -3");
  EXPECT_EQ(luck.pictureKind, kPictureLuckBad);
}

}  // namespace
