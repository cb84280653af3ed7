// The selection window's set-up panel: a row per colour of the chosen
// scenario with who plays it, its town, hero, starting bonus and handicap,
// the turn duration, the team flags, how the colours are handed out, and
// the rows' commands.
#include "game/menus/scenario_pictures.h"
#include "game/menus/selection_window.h"

#include "game/heroes/hero_tables.h"
#include "game/menus/back_buffer_drawing.h"
#include "game/menus/setup_widgets.h"
#include "game/net/net_globals.h"
#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/state/game.h"
#include "game/state/saved_game.h"
#include "game/state/scenario_records.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/slider.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <cstdio>

namespace {

constexpr int kEnemiesCaption = 324;

// The hot spots over the rows' hero, town and bonus pictures (300-323),
// which the panel hides with its rows; the enemies' caption that follows
// them belongs to the team flags, which stay.
bool isPictureHotSpot(int id) { return id >= kSlotHeroSpotFirst && id < kSlotBonusSpotFirst + kPlayerCount; }
// Caption 278 heads the players' column, 279 labels the turn duration and 280 to 282 head the
// town, hero and bonus columns.
constexpr int kFirstCaption = 278, kLastCaption = 282;
constexpr int kRowStep = 50;
constexpr int kRowTop = 130;
constexpr int kTeamAreaX = 456, kTeamAreaY = 402, kTeamAreaWidth = 310, kTeamAreaHeight = 25;
constexpr int kTeamCopyWidth = 290;

// General texts.
constexpr int kTextPanelTitle = 516, kTextPanelNote = 517;
constexpr int kTextCaptions[] = {518, 519, 520, 521};
// Lobby messages the rows send.
constexpr int kMessageHeroStep = 1035, kMessageHero = 1036, kMessageBonus = 1037, kMessageTown = 1044;

// Indexed by colour, 0 to 7, to complete sprite and picture names. Both strings must keep the same
// order, or a row would mix the art of two colours.
const char* const kColourLetters = "rbygopts";
const char* const kCapitalLetters = "RBYGOPTS";
const char* const kTinyFont = "tiny.fnt";
const char* const kSmallFont = "smalfont.fnt";
const char* const kTownSprite = "itpa.def";
const char* const kBonusSprite = "ScnrStar.def";
// The row's pictures of a random town or hero, and of no hero.
const char* const kRandomPicture = "hpsrand.pcx";
const char* const kNoHeroPicture = "hpsrand6.pcx";
// Frames of the bonus sprite beside the town types of the resource bonus.

std::string colourName(const char* pattern, int colour, bool capital) {
  // The pattern must hold exactly one %c, and the colour must be in range, as it is not checked
  // here. Sixteen bytes suffice for the names used: "adop%cpnl.pcx" with colour 2 becomes
  // "adopypnl.pcx", 12 characters and the end mark.
  char name[16];
  std::snprintf(name, sizeof name, pattern, (capital ? kCapitalLetters : kColourLetters)[colour]);
  return name;
}

// Takes the place on the panel, not the colour: row 0 starts at 130 and row 2 at 230.
int rowTop(int row) { return kRowTop + kRowStep * row; }

int bonusFrame(int bonus, int town) {
  switch (bonus) {
    case kBonusArtifact: return kBonusFrameArtifact;
    case kBonusGold: return kBonusFrameGold;
    // The resource frames follow the town types, so the frame is the town itself. showBonus makes
    // the same choice for the pop-up, and the two must stay alike.
    case kBonusResource: return town >= 0 && town < 8 ? town : 0;
    default: return kBonusFrameRandom;
  }
}

std::string bonusName(int bonus) {
  // A value outside artifact to resource is named as random, which also covers the absent mark of
  // a loaded game.
  return bonus >= kBonusArtifact && bonus <= kBonusResource ? ArrayTextOrEmpty(kArrayBonusKinds + bonus)
                                                            : GeneralTextOrEmpty(kTextRandom);
}

std::string townName(int town) {
  return town >= 0 && town < 8 ? ArrayTextOrEmpty(kArrayTownTypes + town) : GeneralTextOrEmpty(kTextRandom);
}

// Moves a control to a row's place, keeping its x.
void placeAt(heroWindow& window, int itemId, int y) {
  // Ids without a widget are passed over. The name fields need this, since they are built only
  // outside multiplayer.
  if (widget* control = window.FindWidget(itemId)) control->y = static_cast<int16_t>(y);
}

}  // namespace

