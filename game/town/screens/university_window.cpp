// The university window: its two pages, the skills' states and icons, the
// purchase and its buttons.
#include "game/town/screens/university_window.h"

#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/skill_ids.h"
#include "game/resources/font.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/shell/termination.h"
#include "game/state/game.h"
#include "game/state/resource_kinds.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

// Sells a hero one of four skills at a fixed price in a modal window. The widgets of both pages,
// the skill list and the purchase, are made together, and the pages are switched by setting and
// clearing flags. A click on a skill icon leads to OpenPurchase, which either shows why the hero
// is refused or turns to the purchase page. Buying takes the gold, adds the skill and goes back to
// the list, as cancelling does without a purchase. purchaseEntry.skill carries the choice between
// these steps and is -1 while the list is shown.
constexpr int kTextTitle = 603;
constexpr int kTextWelcome = 604;
constexpr int kTextKnown = 605;
constexpr int kTextClassRefuses = 606;
constexpr int kTextNoPlace = 607;
constexpr int kTextLearnable = 608;
constexpr int kTextPurchase = 609;
constexpr int kTextBuy = 610;
constexpr int kTextGoldStatus = 626;
constexpr int kTextGoldPopup = 243;
// The university's rows of "Help.txt", counted from its first.
constexpr int kHelpSection = 18;
constexpr int kHelpCancel = 0, kHelpOk = 1, kHelpBuy = 2;
// Hide or show, and make insensitive or sensitive, a page's widgets.
constexpr int kPageFlags = kWidgetMouseSensitive | kWidgetVisible;
// The icons are 44 wide and the state bars 100, so an icon starts 28 further right to sit in the
// middle, as 26 + 28 = 54; the last two are a pixel less.
constexpr int kIconX[4] = {54, 158, 261, 365};
constexpr int kStateX[4] = {26, 130, 234, 338};

const HelpTextPair* helpRow(int row) {
  const std::vector<HelpTextPair>& rows = gHelpText[kHelpSection - 1];
  // The cast turns a negative row into a huge number, so one comparison catches both ends.
  return static_cast<size_t>(row) < rows.size() ? &rows[static_cast<size_t>(row)] : nullptr;
}
const char* helpStatus(int row) {
  const HelpTextPair* pair = helpRow(row);
  return pair && pair->name ? pair->name : "";
}
const char* helpPopup(int row) {
  const HelpTextPair* pair = helpRow(row);
  return pair && pair->text ? pair->text : "";
}

const char* skillName(int skill) {
  const char* name = SecondarySkillName(skill);
  return name ? name : "";
}
const char* firstLevelName() { return gSkillLevelNames[0] ? gSkillLevelNames[0] : ""; }
// Each skill has three frames in a row, after three that belong to no skill: skill 0 starts at
// frame 3 and skill 4 at 15. An invalid skill gets frame 0.
int iconFrame(int skill) { return IsValidSecondarySkill(skill) ? 3 * (skill + 1) : 0; }

player* ownerOf(const hero* h) { return h ? h->GetOwnerPlayer() : nullptr; }

std::string learnableText(int skill) {
  return FormatString(GeneralTextOrEmpty(kTextLearnable).c_str(), firstLevelName(), skillName(skill),
                      kUniversitySkillPrice);
}

}  // namespace

// Returns 0 if the hero can learn the skill, else the number of the general text that says why
// not, which callers show or switch on directly. The order decides between several reasons: a hero
// with no free place who already has the skill is told that he knows it.
int UniversityRefusal(const hero& visitor, int skill) {
  // Has to come first, as the skill indexes the arrays below.
  if (!IsValidSecondarySkill(skill)) return kTextClassRefuses;
  if (visitor.skillLevel[skill] >= 1) return kTextKnown;
  const int heroClass = std::clamp<int>(visitor.heroClass, 0, kHeroClassCount - 1);
  // A chance of 0 in the class's table means that this class does not learn the skill.
  if (gHeroClassTraits[static_cast<size_t>(heroClass)].skillChance[skill] == 0) return kTextClassRefuses;
  if (visitor.skillCount >= kMaxKnownSkills) return kTextNoPlace;
  return 0;
}

type_university_skill_button::type_university_skill_button(int x, int y, int width, int height, int itemId,
                                                           const char* spriteName, int skill)
    : iconWidget(x, y, width, height, itemId, spriteName, iconFrame(skill), 0, false, 0, kIconStyleSprite),
      skill(skill) {}

type_university_skill_button::~type_university_skill_button() = default;

