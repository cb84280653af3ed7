// The castle window's panels, its recruiting, status texts and portrait
// animation, and the town screen's recruiting of the eighth creature.
#include "game/town/screens/castle_window.h"

#include "game/heroes/creature_table.h"
#include "game/popups/recruit_window.h"
#include "game/resources/bitmap16.h"
#include "game/resources/bitmap8.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/palette.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/format.h"
#include "game/shell/key_symbols.h"
#include "game/shell/termination.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/town/building_tables.h"
#include "game/town/building_texts.h"
#include "game/town/screens/buy_build_window.h"
#include "game/town/screens/town_manager.h"
#include "game/town/screens/tavern_window.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/icon_widget.h"
#include "game/ui/requester.h"
#include "game/ui/resource_display.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The size of one creature panel. Two columns start at x 10 and 404, so a gap of 8 pixels lies
// between them: 404 - (10 + 386) = 8.
constexpr int kPanelWidth = 386, kPanelHeight = 126;
// Tops of the six statistics rows inside a panel. This table, kRowLabels and kValueIds share one
// row order: attack, defence, damage, health, speed, growth.
constexpr int kRowY[6] = {4, 24, 45, 65, 86, 106};
constexpr int kRowLabels[6] = {191, 192, 200, 389, 194, 195};
constexpr int kValueIds[6] = {kCastleFirstAttack, kCastleFirstDefence, kCastleFirstDamage,
                              kCastleFirstHealth, kCastleFirstSpeed,   kCastleFirstGrowth};
constexpr int kPortraitGroup = 2;
// The one town type that can have an eighth panel.
constexpr int kEighthType = 5;
// The hall sprites are indexed by building number, so the building's number serves as its frame.
constexpr int kEighthPictureFrame = kBuildingSpecial3;
// The castle info entry that names the close button.
constexpr int kInfoClose = 6;
constexpr int kCommandNoDwelling = 30;

// With seven panels the last one stands alone in its row and is centred at 206. With eight, panel
// 6 takes the left column at 10 and panel 7 the right one at 404.
int panelX(int panel, bool eight) { return !eight && panel == 6 ? 206 : 10 + 394 * (panel % 2); }
// Panels 6 and 7 start at 22 + 133 * 3 = 421 and end at 547, just above the status bar at 555.
int panelY(int panel) { return 22 + 133 * (panel / 2); }

town* currentTown() { return gTownManager ? gTownManager->currentTown : nullptr; }

// Any number outside the creature table, -1 included, gives null, so callers can pass on a missing
// creature without testing it first.
const creatureTraits* traitsOf(int creature) {
  return creature >= 0 && creature < kCreatureCount ? GetCreatureTraits(creature) : nullptr;
}

// The dwelling is a slot as stored in shownDwellings, where an upgraded dwelling is its basic slot
// plus 7. A bad town type or slot gives -1, which traitsOf turns into null.
int dwellingCreature(const town& place, int dwelling) {
  if (place.type >= kTownTypes || dwelling < 0 || dwelling >= town::kDwellingSlots) return -1;
  return gTownDwellingCreatures[place.type][static_cast<size_t>(dwelling)];
}

std::string availableText(int count) {
  return FormatString("%s %d", GeneralTextOrEmpty(kTextAvailable).c_str(), count);
}

// Equal limits are written as one number: 2 and 3 give "2-3", 2 and 2 give "2".
std::string damageText(const creatureTraits& traits) {
  std::string text = std::to_string(traits.minDamage);
  if (traits.maxDamage != traits.minDamage) text += "-" + std::to_string(traits.maxDamage);
  return text;
}

// Works out again which of its two dwellings each panel stands for. Panel 4 gets 11 when the
// upgrade is built and 4 when it is not, even if the basic one is missing too.
void updateShownDwellings(townManager& manager, const town& place) {
  for (int i = 0; i < 7; ++i) {
    manager.shownDwellings[i] = static_cast<uint8_t>(place.IsBuilt(kBuildingFirstUpgradedDwelling + i) ? i + 7 : i);
  }
}

