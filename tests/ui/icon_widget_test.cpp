// Icon widgets: which styles draw and where, frames that wrap, the mouse
// and the commands, player colours, and the idle animation's groups and
// transitions.
#include "game/ui/icon_widget.h"

#include "game/resources/bitmap16.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/shell/random.h"
#include "game/ui/hero_window.h"
#include "tests/support/screen_harness.h"
#include "tests/ui/player_colours.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <vector>

using testing_support::ScreenHarness;

namespace {

constexpr int kId = 11;
constexpr int kWindowX = 50, kWindowY = 40;
constexpr const char* kCreature = "cplace01.def";  // 96 x 96, 22 groups of 3 frames
constexpr uint16_t kBackground = 0x0841;

class IconTest : public ::testing::Test {
 protected:
  ScreenHarness screen;
  heroWindow window{kWindowX, kWindowY, 700, 500, 0};

  // The window is marked open by hand and is not passed to the window manager; the tests attach
  // icons to it and call Draw or HandleMessage on them directly.
  void SetUp() override { window.open = 1; }
  // The caller owns the icon; AttachTo only ties it to the window, whose origin its position is
  // relative to. Group comes before frame here, while the iconWidget constructor takes frame
  // first, so the two change places in the call.
  std::unique_ptr<iconWidget> Make(int x, int y, int width, int height, const char* sprite, int style, int group = 0,
                                   int frame = 0, bool mirror = false) {
    auto icon = std::make_unique<iconWidget>(x, y, width, height, kId, sprite, frame, group, mirror, 0, style);
    icon->AttachTo(&window, 0);
    return icon;
  }
  // Takes coordinates relative to the window, like the icons, and adds the window's origin to get
  // the place on the screen.
  uint64_t Area(int x, int y, int width, int height) { return screen.Checksum(kWindowX + x, kWindowY + y, width, height); }
};

// A creature sprite with only the groups given (3 frames each, borrowed
// from a kit sprite), for the idle animation. It is not cached: the test
// deletes it.
class PartialCreature {
 public:
  explicit PartialCreature(std::initializer_list<int> groups)
      : source_(ResourceManager::GetSprite(kCreature)), sprite_(new CSprite("partial", kSpriteCreature, 96, 96)) {
    // The groups added all get the three frames of the source's group 0. They differ in number
    // alone, which is enough to follow the animation's choice of groups.
    for (int group : groups) {
      sprite_->AddGroup(group, 3);
      for (int f = 0; f < 3; ++f) sprite_->AddFrame(group, source_->GetFrame(0, f));
    }
  }
  ~PartialCreature() {
    // The frames are borrowed from the source, so the sprite using them goes first and the source
    // is released after it.
    delete sprite_;
    ResourceManager::ReleaseSprite(source_);
  }
  CSprite* get() const { return sprite_; }

