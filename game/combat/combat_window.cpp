// The battle's window: its widgets, the status line and the combat log,
// the buttons' help, the panel's replacement, the chat line and the chat
// commands of single-player battles.
#include "game/combat/combat_window.h"

#include "game/combat/combat_manager.h"
#include "game/heroes/hero_record.h"
#include "game/heroes/spell_ids.h"
#include "game/net/chat_log.h"
#include "game/net/net_globals.h"
#include "game/resources/artifact_ids.h"
#include "game/resources/bitmap16.h"
#include "game/resources/font.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/display.h"
#include "game/shell/idle_pump.h"
#include "game/shell/timing.h"
#include "game/shell/ui_event.h"
#include "game/state/chat_codes.h"
#include "game/state/chat_messages.h"
#include "game/state/game.h"
#include "game/state/network_play.h"
#include "game/state/turn_state.h"
#include "game/ui/border.h"
#include "game/ui/button.h"
#include "game/ui/requester.h"
#include "game/ui/text_widget.h"
#include "game/ui/window_manager.h"

#include <algorithm>
#include <iterator>

// Set as the last step of the window's constructor and cleared by its destructor only if it still
// points at that window. The log arrows and the chat entry reach the window through it and test it
// for null first.
TCombatWindow* gCombatWindow = nullptr;

namespace {

// Rows 317-327 of "Help.txt" are this section.
constexpr int kCombatHelpSection = 6;
constexpr int kEnterKey = 13;
constexpr int kUpKey = 273;
constexpr int kDownKey = 274;
constexpr int kChatLines = 20;
constexpr int kCombatScreenKind = 1;

// Positions are relative to the panel's top left corner. The table is built into both kinds of
// panel, since the shared base constructor walks it.
struct panelButton {
  int x, y, itemId;
  const char* sprite;
  int hotKey;
};
constexpr panelButton kPanelButtons[] = {
    {54, 5, kCombatItemSurrender, "icm001.def", 's'},  {105, 5, kCombatItemRetreat, "icm002.def", 'r'},
    {3, 5, kCombatItemOptions, "icm003.def", 'o'},     {156, 5, kCombatItemAutoCombat, "icm004.def", 'a'},
    {645, 5, kCombatItemCast, "icm005.def", 'c'},      {696, 5, kCombatItemWait, "icm006.def", 'w'},
    {747, 5, kCombatItemDefend, "icm007.def", 'd'},
};

// The help index 0-10 of a combat item; -1 for others.
int helpIndex(int itemId) {
  // The item ids serve as offsets, so renumbering inside either range shifts the help texts. The
  // range from Surrender counts up from 0, the one from Cast counts up from 6, and the ids outside
  // both ranges are mapped one by one.
  if (itemId >= kCombatItemSurrender && itemId <= kCombatItemLogUp) return itemId - kCombatItemSurrender;
  if (itemId == kCombatItemLogDown) return 5;
  if (itemId >= kCombatItemCast && itemId <= kCombatItemDefend) return itemId - kCombatItemCast + 6;
  if (itemId == kCombatItemPlacementWait) return 9;
  if (itemId == kCombatItemPlacementDone) return 10;
  return -1;
}

// A widget without an entry is left as it is, so AddOwned can pass in backgrounds and text fields
// as well as buttons.
void giveHelp(widget* w) {
  if (const HelpTextPair* pair = CombatButtonHelp(w->itemId)) w->SetHelpText(pair->name, pair->text, false);
}

// The player whose colour the panel wears: the owner of the side that
// acts, else this machine's player.
int panelColour(const combatManager& battle) {
  // The clamp keeps the index inside the two sides: a controllingSide of -1 is read as side 0.
  const int side = std::clamp(battle.controllingSide, 0, 1);
  // Owners outside 0 to 7 have no player colour, so they fall through to the local player, or to 0
  // when there is no game.
  if (battle.owner[side] >= 0 && battle.owner[side] < 8) return battle.owner[side];
  return gGame ? gGame->GetLocalPlayerIndex() : 0;
}


// Chat commands, kept only in their letter-substituted form.
constexpr const char* kBattleCommands[] = {"ezhxirthyzhxi", "dpzrhrthyahd", "raphayjxxpjozw"};
constexpr int kArmySlots = 7;

// Works on slots 0 to 6 of one side; a stack in a higher slot is untouched. Slots that are not in
// battle are skipped, so Die is not called on them, and the count is already zero when Die runs.
void killFirstSlots(combatManager& battle, int side) {
  for (int i = 0; i < kArmySlots; ++i) {
    combatStack& stack = battle.stacks[side][i];
    if (!stack.IsInBattle()) continue;
    stack.count = 0;
    stack.Die();
  }
}

// The chat's lines over the battlefield, with a dark edge under and right
// of every letter so that they read on light ground (sand, snow) as on
// dark.
class chatLinesWidget : public textWidget {
 public:
  using textWidget::textWidget;
  // The text is drawn twice, first in the edge colour one pixel right and down, then in its own
  // colour on top; the reverse order would let the edge cover the letters. Both passes use the
  // same width and alignment so that the lines break alike.
  void Draw() override {
    if (!IsVisible()) return;
    Bitmap16Bit* target = BackBuffer();
    if (!textFont || !target || text.empty()) return;
    textFont->DrawText(text.c_str(), *target, ScreenX() + 1, ScreenY() + 1, width, height, kChatEdgeColour, alignment);
    textFont->DrawText(text.c_str(), *target, ScreenX(), ScreenY(), width, height, colour, alignment);
  }