// The eighth creature's recruit into the town's defending army.
void recruitExtraCreature(town& place) {
  const int32_t types[4] = {place.extraCreature, -1, -1, -1};
  // The pool is a pointer to the town's own count and not a copy, which is why RecruitExtra can
  // read extraAvailable again after the recruitment. The three unused places hold -1 and null.
  int16_t* const pools[4] = {&place.extraAvailable, nullptr, nullptr, nullptr};
  auto* unit = new recruitUnit(&place.GetGarrisonArmy(), true, types, pools);
  RunRecruitment(unit);
}

const char* castleInfo(int entry) { return gCastleInfoText[entry] ? gCastleInfoText[entry] : ""; }

// A picture the castle redraws at every portrait step, drawn from a copy
// in screen colours made again whenever its colours change: rows without
// a see-through pixel are copied whole, the others skip index 0 as the
// picture itself does.
class convertedPicture : public bitmapBorder {
 public:
  using bitmapBorder::bitmapBorder;

  void Draw() override {
    Bitmap16Bit* target = gWindowManager ? gWindowManager->GetBackBuffer() : nullptr;
    if (!picture || !target) return;
    const int left = ScreenX(), top = ScreenY();
    const int w = std::min<int>(width, picture->GetWidth()), h = std::min<int>(height, picture->GetHeight());
    // The fast path copies rows without clipping, so it needs the picture to lie wholly inside the
    // back buffer. Anything else goes to the base class.
    if (left < 0 || top < 0 || w <= 0 || h <= 0 || left + w > target->GetWidth() || top + h > target->GetHeight()) {
      bitmapBorder::Draw();
      return;
    }
    refresh();
    const size_t stride = static_cast<size_t>(picture->GetWidth());
    for (int row = 0; row < h; ++row) {
      const uint16_t* from = converted_.data() + static_cast<size_t>(row) * stride;
      uint16_t* to = target->GetPixelAddress(left, top + row);
      // An opaque row needs no test for each pixel. The others look at the palette index and not
      // at the converted colour, because a visible pixel can have the same colour as index 0.
      if (opaqueRows_[static_cast<size_t>(row)]) {
        std::memcpy(to, from, static_cast<size_t>(w) * sizeof(uint16_t));
        continue;
      }
      const uint8_t* indices = picture->GetPixels() + static_cast<size_t>(row) * stride;
      for (int i = 0; i < w; ++i) {
        if (indices[i] != 0) to[i] = from[i];
      }
    }
  }

 private:
  // Converts the whole picture, not just the part that is drawn, so that a row's offset is always
  // row times the picture's width.
  void refresh() {
    const uint16_t* colours = picture->GetPalette16().GetColors();
    const size_t pixels = static_cast<size_t>(picture->GetWidth()) * static_cast<size_t>(picture->GetHeight());
    // Only the number of pixels and the palette are compared. New pixel data of the same size
    // under the same colours would not cause a new conversion.
    if (converted_.size() == pixels && std::equal(colours, colours + TPalette16::kColors, colours_.begin())) return;
    std::copy(colours, colours + TPalette16::kColors, colours_.begin());
    converted_.resize(pixels);
    // Each row starts out as opaque, and a single index 0 clears its mark. In a picture 100 wide,
    // pixel 250 belongs to row 250 / 100 = 2.
    opaqueRows_.assign(static_cast<size_t>(picture->GetHeight()), 1);
    const uint8_t* indices = picture->GetPixels();
    for (size_t i = 0; i < pixels; ++i) {
      converted_[i] = colours[indices[i]];
      if (indices[i] == 0) opaqueRows_[i / static_cast<size_t>(picture->GetWidth())] = 0;
    }
  }

  std::vector<uint16_t> converted_;
  // One entry for each row of the picture, 1 when the row has no pixel of index 0.
  std::vector<uint8_t> opaqueRows_;
  // The palette that converted_ was made from, kept so that refresh can notice a change of
  // colours.
  std::array<uint16_t, TPalette16::kColors> colours_{};
};

}  // namespace

