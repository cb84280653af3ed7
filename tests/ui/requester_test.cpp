// The requester: picture captions and refusals, layout sizes and picture
// rows, layout goldens, the buttons and answers of each style, the picture
// choice, help pop-ups, time limits on the fake clock, and the shell's seam.
#include "game/ui/requester.h"

#include "game/resources/font.h"
#include "game/resources/palette.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/key_symbols.h"
#include "game/shell/random.h"
#include "game/shell/shell_hooks.h"
#include "game/ui/button.h"
#include "game/ui/dialog_box.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using testing_support::ScreenHarness;

namespace {

// Tests the requester partly as data and partly as a running dialog. The data tests fill a
// RequesterDescription and check its captions, icons and layout without showing it. The running
// tests must queue their clicks, keys and callbacks on the screen harness first, because showing a
// requester returns only once it has closed; callbacks copy what they see into locals, which are
// checked afterwards together with the answer in gWindowManager->modalResult. Names, player and
// game state come through global hooks that the fixture clears around each test.
const char* creatureName(int creature, bool plural) {
  // Null tells the requester that a creature has no name, and a picture without a name is refused.
  if (creature > 140) return nullptr;
  return plural ? "Pikemen" : "Pikeman";
}

class RequesterTest : public ::testing::Test {
 protected:
  // The hooks are global and outlive a test, so they are cleared on both sides: before, against
  // whatever ran earlier, and after, so that no later test calls into this one's lambdas.
  void SetUp() override {
    gRequesterHooks = {};
    gNetworkHooks.gameActive = nullptr;
  }
  void TearDown() override {
    gRequesterHooks = {};
    gNetworkHooks.gameActive = nullptr;
    // ConnectRequesterToShell fills this hook, so it is dropped here along with the others.
    gDialogHooks.showRequester = nullptr;
  }

  // The widget of the requester being shown.
  widget* item(int id) {
    // Gives null when no requester is up or it has no such widget. Callers that use the result
    // directly must therefore run inside a queued callback while the requester is shown.
    heroWindow* window = GetRequesterWindow();
    return window ? window->FindWidget(id) : nullptr;
  }
  // Clicks the centre of a button or picture of the requester that the
  // description lays out: the points follow the layout's rules, so a click
  // that misses shows up as a wrong answer.
  void clickItem(const RequesterDescription& d, int id) {
    int x = 0, y = 0;
    if (id >= kRequesterAnswerFirstPicture) {
      // Picture ids run on from kRequesterAnswerFirstPicture, so the difference is the index of
      // the slot.
      const RequesterPicture& p = d.pictures[id - kRequesterAnswerFirstPicture];
      x = d.x + p.iconX + p.iconWidth / 2;
      y = d.y + p.iconY + p.iconHeight / 2;
    } else {
      const bool two = d.style == kRequesterOkCancelPair || d.style == kRequesterOkCancel ||
                       d.style == kRequesterChoiceCancel;
      const bool left = id == kRequesterAnswerOk || id == kRequesterAnswerPairOk;
      int boxX = (d.width - 66) / 2;
      // At a width of 256 a single button's box starts at 95, and a pair's boxes at 54 and 136. In
      // a 128 wide dialog the pair would leave the frame, so the limits hold the boxes at 1 and
      // 62.
      if (two) boxX = left ? std::max(d.width / 2 - 74, 1) : std::min(d.width / 2 + 8, d.width - 66);
      // Half of the 66 pixel box across, and 16 pixels down from the top of the button row, which
      // begins 62 pixels above the dialog's lower edge.
      x = d.x + boxX + 33;
      y = d.y + d.height - 62 + 16;
    }
    screen.Click(x, y);
  }
  void pressKey(int key) {
    screen.Key(key);
    screen.KeyUp(key);
  }
  // An event, then a note of whether the requester is still shown after it
  // (made only when the loop asks for another event).
  void noteOpen(std::vector<bool>& log) {
    // The mouse move is a harmless event that keeps the loop going. A requester that has closed
    // adds no entry at all, which is why tests compare the whole log: {true} after two notes means
    // that the second was not reached.
    screen.MoveTo(10, 10);
    screen.Then([&log] { log.push_back(GetRequesterWindow() != nullptr); });
  }

