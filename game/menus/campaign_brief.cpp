// The campaign briefing window, its handler and the view-only run from the
// adventure map.
#include "game/menus/campaign_brief.h"

#include "game/menus/campaign_flow.h"
#include "game/menus/campaign_videos.h"
#include "game/menus/player_slots.h"
#include "game/menus/setup_popups.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/resources/bitmap8.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/resource_manager.h"
#include "game/resources/sprite.h"
#include "game/menus/save_mode.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/shell/preferences.h"
#include "game/shell/timing.h"
#include "game/state/campaign_file.h"
#include "game/state/campaign_state.h"
#include "game/state/game.h"
#include "game/state/game_events.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/mouse_manager.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/widget.h"
#include "game/ui/window_manager.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

// Runs the campaign briefing as a modal window over the campaign file and the game's campaign
// state. The constructor reads the file, gathers a header and set-up for the scenarios, builds the
// widgets and paints region ids into a pixel map. DoModal then passes events to
// HandleCampaignBriefEvent, which calls SelectScenario and ChooseBonus; both finish with
// RefreshFlags and a redraw. The chosen scenario is a global that outlives the window. The
// view-only form works on the running game, so its destructor must run to put back the set-up and
// music volume.
TCampaignBrief* gCampaignBrief = nullptr;
// Index of the chosen scenario; -1 in a playable briefing that has none to offer.
int gCampaignBriefChosen = 0;

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kBackgroundId = 100;
constexpr int kNameId = 101, kDescriptionId = 102, kScenarioNameId = 103, kScenarioTextId = 104;
constexpr int kMapSizeId = 129;
constexpr int kBonusHeadingId = 232;
constexpr int kFlashSteps = 6;
constexpr int kFlashStepMs = 125;
constexpr int kTextPlayScenario = 39, kTextScenarioHeading = 497;
constexpr int kTextBonusHeading = 72;
constexpr int kFrameColour = 1;
// The first text of each campaign's bonuses in the campaign button table.
constexpr int kBonusTextBase[kCampaignCount] = {0, 9, 50, 21, 30, 38, 58};
constexpr const char* kThemes[kCampaignCount] = {"GoodTheme", "GoodTheme",  "NeutralTheme", "GoodTheme",
                                                 "EvilTheme", "EvilTheme",  "SecretTheme"};

campaignState& state() { return gGame->campaign; }

// Caps the file's own count at kScenarios, the same limit RefreshFlags checks before it indexes
// the scenario rules.
int scenarioCount() { return std::min<int>(gCampaignFile.scenarioCount, campaignState::kScenarios); }

// A scenario without an entry name gets no region pictures and cannot be chosen. The range test
// comes first, so -1 gives false instead of being used as an index.
bool hasName(int scenario) {
  return scenario >= 0 && scenario < scenarioCount() &&
         !gCampaignFile.scenarios[static_cast<size_t>(scenario)].entryName.empty();
}

bool selectable(int scenario) {
  return hasName(scenario) && state().scenarioSelectable[scenario] != 0;
}

// Gives an empty name for an unknown kind or a scenario past the kind's regions. Only the upper
// end is tested, so the index must not be negative.
std::string stemPicture(int scenario, const char* ending) {
  const campaignKind* kind = CampaignKind(gCampaignFile.kind);
  if (!kind || scenario >= kind->scenarioCount) return {};
  return std::string(kind->regions[scenario].stem) + ending;
}

int mapSizeFrame(int size) {
  switch (size) {
    case 36: return 0;
    case 72: return 1;
    case 108: return 2;
    case 144: return 3;
    // Any size but the four above shares frame 4.
    default: return 4;
  }
}

// BonusCount and SelectScenario both ask here, so the bonuses that accept a click are the ones
// shown.
bool twoBonuses(int campaign, int scenario) { return (campaign == 2 || campaign == 4) && scenario == 2; }