// Builds the controls of all eight colours once, hidden, at the row of their colour number.
// ShowSetupPanel later moves the shown colours' rows together and makes them visible, so only x,
// size and the offsets within a row are final here.
void TSingleSelectionWindow::BuildSetupPanel() {
  const bool multiplayer = IsMultiplayerSetup();
  for (int k = 0; k < kPlayerCount; ++k) {
    const int top = rowTop(k);
    Own(new button(14, top, 42, 50, kSlotFlagFirst + k, colourName("AOFLGB%c.DEF", k, true).c_str(), 0, 1,
                   kButtonNoClose, 0, kButtonStyle));
    Own(new textWidget(62, top + 21, 46, 24, "", kTinyFont, 4, kSlotKindFirst + k, kAlignCentre | kAlignMiddle, 0));
    const std::string handicapSprite = colourName("adopb2%c.def", k, false);
    // Only multiplayer gets a button with the handicap's name on it; otherwise the same place and
    // id hold a plain button.
    if (multiplayer) {
      Own(new textButton(110, top + 21, 50, 24, kSlotHandicapFirst + k, handicapSprite.c_str(),
                         ArrayTextOrEmpty(kArrayHandicaps).c_str(), kTinyFont, 0, 1, kButtonNoClose, 0, kButtonStyle,
                         1));
    } else {
      Own(new button(110, top + 21, 50, 24, kSlotHandicapFirst + k, handicapSprite.c_str(), 0, 1, kButtonNoClose, 0,
                     kButtonStyle));
    }
    const struct {
      int x;
      int left;
    } arrows[] = {{164, kSlotTownLeftFirst}, {240, kSlotHeroLeftFirst}, {316, kSlotBonusLeftFirst}};
    // The right arrow's id is the left one's plus 8, which OnSlotCommand and DrawSlotRow count on.
    // For the town, the left arrow covers x 164 to 174, the picture 176 to 223, and the right
    // arrow starts at 225.
    for (const auto& pair : arrows) {
      Own(new button(pair.x, top + 3, 11, 24, pair.left + k, "adoplfa.def", 0, 1, kButtonNoClose, 0, kButtonStyle));
      Own(new button(pair.x + 61, top + 3, 11, 24, pair.left + 8 + k, "adoprta.def", 1, 0, kButtonNoClose, 0,
                     kButtonStyle));
    }
    Own(new textWidget(62, top, 97, 17, GeneralTextOrEmpty(kTextComputerName).c_str(), kSmallFont, 1,
                       kSlotNameFirst + k, kAlignCentre, 0));
    Own(new CHotspotWidget(176, top, 48, 32, kSlotTownSpotFirst + k));
    Own(new CHotspotWidget(252, top, 48, 32, kSlotHeroSpotFirst + k));
    Own(new CHotspotWidget(328, top, 48, 32, kSlotBonusSpotFirst + k));
    // The field lies exactly over the name text and starts hidden. Code that touches
    // kSlotNameEditFirst must allow for its absence in multiplayer.
    if (!multiplayer) {
      auto* field = Own(new CEnterNameEdit(62, top, 97, 17, kSlotNameEditFirst + k));
      field->SetSaveBackground(true);
      field->flags &= ~kWidgetVisible;
    }
  }
  Own(new textWidget(58, 90, 104, 36, GeneralTextOrEmpty(kTextCaptions[0]).c_str(), kSmallFont, 2, kFirstCaption,
                     kAlignCentre | kAlignMiddle, 0));
  const int captionX[] = {163, 239, 315};
  for (int i = 0; i < 3; ++i) {
    // The ids skip kFirstCaption + 1, which the turn duration's caption takes below.
    Own(new textWidget(captionX[i], 90, 75, 36, GeneralTextOrEmpty(kTextCaptions[i + 1]).c_str(), kSmallFont, 2,
                       kFirstCaption + 2 + i, kAlignCentre | kAlignMiddle, 0));
  }
  Own(new textWidget(58, 534, 334, 20, GeneralTextOrEmpty(kTextTurnDuration).c_str(), kSmallFont, 2,
                     kFirstCaption + 1, kAlignCentre | kAlignMiddle, 0));
  turnSlider = Own(new slider(58, 557, 194, 16, kTurnDurationSlider, kTurnDurationCount, OnTurnDurationSliderMoved,
                              1, 1, false));
  Own(new CHotspotWidget(456, 402, 310, 25, kTeamSpot));
  // This has to follow the last Own call, since it walks the widgets gathered so far. The team
  // spot is outside the tested ranges for pictures and captions.
  for (widget* each : ownedWidgets) {
    const int id = each->itemId;
    const bool rowControl = (id >= kSlotKindFirst && id <= kSlotNameEditFirst + 7) || isPictureHotSpot(id) ||
                            (id >= kFirstCaption && id <= kLastCaption);
    if (rowControl) each->flags &= ~kWidgetVisible;
    // A hidden hot spot would still take the presses meant for the list
    // rows that lie where it does.
    if (isPictureHotSpot(id)) each->flags &= ~kWidgetMouseSensitive;
  }
}