  ScreenHarness screen;
};

// ---- pictures ----

TEST_F(RequesterTest, AmountCaptions) {
  struct Case {
    int kind, value;
    const char* caption;
  };
  // A plain negative amount loses its sign: -5 reads "5" and -100000 reads "100000". Below that,
  // 100000 is added and the sign stays, so -100005 reads "-5" and -100250 reads "-250". Zero gives
  // no caption. For the knowledge picture, a 1 in the high 16 bits goes with a number without the
  // plus sign.
  const Case cases[] = {
      {0, 7, "7"},          {0, 0, ""},          {0, -100005, "-5"}, {3, -100000, "100000"},
      {6, -5, "5"},         {35, 250, "250"},    {35, 0, ""},        {35, -100250, "-250"},
      {kPictureExperience, -1, nullptr},        {kPictureExperience, 0, ""},
      {kPictureExperience, 4, "4"},             {kPictureAttack, 0, ""},
      {kPictureAttack, 2, "+2 Attack"},          {kPictureKnowledge, (1 << 16) | 3, "3 Knowledge"},
      {kPictureSpellPoints, 500, nullptr},        {kPictureCrest, 2, "Tan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " value " + std::to_string(c.value));
    RequesterDescription d;
    ASSERT_TRUE(SetRequesterPicture(d, 0, c.kind, c.value));
    // A null caption in the table marks a text that comes from the general texts and is filled in
    // below.
    std::string expected = c.caption ? c.caption : "";
    if (c.kind == kPictureExperience && c.value == -1) expected = GetGeneralText(443);
    if (c.kind == kPictureSpellPoints) expected = "500 " + std::string(GetGeneralText(388));
    EXPECT_EQ(d.pictures[0].caption, expected);
    EXPECT_GT(d.pictures[0].iconWidth, 2);
    // An empty caption must take no width, and any other caption must have some.
    EXPECT_EQ(d.pictures[0].captionWidth == 0, expected.empty());
  }
  // Spell points are counted as spell points (the caption once read "500
  // experience"), experience as a bare amount.
  RequesterDescription points;
  ASSERT_TRUE(SetRequesterPicture(points, 0, kPictureSpellPoints, 500));
  // Compared with a literal, because the check in the loop reads the same text table as the code
  // it tests and would follow a wrong entry there.
  EXPECT_EQ(points.pictures[0].caption, "500 Spell points");
}

TEST_F(RequesterTest, PictureSpritesFramesAndNames) {
  gRequesterHooks.creatureName = creatureName;
  // The skill value packs skill and level as 3 * (skill + 1) + level. The 7 in the table is
  // therefore skill 1 at level 1, "Advanced Archery".
  gRequesterHooks.secondarySkillName = [](int skill) -> const char* { return skill == 1 ? "Archery" : nullptr; };
  // A building picture carries the town in its kind and the building in its value:
  // kPictureFirstBuilding + 2 with value 5 asks for town 2, building 5.
  gRequesterHooks.buildingName = [](int town, int building) -> const char* {
    return town == 2 && building == 5 ? "Mage Guild" : nullptr;
  };
  struct Case {
    int kind, value;
    const char* sprite;
    int frame;
    const char* caption;
  };
  // Resource kinds double as the frame number. A creature value holds the count in the high 16
  // bits and the creature in the low 16: a count of 0 gives the bare plural, 1 the singular, 12
  // "12 Pikemen". Creature 4 uses frame 6, two further on than its number.
  const Case cases[] = {
      {2, 10, "resour82.def", 2, "10"},
      {7, 3, "resour82.def", 7, ""},
      {36, 0, "resour82.def", 36, ""},
      {kPictureArtifact, 5, "artifact.def", 5, ""},
      {kPictureSpell, 12, "spellScr.def", 12, ""},
      {kPictureLuckGood, 0, "ilck82.def", 4, ""},
      {kPictureLuckBad, 0, "ilck82.def", 2, ""},
      {kPictureMoraleNeutral, 0, "imrl82.def", 3, ""},
      {kPictureSecondarySkill, 7, "secsk82.def", 7, "Advanced Archery"},
      {kPictureCreature, 4, "twcrport.def", 6, "Pikemen"},
      {kPictureCreature, (1 << 16) | 4, "twcrport.def", 6, "1 Pikeman"},
      {kPictureCreature, (12 << 16) | 4, "twcrport.def", 6, "12 Pikemen"},
      {kPictureFirstBuilding + 2, 5, "HALLtowr.def", 5, "Mage Guild"},
      {kPictureSpellPoints, 0, "pskill.def", 5, nullptr},
      {kPictureGold, 1, "resource.def", 6, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " value " + std::to_string(c.value));
    RequesterDescription d;
    // Slot 3 is filled while slots 0 to 2 are empty, so setting a picture does not depend on the
    // slots before it.
    ASSERT_TRUE(SetRequesterPicture(d, 3, c.kind, c.value));
    const RequesterPicture& p = d.pictures[3];
    EXPECT_EQ(p.spriteName, c.sprite);
    EXPECT_EQ(p.frame, c.frame);
    // Null here means that the caption is not checked in this test, not that it is empty.
    if (c.caption) {
      EXPECT_EQ(p.caption, c.caption);
    }
    CSprite* sprite = ResourceManager::GetSprite(c.sprite);
    // The icon box is two pixels wider and two higher than the sprite. Reading the sizes from the
    // sprite keeps the check in step with the kit's pictures.
    EXPECT_EQ(p.iconWidth, sprite->GetWidth() + 2);
    EXPECT_EQ(p.iconHeight, sprite->GetHeight() + 2);
    ResourceManager::ReleaseSprite(sprite);
  }
}

TEST_F(RequesterTest, OutOfRangeValuesShowNoPicture) {
  gRequesterHooks.creatureName = creatureName;
  // With three values to a skill, the values 0 to 2 lie before the first skill: 2 / 3 - 1 is -1.
  // The others are negative, or too large for their kind.
  const std::pair<int, int> refused[] = {
      {kPictureSecondarySkill, 2},  // would name skill -1
      {kPictureSecondarySkill, -4},
      {kPictureSpell, -1},
      {kPictureSpell, 500},
      {kPictureCrest, 8},
      {kPictureCrest, -1},
      {kPictureCreature, 60000},
      {kPictureCreature, -1},
      {kPictureArtifact, 40000},
      {kPictureFirstBuilding, -2},
      {kPictureFirstBuilding + 7, 999},
      {200, 0},  // beyond the resource sprite's frames
      {-7, 0},
  };
  for (auto [kind, value] : refused) {
    SCOPED_TRACE("kind " + std::to_string(kind) + " value " + std::to_string(value));
    RequesterDescription d;
    EXPECT_FALSE(SetRequesterPicture(d, 0, kind, value));
    // A refusal must leave the slot as it was, since the layout and the running dialog work from
    // these slots.
    EXPECT_EQ(d.pictures[0].kind, kPictureNone);
    EXPECT_EQ(d.PictureCount(), 0);
  }
  // A refused picture takes no slot: the next one moves up.
  RequesterDescription d;
  // Value 1 also lies before the first skill, so this is refused and the gold added next has to
  // land in slot 0.
  EXPECT_FALSE(AddRequesterPicture(d, kPictureSecondarySkill, 1));
  EXPECT_TRUE(AddRequesterPicture(d, kPictureGold, 100));
  EXPECT_EQ(d.PictureCount(), 1);
  EXPECT_EQ(d.pictures[0].kind, kPictureGold);
  EXPECT_FALSE(SetRequesterPicture(d, 8, kPictureGold, 1)) << "only eight slots";
}

TEST_F(RequesterTest, LongCaptionsGrowToAtMost110) {
  gRequesterHooks.creatureName = [](int, bool) -> const char* {
    return "Very Long Creature Name With Many Many Words Inside Of It";
  };
  RequesterDescription d;
  ASSERT_TRUE(SetRequesterPicture(d, 0, kPictureCreature, 3));
  const RequesterPicture& p = d.pictures[0];
  EXPECT_EQ(p.captionWidth, 110);
  font* small = ResourceManager::GetFont("smalfont.fnt");
  // The height is the number of lines after wrapping at 110, times the line height; the check
  // after it makes sure that the name really wrapped.
  EXPECT_EQ(p.captionHeight, small->LineCount(p.caption.c_str(), 110) * small->GetLineHeight());
  EXPECT_GT(p.captionHeight, small->GetLineHeight());
  ResourceManager::Release(small);

  RequesterDescription shortOne;
  ASSERT_TRUE(SetRequesterPicture(shortOne, 0, kPictureGold, 5));
  EXPECT_EQ(shortOne.pictures[0].captionWidth, 50) << "at least 50 wide";
}

// ---- layout ----

RequesterDescription laidOut(const std::string& text, int style,
                             const std::vector<std::pair<int, int>>& pictures = {}) {
  RequesterDescription d;
  d.text = text;
  d.style = style;
  // The result of adding is ignored, so a refused picture is silently left out of the description.
  for (auto [kind, value] : pictures) AddRequesterPicture(d, kind, value);
  // Layout comes last because it sizes the dialog from the text, style and pictures set above. The
  // position is left unset, which makes the layout centre the dialog.
  LayoutRequester(d);
  return d;
}

TEST_F(RequesterTest, TextWidthsPerStyle) {
  font* medium = ResourceManager::GetFont("medfont.fnt");
  const int line = medium->GetLineHeight();
  ResourceManager::Release(medium);
  // The kit's medium font: "Hello" is 37 pixels wide, "The bridge is out."
  // 134, "The town has been captured." 223; the question 339 wraps at 256
  // into two lines.
  const char* const hello = "Hello";
  const char* const bridge = "The bridge is out.";
  const char* const town = "The town has been captured.";
  const char* const question = "Do you wish to buy this artifact for the gold?";
  struct Case {
    const char* text;
    int style;
    int width, height, lines;
  };
  // The widths agree with adding 50 to the text width and rounding up to a multiple of 64, with at
  // least 256 for styles with buttons: 37 + 50 gives 128 as a pop-up but 256 with buttons, 134 +
  // 50 gives 192, 223 + 50 gives 320, and the wrapped question's 256 + 50 gives 320 as well.
  const Case cases[] = {
      {hello, kRequesterOk, 256, 128, 1},         {hello, kRequesterOkCancel, 256, 128, 1},
      {hello, kRequesterPopup, 128, 128, 1},      {hello, kRequesterChoiceCancel, 256, 128, 1},
      {bridge, kRequesterOkCancelPair, 256, 128, 1}, {bridge, kRequesterPopup, 192, 128, 1},
      {town, kRequesterOk, 320, 128, 1},          {town, kRequesterPopup, 320, 128, 1},
      {question, kRequesterOk, 320, 192, 2},      {question, kRequesterPopup, 320, 128, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " style " + std::to_string(c.style));
    RequesterDescription d = laidOut(c.text, c.style);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.textWidth, d.width - 40);
    EXPECT_EQ(d.textHeight, c.lines * line);
    // Content is the text plus 60 pixels, and 50 more when there is a button row. That is why the
    // two-line question needs 192 pixels with a button and only 128 as a pop-up.
    const int content = c.lines * line + 60 + (c.style == kRequesterPopup ? 0 : 50);
    // What the rounded height leaves over is split in half above and below the content, so the
    // text starts 30 pixels down plus half of the spare height.
    EXPECT_EQ(d.textY, 30 + (d.height - content) / 2);
    // A 256 by 128 dialog is centred on the 800 by 600 screen at (272, 236).
    EXPECT_EQ(d.x, (800 - d.width) / 2);
    EXPECT_EQ(d.y, (600 - d.height) / 2);
  }
  // Both results equal the pop-up rows of the table and not the rows with buttons, which would
  // give 256 by 128 and 320 by 192.
  EXPECT_EQ(MeasureRequester(hello), std::make_pair(128, 128));
  EXPECT_EQ(MeasureRequester(question), std::make_pair(320, 128));
}

TEST_F(RequesterTest, LongTextWidensUntilLowEnough) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "a long message of many words ";
  RequesterDescription d = laidOut(text, kRequesterOk);
  EXPECT_GT(d.width, 256);
  EXPECT_EQ(d.width % 64, 0);
  // Widening may stop for two reasons: the text is at most 200 pixels high, or the text box has
  // reached its limit of 718, which is the dialog's 768 less 50.
  EXPECT_TRUE(d.textHeight < 201 || d.width - 50 > 717) << d.textHeight << " high, " << d.width << " wide";
  EXPECT_LE(d.width, 768);