// Rewrites the event in place as a close command for the modal loop. The result goes to
// modalResult, where DoModal reads it once the loop has ended.
int endWindow(uiEvent* event, int result) {
  if (gWindowManager) gWindowManager->modalResult = result;
  event->type = kEventCommand;
  event->subtype = kCommandClose;
  event->itemId = kDialogClosedByCommand;
  return kEventAct;
}

// The hero a bonus of the first neutral scenario gives: its portrait,
// name and class, as the set-up's hero pop-up shows them.
void showBonusHero(int heroId) {
  // The second test keeps the id inside gHeroTraits whatever range IsValidHeroId accepts.
  if (!IsValidHeroId(heroId) || heroId >= kHeroTraitCount) return;
  const hero& shown = gGame->heroes[heroId];
  Bitmap816* portrait = ResourceManager::GetBitmap8(HeroPortraitName(heroId, true).c_str());
  CSprite* frame = ResourceManager::GetSprite("un44.def");
  const int heroClass = gHeroTraits[heroId].heroClass;
  const char* className = heroClass >= 0 && heroClass < kHeroClassCount ? gHeroClassTraits[heroClass].name : "";
  const char* specialty = shown.GetSpecialtyText();
  {
    // The inner block ends the pop-up before the portrait and frame lent to it are released below.
    CHeroDlg popup;
    // The hero's own name comes first; an empty one falls back to the trait table's, and a null
    // there becomes an empty text.
    const char* name = shown.name[0] ? shown.name : gHeroTraits[heroId].name;
    popup.Init(portrait, name ? name : "", frame, heroId, specialty ? specialty : "", className ? className : "");
    popup.RunModal(false);
  }
  if (frame) ResourceManager::ReleaseSprite(frame);
  if (portrait) ResourceManager::Release(portrait);
}

// Switches the open and the chosen picture of each selectable region together, so the whole region
// blinks. Showing them shows both at once, which is why the flash ends with a call to
// SelectScenario.
void showRegionPictures(heroWindow& window, bool shown) {
  for (int i = 0; i < scenarioCount(); ++i) {
    if (!selectable(i)) continue;
    for (int id : {kBriefRegionOpenFirst + i, kBriefRegionChosenFirst + i}) {
      if (widget* picture = window.FindWidget(id)) picture->SetVisible(shown);
    }
  }
}

}  // namespace

