// The scenario information pop-up: its controls, the player rows, the team
// flags and difficulty, and the set-up pop-ups behind the right button.
#include "game/menus/scenario_info.h"

#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/menus/condition_texts.h"
#include "game/menus/scenario_pictures.h"
#include "game/menus/selection_window.h"
#include "game/menus/setup_popups.h"
#include "game/menus/setup_widgets.h"
#include "game/menus/campaign_brief.h"
#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/key_symbols.h"
#include "game/state/game.h"
#include "game/state/starting_bonuses.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <cstdio>
#include <vector>

namespace {

// Pixels between player rows. Draw and the hot spots made in the constructor both multiply it by
// the row number, so pictures and click areas move together: row 2 lies 100 pixels below row 0.
constexpr int kRowStep = 50;
// Slider positions 0 to 10. It also bounds the index into gTurnDurationNames, and its last index,
// 10, is what the slider shows when there is no game.
constexpr int kTurnDurations = 11;
// Percentages indexed by the game's difficulty 0 to 4, so difficulty 2 reads "130%". The caller
// checks the range first.
constexpr int kDifficultyRatings[] = {80, 100, 130, 160, 200};

// General texts.
constexpr int kTextCaptions[] = {518, 519, 520, 521};
constexpr int kTextTitle = 662;
// In the order showBonus picks them: artifact, gold, resource, random.
constexpr int kTextBonusTitles[] = {84, 85, 86, 87};
// "Arraytxt.txt" lines.
constexpr int kArrayRandomTown = 213;

// One letter per colour, indexed by colour number, so the order must match the game's colours.
// Valid indices are 0 to 7.
const char* const kColourLetters = "rbygopts";
const char* const kSmallFont = "smalfont.fnt";
const char* const kTinyFont = "tiny.fnt";
const char* const kBigFont = "bigfont.fnt";
const char* const kRandomHeroPicture = "hpsrand6.pcx";

bool validTown(int town) { return town >= 0 && town < 8; }

// Whether the colour takes part: its player byte is not negative.
bool inGame(const game& world, int colour) { return static_cast<int8_t>(world.setup.playerByte[colour]) >= 0; }

std::string withColon(int text) { return GeneralTextOrEmpty(text) + ":"; }

// The pattern must hold exactly one %c, which takes the colour's letter: "adop%cpnl.pcx" with
// colour 0 gives "adoprpnl.pcx". That is 12 characters and the terminator, within the 16 bytes; a
// longer name would be cut short.
std::string colourPicture(const char* pattern, int colour) {
  char name[16];
  std::snprintf(name, sizeof name, pattern, kColourLetters[colour]);
  return name;
}

// The four known edge lengths map to frames 0 to 3. Any other size falls to frame 4, including the
// 0 the constructor passes when there is no game.
int mapSizeFrame(int size) {
  switch (size) {
    case 36: return 0;
    case 72: return 1;
    case 108: return 2;
    case 144: return 3;
    default: return 4;
  }
}

// The resource bonus depends on the town, so its frame is the town number itself: town 5 shows
// frame 5. With a random town it falls back to frame 0. A value that is no known bonus looks like
// the random one.
int bonusFrame(int bonus, int town) {
  switch (bonus) {
    case kBonusArtifact: return kBonusFrameArtifact;
    case kBonusGold: return kBonusFrameGold;
    case kBonusResource: return validTown(town) ? town : 0;
    default: return kBonusFrameRandom;
  }
}

// Random is tested first because its text comes from the general texts, while the other kinds are
// consecutive lines counted from kArrayBonusKinds. A value outside both gives an empty name.
std::string bonusName(int bonus) {
  if (bonus == kBonusRandom) return GeneralTextOrEmpty(kTextRandom);
  return bonus >= kBonusArtifact && bonus <= kBonusResource ? ArrayTextOrEmpty(kArrayBonusKinds + bonus) : "";
}

// Only -1 reads as random; another number outside 0 to 7 gives an empty name rather than a line
// beyond the town types.
std::string townName(int town) {
  if (town == -1) return ArrayTextOrEmpty(kArrayRandomTown);
  return validTown(town) ? ArrayTextOrEmpty(kArrayTownTypes + town) : "";
}

// Who may play the colour: 0 a human or the computer, 1 a human only, 2
// the computer only.
int playerKind(const mapHeaderPlayer& entry) {
  // The result is added to kArrayPlayerKinds, so 0, 1 and 2 must keep the order of those text
  // lines. An entry with neither flag set counts as 2.
  if (entry.canBeHuman && entry.canBeComputer) return 0;
  return entry.canBeHuman ? 1 : 2;
}

// Does nothing without a back buffer or a font, so a row whose font could not be had still draws
// its pictures.
void drawText(font* face, const std::string& text, int x, int y, int width, int height, int colour, int alignment) {
  Bitmap16Bit* back = BackBuffer();
  if (back && face) face->DrawText(text.c_str(), *back, x, y, width, height, colour, alignment);
}

// Runs a filled set-up pop-up until the right button is let go.
template <typename Popup, typename Fill>
void runPopup(Fill fill) {
  // The pop-up lives only for this call, and fill runs before it is shown. The callers' lambdas
  // may therefore capture locals by reference.
  Popup popup;
  fill(popup);
  popup.RunModal(false);
}

}  // namespace

