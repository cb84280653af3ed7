// The bottom-view panels, and the adventure manager's choice of the one to
// install from the requested mode and its end tick.
#include "game/adventure/bottom_view.h"

#include "game/adventure/adv_manager.h"
#include "game/adventure/map_view.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/sound_manager.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/timing.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"
#include "game/town/building_texts.h"
#include "game/town/town_record.h"
#include "game/ui/border.h"
#include "game/ui/icon_widget.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <vector>

namespace {

// Builds the small status panels from text, icon and picture widgets, and decides which one the
// adventure window holds. A request goes through SetBottomViewMode, which records a mode and an
// end tick; UpdateBottomView later turns that mode into a panel through one of the Show methods.
// Those all end in InstallBottomPanel, which compares the kind and subject with the panel in place
// and builds a new one only when they differ or force is set. The panels take their data from
// gGame, gTurn and the manager's stored message while being constructed; the new-turn and
// enemy-turn panels then change in Animate.
constexpr int kPanelColour = 4;
constexpr int kMiddle = 4;
constexpr int kCentre = 1;
constexpr int kResourceTypes = 7;
constexpr uint8_t kNoSelectedTown = 255;
constexpr int kTextDay = 65, kTextWeek = 64, kTextWaiting = 631;
// Both rows step by 36 pixels. The upper row holds three places and starts half a step further
// right, at 36 against 18, so it sits centred over the four below.
constexpr int kArmyX[armyGroup::kSlots] = {36, 72, 108, 18, 54, 90, 126};
constexpr int kArmyY[armyGroup::kSlots] = {73, 73, 73, 121, 121, 121, 121};

textWidget* text(int x, int y, int w, int h, int id, const std::string& shown, const char* font, int alignment) {
  return new textWidget(x, y, w, h, shown.c_str(), font, kPanelColour, id, alignment, 0);
}

iconWidget* icon(int x, int y, int w, int h, int id, const char* sprite, int frame) {
  return new iconWidget(x, y, w, h, id, sprite, frame, 0, false, 0, kIconStyleSprite);
}

bitmapBorder* background(const char* name, int id) {
  return new bitmapBorder(0, 0, type_bottom_view_window::kWidth, type_bottom_view_window::kHeight, id, name,
                          kTintedPicture);
}

// Counts of five digits and more are cut to whole thousands to fit under a 32-pixel picture: 9999
// stays "9999", 10000 becomes "10k" and 12999 becomes "12k", rounded down.
std::string countText(int count) { return count > 9999 ? FormatString("%dk", count / 1000) : FormatString("%d", count); }

// The army's pictures and counts from the item id on; creature types the
// table does not know show nothing.
template <typename AddFn>
void addArmy(const armyGroup& army, int firstId, AddFn add) {
  // Only stacks that are shown use up ids, two each, so the ids run on without gaps from firstId.
  // Callers pass the first id after their own fixed widgets, and nothing else in the panel may use
  // the ids that follow.
  int id = firstId;
  int slot = 0;
  for (int k = 0; k < armyGroup::kSlots; ++k) {
    // Empty slots take no place, so the stacks close up: an army with stacks in slots 0, 3 and 6
    // fills places 0, 1 and 2, all in the upper row.
    if (army.type[k] < 0 || army.count[k] <= 0) continue;
    // The place is taken before the creature table is asked, so a stack of an unknown type leaves
    // a gap instead of moving the later stacks forward.
    const int place = slot++;
    if (!GetCreatureTraits(army.type[k])) continue;
    // Creature pictures start at frame 2 of the sprite, so type 0 shows frame 2 and type 10 shows
    // frame 12.
    add(icon(kArmyX[place], kArmyY[place], 32, 32, id++, "cprsmall.def", army.type[k] + 2));
    add(text(kArmyX[place], kArmyY[place] + 34, 32, 13, id++, countText(army.count[k]), "tiny.fnt", kCentre));
  }
}

// The index is range-checked before it reaches the eliminated array, so callers may pass any
// number, and a true result also tells them that gGame is set.
bool inGame(int playerIndex) { return gGame && playerIndex >= 0 && playerIndex < kPlayerCount && !gGame->eliminated[playerIndex]; }

}  // namespace