 private:
  static constexpr int kChatEdgeColour = 6;  // black
};

}  // namespace

// The result points into the help table itself, so it must not be kept across a change of that
// table. It is null for an item without help and also when the loaded section is shorter than the
// index.
const HelpTextPair* CombatButtonHelp(int itemId) {
  const int index = helpIndex(itemId);
  const std::vector<HelpTextPair>& pairs = gHelpText[kCombatHelpSection];
  return index >= 0 && static_cast<size_t>(index) < pairs.size() ? &pairs[static_cast<size_t>(index)] : nullptr;
}

// --- The panel family ---

type_combat_sub_window::type_combat_sub_window(heroWindow* parent, const combatManager& battle,
                                               const char* backgroundName)
    : TSubWindow(0, kCombatPanelTop, gScreenLayer.screenWidth, gScreenLayer.screenHeight - kCombatPanelTop, parent) {
  auto* background = new bitmapBorder(0, 0, width, height, kCombatItemPanel, backgroundName, 0);
  // The colour is picked while the panel is being built, so controllingSide and the owners must be
  // set by then. Replacing the panel picks it afresh.
  background->SetPlayerColor(panelColour(battle));
  AddOwned(background);
  const bool twoHumans = battle.isHuman[0] && battle.isHuman[1];
  for (const panelButton& b : kPanelButtons) {
    widget* made = AddOwned(new button(b.x, b.y, 48, 36, b.itemId, b.sprite, 0, 1, kButtonNoClose, b.hotKey, 0));
    if (b.itemId == kCombatItemDefend) static_cast<button*>(made)->AddHotKey(' ');
    // With a human on both sides automatic combat is not offered: the button stays in place, but
    // greyed and deaf to the mouse.
    if (b.itemId == kCombatItemAutoCombat && twoHumans) made->flags |= kWidgetNoHitTest | kWidgetShaded;
  }
}

// Each widget is taken out of the parent's list before it is deleted; otherwise the window would
// go on walking freed widgets. The parent must therefore outlive the panel's destruction.
type_combat_sub_window::~type_combat_sub_window() {
  for (widget* w : owned_) {
    if (parent) parent->RemoveWidget(w);
    delete w;
  }
}

// Derived panels add their widgets through here too, so the base destructor releases them all. The
// return value lets the caller set hot keys or frames on the new widget.
widget* type_combat_sub_window::AddOwned(widget* added) {
  owned_.push_back(added);
  giveHelp(added);
  AddWidget(added);
  return added;
}

// Widgets are looked up by id in the parent window, and an id that is not found is passed over.
void type_combat_sub_window::ShadeButtons(std::initializer_list<int> itemIds) {
  for (int id : itemIds) {
    if (widget* w = parent ? parent->FindWidget(id) : nullptr) w->flags |= kWidgetNoHitTest | kWidgetShaded;
  }
}

// The base versions do nothing, so the window can call them without asking which panel is in
// place.
void type_combat_sub_window::SetStatusText(const char*) {}
void type_combat_sub_window::SetLogPosition(int, int) {}

void type_combat_sub_window::Disable() {
  ShadeButtons({kCombatItemSurrender, kCombatItemRetreat, kCombatItemOptions, kCombatItemAutoCombat,
                kCombatItemCast, kCombatItemWait, kCombatItemDefend});
  if (parent) parent->Redraw(false);
  UpdateScreen();
}