// Needs gGame, which is used without a test. The order matters: the campaign file is read before
// anything is counted or named from it, scenarios are marked selectable before their pictures are
// made, and SelectScenario comes last because it looks up the finished widgets.
TCampaignBrief::TCampaignBrief(bool viewOnly) : heroWindow(0, 0, kWidth, kHeight, 0), viewOnly(viewOnly) {
  game& world = *gGame;
  campaignState& campaign = world.campaign;
  if (!viewOnly) {
    for (player& each : world.players) each.Reset();
    // -1 stands for no bonus yet; the handler refuses Begin until ChooseBonus stores 0 or more.
    campaign.bonusChoice = -1;
  } else {
    gScratchGame = std::make_unique<game>();
    // Sets the running game's set-up aside for the destructor to copy back; the destination is the
    // first argument.
    CopyGameSetup(*gScratchGame, world);
    gCampaignBriefChosen = campaign.scenarioIndex;
  }
  if (!campaign.fileNameFixed) {
    const char* file = CampaignFileName(campaign.campaignId);
    // Clearing the whole buffer first leaves the name empty when the campaign id has no file.
    std::memset(campaign.campaignFileName, 0, sizeof campaign.campaignFileName);
    if (file) std::snprintf(campaign.campaignFileName, sizeof campaign.campaignFileName, "%s", file);
  }
  // One cell for each pixel, row after row; 0 means no region there.
  regionMap.assign(static_cast<size_t>(kWidth) * kHeight, 0);
  ReadCampaignFile(campaign, nullptr, false, true);
  const int count = scenarioCount();
  // At least one entry even for a file without scenarios, so that RefreshFlags can clamp its index
  // to size - 1 without reaching -1.
  headers.assign(static_cast<size_t>(std::max(count, 1)), mapHeader{});
  setups.assign(static_cast<size_t>(std::max(count, 1)), gameSetup{});
  if (!viewOnly) {
    campaign.scenarioCount = count;
    // The live game serves as the reader: its set-up is given the scenario's temporary map,
    // "camp03.tmp" for i = 3, the state is reset, and the resulting header and set-up are copied
    // out. The name must be in place before ResetState. Afterwards the game still holds the last
    // scenario's set-up, until one is chosen below.
    for (int i = 0; i < count; ++i) {
      std::memset(world.setup.scenarioFileName, 0, sizeof world.setup.scenarioFileName);
      std::snprintf(world.setup.scenarioFileName, sizeof world.setup.scenarioFileName, "camp%02d.tmp", i);
      world.ResetState();
      if (hasName(i)) AssignPlayerSlots(world, nullptr);
      headers[static_cast<size_t>(i)] = world.header;
      setups[static_cast<size_t>(i)] = world.setup;
    }
    // The region pictures and the first choice below both depend on these marks. The view-only
    // form leaves them as the running game has them.
    MarkSelectableCampaignScenarios(campaign, gCampaignFile);
  } else if (campaign.scenarioIndex >= 0 && campaign.scenarioIndex < count) {
    // Only the scenario being played gets a header and set-up here; the other entries stay at
    // their defaults.
    headers[static_cast<size_t>(campaign.scenarioIndex)] = world.header;
    setups[static_cast<size_t>(campaign.scenarioIndex)] = world.setup;
  }

  const campaignKind* kind = CampaignKind(gCampaignFile.kind);
  Own(new bitmapBorder16(0, 0, kWidth, kHeight, kBackgroundId, kind ? kind->background : "", 0));
  for (int i = 0; i < count; ++i) {
    if (!hasName(i) || !kind) continue;
    const campaignRegion& region = kind->regions[i];
    if (campaign.scenarioWon[campaign.campaignId][i]) {
      // The 20 by 20 size is provisional; the region loop further down replaces it with the
      // picture's own.
      Own(new bitmapBorder(region.x, region.y, 20, 20, kBriefRegionWonFirst + i, stemPicture(i, "_co.pcx").c_str(), 0));
    }
    if (selectable(i)) {
      // An open scenario has two pictures at the same spot, and SelectScenario picks between them
      // by showing or hiding the chosen one.
      Own(new bitmapBorder(region.x, region.y, 20, 20, kBriefRegionOpenFirst + i, stemPicture(i, "_en.pcx").c_str(),
                           0));
      Own(new bitmapBorder(region.x, region.y, 20, 20, kBriefRegionChosenFirst + i,
                           stemPicture(i, "_se.pcx").c_str(), 0));
    }
  }
  Own(new bitmapBorder(456, 6, 330, 585, kBackgroundId, "campbrf.pcx", 0));
  if (viewOnly) {
    Own(new button(476, 536, 146, 40, kBriefRestart, "CBRESTB.DEF", 0, 1, kButtonNoClose, 'r', 2));
    Own(new button(705, 214, 64, 30, kBriefVideo, "CBVIDEB.DEF", 0, 1, kButtonNoClose, 'v', 2));
  } else {
    Own(new button(476, 536, 146, 40, kBriefBegin, "CBBEGIB.DEF", 0, 1, kButtonNoClose, kKeyReturn, 2));
  }
  Own(new button(624, 536, 146, 40, kBriefCancel, "CBCANCB.DEF", 0, 1, kButtonNoClose, kKeyEscape, 2));
  if (!gCampaignFile.name.empty()) {
    Own(new textWidget(481, 22, 246, 32, gCampaignFile.name.c_str(), "bigfont.fnt", 1, kNameId, 0, 0));
  }
  // The fixed texts can share an id because none of them is looked up again.
  Own(new textWidget(481, 63, 270, 108, GeneralTextOrEmpty(kTextPlayScenario).c_str(), "smalfont.fnt", 1,
                     kDescriptionId, 0, 0));
  if (!gCampaignFile.description.empty()) {
    Own(new textWidget(481, 86, 277, 120, gCampaignFile.description.c_str(), "smalfont.fnt", 1, kDescriptionId, 0,
                       0));
  }
  // The narrower view-only box ends at 481 + 217 = 698 and so leaves room for the Video button at
  // 705; the wide one would reach 762.
  Own(new textWidget(481, 213, viewOnly ? 217 : 281, 32, "", "bigfont.fnt", 1, kScenarioNameId, 0, 0));
  Own(new textWidget(481, 253, 270, 108, GeneralTextOrEmpty(kTextScenarioHeading).c_str(), "smalfont.fnt", 1,
                     kDescriptionId, 0, 0));
  Own(new textWidget(481, 278, 277, 108, "", "smalfont.fnt", 1, kScenarioTextId, 0, 0));
  Own(new iconWidget(735, 26, 29, 23, kMapSizeId, "scnrmpsz.def", 0, 0, false, 0, kIconStyleSprite));
  Own(new textWidget(480, 404, 44, 23, FormatString("%s:", GeneralTextOrEmpty(kTextAllies).c_str()).c_str(),
                     "smalfont.fnt", 1, kBackgroundId, 0, 0));
  Own(new textWidget(612, 404, 58, 23, FormatString("%s:", GeneralTextOrEmpty(kTextEnemies).c_str()).c_str(),
                     "smalfont.fnt", 1, kBackgroundId, 0, 0));
  // The allied ids start at 113 and the enemy ids at 121, so the two rows stay apart only while
  // there are at most eight players.
  for (int k = 0; k < kPlayerCount; ++k) {
    Own(new iconWidget(526 + 15 * k, 406, 15, 20, kBriefAlliedFlagFirst + k, "itgflags.def", 0, 0, false, 0, kIconStyleSprite));
  }
  for (int k = 0; k < kPlayerCount; ++k) {
    Own(new iconWidget(673 + 15 * k, 406, 15, 20, kBriefEnemyFlagFirst + k, "itgflags.def", 0, 0, false, 0, kIconStyleSprite));
  }
  Own(new textWidget(500, 425, 250, 30, GeneralTextOrEmpty(kTextBonusHeading).c_str(), "medfont.fnt", 1,
                     kBonusHeadingId, 1, 0));
  for (int b = 0; b < 3; ++b) {
    // Each frame lies one pixel outside its picture: 519, 454 and 60 by 66 around 520, 455 and 58
    // by 64. SelectScenario keeps the same offset when it moves them.
    Own(new coloredBorderFrame(519 + 80 * b, 454, 60, 66, kBriefBonusFrameFirst + b, kFrameColour, 0));
  }
  for (int b = 0; b < 3; ++b) Own(new bitmapBorder(520 + 80 * b, 455, 58, 64, kBriefBonusFirst + b, nullptr, 0));
  AddOwnedWidgets();

  // Each region takes its picture's size and marks its pixels in the map,
  // the open picture over the chosen one; the chosen ones start hidden.
  for (int first : {kBriefRegionWonFirst, kBriefRegionChosenFirst, kBriefRegionOpenFirst}) {
    for (int i = 0; i < count; ++i) {
      auto* picture = dynamic_cast<bitmapBorder*>(FindWidget(first + i));
      // Scenarios that are not won or not open have no such picture.
      if (!picture) continue;
      picture->width = static_cast<int16_t>(picture->GetWidth());
      picture->height = static_cast<int16_t>(picture->GetHeight());
      // The mark is the widget's own id: scenario 2 leaves 132 from its won picture and 164 from
      // its open one. The help branch of the handler turns these back into a scenario.
      picture->DrawInto(regionMap.data(), static_cast<uint16_t>(first + i));
    }
  }
  for (int i = 0; i < count; ++i) ClearWidgetFlags(kBriefRegionChosenFirst + i, kWidgetVisible);
  for (int b = 0; b < 3; ++b) ClearWidgetFlags(kBriefBonusFrameFirst + b, kWidgetVisible);
  // The flags show once a side is known.
  for (int k = 0; k < kPlayerCount; ++k) {
    ClearWidgetFlags(kBriefAlliedFlagFirst + k, kWidgetVisible);
    ClearWidgetFlags(kBriefEnemyFlagFirst + k, kWidgetVisible);
  }
  // Stays disabled until ChooseBonus clears the flag.
  if (!viewOnly) SetWidgetFlags(kBriefBegin, kWidgetDisabled);

  if (!viewOnly) {
    // None chosen until a scenario may be: a briefing with none to choose
    // does not act on the one an earlier briefing chose.
    gCampaignBriefChosen = -1;
    for (int i = 0; i < count; ++i) {
      if (!selectable(i)) continue;
      gCampaignBriefChosen = i;
      // Replaces the set-up left over from the reading loop above with that of the first
      // selectable scenario.
      world.setup = setups[static_cast<size_t>(i)];
      break;
    }
  }
  // Taken before the halving, since the destructor restores this value in the view-only form.
  savedMusicVolume = gPreferences.musicVolume;
  if (viewOnly) gPreferences.musicVolume /= 2;
  const int c = campaign.campaignId;
  if (gSoundManager && c >= 0 && c < kCampaignCount) gSoundManager->PlayMusic(kThemes[c], 0, false);
  // The view-only form marks the bonus the running game was started with; the range test keeps the
  // id within the three frames.
  if (viewOnly && campaign.bonusChoice >= 0 && campaign.bonusChoice <= 2) {
    SetWidgetFlags(kBriefBonusFrameFirst + campaign.bonusChoice, kWidgetVisible);
  }
  gCampaignBrief = this;
  // With -1 this returns at once, leaving the scenario's name and text empty and the flags hidden.
  SelectScenario(gCampaignBriefChosen);
  if (gMouseManager) gMouseManager->SetPointer(1, kPointerDefault);
}

