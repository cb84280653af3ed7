// The buttons' faces: the main and game-type menus, the scenario list, the
// system and adventure options, the adventure window, the battle's control
// bar, the town screen, the set-up panel and the dialogs.
#include "tools/datakit/captions.h"

#include "zanthe/no_case.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace datakit {
namespace {

ButtonFace words(const char* sprite, int width, int height, const char* caption, std::optional<Icon> icon = {}) {
  ButtonFace face;
  face.sprite = sprite;
  face.width = width;
  face.height = height;
  face.caption = caption;
  face.icon = icon;
  return face;
}

ButtonFace picture(const char* sprite, int width, int height, Icon icon) { return words(sprite, width, height, "", icon); }

ButtonFace arrows(const char* sprite, int width, int height, int frames, bool vertical) {
  ButtonFace face = picture(sprite, width, height, vertical ? Icon::ArrowUp : Icon::ArrowLeft);
  face.frames = frames;
  face.layout = FaceFrames::ArrowPairs;
  face.vertical = vertical;
  return face;
}

std::vector<ButtonFace> makeFaces() {
  std::vector<ButtonFace> faces = {
      // The main menu and the game-type menu.
      words("mmenung.def", 250, 140, "New Game", Icon::Star),
      words("mmenulg.def", 250, 140, "Load Game", Icon::Scroll),
      words("mmenuhs.def", 250, 140, "High Scores", Icon::Trophy),
      words("mmenucr.def", 250, 140, "Credits", Icon::Book),
      words("mmenuqt.def", 250, 140, "Quit", Icon::Cross),
      words("gtsingl.def", 250, 140, "Single Scenario", Icon::Sword),
      words("gtcampn.def", 250, 140, "Campaign", Icon::Crown),
      words("gttutor.def", 250, 140, "Tutorial", Icon::Info),
      words("gtmulti.def", 250, 140, "Multiplayer", Icon::People),
      words("gtback.def", 250, 140, "Back", Icon::ArrowLeft),
      // The scenario list: start, load, save and back, the size filters,
      // the sort headings and the difficulties.
      words("scnrbeg.def", 166, 40, "Begin"),
      words("scnrlod.def", 166, 40, "Load"),
      words("scnrsav.def", 166, 40, "Save"),
      words("scnrback.def", 166, 40, "Back"),
      words("scsmbut.def", 44, 33, "S"),
      words("scmdbut.def", 44, 33, "M"),
      words("sclgbut.def", 44, 33, "L"),
      words("scxlbut.def", 44, 33, "XL"),
      words("scalbut.def", 44, 33, "All"),
      picture("scbutt1.def", 31, 28, Icon::People),
      picture("scbutt2.def", 32, 28, Icon::MapSize),
      words("scbutt3.def", 184, 33, "Scenario Name"),
      picture("scbutt4.def", 32, 28, Icon::Trophy),
      picture("scbutt5.def", 32, 28, Icon::Skull),
      // The lobby's toggle: the window gives it its caption ("Game
      // details" and the like); its own face holds no words.
      words("gspbut2.def", 128, 20, " "),
      words("gspbut3.def", 30, 46, "1"),
      words("gspbut4.def", 30, 46, "2"),
      words("gspbut5.def", 30, 46, "3"),
      words("gspbut6.def", 30, 46, "4"),
      words("gspbut7.def", 30, 46, "5"),
      // The system options: commands, speeds, scrolling and a choice.
      words("soload.def", 100, 48, "Load"),
      words("sosave.def", 100, 48, "Save"),
      words("sorstrt.def", 100, 48, "Restart"),
      words("somain.def", 100, 48, "Main Menu"),
      words("soquit.def", 100, 48, "Quit"),
      words("soretrn.def", 100, 48, "Return"),
      words("codefaul.def", 100, 48, "Defaults"),
      words("sysopb1.def", 46, 32, "Slow"),
      words("sysopb2.def", 46, 32, "Mid"),
      words("sysopb3.def", 46, 32, "Fast"),
      words("sysopb4.def", 46, 32, "Skip"),
      words("sysopb5.def", 46, 32, "Slow"),
      words("sysopb6.def", 46, 32, "Mid"),
      words("sysopb7.def", 46, 32, "Fast"),
      words("sysopb8.def", 46, 32, "Skip"),
      words("sysopb9.def", 62, 32, "Slow"),
      words("sysob10.def", 62, 32, "Normal"),
      words("sysob11.def", 62, 32, "Fast"),
      words("sysob12.def", 94, 32, "On"),
      words("sysob13.def", 94, 32, "Off"),
      // The adventure options.
      picture("AdvView.def", 49, 51, Icon::Eye),
      picture("AdvPuz.def", 49, 51, Icon::Puzzle),
      picture("AdvDig.def", 49, 51, Icon::Shovel),
      picture("AdvInfo.def", 49, 51, Icon::Info),
      picture("AdvTurn.def", 49, 51, Icon::Replay),
      // The view world: its zooms and the puzzle map.
      words("VWMag1.def", 60, 32, "Far"),
      words("VWMag2.def", 60, 32, "Mid"),
      words("VWMag4.def", 60, 32, "Near"),
      picture("VWPuz.def", 66, 32, Icon::Puzzle),
      // The adventure window.
      picture("iam000.def", 64, 32, Icon::Helm),
      picture("iam001.def", 64, 32, Icon::Hourglass),
      picture("iam002.def", 32, 32, Icon::Castle),
      picture("iam003.def", 32, 32, Icon::StairsUp),
      picture("iam004.def", 32, 32, Icon::Scroll),
      picture("iam005.def", 32, 32, Icon::Moon),
      picture("iam006.def", 32, 32, Icon::Horse),
      picture("iam007.def", 32, 32, Icon::Book),
      picture("iam008.def", 32, 32, Icon::Flag),
      picture("iam009.def", 32, 32, Icon::Gear),
      picture("iam010.def", 32, 32, Icon::StairsDown),
      picture("iam011.def", 32, 32, Icon::Sun),
      picture("iam012.def", 64, 16, Icon::ArrowUp),
      picture("iam013.def", 64, 16, Icon::ArrowDown),
      picture("iam014.def", 48, 16, Icon::ArrowUp),
      picture("iam015.def", 48, 16, Icon::ArrowDown),
      // The battle's control bar and the placement bar.
      picture("icm001.def", 48, 36, Icon::WhiteFlag),
      picture("icm002.def", 48, 36, Icon::Retreat),
      picture("icm003.def", 48, 36, Icon::Gear),
      picture("icm004.def", 48, 36, Icon::CrossedSwords),
      picture("icm005.def", 48, 36, Icon::Book),
      picture("icm006.def", 48, 36, Icon::Hourglass),
      picture("icm007.def", 48, 36, Icon::Shield),
      words("ICM011.def", 198, 36, "Wait"),
      words("ICM012.def", 198, 36, "Done"),
      // The dialogs.
      words("iOkay.def", 64, 32, "OK"),
      words("iCancel.def", 64, 32, "Cancel"),
      words("iOk6432.def", 64, 32, "OK"),
      words("iOkay32.def", 66, 32, "OK"),
      words("iDv6432.def", 64, 32, "Split"),
      picture("mubchck.def", 64, 32, Icon::Check),
      words("muBcanc.def", 64, 32, "Cancel"),
      words("muBhost.def", 64, 32, "Host"),
      words("muBhot.def", 64, 32, "Hot Seat"),
      words("muBjoin.def", 64, 32, "Join"),
      words("muBtcp.def", 64, 32, "Network", Icon::Network),
      words("muGstat.def", 64, 32, "Status"),
      picture("iViewCr.def", 46, 32, Icon::Eye),
      picture("iViewCr2.def", 46, 32, Icon::People),
      // The quest log's exit.
      picture("QLexit.def", 32, 32, Icon::Check),
      // Sliders and scroll arrows: each slider's arrows and knob are as
      // high (across) as the slider is, 16 pixels, whatever its style.
      arrows("OvButn2.def", 16, 16, 5, true),
      arrows("iGPCrDiv.def", 16, 16, 5, false),
      arrows("SlideBuH.def", 16, 16, 5, false),
      arrows("SlideBuV.def", 16, 16, 5, true),
      arrows("ComSlide.def", 18, 17, 4, true),
      arrows("adoplfa.def", 11, 24, 4, false),
      arrows("adoprta.def", 11, 24, 4, false),
  };
  // The town screen's split and leave buttons share one sprite.
  ButtonFace town = picture("tsbtns.def", 48, 30, Icon::Split);
  town.frames = 6;
  town.layout = FaceFrames::SplitAndLeave;
  faces.push_back(town);
  // The scenario list's list and set-up switches carry the screen's text.
  ButtonFace textButton = words("gspbutt.def", 200, 20, "");
  textButton.screenText = true;
  faces.push_back(textButton);
  // The set-up panel: a flag and a handicap button per colour letter.
  const std::string letters = "rbygopts";
  for (size_t k = 0; k < letters.size(); ++k) {
    ButtonFace flag = picture("", 42, 50, Icon::Flag);
    flag.sprite = std::string("AOFLGB") + static_cast<char>(std::toupper(static_cast<unsigned char>(letters[k]))) + ".DEF";
    flag.tint = PlayerColourHex(static_cast<int>(k));
    faces.push_back(flag);
    // The handicap's name is the button's caption in a network game: the
    // face is the player's colour alone.
    ButtonFace handicap = words("", 50, 24, "");
    handicap.screenText = true;
    handicap.sprite = std::string("adopb2") + letters[k] + ".def";
    handicap.tint = PlayerColourHex(static_cast<int>(k));
    faces.push_back(handicap);
  }
  // The high-score list's tall buttons: leave, reset, the campaign list and
  // the single-scenario list.
  faces.push_back(picture("HiScExt.def", 41, 199, Icon::Cross));
  faces.push_back(picture("HiScRes.def", 41, 199, Icon::Replay));
  faces.push_back(picture("HiScCam.def", 41, 199, Icon::Crown));
  faces.push_back(picture("HiScSta.def", 41, 199, Icon::Sword));
  // The campaign window's cancel and the briefing's begin, restart, video
  // and cancel.
  faces.push_back(words("cmpscan.def", 132, 106, "Back", Icon::ArrowLeft));
  faces.push_back(words("CBBEGIB.DEF", 146, 40, "Begin"));
  faces.push_back(words("CBRESTB.DEF", 146, 40, "Restart"));
  faces.push_back(picture("CBVIDEB.DEF", 64, 30, Icon::Eye));
  faces.push_back(words("CBCANCB.DEF", 146, 40, "Cancel"));
  // The exchange's pass button between two machines' heroes.
  faces.push_back(words("trrecb.def", 98, 48, "Pass"));
  // The hero screen: close, dismiss, the backpack's arrows, the quest
  // log, the army options and split.
  faces.push_back(picture("hsbtns.def", 52, 36, Icon::Check));
  faces.push_back(picture("hsbtns2.def", 52, 36, Icon::Retreat));
  faces.push_back(picture("hsbtns3.def", 24, 46, Icon::ArrowLeft));
  faces.push_back(picture("hsbtns4.def", 52, 36, Icon::Scroll));
  faces.push_back(picture("hsbtns5.def", 24, 46, Icon::ArrowRight));
  faces.push_back(picture("hsbtns6.def", 56, 34, Icon::People));
  faces.push_back(picture("hsbtns7.def", 56, 34, Icon::Shield));
  faces.push_back(picture("hsbtns8.def", 56, 34, Icon::Flag));
  faces.push_back(picture("hsbtns9.def", 56, 34, Icon::Split));
  // The hill fort: a slot's and the all-stacks upgrade in three plates,
  // yellow (nothing to upgrade), green (affordable) and red (too dear).
  const std::pair<const char*, uint32_t> plates[] = {{"y", 0xc8a820}, {"g", 0x3c9a3c}, {"r", 0xb03028}};
  for (const auto& [letter, tint] : plates) {
    ButtonFace one = picture("", 58, 29, Icon::Anvil);
    one.sprite = std::string("aphlf1") + letter + ".def";
    one.tint = tint;
    faces.push_back(one);
    ButtonFace all = words("", 58, 29, "All", Icon::Anvil);
    all.sprite = std::string("aphlf4") + letter + ".def";
    all.tint = tint;
    faces.push_back(all);
  }
  // The altar of sacrifice and the skeleton transformer.
  faces.push_back(picture("AltEmBk.def", 64, 32, Icon::ArrowRight));
  faces.push_back(words("AltFill.def", 64, 32, "Fill"));
  faces.push_back(picture("AltSacC.def", 64, 32, Icon::People));
  faces.push_back(words("AltSacr.def", 64, 32, "Offer", Icon::Torch));
  faces.push_back(picture("AltArt.def", 54, 32, Icon::Shield));
  faces.push_back(words("AltArmy.def", 64, 32, "All", Icon::People));
  // The recruit window's maximum, buy and cancel.
  faces.push_back(words("ircbtns.def", 64, 32, "Max"));
  faces.push_back(words("iBY6432.def", 64, 32, "Buy"));
  faces.push_back(words("iCN6432.def", 64, 32, "Cancel"));
  // The marketplace: the deal, the switches between its faces, the maximum.
  faces.push_back(words("TPMrkB.def", 64, 32, "Deal", Icon::Coin));
  faces.push_back(words("TPMrkBu1.def", 64, 32, "Give", Icon::People));
  faces.push_back(words("TPMrkBu2.def", 64, 32, "Buy", Icon::Shield));
  faces.push_back(words("TPMrkBu3.def", 64, 32, "Sell", Icon::Shield));
  faces.push_back(words("TPMrkBu4.def", 64, 32, "Army", Icon::Sword));
  faces.push_back(words("TPMrkBu5.def", 64, 32, "Barter", Icon::Coin));
  faces.push_back(words("TPMrkBu6.def", 64, 32, "Max"));
  // The town hall's, the castle's and the mage guild's close button, and
  // the buy button of the buy-building window, the blacksmith and the
  // shipyard.
  faces.push_back(picture("TPMage1.def", 48, 40, Icon::ArrowDown));
  faces.push_back(words("iBUY30.def", 64, 30, "Buy", Icon::Coin));
  // The tavern's hire button and its way to the thieves guild.
  faces.push_back(words("TPTav01.def", 96, 54, "Hire", Icon::Coin));
  faces.push_back(words("TPTav02.def", 64, 30, "Guild", Icon::Eye));
  // The right-hand arrow points the other way.
  for (ButtonFace& face : faces) {
    if (face.sprite == "adoprta.def") face.icon = Icon::ArrowRight;
  }
  return faces;
}

}  // namespace

const std::vector<ButtonFace>& ButtonFaces() {
  static const std::vector<ButtonFace> faces = makeFaces();
  return faces;
}

const ButtonFace* FindButtonFace(const std::string& sprite) {
  for (const ButtonFace& face : ButtonFaces()) {
    if (EqualsNoCase(face.sprite, sprite)) return &face;
  }
  return nullptr;
}

}  // namespace datakit