void TSingleSelectionWindow::ShowSetupPanel() {
  // There is nothing to set up when saving or when loading outside multiplayer. HideSetupPanel has
  // the same two conditions, so that the pair agrees on when the panel exists.
  if (saveMode || (loadMode && !IsMultiplayerSetup()) || !gGame) return;
  // The call works as a switch: made while the panel is up, it closes it.
  if (setupShown) {
    HideSetupPanel();
    return;
  }
  HideScenarioList();
  if (turnSlider) {
    SetWidgetFlags(kTurnDurationSlider, kWidgetVisible);
    // The turn duration can be moved only by the host of a new game; the others see it fixed.
    turnSlider->SetEnabled(!loadMode && IsHost());
    turnSlider->SetPosition(turnDuration);
  }
  SetWidgetFlags(kSetupPanelBack, kWidgetVisible);
  for (int id = kFirstCaption; id <= kLastCaption; ++id) SetWidgetFlags(id, kWidgetVisible);
  // Colours, towns and heroes chosen before belong to the former scenario, so both slot tables are
  // emptied before the hand-out. With the selection unchanged, closing and reopening the panel
  // keeps the players' choices.
  if (selectionChanged) {
    for (playerSlot& record : slots.players) record.colour = record.town = record.heroIndex = -1;
    for (playerSlot& record : slots.colours) record.colour = record.town = record.heroIndex = -1;
    ResetSlotColours();
    selectionChanged = false;
  }
  // The entry is copied into the game again. Changes that ResetSlotColours made to who may play a
  // colour survive this, because it wrote them into the entry as well.
  ApplySelectedEntry();
  const bool multiplayer = IsMultiplayerSetup();
  int row = 0;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (!IsColourShown(colour)) continue;
    // The row number grows only for shown colours, which leaves no gaps: colours 0, 2 and 5 get
    // the tops 130, 180 and 230.
    const int top = rowTop(row++);
    for (int id : {kSlotFlagFirst, kSlotNameFirst, kSlotNameEditFirst, kSlotTownSpotFirst, kSlotHeroSpotFirst,
                   kSlotBonusSpotFirst}) {
      placeAt(*this, id + colour, top);
    }
    for (int id : {kSlotTownLeftFirst, kSlotTownRightFirst, kSlotHeroLeftFirst, kSlotHeroRightFirst,
                   kSlotBonusLeftFirst, kSlotBonusRightFirst}) {
      // The offsets of 3 and 21 repeat those in BuildSetupPanel; change them in both places.
      placeAt(*this, id + colour, top + 3);
    }
    placeAt(*this, kSlotKindFirst + colour, top + 21);
    placeAt(*this, kSlotHandicapFirst + colour, top + 21);
    const mapHeaderPlayer& entry = gGame->header.players[colour];
    // A colour no human may play gets no flag to press, so nobody can claim it.
    if (entry.canBeHuman) ShowControl(kSlotFlagFirst + colour);
    for (int id : {kSlotKindFirst, kSlotHandicapFirst, kSlotNameFirst, kSlotTownSpotFirst, kSlotHeroSpotFirst,
                   kSlotBonusSpotFirst}) {
      SetWidgetFlags(id + colour, kWidgetVisible | kWidgetMouseSensitive);
    }
    // Only the host of a new multiplayer game may press the handicap, so the sensitivity set just
    // above is taken back for everyone else.
    if ((multiplayer && !IsHost()) || !multiplayer || loadMode) {
      ClearWidgetFlags(kSlotHandicapFirst + colour, kWidgetMouseSensitive);
    }
    if (!multiplayer) ClearWidgetFlags(kSlotNameEditFirst + colour, kWidgetVisible);
    // The kind is 0 when both human and computer may play, 1 for human only and 2 when no human
    // may. The order of the tests makes a colour open to neither a 2.
    const int kind = !entry.canBeHuman ? 2 : (!entry.canBeComputer ? 1 : 0);
    if (auto* text = dynamic_cast<textWidget*>(FindWidget(kSlotKindFirst + colour))) {
      text->SetText(ArrayTextOrEmpty(kArrayPlayerKinds + kind).c_str());
    }
  }
  // The lists depend on each slot's colour and town, so they are built after the hand-out above.
  BuildHeroLists();
  ResolveHeroConflicts();
  // Sent last, so that the table carries the colours and heroes as they stand after the conflicts
  // are resolved.
  if (gNetGameActive && IsHost()) SendPlayerTable(-1);
  setupShown = true;
}

