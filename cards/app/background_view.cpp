// Painting the table background.
#include "cards/app/background_view.h"

#include "cards/app/background_manager.h"
#include "cards/app/players.h"
#include "cards/framework/grv_services.h"
#include "cards/game/offscreen_views.h"
#include "cards/game/table_buffers.h"
#include "cards/game/table_buttons.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"

// Paints the table background into an offscreen view as a plain colour, a gradient, one stretched
// picture or a tiled pattern. DoDraw has gBGManager make the player's choice current, then
// DrawBackground reads that entry and picks the way to paint it. A gradient is built one pixel
// wide in a temporary GradientOffView, held in gGradOffView, and stretched over the destination.
// When no background can be opened, gTableState.bgError is set and the plain colour is painted.
GradientOffView* gGradOffView = nullptr;

namespace {
constexpr int16_t kNoBackgroundError = 15;
// Copy mode of a scaled copy.
constexpr int16_t kScaledCopy = 2;
}  // namespace

std::vector<GRVColor> GradientColumn(const GRVColor& top, const GRVColor& bottom, int rows) {
  std::vector<GRVColor> column;
  if (rows <= 0) return column;
  auto step = [rows](uint16_t from, uint16_t to) {
    // Division drops the fraction: 0 to 65535 over 480 rows steps by 136, so the last row has
    // 65144, not the full bottom value. From two rows on the step fits in 16 bits (65535 / 2 is
    // 32767); with a single row only the top colour is used.
    return static_cast<int16_t>((static_cast<int32_t>(to) - static_cast<int32_t>(from)) / rows);
  };
  const int16_t red = step(top.red, bottom.red);
  const int16_t green = step(top.green, bottom.green);
  const int16_t blue = step(top.blue, bottom.blue);
  GRVColor running = top;
  column.reserve(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    column.push_back(running);
    running.red = static_cast<uint16_t>(running.red + red);
    running.green = static_cast<uint16_t>(running.green + green);
    running.blue = static_cast<uint16_t>(running.blue + blue);
  }
  return column;
}

std::vector<GRVRect> TilePlaces(int width, int height, const GRVRect& area) {
  std::vector<GRVRect> places;
  // A zero size would also keep the loops below from ever advancing.
  if (width <= 0 || height <= 0) return places;
  // Tiles start at 0, 0 whatever the area's left and top, and may reach past its right and bottom.
  // A 100 x 100 tile on a 250 x 150 area gives six places, the last ending at 300, 200.
  for (int top = 0; top < area.bottom; top += height) {
    for (int left = 0; left < area.right; left += width) {
      places.push_back(GRVRect{static_cast<int16_t>(top), static_cast<int16_t>(left),
                               static_cast<int16_t>(top + height), static_cast<int16_t>(left + width)});
    }
  }
  return places;
}

// ---------------------------------------------------------------------------
// The background view

void BackgroundOffView::PaintPlain() {
  SetForeColor(&kPlainTableColor);
  Paint(&bounds);
}

void BackgroundOffView::DoDraw() {
  gTableState.bgError = 0;
  // Before there is a player there is no choice to paint.
  if (!gPlayer) {
    PaintPlain();
    return;
  }
  // An unknown name is no error while there is a pattern: the manager switches the player to the
  // first one and reports success.
  if (gBGManager.OpenNamedBackground(gPlayer->backgroundKind, gPlayer->backgroundName.c_str()) != kGRVNoErr) {
    gTableState.bgError = kNoBackgroundError;
    VDebugStr("Couldn't read in background - %s", gPlayer->backgroundName.c_str());
    PaintPlain();
    return;
  }
  GRVRect whole = bounds;
  DrawBackground(&whole);
  gBGManager.CloseBackground();
}

void BackgroundOffView::DrawBackground(GRVRect* dst) {
  const BGInfo* entry = gBGManager.Current();
  if (!entry) {
    gTableState.bgError = kNoBackgroundError;
    PaintPlain();
    return;
  }
  // The manager's kind is used rather than the player's, which may be the random kind; currentKind
  // then holds the kind actually drawn.
  if (gBGManager.currentKind == kGradientBackground) {
    std::string text;
    GradientSpec gradient;
    // A gradient without its text paints nothing.
    if (!GetMyString(entry->resourceID, text) || !ParseGradientText(text, &gradient)) return;
    DoGradient(&gradient.top, &gradient.bottom, dst);
    return;
  }
  GRVPicture picture;
  if (entry->fileIndex == BGInfo::kByResource) {
    picture.Load(entry->resourceID);
  } else {
    picture.LoadFromFile(gBGManager.FileOf(*entry).c_str());
  }
  const int width = picture.frame.Width();
  const int height = picture.frame.Height();
  // A picture without size cannot be laid out: the plain table instead.
  if (width <= 0 || height <= 0) {
    gTableState.bgError = kNoBackgroundError;
    PaintPlain();
    return;
  }
  if (width > height) {
    Draw(&picture, dst);
    return;
  }
  // This tiles the view's whole bounds, not dst; DoDraw passes the same area for both.
  for (GRVRect place : TilePlaces(width, height, bounds)) {
    Draw(&picture, &place);
    NextCursor();
  }
}

void BackgroundOffView::DoGradient(GRVColor* top, GRVColor* bottom, GRVRect* dst) {
  const int16_t rows = static_cast<int16_t>(dst->Height());
  if (rows <= 0) return;
  GRVPoint size;
  size.v = rows;
  size.h = 1;
  const GRVErr error = CreateGradOffView(size, top, bottom);
  if (error != kGRVNoErr) {
    VDebugStr("Couldn't allocate Gradient Offview. Error = %d", error);
    return;
  }
  gGradOffView->Show();
  // In the order top, left, bottom, right: the whole one-pixel column, which the scaled copy
  // widens to dst.
  GRVRect column{0, 0, rows, 1};
  Draw(&gGradOffView->image, kScaledCopy, &column, dst);
  DisposeGradOffView();
}

void GradientOffView::DrawGradientLine() {
  const std::vector<GRVColor> column = GradientColumn(top, bottom, bounds.Height());
  for (size_t row = 0; row < column.size(); ++row) {
    Set1Pixel(bounds.left, static_cast<int16_t>(bounds.top + static_cast<int>(row)), &column[row]);
  }
}

GRVErr CreateBackgroundOffView() {
  BackgroundOffView* view = nullptr;
  const GRVErr error = CreateImageView(&view, gTableState.windowWidth, gTableState.windowHeight);
  if (error == kGRVNoErr) gTableBuffers.images.backgroundOffView = view;
  return error;
}

GRVErr CreateGradOffView(GRVPoint size, GRVColor* top, GRVColor* bottom) {
  // At most one gradient view exists at a time; replacing the pointer without this would leak the
  // earlier view.
  DisposeGradOffView();
  GradientOffView* view = nullptr;
  const GRVErr error = CreateImageView(&view, size.h, size.v);
  if (error != kGRVNoErr) return error;
  view->top = *top;
  view->bottom = *bottom;
  gGradOffView = view;
  return kGRVNoErr;
}

void DisposeGradOffView() {
  delete gGradOffView;
  // Cleared so that a second call deletes null, which does nothing.
  gGradOffView = nullptr;
}
