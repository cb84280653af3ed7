/*
 * Builds and refreshes a strip of resource amounts, their pictures and a calendar line inside a
 * parent window, and maps the strip's item ids to help texts. Game data is fetched through the
 * hooks in gResourceBarSource at each refresh, so the widgets hold only finished text. The
 * constructor leaves the amounts and the calendar blank; Update or Clear fills in the texts and
 * then redraws through the sub-window.
 */
#include "game/ui/resource_display.h"

#include "game/resources/font.h"
#include "game/resources/text_resource.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/seam.h"
#include "game/ui/border.h"
#include "game/ui/hero_window.h"
#include "game/ui/text_widget.h"

#include <algorithm>

ResourceBarSource gResourceBarSource;

namespace {

struct BarLayout {
  int x;
  int width;
  const char* picture;
  int firstAmountX;
  int amountStep;
  int pictureWidth;  // the clickable picture left of each amount
  int calendarX;
  int calendarWidth;
};

constexpr BarLayout kAdventureBar{3, 794, "aresbar.pcx", 37, 84, 30, 607, 180};
constexpr BarLayout kKingdomBar{7, 738, "kresbar.pcx", 29, 76, 26, 555, 178};

constexpr const char* kBarFont = "smalfont.fnt";
constexpr int kBarTextColour = 4;
constexpr int kBarTextY = 3;
constexpr int kBarTextHeight = 18;
constexpr int kAmountWidth = 50;
constexpr int kResourcePictureStyle = 1;

// An amount's text reaches to the next resource's picture, and gold's, the
// last, to the calendar: a treasury of millions shows whole.
int AmountWidth(const BarLayout& layout, int index) {
  const int amountX = layout.firstAmountX + index * layout.amountStep;
  // In the adventure layout the first six amounts get 84 - 30 = 54 pixels; gold starts at 37 + 6 *
  // 84 = 541 and gets 607 - 541 = 66.
  const int room = index + 1 < kResourceKinds ? layout.amountStep - layout.pictureWidth : layout.calendarX - amountX;
  return std::max(kAmountWidth, room);
}

// Without a loaded text table the label is empty, so the calendar line can still be formatted.
const char* generalText(int line) { return gGeneralText ? gGeneralText->GetLine(line) : ""; }

int localPlayer() { return CallHook(gResourceBarSource.localPlayer, 0); }

int viewPlayer() { return CallHook(gResourceBarSource.viewPlayer, 0); }

}  // namespace

TResourceDisplay::TResourceDisplay(heroWindow* parent, bool kingdomStyle) : kingdomStyle(kingdomStyle) {
  const BarLayout& layout = kingdomStyle ? kKingdomBar : kAdventureBar;
  // The bounds must come first: AddWidget shifts each widget by this origin and passes it to this
  // parent, so the positions below are relative to the bar.
  SetBounds(layout.x, kResourceBarY, layout.width, kResourceBarHeight, parent);

  bar = new bitmapBorder(0, 0, layout.width, kResourceBarHeight, kResourceBarPicture, layout.picture,
                         kTintedPicture);
  // AddWidget does not fill this list, which the destructor deletes from and WidgetIdAt searches,
  // so each widget needs both calls.
  widgets.push_back(bar);
  AddWidget(bar);
  for (int i = 0; i < kResourceKinds; ++i) {
    const int amountX = layout.firstAmountX + i * layout.amountStep;
    amountTexts[i] = new textWidget(amountX, kBarTextY, AmountWidth(layout, i), kBarTextHeight, "", kBarFont,
                                    kBarTextColour, kResourceBarFirstAmount + i, 0, 0);
    // The picture ends where its amount begins: the first one of the adventure bar spans 7 to 37.
    resourcePictures[i] = new border(amountX - layout.pictureWidth, kBarTextY, layout.pictureWidth, kBarTextHeight,
                                     kResourceBarFirstPicture + i, kResourcePictureStyle);
    widgets.push_back(amountTexts[i]);
    widgets.push_back(resourcePictures[i]);
    AddWidget(amountTexts[i]);
    AddWidget(resourcePictures[i]);
  }
  calendar = new textWidget(layout.calendarX, kBarTextY, layout.calendarWidth, kBarTextHeight, "", kBarFont,
                            kBarTextColour, kResourceBarCalendar, kAlignCentre, 0);
  widgets.push_back(calendar);
  AddWidget(calendar);

  ColourBar(localPlayer());
}

TResourceDisplay::~TResourceDisplay() {
  for (widget* w : widgets) {
    // The window has to drop its pointer before the widget is deleted, or it would keep a dangling
    // one.
    if (w->owner) w->owner->RemoveWidget(w);
    delete w;
  }
  widgets.clear();
}

void TResourceDisplay::ColourBar(int player) {
  if (bar) bar->SetPlayerColor(player);
}

void TResourceDisplay::WriteCalendar() {
  int month = 0, week = 0, day = 0;
  // A failing hook may have written some of the values already, so all three go back to 0 and the
  // line shows zeros.
  if (!CallHook(gResourceBarSource.date, false, &month, &week, &day)) month = week = day = 0;
  const std::string line = FormatString("%s: %d, %s: %d, %s: %d", generalText(kGeneralTextMonth), month,
                                        generalText(kGeneralTextWeek), week, generalText(kGeneralTextDay), day);
  calendar->SetText(line.c_str());
}

void TResourceDisplay::Update(bool redraw, bool updateScreen) {
  const int player = viewPlayer();
  ColourBar(player);
  int32_t amounts[kResourceKinds] = {};
  const bool known = CallHook(gResourceBarSource.amounts, false, player, amounts);
  for (int i = 0; i < kResourceKinds; ++i) {
    // An unknown player gets blank amounts rather than zeros, which would read as an empty
    // treasury.
    amountTexts[i]->SetText(known ? FormatString("%d", amounts[i]).c_str() : "");
  }
  WriteCalendar();
  if (redraw) Redraw(updateScreen);
}

void TResourceDisplay::Clear() {
  ColourBar(viewPlayer());
  for (textWidget* amount : amountTexts) amount->SetText("");
  WriteCalendar();
  Redraw(true);
}

int ResourceBarHelpIndex(int itemId) {
  constexpr int kGoldPair = 18;
  // Gold is last on the bar but first in the help section: 1007 and 1015 give 18, while 1001 and
  // 1009 give 19, up to 24 for 1006 and 1014.
  if (itemId == kResourceBarFirstAmount + 6 || itemId == kResourceBarFirstPicture + 6) return kGoldPair;
  if (itemId >= kResourceBarFirstAmount && itemId < kResourceBarFirstAmount + 6) {
    return kGoldPair + 1 + itemId - kResourceBarFirstAmount;
  }
  if (itemId >= kResourceBarFirstPicture && itemId < kResourceBarFirstPicture + 6) {
    return kGoldPair + 1 + itemId - kResourceBarFirstPicture;
  }
  return -1;
}

const HelpTextPair* ResourceBarHelp(int itemId) {
  const int index = ResourceBarHelpIndex(itemId);
  const std::vector<HelpTextPair>& pairs = gHelpText[kResourceBarHelpSection];
  // The result points into the help table itself, so it must not be kept across a reload of that
  // table.
  return index >= 0 && static_cast<size_t>(index) < pairs.size() ? &pairs[static_cast<size_t>(index)] : nullptr;
}
