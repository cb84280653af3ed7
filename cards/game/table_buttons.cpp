// The table's picture buttons and the pointer choices.
#include "cards/game/application.h"
#include "cards/game/player_fields.h"
#include "cards/game/table_buttons.h"

#include "cards/framework/grv_cursor.h"
#include "cards/framework/grv_services.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_picture.h"
#include "cards/game/table_state.h"

CMyButton* gCurrentButtonToTrack = nullptr;
uint8_t gInButton = 0;
int16_t gCursorIndex = 0;

namespace {
constexpr int16_t kGiveUpQuestion = 11000;
constexpr int kBusyFrames = 8;
}  // namespace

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
  if (!gOffscreen1 || !visible) return;
  gPictID = static_cast<int16_t>(pressed ? pictureId + 1 : pictureId);
  DrawRequest(gOffscreen1, kDrawButtonPicture, rect, rect);
  rect = gDestRect;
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
  gMouseTrackingMode = kTrackingButton;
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
  gMouseTrackingMode = kTrackingNothing;
}

void CMyButton::MoveTo(int16_t top, int16_t bottom) {
  const bool wasVisible = visible;
  const auto left = static_cast<int16_t>(gWindowWidth - 60);
  // In the same column the old picture must be erased; after a change of
  // width the whole table is drawn again anyway.
  if (rect.left == left) {
    Hide();
  } else {
    visible = 0;
  }
  rect = GRVRect{top, left, bottom, static_cast<int16_t>(gWindowWidth - 20)};
  if (wasVisible) Show();
}

void CGiveUpButton::DoCommand() {
  Application().NewGame(gGameChoice, kGiveUpQuestion);
}

void CGiveUpButton::Move() { MoveTo(30, 55); }

void CHelpButton::DoCommand() {
  Application().DisplayHelp();
}

void CHelpButton::Move() { MoveTo(5, 25); }

namespace {
// Rows: not cheating; cheating and counting; cheating, not counting.
// Columns: right-handed, left-handed.
void showHand(const int16_t (&choices)[3][2]) {
  const int row = !gCheatMode ? 0 : gCountCheat ? 1 : 2;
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
