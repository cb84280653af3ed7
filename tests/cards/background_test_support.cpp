// Helpers for the table background tests.
#include "tests/cards/background_test_support.h"

#include "cards/app/background_manager.h"
#include "cards/app/players.h"
#include "cards/app/preferences.h"
#include "cards/framework/grv_text_resources.h"
#include "cards/game/table_state.h"
#include "cards/game/utilities.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace background_test {

// Ends after the size line, which announces one colour and one character per pixel. That is enough
// for reading the size, but the picture cannot be loaded.
std::string xpmHeader(int width, int height) {
  return "/* XPM */\nstatic char * picture[] = {\n\"" + std::to_string(width) + " " + std::to_string(height) +
         " 1 1\",\n";
}

// The rows are built first because the size line must state how many colours there are, which is
// known only once every pixel has been asked for. Colours get 'a', 'b' and so on as they first
// appear. The 30th gets '~', the last printable character, so more than 30 would break the text.
std::string xpm(int width, int height, const std::function<uint32_t(int x, int y)>& colour) {
  std::map<uint32_t, char> keys;
  std::string rows;
  for (int y = 0; y < height; ++y) {
    rows += "\"";
    for (int x = 0; x < width; ++x) {
      const uint32_t c = colour(x, y);
      auto found = keys.find(c);
      if (found == keys.end()) found = keys.emplace(c, static_cast<char>('a' + keys.size())).first;
      rows += found->second;
    }
    rows += y + 1 < height ? "\",\n" : "\"};\n";
  }
  std::string text = "/* XPM */\nstatic char * picture[] = {\n\"" + std::to_string(width) + " " +
                     std::to_string(height) + " " + std::to_string(keys.size()) + " 1\",\n";
  for (const auto& [c, key] : keys) {
    char line[32];
    std::snprintf(line, sizeof line, "\"%c c #%06X\",\n", key, c);
    text += line;
  }
  return text + rows;
}

BackgroundData::BackgroundData() {
  namespace fs = std::filesystem;
  const fs::path own = fs::path(folders.data()) / "pixmaps";
  fs::create_directories(own);
  // Links each kit picture by itself instead of the whole folder, so a test can replace one and
  // leave the kit untouched.
  for (const auto& entry : fs::directory_iterator(testing_support::datakitDir() + "/kvl/pixmaps")) {
    fs::create_symlink(entry.path(), own / entry.path().filename());
  }
  gDatabaseFile.Open(prefs.path() + "/prefs", GRVKeyFile::kReadWrite, 0x81, 0);
  gPrefsData = std::make_unique<PrefsData>();
  gPlayers[0] = CPlayer{};
  gPlayer = &gPlayers[0];
  gNumPlayers = 1;
  gTableState.Reset();
}

BackgroundData::~BackgroundData() {
  // The manager is global and outlives this object, so its lists are emptied here. The next test
  // then starts without them until it calls IBGManager.
  gBGManager.FREE();
  gDatabaseFile.Close();
  gPrefsData.reset();
  gPlayers = {};
  // It pointed into gPlayers, whose entries have just been reset.
  gPlayer = nullptr;
  gNumPlayers = 0;
  gTableState.Reset();
}

std::string BackgroundData::picturePath(int id) const {
  const char* name = nullptr;
  GetPixmapResource(static_cast<int16_t>(id), &name);
  return folders.data() + "/pixmaps/" + (name ? name : "");
}

void BackgroundData::putPicture(int id, const std::string& contents) {
  // The link must go first: writing through it would overwrite the kit's own picture.
  removePicture(id);
  testing_support::writeText(picturePath(id), contents);
}

// Removes the link and not its target. An absent file is no error.
void BackgroundData::removePicture(int id) { std::filesystem::remove(picturePath(id)); }

std::vector<uint8_t> BackgroundData::record(int32_t type) const {
  std::vector<uint8_t> bytes;
  gDatabaseFile.ReadAlloc(type, 0, bytes);
  return bytes;
}

}  // namespace background_test
