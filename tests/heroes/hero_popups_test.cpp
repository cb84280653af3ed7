// The hero's artifact and primary-skill pop-ups: the requester they open,
// with its text, style, place and picture, on the kit's screen.
#include "game/heroes/hero_record.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/ui/hero_window.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/heroes/heroes_fixture.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace heroes_testing;
using testing_support::ScreenHarness;

namespace {

// What the requester showed while it was up.
struct Shown {
  // A run that finds no requester window leaves this false and the other fields at their defaults.
  bool open = false;
  std::string text;
  int y = 0;
  int pictureKind = kPictureNone;
  int pictureValue = 0;
};

class HeroPopupTest : public HeroGameTest {
 protected:
  // Runs show with the requester answered by a click once it is up (a
  // pop-up closes on it; an OK requester on its button's key).
  Shown run(const std::function<void()>& show, bool popup) {
    Shown shown;
    // The look and the answer are both queued before show runs, because show comes back after the
    // requester has been answered. The look has to be queued first: once the click or key is
    // handled, there may be no window left to read.
    screen.Then([&shown] {
      heroWindow* window = GetRequesterWindow();
      if (!window) return;
      shown.open = true;
      if (auto* text = dynamic_cast<textWidget*>(window->FindWidget(1))) shown.text = text->text;
      shown.y = window->y;
      // Without a picture widget the cast gives null and the kind stays kPictureNone, which the
      // plain artifact's case relies on.
      if (auto* picture = dynamic_cast<type_normal_dialog_frame*>(window->FindWidget(kRequesterAnswerFirstPicture))) {
        shown.pictureKind = picture->kind;
        shown.pictureValue = picture->value;
      }
    });
    if (popup) {
      screen.LeftDown(400, 300);
    } else {
      screen.Key(kKeyReturn);
      screen.KeyUp(kKeyReturn);
    }
    show();
    // A step still pending here means that show came back without taking its answer, as it would
    // if no requester had opened.
    EXPECT_EQ(screen.Pending(), 0u);
    return shown;
  }

  ScreenHarness screen;
};

TEST_F(HeroPopupTest, AScrollShowsItsSpellAndADescriptionNamingIt) {
  // The bracketed words are the slot for the spell's name: they go, brackets included, and the
  // full stop after them stays.
  gArtifactTraits[1].description = "Teaches [a spell].";
  gSpellTraits[12].name = "Wall of Light";
  hero h;
  for (bool popup : {true, false}) {
    SCOPED_TRACE(popup ? "pop-up" : "OK");
    const Shown shown = run([&] { h.ShowArtifactInfo({1, 12}, popup); }, popup);
    EXPECT_TRUE(shown.open);
    EXPECT_EQ(shown.text, "Teaches Wall of Light.");
    EXPECT_EQ(shown.pictureKind, kPictureSpell);
    EXPECT_EQ(shown.pictureValue, 12);
    EXPECT_EQ(shown.y, 28);
  }
  gArtifactTraits[30].description = "Worn on the head.";
  const Shown plain = run([&] { h.ShowArtifactInfo({30, -1}, true); }, true);
  EXPECT_EQ(plain.text, "Worn on the head.");
  EXPECT_EQ(plain.pictureKind, kPictureNone) << "no picture but a scroll's";
}

TEST_F(HeroPopupTest, APrimarySkillShowsItsDescriptionAndHeldValue) {
  struct Case {
    int skill, value, shown;
  };
  // Skills 0 and 1 are held to 0..99, skills 2 and 3 to 1..99, so a stored 0 in skill 2 shows as
  // 1.
  const Case cases[] = {{0, -4, 0}, {1, 120, 99}, {2, 0, 1}, {3, 7, 7}};
  for (const Case& c : cases) {
    hero h;
    h.primarySkills[c.skill] = static_cast<int8_t>(c.value);
    const Shown shown = run([&] { h.ShowPrimarySkillInfo(c.skill, true); }, true);
    EXPECT_EQ(shown.text, gArrayText[2 + c.skill]) << "the first block of the array texts";
    EXPECT_EQ(shown.pictureKind, kPictureAttack + c.skill);
    // The picture gets the held value plus 65536, not the stored one: 120 is held to 99 and gives
    // 65635, -4 is held to 0 and gives 65536.
    EXPECT_EQ(shown.pictureValue, c.shown + 65536) << c.skill;
  }
}

}  // namespace