 private:
  CSprite* source_;
  CSprite* sprite_;
};

// Lends a sprite to an icon for the length of a scope.
struct Lent {
  Lent(iconWidget& icon, CSprite* sprite) : icon(icon) { icon.sprite = sprite; }
  // Leaves the icon without a pointer to a sprite that PartialCreature is about to delete. For
  // this a Lent has to be declared after the PartialCreature it lends, so that it is destroyed
  // first.
  ~Lent() { icon.sprite = nullptr; }
  iconWidget& icon;
};

TEST_F(IconTest, OnlyStylesSixteenToEighteenDraw) {
  // 15 and 19 are the direct neighbours of the styles that draw, so a limit that is off by one
  // shows up.
  for (int style : {0, 1, 8, 15, 19, 4096}) {
    screen.FillBack(kBackground);
    const uint64_t before = screen.Checksum();
    Make(0, 0, 300, 300, kCreature, style)->Draw();
    EXPECT_EQ(screen.Checksum(), before) << style;
  }
  for (int style : {kIconStyleSprite, kIconStyleCentred, kIconStylePictureBox}) {
    screen.FillBack(kBackground);
    const uint64_t before = screen.Checksum();
    Make(0, 0, 300, 300, kCreature, style)->Draw();
    EXPECT_NE(screen.Checksum(), before) << style;
  }
}

TEST_F(IconTest, KindsThatDrawFromGroupZero) {
  // An interface sprite draws its frame of group 0 whatever the icon's group.
  screen.FillBack(kBackground);
  auto icon = Make(0, 0, 64, 32, "iOkay.def", kIconStyleSprite, 0, 1);
  icon->Draw();
  const uint64_t groupZero = Area(0, 0, 64, 32);
  screen.FillBack(kBackground);
  // The field is set directly, so the frame stays 1 and the group is the one difference between
  // the two drawings.
  icon->group = 3;
  icon->Draw();
  EXPECT_EQ(Area(0, 0, 64, 32), groupZero);
  // A creature's missing frame draws nothing.
  screen.FillBack(kBackground);
  const uint64_t empty = Area(0, 0, 96, 96);
  // Frame 7 comes in through the constructor, which does not wrap it. SetFrame would turn it into
  // 1, and a picture would appear.
  Make(0, 0, 96, 96, kCreature, kIconStyleSprite, 0, 7)->Draw();
  EXPECT_EQ(Area(0, 0, 96, 96), empty);
}

TEST_F(IconTest, AnimationFramesOnTheScreen) {
  screen.FillBack(kBackground);
  uint64_t sums[3];
  for (int f = 0; f < 3; ++f) {
    auto icon = Make(10 + 100 * f, 10, 96, 96, kCreature, kIconStyleSprite);
    uiEvent setFrame = MakeCommand(kCommandSetFrame, kId, f);
    // The frame is set by message instead of through Make, so the command path is checked along
    // with the drawing.
    ASSERT_EQ(icon->HandleMessage(&setFrame), 1);
    icon->Draw();
    sums[f] = Area(10 + 100 * f, 10, 96, 96);
  }
  EXPECT_NE(sums[0], sums[1]);
  EXPECT_NE(sums[1], sums[2]);
  // The icons stand at x 10, 110 and 210 and the last one ends at 305, so an area of 310 x 116
  // takes in all three.
  EXPECT_EQ(screen.CompareWithGolden("icon_animation_frames.png", kWindowX, kWindowY, 310, 116), "");
}

TEST_F(IconTest, FramesWrapModuloTheGroup) {
  auto icon = Make(0, 0, 96, 96, kCreature, kIconStyleSprite);
  struct Case {
    int n, frame, quotient;
  } cases[] = {{0, 0, 0}, {2, 2, 0}, {3, 0, 1}, {7, 1, 2}, {-1, 2, 0}};
  // SetFrame keeps the number modulo the 3 frames and returns the quotient: 7 gives frame 1 and
  // quotient 2. For -1 the quotient is 0, as C++ division truncates, while the frame is brought up
  // to 2 to stay in range.
  for (const Case& c : cases) {
    EXPECT_EQ(icon->SetFrame(c.n), c.quotient) << c.n;
    EXPECT_EQ(icon->frame, c.frame) << c.n;
  }
  // The low half of 0x50004 is 4, and 4 modulo 3 is 1. The full value is divisible by 3 and would
  // give frame 0, so the result shows that the upper bits are dropped.
  uiEvent command = MakeCommand(kCommandSetFrame, kId, 0x50004);
  EXPECT_EQ(icon->HandleMessage(&command), 1);
  EXPECT_EQ(icon->frame, 1) << "the low 16 bits, modulo 3";

  PartialCreature partial{0};
  Lent lent(*icon, partial.get());
  // Group 5 does not exist in the partial sprite, so there is no frame count to divide by.
  // SetFrame has to settle for frame 0 and quotient 0 instead of dividing by zero.
  icon->group = 5;
  EXPECT_EQ(icon->SetFrame(4), 0) << "a group without frames";
  EXPECT_EQ(icon->frame, 0);
  icon->Draw();  // draws nothing, no crash
}

TEST_F(IconTest, MouseHandling) {
  const int insideX = kWindowX + 20, insideY = kWindowY + 20;
  struct Step {
    int type;
    int answer;
    int subtype;  // -1: unchanged
    int32_t flags;
  };
  struct Case {
    const char* what;
    bool disabled;
    std::vector<Step> steps;
  } cases[] = {
      {"left press and release", false,
       {{kEventLeftDown, 2, kCommandPressed, 0}, {kEventLeftUp, 2, kCommandClicked, 0}}},
      {"right release after a left press", false,
       {{kEventLeftDown, 2, kCommandPressed, 0}, {kEventRightUp, 2, kCommandClicked, kEventFromRightButton}}},
      {"right press", false, {{kEventRightDown, 2, kCommandHelp, kEventFromRightButton}, {kEventRightUp, 0, -1, 0}}},
      {"disabled: left press", true, {{kEventLeftDown, 0, -1, 0}, {kEventLeftUp, 0, -1, 0}}},
      {"disabled: right press still asks for help", true,
       {{kEventRightDown, 2, kCommandHelp, kEventFromRightButton}}},
  };
  // A left press puts the icon in its pressed state, and the next release, from either button,
  // becomes a click. A right press asks for help without setting that state, so its release is
  // answered with 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new icon for each case, so no pressed state carries over from the one before.
    auto icon = Make(0, 0, 96, 96, kCreature, kIconStyleSprite);
    if (c.disabled) icon->flags |= kWidgetDisabled;
    for (const Step& step : c.steps) {
      uiEvent event = MakeEvent(step.type, insideX, insideY);
      EXPECT_EQ(icon->HandleMessage(&event), step.answer) << step.type;
      // An answer of 2 means the icon has rewritten the event in place into a command with its own
      // item id. With an answer of 0 the event keeps its type.
      if (step.subtype < 0) {
        EXPECT_EQ(event.type, step.type);
      } else {
        EXPECT_TRUE(IsCommand(event, step.subtype)) << event.type << "/" << event.subtype;
        EXPECT_EQ(event.itemId, kId);
        EXPECT_EQ(event.flags, step.flags);
      }
    }
  }
  auto icon = Make(0, 0, 96, 96, kCreature, kIconStyleSprite);
  // The icon ends 96 pixels right of the window's left edge, so 200 is well beside it.
  uiEvent outside = MakeEvent(kEventLeftDown, kWindowX + 200, insideY);
  EXPECT_EQ(icon->HandleMessage(&outside), 0);
}