// Entry 0 is for creatures without a town faction, and the others follow at faction + 1, so
// faction 0 uses entry 1.
const char* const gCastleCreatureBackgrounds[9] = {"TPCasNeu.pcx", "TPCasCas.pcx", "TPCasRam.pcx",
                                                   "TPCasTow.pcx", "TPCasInf.pcx", "TPCasNec.pcx",
                                                   "TPCasDun.pcx", "TPCasStr.pcx", "TPCasFor.pcx"};

TCastleWindow::TCastleWindow() : CAdvPopup(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight, 0) {
  ownedWidgets.reserve(156);
  town* place = currentTown();
  const int type = place && place->type < kTownTypes ? place->type : 0;
  // The eighth creature is picked before eightPanels is decided, because the panel appears only if
  // there is a creature to show. The pick can leave it at -1, and the window then has seven
  // panels.
  if (place && type == kEighthType && place->IsStanding(kBuildingSpecial3) && place->extraCreature == -1) {
    place->PickRandomOwnedDwellingCreature();
  }
  eightPanels = place && type == kEighthType && place->IsStanding(kBuildingSpecial3) && place->extraCreature != -1;
  if (place) {
    // When neither the fort nor the citadel stands, the castle is assumed without being tested.
    fortBuilding = place->IsStanding(kBuildingFort)      ? kBuildingFort
                   : place->IsStanding(kBuildingCitadel) ? kBuildingCitadel
                                                         : kBuildingCastle;
  }
  const int panels = eightPanels ? 8 : 7;
  const uint8_t* shown = gTownManager ? gTownManager->shownDwellings : nullptr;
  // Panel 7 has no dwelling slot and takes its creature from the town record. The others go
  // through shownDwellings, or use the basic slot when there is no town manager.
  auto creatureOf = [&](int panel) {
    if (panel == 7) return place ? static_cast<int>(place->extraCreature) : -1;
    return place ? dwellingCreature(*place, shown ? shown[panel] : panel) : -1;
  };
  auto text = [this](int x, int y, int w, int h, int id, int align, const char* content = "") {
    return Own(new textWidget(x, y, w, h, content, "smalfont.fnt", 1, id, align, 0));
  };

  Own(new convertedPicture(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight, kCastleBackground,
                           eightPanels ? "TPCastl8.pcx" : "TPCastl7.pcx", 0));
  const char* fortName = GetBuildingName(type, fortBuilding);
  Own(new textWidget(0, 0, 800, 30, fortName ? fortName : "", "bigfont.fnt", 1, kCastleBackground, kAlignCentre, 0));
  for (int p = 0; p < panels; ++p)
    Own(new bitmapBorder(panelX(p, eightPanels) + 261, panelY(p) + 3, 23, 121, -1, "TPCaInfo.pcx", 0));
  for (int p = 0; p < panels; ++p) {
    const creatureTraits* traits = traitsOf(creatureOf(p));
    // A creature with no traits, or with a faction outside the town types, gets the neutral
    // background at index 0.
    const int index = traits && traits->faction >= 0 && traits->faction < kTownTypes ? traits->faction + 1 : 0;
    Own(new convertedPicture(panelX(p, eightPanels) + 159, panelY(p) + 4, 100, 120, -1,
                             gCastleCreatureBackgrounds[index], 0));
  }
  for (int p = 0; p < panels; ++p)
    text(panelX(p, eightPanels) + 4, panelY(p) + 93, 150, 20, kCastleFirstDwellingName + p, kAlignCentre);
  for (int p = 0; p < panels; ++p)
    text(panelX(p, eightPanels) + 4, panelY(p) + 111, 150, 20, kCastleFirstAvailable + p, kAlignCentre);
  for (int p = 0; p < panels; ++p) {
    // The eighth panel shows a building of type 5, so its sprite and frame are fixed and do not
    // come from shownDwellings.
    const std::string sprite =
        std::string("hall") + (p == 7 ? gTownTypeCodes[kEighthType] : gTownTypeCodes[type]) + ".def";
    const int frame = p == 7 ? kEighthPictureFrame : kBuildingFirstDwelling + (shown ? shown[p] : p);
    Own(new iconWidget(panelX(p, eightPanels) + 4, panelY(p) + 21, 150, 70, kCastleFirstPicture + p, sprite.c_str(),
                       frame, 0, false, 0, kIconStyleSprite));
  }
  for (int p = 0; p < panels; ++p) {
    const creatureTraits* traits = traitsOf(creatureOf(p));
    // The pointers are kept for AnimationStep, which moves each portrait on.
    portraits[p] =
        Own(new iconWidget(panelX(p, eightPanels) + 159, panelY(p) + 4, 99, 119, -1,
                           traits ? traits->spriteName : nullptr, 0, kPortraitGroup, false, 0, kIconStylePictureBox));
  }
  for (int p = 0; p < panels; ++p)
    text(panelX(p, eightPanels) + 4, panelY(p) + 2, 150, 20, kCastleFirstCreatureName + p, kAlignCentre);
  for (int p = 0; p < panels; ++p) {
    // The border covers a whole panel, and its id tells HandleMessage which panel was clicked.
    Own(new border(panelX(p, eightPanels), panelY(p), kPanelWidth, kPanelHeight, kCastleFirstBorder + p, 0));
  }
  for (int row = 0; row < 6; ++row) {
    for (int p = 0; p < panels; ++p) {
      auto* value = text(panelX(p, eightPanels) + 290, panelY(p) + kRowY[row], 91, 30, kValueIds[row] + p, kAlignRight);
      // Fill writes no growth for the eighth panel, so its value is set once here.
      if (p == 7 && row == 5) value->SetText("0");
    }
  }
  for (int row = 0; row < 6; ++row) {
    for (int p = 0; p < panels; ++p) {
      // The ids go up by 8 a row even with seven panels, so one number holds both row and panel.
      // Row 3 of panel 2 is offset 26: 26 / 8 gives the row for ShowItemHelp, 26 % 8 the panel for
      // HandleMessage.
      text(panelX(p, eightPanels) + 290, panelY(p) + kRowY[row], 91, 30, kCastleFirstLabel + 8 * row + p, 0,
           GeneralTextOrEmpty(kRowLabels[row]).c_str());
    }
  }
  Own(new bitmapBorder(3, 555, 741, 18, kCastleStatusBar, "TStatBar.pcx", 0));
  status_ = text(3, 555, 741, 18, kCastleStatusText, kAlignCentre);
  auto* close = Own(new button(748, 556, 48, 40, kCastleClose, "TPMage1.def", 0, 1, kButtonCloses, kKeyReturn, 0));
  // The button is created with Return as its key; Escape is added so that either closes the
  // window.
  close->AddHotKey(kKeyEscape);
  AddOwnedWidgets();
}

