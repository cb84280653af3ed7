// Helpers for the tests of the table backgrounds: KVL's data folder with a
// "pixmaps" folder of the test's own (the kit's pictures, any of which a
// test may replace or take away), small XPM files, and the preferences
// file, player and preferences record the background manager writes to.
#pragma once

#include "tests/cards/kvl_test_support.h"
#include "tests/support/test_support.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace background_test {

// An XPM of width x height whose pixel (x, y) has the colour
// colour(x, y) (0xRRGGBB); only a few colours may be used.
std::string xpm(int width, int height, const std::function<uint32_t(int x, int y)>& colour);
// The start of an XPM that names a size and holds no pixels.
std::string xpmHeader(int width, int height);

class BackgroundData {
 public:
  BackgroundData();
  ~BackgroundData();
  BackgroundData(const BackgroundData&) = delete;
  BackgroundData& operator=(const BackgroundData&) = delete;

  // The file of pixmap id in the data folder.
  std::string picturePath(int id) const;
  void putPicture(int id, const std::string& contents);
  void removePicture(int id);
  // A record of the preferences file ('bgPt' and so on, id 0), empty when
  // there is none.
  std::vector<uint8_t> record(int32_t type) const;

  kvl_test::KvlFolders folders{{"pixmaps"}};
  testing_support::TempDir prefs;
};

}  // namespace background_test
