// What the program shows while a network game's saved game travels or a
// dropped driver's turn is taken over: the transfer's text in the bottom
// view's message panel, put up afresh over a message already there, the
// default panel back at the end; the take-over's text dialog in the middle
// of the screen, gone once the game is reloaded.
#include "game/adventure/bottom_view.h"
#include "game/resources/text_tables.h"
#include "game/startup/program_interfaces.h"
#include "game/ui/dialog_box.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"
#include "tests/adventure/hero_walk_fixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace adventure_testing;

namespace {

constexpr int kTextSending = 99;
constexpr int kTextReceiving = 100;
constexpr int kTextTakingOver = 659;

class TransferNotices : public HeroWalkWorld {
 protected:
  std::string panelText() {
    auto* shown = dynamic_cast<textWidget*>(manager->window->FindWidget(2100));
    return shown ? shown->text : "(none)";
  }
  programGameEvents events;
};

TEST_F(TransferNotices, TheTransferTextReplacesAMessageAlreadyUpAndGivesWayAtTheEnd) {
  ASSERT_FALSE(GeneralTextOrEmpty(kTextSending).empty());
  manager->ShowStatusMessage("An older message");
  ASSERT_EQ(manager->bottomPanelKind, kBottomPanelMessage);
  for (int text : {kTextSending, kTextReceiving}) {
    events.ShowTransferText(text);
    EXPECT_EQ(manager->bottomPanelKind, kBottomPanelMessage);
    EXPECT_EQ(panelText(), GeneralTextOrEmpty(text));
  }
  events.ShowTransferText(0);
  EXPECT_EQ(manager->bottomPanelKind, kBottomPanelHero) << "the current hero again";
}

TEST_F(TransferNotices, TheTakeOverShowsItsTextInADialogUntilTheGameIsReloaded) {
  heroWindow* map = gWindowManager->GetTopWindow();
  const std::string text = GeneralTextOrEmpty(kTextTakingOver);
  ASSERT_FALSE(text.empty());
  events.ShowTakeOver(text);
  auto* dialog = dynamic_cast<CTextDialog*>(gWindowManager->GetTopWindow());
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->text, nullptr);
  EXPECT_EQ(dialog->text->text, text);
  EXPECT_EQ(manager->bottomPanelKind, kBottomPanelHero) << "the bottom view keeps its panel";
  EXPECT_EQ(screen.CompareWithGolden("take_over_notice.png"), "");
  events.ShowTakeOver({});
  EXPECT_EQ(gWindowManager->GetTopWindow(), map);
}

}  // namespace