// The cases are the mode numbers of the header's enum. The message mode falls to 0, which does not
// end it at once, because UpdateBottomView leaves that mode out of its expiry test.
int BottomViewDefaultDuration(int mode) {
  switch (mode) {
    case 1: case 2: case 3: case 4: return 3000;
    case 6: return 5000;
    default: return 0;
  }
}

// ---- the base ----

type_bottom_view_window::type_bottom_view_window(heroWindow* parent) : TSubWindow(kX, kY, kWidth, kHeight, parent) {}

// The panel owns the widgets in its list. Each is taken out of the window before it is deleted, so
// the window is not left holding a freed pointer; no other code may delete them.
type_bottom_view_window::~type_bottom_view_window() {
  for (widget* each : widgets) {
    RemoveWidget(each);
    delete each;
  }
  widgets.clear();
}

// ---- the new day or week ----

TBottomViewNewTurn::TBottomViewNewTurn(heroWindow* parent) : type_bottom_view_window(parent) {
  Add(background("AdStatOt.pcx", 2000));
  const int day = gGame ? gGame->day : 1, week = gGame ? gGame->week : 1, month = gGame ? gGame->month : 1;
  // Day 1 counts as a new week except at the very start of the game. Day 1 of week 1, month 1
  // shows the day, while day 1 of week 1, month 2 shows the week.
  const bool newDay = day != 1 || (week == 1 && month == 1);
  std::string spriteName = "NewDay.def";
  std::string shown;
  if (newDay) {
    shown = FormatString("%s %d", GeneralTextOrEmpty(kTextDay).c_str(), day);
    // The sound belongs to construction, so it plays each time this panel is built in its day
    // form, also when it is installed as the fallback for a missing hero or town.
    PlayNamedSampleInGroup("newday.wav", 30000, 2);
  } else {
    // The clamp keeps the file name within NewWeek1 to NewWeek4 whatever week the game holds; the
    // text below still prints the unclamped number.
    spriteName = FormatString("NewWeek%d.def", std::clamp<int>(week, 1, 4));
    shown = FormatString("%s %d", GeneralTextOrEmpty(kTextWeek).c_str(), week);
  }
  sprite = Add(icon(0, 0, 175, 166, 2001, spriteName.c_str(), 0));
  // The widget is created directly because the member named text hides the helper function of the
  // same name inside this class.
  text = Add(new textWidget(10, 10, 148, 146, shown.c_str(), "medfont.fnt", kPanelColour, 2002, kMiddle, 0));
  lastFrameTick = GetTickCount();
}

void TBottomViewNewTurn::Animate() {
  // The sprite runs once and holds its last frame: with 10 frames the stepping ends at frame 9,
  // and later calls return without drawing.
  if (!sprite || frame >= sprite->FrameCount() - 1) return;
  const int now = GetTickCount();
  if (now - lastFrameTick < frameDelay) return;
  lastFrameTick = now;
  sprite->SetFrame(++frame);
  // Both ids are redrawn because the text lies over the sprite; drawing a new frame alone would
  // cover it. Only the sprite's rectangle is then sent to the screen, and the text lies within it.
  Redraw(false, 2001, 2002);
  if (gWindowManager) gWindowManager->UpdateScreenRect(sprite->ScreenX(), sprite->ScreenY(), sprite->width, sprite->height);
}

// ---- a resource gained, a text ----

