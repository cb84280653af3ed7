// The table's picture buttons and the pointer choices.
#include "cards/game/application.h"
#include "cards/game/player_fields.h"
#include "cards/game/resource_ids.h"
#include "cards/game/table_buttons.h"

#include "cards/framework/grv_cursor.h"
#include "cards/framework/grv_services.h"
#include "cards/game/card_game.h"
#include "cards/game/piles.h"
#include "cards/game/score_display.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_geometry.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"

#include <algorithm>

CMyButton* gCurrentButtonToTrack = nullptr;
uint8_t gInButton = 0;
int16_t gCursorIndex = 0;

namespace {
constexpr int kBusyFrames = 8;

// The two buttons relative to the top-left corner of the room they take:
// one above the other, as they usually stand 5 pixels below the window's
// top and 20 from its right edge; side by side where no column of them
// fits clear of the piles (the smallest Klondike table).
struct Arrangement {
  GRVRect help;
  GRVRect giveUp;
};
constexpr Arrangement kArrangements[] = {
    {{0, 0, 20, 40}, {25, 0, 50, 40}},
    {{0, 45, 20, 85}, {0, 0, 25, 40}},
};
constexpr int kUsualTop = 5;
constexpr int kUsualFromRight = 20;
// Moved, the buttons keep at least this far from the window's edges.
constexpr int kEdgeMargin = 4;

GRVRect shifted(const GRVRect& r, int top, int left) {
  return GRVRect{static_cast<int16_t>(r.top + top), static_cast<int16_t>(r.left + left),
                 static_cast<int16_t>(r.bottom + top), static_cast<int16_t>(r.right + left)};
}

// Whether place meets what the game's table may show there: a pile or
// the room its column may grow into, or the score box.
bool meetsThePlay(const GRVRect& place) {
  if (!gGame) return false;
  if (Overlap(place, ScoreBoxAt(gGame->scoreLeft, gGame->scoreTop))) return true;
  for (int16_t p = 1; p <= gGame->GetNumberOfPiles(); ++p) {
    const CPile* pile = gGame->GetPile(p);
    if (pile && Overlap(place, PileReach(*pile))) return true;
  }
  return false;
}
}  // namespace

TableButtonPlaces PlaceTableButtons() {
  for (const Arrangement& a : kArrangements) {
    const int width = std::max(a.help.right, a.giveUp.right);
    const int height = std::max(a.help.bottom, a.giveUp.bottom);
    const int left = gTableState.windowWidth - kUsualFromRight - width;
    const int furthestRight = gTableState.windowWidth - kEdgeMargin - width - left;
    const int furthestDown = gTableState.windowHeight - kEdgeMargin - height - kUsualTop;
    // The nearest place to the usual one, counting pixels right and down.
    for (int distance = 0; distance <= furthestRight + furthestDown; ++distance) {
      for (int right = 0; right <= std::min(distance, furthestRight); ++right) {
        const int down = distance - right;
        if (down > furthestDown) continue;
        const TableButtonPlaces places{shifted(a.help, kUsualTop + down, left + right),
                                       shifted(a.giveUp, kUsualTop + down, left + right)};
        if (!meetsThePlay(places.help) && !meetsThePlay(places.giveUp)) return places;
      }
    }
  }
  const int left = gTableState.windowWidth - kUsualFromRight - kArrangements[0].help.right;
  return {shifted(kArrangements[0].help, kUsualTop, left), shifted(kArrangements[0].giveUp, kUsualTop, left)};
}

void CMyButton::DoCommand() { VDebugStr("You should override this function and make your own damn Button"); }

void CMyButton::Move() { VDebugStr("CButton::Move should be overridden"); }

CMyButton::~CMyButton() { RemoveTableButton(this); }

void CMyButton::IButton(int16_t id) {
  pictureId = id;
  visible = 0;
  pressed = 0;
  AddTableButton(this);
  Move();
}