void TSingleSelectionWindow::HideSetupPanel() {
  if (saveMode || (loadMode && !IsMultiplayerSetup())) return;
  // A name field that is about to vanish must not keep the keyboard focus.
  if (!IsMultiplayerSetup() && focusItemId >= kSlotNameEditFirst && focusItemId < kSlotNameEditFirst + 8) SetFocus(-1);
  ClearWidgetFlags(kSetupPanelBack, kWidgetVisible);
  ClearWidgetFlags(kTurnDurationSlider, kWidgetVisible);
  for (int id = kSlotKindFirst; id < kSlotFlagFirst + 8; ++id) ClearWidgetFlags(id, kWidgetVisible);
  for (int id = kSlotNameFirst; id < kSlotHeroSpotFirst; ++id) ClearWidgetFlags(id, kWidgetVisible);
  // Sensitivity goes together with visibility here, and ShowSetupPanel sets both again for the
  // shown colours.
  for (int id = kSlotHeroSpotFirst; isPictureHotSpot(id); ++id) {
    ClearWidgetFlags(id, kWidgetVisible | kWidgetMouseSensitive);
  }
  for (int id = kFirstCaption; id <= kLastCaption; ++id) ClearWidgetFlags(id, kWidgetVisible);
  slots.lastRotatedColour = -1;
  setupShown = false;
}

// Hands the scenario's colours to the players. Multiplayer fills the uncoloured slots in colour
// order; otherwise only the local player gets one, chosen by what humans and computers may play.
void TSingleSelectionWindow::ResetSlotColours() {
  if (saveMode || !gGame) return;
  ApplySelectedEntry();
  game& world = *gGame;
  const mapHeader& header = world.header;
  // What the hand-out changes of who may play a colour goes into the list's
  // entry too, so that the entry applied again keeps it.
  auto* selected = const_cast<scenarioListEntry*>(EntryOfRow(selectedRow));
  auto allow = [&](int colour, bool human, bool computer) {
    for (mapHeader* copy : {&world.header, selected ? &selected->header : nullptr}) {
      if (!copy) continue;
      copy->players[colour].canBeHuman = human ? 1 : 0;
      copy->players[colour].canBeComputer = computer ? 1 : 0;
    }
  };
  // Every slot must be free first, because FirstUncolouredIndex and FindByColour decide by this
  // field.
  for (playerSlot& record : slots.players) record.colour = -1;
  if (loadMode) {
    for (int colour = 0; colour < kPlayerCount; ++colour) {
      // A defeated colour cannot be taken by a human any more; whether a computer may play it is
      // left as it was.
      if (world.eliminated[colour]) allow(colour, false, header.players[colour].canBeComputer);
    }
  }
  // Returns false when every slot already has a colour, so a caller can stop early.
  auto giveToFirstUncoloured = [&](int colour) {
    const int index = slots.FirstUncolouredIndex();
    if (index < 0) return false;
    slots.players[index].colour = colour;
    return true;
  };
  if (IsMultiplayerSetup()) {
    if (loadMode) {
      // Colours that humans played in the saved game go out first, so that returning players get
      // them before the remaining colours are shared out below.
      for (int colour = 0; colour < kPlayerCount; ++colour) {
        if (gSavedGameHumanFlags[colour] && header.players[colour].canBeHuman && !giveToFirstUncoloured(colour)) break;
      }
    }
    for (int colour = 0; colour < kPlayerCount; ++colour) {
      // The FindByColour test skips colours given out by the loop above, which would otherwise
      // take a second slot.
      if (header.players[colour].canBeHuman && !slots.FindByColour(colour)) giveToFirstUncoloured(colour);
    }
    return;
  }
  playerSlot* local = GetLocalSlot();
  if (!IsHost()) return;
  int humanOnly = -1, humanMay = -1, computerMay = -1;
  // Counting down leaves the lowest matching colour in each variable. If colours 2 and 5 are
  // human-only, humanOnly ends as 2, and colour 5 is turned over to the computer below.
  for (int colour = kPlayerCount - 1; colour >= 0; --colour) {
    const mapHeaderPlayer& entry = header.players[colour];
    if (entry.canBeHuman && !entry.canBeComputer) humanOnly = colour;
    if (entry.canBeHuman) humanMay = colour;
    if (entry.canBeComputer) computerMay = colour;
  }
  if (humanOnly >= 0) {
    if (filteredRows <= 0 || !local) return;
    // The player here keeps the first colour only a human may play; the
    // later human-only colours go to the computer.
    for (int colour = humanOnly + 1; colour < kPlayerCount; ++colour) {
      const mapHeaderPlayer& entry = header.players[colour];
      if (entry.canBeHuman && !entry.canBeComputer) allow(colour, false, true);
    }
    local->colour = humanOnly;
    // The town comes along from the entry's set-up for this colour; the other branches leave the
    // slot's town alone.
    if (selected) local->town = selected->setup.townType[humanOnly];
  } else if (humanMay >= 0) {
    if (local) local->colour = humanMay;
  } else if (computerMay >= 0 && local) {
    // A scenario no human may play: the player here takes the first
    // computer colour, which becomes a human's.
    allow(computerMay, true, false);
    local->colour = computerMay;
  }
}