// The volume is put back before the music is refreshed, and the saved set-up is copied back before
// the scratch game is dropped. The adventure screen is redrawn only after both.
TCampaignBrief::~TCampaignBrief() {
  if (viewOnly) {
    gPreferences.musicVolume = savedMusicVolume;
    if (gSoundManager) gSoundManager->RefreshMusic();
    if (gScratchGame && gGame) CopyGameSetup(*gGame, *gScratchGame);
    gScratchGame.reset();
    GameEvents().RedrawAdventureScreen();
  }
  gCampaignBrief = nullptr;
  // Goes over the larger of the two counts, so temporary maps beyond this file's own scenarios are
  // removed too. A file that is not there is no error.
  for (int i = 0; i < std::max(scenarioCount(), kMostCampaignScenarios); ++i) {
    std::error_code ignored;
    std::filesystem::remove(CampaignScenarioMapPath(i), ignored);
  }
  DeleteOwnedWidgets();
}

int TCampaignBrief::DoModal() {
  // Without a window manager the briefing counts as cancelled.
  if (!gWindowManager) return kBriefCancel;
  gWindowManager->RunModal(this, [this](uiEvent* event) { return HandleCampaignBriefEvent(*this, event); }, false);
  return gWindowManager->modalResult;
}

int TCampaignBrief::BonusCount() const {
  return twoBonuses(gGame->campaign.campaignId, gCampaignBriefChosen) ? 2 : 3;
}