void CMyButton::DrawOnTable() {
  if (!gTableBuffers.images.offscreen1 || !visible) return;
  gTableBuffers.request.pictID = static_cast<int16_t>(pressed ? pictureId + 1 : pictureId);
  DrawRequest(gTableBuffers.images.offscreen1, kDrawButtonPicture, rect, rect);
  rect = gTableBuffers.request.destRect;
}

void CMyButton::Draw() {
  pressed = 0;
  ShowTableArea(rect);
}

void CMyButton::Hilite() {
  if (!visible) return;
  pressed = 1;
  ShowTableArea(rect);
}

void CMyButton::Show() {
  if (visible) return;
  visible = 1;
  Draw();
}

void CMyButton::Hide() {
  if (!visible) return;
  visible = 0;
  Draw();
}

bool CMyButton::PtInButton(GRVPoint where) const { return visible && rect.Contains(where.h, where.v); }

int16_t CMyButton::TrackButtonPress() {
  gCurrentButtonToTrack = this;
  gTableState.mouseTrackingMode = kTrackingButton;
  if (visible) {
    gInButton = 1;
    Hilite();
  } else {
    gInButton = 0;
  }
  return 1;
}

void CMyButton::DoMouseMoved(GRVPoint where) {
  const bool inside = PtInButton(where);
  if (gInButton && !inside) {
    gInButton = 0;
    Draw();
  } else if (!gInButton && inside) {
    gInButton = 1;
    Hilite();
  }
}

void CMyButton::DoMouseUp() {
  if (gInButton) {
    gInButton = 0;
    Draw();
    DoCommand();
  }
  gCurrentButtonToTrack = nullptr;
  gTableState.mouseTrackingMode = kTrackingNothing;
}

void CMyButton::MoveTo(const GRVRect& place) {
  if (place == place_) return;
  const bool wasVisible = visible;
  // The picture goes from where it was before it shows at its new place.
  Hide();
  place_ = rect = place;
  if (wasVisible) Show();
}

void CGiveUpButton::DoCommand() { Application().NewGame(gTableState.gameChoice, kGiveUpQuestion); }

void CGiveUpButton::Move() { MoveTo(PlaceTableButtons().giveUp); }

void CHelpButton::DoCommand() {
  Application().DisplayHelp();
}

void CHelpButton::Move() { MoveTo(PlaceTableButtons().help); }

namespace {
// Rows: not cheating; cheating and counting; cheating, not counting.
// Columns: right-handed, left-handed.
void showHand(const int16_t (&choices)[3][2]) {
  const int row = !gTableState.cheatMode ? 0 : gTableState.countCheat ? 1 : 2;
  GRVShowCursor(choices[row][IsOn(PlayerFields().leftHanded) ? 1 : 0]);
}
}  // namespace

void SetOpenHandCursor() {
  static const int16_t kChoices[3][2] = {{kCursorOpenHand, kCursorOpenHandLeft},
                                         {kCursorOpenHandCheat, kCursorOpenHandCheatLeft},
                                         {kCursorDraw, kCursorDrawLeft}};
  showHand(kChoices);
}

void SetClosedHandCursor() {
  static const int16_t kChoices[3][2] = {{kCursorClosedHand, kCursorClosedHandLeft},
                                         {kCursorClosedHandCheat, kCursorClosedHandCheatLeft},
                                         {kCursorDraw, kCursorDrawLeft}};
  showHand(kChoices);
}

void MyShowArrowCursor() {
  if (IsOn(PlayerFields().leftHanded)) {
    GRVShowCursor(kCursorArrowLeftHanded);
  } else {
    GRVShowArrowCursor();
  }
}

void NextCursor() {
  gCursorIndex = static_cast<int16_t>((gCursorIndex + 1) % kBusyFrames);
  GRVShowCursor(static_cast<int16_t>(kCursorBusyFirst + gCursorIndex));
}