// A right click explains the skill's first level, even on a locked icon. A left click opens the
// purchase unless the icon is locked, as the one on the purchase page is. The release is left to
// others.
bool type_university_skill_button::OnClick(bool pressed, bool rightButton) {
  if (!pressed) return false;
  auto* window = dynamic_cast<type_university_window*>(owner);
  if (rightButton) {
    const char* text = SecondarySkillLevelText(skill, 0);
    ShowRequester(text ? text : "", kRequesterPopup);
  } else if (!locked && window) {
    window->OpenPurchase(skill);
  }
  return true;
}

type_university_window::type_university_window(hero& visitor, const int (&skills)[4])
    : CAdvPopup(135, 206, 465, 388, kWindowSaveUnder | kWindowShadow), visitor(&visitor) {
  // The page lists borrow their pointers; the widgets themselves belong to the owned list and are
  // deleted with it.
  auto onList = [this](widget* made) {
    listPage.push_back(made);
    return made;
  };
  auto onPurchase = [this](widget* made) {
    purchasePage.push_back(made);
    return made;
  };
  auto text = [](int x, int y, int width, int height, const std::string& shown, int itemId) {
    return new textWidget(x, y, width, height, shown.c_str(), "smalfont.fnt", 1, itemId, kAlignCentre, 0);
  };
  // Enough for the 38 widgets made below without growing the list on the way.
  ownedWidgets.reserve(48);

  onList(Own(new bitmapBorder(0, 0, 465, 388, kUniversityBackground, "univers1.pcx", 0)));
  onList(Own(new textWidget(21, 16, 422, 20, GeneralTextOrEmpty(kTextTitle).c_str(), "medfont.fnt", 7, kUniversityTitle,
                            kAlignCentre, 0)));
  onList(Own(new bitmapBorder(175, 36, 114, 80, kUniversityBuilding, "univbldg.pcx", 0)));
  onList(Own(text(27, 129, 410, 70, GeneralTextOrEmpty(kTextWelcome), kUniversityText)));
  for (int k = 0; k < 4; ++k) {
    skillEntry& entry = skillEntries[k];
    entry.skill = skills[k];
    // Each skill takes three ids in a row, for its icon, name bar and level bar: the third skill
    // has offsets 6, 7 and 8.
    entry.icon = Own(new type_university_skill_button(kIconX[k], 234, 44, 44, kUniversityFirstIcon + 3 * k,
                                                      "SecSkill.def", skills[k]));
    onList(entry.icon);
    entry.nameState = Own(new iconWidget(kStateX[k], 212, 100, 18, kUniversityFirstIcon + 3 * k + 1, "Univcolr.def",
                                         0, 0, false, 0, kIconStyleSprite));
    onList(entry.nameState);
    entry.levelState = Own(new iconWidget(kStateX[k], 282, 100, 18, kUniversityFirstIcon + 3 * k + 2, "Univcolr.def",
                                          0, 0, false, 0, kIconStyleSprite));
    onList(entry.levelState);
    // The name lies in the same rectangle as its bar, whose frame gives it the colour of the
    // skill's state.
    entry.title = Own(text(kStateX[k], 212, 100, 18, skillName(skills[k]), -1));
    onList(entry.title);
    onList(Own(text(kStateX[k], 282, 100, 18, firstLevelName(), -1)));
  }
  onList(Own(new bitmapBorder(199, 312, 66, 32, -1, "Box64x30.pcx", 0)));
  auto* ok = Own(new type_func_button(200, 313, 64, 30, kUniversityOk, "iOkay.def",
                                      [this](uiEvent* event) { return UniversityOkClicked(event); }, 0, 1));
  // 27 is Escape and 13 is Return.
  ok->AddHotKey(27);
  ok->AddHotKey(13);
  ok->SetHelpText(helpStatus(kHelpOk), nullptr, true);
  onList(ok);

  onPurchase(Own(new bitmapBorder(0, 0, 465, 388, kUniversityPurchaseBackground, "univers2.pcx", 0)));
  purchaseEntry.title = Own(text(179, 27, 100, 16, "", kUniversityPurchaseTitle));
  onPurchase(purchaseEntry.title);
  // Skill 0 is just a start value; SetupSkillEntry puts in the chosen skill when the page opens.
  purchaseEntry.icon =
      Own(new type_university_skill_button(210, 50, 44, 44, kUniversityPurchaseIcon, "SecSkill.def", 0));
  purchaseEntry.icon->locked = 1;
  onPurchase(purchaseEntry.icon);
  onPurchase(Own(text(179, 97, 100, 16, firstLevelName(), kUniversityPurchaseLevel)));
  descriptionText = Own(text(28, 133, 409, 67, "", kUniversityDescription));
  onPurchase(descriptionText);
  auto* gold = Own(new iconWidget(216, 208, 32, 32, kUniversityGold, "resource.def", kResourceGold, 0, false, 0,
                                  kIconStyleSprite));
  gold->SetHelpText(GeneralTextOrEmpty(kTextGoldStatus).c_str(), GeneralTextOrEmpty(kTextGoldPopup).c_str(), true);
  onPurchase(gold);
  onPurchase(Own(text(196, 259, 69, 17, FormatString("%d", kUniversitySkillPrice), kUniversityPrice)));
  onPurchase(Own(new bitmapBorder(147, 299, 66, 34, -1, "Box64x32.pcx", 0)));
  buyButton = Own(new type_func_button(148, 300, 64, 32, kUniversityBuy, "iBuy30.def",
                                       [this](uiEvent* event) { return UniversityBuyClicked(event); }, 0, 1));
  onPurchase(buyButton);
  onPurchase(Own(new bitmapBorder(251, 299, 66, 34, -1, "Box64x32.pcx", 0)));
  auto* cancel = Own(new type_func_button(252, 300, 64, 32, kUniversityCancel, "iCancel.def",
                                          [this](uiEvent* event) { return UniversityCancelClicked(event); }, 0, 1));
  cancel->AddHotKey(27);
  cancel->SetHelpText(helpStatus(kHelpCancel), nullptr, true);
  onPurchase(cancel);

  // Belongs to neither page, so switching pages leaves the status line visible.
  statusText = Own(text(8, 362, 448, 18, "", kUniversityStatus));
  AddOwnedWidgets();
  const int local = gGame ? std::clamp(gGame->GetLocalPlayerIndex(), 0, kPlayerCount - 1) : 0;
  SendCommand(kEventCommand, kCommandSetPlayerColour, kUniversityBackground, local);
}