TBottomViewResourceMessage::TBottomViewResourceMessage(heroWindow* parent, int type, int amount,
                                                       const std::string& shown)
    : type_bottom_view_window(parent) {
  Add(background("AdStatOt.pcx", 2000));
  // Centred at the top, so that the picture below it stays clear.
  Add(text(10, 10, 156, 146, 2100, shown, "smalfont.fnt", kCentre));
  if (type < 0 || type >= kResourceTypes) return;
  iconWidget* picture = icon(0, 50, 82, 93, 2103, "resour82.def", type);
  // The size given to the constructor is provisional. The real size is read back from the loaded
  // picture, then used to centre it and to place the amount below.
  const int pictureWidth = picture->GetWidth(), pictureHeight = picture->GetHeight();
  picture->x = static_cast<int16_t>((kWidth - pictureWidth) / 2);
  picture->width = static_cast<int16_t>(pictureWidth);
  picture->height = static_cast<int16_t>(pictureHeight);
  Add(picture);
  // The picture starts at y 50, so height plus 55 leaves five pixels between them: a picture 90
  // high ends at 140 and the amount starts at 145.
  Add(text(0, pictureHeight + 55, kWidth, 16, 2102, FormatString("%d", amount), "smalfont.fnt", kCentre));
}

TBottomViewMessage::TBottomViewMessage(heroWindow* parent, const std::string& shown) : type_bottom_view_window(parent) {
  Add(background("AdStatOt.pcx", 2000));
  Add(text(10, 10, 148, 146, 2100, shown, "smalfont.fnt", kMiddle));
}

// ---- the hero ----

TBottomViewHero::TBottomViewHero(heroWindow* parent, const hero& shown) : type_bottom_view_window(parent) {
  Add(background("AdStatHr.pcx", 2000));
  const std::string portrait = HeroPortraitName(shown.portrait, true);
  Add(new bitmapBorder(3, 2, 58, 64, 2001, portrait.c_str(), 0));
  Add(text(66, 2, 107, 17, 2002, shown.name, "smalfont.fnt", kMiddle));
  static constexpr int kSkillX[4] = {65, 92, 120, 148};
  for (int k = 0; k < 4; ++k) {
    // The first two skills may read 0, the other two show at least 1, and none shows more than 99,
    // so a stored 0 in the third skill is displayed as 1.
    const int value = std::clamp<int>(shown.primarySkills[k], k < 2 ? 0 : 1, 99);
    Add(text(kSkillX[k], 51, 23, 16, 2003 + k, FormatString("%d", value), "smalfont.fnt", kCentre));
  }
  Add(text(145, 93, 27, 14, 2010, FormatString("%d", int{shown.spellPoints}), "tiny.fnt", kCentre));
  // The value from -3 to 3 is shifted to frames 0 to 6: a morale of 1 shows frame 4, and -5 is
  // first held to -3 and shows frame 0. Luck below works the same way.
  Add(icon(5, 74, 22, 12, 2008, "imrl22.def", std::clamp(shown.GetMorale(nullptr, false, true), -3, 3) + 3));
  Add(icon(5, 91, 22, 12, 2009, "ilck22.def", std::clamp(shown.GetLuck(nullptr, false, true), -3, 3) + 3));
  addArmy(shown.army, 2011, [this](widget* w) { Add(w); });
}

// ---- the town ----

