// The campaign screens' pictures and texts: the selection window's
// background, campaign pictures, the picture of the closed secret campaign
// and the check mark; each kind's briefing background and its regions'
// open, chosen and won pictures; the briefing's text panel and every
// scenario's bonus pictures; and "camptext.txt", the kinds' names and
// their regions' texts.
#include "game/state/campaign_file.h"
#include "game/state/campaign_state.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/names.h"
#include "tools/datakit/placeholder_art.h"
#include "tools/datakit/art_primitives.h"
#include "tools/datakit/canvas.h"
#include "tools/datakit/icons.h"
#include "tools/datakit/written_tables.h"

#include <string>
#include <vector>

namespace datakit {
namespace {

const char* const kCampaignPictures[] = {"campgd1s.pcx", "campgd2s.pcx", "campneus.pcx", "campgd3s.pcx",
                                         "campev1s.pcx", "campev2s.pcx", "campscts.pcx"};
const char* const kKindNames[kCampaignKindCount] = {"The Free Map", "Dawn of the Lanterns", "The Salt Crown",
                                                    "Last Watch",   "Ash Harvest",          "Iron Tithe",
                                                    "Between Two Fires", "The Hidden Choir"};
// The kit's campaigns' scenario counts with a name (for the bonus
// pictures), by campaign id.
constexpr int kNamed[kCampaignCount] = {3, 4, 3, 3, 3, 4, 3};

// A region: an oval of its own colour, transparent around it.
void addRegion(const std::string& name, float hue) {
  constexpr int kWidth = 72, kHeight = 48;
  addShapedPicture8(name, kWidth, kHeight, hue, [](int x, int y) {
    const double dx = (x - kWidth / 2.0) / (kWidth / 2.0);
    const double dy = (y - kHeight / 2.0) / (kHeight / 2.0);
    return dx * dx + dy * dy <= 1.0;
  });
}

// A scenario bonus: an icon of the gift's kind over its caption.
void addBonusPicture(const std::string& name, const CampaignBonusLook& look) {
  static const Icon kIcons[] = {Icon::Helm, Icon::Scroll, Icon::People, Icon::Book,
                                Icon::Castle, Icon::Coin, Icon::Crown, Icon::Flag};
  static const uint32_t kBacks[] = {0x6A4A8A, 0x4A6A8A, 0x8A3A2A, 0x2A6A4A, 0x6A5A3A, 0x8A7A2A, 0x3A3A7A, 0x5A5A5A};
  const int kind = look.kind >= 0 && look.kind < 8 ? look.kind : 7;
  Canvas canvas(58, 64);
  drawPanelRect(canvas, 0, 0, 58, 64, Material::Leather, rgbOf(kBacks[kind]), static_cast<uint32_t>(kind + 40), 2);
  drawIcon(canvas, kIcons[kind], 29, 26, 34, rgbOf(0xF0E0A0));
  drawCaption(canvas, look.caption, 2, 46, 54, 16, CaptionStyle{11});
  addCanvasPicture8(name, canvas);
}

// The windows draw these as 16-bit pictures.
void addPicture16(const std::string& name, int width, int height, float hue) {
  addCanvasPicture24(name, panelCanvas(name, width, height, hue));
}

void addCampaignArt(Kit&) {
  addPicture16("campback.pcx", 800, 600, 0.08f);
  for (int c = 0; c < kCampaignCount; ++c) {
    addPicture16(kCampaignPictures[c], 200, 116, 0.14f * static_cast<float>(c));
  }
  addPicture16("campnosc.pcx", 238, 143, 0.02f);
  addShapedPicture8("CampChk.pcx", 42, 40, 0.30f, [](int x, int y) { return x + y > 20 && x + y < 60; });
  addPicture8("campbrf.pcx", 330, 585, 0.12f);
  // Kinds 1-7 are the campaigns' maps; the free map of kind 0 is never used.
  for (int kind = 1; kind < kCampaignKindCount; ++kind) {
    const campaignKind* row = CampaignKind(kind);
    addPicture16(row->background, 800, 600, 0.11f * static_cast<float>(kind));
    for (int i = 0; i < row->scenarioCount; ++i) {
      const std::string stem = row->regions[i].stem;
      addRegion(stem + "_en.pcx", 0.30f);
      addRegion(stem + "_se.pcx", 0.15f);
      addRegion(stem + "_co.pcx", 0.60f);
    }
  }
  for (int c = 0; c < kCampaignCount; ++c) {
    for (int s = 0; s < kNamed[c]; ++s) {
      const int bonuses = (c == 2 || c == 4) && s == 2 ? 2 : 3;
      for (int b = 1; b <= bonuses; ++b) {
        const std::string name = std::string("cbon") + CampaignCode(c) + static_cast<char>('a' + s) +
                                 std::to_string(b) + ".pcx";
        addBonusPicture(name, CampaignBonusPicture(c, s, b - 1));
      }
    }
  }

  std::vector<std::string> lines = {"Campaign kinds"};
  for (const char* name : kKindNames) lines.emplace_back(name);
  for (int kind = 0; kind < kCampaignKindCount; ++kind) {
    lines.emplace_back("");
    lines.push_back(std::string(kKindNames[kind]) + ":");
    const campaignKind* row = CampaignKind(kind);
    for (int i = 0; i < row->scenarioCount; ++i) {
      lines.push_back(std::string("The lands of ") + GeneratedName(static_cast<unsigned>(900 + 10 * kind + i)));
    }
  }
  addTextTable("camptext.txt", lines);
}
DATAKIT_STEP(113, addCampaignArt);

}  // namespace
}  // namespace datakit
