// Median-cut palettes over a 15-bit colour histogram, and the pixel rules
// of the layouts.
#include "tools/datakit/indexed_art.h"

#include "game/resources/palette.h"
#include "game/resources/sprite_frame.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace datakit {
namespace {

constexpr int kBins = 1 << 15;

// Keeps the top five bits of each channel, red highest: (255, 128, 8) gives 31, 16 and 1, so bin
// 32257.
int binOf(uint8_t r, uint8_t g, uint8_t b) { return (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); }

// The sums hold the full 8-bit values, so a mean taken from them is finer than the bin's five bits
// a channel. In the histogram the key stays 0; toIndexed sets it when it copies the bins in use.
struct Bin {
  int key = 0;
  uint64_t count = 0;
  uint64_t sum[3] = {0, 0, 0};
  int channel(int c) const { return (key >> (10 - 5 * c)) & 31; }
};

// A range of the shared bins vector. The boxes never overlap, so sorting inside one leaves the
// others alone.
struct Box {
  size_t first;
  size_t last;  // exclusive
};

// What a pixel becomes before the colours are chosen.
enum class PixelUse { Colour, Code };

struct Classified {
  PixelUse use;
  uint8_t code;   // for Code
  uint8_t rgb[3];  // for Colour
};

// The order of the tests is the order of precedence: the owner plane first, then the drawn colour,
// then the shadow, then index 0. A shadow therefore shows only where the picture itself is not
// opaque enough.
Classified classify(const Canvas& canvas, int x, int y, const PaletteLayout& layout) {
  const uint8_t owner = canvas.ownerAt(x, y);
  if (layout.ownerAsPlayerColours) {
    if (owner >= 8) {
      // Coverage is scaled with rounding, so 255 lands exactly on the last player-colour entry.
      return {PixelUse::Code, static_cast<uint8_t>(kFirstPlayerColorEntry + (owner * (kPlayerColorCount - 1) + 127) / 255), {}};
    }
  } else if (owner >= 128) {
    return {PixelUse::Code, static_cast<uint8_t>(kCodeOutline), {}};
  }
  const std::array<uint8_t, 4> argb = canvas.pixel(x, y);
  // With a transparent layout, alpha is a yes or no at 128 and the colour is kept whole. Without
  // one, each pixel that gets here becomes a colour, darkened by its alpha: red 200 at alpha 128
  // becomes 100.
  if (argb[0] >= 128 || !layout.transparent) {
    // Over black where it is not opaque.
    const double a = layout.transparent ? 1.0 : argb[0] / 255.0;
    return {PixelUse::Colour, 0,
            {static_cast<uint8_t>(argb[1] * a), static_cast<uint8_t>(argb[2] * a), static_cast<uint8_t>(argb[3] * a)}};
  }
  if (canvas.shadowAt(x, y) >= 100) return {PixelUse::Code, static_cast<uint8_t>(kCodeShadow), {}};
  return {PixelUse::Code, 0, {}};
}

// Starts from one box over all bins and keeps splitting until there are enough boxes, then returns
// each box's mean colour. The bins are reordered in place, so callers must go by key afterwards,
// not by position. Fewer than wanted come back when there are fewer bins, and none when there are
// no bins.
std::vector<std::array<uint8_t, 3>> medianCut(std::vector<Bin>& bins, size_t wanted) {
  std::vector<Box> boxes;
  if (!bins.empty()) boxes.push_back({0, bins.size()});
  // Finds the widest channel of a box and its spread; on a tie the earlier channel wins, red
  // before green before blue.
  auto rangeOf = [&](const Box& box, int& axis) {
    int best = -1;
    for (int c = 0; c < 3; ++c) {
      int low = 31, high = 0;
      for (size_t i = box.first; i < box.last; ++i) {
        low = std::min(low, bins[i].channel(c));
        high = std::max(high, bins[i].channel(c));
      }
      if (high - low > best) best = high - low, axis = c;
    }
    return best;
  };
  while (boxes.size() < wanted) {
    double bestScore = -1;
    size_t chosen = 0;
    int chosenAxis = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].last - boxes[b].first < 2) continue;
      int axis = 0;
      const int range = rangeOf(boxes[b], axis);
      uint64_t count = 0;
      for (size_t i = boxes[b].first; i < boxes[b].last; ++i) count += bins[i].count;
      // Weighs spread against pixel count: a spread of 10 over 10000 pixels scores 1000 and beats
      // a spread of 20 over 400 pixels, which scores 400.
      const double score = range * std::sqrt(static_cast<double>(count));
      if (score > bestScore) bestScore = score, chosen = b, chosenAxis = axis;
    }
    // Bins differ in key, so a box of two or more has some spread. Nothing above 0 means each box
    // is down to one bin.
    if (bestScore <= 0) break;
    Box& box = boxes[chosen];
    std::sort(bins.begin() + static_cast<long>(box.first), bins.begin() + static_cast<long>(box.last),
              [&](const Bin& a, const Bin& b) { return a.channel(chosenAxis) < b.channel(chosenAxis); });
    uint64_t total = 0;
    for (size_t i = box.first; i < box.last; ++i) total += bins[i].count;
    uint64_t running = 0;
    // The split starts past the first bin and the loop ends before the last one, so both halves
    // keep at least one bin. With counts 5, 1, 1 the first bin already holds half of the 7 and the
    // split falls right after it.
    size_t split = box.first + 1;
    for (size_t i = box.first; i < box.last - 1; ++i) {
      running += bins[i].count;
      split = i + 1;
      if (running * 2 >= total) break;
    }
    // The upper half is taken before box.last moves. The reference box must not be used after
    // push_back, which may move the vector's storage.
    const Box upper{split, box.last};
    box.last = split;
    boxes.push_back(upper);
  }
  std::vector<std::array<uint8_t, 3>> colours;
  for (const Box& box : boxes) {
    uint64_t count = 0, sum[3] = {0, 0, 0};
    for (size_t i = box.first; i < box.last; ++i) {
      count += bins[i].count;
      for (int c = 0; c < 3; ++c) sum[c] += bins[i].sum[c];
    }
    std::array<uint8_t, 3> colour{};
    // Adding half the count rounds to nearest: a sum of 7 over 2 pixels gives 4.
    for (int c = 0; c < 3; ++c) colour[c] = static_cast<uint8_t>((sum[c] + count / 2) / std::max<uint64_t>(1, count));
    colours.push_back(colour);
  }
  return colours;
}

}  // namespace

