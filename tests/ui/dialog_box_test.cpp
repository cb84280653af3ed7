// Dialog boxes: the background tiles and border pieces for several sizes,
// the drawn 300 x 200 dialog, the text dialog's measuring, and closing a
// modal loop with an item's id.
#include "game/ui/dialog_box.h"

#include "game/resources/font.h"
#include "game/resources/resource_manager.h"
#include "game/shell/display.h"
#include "game/ui/border.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/support/screen_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::ScreenHarness;

namespace {

// The defaulted comparison lets whole lists of these be checked at once, with order as part of the
// check.
struct Rect {
  int x, y, width, height;
  bool operator==(const Rect&) const = default;
};

struct Piece {
  int x, y, frame;
  bool operator==(const Piece&) const = default;
};

// Lets a failed comparison print readable values instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
std::ostream& operator<<(std::ostream& out, const Piece& p) {
  return out << "{" << p.x << ", " << p.y << ", frame " << p.frame << "}";
}

// Picks out the background tiles in the order they were added. Both kinds of widget share one
// list, so a tile is known by its type and by an id below the first frame id.
std::vector<Rect> backgroundOf(const TDialogBox& dialog) {
  std::vector<Rect> tiles;
  for (widget* w : dialog.ownedWidgets) {
    auto* tile = dynamic_cast<bitmapBorder*>(w);
    if (!tile || w->itemId >= dialog.firstFrameId) continue;
    EXPECT_EQ(tile->style, 2048);
    EXPECT_NE(tile->picture, nullptr);
    tiles.push_back({w->x, w->y, w->width, w->height});
  }
  return tiles;
}

// Collects the border's 64 x 64 icons with their frame numbers. Any icon the dialog owns is
// counted, so this suits dialogs that have no icons besides the border.
std::vector<Piece> borderOf(const TDialogBox& dialog) {
  std::vector<Piece> pieces;
  for (widget* w : dialog.ownedWidgets) {
    auto* icon = dynamic_cast<iconWidget*>(w);
    if (!icon) continue;
    EXPECT_EQ(icon->style, 16);
    EXPECT_EQ(icon->width, 64);
    EXPECT_EQ(icon->height, 64);
    pieces.push_back({w->x, w->y, icon->frame});
  }
  return pieces;
}

class DialogBoxTest : public ::testing::Test {
 protected:
  ScreenHarness screen;
};

// Sizes are rounded up to whole 64-pixel pieces: 300 becomes 320 and 200 becomes 256. Widgets are
// numbered as they are added, background first and border after.
TEST_F(DialogBoxTest, FrameOfA300By200Dialog) {
  TDialogBox dialog(100, 50, 300, 200, kWindowSaveUnder);
  EXPECT_EQ(dialog.x, 100);
  EXPECT_EQ(dialog.y, 50);
  EXPECT_EQ(dialog.width, 320);
  EXPECT_EQ(dialog.height, 256);
  // c = 1, r = 0: no full tile, the bottom strip and the corner piece.
  EXPECT_EQ(backgroundOf(dialog), (std::vector<Rect>{{0, 0, 256, 256}, {256, 0, 64, 256}}));
  // The two background tiles take 200 and 201.
  EXPECT_EQ(dialog.firstFrameId, 202);
  // The four corners come first, then top and bottom pairs at x 64, 128 and 192, then left and
  // right pairs at y 64 and 128. That makes 4 + 6 + 4 = 14 pieces.
  EXPECT_EQ(borderOf(dialog), (std::vector<Piece>{{0, 0, 0},
                                                  {256, 0, 1},
                                                  {0, 192, 2},
                                                  {256, 192, 3},
                                                  {64, 0, 6},
                                                  {64, 192, 7},
                                                  {128, 0, 6},
                                                  {128, 192, 7},
                                                  {192, 0, 6},
                                                  {192, 192, 7},
                                                  {0, 64, 4},
                                                  {256, 64, 5},
                                                  {0, 128, 4},
                                                  {256, 128, 5}}));
  // The last id is inclusive: 202 + 14 - 1 = 215.
  EXPECT_EQ(dialog.lastFrameId, 215);
  // Every owned widget is in the window, ids running on from 200.
  int id = 200;
  for (widget* w : dialog.ownedWidgets) {
    EXPECT_EQ(w->owner, &dialog);
    EXPECT_EQ(w->itemId, id++);
  }

  screen.FillBack(0);
  gWindowManager->AddWindow(&dialog);
  EXPECT_EQ(screen.CompareWithGolden("dialog_300x200.png", 100, 50, 320, 256), "");
  // The dialog is a local, so it has to leave the window manager before it goes out of scope.
  gWindowManager->RemoveWindow(&dialog);
}

// Beyond the four corners, a border needs two pieces for every 64 pixels between them on each
// axis. For 600 x 300, rounded to 640 x 320, that is 4 + 2 * 8 + 2 * 3 = 26. A 64 x 64 dialog
// still gets its four corners, all in the same place.
TEST_F(DialogBoxTest, BackgroundAndBorderBySize) {
  struct Case {
    int width, height;
    int roundedWidth, roundedHeight;
    // Tiles are 256 square and those at the right and bottom edges are cut to what remains, so a
    // width of 640 splits into 256, 256 and 128. They are listed row by row.
    std::vector<Rect> background;
    size_t borderPieces;
  };
  const Case cases[] = {
      {128, 128, 128, 128, {{0, 0, 128, 128}}, 4},
      {512, 512, 512, 512, {{0, 0, 256, 256}, {256, 0, 256, 256}, {0, 256, 256, 256}, {256, 256, 256, 256}}, 28},
      {600, 300, 640, 320,
       {{0, 0, 256, 256}, {256, 0, 256, 256}, {512, 0, 128, 256}, {0, 256, 256, 64}, {256, 256, 256, 64},
        {512, 256, 128, 64}},
       4 + 2 * 8 + 2 * 3},
      {64, 64, 64, 64, {{0, 0, 64, 64}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    TDialogBox dialog(0, 0, c.width, c.height, 0);
    EXPECT_EQ(dialog.width, c.roundedWidth);
    EXPECT_EQ(dialog.height, c.roundedHeight);
    EXPECT_EQ(backgroundOf(dialog), c.background);
    EXPECT_EQ(borderOf(dialog).size(), c.borderPieces);
    EXPECT_EQ(dialog.lastFrameId - dialog.firstFrameId + 1, int(c.borderPieces));
  }
}

// Giving just a style yields a dialog of the screen's size with no widgets. BuildFrame later moves
// it, rounds the size (100 becomes 128) and adds the frame.
TEST_F(DialogBoxTest, ScreenSizedDialogHasNoFrameUntilBuilt) {
  TDialogBox dialog(kWindowSaveUnder);
  EXPECT_EQ(dialog.x, 0);
  EXPECT_EQ(dialog.width, gScreenLayer.screenWidth);
  EXPECT_EQ(dialog.height, gScreenLayer.screenHeight);
  EXPECT_TRUE(dialog.ownedWidgets.empty());
  dialog.BuildFrame(10, 20, 100, 100);
  EXPECT_EQ(dialog.x, 10);
  EXPECT_EQ(dialog.y, 20);
  EXPECT_EQ(dialog.width, 128);
  EXPECT_EQ(borderOf(dialog).size(), 4u);
}

TEST_F(DialogBoxTest, TextDialogSizesItselfToTheText) {
  // The tests measure with the same font the dialog uses. It is held until the Release at the end
  // of the test.
  font* medium = ResourceManager::GetFont("medfont.fnt");
  ASSERT_NE(medium, nullptr);
  const int lineHeight = medium->GetLineHeight();
  struct Case {
    const char* text;
    int lines;
  };
  const std::string longText =
      "The host has left the game, and the other players are being asked whether they want to go on playing "
      "without the host or to save the game and stop here.";
  // A count of 0 means the number of lines is not fixed here and is taken from the font alone.
  // longText has to outlive this table, which keeps a pointer into it.
  const Case cases[] = {{"Hi", 1}, {"Waiting for", 1}, {"Waiting for the other players", 1}, {longText.c_str(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const int widest = medium->MaxLineWidth(c.text);
    // Text is wrapped at 344 pixels.
    const int lines = medium->LineCount(c.text, 344);
    if (c.lines) {
      EXPECT_EQ(lines, c.lines);
    }
    CTextDialog dialog(c.text, "medfont.fnt", kWindowSaveUnder);
    CTextDialog::Measure area = dialog.MeasureText(c.text, "medfont.fnt");
    const int textWidth = widest > 344 ? medium->WrappedWidth(c.text, 344) : widest;
    // The text width is rounded up to 64 before 40 is added for the margins, so 100 pixels of text
    // give 128 + 40 = 168.
    EXPECT_EQ(area.width, (textWidth + 63) / 64 * 64 + 40);
    EXPECT_EQ(area.height, lines * lineHeight + 40);
    // Centring uses the measured size. The frame is rounded up afterwards but keeps this x, so a
    // wider frame grows to the right.
    EXPECT_EQ(area.x, (gScreenLayer.screenWidth - area.width) / 2);
    EXPECT_EQ(area.y, (gScreenLayer.screenHeight - area.height) / 2);
    EXPECT_EQ(dialog.width, (area.width + 63) / 64 * 64) << "the frame rounds the measured size up";
    EXPECT_EQ(dialog.x, area.x);
    ASSERT_NE(dialog.text, nullptr);
    // The 40 added to the width is split into 20 on either side, while the 40 added to the height
    // lies wholly above the text.
    EXPECT_EQ(dialog.text->x, 20);
    EXPECT_EQ(dialog.text->y, 40);
    EXPECT_EQ(dialog.text->width, area.width - 40);
    EXPECT_EQ(dialog.text->height, area.height - 40);
    EXPECT_EQ(dialog.text->alignment, kAlignCentre);
    EXPECT_EQ(dialog.text->owner, &dialog);
  }
  // A one-line text between 65 and 128 pixels wide: 168 measured, 192 framed.
  for (const char* text : {"Waiting for", "Waiting for the", "Please wait"}) {
    int widest = medium->MaxLineWidth(text);
    // Widths depend on the font, so a text outside the range is passed over instead of failing.
    if (widest <= 64 || widest > 128) continue;
    CTextDialog dialog(text, "medfont.fnt", 0);
    EXPECT_EQ(dialog.MeasureText(text, "medfont.fnt").width, 168);
    EXPECT_EQ(dialog.width, 192);
  }
  ResourceManager::Release(medium);
}

TEST_F(DialogBoxTest, ForwardedTextReplacesTheShownTextOnly) {
  // Made without a text, so there is no widget to forward to, and forwarding must not create one.
  CTextDialog empty(0);
  empty.ForwardToText("nothing to show it in");
  EXPECT_EQ(empty.text, nullptr);
  EXPECT_TRUE(empty.ownedWidgets.empty());

  CTextDialog dialog("Sending the game", "medfont.fnt", 0);
  const int width = dialog.width;
  dialog.ForwardToText("Sending the game, 50% done, please wait a while longer");
  EXPECT_EQ(dialog.text->text, "Sending the game, 50% done, please wait a while longer");
  // The dialog is not measured again for the longer text, so its size stays that of the first one.
  EXPECT_EQ(dialog.width, width);
}

// A dialog whose clickable item ends the modal loop with its own id.
class ClosingDialog : public TDialogBox {
 public:
  ClosingDialog() : TDialogBox(200, 200, 256, 128, kWindowSaveUnder) {
    // The dialog owns the label, and the member is a plain pointer to it. The number 33 is the
    // item id that HandleMessage looks for.
    label = Own(new textWidget(40, 40, 100, 20, "Press me", "medfont.fnt", 1, 33, kAlignCentre, 0));
    AddWidget(label);
  }
  // Reacts to a click on the label and reports anything else as not taken, without passing it to
  // the base class.
  int HandleMessage(uiEvent* event) override {
    if (IsCommand(*event, kCommandClicked) && event->itemId == 33) return CloseDialogWithItem(this, event);
    return kEventNotTaken;
  }
  textWidget* label;
};

TEST_F(DialogBoxTest, CloseDialogWithItemEndsTheLoopWithTheId) {
  uiEvent event = MakeCommand(kCommandClicked, 4321);
  // Set to a value the test does not expect, so a result left from earlier cannot pass for the new
  // one.
  gWindowManager->modalResult = -1;
  // The id is saved as the modal result before the event is rewritten into a close command, whose
  // own item id is 10. A null dialog is accepted.
  EXPECT_EQ(CloseDialogWithItem(nullptr, &event), kEventAct);
  EXPECT_EQ(gWindowManager->modalResult, 4321);
  EXPECT_EQ(event.type, kEventCommand);
  EXPECT_EQ(event.subtype, kCommandClose);
  EXPECT_EQ(event.itemId, 10);

  ClosingDialog dialog;
  // The label covers (240..339, 240..259) on the screen, so this point hits it. The click is
  // queued first because RunModal does not return until the dialog closes.
  screen.Click(250, 250);
  // Passes clicks on to the dialog and reports other messages as taken.
  gWindowManager->RunModal(&dialog, [&dialog](uiEvent* e) {
    return IsCommand(*e, kCommandClicked) ? dialog.HandleMessage(e) : kEventTaken;
  });
  EXPECT_EQ(gWindowManager->modalResult, 33);
}

}  // namespace