// The widget id comes from the colour, which is how RowOf finds the row; the row number only sets
// the vertical place. The two differ as soon as a lower colour is not playing. The widget has no
// size of its own, since Draw works from the owner's corner.
CAdvancedOption::CAdvancedOption(int rowColour, int rowNumber)
    : widget(0, 0, 0, 0, kInfoRowFirst + rowColour, 0), colour(rowColour), row(rowNumber) {
  // The row takes no mouse input itself; the three hot spots over its pictures do.
  flags &= ~kWidgetMouseSensitive;
}

// The portrait is the one picture a row owns. Panel, flag, town and bonus sprites are borrowed
// from the dialog, which releases them itself.
CAdvancedOption::~CAdvancedOption() {
  if (portrait) ResourceManager::Release(portrait);
}

// Paints one row straight into the back buffer. The town, hero and bonus pictures start at x 173,
// 249 and 325, and the constructor's hot spots use the same numbers, so a change here needs the
// same change there. The two fonts are fetched for this call and released at its end, so a return
// added in between would leak them.
void CAdvancedOption::Draw() {
  Bitmap16Bit* back = BackBuffer();
  if (!back || !owner) return;
  const int left = owner->x;
  // The offsets below already include the first row's place: the portrait of row 2 is drawn at 100
  // + 124 = 224 below the window's top.
  const int top = owner->y + kRowStep * row;
  if (panel) panel->DrawToBitmap16(0, 0, panel->GetWidth(), panel->GetHeight(), *back, left + 54, top + 122, true);
  if (flag) flag->DrawToBitmap16(0, 0, flag->GetWidth(), flag->GetHeight(), *back, left + 11, top + 124, true);
  font* small = ResourceManager::GetFont(kSmallFont);
  font* tiny = ResourceManager::GetFont(kTinyFont);
  const int tinyAlign = kAlignCentre | kAlignMiddle;
  drawText(small, playerName ? playerName : "", left + 59, top + 124, 97, 17, 1, kAlignCentre);
  drawText(tiny, kindName, left + 59, top + 145, 46, 24, 4, tinyAlign);
  if (IsMultiplayerGame()) drawText(tiny, handicapName, left + 107, top + 145, 50, 24, 4, tinyAlign);
  // Frame 0 stands for a random or unknown town, and the towns follow in steps of two from frame
  // 2: town 3 uses frame 8, town 7 frame 16.
  if (towns) {
    towns->DrawFrame(0, validTown(town) ? 2 * town + 2 : 0, 0, 0, towns->GetWidth(), towns->GetHeight(), *back,
                     left + 173, top + 124, false, false);
  }
  drawText(tiny, townName(town), left + 161, top + 156, 71, 16, 4, tinyAlign);
  if (portrait) {
    portrait->DrawToBitmap16(0, 0, portrait->GetWidth(), portrait->GetHeight(), *back, left + 249, top + 124, false);
  }
  // A hero byte that is neither the random mark nor a usable hero leaves the name empty, although
  // the random portrait is drawn.
  std::string heroName;
  if (chosenHero) {
    heroName = chosenHero->name;
  } else if (heroRandom) {
    heroName = GeneralTextOrEmpty(kTextNoHero);
  }
  drawText(tiny, heroName, left + 237, top + 156, 71, 16, 4, tinyAlign);
  if (bonuses) {
    bonuses->DrawFrame(0, bonusFrame(bonusKind, town), 0, 0, bonuses->GetWidth(), bonuses->GetHeight(), *back,
                       left + 325, top + 124, false, false);
  }
  drawText(tiny, bonusName(bonusKind), left + 313, top + 156, 71, 16, 4, tinyAlign);
  if (small) ResourceManager::Release(small);
  if (tiny) ResourceManager::Release(tiny);
}