TBottomViewTown::TBottomViewTown(heroWindow* parent, const town& shown) : type_bottom_view_window(parent) {
  Add(background("AdStatCs.pcx", 2000));
  // An unknown type has no entry to look up, so this test guards the town picture, the hall's
  // name, the silo and the income. The name, hall, fort and army are shown regardless.
  const bool knownType = shown.type < kTownTypes;
  if (knownType) Add(icon(3, 2, 58, 64, 2001, "itpt.def", shown.GetIconIndex(false)));
  Add(text(66, 1, 107, 16, 2002, shown.name, "smalfont.fnt", kMiddle));
  const auto built = [&shown](int building) { return (shown.builtBuildings & BuildingBit(building)) != 0; };
  const int hallBuilding = built(kBuildingTownHall) ? kBuildingTownHall
                           : built(kBuildingTownHall + 1) ? kBuildingTownHall + 1
                           : built(kBuildingTownHall + 2) ? kBuildingTownHall + 2
                                                          : -1;
  // Frame 0 stands for a town with none of the three halls, and the halls follow as 1 to 3, so
  // kBuildingTownHall + 1 gives frame 2.
  const int hall = hallBuilding < 0 ? 0 : hallBuilding - kBuildingTownHall + 1;
  iconWidget* hallIcon = Add(icon(67, 31, 34, 34, 2003, "itmtls.def", hall));
  if (knownType && hallBuilding >= 0) {
    const char* name = GetBuildingName(shown.type, hallBuilding);
    if (name) hallIcon->SetHelpText(name, name, false);
  }
  const int fort = built(kBuildingFort) ? 0 : built(kBuildingFort + 1) ? 1 : built(kBuildingFort + 2) ? 2 : 3;
  Add(icon(105, 31, 34, 34, 2004, "itmcls.def", fort));
  if (shown.garrisonHero >= 0) Add(new bitmapBorder(149, 76, 22, 30, 2008, "townqkgh.pcx", 0));
  if (knownType && built(kBuildingResourceSilo)) {
    // Collects the indices of the resources with a nonzero amount. One is drawn at y 81, two at 75
    // and 87, evenly around that same height; with none or more than two, no icon is drawn.
    std::vector<int> kinds;
    const resourceAmounts& silo = shown.GetFactionInfo();
    for (int r = 0; r < kResourceTypes; ++r) {
      if (silo[r] != 0) kinds.push_back(r);
    }
    if (kinds.size() == 1) {
      Add(icon(6, 81, 20, 18, 2007, "smalres.def", kinds[0]));
    } else if (kinds.size() == 2) {
      Add(icon(6, 75, 20, 18, 2007, "smalres.def", kinds[0]));
      Add(icon(6, 87, 20, 18, 2007, "smalres.def", kinds[1]));
    }
  }
  // The income reads the type's own resource record.
  if (knownType) {
    Add(text(144, 54, 28, 12, 2006, FormatString("%d", int{shown.GetGoldIncome(true)}), "tiny.fnt", kCentre));
  }
  addArmy(shown.GetGarrisonArmyConst(), 2009, [this](widget* w) { Add(w); });
}

// ---- the kingdom ----

TBottomViewKingdom::TBottomViewKingdom(heroWindow* parent) : type_bottom_view_window(parent) {
  Add(background("AdStatin.pcx", 2000));
  int counts[4] = {};
  if (gGame && gTurn.currentPlayer) {
    for (int i = 0; i < gTurn.currentPlayer->townCount && i < kMaxPlayerTowns; ++i) {
      const size_t index = gTurn.currentPlayer->towns[i];
      // An index beyond the town list is passed over, so the four counts may add up to less than
      // the player's townCount.
      if (index >= gGame->towns.size()) continue;
      const town& each = gGame->towns[index];
      const auto built = [&each](int building) { return (each.builtBuildings & BuildingBit(building)) != 0; };
      // Tested from the highest hall down, so a town with several of these bits set is counted
      // once, under its best hall. A town with none of them goes into the first column.
      ++counts[built(13) ? 3 : built(12) ? 2 : built(11) ? 1 : 0];
    }
  }
  for (int i = 0; i < 4; ++i) {
    Add(icon(6 + 42 * i, 11, 38, 38, 2001 + i, "itmtl.def", i));
    // A column without towns keeps its icon but gets no number.
    if (counts[i] >= 1) Add(text(7 + 42 * i, 56, 37, 17, 2170 + i, FormatString("%d", counts[i]), "smalfont.fnt", kMiddle));
  }
  Add(text(10, 103, 57, 20, 2175, FormatString("%s:", GeneralTextOrEmpty(kTextAllies).c_str()), "smalfont.fnt", kMiddle));
  Add(text(10, 134, 57, 20, 2176, FormatString("%s:", GeneralTextOrEmpty(kTextEnemies).c_str()), "smalfont.fnt", kMiddle));
  // The viewer's index is held in range because it is used to read the team table for every flag
  // below.
  const int viewer = std::clamp(gTurn.viewPlayerIndex, 0, kPlayerCount - 1);
  int id = 2005;
  // Each row has its own x, while the ids run on across both. With viewer 0 allied to player 2 and
  // against player 1, flags 0 and 2 stand at 67 and 82 above, and flag 1 at 67 below. The viewer's
  // own flag is among the allies.
  int upperX = 67, lowerX = 67;
  for (int p = 0; p < kPlayerCount; ++p) {
    if (!inGame(p)) continue;
    const bool ally = gGame->header.teams[p] == gGame->header.teams[viewer];
    int& x = ally ? upperX : lowerX;
    Add(icon(x, ally ? 102 : 133, 15, 20, id++, "itgflags.def", p));
    x += 15;
  }
}