TCombatControlSubWindow::TCombatControlSubWindow(heroWindow* parent, const combatManager& battle)
    : type_combat_sub_window(parent, battle, "cbar.pcx") {
  statusWidget = static_cast<bitmapBackedTextWidget*>(AddOwned(new bitmapBackedTextWidget(
      214, 7, 400, 32, nullptr, "smalfont.fnt", "cRollovr.pcx", 1, kCombatItemStatus, 1)));
  // The step is captured by value because the handler outlives this constructor. The window is
  // looked up when the handler runs, not when the button is made.
  auto scroller = [](int delta) {
    return [delta](uiEvent*) {
      if (gCombatWindow) gCombatWindow->ScrollLog(delta);
      return 0;
    };
  };
  widget* up = AddOwned(new type_func_button(624, 5, 18, 17, kCombatItemLogUp, "ComSlide.def", scroller(-1), 0, 1));
  widget* down =
      AddOwned(new type_func_button(624, 24, 18, 17, kCombatItemLogDown, "ComSlide.def", scroller(1), 2, 3));
  // The log scrolls with the arrow keys; the buttons only show the way.
  static_cast<button*>(up)->AddHotKey(kUpKey);
  static_cast<button*>(down)->AddHotKey(kDownKey);
  up->flags |= kWidgetShaded;
  down->flags |= kWidgetShaded;
  // Shaded, each keeps its own arrow (the sprite's third frame is the
  // down arrow).
  static_cast<button*>(up)->disabledFrame = 0;
  static_cast<button*>(down)->disabledFrame = 2;
}

void TCombatControlSubWindow::SetStatusText(const char* text) {
  if (!statusWidget) return;
  statusWidget->SetText(text);
  statusWidget->flags |= kWidgetUpdateScreen;
  // Passing the same id as first and last limits the redraw to the status line. The display itself
  // is touched only while the window is open; before that the text is just stored.
  if (parent) parent->Redraw(false, kCombatItemStatus, kCombatItemStatus);
  if (gWindowManager && parent && parent->IsOpen()) {
    gWindowManager->UpdateScreenRect(statusWidget->ScreenX(), statusWidget->ScreenY(), statusWidget->width,
                                     statusWidget->height);
  }
}

TCombatPlacementSubWindow::TCombatPlacementSubWindow(heroWindow* parent, const combatManager& battle)
    : type_combat_sub_window(parent, battle, "CoPlacbr.pcx") {
  AddOwned(new button(213, 4, 198, 36, kCombatItemPlacementWait, "ICM011.def", 0, 1, kButtonNoClose, ' ', 0));
  AddOwned(new button(419, 4, 198, 36, kCombatItemPlacementDone, "ICM012.def", 0, 1, kButtonNoClose, kEnterKey, 0));
}

void TCombatPlacementSubWindow::Disable() {
  // These two go first so that the single redraw in the base version shows them shaded together
  // with the other seven.
  ShadeButtons({kCombatItemPlacementWait, kCombatItemPlacementDone});
  type_combat_sub_window::Disable();
}

// --- The window ---

TCombatWindow::TCombatWindow(combatManager& battle, bool placementPhase)
    : heroWindow(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight, 0), battle_(battle) {
  widget* field = Own(new border(0, 0, gScreenLayer.screenWidth, kCombatPanelTop, kCombatItemField, 1));
  AddWidget(field);
  chatDisplay = Own(new chatLinesWidget(75, 100, 520, 440, nullptr, "medfont.fnt", 13, kCombatItemChatDisplay, 8, 0));
  AddWidget(chatDisplay);
  // Same left edge and size as the control bar's status line, which SetChatMode hides while the
  // entry is in use.
  chatEntry = Own(new CCombatChatEdit(battle, 214, 563, 400, 32));
  AddWidget(chatEntry);
  if (placementPhase) {
    panel = new TCombatPlacementSubWindow(this, battle);
    for (int id : {kCombatItemCast, kCombatItemWait, kCombatItemDefend}) {
      if (widget* w = FindWidget(id)) w->flags |= kWidgetShaded;
    }
  } else {
    panel = new TCombatControlSubWindow(this, battle);
  }
  // Even indices are the left column, odd ones the right. The tall creature popup (267 + 288) and
  // the short one (429 + 126) both end at 555. The hero popup ends at 135 + 202 = 337, so the
  // short one fits below it while the tall one would overlap it.
  heroPopups[0] = new TCombatHeroSubWindow(1, 135, 78, 202, this);
  heroPopups[1] = new TCombatHeroSubWindow(721, 135, 78, 202, this);
  creaturePopups[0] = new TCombatCreatureSubWindow(1, 267, 78, 288, this, 1);
  creaturePopups[1] = new TCombatCreatureSubWindow(721, 267, 78, 288, this, 1);
  creaturePopups[2] = new TCombatCreatureSubWindow(1, 429, 78, 126, this, 2);
  creaturePopups[3] = new TCombatCreatureSubWindow(721, 429, 78, 126, this, 2);
  gCombatWindow = this;
}