// Builds the whole window from gGame in a fixed order: shared pictures first, because the rows
// borrow them, then the controls, then AddOwnedWidgets, and last the steps that address controls
// by item id. Without a game it still opens, with default values and no player rows.
CScenarioInfoDlg::CScenarioInfoDlg()
    : CAdvPopup((gScreenLayer.screenWidth - kInfoWidth) / 2, (gScreenLayer.screenHeight - kInfoHeight) / 2, kInfoWidth,
                kInfoHeight, kWindowSaveUnder) {
  ownedWidgets.reserve(100);
  victoryIcons = ResourceManager::GetSprite("scnrvict.def");
  lossIcons = ResourceManager::GetSprite("scnrloss.def");
  towns = ResourceManager::GetSprite("itpa.def");
  bonuses = ResourceManager::GetSprite("ScnrStar.def");
  // Loaded for all colours, playing or not, so the destructor can release by the same loop.
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    panelPictures[colour] = ResourceManager::GetBitmap8(colourPicture("adop%cpnl.pcx", colour).c_str());
    flagPictures[colour] = ResourceManager::GetBitmap8(colourPicture("adopflg%c.pcx", colour).c_str());
  }
  const game* world = gGame;
  const int gameDifficulty = world ? world->setup.difficulty : 0;
  const int mapDifficulty = world ? world->header.difficulty : 0;
  const int turnDuration = world ? world->setup.turnDurationIndex : kTurnDurations - 1;
  const int centreMiddle = kAlignCentre | kAlignMiddle;
  auto text = [this](int x, int y, int w, int h, int id, const std::string& content, const char* face, int colour,
                     int align) {
    Own(new textWidget(x, y, w, h, content.c_str(), face, colour, id, align, 0));
  };

  Own(new bitmapBorder(393, 0, 370, 585, 100, "GSelPop1.pcx", kTintedPicture));
  Own(new bitmapBorder(0, 0, 557, 585, 102, "AdvOptBk.pcx", kTintedPicture));
  text(411, 429, 334, 19, 129, withColon(kTextMapDifficulty), kSmallFont, 2, centreMiddle);
  text(662, 429, 84, 19, 130, withColon(kTextDifficulty), kSmallFont, 2, centreMiddle);
  text(411, 429, 90, 19, 131, GeneralTextOrEmpty(kTextPlayerDifficulty), kSmallFont, 2, centreMiddle);
  text(419, 22, 278, 18, 100, GeneralTextOrEmpty(kTextScenarioName), kSmallFont, 2, kAlignMiddle);
  text(419, 108, 278, 18, 104, GeneralTextOrEmpty(kTextDescription), kSmallFont, 2, kAlignMiddle);
  text(419, 282, 278, 18, 100, GeneralTextOrEmpty(kTextVictory), kSmallFont, 2, kAlignMiddle);
  text(419, 338, 278, 18, 100, GeneralTextOrEmpty(kTextLoss), kSmallFont, 2, kAlignMiddle);
  Own(new iconWidget(711, 22, 29, 23, kInfoMapSize, "scnrmpsz.def", 0, 0, false, 0, kIconStyleSprite));
  text(411, 397, 44, 23, 100, withColon(kTextAllies), kSmallFont, 4, kAlignRight | kAlignMiddle);
  text(576, 397, 58, 23, 324, withColon(kTextEnemies), kSmallFont, 4, kAlignRight | kAlignMiddle);
  text(419, 40, 324, 30, 100, world ? world->header.name : "", kBigFont, 8, 0);
  text(419, 130, 300, 134, 100, world ? world->header.description : "", kSmallFont, 4, 0);
  text(411, 448, 89, 48, 100, mapDifficulty <= 4 ? ArrayTextOrEmpty(kArrayDifficultyNames + mapDifficulty) : "",
       kSmallFont, 4, centreMiddle);
  // Difficulty 3 gives "160%"; a value outside 0 to 4 leaves the field blank instead of reading
  // past the table.
  const std::string rating =
      gameDifficulty >= 0 && gameDifficulty <= 4 ? std::to_string(kDifficultyRatings[gameDifficulty]) + "%" : "";
  text(663, 448, 83, 48, 100, rating, kSmallFont, 4, centreMiddle);
  text(453, 299, 288, 32, 100, world ? DescribeVictoryCondition(*world) : "", kSmallFont, 4, kAlignMiddle);
  text(453, 358, 288, 32, 100, world ? DescribeLossCondition(*world) : "", kSmallFont, 4, kAlignMiddle);
  // A full set of eight flags is made on both sides because the split into allies and enemies is
  // known only in ShowAllyFlags, which hides them all and shows as many as it needs.
  for (int k = 0; k < kPlayerCount; ++k) {
    Own(new iconWidget(457 + 15 * k, 399, 15, 20, kInfoAlliesFirst + k, "itgflags.def", 0, 0, false, 0,
                       kIconStyleSprite));
  }
  for (int k = 0; k < kPlayerCount; ++k) {
    Own(new iconWidget(637 + 15 * k, 399, 15, 20, kInfoEnemiesFirst + k, "itgflags.def", 0, 0, false, 0,
                       kIconStyleSprite));
  }
  // One hot spot spans both flag strips, x 453 to 763, so a click on either side opens the same
  // team pop-up.
  Own(new CHotspotWidget(453, 396, 310, 25, kInfoTeamSpot));
  text(55, 84, 104, 36, 278, GeneralTextOrEmpty(kTextCaptions[0]), kSmallFont, 2, centreMiddle);
  text(160, 84, 75, 36, 280, GeneralTextOrEmpty(kTextCaptions[1]), kSmallFont, 2, centreMiddle);
  text(236, 84, 75, 36, 281, GeneralTextOrEmpty(kTextCaptions[2]), kSmallFont, 2, centreMiddle);
  text(312, 84, 75, 36, 282, GeneralTextOrEmpty(kTextCaptions[3]), kSmallFont, 2, centreMiddle);
  text(55, 528, 334, 20, 279, GeneralTextOrEmpty(kTextTurnDuration), kSmallFont, 2, centreMiddle);
  Own(new button(581, 529, 166, 40, kInfoBack, "scnrback.def", 0, 1, kButtonNoClose, kKeyEscape, kButtonStyle));
  auto* durationSlider =
      Own(new slider(55, 551, 194, 16, kInfoTurnDuration, kTurnDurations, nullptr, 1, 1, false));
  durationSlider->SetPosition(turnDuration);
  text(55, 18, 334, 59, -1, GeneralTextOrEmpty(kTextTitle), kBigFont, 8, centreMiddle);
  // The name may be null, either from the table or from an index beyond it, and a std::string must
  // not be built from null; hence the second check below.
  const char* durationName = turnDuration < kTurnDurations ? gTurnDurationNames[turnDuration] : nullptr;
  text(253, 550, 134, 18, -1, durationName ? durationName : "", kSmallFont, 4, centreMiddle);

  // A row per colour in the game, with its three hot spots.
  int row = 0;
  // The row number advances only for colours in the game, so the rows close up: if just colours 1
  // and 4 play, they take rows 0 and 1. The test of world in the loop condition skips the rows
  // when there is no game.
  for (int colour = 0; world && colour < kPlayerCount; ++colour) {
    if (!inGame(*world, colour)) continue;
    auto* option = Own(new CAdvancedOption(colour, row));
    option->panel = panelPictures[colour];
    option->flag = flagPictures[colour];
    option->towns = towns;
    option->bonuses = bonuses;
    option->town = world->setup.townType[colour];
    option->playerName = world->players[colour].name;
    const int handicap = world->setup.handicap[colour];
    option->handicapName = handicap <= 2 ? ArrayTextOrEmpty(kArrayHandicaps + handicap) : "";
    option->kindName = ArrayTextOrEmpty(kArrayPlayerKinds + playerKind(world->header.players[colour]));
    option->bonusKind = world->setup.startingBonus[colour];
    const int heroByte = world->setup.startingHero[colour];
    // 255 marks a hero still to be drawn at random. Draw uses this flag to tell it from a byte
    // that names no usable hero.
    option->heroRandom = heroByte == 255;
    // The byte must be below both limits before it is used as a hero number. Otherwise chosenHero
    // stays unset, and showHero then opens nothing for this row.
    if (heroByte < kHeroTraitCount && heroByte < hero::kIds) {
      // Points into the game's own hero array, so gGame must not be replaced while the dialog is
      // open.
      option->chosenHero = &world->heroes[heroByte];
      option->heroIndex = heroByte;
      option->portrait = ResourceManager::GetBitmap8(HeroPortraitName(heroByte, false).c_str());
    } else {
      option->portrait = ResourceManager::GetBitmap8(kRandomHeroPicture);
    }
    // Window coordinates matching the row's Draw: row 2 has its spots at y 224. The ids are
    // counted by colour, not by row, so ShowHelp gets the colour back by subtraction.
    const int top = 124 + kRowStep * row;
    Own(new CHotspotWidget(173, top, 48, 32, kInfoTownSpotFirst + colour));
    Own(new CHotspotWidget(249, top, 48, 32, kInfoHeroSpotFirst + colour));
    Own(new CHotspotWidget(325, top, 48, 32, kInfoBonusSpotFirst + colour));
    ++row;
  }

  const int victoryKind = world ? world->header.victory.kind : kNoCondition;
  const int lossKind = world ? world->header.loss.kind : kNoCondition;
  auto* victory = Own(new iconWidget(417, 302, 32, 24, -1, "scnrvict.def", 0, 0, false, 0, kIconStyleSprite));
  // The kind is narrowed to a signed byte, so 255 as well as -1 reads as negative and picks the
  // frame for no special condition. The loss icon below works the same way.
  victory->SetFrame(static_cast<int8_t>(victoryKind) < 0 ? kNoVictoryFrame : victoryKind);
  auto* loss = Own(new iconWidget(417, 359, 32, 24, -1, "scnrloss.def", 0, 0, false, 0, kIconStyleSprite));
  loss->SetFrame(static_cast<int8_t>(lossKind) < 0 ? kNoLossFrame : lossKind);
  // Five buttons from sprites gspbut3.def to gspbut7.def, with ids in the order of difficulty 0 to
  // 4, which ShowDifficulty relies on.
  for (int k = 0; k < 5; ++k) {
    char sprite[16];
    std::snprintf(sprite, sizeof sprite, "gspbut%d.def", 3 + k);
    Own(new button(503 + 32 * k, 450, 30, 46, kInfoDifficultyFirst + k, sprite, 0, 1, kButtonNoClose, 0,
                   kButtonStyle));
  }
  // From here on the controls can be reached by item id; the calls that follow depend on it and
  // must stay below.
  AddOwnedWidgets();

  ShowAllyFlags();
  SendCommand(kEventCommand, kCommandSetFrame, kInfoMapSize, mapSizeFrame(world ? world->header.mapSize : 0));
  ShowDifficulty();
  std::vector<WidgetHelpText> help;
  for (const HelpTextPair& pair : gHelpText[kSelectionHelpSection]) help.push_back({pair.name, pair.text});
  // Brings the list to exactly one entry per item id of the range: missing entries become null
  // pairs and surplus ones are dropped. The call below takes the end of the range as last item
  // plus one.
  help.resize(kSelectionHelpLastItem - kSelectionHelpFirstItem + 1, WidgetHelpText{nullptr, nullptr});
  SetWidgetHelpRange(help.data(), kSelectionHelpFirstItem, kSelectionHelpLastItem + 1, false);
  // The duration is only shown here, not changed.
  durationSlider->SetEnabled(false);
  specialties = ResourceManager::GetSprite("un44.def");
}