// ---- the other players' turns ----

int TBottomViewEnemyTurn::Budget(int playerIndex) {
  if (!inGame(playerIndex) || gGame->players[playerIndex].human) return 0;
  const player& who = gGame->players[playerIndex];
  // The fixed 1000 keeps a computer player's budget above zero even without heroes. It also puts
  // the budget above the heroes' full movement, so the glass has some way to run before any of
  // them moves.
  int total = 1000;
  for (int i = 0; i < who.heroCount && i < kMaxPlayerHeroes; ++i) {
    if (IsValidHeroId(who.heroes[i])) total += gGame->heroes[who.heroes[i]].GetMaxMovementNow();
  }
  return total;
}

int TBottomViewEnemyTurn::GlassTarget(int frames, int budgetPoints, int left) {
  // Without a budget the glass counts as run out; returning here also avoids dividing by zero.
  if (budgetPoints <= 0) return frames - 1;
  // Scales the spent share to the frames, rounding down: 11 frames, a budget of 3000 and 2000 left
  // give 10 * 1000 / 3000 = 3. Movement above the budget is cut to it, so the result cannot go
  // below 0.
  return (frames - 1) * (budgetPoints - std::min(budgetPoints, left)) / budgetPoints;
}

TBottomViewEnemyTurn::TBottomViewEnemyTurn(heroWindow* parent) : type_bottom_view_window(parent) {
  Add(background("AdStatNx.pcx", 2190));
  const int current = std::clamp(gTurn.currentPlayerIndex, 0, kPlayerCount - 1);
  crest = Add(icon(20, 51, 58, 64, 2191, "crest58.def", current));
  sand = Add(icon(98, 51, 58, 64, 2192, "HourSand.def", 0));
  glass = Add(icon(98, 51, 58, 64, 2193, "HourGlas.def", 0));
  // Recording the player here keeps the first Animate from taking the panel's own player for a
  // change of turn.
  shownPlayer = current;
  // Every player's budget is taken now, so the glass has a scale even if the panel is built in the
  // middle of a turn; Animate takes a player's budget again when the turn passes to that player.
  for (int p = 0; p < kPlayerCount; ++p) budget[p] = Budget(p);
  if (gGame && gGame->players[current].human) {
    Add(text(0, 20, kWidth, 31, 2194, GeneralTextOrEmpty(kTextWaiting), "medfont.fnt", kCentre));
    Add(text(0, 123, kWidth, 31, 2195, gGame->GetPlayerName(current), "medfont.fnt", kCentre));
  }
  lastFrameTick = GetTickCount();
}