// Collects, for each slot with a colour, the free heroes that fit its town, as the choice for the
// hero arrows. It must run again whenever colours or towns change, as the lists are not updated by
// themselves.
void TSingleSelectionWindow::BuildHeroLists() {
  if (saveMode || !gGame) return;
  const game& world = *gGame;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    playerSlot* holder = slots.FindByColour(colour);
    if (!holder) continue;
    // Emptied before the tests below, so that a hidden colour or a random town ends with no heroes
    // instead of an old list.
    holder->heroCount = 0;
    if (!IsColourShown(colour)) continue;
    const int town = GetSlotTown(colour);
    if (town < 0) continue;
    for (int id = 0; id < kHeroTraitCount && holder->heroCount < kSlotHeroListSize; ++id) {
      const int heroClass = gHeroTraits[id].heroClass;
      // Two hero classes belong to each town: town 3 takes classes 6 and 7. A hero who already has
      // an owner is left out.
      if (world.heroOwner[id] != kSetupAbsent || (heroClass != 2 * town && heroClass != 2 * town + 1)) continue;
      holder->heroList[holder->heroCount++] = id;
    }
  }
}

void TSingleSelectionWindow::ShowTeamFlags(bool redraw) {
  if (saveMode || (loadMode && !IsMultiplayerSetup()) || !gGame) return;
  Bitmap16Bit* back = BackBuffer();
  if (back) {
    // The first call keeps what lies under the strip, so it must come before any flag is drawn
    // there. Later redraws put that copy back to wipe the flags of the previous choice.
    if (!teamFlagsBackground) {
      teamFlagsBackground = std::make_unique<Bitmap16Bit>(kTeamAreaWidth, kTeamAreaHeight);
      teamFlagsBackground->CopyFromBuffer(back->GetPixels(), kTeamAreaX, kTeamAreaY, back->GetWidth(),
                                          back->GetHeight(), back->GetPitch());
    } else if (redraw) {
      teamFlagsBackground->DrawToBitmap(0, 0, kTeamAreaWidth, kTeamAreaHeight, *back, kTeamAreaX, kTeamAreaY, false);
    }
  }
  const int local = LocalColour();
  int allies = kTeamFlagsAllies, enemies = kTeamFlagsEnemies;
  // All sixteen flags are hidden first, because a scenario with fewer colours would leave the last
  // ones of the former standing.
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    ClearWidgetFlags(kTeamFlagsAllies + colour, kWidgetVisible);
    ClearWidgetFlags(kTeamFlagsEnemies + colour, kWidgetVisible);
  }
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (!IsColourShown(colour)) continue;
    // The local colour shares its own team and so stands among the allies. Without a local colour
    // every flag goes to the enemies.
    const bool ally = local >= 0 && gGame->header.teams[colour] == gGame->header.teams[local];
    // Each side fills its places from the left. With the player on colour 0 and only colour 2 on
    // the same team, colours 0 and 2 take the first two ally places and colour 1 the first enemy
    // place.
    const int id = ally ? allies++ : enemies++;
    SetWidgetFlags(id, kWidgetVisible);
    // The frame number is the colour, as a flag's place no longer tells whose it is.
    SendCommand(kEventCommand, kCommandSetFrame, id, colour);
  }
  if (redraw) {
    Redraw(false, kTeamFlagsAllies, kTeamFlagsEnemies + 7);
    Redraw(false, kEnemiesCaption, kEnemiesCaption);
    // The restored area took the caption's last pixels with it.
    if (alliesCaption && alliesCaption->IsVisible()) alliesCaption->Draw();
    if (gWindowManager) gWindowManager->UpdateScreenRect(kTeamAreaX, kTeamAreaY, kTeamCopyWidth, kTeamAreaHeight);
  }
}