TCombatWindow::~TCombatWindow() {
  // The panel goes first, while the window's widget list still exists, because its destructor
  // removes its widgets from that list.
  delete panel;
  panel = nullptr;
  for (auto*& popup : heroPopups) delete std::exchange(popup, nullptr);
  for (auto*& popup : creaturePopups) delete std::exchange(popup, nullptr);
  DeleteOwnedWidgets();
  if (gCombatWindow == this) gCombatWindow = nullptr;
}

void TCombatWindow::Close(bool updateScreen) {
  // From here on the panel is null, which is why the other methods test it. The destructor's later
  // delete then does nothing.
  delete panel;
  panel = nullptr;
  heroWindow::Close(updateScreen);
}

void TCombatWindow::Redraw(bool updateScreen, int firstId, int lastId) {
  heroWindow::Redraw(updateScreen, firstId, lastId);
  // The base redraw may have painted over the entry, so an active entry is drawn once more on top,
  // whatever id range was asked for.
  if (chatEntry && chatEntry->IsChatActive()) chatEntry->Draw();
}

void TCombatWindow::OnWidgetHover(widget* hovered) {
  const char* help = hovered ? hovered->GetStatusText() : nullptr;
  const bool scroller = hovered && (hovered->itemId == kCombatItemLogUp || hovered->itemId == kCombatItemLogDown);
  // While log lines are up, moving over empty ground, a widget without help or a log arrow must
  // not wipe them. A widget with help of its own still replaces them.
  if (logShown_ > 0 && (!help || !*help || scroller)) return;
  if (panel) panel->SetStatusText(help ? help : "");
}

void TCombatWindow::HoverPanelAt(int x, int y) {
  // The panel's widgets are its own, not the window's: the window's whole
  // list is asked, from the top, as a click would ask it.
  widget* under = nullptr;
  for (widget* w = topWidget; w && !under; w = w->next) {
    if (!(w->flags & kWidgetMouseSensitive) || !(w->flags & kWidgetVisible)) continue;
    if (w->flags & (kWidgetShaded | kWidgetNoHitTest | kWidgetFrozen)) continue;
    if (w->ContainsPoint(x, y)) under = w;
  }
  // Ids below the panel's belong to the battlefield part of the window and count here as nothing
  // hovered.
  if (under && under->itemId < kCombatItemPanel) under = nullptr;
  // Reporting only changes keeps the status line from being rewritten at each mouse move over the
  // same button.
  if (under == panelHover_) return;
  panelHover_ = under;
  OnWidgetHover(under);
}

// The placement bar has no status widget, so during placement this is false and SetStatusText
// drops its text, log lines included.
bool TCombatWindow::CanShowStatus() const {
  if (!panel || !panel->statusWidget) return false;
  return battle_.windowReady && !battle_.battleOver;
}

void TCombatWindow::ShowStatusNow(const char* text) {
  if (panel) panel->SetStatusText(text);
}

std::string TCombatWindow::StatusText() const {
  return panel && panel->statusWidget ? panel->statusWidget->text : std::string();
}