void TBottomViewEnemyTurn::Animate() {
  const int now = GetTickCount();
  if (now - lastFrameTick < frameDelay || !gGame) return;
  lastFrameTick = now;
  const int current = std::clamp(gTurn.currentPlayerIndex, 0, kPlayerCount - 1);
  const player& who = gGame->players[current];
  if (current != shownPlayer) {
    shownPlayer = current;
    crest->SetFrame(current);
    if (who.human) {
      glass->SendCommand(kCommandClearFlags, kWidgetVisible);
      sand->SendCommand(kCommandClearFlags, kWidgetVisible);
      Redraw(true);
      return;
    }
    glass->SendCommand(kCommandSetFlags, kWidgetVisible);
    sand->SendCommand(kCommandSetFlags, kWidgetVisible);
    // The budget must be taken again as the turn starts, since heroes and their movement may have
    // changed since construction. The glass restarts with it, because below it only ever steps
    // forward.
    budget[current] = Budget(current);
    glassFrame = 0;
  }
  if (who.human) return;
  int left = 0;
  for (int i = 0; i < who.heroCount && i < kMaxPlayerHeroes; ++i) {
    if (IsValidHeroId(who.heroes[i])) left += gGame->heroes[who.heroes[i]].movementLeft;
  }
  // The glass moves at most one frame per step, so a hero spending a lot at once makes it run on
  // smoothly instead of jumping. It does not go back if movement is regained.
  if (glassFrame < GlassTarget(glass->FrameCount(), budget[current], left)) ++glassFrame;
  // At least 1, so that the remainder below never divides by zero when the sprite has no frames.
  const int sandFrames = std::max(1, sand->FrameCount());
  sandFrame = (sandFrame + 1) % sandFrames;
  glass->SetFrame(glassFrame);
  sand->SetFrame(sandFrame);
  Redraw(true);
}

// ---- the adventure manager's choice ----

void advManager::SetBottomViewMode(int mode, int milliseconds) {
  bottomViewMode = mode;
  // Neither of these modes is timed, so the end tick is left alone. The default mode is chosen
  // afresh at each update, and the frozen mode makes UpdateBottomView return at once.
  if (mode == kBottomModeDefault || mode == kBottomModeFrozen) return;
  // A negative time asks for the mode's own duration: mode 6 set at tick 10000 ends at 15000. This
  // call only records the request; the panel changes at the next UpdateBottomView.
  if (milliseconds < 0) milliseconds = BottomViewDefaultDuration(mode);
  bottomViewEndTime = GetTickCount() + milliseconds;
}

void advManager::UpdateBottomView(bool force, bool redraw, bool updateScreen) {
  if (bottomViewMode == kBottomModeFrozen) return;
  // The text message stays until another mode is asked for.
  if (bottomViewMode != kBottomPanelMessage && GetTickCount() - bottomViewEndTime >= 0) {
    bottomViewMode = kBottomModeDefault;
  }
  switch (bottomViewMode) {
    case kBottomModeDefault: {
      // This must be tested first: the branches below read gTurn.currentPlayer without a null
      // check and rely on a local human being on turn. A selected hero takes precedence over a
      // selected town.
      const bool localTurn = gTurn.IsLocalHumanTurn() && !gHideAdventureScreen;
      if (!localTurn) {
        ShowEnemyTurnPanel(force);
      } else if (gTurn.currentPlayer->selectedHero >= 0) {
        ShowHeroPanel(force);
      } else if (gTurn.currentPlayer->selectedTown != kNoSelectedTown) {
        ShowTownPanel(force);
      } else {
        ShowNewTurnPanel(force);
      }
      break;
    }
    case kBottomPanelNewTurn: ShowNewTurnPanel(force); break;
    case kBottomPanelKingdom: ShowKingdomPanel(force); break;
    case kBottomPanelHero: ShowHeroPanel(force); break;
    case kBottomPanelTown: ShowTownPanel(force); break;
    case kBottomPanelResource: ShowResourcePanel(force); break;
    case kBottomPanelMessage: ShowMessagePanel(force); break;
    default: break;
  }
  // The redraw does not depend on a new panel having been installed, so a caller can also use it
  // to repaint the present one.
  if (redraw && window && window->bottomView) window->RedrawBottomView(updateScreen);
}

void advManager::RemoveBottomView() {
  if (window) window->RemoveBottomView();
  // Clearing the kind and subject makes the next InstallBottomPanel build a panel even when it
  // asks for the same one as before.
  bottomPanelKind = kBottomPanelNone;
  bottomPanelSubject = -1;
}