  // A word wider than the screen is cut by the wrap: the text box stops at
  // 718, the dialog at 768.
  RequesterDescription w = laidOut(std::string(400, 'W'), kRequesterOk);
  EXPECT_LE(w.width, 768);
  EXPECT_GE(w.x, 0);
}

TEST_F(RequesterTest, PositionsAreKeptOrCentred) {
  RequesterDescription d;
  d.text = "Here";
  d.x = 30;
  d.y = 40;
  LayoutRequester(d);
  EXPECT_EQ(d.x, 30);
  EXPECT_EQ(d.y, 40);
  RequesterDescription off;
  off.text = "Here";
  // Even the narrowest pop-up in TextWidthsPerStyle, 128 by 128, would reach to 828 and 628 from
  // here, beyond the screen in both directions.
  off.x = 700;
  off.y = 500;
  LayoutRequester(off);
  EXPECT_EQ(off.x, (800 - off.width) / 2) << "a dialog reaching the right edge is centred";
  EXPECT_EQ(off.y, (600 - off.height) / 2);
}

// Picture rows by their icon y.
std::vector<std::vector<int>> rowsOf(const RequesterDescription& d) {
  std::vector<std::vector<int>> rows;
  int lastY = -1;
  for (int i = 0; i < d.PictureCount(); ++i) {
    const RequesterPicture& p = d.pictures[i];
    // Rows are told apart by captionY, which a whole row shares; iconY differs within a row when
    // the icons have different heights. Starting lastY at -1 makes the first picture open a row,
    // so that back() below has something to return.
    if (p.captionY != lastY) rows.emplace_back();
    lastY = p.captionY;
    rows.back().push_back(i);
  }
  return rows;
}