// Takes every click itself and records it.
class SlotIcon : public iconWidget {
 public:
  SlotIcon() : iconWidget(0, 0, 96, 96, kId, kCreature, 0, 0, false, 0, kIconStyleSprite) {}
  // Returning true claims the event, and HandleMessage then answers 1. Returning false lets the
  // usual handling go on, which answers a press with 2.
  bool OnClick(bool pressed, bool right) override {
    calls.push_back({pressed, right});
    return take;
  }
  std::vector<std::pair<bool, bool>> calls;
  bool take = true;
};

TEST_F(IconTest, ClickHookTakesTheMouseEvent) {
  SlotIcon slot;
  slot.AttachTo(&window, 0);
  // A press the hook takes leaves the icon unpressed, so no release follows.
  struct Step {
    int type, answer;
  } steps[] = {{kEventLeftDown, 1}, {kEventLeftUp, 0}, {kEventRightDown, 1}, {kEventRightUp, 0}};
  for (const Step& step : steps) {
    uiEvent event = MakeEvent(step.type, kWindowX + 5, kWindowY + 5);
    EXPECT_EQ(slot.HandleMessage(&event), step.answer) << step.type;
  }
  // Four events lead to two calls: neither release reaches the hook, because no press was left
  // pending.
  EXPECT_EQ(slot.calls, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}}));
  EXPECT_EQ(slot.flags & kWidgetPressed, 0);

  // A release after a press the icon reported goes to the hook too.
  slot.take = false;
  // With take off, the icon reports the press as usual and stays pressed, which is what lets the
  // following release reach the hook.
  uiEvent press = MakeEvent(kEventLeftDown, kWindowX + 5, kWindowY + 5);
  EXPECT_EQ(slot.HandleMessage(&press), 2);
  slot.take = true;
  // (0, 0) lies outside the icon, which starts at (50, 40) on the screen. A pending release is
  // handled wherever the pointer is.
  uiEvent release = MakeEvent(kEventRightUp, 0, 0);
  EXPECT_EQ(slot.HandleMessage(&release), 1);
  EXPECT_EQ(slot.calls.back(), std::make_pair(false, false)) << "the release hook is told neither right nor left";
}