// A playable briefing ignores a scenario that may not be chosen. The view-only form checks the
// range alone, because it has to show the scenario in play whether or not that one is selectable.
void TCampaignBrief::SelectScenario(int scenario) {
  if (!viewOnly && !selectable(scenario)) return;
  if (scenario < 0 || scenario >= static_cast<int>(headers.size())) return;
  // The earlier choice is not looked up; the chosen picture of every selectable region is hidden
  // before the new one is shown.
  for (int i = 0; i < scenarioCount(); ++i) {
    if (selectable(i)) ClearWidgetFlags(kBriefRegionChosenFirst + i, kWidgetVisible);
  }
  SetWidgetFlags(kBriefRegionChosenFirst + scenario, kWidgetVisible);
  gCampaignBriefChosen = scenario;
  const mapHeader& header = headers[static_cast<size_t>(scenario)];
  SetItemText(kScenarioNameId, header.name);
  SetItemText(kScenarioTextId, header.description);
  // Must come before RefreshFlags, which reads the colours in play from the game's set-up. The
  // view-only form keeps the running game's own.
  if (!viewOnly) gGame->setup = setups[static_cast<size_t>(scenario)];
  if (auto* size = dynamic_cast<iconWidget*>(FindWidget(kMapSizeId))) size->SetFrame(mapSizeFrame(header.mapSize));
  const int c = gGame->campaign.campaignId;
  const bool two = twoBonuses(c, scenario);
  const char* code = CampaignCode(c);
  for (int b = 0; b < 3; ++b) {
    auto* picture = dynamic_cast<bitmapBorder*>(FindWidget(kBriefBonusFirst + b));
    widget* frame = FindWidget(kBriefBonusFrameFirst + b);
    if (!picture || !frame) continue;
    const bool used = b < (two ? 2 : 3);
    // Two bonuses stand at 545 and 635, three at 520, 600 and 680.
    picture->x = static_cast<int16_t>((two ? 545 + 90 * b : 520 + 80 * b));
    frame->x = static_cast<int16_t>((two ? 544 + 90 * b : 519 + 80 * b));
    // The name is built from the campaign's code, a scenario letter and a bonus number from 1:
    // scenario 2 with b = 0 ends in "c1.pcx". An unused third picture gets no bitmap.
    picture->SetBitmap(used && code ? FormatString("cbon%s%c%d.pcx", code, 'a' + scenario, b + 1).c_str() : nullptr);
    // The box keeps the inside size of its frame whatever bitmap was set.
    picture->width = 58;
    picture->height = 64;
    picture->SetVisible(used);
    // The texts lie three to a scenario from the campaign's base: campaign 3, scenario 1, b = 2
    // gives 21 + 3 + 2 = 26. A campaign or index outside the tables leaves the picture without
    // help text.
    const int text = c >= 0 && c < kCampaignCount ? kBonusTextBase[c] + 3 * scenario + b : -1;
    const char* help = text >= 0 && text < static_cast<int>(std::size(gCampaignButtonText)) ? gCampaignButtonText[text]
                                                                                            : nullptr;
    picture->SetHelpText(help, help, false);
  }
  RefreshFlags();
  Redraw(true);
}