// Log text is stored and shown at once, and restarts the hold time. Other text, such as a prompt,
// gives way to log lines until kCombatLogHoldMs has passed, unless it is forced.
void TCombatWindow::SetStatusText(const std::string& text, bool addToLog, bool force) {
  if (!CanShowStatus()) return;
  const int now = static_cast<int>(GetTickCount());
  if (addToLog) {
    lastLogTime_ = now;
    ++logShown_;
    const size_t lineBreak = text.find('\n');
    if (lineBreak == std::string::npos) {
      logLines_.push_back(text);
    } else {
      std::string joined = text;
      joined[lineBreak] = ' ';
      const font* f = panel->statusWidget->GetFont();
      // A two-line message becomes one log line if it fits the status width when joined by a
      // space; otherwise it is stored as two lines and counts as two.
      if (!f || f->StringWidth(joined.c_str()) <= panel->statusWidget->width) {
        logLines_.push_back(joined);
      } else {
        ++logShown_;
        logLines_.push_back(text.substr(0, lineBreak));
        logLines_.push_back(text.substr(lineBreak + 1));
      }
    }
    logShown_ = std::min(logShown_, 2);
    ShowLogLine(static_cast<int>(logLines_.size()) - logShown_);
    return;
  }
  if (logShown_ == 0 || force || now - lastLogTime_ >= kCombatLogHoldMs) ShowStatusNow(text.c_str());
}

// Has to be called repeatedly, since nothing here sets a timer. Resetting the count makes the next
// message start alone instead of joining an old line.
void TCombatWindow::ExpireLog() {
  if (logShown_ == 0 || !CanShowStatus()) return;
  if (static_cast<int>(GetTickCount()) - lastLogTime_ < kCombatLogHoldMs) return;
  logShown_ = 0;
  ShowStatusNow("");
}

// Shows the line and its successor, if there is one. An index outside the log is ignored, which
// also covers an empty log. The stored index is where ScrollLog starts from, and the new time
// stamp prolongs the hold.
void TCombatWindow::ShowLogLine(int index) {
  const int lines = static_cast<int>(logLines_.size());
  if (index < 0 || index >= lines) return;
  firstLogLine_ = index;
  std::string shown = logLines_[static_cast<size_t>(index)];
  if (index + 1 < lines) shown += "\n" + logLines_[static_cast<size_t>(index) + 1];
  ShowStatusNow(shown.c_str());
  if (panel) panel->SetLogPosition(index, lines);
  lastLogTime_ = static_cast<int>(GetTickCount());
}

void TCombatWindow::ScrollLog(int delta) {
  // With fewer than two lines the last shown line is line 0.
  const int last = std::max(0, static_cast<int>(logLines_.size()) - 2);
  ShowLogLine(std::clamp(firstLogLine_ + delta, 0, last));
}

bool TCombatWindow::ShowButtonHelp(const uiEvent& command) {
  const HelpTextPair* pair = CombatButtonHelp(command.itemId);
  if (!pair) return false;
  ShowRequester(pair->text, kRequesterPopup);
  return true;
}

void TCombatWindow::ReplacePanelWithControlBar() {
  // The old panel is deleted before the new one is built because both use the same item ids, and
  // lookups by id must find the new widgets.
  delete panel;
  panel = new TCombatControlSubWindow(this, battle_);
  if (!IsOpen()) return;
  Redraw(false);
  if (gWindowManager) gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
}

void TCombatWindow::RefreshChatDisplay(bool updateScreen) {
  // The lines shown change only through TakeChatChanges, whose caller
  // draws the battlefield under them again: a line drawn here as it
  // arrives would reach the display only where the battlefield happens to
  // be copied.
  if (!chatDisplay || !IsOpen()) return;
  heroWindow::Redraw(false, kCombatItemChatDisplay, kCombatItemChatDisplay);
  if (updateScreen && gWindowManager) {
    gWindowManager->UpdateScreenRect(chatDisplay->ScreenX(), chatDisplay->ScreenY(), chatDisplay->width,
                                     chatDisplay->height);
  }
}

bool TCombatWindow::TakeChatChanges() {
  if (!chatDisplay) return false;
  // A copy is needed because ShowInWidget rewrites the widget's text in place. A true result tells
  // the caller to redraw the battlefield and the chat lines.
  const std::string before = chatDisplay->text;
  gChatLog.ShowInWidget(chatDisplay, true, kChatLines);
  return chatDisplay->text != before;
}

// Without a status line, as in the placement bar, there is nothing to hide or restore.
void TCombatWindow::SetChatMode(bool on) {
  widget* status = panel ? panel->statusWidget : nullptr;
  if (!status) return;
  if (on) {
    status->flags &= static_cast<uint16_t>(~(kWidgetVisible | kWidgetMouseSensitive));
  } else {
    status->flags |= kWidgetVisible | kWidgetMouseSensitive;
    if (IsOpen()) panel->Redraw(true);
  }
}