void advManager::ShowResourceMessage(const char* text, int resource, int amount) {
  bottomMessageText = text ? text : "";
  bottomResourceType = resource;
  bottomResourceAmount = amount;
  SetBottomViewMode(kBottomPanelResource, -1);
  // The stored text, type and amount must be set before this, as the panel copies them while it is
  // built. Force is needed because all resource messages share one kind and subject; without it a
  // second one would leave the first on show.
  UpdateBottomView(true, true, true);
  if (window) window->UpdateResourceBar(true, true);
}

void advManager::ShowStatusMessage(const char* text) {
  bottomMessageText = text ? text : "";
  SetBottomViewMode(kBottomPanelMessage, -1);
  UpdateBottomView(true, true, true);
}

bool advManager::InstallBottomPanel(int kind, int subject, bool force,
                                    const std::function<type_bottom_view_window*()>& make) {
  // Returns false when the wanted panel is already in place. Values that changed within the same
  // subject, such as a hero's spell points, therefore appear only when the caller passes force.
  if (bottomPanelKind == kind && bottomPanelSubject == subject && !force) return false;
  RemoveBottomView();
  bottomPanelKind = kind;
  bottomPanelSubject = subject;
  // The builder runs here, before the method returns, which is why the callers' lambdas may
  // capture local pointers and references.
  if (window) window->SetBottomView(make());
  return true;
}

bool advManager::ShowNewTurnPanel(bool force) {
  const bool installed =
      InstallBottomPanel(kBottomPanelNewTurn, -1, force, [this] { return new TBottomViewNewTurn(window); });
  // The resource bar is refreshed only along with a new panel, so repeated updates that keep the
  // panel do not touch it.
  if (installed && window) window->UpdateResourceBar(true, false);
  return installed;
}

bool advManager::ShowKingdomPanel(bool force) {
  const bool installed =
      InstallBottomPanel(kBottomPanelKingdom, -1, force, [this] { return new TBottomViewKingdom(window); });
  if (installed && window) window->UpdateResourceBar(true, false);
  return installed;
}

bool advManager::ShowHeroPanel(bool force) {
  hero* shown = gGame ? gGame->GetCurrentHero() : nullptr;
  // With no current hero the new-turn panel stands in, and it is recorded under its own kind, so
  // the hero panel is built as soon as a hero is there.
  if (!shown) return ShowNewTurnPanel(force);
  return InstallBottomPanel(kBottomPanelHero, shown->id, force,
                            [this, shown] { return new TBottomViewHero(window, *shown); });
}

bool advManager::ShowTownPanel(bool force) {
  // The value 255 marks that no town is selected. It is turned into -1 so that one range test
  // below covers no player, no selection and an index beyond the list.
  const int index = gTurn.currentPlayer && gTurn.currentPlayer->selectedTown != kNoSelectedTown ? gTurn.currentPlayer->selectedTown : -1;
  if (!gGame || index < 0 || static_cast<size_t>(index) >= gGame->towns.size()) return ShowNewTurnPanel(force);
  const town& shown = gGame->towns[static_cast<size_t>(index)];
  return InstallBottomPanel(kBottomPanelTown, index, force, [this, &shown] { return new TBottomViewTown(window, shown); });
}

bool advManager::ShowResourcePanel(bool force) {
  return InstallBottomPanel(kBottomPanelResource, -1, force, [this] {
    return new TBottomViewResourceMessage(window, bottomResourceType, bottomResourceAmount, bottomMessageText);
  });
}

bool advManager::ShowMessagePanel(bool force) {
  return InstallBottomPanel(kBottomPanelMessage, -1, force,
                            [this] { return new TBottomViewMessage(window, bottomMessageText); });
}

bool advManager::ShowEnemyTurnPanel(bool force) {
  // The hour-glass keeps running: never built again while installed.
  (void)force;
  return InstallBottomPanel(kBottomPanelEnemyTurn, -1, false, [this] { return new TBottomViewEnemyTurn(window); });
}