TEST_F(RequesterTest, PictureRows) {
  struct Case {
    int count;
    std::vector<size_t> rowSizes;
  };
  // Up to four pictures share one row. Beyond that they are split into two rows with the larger
  // half on top: 5 gives 3 and 2, 7 gives 4 and 3.
  const Case cases[] = {{1, {1}}, {2, {2}}, {3, {3}}, {4, {4}}, {5, {3, 2}}, {6, {3, 3}}, {7, {4, 3}}, {8, {4, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " pictures");
    std::vector<std::pair<int, int>> pictures;
    // Kinds 0 to 6 with amounts of 10 and up: each of these pictures has a caption, since only an
    // amount of zero would leave it empty.
    for (int i = 0; i < c.count; ++i) pictures.push_back({i % 7, 10 * (i + 1)});
    RequesterDescription d = laidOut("Your kingdom's income this week.", kRequesterOk, pictures);
    auto rows = rowsOf(d);
    // Has to stop the test on a mismatch, because the next loop indexes the expected sizes by the
    // actual rows.
    ASSERT_EQ(rows.size(), c.rowSizes.size());
    for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r].size(), c.rowSizes[r]);
    for (const auto& row : rows) {
      // Left to right, evenly spaced, centred on the dialog.
      const RequesterPicture& first = d.pictures[row.front()];
      const RequesterPicture& last = d.pictures[row.back()];
      // Equal margins mean that the left edge of the first icon and the right edge of the last add
      // up to the width. The tolerance of 2 absorbs integer division.
      EXPECT_NEAR(first.iconX + last.iconX + last.iconWidth, d.width, 2);
      for (size_t i = 1; i < row.size(); ++i) {
        // Strictly greater, so at least one free pixel separates neighbouring icons.
        EXPECT_GT(d.pictures[row[i]].iconX, d.pictures[row[i - 1]].iconX + d.pictures[row[i - 1]].iconWidth);
      }
      for (int i : row) {
        const RequesterPicture& p = d.pictures[i];
        // Icons stand on the caption line, so shorter ones begin lower down.
        EXPECT_EQ(p.iconY, p.captionY - p.iconHeight);
        // A caption wider than its icon makes the difference negative and sticks out on both
        // sides.
        EXPECT_EQ(p.captionX, p.iconX + (p.iconWidth - p.captionWidth) / 2);
        EXPECT_GE(p.iconX, 0);
        EXPECT_LE(p.iconX + p.iconWidth, d.width);
      }
    }
    // The last caption line stays above the buttons.
    const RequesterPicture& bottom = d.pictures[rows.back().front()];
    // The button row starts 62 pixels above the lower edge, the same figure that clickItem counts
    // from.
    EXPECT_LE(bottom.captionY + bottom.captionHeight, d.height - 62);
    EXPECT_GE(d.pictures[0].iconY, d.textY + d.textHeight) << "pictures below the text";
    if (rows.size() == 2) {
      const RequesterPicture& top = d.pictures[0];
      // The two caption lines lie one icon height, one caption height and a gap of 20 pixels
      // apart.
      EXPECT_EQ(bottom.captionY, top.captionY + bottom.iconHeight + bottom.captionHeight + 20);
    }
  }
}

TEST_F(RequesterTest, FiveAndEightPicturesGoldens) {
  struct Case {
    int count;
    const char* golden;
  };
  for (const Case& c : {Case{5, "requester_5_pictures.png"}, Case{8, "requester_8_pictures.png"}}) {
    SCOPED_TRACE(c.golden);
    RequesterDescription d;
    d.text = "You find a chest full of treasure.";
    d.style = kRequesterOk;
    // Kind 7 shows no amount, so the eighth picture is gold instead. The amounts run from 5 to 12.
    for (int i = 0; i < c.count; ++i) AddRequesterPicture(d, i < 7 ? i : kPictureGold, 5 + i);
    LayoutRequester(d);
    // A cleared back buffer gives every comparison the same surroundings, whatever the previous
    // case drew.
    screen.FillBack(0);
    std::string shot;
    // The comparison must run while the requester is on screen, so it is queued ahead of the key
    // that closes it. An empty string stands for a match.
    screen.Then([&] { shot = screen.CompareWithGolden(c.golden, d.x, d.y, d.width, d.height); });
    pressKey(kKeyReturn);
    RunRequester(d);
    EXPECT_EQ(shot, "");
    EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerOk);
  }
}

TEST_F(RequesterTest, TwoButtonsSeparatorAndPicturesGolden) {
  gRequesterHooks.creatureName = creatureName;
  RequesterDescription d;
  d.text = "Which reward will you take?";
  d.style = kRequesterChoiceCancel;
  d.separator = 1;
  AddRequesterPicture(d, kPictureGold, 1500);
  // Three of creature 4, with the count in the high 16 bits.
  AddRequesterPicture(d, kPictureCreature, (3 << 16) | 4);
  LayoutRequester(d);
  screen.FillBack(0);
  std::string shot;
  screen.Then([&] { shot = screen.CompareWithGolden("requester_choice.png", d.x, d.y, d.width, d.height); });
  // Cancel is the way out here, because OK stays disabled in this style until a picture has been
  // chosen.
  clickItem(d, kRequesterAnswerCancel);
  RunRequester(d);
  EXPECT_EQ(shot, "");
  EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerCancel);
}

// ---- running ----

struct StyleCase {
  int style;
  std::vector<int> buttons;
  int key;
  // The modalResult expected after the key. It can differ from the id of the button shown:
  // kRequesterOkOnce has an OK button but answers kRequesterAnswerCancel.
  int keyAnswer;
};