// --- The chat entry ---

CCombatChatEdit::CCombatChatEdit(combatManager& battle, int x, int y, int width, int height)
    : CGameChatEdit(x, y, width, height, kChatLength, "smalfont.fnt", 4, 256, "cRollovr.pcx", 0, 7, 5),
      battle_(battle) {}

void CCombatChatEdit::SendText(const std::string& line, int colour) {
  // Works on a copy because a recognised command is overwritten with its reply, and that reply is
  // then sent in place of what was typed.
  std::string typed = line;
  if (!IsMultiplayerGame()) CheckChatCommand(battle_, typed);
  SendChatMessage(typed, colour);
}

void CCombatChatEdit::Activate() {
  if (gCombatWindow) gCombatWindow->SetChatMode(true);
  CGameChatEdit::Activate();
}

void CCombatChatEdit::Deactivate() {
  // The reverse of Activate: the entry is closed before the status line is shown and redrawn in
  // its place.
  CGameChatEdit::Deactivate();
  if (gCombatWindow) gCombatWindow->SetChatMode(false);
}

// --- Chat commands ---

void CheckChatCommand(combatManager& battle, std::string& typed) {
  const std::string encoded = EncodeChatCommand(typed);
  // The whole line must match after encoding; the table is never turned back into plain text.
  // Ordinary chat leaves here unchanged.
  const auto found = std::find(std::begin(kBattleCommands), std::end(kBattleCommands), encoded);
  if (found == std::end(kBattleCommands)) return;
  battle.ClearActiveHighlight(false);
  const int side = std::clamp(battle.controllingSide, 0, 1);
  // The position in kBattleCommands selects the effect, so the table and the cases must be
  // reordered together: 0 strikes the controlling side, 1 the other side, and the last one equips
  // the controlling side's hero.
  switch (found - std::begin(kBattleCommands)) {
    case 0: killFirstSlots(battle, side); break;
    case 1: killFirstSlots(battle, 1 - side); break;
    default:
      // A side without a hero gets nothing, yet the reply and the marks below still apply.
      if (hero* h = battle.heroes[side]) {
        h->spellPoints = 999;
        if (!h->HasArtifact(kSpellBookArtifact)) h->GiveArtifact({kSpellBookArtifact, -1}, true);
        for (int spell = 0; spell < kHeroSpellCount; ++spell) h->LearnSpell(spell);
      }
      break;
  }
  typed = GeneralTextOrEmpty(kTextHelped);
  if (gGame) {
    // Records in the game that a command was used; a campaign carries a mark of its own as well.
    gGame->chatCommandUsed = 1;
    if (gIsCampaignGame) gGame->campaign.cheatUsed = 1;
  }
}

// --- The manager's side of the window ---

void combatManager::OpenCombatScreen() {
  // A second call while the window exists does nothing, so the first window is not leaked.
  if (!gWindowManager || combatWindow) return;
  combatWindow = new TCombatWindow(*this, placementPhase != 0);
  gWindowManager->AddWindow(combatWindow, -1, false);
  gScreenKind = kCombatScreenKind;
  // The battlefield is drawn first and the widgets over it, then the display is updated once for
  // both.
  DrawBattlefield(false, false, false, 0, true, false);
  combatWindow->Redraw(false);
  gWindowManager->UpdateScreenRect(0, 0, gScreenLayer.screenWidth, gScreenLayer.screenHeight);
}

void combatManager::CloseCombatScreen() {
  if (!combatWindow) return;
  // The window manager must let go of the window before it is deleted.
  if (gWindowManager) gWindowManager->RemoveWindow(combatWindow);
  delete combatWindow;
  combatWindow = nullptr;
  // Reset only if it still names the combat screen, so a value set by another screen is kept.
  if (gScreenKind == kCombatScreenKind) gScreenKind = 0;
}

void combatManager::ShowStatus(const std::string& text) {
  if (!combatWindow) return;
  // Empty text clears the line at once, even within the log's hold time, and leaves no entry in
  // the log.
  if (text.empty()) {
    combatWindow->SetStatusText(text, false, true);
  } else {
    combatWindow->SetStatusText(text, true, false);
  }
}

void combatManager::AddLogLine(const std::string& text) {
  // Unlike ShowStatus, empty text is ignored here and does not clear the line.
  if (combatWindow && !text.empty()) combatWindow->SetStatusText(text, true, false);
}