type_university_window::~type_university_window() {
  DeleteOwnedWidgets();
  // The page lists point to the widgets just deleted, so they are emptied as well.
  listPage.clear();
  purchasePage.clear();
}

// Serves the four list entries and the purchase entry alike. The purchase entry has no state bars,
// hence the tests for null before each command.
void type_university_window::SetupSkillEntry(skillEntry& entry) {
  std::string text;
  int frame = kUniversityLearnableFrame;
  // The cases are the text numbers UniversityRefusal returns; its 0 falls to the default, a skill
  // that can be learned. Without a visitor the skill counts as refused.
  switch (visitor ? UniversityRefusal(*visitor, entry.skill) : kTextClassRefuses) {
    case kTextKnown:
      text = GeneralTextOrEmpty(kTextKnown);
      frame = kUniversityKnownFrame;
      break;
    case kTextClassRefuses:
      text = GeneralTextOrEmpty(kTextClassRefuses);
      frame = kUniversityRefusedFrame;
      break;
    case kTextNoPlace:
      text = GeneralTextOrEmpty(kTextNoPlace);
      frame = kUniversityRefusedFrame;
      break;
    default:
      text = learnableText(entry.skill);
      break;
  }
  if (entry.nameState) entry.nameState->SendCommand(kCommandSetFrame, frame);
  if (entry.levelState) entry.levelState->SendCommand(kCommandSetFrame, frame);
  if (entry.icon) {
    entry.icon->skill = entry.skill;
    entry.icon->SendCommand(kCommandSetFrame, iconFrame(entry.skill));
    entry.icon->SetHelpText(text.c_str(), nullptr, true);
  }
}

// Does not redraw by itself, so the buttons' handlers call Redraw after it.
void type_university_window::ShowSkillList() {
  for (widget* shown : purchasePage) shown->SendCommand(kCommandClearFlags, kPageFlags);
  for (widget* shown : listPage) shown->SendCommand(kCommandSetFlags, kPageFlags);
  // One purchase can change more than the skill bought: once the hero's last place is filled, the
  // other unknown skills can no longer be learned.
  for (skillEntry& entry : skillEntries) SetupSkillEntry(entry);
  purchaseEntry.skill = -1;
}

void type_university_window::OpenPurchase(int skill) {
  if (!visitor) return;
  // Icons of refused skills still take clicks, so the refusal is worked out again here and its
  // text shown, with the list left in place.
  if (const int refusal = UniversityRefusal(*visitor, skill)) {
    ShowRequester(GeneralTextOrEmpty(refusal).c_str(), kRequesterOk);
    return;
  }
  for (widget* shown : listPage) shown->SendCommand(kCommandClearFlags, kPageFlags);
  for (widget* shown : purchasePage) shown->SendCommand(kCommandSetFlags, kPageFlags);
  const std::string description =
      FormatString(GeneralTextOrEmpty(kTextPurchase).c_str(), firstLevelName(), skillName(skill), kUniversitySkillPrice);
  descriptionText->SendCommand(kCommandSetText, reinterpret_cast<intptr_t>(description.c_str()));
  purchaseEntry.skill = skill;
  purchaseEntry.icon->locked = 1;
  purchaseEntry.title->SendCommand(kCommandSetText, reinterpret_cast<intptr_t>(skillName(skill)));
  const std::string buyStatus = FormatString(GeneralTextOrEmpty(kTextBuy).c_str(), skillName(skill));
  buyButton->SetHelpText(buyStatus.c_str(), nullptr, true);
  // Reads purchaseEntry.skill, so the skill has to be stored before this call.
  SetupSkillEntry(purchaseEntry);
  const player* owner = ownerOf(visitor);
  // Having exactly the price is enough. A hero without an owner cannot buy.
  buyButton->SetEnabled(owner && owner->resources[kResourceGold] > kUniversitySkillPrice - 1);
  Redraw(true);
}