TEST_F(RequesterTest, ButtonsAndAnswersByStyle) {
  const StyleCase cases[] = {
      {kRequesterOk, {kRequesterAnswerOk}, kKeyReturn, kRequesterAnswerOk},
      {kRequesterOkCancelPair, {kRequesterAnswerPairOk, kRequesterAnswerPairCancel}, kKeyEscape,
       kRequesterAnswerPairCancel},
      {kRequesterOkCancelPair, {kRequesterAnswerPairOk, kRequesterAnswerPairCancel}, kKeyReturn,
       kRequesterAnswerPairOk},
      {kRequesterOkCancel, {kRequesterAnswerOk, kRequesterAnswerCancel}, kKeyEscape, kRequesterAnswerCancel},
      {kRequesterOkOnce, {kRequesterAnswerOk}, kKeyReturn, kRequesterAnswerCancel},
      {kRequesterCancelOnce, {kRequesterAnswerCancel}, kKeyEscape, kRequesterAnswerCancel},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    std::vector<int> found;
    int dialogWidth = 0;
    screen.Then([&] {
      heroWindow* window = GetRequesterWindow();
      // A failed assertion leaves only this lambda; the queued key still closes the requester and
      // the checks after it still run.
      ASSERT_NE(window, nullptr);
      dialogWidth = window->width;
      // The ids are tried in ascending order, so the found list is sorted and the expected list
      // has to be sorted before comparing.
      for (int id : {30720, 30721, 30722, 30725, 30726}) {
        widget* w = window->FindWidget(id);
        if (!w) continue;
        found.push_back(id);
        EXPECT_NE(dynamic_cast<button*>(w), nullptr);
        // Each button has a companion box whose id is 100 higher; it starts one pixel to the left
        // of the button.
        widget* box = window->FindWidget(id + 100);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->x + 1, w->x);
        EXPECT_EQ(box->y, window->height - 62);
        EXPECT_EQ(box->width, 66);
      }
    });
    pressKey(c.key);
    ShowRequester("Do you want to go on?", c.style);
    std::vector<int> expected = c.buttons;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_EQ(gWindowManager->modalResult, c.keyAnswer);
    EXPECT_EQ(GetRequesterWindow(), nullptr);
  }
  // Clicking: style 5 answers 30721 even for its OK button.
  const std::pair<int, int> clicks[][2] = {
      {{kRequesterOkOnce, kRequesterAnswerOk}, {kRequesterAnswerCancel, 0}},
      {{kRequesterOkCancel, kRequesterAnswerOk}, {kRequesterAnswerOk, 0}},
      {{kRequesterOkCancel, kRequesterAnswerCancel}, {kRequesterAnswerCancel, 0}},
      {{kRequesterOkCancelPair, kRequesterAnswerPairOk}, {kRequesterAnswerPairOk, 0}},
      {{kRequesterOkCancelPair, kRequesterAnswerPairCancel}, {kRequesterAnswerPairCancel, 0}},
      {{kRequesterCancelOnce, kRequesterAnswerCancel}, {kRequesterAnswerCancel, 0}},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE("click " + std::to_string(c[0].second) + " in style " + std::to_string(c[0].first));
    // The click points come from a separate layout of the same text and style. Both must match the
    // call below, or the click lands beside the button. Only the first number of the expected pair
    // is used; the zero fills it up.
    clickItem(laidOut("Sure?", c[0].first), c[0].second);
    ShowRequesterEx("Sure?", c[0].first, 0);
    EXPECT_EQ(gWindowManager->modalResult, c[1].first);
  }
}

TEST_F(RequesterTest, TwoButtonPositions) {
  RequesterDescription d = laidOut("Two buttons", kRequesterOkCancel);
  int okX = 0, cancelX = 0;
  screen.Then([&] {
    // These are the boxes around the buttons, not the buttons themselves, which lie one pixel
    // further right.
    okX = item(kRequesterAnswerOk + 100)->x;
    cancelX = item(kRequesterAnswerCancel + 100)->x;
  });
  pressKey(kKeyReturn);
  RunRequester(d);
  EXPECT_EQ(okX, d.width / 2 - 74);
  EXPECT_EQ(cancelX, std::min(d.width / 2 + 8, d.width - 66));
}

TEST_F(RequesterTest, PictureChoiceEnablesOk) {
  for (int style : {kRequesterChoice, kRequesterChoiceCancel}) {
    SCOPED_TRACE("style " + std::to_string(style));
    bool okDisabledAtFirst = false, okEnabledAfter = false, secondShown = false, firstHidden = false;
    std::vector<bool> open;
    // Style, text and pictures repeat the ShowRequester call below, so that this layout gives the
    // click points of the dialog actually shown.
    RequesterDescription d = laidOut("Choose one", style, {{kPictureGold, 1000}, {1, 5}});
    screen.Then([&] { okDisabledAtFirst = item(kRequesterAnswerOk)->flags & kWidgetDisabled; });
    clickItem(d, kRequesterAnswerOk);  // disabled: nothing happens
    // Proves that the click on the disabled OK button did not close the requester. Had it closed,
    // the log would have stayed empty.
    noteOpen(open);
    clickItem(d, kRequesterAnswerFirstPicture);
    // Picking the second picture must undo the first pick. The visibility of the picture widgets
    // read below shows which one is chosen.
    clickItem(d, kRequesterAnswerSecondPicture);
    screen.Then([&] {
      okEnabledAfter = !(item(kRequesterAnswerOk)->flags & kWidgetDisabled);
      secondShown = item(kRequesterAnswerSecondPicture)->IsVisible();
      firstHidden = !item(kRequesterAnswerFirstPicture)->IsVisible();
    });
    clickItem(d, kRequesterAnswerOk);
    ShowRequester("Choose one", style, -1, -1, kPictureGold, 1000, 1, 5);
    EXPECT_TRUE(okDisabledAtFirst);
    EXPECT_EQ(open, std::vector<bool>{true});
    EXPECT_TRUE(okEnabledAfter);
    EXPECT_TRUE(secondShown);
    EXPECT_TRUE(firstHidden);
    // OK confirms the choice, but the answer is the id of the chosen picture and not that of the
    // button.
    EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerSecondPicture);
  }
}

TEST_F(RequesterTest, PopupClosesOnAClickAndKeepsTheResult) {
  for (int closing : {kEventLeftDown, kEventLeftUp, kEventRightUp}) {
    SCOPED_TRACE("closed by event " + std::to_string(closing));
    // An arbitrary value that must survive, because a pop-up closes without writing an answer. An
    // outer requester can therefore open one without losing its own result.
    gWindowManager->modalResult = 1234;
    std::vector<bool> open;
    // Neither this key nor the right press may close the pop-up; the note after them checks that
    // it is still there.
    pressKey(kKeyReturn);
    screen.RightDown(400, 300);
    noteOpen(open);
    uiEvent click = MakeEvent(closing, 400, 300);
    click.x = 400;
    click.y = 300;
    screen.Queue(click);
    ShowRequester("Some help", kRequesterPopup);
    EXPECT_EQ(open, std::vector<bool>{true}) << "keys and right presses leave it open";
    EXPECT_EQ(gWindowManager->modalResult, 1234);
    // An empty queue shows that the pop-up took the closing event itself and had worked through
    // all the events before it.
    EXPECT_EQ(screen.Pending(), 0u);
  }
}