// Paints one row into the back buffer and, if copy is set, brings it to the screen. A caller that
// paints all rows passes its own count; a negative row means the place is looked up from the
// colour.
void TSingleSelectionWindow::DrawSlotRow(int colour, bool copy, int row) {
  if (!gGame || colour < 0 || colour >= kPlayerCount) return;
  const game& world = *gGame;
  if (row < 0) row = GetSlotRowPosition(colour);
  // The strip begins 2 pixels above the row's controls: row 2 is painted from 228, while its
  // pictures lie at 230.
  const int y = 128 + kRowStep * row;
  playerSlot& slot = SlotOf(colour);
  // The strip covers whatever the row showed before, so it comes first and the controls are
  // redrawn over it.
  DrawPictureIntoBack(colourName("adop%cpnl.pcx", colour, false).c_str(), 57, y, false);
  for (int id : {kSlotFlagFirst, kSlotKindFirst, kSlotHandicapFirst}) Redraw(false, id + colour, id + colour);

  int town, hero, bonus;
  if (loadMode) {
    town = world.setup.townType[colour];
    hero = GetSlotHero(colour);
    bonus = world.setup.startingBonus[colour];
  } else {
    town = GetSlotTown(colour);
    hero = GetSlotHero(colour);
    // Drawing changes the slot here: a resource bonus depends on the town, so it cannot stand
    // beside a random one. OnSlotCommand skips the same pairing when the arrows are pressed.
    if (slot.bonus == kBonusResource && town == -1) slot.bonus = kBonusRandom;
    bonus = slot.bonus;
  }
  if (town >= 0 && town < 8) {
    DrawSpriteFrameIntoBack(kTownSprite, 2 * town + 2, 176, y + 2);
  } else {
    DrawPictureIntoBack(kRandomPicture, 176, y + 2, false);
  }
  DrawTextIntoBack(townName(town), kTinyFont, 164, y + 34, 71, 16, 4, kAlignCentre | kAlignMiddle);

  std::string heroLabel;
  if (IsValidHeroId(hero) && hero < kHeroTraitCount) {
    DrawPictureIntoBack(HeroPortraitName(hero, false).c_str(), 252, y + 2, false);
    // A row whose hero is still open shows the random picture; the other one is kept for a colour
    // that starts with none.
    heroLabel = GetSlotHeroName(colour);
  } else if (CanChangeHero(colour) || ScenarioGivesHero(colour) || (town == -1 && HasFixedMainHero(colour))) {
    DrawPictureIntoBack(kRandomPicture, 252, y + 2, false);
    heroLabel = GeneralTextOrEmpty(kTextRandom);
  } else {
    DrawPictureIntoBack(kNoHeroPicture, 252, y + 2, false);
    heroLabel = GeneralTextOrEmpty(kTextNoHero);
  }
  DrawTextIntoBack(heroLabel, kTinyFont, 240, y + 34, 71, 16, 4, kAlignCentre | kAlignMiddle);

  DrawSpriteFrameIntoBack(kBonusSprite, bonusFrame(bonus, town), 328, y + 2);
  DrawTextIntoBack(bonusName(bonus), kTinyFont, 316, y + 34, 71, 16, 4, kAlignCentre | kAlignMiddle);

  // The arrows are shown from here and not by ShowSetupPanel, so a loaded game, where nothing can
  // be changed, leaves them hidden.
  if (!loadMode) {
    const bool hotSeat = gMultiplayerMode == kMultiplayerHotSeat;
    // The bonus can be stepped for one's own colour, for any colour in hot seat, and by the host
    // for a slot with netId 0 whose town is set or can be changed.
    const bool bonusArrows = colour == LocalColour() || hotSeat ||
                             (IsHost() && slot.netId == 0 && (CanChangeTown(colour) || GetSlotTown(colour) != -1));
    const struct {
      int left;
      bool shown;
    } pairs[] = {{kSlotTownLeftFirst, CanChangeTown(colour)},
                 {kSlotHeroLeftFirst, CanChangeHero(colour)},
                 {kSlotBonusLeftFirst, bonusArrows}};
    for (const auto& pair : pairs) {
      for (int id : {pair.left + colour, pair.left + 8 + colour}) {
        if (pair.shown) {
          SetWidgetFlags(id, kWidgetVisible | kWidgetMouseSensitive);
          ClearWidgetFlags(id, kWidgetDisabled);
          Redraw(false, id, id);
        } else {
          ClearWidgetFlags(id, kWidgetVisible | kWidgetMouseSensitive);
          // A refused arrow is hidden, deaf to the mouse and disabled; the branch above must undo
          // all three when the choice opens again.
          SetWidgetFlags(id, kWidgetDisabled);
        }
      }
    }
  }
  Redraw(false, kSlotNameFirst + colour, kSlotNameFirst + colour);
  // The field exists only outside multiplayer, and it is drawn after the name text because it
  // covers the same place.
  if (!IsMultiplayerSetup()) Redraw(false, kSlotNameEditFirst + colour, kSlotNameEditFirst + colour);
  if (copy && gWindowManager) gWindowManager->UpdateScreenRect(13, y - 1, 382, 54);
}