IndexedArt toIndexed(const Canvas& frame, const PaletteLayout& layout) { return toIndexed({&frame}, layout); }

// Works in two passes, since the palette depends on all frames: the first sorts pixels into codes
// and colours and fills one histogram, the second turns colours into indices once the palette is
// chosen.
IndexedArt toIndexed(const std::vector<const Canvas*>& frames, const PaletteLayout& layout) {
  // The entries free for the pictures' colours.
  std::vector<int> free;
  for (int n = layout.first; n <= layout.last; ++n) {
    bool taken = false;
    for (const auto& [low, high] : layout.reserved) taken = taken || (n >= low && n <= high);
    for (const auto& fixed : layout.fixed) taken = taken || fixed.first == n;
    if (!taken) free.push_back(n);
  }

  std::vector<std::vector<Classified>> classified;
  std::vector<Bin> table(kBins);
  for (const Canvas* canvas : frames) {
    canvas->flush();
    std::vector<Classified> pixels;
    pixels.reserve(static_cast<size_t>(canvas->width()) * canvas->height());
    for (int y = 0; y < canvas->height(); ++y) {
      for (int x = 0; x < canvas->width(); ++x) {
        const Classified pixel = classify(*canvas, x, y, layout);
        if (pixel.use == PixelUse::Colour) {
          Bin& bin = table[static_cast<size_t>(binOf(pixel.rgb[0], pixel.rgb[1], pixel.rgb[2]))];
          ++bin.count;
          for (int c = 0; c < 3; ++c) bin.sum[c] += pixel.rgb[c];
        }
        pixels.push_back(pixel);
      }
    }
    classified.push_back(std::move(pixels));
  }
  std::vector<Bin> used;
  for (int key = 0; key < kBins; ++key) {
    if (!table[static_cast<size_t>(key)].count) continue;
    Bin bin = table[static_cast<size_t>(key)];
    bin.key = key;
    used.push_back(bin);
  }
  const std::vector<std::array<uint8_t, 3>> colours = medianCut(used, free.size());

  IndexedArt art;
  // Colour i goes to entry free[i]; the nearest-colour search below relies on the same pairing.
  for (size_t i = 0; i < colours.size(); ++i) {
    std::copy(colours[i].begin(), colours[i].end(), art.palette.begin() + free[i] * 3);
  }
  // Unused free entries repeat the first colour rather than pure black.
  for (size_t i = colours.size(); i < free.size() && !colours.empty(); ++i) {
    std::copy(colours[0].begin(), colours[0].end(), art.palette.begin() + free[i] * 3);
  }
  for (const auto& [entry, hex] : layout.fixed) {
    art.palette[entry * 3] = static_cast<uint8_t>(hex >> 16);
    art.palette[entry * 3 + 1] = static_cast<uint8_t>(hex >> 8);
    art.palette[entry * 3 + 2] = static_cast<uint8_t>(hex);
  }

  // Nearest chosen colour of every used bin, by the bin's mean.
  std::unordered_map<int, uint8_t> nearest;
  // The search runs once a bin rather than once a pixel, so pixels of one bin share an index.
  for (const Bin& bin : used) {
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < colours.size(); ++i) {
      long distance = 0;
      for (int c = 0; c < 3; ++c) {
        const long d = static_cast<long>(bin.sum[c] / bin.count) - colours[i][static_cast<size_t>(c)];
        // Green differences weigh 4, red 3 and blue 2: being 10 off costs 400 in green but 200 in
        // blue.
        distance += d * d * (c == 1 ? 4 : c == 0 ? 3 : 2);
      }
      if (bestDistance < 0 || distance < bestDistance) bestDistance = distance, best = static_cast<int>(i);
    }
    nearest[bin.key] = static_cast<uint8_t>(free[static_cast<size_t>(best)]);
  }
  for (const std::vector<Classified>& pixels : classified) {
    std::vector<uint8_t> indices(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
      const Classified& pixel = pixels[i];
      // Each colour pixel was counted in a bin during the first pass, so its key is present in
      // nearest.
      indices[i] = pixel.use == PixelUse::Code ? pixel.code : nearest[binOf(pixel.rgb[0], pixel.rgb[1], pixel.rgb[2])];
    }
    art.frames.push_back(std::move(indices));
  }
  // Never the pointer surface's colour key, pure yellow.
  for (int n = 0; n < 256; ++n) {
    // Runs after all palette writes so that fixed colours are covered too. Only the colour shifts;
    // the indices stay valid.
    if (art.palette[n * 3] == 255 && art.palette[n * 3 + 1] == 255 && art.palette[n * 3 + 2] == 0) {
      art.palette[n * 3 + 2] = 8;
    }
  }
  return art;
}

std::vector<uint8_t> toRgb(const Canvas& canvas) {
  canvas.flush();
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(canvas.width()) * canvas.height() * 3);
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const std::array<uint8_t, 4> argb = canvas.pixel(x, y);
      const double a = argb[0] / 255.0;
      for (int c = 1; c <= 3; ++c) rgb.push_back(static_cast<uint8_t>(std::lround(argb[static_cast<size_t>(c)] * a)));
    }
  }
  return rgb;
}

}  // namespace datakit