TEST_F(IconTest, Commands) {
  ui_test::PlayerColours colours;
  auto icon = Make(0, 0, 96, 96, kCreature, kIconStyleSprite);
  auto send = [&](int subtype, intptr_t value) {
    uiEvent event = MakeCommand(subtype, kId, value);
    return icon->HandleMessage(&event);
  };
  // The value is cut to its low 16 bits, so 0x12345 is stored as 0x2345.
  EXPECT_EQ(send(kCommandSetColour, 0x12345), 1);
  EXPECT_EQ(icon->userValue, 0x2345);
  EXPECT_EQ(send(kCommandSetGroup, 2), 1);
  EXPECT_EQ(icon->group, 2);
  EXPECT_EQ(icon->frame, 0);
  EXPECT_EQ(send(kCommandSetPlayerColour, 3), 1);
  // Colour 5 of player 3 has to land five entries after the first player colour in the sprite's
  // palette.
  EXPECT_EQ(icon->sprite->GetPaletteColors()[kFirstPlayerColorEntry + 5], colours.Colour(3, 5));
  // Commands that name a resource carry the address of the name in the value.
  EXPECT_EQ(send(kCommandSetPalette, reinterpret_cast<intptr_t>("default.pal")), 1);
  EXPECT_EQ(icon->sprite->GetPaletteColors()[0], 0);
  EXPECT_EQ(send(kCommandSetSprite, reinterpret_cast<intptr_t>("iOkay.def")), 1);
  EXPECT_STREQ(icon->sprite->GetName(), "iOkay.def");
  // The reported size follows the sprite: the icon was made 96 x 96 and gives 64 x 32 once the
  // sprite is replaced.
  EXPECT_EQ(icon->GetWidth(), 64);
  EXPECT_EQ(icon->GetHeight(), 32);
  // This command is addressed to item 12, so icon 11 must leave it alone and keep group 2.
  uiEvent stray = MakeCommand(kCommandSetGroup, kId + 1, 4);
  EXPECT_EQ(icon->HandleMessage(&stray), 0);
  EXPECT_EQ(icon->group, 2);

  // An icon built without a sprite has to cope with being measured, drawn and animated.
  iconWidget empty;
  EXPECT_EQ(empty.GetWidth(), 0);
  EXPECT_EQ(empty.returnGroup, 2);
  empty.Draw();
  EXPECT_FALSE(empty.NextIdleFrame());
}

TEST_F(IconTest, CentredStyleStandsOnTheBottomMargin) {
  // A 200 x 150 box: the 96 x 96 creature moves right by 52 and down by 52.
  screen.FillBack(kBackground);
  Make(0, 0, 200, 150, kCreature, kIconStyleCentred)->Draw();
  const uint64_t centred = Area(0, 0, 200, 150);
  screen.FillBack(kBackground);
  // Across, 52 is (200 - 96) / 2. Down, it is 150 - 96 - 2, which leaves two rows free under the
  // sprite.
  Make(52, 52, 96, 96, kCreature, kIconStyleSprite)->Draw();
  EXPECT_EQ(Area(0, 0, 200, 150), centred);

  // Smaller than the sprite: not moved.
  screen.FillBack(kBackground);
  // A width of 50 is less than 96, and a height of 97 leaves one row to spare, less than the
  // margin of two. Neither direction may move the sprite to a negative offset.
  Make(0, 0, 50, 97, kCreature, kIconStyleCentred)->Draw();
  const uint64_t small = Area(0, 0, 200, 150);
  screen.FillBack(kBackground);
  Make(0, 0, 96, 96, kCreature, kIconStyleSprite)->Draw();
  EXPECT_EQ(Area(0, 0, 200, 150), small);
}

TEST_F(IconTest, PictureBoxCentresGroupTwoAndClipsToTheBox) {
  auto probe = ResourceManager::GetSprite(kCreature);
  // Measured on frame 0 of group 2, although the box below shows frame 1 of group 0: the position
  // comes from one fixed frame, not from the frame shown.
  const int frameWidth = probe->GetStoredWidth(2, 0);
  const int frameLeft = probe->GetLeftMargin(2, 0);
  struct Case {
    int width, height;
  } cases[] = {{200, 300}, {60, 300}, {200, 200}, {40, 150}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // Taking off the left margin as well as half the stored width centres the figure itself, not
    // the 96-pixel frame around it. In a narrow box the result can turn negative.
    const int offsetX = c.width / 2 - frameWidth / 2 - frameLeft;
    const int offsetY = c.height - kPictureBoxFigureHeight;
    // What the box shows: the sprite drawn by hand at the offsets, cut to the box.
    Bitmap16Bit expected(c.width, c.height);
    expected.FillRect(0, 0, c.width, c.height, kBackground);
    probe->DrawFrameShadowed(0, 1, 0, 0, 96, 96, expected, offsetX, offsetY, false, 0);

    screen.FillBack(kBackground);
    const uint64_t outside = Area(c.width, 0, 100, c.height);
    // The icon asks for mirroring, while the expected picture was drawn without it, so a match
    // shows that this style ignores the flag.
    Make(0, 0, c.width, c.height, kCreature, kIconStylePictureBox, 0, 1, true)->Draw();
    EXPECT_EQ(Area(c.width, 0, 100, c.height), outside) << "nothing drawn beyond the box";
    int differing = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        // GetPitch counts bytes and a pixel takes two, so half the pitch is the step from one row
        // to the next.
        differing += screen.BackPixel(kWindowX + x, kWindowY + y) != expected.GetPixels()[y * expected.GetPitch() / 2 + x];
      }
    }
    EXPECT_EQ(differing, 0) << "never mirrored; negative offsets clip the source";
  }
  ResourceManager::ReleaseSprite(probe);
}