void TSingleSelectionWindow::DrawSetupTexts() {
  UpdateSlotNames();
  DrawTextIntoBack(GeneralTextOrEmpty(kTextPanelTitle), "bigfont.fnt", 58, 24, 334, 25, 8, kAlignCentre);
  DrawTextIntoBack(GeneralTextOrEmpty(kTextPanelNote), kSmallFont, 58, 48, 334, 34, 4, kAlignCentre);
  const int duration = gGame ? gGame->setup.turnDurationIndex : kNoTurnLimitIndex;
  // An index past the table or a missing name leaves the place blank.
  const char* durationName = duration < kTurnDurationCount ? gTurnDurationNames[duration] : nullptr;
  DrawTextIntoBack(durationName ? durationName : "", kSmallFont, 256, 556, 134, 18, 4, kAlignCentre | kAlignMiddle);
  // The slider copies only itself to the display as it moves: the value
  // beside it goes there too.
  if (gWindowManager) gWindowManager->UpdateScreenRect(256, 556, 134, 18);
  int row = 0;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    // Counting only the shown colours gives the same rows as in ShowSetupPanel, so the painting
    // meets the widgets it belongs to. The rows are not copied to the screen one by one.
    if (IsColourShown(colour)) DrawSlotRow(colour, false, row++);
  }
}