// The widgets go first, because the rows still point at the pictures released after them. Each row
// frees its own portrait as it is deleted.
CScenarioInfoDlg::~CScenarioInfoDlg() {
  DeleteOwnedWidgets();
  for (CSprite* sprite : {victoryIcons, lossIcons, towns, bonuses, specialties}) {
    if (sprite) ResourceManager::ReleaseSprite(sprite);
  }
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (panelPictures[colour]) ResourceManager::Release(panelPictures[colour]);
    if (flagPictures[colour]) ResourceManager::Release(flagPictures[colour]);
  }
}

// Hides all flags, then deals the playing colours out to the two sides, filling each from the
// left. With colours 0 and 2 on the local player's team and 1 against them, ally flags 0 and 1
// show frames 0 and 2, and enemy flag 0 shows frame 1. Works by item id, so the widgets must have
// been added.
void CScenarioInfoDlg::ShowAllyFlags() {
  for (int k = 0; k < kPlayerCount; ++k) {
    ClearWidgetFlags(kInfoAlliesFirst + k, kWidgetMouseSensitive | kWidgetVisible);
    ClearWidgetFlags(kInfoEnemiesFirst + k, kWidgetMouseSensitive | kWidgetVisible);
  }
  if (!gGame) return;
  const game& world = *gGame;
  const int local = world.GetLocalPlayerIndex();
  // Guards the index into teams. With no valid local player, all playing colours are listed as
  // enemies.
  const bool localValid = local >= 0 && local < kPlayerCount;
  int allies = kInfoAlliesFirst, enemies = kInfoEnemiesFirst;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (!inGame(world, colour)) continue;
    // The local player's own colour matches its own team, so it appears among the allies.
    const bool ally = localValid && world.header.teams[colour] == world.header.teams[local];
    const int id = ally ? allies++ : enemies++;
    SetWidgetFlags(id, kWidgetMouseSensitive | kWidgetVisible);
    SendCommand(kEventCommand, kCommandSetFrame, id, colour);
  }
}

