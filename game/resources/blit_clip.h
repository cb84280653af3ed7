// Clipping shared by every copy into a pixel buffer: a rectangle of a
// source picture drawn at a position of a destination.
#pragma once

struct BlitRect {
  int sx, sy;    // top-left in the source
  int width, height;
  int dx, dy;    // top-left in the destination
};

// Cuts the rectangle to the destination (dw x dh) and to the source
// (sw x sh); a part cut on one side moves the other side's corner with it.
// False when nothing is left to draw.
inline bool ClipBlit(BlitRect& r, int dw, int dh, int sw, int sh) {
  if (r.dx < 0) r.sx -= r.dx, r.width += r.dx, r.dx = 0;
  if (r.dy < 0) r.sy -= r.dy, r.height += r.dy, r.dy = 0;
  if (r.sx < 0) r.dx -= r.sx, r.width += r.sx, r.sx = 0;
  if (r.sy < 0) r.dy -= r.sy, r.height += r.sy, r.sy = 0;
  if (r.dx + r.width > dw) r.width = dw - r.dx;
  if (r.dy + r.height > dh) r.height = dh - r.dy;
  if (r.sx + r.width > sw) r.width = sw - r.sx;
  if (r.sy + r.height > sh) r.height = sh - r.sy;
  return r.width > 0 && r.height > 0;
}

// Cuts a rectangle of a picture (x, y, width, height) to the picture;
// false when nothing is left.
inline bool ClipToPicture(int& x, int& y, int& width, int& height, int pictureWidth, int pictureHeight) {
  if (x < 0) width += x, x = 0;
  if (y < 0) height += y, y = 0;
  if (width > pictureWidth - x) width = pictureWidth - x;
  if (height > pictureHeight - y) height = pictureHeight - y;
  return width > 0 && height > 0;
}