// Handles the row buttons and returns whether the id was one of them. The groups are told apart by
// upper limits alone, so the ids must keep their order: handicap, town, hero, bonus, flag, turn
// slider, name.
bool TSingleSelectionWindow::OnSlotCommand(uiEvent* event, bool remote) {
  const int id = event->itemId;
  if (id < kSlotHandicapFirst || id >= kSlotNameFirst + 8) return false;
  if (!gGame) return true;
  // Works because each group holds eight ids, one per colour, and starts a multiple of 8 after the
  // handicaps: a left arrow and its right one, 8 further on, give the same colour.
  const int colour = (id - kSlotHandicapFirst) % 8;
  playerSlot& slot = SlotOf(colour);
  const uint8_t allowed = gGame->header.players[colour].allowedTownTypes;
  auto redrawRow = [&] { DrawSlotRow(colour, true); };
  if (id < kSlotTownLeftFirst) {
    // Only the host may change a handicap, but a command that comes in as remote is carried out
    // here too. The press counts as handled either way.
    if (!IsHost() && !remote) return true;
    // The handicap goes round 0, 1, 2 and back to 0.
    slot.handicap = static_cast<uint8_t>((slot.handicap + 1) % 3);
    if (auto* handicap = dynamic_cast<button*>(FindWidget(id))) {
      const std::string name = ArrayTextOrEmpty(kArrayHandicaps + slot.handicap);
      handicap->SendCommand(kCommandSetText, reinterpret_cast<intptr_t>(name.c_str()));
    }
    redrawRow();
  } else if (id < kSlotHeroLeftFirst) {
    const bool left = id < kSlotTownRightFirst;
    // The hero was chosen from the old town's classes, so a new town drops him.
    slot.heroIndex = -1;
    const int shown = GetSlotTown(colour);
    int town = -1;
    // At the end of the range, town 0 going left or town 7 going right, a colour without
    // HasTownChoice turns to random, -1. In the other cases the allowed town types decide the next
    // one.
    if (shown != (left ? 0 : 7) || HasTownChoice(colour)) {
      town = left ? PreviousAllowedTown(allowed, shown) : NextAllowedTown(allowed, shown);
    }
    if (gNetGameActive) SendLobbyPair(kMessageTown, colour, town);
    SetSlotTown(colour, town, false);
  } else if (id < kSlotBonusLeftFirst) {
    const int direction = id < kSlotHeroRightFirst ? -1 : +1;
    // The host makes the step and sends the resulting hero. Another player sends only the
    // direction and leaves the slot untouched.
    if (IsHost()) {
      if (playerSlot* holder = slots.FindByColour(colour)) {
        CycleHero(direction, *holder);
        if (gNetGameActive) SendLobbyPair(kMessageHero, colour, holder->heroIndex);
        redrawRow();
      }
    } else {
      SendLobbyWord(kMessageHeroStep, direction);
    }
  } else if (id < kSlotFlagFirst) {
    const bool noHero = slot.heroIndex == -1 && !ScenarioGivesHero(colour) && !HasFixedMainHero(colour);
    const bool randomTown = GetSlotTown(colour) == -1;
    int bonus = slot.bonus;
    if (id < kSlotBonusRightFirst) {
      // Going left, artifact without a hero is passed over to random, and resource with a random
      // town is passed over to gold.
      --bonus;
      if (bonus < 0 || (bonus == kBonusArtifact && noHero)) bonus = kBonusRandom;
      if (randomTown && bonus == kBonusResource) bonus = kBonusGold;
    } else {
      // Going right, the same two are passed over the other way: artifact without a hero gives
      // gold, and resource with a random town gives random.
      bonus = (bonus + 1) % 4;
      if (bonus == kBonusArtifact && noHero) bonus = kBonusGold;
      if (randomTown && bonus == kBonusResource) bonus = kBonusRandom;
    }
    slot.bonus = bonus;
    if (gNetGameActive) SendLobbyPair(kMessageBonus, colour, bonus);
    redrawRow();
  } else if (id < kTurnDurationSlider) {
    OnColourFlagClicked(colour);
    // A flag press can move colours between players, so more than one row may change and all texts
    // are drawn again.
    DrawTexts();
  } else if (id >= kSlotNameFirst) {
    SelectLocalSlotColour(colour);
  }
  return true;
}

void TSingleSelectionWindow::OnFlagHover(int itemId) {
  if (itemId == gSelectionState.hoveredFlagId) return;
  const int previous = gSelectionState.hoveredFlagId;
  // Remembered even while the panel is hidden, so that the next call compares with the true last
  // item.
  gSelectionState.hoveredFlagId = itemId;
  if (!setupShown) return;
  // The old flag is put back before the new one is lit, so at most one stays highlighted. Lighting
  // a flag is for the host alone.
  if (previous >= kSlotFlagFirst && previous < kSlotFlagFirst + 8) {
    ClearWidgetFlags(previous, kWidgetHighlighted);
    DrawSlotRow(previous - kSlotFlagFirst, true);
  }
  if (itemId >= kSlotFlagFirst && itemId < kSlotFlagFirst + 8 && IsHost()) {
    SetWidgetFlags(itemId, kWidgetHighlighted);
    DrawSlotRow(itemId - kSlotFlagFirst, true);
  }
}

void OnTurnDurationSliderMoved(int position, heroWindow* owner) {
  auto* window = dynamic_cast<TSingleSelectionWindow*>(owner);
  if (!window) return;
  // The position is kept twice: the window's copy sets the slider when the panel is shown again,
  // and the game's copy is the one DrawSetupTexts names.
  window->turnDuration = position;
  if (gGame) gGame->setup.turnDurationIndex = static_cast<uint8_t>(position);
  // Sent after both copies are set, and by the host alone, since the duration is the host's to
  // choose.
  if (gNetGameActive && window->IsHost()) window->SendSetupInfo(-1);
  window->Redraw(false);
  // The value beside the slider is painted text and not a widget, so the texts follow the redraw
  // of the window.
  window->DrawTexts();
}