TCastleWindow::~TCastleWindow() { DeleteOwnedWidgets(); }

widget* TCastleWindow::StatusBarWidget() { return status_; }

void TCastleWindow::SetPanelText(int itemId, const std::string& text) {
  heroWindow::SendCommand(kEventCommand, kCommandSetText, itemId, reinterpret_cast<intptr_t>(text.c_str()));
}

// Writes the town's current figures into the widgets that the constructor left empty. It has to
// run before the window is first drawn, and OpenCastleWindow clears the flag set here.
void TCastleWindow::Fill() {
  gTownDialogOpen = 1;
  town* place = currentTown();
  if (!place || !gTownManager) return;
  heroWindow::SendCommand(kEventCommand, kCommandSetPlayerColour, kCastleBackground,
                          gGame ? gGame->GetLocalPlayerIndex() : 0);
  updateShownDwellings(*gTownManager, *place);
  const uint8_t* shown = gTownManager->shownDwellings;
  // The constructor chose the picture frames before shownDwellings was brought up to date, so they
  // are sent again.
  for (int i = 0; i < 7; ++i) {
    heroWindow::SendCommand(kEventCommand, kCommandSetFrame, kCastleFirstPicture + i,
                            kBuildingFirstDwelling + shown[i]);
  }
  for (int i = 0; i < 7; ++i) {
    const int d = shown[i];
    const char* name = GetBuildingName(place->type, kBuildingFirstDwelling + d);
    SetPanelText(kCastleFirstDwellingName + i, name ? name : "");
    const bool built = place->IsBuilt(kBuildingFirstDwelling + d);
    // A dwelling that is not built keeps the empty availability and growth texts from the
    // constructor, while its creature's other figures are still shown.
    if (built) SetPanelText(kCastleFirstAvailable + i, availableText(place->available[d]));
    const creatureTraits* traits = traitsOf(dwellingCreature(*place, d));
    SetPanelText(kCastleFirstCreatureName + i, traits ? traits->pluralName : "");
    if (!traits) continue;
    SetPanelText(kCastleFirstAttack + i, std::to_string(traits->attack));
    SetPanelText(kCastleFirstDefence + i, std::to_string(traits->defence));
    SetPanelText(kCastleFirstDamage + i, damageText(*traits));
    SetPanelText(kCastleFirstHealth + i, std::to_string(traits->hitPoints));
    SetPanelText(kCastleFirstSpeed + i, std::to_string(traits->speed));
    if (built) SetPanelText(kCastleFirstGrowth + i, std::to_string(place->GetWeeklyGrowth(d)));
  }
  // The loop above covers the seven dwellings only; the eighth panel reads its creature and its
  // count from the town record.
  if (!eightPanels) return;
  const char* extraName = GetBuildingName(kEighthType, kBuildingSpecial3);
  SetPanelText(kCastleFirstDwellingName + 7, extraName ? extraName : "");
  SetPanelText(kCastleFirstAvailable + 7, availableText(place->extraAvailable));
  const creatureTraits* extra = traitsOf(place->extraCreature);
  SetPanelText(kCastleFirstCreatureName + 7, extra ? extra->pluralName : "");
  if (!extra) return;
  SetPanelText(kCastleFirstAttack + 7, std::to_string(extra->attack));
  SetPanelText(kCastleFirstDefence + 7, std::to_string(extra->defence));
  SetPanelText(kCastleFirstDamage + 7, damageText(*extra));
  SetPanelText(kCastleFirstHealth + 7, std::to_string(extra->hitPoints));
  SetPanelText(kCastleFirstSpeed + 7, std::to_string(extra->speed));
}