TEST_F(IconTest, IdleAnimationDrawsOnlyGroupsOfTheTable) {
  // A fixed seed makes the random choice of groups the same on repeated runs.
  SeedRandom(1234);
  const std::set<int> table = {0, 2, 4, 1, 3, 11, 12, 13, 14, 15, 16, kIdleGroupIntoStanding, kIdleGroupOutOfStanding};
  auto icon = Make(0, 0, 96, 96, kCreature, kIconStyleSprite);
  std::set<int> seen;
  for (int step = 0; step < 3000; ++step) {
    icon->NextIdleFrame();
    ASSERT_TRUE(table.count(icon->group)) << icon->group;
    ASSERT_LT(icon->frame, 3);
    seen.insert(icon->group);
  }
  EXPECT_TRUE(seen.count(kIdleGroupIntoStanding));
  EXPECT_TRUE(seen.count(kIdleGroupOutOfStanding));
  // The choice is random, so the test asks for ten of the table's 13 groups and not for all of
  // them.
  EXPECT_GE(seen.size(), 10u);

  const std::set<int> alt = {2, 14, 15, 16};
  icon->SetGroup(0);
  for (int step = 0; step < 1000; ++step) {
    icon->NextIdleFrameAlt();
    // Starting at frame 0 of group 0, the first two steps only move on to frames 1 and 2. The
    // third is the first to choose a group from the other table.
    if (step >= 2) {
      ASSERT_TRUE(alt.count(icon->group)) << icon->group;
    }
  }
}

TEST_F(IconTest, IdleAnimationStepsAndTransitions) {
  SeedRandom(99);
  // Made without a sprite, since the blocks below lend it one partial sprite after another.
  auto icon = Make(0, 0, 96, 96, nullptr, kIconStyleSprite);

  // Frames advance inside the group first.
  PartialCreature standing{0, 2, 20, 21};
  {
    Lent lent(*icon, standing.get());
    icon->SetGroup(0);
    EXPECT_TRUE(icon->NextIdleFrame());
    EXPECT_EQ(icon->frame, 1);
    EXPECT_TRUE(icon->NextIdleFrame());
    EXPECT_EQ(icon->frame, 2);

    // Leaving group 0 goes through group 21 and remembers where to go.
    std::vector<int> path;
    // Only changes of group are recorded, so a group chosen again after its last frame leaves no
    // entry.
    for (int step = 0; step < 400; ++step) {
      const int before = icon->group;
      icon->NextIdleFrame();
      if (icon->group != before) path.push_back(icon->group);
    }
    ASSERT_GE(path.size(), 4u);
    // The icon is still in group 0 when the recording starts. Apart from 20 and 21 the sprite has
    // only groups 0 and 2, so a full round is 0, 21, 2, 20 and back to 0.
    int previous = 0;
    for (int group : path) {
      if (previous == 0) {
        EXPECT_EQ(group, kIdleGroupOutOfStanding) << "out of group 0 through 21";
      }
      if (previous == kIdleGroupOutOfStanding) {
        EXPECT_EQ(group, 2) << "21 continues with the remembered group";
      }
      if (previous == kIdleGroupIntoStanding) {
        EXPECT_EQ(group, 0);
      }
      if (group == 0) {
        EXPECT_EQ(previous, kIdleGroupIntoStanding) << "into group 0 through 20";
      }
      previous = group;
    }
    EXPECT_EQ(icon->returnGroup, 2);
  }

  // Without groups 20 and 21 the animation goes straight between groups;
  // groups without frames are never chosen.
  PartialCreature plain{0, 13};
  {
    Lent lent(*icon, plain.get());
    icon->SetGroup(0);
    std::set<int> seen;
    for (int step = 0; step < 3000; ++step) {
      icon->NextIdleFrame();
      seen.insert(icon->group);
    }
    // The sets have to be equal: 13 must turn up, and no group without frames may, 20 and 21
    // included.
    EXPECT_EQ(seen, (std::set<int>{0, 13}));
  }

  // Nothing of either table: no step, no endless draw.
  PartialCreature none{5};
  {
    Lent lent(*icon, none.get());
    icon->SetGroup(5);
    // Frame 2 is the last of the group, so the next step has to choose a new one. Group 5 is in
    // neither table and no listed group has frames, so drawing again until one fits would never
    // end.
    icon->frame = 2;
    EXPECT_FALSE(icon->NextIdleFrame());
    EXPECT_FALSE(icon->NextIdleFrameAlt());
  }
}

}  // namespace