// Expects 0 to BonusCount() - 1, which the handler ensures before calling.
void TCampaignBrief::ChooseBonus(int bonus) {
  gGame->campaign.bonusChoice = bonus;
  for (int b = 0; b < 3; ++b) {
    if (b == bonus) {
      SetWidgetFlags(kBriefBonusFrameFirst + b, kWidgetVisible);
    } else {
      ClearWidgetFlags(kBriefBonusFrameFirst + b, kWidgetVisible);
    }
  }
  ClearWidgetFlags(kBriefBegin, kWidgetDisabled);
  // In scenario 2 of campaign 2 the bonus also decides the player's colour, so the sides have to
  // be worked out again.
  RefreshFlags();
  Redraw(true);
}

// Sorts the colours in play into allies and enemies of the human's colour and fills each row of
// flags from the left. On any early return the flags stay as they were.
void TCampaignBrief::RefreshFlags() {
  const campaignState& campaign = gGame->campaign;
  const int c = campaign.campaignId;
  const int s = gCampaignBriefChosen;
  // Also turns away -1, the value for no chosen scenario.
  if (c < 0 || c >= campaignState::kCampaigns || s < 0 || s >= campaignState::kScenarios) return;
  const campaignScenarioRecord& rules = campaign.scenarioRules[c][s];
  int flagColour;
  if (c == 2 && s == 2) {
    // Here the colour depends on the bonus: 1 takes the second human colour, any other the first.
    // Before a pick there is no side to show.
    if (campaign.bonusChoice < 0) return;
    flagColour = rules.humanColour[campaign.bonusChoice == 1 ? 1 : 0];
  } else {
    flagColour = rules.humanColour[0];
  }
  // The colour indexes the header's teams below, so one out of range must stop here.
  if (flagColour < 0 || flagColour >= kPlayerCount) return;
  // All flags are hidden first, because the new rows may be shorter than the old ones.
  for (int k = 0; k < kPlayerCount; ++k) {
    ClearWidgetFlags(kBriefAlliedFlagFirst + k, kWidgetVisible);
    ClearWidgetFlags(kBriefEnemyFlagFirst + k, kWidgetVisible);
  }
  const mapHeader& header = headers[static_cast<size_t>(std::min<int>(s, static_cast<int>(headers.size()) - 1))];
  const gameSetup& setup = gGame->setup;
  int allies = 0, enemies = 0;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    // A colour whose byte is 255 gets no flag.
    if (setup.playerByte[colour] == 255) continue;
    // A negative team means none. Without the >= 0 test, two colours without a team would compare
    // equal and count as allies.
    const bool allied = colour == flagColour ||
                        (header.teams[colour] >= 0 && header.teams[colour] == header.teams[flagColour]);
    // Each side counts its own slots: with colours 0, 1 and 3 in play, the human being 1 and
    // allied with 3, colour 0 takes the first enemy flag and 1 and 3 the first two allied ones.
    // The frame number is the colour.
    const int id = allied ? kBriefAlliedFlagFirst + allies++ : kBriefEnemyFlagFirst + enemies++;
    if (auto* flag = dynamic_cast<iconWidget*>(FindWidget(id))) {
      flag->SetFrame(colour);
      flag->SetVisible(true);
    }
  }
}

