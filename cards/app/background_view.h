// The table background painted into its off-screen view, which the table
// drawing copies behind the cards: the current player's picture (stretched
// over the table), pattern (tiled from the top-left corner) or vertical
// colour gradient (one column worked out in a thin view of its own, then
// stretched across). When no background can be opened the table takes its
// plain colour and gTableState.bgError says so.
#pragma once

#include "cards/framework/grv_image.h"
#include "cards/framework/grv_key_file.h"
#include "cards/framework/grv_view.h"

#include <vector>

class BackgroundOffView : public GRVOffView {
 public:
  using GRVView::Draw;
  // Opens the current player's background and paints the whole view.
  void DoDraw() override;
  // Paints the current background of the background manager into dst.
  void DrawBackground(GRVRect* dst);
  void DoGradient(GRVColor* top, GRVColor* bottom, GRVRect* dst);

  GRVImage image;

 private:
  void PaintPlain();
};

// One column of a gradient, drawn by DrawGradientLine.
class GradientOffView : public GRVOffView {
 public:
  void DoDraw() override { DrawGradientLine(); }
  void DrawGradientLine();

  GRVImage image;
  GRVColor top;
  GRVColor bottom;
};
// The gradient view while one gradient is drawn, else null.
extern GradientOffView* gGradOffView;

// Makes gTableBuffers.images.backgroundOffView a BackgroundOffView of the window's size: 0, or
// the error of the step that failed (-108 when it could not be made).
GRVErr CreateBackgroundOffView();
// Makes gGradOffView of size (1 x size.v) with the two colours.
GRVErr CreateGradOffView(GRVPoint size, GRVColor* top, GRVColor* bottom);
void DisposeGradOffView();

// The colours of the rows of a gradient: row k is top + k x step, each
// component's step being (bottom - top) / rows as a signed difference
// divided with truncation and kept, like the running colour, to 16 bits.
// A difference smaller than rows leaves a component flat, and the last row
// stops one step short of the bottom colour.
std::vector<GRVColor> GradientColumn(const GRVColor& top, const GRVColor& bottom, int rows);
// Where a width x height picture goes to tile area from its top-left
// corner: left to right, then top to bottom, until area is covered.
std::vector<GRVRect> TilePlaces(int width, int height, const GRVRect& area);