// All five buttons are disabled because the pop-up only reports the choice; the current one is
// highlighted on top of that. Without a game the difficulty is -1 and none is highlighted.
void CScenarioInfoDlg::ShowDifficulty() {
  for (int k = 0; k < 5; ++k) SetWidgetFlags(kInfoDifficultyFirst + k, kWidgetDisabled);
  const int difficulty = gGame ? gGame->setup.difficulty : -1;
  if (difficulty >= 0 && difficulty <= 4) SetWidgetFlags(kInfoDifficultyFirst + difficulty, kWidgetHighlighted);
}

// Null when the colour has no row, which is normal for one not playing; the callers check for it.
CAdvancedOption* CScenarioInfoDlg::RowOf(int colour) const {
  return dynamic_cast<CAdvancedOption*>(FindWidget(kInfoRowFirst + colour));
}

// The base class gets the command too, even when Back has already asked to close.
void CScenarioInfoDlg::OnCommand(int itemId, bool* close) {
  if (itemId == kInfoBack) *close = true;
  CAdvPopup::OnCommand(itemId, close);
}

// Turns an item id into a colour by its range and opens the matching pop-up. It answers true for a
// hot spot even when nothing opened, as with a random hero, so the base class is not asked about
// it; other ids go to the base class.
bool CScenarioInfoDlg::ShowHelp(int itemId) {
  if (itemId >= kInfoHeroSpotFirst && itemId < kInfoHeroSpotFirst + kPlayerCount) {
    showHero(itemId - kInfoHeroSpotFirst);
  } else if (itemId >= kInfoTownSpotFirst && itemId < kInfoTownSpotFirst + kPlayerCount) {
    showTown(itemId - kInfoTownSpotFirst);
  } else if (itemId >= kInfoBonusSpotFirst && itemId < kInfoBonusSpotFirst + kPlayerCount) {
    showBonus(itemId - kInfoBonusSpotFirst);
  } else if (itemId == kInfoTeamSpot) {
    runPopup<CTeamAlignmentDlg>([](CTeamAlignmentDlg& popup) { popup.Init(); });
  } else {
    return CAdvPopup::ShowHelp(itemId);
  }
  return true;
}