int TCampaignBrief::RegionAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
  // The point 10, 2 is cell 2 * 800 + 10 = 1610.
  return regionMap[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)];
}

// The flash comes first and holds back everything else; after it come clicks, Escape and help
// requests. Closing goes through endWindow, which changes the event itself.
int HandleCampaignBriefEvent(TCampaignBrief& brief, uiEvent* event) {
  if (!gGame) return kEventNotTaken;
  const int now = GetTickCount();
  // The clock starts with the first event and not in the constructor, so the time spent building
  // the window does not eat into the flash.
  if (brief.startFlash) {
    brief.startFlash = false;
    brief.flashCount = kFlashSteps;
    brief.flashNext = TickAfter(now, kFlashStepMs);
  }
  if (brief.flashCount != 0) {
    if (TickReached(now, brief.flashNext)) {
      brief.flashNext = TickAfter(now, kFlashStepMs);
      --brief.flashCount;
      // The count runs 5, 4, 3, 2, 1, 0, so the pictures are hidden on odd steps and shown on even
      // ones, and the last step leaves them shown. Six steps of 125 ms take about 750 ms; a late
      // event delays the steps rather than skipping them.
      showRegionPictures(brief, brief.flashCount % 2 == 0);
      brief.Redraw(true);
      // The last step showed the chosen picture of every selectable region; this leaves only the
      // real choice marked.
      if (brief.flashCount == 0) brief.SelectScenario(gCampaignBriefChosen);
    }
    // Clicks and keys that arrive during the flash are not acted on here.
    return kEventNotTaken;
  }
  const bool viewOnly = brief.viewOnly;
  if (event->type == kEventCommand && event->subtype == kCommandClicked) {
    const int id = event->itemId;
    if (id == kBriefVideo && viewOnly) {
      if (gSoundManager) gSoundManager->StopAllSamples(true);
      PlayCampaignVideo(false);
      brief.Redraw(true);
      if (gSoundManager) gSoundManager->StopAllSamples(true);
      return kEventTaken;
    }
    if (id == kBriefRestart && viewOnly) return endWindow(event, kBriefRestart);
    if (id == kBriefCancel) return endWindow(event, kBriefCancel);
    // The 64 ids are two blocks of 32, open from 162 and chosen from 194, ending just before the
    // first bonus at 226. Ids 164 and 196 both mean scenario 2.
    if (!viewOnly && id >= kBriefRegionOpenFirst && id < kBriefRegionOpenFirst + 64) {
      brief.SelectScenario(id < kBriefRegionChosenFirst ? id - kBriefRegionOpenFirst : id - kBriefRegionChosenFirst);
      return kEventTaken;
    }
    // Without a selectable choice, neither the bonuses nor Begin respond.
    const bool chosen = selectable(gCampaignBriefChosen);
    if (!viewOnly && chosen && id >= kBriefBonusFirst && id < kBriefBonusFirst + brief.BonusCount()) {
      brief.ChooseBonus(id - kBriefBonusFirst);
      return kEventTaken;
    }
    if (!viewOnly && chosen && id == kBriefBegin && gGame->campaign.bonusChoice >= 0) {
      // The scenario is set up while the window is still open, and so before the destructor
      // removes the temporary maps. If it cannot begin, the caller gets Cancel.
      const bool begun = BeginCampaignScenario(gCampaignBriefChosen);
      return endWindow(event, begun ? kBriefBegin : kBriefCancel);
    }
    return kEventNotTaken;
  }
  if (event->type == kEventKeyDown && event->keySymbol() == kKeyEscape) return endWindow(event, kBriefCancel);
  if (event->type == kEventCommand && event->subtype == kCommandHelp) {
    const int id = event->itemId;
    const campaignState& campaign = gGame->campaign;
    if (id >= kBriefBonusFirst && id < kBriefBonusFirst + 3) {
      static constexpr int kBonusHeroes[2] = {117, 123};
      // In the first scenario of campaign 2 the first two bonuses open a hero pop-up, for heroes
      // 117 and 123; the third shows its text like the others.
      if (campaign.campaignId == 2 && gCampaignBriefChosen == 0 && id - kBriefBonusFirst < 2) {
        showBonusHero(kBonusHeroes[id - kBriefBonusFirst]);
      } else if (widget* picture = brief.FindWidget(id)) {
        // This is the help text SelectScenario gave the picture; when it is null, nothing pops up.
        const char* text = picture->GetPopupText();
        if (text) ShowRequester(text, kRequesterPopup);
      }
      return kEventTaken;
    }
    // The region comes from the pixel map rather than the event's item id, so it follows the
    // pictures' marked pixels. The window starts at 0, 0, so the point needs no shift.
    const int region = brief.RegionAt(event->x, event->y);
    int scenario = -1;
    // The three blocks do not overlap: 133 is the won picture of scenario 3, 165 its open one and
    // 197 its chosen one.
    if (region >= kBriefRegionChosenFirst && region < kBriefRegionChosenFirst + 32) {
      scenario = region - kBriefRegionChosenFirst;
    } else if (region >= kBriefRegionOpenFirst && region < kBriefRegionChosenFirst) {
      scenario = region - kBriefRegionOpenFirst;
    } else if (region >= kBriefRegionWonFirst && region < kBriefRegionOpenFirst) {
      scenario = region - kBriefRegionWonFirst;
    }
    const int entry = scenario + CampaignFirstNarration(campaign.campaignId);
    // The scenario needs its own test: -1 plus a later campaign's first entry would still be a
    // valid index, but into the text before that campaign's.
    if (scenario >= 0 && entry >= 0 && entry < static_cast<int>(std::size(gRegionText)) && gRegionText[entry]) {
      ShowRequester(gRegionText[entry], kRequesterPopup);
    }
    return kEventTaken;
  }
  return kEventNotTaken;
}

int RunCampaignBriefingToView() {
  if (!gGame) return kBriefCancel;
  int result;
  {
    // The inner block destroys the briefing before the result is returned, so the caller finds the
    // game's set-up and the music volume already restored.
    TCampaignBrief brief(true);
    result = brief.DoModal();
  }
  return result;
}