TEST_F(RequesterTest, RightPressOnAPictureShowsItsHelpInANestedPopup) {
  gRequesterHooks.artifactDescription = [](int artifact) -> const char* {
    return artifact == kSpellScrollArtifact ? "A scroll holding a spell." : nullptr;
  };
  struct Case {
    int kind, value;
    std::string help;  // empty: no pop-up
    int helpPictureKind, helpPictureValue;
  };
  // The scroll's value holds spell 7 in the high 16 bits and the artifact in the low 16. Its help
  // pop-up shows that spell as a picture of its own, while the gold's help is text alone.
  const Case cases[] = {
      {kPictureGold, 100, GetGeneralText(243), kPictureNone, 0},
      {kPictureArtifact, (7 << 16) | kSpellScrollArtifact, "A scroll holding a spell.", kPictureSpell, 7},
      {kPictureCrest, 3, "", kPictureNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    heroWindow* outer = nullptr;
    heroWindow* inner = nullptr;
    std::string innerText;
    int innerKind = kPictureNone, innerValue = 0;
    heroWindow* afterPopup = nullptr;
    // The rest of the script is queued from inside the callback, because the picture's place on
    // screen is known only once the requester is up. The order is: right press, look at the
    // pop-up, left press to close it, look at the outer requester, Return to close that.
    screen.Then([&] {
      outer = GetRequesterWindow();
      widget* frame = item(kRequesterAnswerFirstPicture);
      screen.RightDown(frame->ScreenX() + 5, frame->ScreenY() + 5);
      screen.Then([&] {
        // Where there is no help text, no second requester opens and this is still the outer
        // window.
        inner = GetRequesterWindow();
        if (auto* text = dynamic_cast<textWidget*>(inner->FindWidget(1))) innerText = text->text;
        if (auto* picture = dynamic_cast<type_normal_dialog_frame*>(inner->FindWidget(kRequesterAnswerFirstPicture))) {
          innerKind = picture->kind;
          innerValue = picture->value;
        }
      });
      // Closes the pop-up. In the crest case there is none, and the click falls on an empty part
      // of the outer requester's screen.
      screen.LeftDown(5, 5);
      screen.Then([&] { afterPopup = GetRequesterWindow(); });
      pressKey(kKeyReturn);
    });
    ShowRequester("Look", kRequesterOk, -1, -1, c.kind, c.value);
    ASSERT_NE(outer, nullptr);
    if (c.help.empty()) {
      EXPECT_EQ(inner, outer) << "no pop-up: the press is taken";
    } else {
      EXPECT_NE(inner, outer);
      EXPECT_EQ(innerText, c.help);
      EXPECT_EQ(innerKind, c.helpPictureKind);
      EXPECT_EQ(innerValue, c.helpPictureValue);
    }
    EXPECT_EQ(afterPopup, outer) << "the pop-up restores the outer requester's state";
    EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerOk);
  }
}

TEST_F(RequesterTest, PictureHelpTexts) {
  gRequesterHooks.secondarySkillText = [](int skill, int level) -> const char* {
    return skill == 2 && level == 1 ? "Advanced text" : nullptr;
  };
  EXPECT_EQ(RequesterPictureHelp(3, 10), GetGeneralText(243));
  EXPECT_EQ(RequesterPictureHelp(kPictureGold, 10), GetGeneralText(243));
  EXPECT_EQ(RequesterPictureHelp(kPictureExperience, 1), GetGeneralText(242));
  EXPECT_EQ(RequesterPictureHelp(kPictureSpellPoints, 1), GetGeneralText(150));
  // 10 is 3 * (2 + 1) + 1, so skill 2 at level 1, the one pair the hook knows. The 1 on the next
  // line lies before the first skill and has no help.
  EXPECT_EQ(RequesterPictureHelp(kPictureSecondarySkill, 10), "Advanced text");
  EXPECT_EQ(RequesterPictureHelp(kPictureSecondarySkill, 1), "");
  EXPECT_EQ(RequesterPictureHelp(kPictureAttack, 1), gArrayText[2]);
  EXPECT_EQ(RequesterPictureHelp(kPictureKnowledge, 1), gArrayText[5]);
  EXPECT_EQ(RequesterPictureHelp(kPictureLuckBad, 0), gArrayText[61]);
  EXPECT_EQ(RequesterPictureHelp(kPictureMoraleGood, 0), gArrayText[84]);
  // These kinds can be asked about but yield an empty text, which means no pop-up. The artifact is
  // among them because no artifactDescription hook is set in this test.
  const int withoutHelp[] = {7, 18, 19, 40, kPictureCrest, kPictureCreature, kPictureFirstBuilding, kPictureArtifact};
  for (int kind : withoutHelp) {
    EXPECT_EQ(RequesterPictureHelp(kind, 1), "") << kind;
  }
}

// ---- time limits ----
// Idle loops move the fake clock on by a millisecond now and then, so each
// check stands 10 ms before its limit.

TEST_F(RequesterTest, SoloPlayClosesStandardRequestersAfterTwoSeconds) {
  gRequesterHooks.soloPlay = [] { return true; };
  for (int style : {kRequesterOk, kRequesterOkCancelPair, kRequesterOkCancel, kRequesterChoiceCancel}) {
    SCOPED_TRACE("style " + std::to_string(style));
    std::vector<bool> open;
    // Brings the requester to 1990 ms; the later 10 ms complete the 2000.
    screen.Then([] { ScreenHarness::Advance(1990); });
    noteOpen(open);
    screen.Then([] { ScreenHarness::Advance(10); });
    noteOpen(open);
    // Two pictures are passed for every style, as the choice style needs something to choose from.
    ShowRequester("The computer is thinking.", style, -1, -1, kPictureGold, 5, 1, 5);
    EXPECT_EQ(open, std::vector<bool>{true}) << "open at 1990 ms, closed at 2000 ms";
    EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerTimedOut);
    // The second note is still queued, because the requester closed before reaching it. Left
    // there, it would run in the next round's requester.
    screen.ClearScript();
  }
}