// Opens only for a definite hero. The pop-up borrows the row's portrait and the dialog's specialty
// sprite, where the hero's number is the frame; both outlive it because it runs within this call.
void CScenarioInfoDlg::showHero(int colour) {
  const CAdvancedOption* option = RowOf(colour);
  if (!option || !option->chosenHero) return;
  const hero& shown = *option->chosenHero;
  const int heroClass = shown.heroClass;
  // A class outside the table gives an empty class name instead of a read beyond it.
  const char* className = heroClass >= 0 && heroClass < kHeroClassCount ? gHeroClassTraits[heroClass].name : "";
  const char* specialty = shown.GetSpecialtyText();
  runPopup<CHeroDlg>([&](CHeroDlg& popup) {
    popup.Init(option->portrait, shown.name, specialties, option->heroIndex, specialty ? specialty : "", className);
  });
}

void CScenarioInfoDlg::showTown(int colour) {
  const CAdvancedOption* option = RowOf(colour);
  if (!option || !validTown(option->town)) return;
  const int town = option->town;
  // The same frame rule as in the row's Draw, so the pop-up shows the picture the player clicked:
  // town 3 is frame 8.
  runPopup<CTownDlg>([&](CTownDlg& popup) { popup.Init(towns, 2 * town + 2, town); });
}