int type_university_window::UniversityBuyClicked(uiEvent* event) {
  const int skill = purchaseEntry.skill;
  // The help request is answered before the click is looked at, so it spends nothing.
  if (IsCommand(*event, kCommandHelp)) {
    const std::string text = FormatString(helpPopup(kHelpBuy), firstLevelName(), skillName(skill), kUniversitySkillPrice);
    ShowRequester(text.c_str(), kRequesterPopup, -1, -1, kPictureSecondarySkill, iconFrame(skill));
    return kEventTaken;
  }
  if (!IsCommand(*event, kCommandClicked) || (event->flags & kEventFromRightButton)) return kEventTaken;
  player* owner = ownerOf(visitor);
  // A skill of -1 means that the list is showing and nothing has been chosen.
  if (!owner || !visitor || skill < 0) return kEventTaken;
  // The gold is not compared with the price here; OpenPurchase did that when it enabled or
  // disabled this button.
  owner->resources[kResourceGold] -= kUniversitySkillPrice;
  visitor->AddSecondarySkill(skill, 1);
  ShowSkillList();
  Redraw(true);
  return kEventTaken;
}

int type_university_window::UniversityCancelClicked(uiEvent* event) {
  if (IsCommand(*event, kCommandHelp)) {
    ShowRequester(helpPopup(kHelpCancel), kRequesterPopup);
    return kEventTaken;
  }
  if (!IsCommand(*event, kCommandClicked) || (event->flags & kEventFromRightButton)) return kEventTaken;
  ShowSkillList();
  Redraw(true);
  return kEventTaken;
}

int type_university_window::UniversityOkClicked(uiEvent* event) {
  if (IsCommand(*event, kCommandHelp)) {
    ShowRequester(helpPopup(kHelpOk), kRequesterPopup);
    return kEventTaken;
  }
  if (!IsCommand(*event, kCommandClicked) || (event->flags & kEventFromRightButton)) return kEventTaken;
  if (gWindowManager) gWindowManager->modalResult = 0;
  // Rewrites the click into a close command and passes it on with kEventAct instead of reporting
  // it as taken.
  event->subtype = kCommandClose;
  event->itemId = kDialogClosedByCommand;
  return kEventAct;
}

// Leaving the widgets gives null, and the status line is then emptied.
void type_university_window::OnWidgetHover(widget* hovered) {
  const char* text = hovered && hovered->GetStatusText() ? hovered->GetStatusText() : "";
  statusText->SendCommand(kCommandSetText, reinterpret_cast<intptr_t>(text));
  Redraw(true);
}

int type_university_window::RunModal(bool fadeIn) {
  // The constructor leaves both pages' flags as the widgets were made, so the list page has to be
  // chosen before the loop starts.
  ShowSkillList();
  return heroWindow::RunModal(fadeIn);
}

int type_university_window::HandleMessage(uiEvent* event) {
  // The modal loop has shown the motion to the widgets, which report the
  // one under the pointer (OnWidgetHover).
  const int answer = CAdvPopup::HandleMessage(event);
  if (answer == kEventNotTaken && event->type == kEventMouseMove) return kEventTaken;
  return answer;
}

// Ends the window the way the OK button does, but the event need not be a command here, so its
// type is set too.
int type_university_window::CloseForNetwork(uiEvent* event) {
  if (gWindowManager) gWindowManager->modalResult = 0;
  event->type = kEventCommand;
  event->subtype = kCommandClose;
  event->itemId = kDialogClosedByCommand;
  return kEventAct;
}

// The window keeps a pointer to the visitor, who must exist until the modal run ends; the window
// is deleted right after it.
void RunUniversityWindow(hero& visitor, const int (&skills)[4]) {
  auto* window = new (std::nothrow) type_university_window(visitor, skills);
  if (!window) HandleOutOfMemory();
  window->MoveTo(-1, -1);
  window->RunModal(false);
  delete window;
}