TEST_F(RequesterTest, SoloPlayLeavesPopupsAndOneShotStylesToTheUser) {
  gRequesterHooks.soloPlay = [] { return true; };
  for (int style : {kRequesterOkOnce, kRequesterCancelOnce}) {
    SCOPED_TRACE("style " + std::to_string(style));
    std::vector<bool> open;
    screen.Then([] { ScreenHarness::Advance(60000); });
    noteOpen(open);
    // Each of these styles has a single button, so the key has to suit it. Both report
    // kRequesterAnswerCancel.
    pressKey(style == kRequesterOkOnce ? kKeyReturn : kKeyEscape);
    ShowRequester("Waits", style);
    EXPECT_EQ(open, std::vector<bool>{true});
    EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerCancel);
  }
  gWindowManager->modalResult = 55;
  screen.Then([] { ScreenHarness::Advance(60000); });
  screen.MoveTo(1, 1);
  screen.LeftDown(3, 3);
  ShowRequester("Waits too", kRequesterPopup);
  EXPECT_EQ(gWindowManager->modalResult, 55);
  // The pop-up took the left press, so it was still open after the 60 seconds.
  EXPECT_EQ(screen.Pending(), 0u);
}

TEST_F(RequesterTest, AutoCloseCountsOnlyInTimedGames) {
  // Hot seat without turn timer or solo play: 15 s never close it.
  std::vector<bool> open;
  // Well past the 15000 ms passed below, so a limit wrongly in force would have closed the
  // requester before the note.
  screen.Then([] { ScreenHarness::Advance(20000); });
  noteOpen(open);
  pressKey(kKeyReturn);
  ShowRequesterEx("Your turn.", kRequesterOk, 15000);
  EXPECT_EQ(open, std::vector<bool>{true});
  EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerOk);

  // A network game: the limit counts from the start.
  gNetworkHooks.gameActive = [] { return true; };
  open.clear();
  screen.Then([] { ScreenHarness::Advance(2990); });
  noteOpen(open);
  screen.Then([] { ScreenHarness::Advance(10); });
  noteOpen(open);
  ShowRequesterEx("Your turn.", kRequesterOk, 3000);
  EXPECT_EQ(open, std::vector<bool>{true});
  EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerTimedOut);
  screen.ClearScript();

  // A value outside 2..19999 is the deadline tick itself.
  gNetworkHooks.gameActive = nullptr;
  gRequesterHooks.turnTimerActive = [] { return true; };
  // An absolute tick and not a duration. It has to be worked out before the requester opens, and
  // the two advances of 49990 and 10 ms then lead exactly up to it.
  const int deadline = int(ScreenHarness::Now()) + 50000;
  open.clear();
  screen.Then([] { ScreenHarness::Advance(49990); });
  noteOpen(open);
  screen.Then([] { ScreenHarness::Advance(10); });
  noteOpen(open);
  ShowRequester("Timer", kRequesterOk, -1, -1, -1, 0, -1, 0, 0, deadline);
  EXPECT_EQ(open, std::vector<bool>{true});
  EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerTimedOut);
  screen.ClearScript();

  // Game over: no deadline.
  gRequesterHooks.gameOver = [] { return true; };
  open.clear();
  screen.Then([] { ScreenHarness::Advance(20000); });
  noteOpen(open);
  pressKey(kKeyReturn);
  ShowRequesterEx("Over.", kRequesterOk, 3000);
  EXPECT_EQ(open, std::vector<bool>{true});
  EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerOk);
}

TEST_F(RequesterTest, ANestedPopupLeavesTheOuterTimeLimitRunning) {
  gNetworkHooks.gameActive = [] { return true; };
  std::vector<bool> open;
  screen.Then([&] {
    // The time adds up across the pop-up: 1000 ms before it and 1990 after make 2990, and 10 more
    // reach the limit of 3000. If the pop-up restarted or lost the outer limit, the second note
    // would be made as well.
    ScreenHarness::Advance(1000);
    widget* frame = item(kRequesterAnswerFirstPicture);
    screen.RightDown(frame->ScreenX() + 5, frame->ScreenY() + 5);  // the gold's help
    screen.LeftDown(5, 5);                                          // closes it
    screen.Then([] { ScreenHarness::Advance(1990); });
    noteOpen(open);
    screen.Then([] { ScreenHarness::Advance(10); });
    noteOpen(open);
  });
  ShowRequesterEx("Your turn.", kRequesterOk, 3000, -1, -1, kPictureGold, 100);
  EXPECT_EQ(open, std::vector<bool>{true}) << "open at 2990 ms, closed at 3000 ms";
  EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerTimedOut);
  EXPECT_EQ(GetRequesterWindow(), nullptr);
  screen.ClearScript();
}

TEST_F(RequesterTest, ExpiredTurnTimerForcesAnAnswer) {
  // Expired while the requester has been open 15 s: the automatic answer.
  static bool expired = false;
  expired = false;
  gRequesterHooks.turnTimerExpired = [] { return expired; };
  struct Case {
    int style;
    int answer;
  };
  // For kRequesterOkCancel the forced answer 30721 is kRequesterAnswerCancel, the same answer that
  // closing by Escape gives.
  for (Case c : {Case{kRequesterOk, 30722}, Case{kRequesterOkCancelPair, 30726}, Case{kRequesterOkCancel, 30721}}) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    expired = false;
    // Time and flag change in one callback, so the loop first sees the timer expired when the
    // requester has already been open for 15 seconds. That is what separates the forced answer
    // from the timeout tested further down.
    screen.Then([] {
      ScreenHarness::Advance(15000);
      expired = true;
    });
    screen.MoveTo(2, 2);
    ShowRequester("Hurry", c.style);
    EXPECT_EQ(gWindowManager->modalResult, c.answer);
    screen.ClearScript();
  }
  for (int style : {kRequesterChoice, kRequesterChoiceCancel}) {
    expired = false;
    screen.Then([] {
      ScreenHarness::Advance(16000);
      expired = true;
    });
    screen.MoveTo(2, 2);
    // The pick is this machine's own: the shared rolls are left as they were.
    const uint64_t draws = RandomDrawCount();
    ShowRequester("Pick", style, -1, -1, kPictureGold, 5, 1, 5);
    // The ids of the first and second picture; which of them is picked is left open.
    EXPECT_TRUE(gWindowManager->modalResult == 30729 || gWindowManager->modalResult == 30730);
    EXPECT_EQ(RandomDrawCount(), draws);
    screen.ClearScript();
  }

  // Expired earlier: it closes 15 s after it opened, timed out.
  expired = true;
  std::vector<bool> open;
  screen.Then([] { ScreenHarness::Advance(10000); });
  noteOpen(open);
  screen.Then([] { ScreenHarness::Advance(4990); });
  noteOpen(open);
  screen.Then([] { ScreenHarness::Advance(10); });
  noteOpen(open);
  ShowRequester("Hurry", kRequesterOk);
  EXPECT_EQ(open, (std::vector<bool>{true, true}));
  EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerTimedOut);
  screen.ClearScript();
}