// Unlike the hero and town pop-ups, this one opens for a random choice too. Only gold and resource
// have a caption. An unknown bonus kind opens with empty texts and the artifact frame set
// beforehand.
void CScenarioInfoDlg::showBonus(int colour) {
  const CAdvancedOption* option = RowOf(colour);
  if (!option) return;
  const int town = option->town;
  std::string title, caption, text;
  int frame = kBonusFrameArtifact;
  switch (option->bonusKind) {
    case kBonusArtifact:
      title = GeneralTextOrEmpty(kTextBonusTitles[0]);
      text = GeneralTextOrEmpty(kTextArtifactBonus);
      break;
    case kBonusGold:
      title = GeneralTextOrEmpty(kTextBonusTitles[1]);
      frame = kBonusFrameGold;
      caption = GeneralTextOrEmpty(kTextGoldCaption);
      text = GeneralTextOrEmpty(kTextGoldBonus);
      break;
    case kBonusResource:
      title = GeneralTextOrEmpty(kTextBonusTitles[2]);
      // Must agree with bonusFrame, so that the pop-up and the row show the same picture.
      frame = validTown(town) ? town : 0;
      caption = GetResourceBonusCaption(town);
      text = GetResourceBonusText(town);
      break;
    case kBonusRandom:
      title = GeneralTextOrEmpty(kTextBonusTitles[3]);
      frame = kBonusFrameRandom;
      text = GeneralTextOrEmpty(kTextRandomBonus);
      break;
    default: break;
  }
  runPopup<CBonusDlg>([&](CBonusDlg& popup) {
    popup.Init(title.c_str(), bonuses, frame, caption.c_str(), text.c_str());
  });
}

// A campaign game shows its briefing instead and passes on that answer. Otherwise the result is
// the cancel answer however the dialog was closed, since nothing can be chosen in it.
int ShowScenarioInfo() {
  if (gIsCampaignGame) return RunCampaignBriefingToView();
  CScenarioInfoDlg dialog;
  dialog.RunModal(false);
  return kRequesterAnswerCancel;
}