// Panels 0 to 6 only, as the eighth goes through RecruitExtra. A click on a panel whose dwelling
// is not built does nothing.
void TCastleWindow::RecruitFromSlot(int panel) {
  town* place = currentTown();
  if (!place || !gTownManager || panel < 0 || panel >= 7) return;
  const int d = gTownManager->shownDwellings[panel];
  if (!place->IsBuilt(kBuildingFirstDwelling + d)) return;
  RunRecruitment(recruitUnit::InitTownDwelling(*place, d, 1));
  // Recruiting can spend resources and lower the count, so the bar and this panel's availability
  // are refreshed. The other panels are left alone.
  if (resourceBar) resourceBar->Update(true, true);
  SetPanelText(kCastleFirstAvailable + panel, availableText(place->available[d]));
  Redraw(true, kCastleFirstAvailable + panel, kCastleFirstAvailable + panel);
}

// Depends on eightPanels as fixed by the constructor, since the availability text it rewrites
// exists only in a window with eight panels.
void TCastleWindow::RecruitExtra() {
  town* place = currentTown();
  if (!place || !eightPanels) return;
  recruitExtraCreature(*place);
  if (resourceBar) resourceBar->Update(true, true);
  SetPanelText(kCastleFirstAvailable + 7, availableText(place->extraAvailable));
  Redraw(true, kCastleFirstAvailable + 7, kCastleFirstAvailable + 7);
}