TEST_F(RequesterTest, PendingNetworkMessageLimitsTheRequester) {
  gNetworkHooks.gameActive = [] { return true; };
  gRequesterHooks.netMessagePending = [] { return true; };
  std::vector<bool> open;
  // With a message waiting from the start, the limit is 15000 ms after opening, reached by 14990
  // plus 10.
  screen.Then([] { ScreenHarness::Advance(14990); });
  noteOpen(open);
  screen.Then([] { ScreenHarness::Advance(10); });
  noteOpen(open);
  ShowRequester("Message", kRequesterOk);
  EXPECT_EQ(open, std::vector<bool>{true});
  EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerTimedOut);
  screen.ClearScript();

  // A message arriving while it is shown.
  gRequesterHooks.netMessagePending = nullptr;
  static bool arrived = false;
  arrived = false;
  gRequesterHooks.processNetMessages = [] { return arrived; };
  open.clear();
  screen.Then([] { ScreenHarness::Advance(5000); });
  noteOpen(open);
  // The message arrives 5000 ms after opening, and another 10000 ms close the requester. The 15
  // seconds are thus not counted afresh from the arrival, or the third note would be made too.
  screen.Then([] { arrived = true; });
  noteOpen(open);
  screen.Then([] { ScreenHarness::Advance(10000); });
  noteOpen(open);
  ShowRequester("Message", kRequesterOkCancelPair);
  EXPECT_EQ(open, (std::vector<bool>{true, true}));
  EXPECT_EQ(gWindowManager->modalResult, kRequesterAnswerTimedOut);
  screen.ClearScript();
}

// ---- several requesters, the shell's seam ----

TEST_F(RequesterTest, PictureRequestersShowEightAtATime) {
  std::vector<int> pictureCounts;
  std::vector<std::string> texts;
  // Queues one look and one Return, enough for a single requester. It has to be called once for
  // each requester expected, before the first is shown.
  auto record = [&] {
    screen.Then([&] {
      heroWindow* window = GetRequesterWindow();
      int frames = 0;
      for (int id = 30729; id < 30729 + 8; ++id) frames += window->FindWidget(id) != nullptr;
      pictureCounts.push_back(frames);
      // The cast is unchecked and relies on widget 1 being the text widget, which must exist even
      // when the text is empty.
      texts.push_back(static_cast<textWidget*>(window->FindWidget(1))->text);
    });
    pressKey(kKeyReturn);
  };
  record();
  record();
  std::vector<RequesterPictureEntry> pictures;
  // Ten pictures need two requesters, with 8 and 2. The text belongs to the first alone, so the
  // second shows an empty one.
  for (int i = 0; i < 10; ++i) pictures.push_back({i % 7, i + 1});
  ShowPictureRequesters("Spoils", pictures);
  EXPECT_EQ(pictureCounts, (std::vector<int>{8, 2}));
  EXPECT_EQ(texts, (std::vector<std::string>{"Spoils", ""}));

  pictureCounts.clear();
  texts.clear();
  record();
  // An empty list still shows one requester, so the text is not lost.
  ShowPictureRequesters("Nothing found", {});
  EXPECT_EQ(pictureCounts, std::vector<int>{0});
  EXPECT_EQ(texts, std::vector<std::string>{"Nothing found"});
}

TEST_F(RequesterTest, ShellSeamAsksTheQuitQuestion) {
  ConnectRequesterToShell();
  ASSERT_NE(gDialogHooks.showRequester, nullptr);
  pressKey(kKeyReturn);
  // Called as the shell would call it, with the style as a plain number. The answer comes back as
  // the return value, without a look at modalResult.
  EXPECT_EQ(gDialogHooks.showRequester("Are you sure you want to quit?", 2), kRequesterAnswerPairOk);
  pressKey(kKeyEscape);
  EXPECT_EQ(gDialogHooks.showRequester("Are you sure you want to quit?", 2), kRequesterAnswerPairCancel);
}

TEST_F(RequesterTest, LocalPlayerColoursTheBorder) {
  std::unique_ptr<TPalette16> players(ResourceManager::GetPalette("Players.pal", true));
  ASSERT_NE(players, nullptr);
  // The palette belongs to this test, so the global pointer is put back at the end, before the
  // unique_ptr frees what it points to.
  TPalette16* kept = gPlayerColors16;
  gPlayerColors16 = players.get();
  RequesterDescription d = laidOut("Colours", kRequesterOk);
  auto cornerWithPlayer = [&](int (*player)()) {
    gRequesterHooks.localPlayer = player;
    uint64_t sum = 0;
    // Cleared before each run, so two checksums can differ only through what the requester itself
    // draws.
    screen.FillBack(0);
    // Takes the 64 by 64 pixels at the dialog's upper left corner, where the border lies. It has
    // to be read before the Return key closes the dialog.
    screen.Then([&] { sum = screen.Checksum(d.x, d.y, 64, 64); });
    pressKey(kKeyReturn);
    RunRequester(d);
    return sum;
  };
  const uint64_t none = cornerWithPlayer(nullptr);
  // A local player of -1 must look the same as having no hook at all.
  EXPECT_EQ(cornerWithPlayer([] { return -1; }), none) << "no game running";
  const uint64_t blue = cornerWithPlayer([] { return 1; });
  const uint64_t teal = cornerWithPlayer([] { return 6; });
  EXPECT_NE(blue, none);
  EXPECT_NE(teal, blue);
  gPlayerColors16 = kept;
}

}  // namespace