// Redraws the two status items and then copies just their strip to the screen, so a change of text
// does not refresh the whole window.
void TCastleWindow::SetStatusText(const char* text) {
  heroWindow::SendCommand(kEventCommand, kCommandSetText, kCastleStatusText, reinterpret_cast<intptr_t>(text));
  Redraw(false, kCastleStatusBar, kCastleStatusText);
  if (gWindowManager) gWindowManager->UpdateScreenRect(10, 556, 726, 19);
}

// Picks the status text by item id, testing the ranges in order. An item that matches nothing, or
// a panel whose dwelling is not built, leaves the text empty and so clears the line.
void TCastleWindow::ShowItemHelp(int itemId) {
  const town* place = currentTown();
  std::string text;
  if (itemId >= kCastleFirstLabel && itemId < kCastleFirstLabel + 48) {
    // Dividing by 8 drops the panel and leaves the row, so offsets 8 to 15 all give castle info
    // entry 1.
    text = castleInfo((itemId - kCastleFirstLabel) / 8);
  } else if (itemId >= kCastleFirstBorder && itemId < kCastleFirstBorder + 7 && place && gTownManager) {
    const int d = gTownManager->shownDwellings[itemId - kCastleFirstBorder];
    const creatureTraits* traits = traitsOf(dwellingCreature(*place, d));
    if (place->IsBuilt(kBuildingFirstDwelling + d) && traits) {
      text = FormatString("%s %s", GeneralTextOrEmpty(kTextRecruit).c_str(), traits->pluralName);
    }
  } else if (const HelpTextPair* help = ResourceBarHelp(itemId)) {
    text = help->name ? help->name : "";
  } else if (itemId == kCastleClose && place) {
    const char* fortName = GetBuildingName(place->type, fortBuilding);
    text = FormatString(castleInfo(kInfoClose), fortName ? fortName : "");
  }
  SetStatusText(text.c_str());
}

// Advances all portraits by one frame when a step is due and reports whether it did. The whole
// window is redrawn each time, which is why its large pictures keep a converted copy.
bool TCastleWindow::AnimationStep() {
  // A signed difference, so a time still to come is negative and means there is nothing to do yet.
  const int late = GetTickCount() - static_cast<int>(nextStepTime);
  if (late < 0) return false;
  // A small delay keeps the rhythm, as the next step is counted from when this one was due. After
  // a longer one the schedule jumps to the present: a step due at 1000 and run at 1500 sets 1500,
  // so missed steps are not played in a burst.
  nextStepTime += static_cast<uint32_t>(late <= kCastleStepMs ? kCastleStepMs : late);
  for (int p = 0; p < (eightPanels ? 8 : 7); ++p) {
    if (portraits[p]) portraits[p]->NextIdleFrame();
  }
  Redraw(true);
  return true;
}

namespace {

// Tests the parts of the resource bar directly and returns the id of the part under the point. The
// result is -1 for a missing bar or a point outside its pictures, amounts and calendar.
int resourceBarItemAt(const TResourceDisplay* bar, int px, int py) {
  if (!bar) return -1;
  for (int i = 0; i < kResourceKinds; ++i) {
    for (const widget* part :
         {static_cast<const widget*>(bar->resourcePictures[i]), static_cast<const widget*>(bar->amountTexts[i])}) {
      if (part && part->ContainsPoint(px, py)) return part->itemId;
    }
  }
  if (bar->calendar && bar->calendar->ContainsPoint(px, py)) return bar->calendar->itemId;
  return -1;
}

}  // namespace

int TCastleWindow::HandleMessage(uiEvent* event) {
  // A nonzero answer from the base class returns at once, so such a message does not advance the
  // portraits either.
  if (const int answer = CAdvPopup::HandleMessage(event)) return answer;
  if (event->type == kEventMouseMove) {
    // The resource bar is asked first, and the window's own widgets only when the point is not on
    // the bar.
    int item = resourceBarItemAt(resourceBar, event->pointerX(), event->pointerY());
    if (item < 0) item = WidgetIdAt(event->pointerX(), event->pointerY());
    // The flags are compared as well as the item, so a changed flag rewrites the status text even
    // when the pointer stays on the same item.
    if (gTownManager && (item != gTownManager->lastHoveredItem || event->flags != gTownManager->lastHoveredModifiers)) {
      gTownManager->lastHoveredItem = item;
      gTownManager->lastHoveredModifiers = event->flags;
      ShowItemHelp(item);
    }
    return kEventTaken;
  }
  if (event->type == kEventLeftDown || event->type == kEventRightDown) {
    const int item = resourceBarItemAt(resourceBar, event->pointerX(), event->pointerY());
    if (const HelpTextPair* help = item >= 0 ? ResourceBarHelp(item) : nullptr) {
      // A right press shows the help as a pop-up, a left press as a message with OK.
      ShowRequester(help->text ? help->text : "", event->type == kEventRightDown ? kRequesterPopup : kRequesterOk);
    }
  } else if (event->type == kEventCommand && (event->subtype == kCommandPressed || event->subtype == kCommandHelp)) {
    const int id = event->itemId;
    int panel = -1;
    // A panel can be clicked on its border or on any of its 48 label ids. Both lead to the same
    // panel number, and other items leave it at -1.
    if (id >= kCastleFirstBorder && id < kCastleFirstBorder + 8) panel = id - kCastleFirstBorder;
    if (id >= kCastleFirstLabel && id < kCastleFirstLabel + 48) panel = (id - kCastleFirstLabel) % 8;
    if (panel == 7) {
      RecruitExtra();
    } else if (panel >= 0) {
      RecruitFromSlot(panel);
    }
  }
  // Any message that gets this far drives the animation, and AnimationStep itself decides by the
  // clock whether a step is due. Mouse moves have returned before this.
  AnimationStep();
  return kEventTaken;
}

// Creates the window, runs it and takes it down. The town manager holds the resource bar and the
// pointer to the open dialog in the meantime, so both must be cleared at the end.
void OpenCastleWindow() {
  if (!gTownManager || !gTownManager->currentTown) return;
  auto* window = new TCastleWindow();
  window->Fill();
  gTownManager->AttachResourceBar(window);
  window->resourceBar = gTownManager->dialogResourceBar;
  gTownManager->openDialog = window;
  // Forgets what was last hovered on the town screen, so that it cannot hold back the first status
  // text here.
  gTownManager->lastHoveredItem = gTownManager->lastHoveredModifiers = -1;
  window->Redraw(true);
  // Set just before the modal loop, so that the time spent on filling and drawing does not count
  // towards the first step.
  window->nextStepTime = static_cast<uint32_t>(GetTickCount() + kCastleStepMs);
  window->RunModal(false);
  gTownDialogOpen = 0;
  // The bar attached for this dialog is deleted while the window still exists, and the manager's
  // pointer is cleared so that nothing reaches the deleted bar through it.
  delete gTownManager->dialogResourceBar;
  gTownManager->dialogResourceBar = nullptr;
  gTownManager->openDialog = nullptr;
  delete window;
  // The town is redrawn once the dialog is gone and the manager's pointers to it are cleared.
  gTownManager->Redraw();
}

void townManager::RecruitExtraCreature() {
  if (!currentTown) return;
  town& place = *currentTown;
  // A creature picked earlier is kept, and a new pick is made only when there is none. If that
  // also gives -1, the player gets a message instead of a recruitment.
  if (place.extraCreature == -1) place.PickRandomOwnedDwellingCreature();
  if (place.extraCreature == -1) {
    ShowRequester(gTownCommandText[kCommandNoDwelling] ? gTownCommandText[kCommandNoDwelling] : "", kRequesterOk);
    return;
  }
  recruitExtraCreature(place);
}
