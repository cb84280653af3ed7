// What each colour's slot of the set-up shows and may change: towns,
// heroes and names by the scenario's player entries, the local slot, and
// the changes the panel's rows make.
#include "game/menus/selection_window.h"

#include "game/heroes/hero_record.h"
#include "game/heroes/hero_tables.h"
#include "game/net/net_globals.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/preferences.h"
#include "game/shell/random.h"
#include "game/state/game.h"
#include "game/state/network_play.h"
#include "game/state/saved_game.h"
#include "game/state/scenario_records.h"
#include "game/ui/text_entry_widget.h"
#include "game/ui/text_widget.h"

#include <cstring>

namespace {


// Answers, for a player colour, what the set-up panel shows and what may be changed, by weighing
// the scenario's entry against the slot table and, in load mode, the saved state. The questions
// begin with a lookup that yields null without a game or for a colour out of range, and they turn
// that null into -1, false or the no-hero text. Changes write to the slot, rebuild the hero lists,
// and then redraw the row or send the table to the other players. Name editing opens a field over
// the row's label and ends by storing the text and showing the label again.
const mapHeaderPlayer* entryOf(int colour) {
  if (!gGame || colour < 0 || colour >= kPlayerCount) return nullptr;
  return &gGame->header.players[colour];
}

// Either hero-choice byte of the entry lets the player choose the hero.
bool heroChoice(const mapHeaderPlayer& entry) { return entry.hasMainTown || entry.extraByte; }

// The name of a hero record, before a scenario names it the table's; empty
// outside the table.
std::string heroName(int heroId) {
  if (!gGame || !IsValidHeroId(heroId)) return std::string();
  const char* name = gGame->heroes[heroId].name;
  // The length is bounded by the array, so a name that fills it without a terminator is not read
  // past its end.
  std::string text(name, strnlen(name, sizeof gGame->heroes[heroId].name));
  // Tested separately from IsValidHeroId, since the traits table has its own size.
  if (text.empty() && heroId < kHeroTraitCount && gHeroTraits[heroId].name) text = gHeroTraits[heroId].name;
  return text;
}

std::string customName(const mapHeaderPlayer& entry) {
  return std::string(entry.heroName, strnlen(entry.heroName, sizeof entry.heroName));
}

}  // namespace

// May return null: in hot seat play when the first slot has no net id, otherwise when no slot
// carries our own id. Callers have to test for it.
playerSlot* TSingleSelectionWindow::GetLocalSlot() {
  if (gMultiplayerMode == kMultiplayerHotSeat) return slots.players[0].netId != 0 ? &slots.players[0] : nullptr;
  return slots.FindByNetId(gOwnNetId);
}

int TSingleSelectionWindow::LocalColour() const { return slots.ColourOfPlayer(gOwnNetId); }

bool TSingleSelectionWindow::IsColourShown(int colour) const {
  if (!gGame || colour < 0 || colour >= kPlayerCount) return false;
  if (gGame->setup.handicap[colour] == kSetupAbsent) return false;
  return !(loadMode && gGame->eliminated[colour]);
}

// Gives the player the lowest colour that no slot holds and a human may play; when loading,
// eliminated colours are passed over. If none is left, the record keeps the colour it had.
bool TSingleSelectionWindow::AssignFreeColour(int32_t netId) {
  playerSlot* record = slots.FindByNetId(netId);
  if (!record || !gGame) return false;
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    if (slots.FindByColour(colour) || !gGame->header.players[colour].canBeHuman) continue;
    if (loadMode && gGame->eliminated[colour]) continue;
    record->colour = colour;
    return true;
  }
  return false;
}

// False when townFlag is set, even though the town can be changed then too; CanChangeTown
// therefore tests the flag as well.
bool TSingleSelectionWindow::HasTownChoice(int colour) const {
  const mapHeaderPlayer* entry = entryOf(colour);
  return entry && !entry->townFlag && CountAllowedTowns(entry->allowedTownTypes) > 1;
}

int TSingleSelectionWindow::GetSlotTown(int colour) const {
  const mapHeaderPlayer* entry = entryOf(colour);
  if (!entry) return -1;
  const playerSlot& slot = slots.SlotOf(colour);
  // With townFlag set, the slot's own town is the answer, and -1 means none has been picked.
  // Otherwise the slot counts only where there is a real choice: with types 2 and 5 allowed, a
  // stored 5 gives 5 and a stored -1 gives 2.
  if (entry->townFlag) return slot.town >= 0 && slot.town < 8 ? slot.town : -1;
  if (HasTownChoice(colour) && slot.town >= 0 && slot.town < 8) return slot.town;
  // The lowest allowed town type; a colour without one has no town.
  return entry->allowedTownTypes ? PickRandomFlagIndex(entry->allowedTownTypes, true) : -1;
}

// The result may be a portrait number rather than the hero's own id, because a portrait set in the
// entry wins over its hero. Use GetSlotHeroIndex for the hero himself.
int TSingleSelectionWindow::GetSlotHero(int colour) const {
  const mapHeaderPlayer* entry = entryOf(colour);
  if (!entry) return -1;
  if (loadMode) {
    if (entry->heroPortrait >= 0) return entry->heroPortrait;
    const uint8_t started = gGame->setup.startingHero[colour];
    // The stored byte is unsigned, so its absent mark has to be turned into the -1 that callers
    // expect.
    return started == kSetupAbsent ? -1 : started;
  }
  if (heroChoice(*entry)) return slots.SlotOf(colour).ChosenHero();
  return entry->heroPortrait >= 0 ? entry->heroPortrait : entry->hero;
}

// Unlike GetSlotHero, this passes over the portrait: an entry without a hero choice, with hero 5
// and portrait 20, gives 5 here and 20 there outside load mode.
int TSingleSelectionWindow::GetSlotHeroIndex(int colour) const {
  const mapHeaderPlayer* entry = entryOf(colour);
  if (!entry) return -1;
  if (heroChoice(*entry) || entry->hero < 0) return slots.SlotOf(colour).ChosenHero();
  return entry->hero;
}

std::string TSingleSelectionWindow::GetSlotHeroName(int colour) const {
  const mapHeaderPlayer* entry = entryOf(colour);
  if (!entry) return GeneralTextOrEmpty(kTextNoHero);
  // A custom name counts only when the entry names a hero for it to belong to.
  const std::string custom = entry->hero >= 0 ? customName(*entry) : std::string();
  if (loadMode) {
    if (!custom.empty()) return custom;
    const uint8_t started = gGame->setup.startingHero[colour];
    if (started != kSetupAbsent && IsValidHeroId(started)) return heroName(started);
    return GeneralTextOrEmpty(kTextNoHero);
  }
  const int shown = GetSlotHero(colour);
  if (IsValidHeroId(shown)) {
    if (!custom.empty()) return custom;
    // The shown number may be a portrait, so a hero fixed by the entry is named by his own id:
    // hero 5 with portrait 20 gets the name of hero 5.
    return heroName(heroChoice(*entry) || entry->hero < 0 ? shown : entry->hero);
  }
  return GeneralTextOrEmpty(kTextNoHero);
}

bool TSingleSelectionWindow::CanChangeTown(int colour) const {
  const mapHeaderPlayer* entry = entryOf(colour);
  if (!entry || loadMode) return false;
  if (gMultiplayerMode != kMultiplayerHotSeat) {
    const playerSlot& slot = slots.SlotOf(colour);
    // Net id 0 marks a slot without a player, so it must not match even if our own id is 0.
    const bool own = slot.netId != 0 && slot.netId == gOwnNetId;
    // Outside hot seat play a player changes only his own slot; the host may also change slots
    // that have no player.
    if (!own && !(IsHost() && slot.netId == 0)) return false;
  }
  return entry->townFlag || HasTownChoice(colour);
}

bool TSingleSelectionWindow::CanChangeHero(int colour) const {
  const mapHeaderPlayer* entry = entryOf(colour);
  if (!entry || loadMode) return false;
  const playerSlot& slot = slots.SlotOf(colour);
  if (gMultiplayerMode != kMultiplayerHotSeat && slot.netId != 0 && slot.netId != gOwnNetId) return false;
  // Slots without a player are refused here even for the host, unlike in CanChangeTown, and a town
  // must be known first.
  return GetSlotTown(colour) != -1 && slot.netId != 0 && heroChoice(*entry);
}

// Counts the visible colours below this one: with 0, 2 and 3 in the game, colour 3 is in row 2.
// Colours that are absent, or eliminated in a loaded game, take no row.
int TSingleSelectionWindow::GetSlotRowPosition(int colour) const {
  if (!gGame) return 0;
  int row = 0;
  for (int below = 0; below < colour && below < kPlayerCount; ++below) {
    if (gGame->setup.playerByte[below] == kSetupAbsent) continue;
    if (loadMode && gGame->eliminated[below]) continue;
    ++row;
  }
  return row;
}

// True where the player chooses the hero, that is, where GetSlotHero outside load mode reads the
// slot instead of the entry's hero.
bool TSingleSelectionWindow::ScenarioGivesHero(int colour) const {
  const mapHeaderPlayer* entry = entryOf(colour);
  return entry && heroChoice(*entry);
}

bool TSingleSelectionWindow::HasFixedMainHero(int colour) const {
  const mapHeaderPlayer* entry = entryOf(colour);
  return entry && entry->hero >= 0;
}

// The town is stored unchecked; GetSlotTown tests its range on reading. The hero choice is dropped
// along with the old town, and the lists are rebuilt before conflicts are resolved. With
// fromHandler set, drawing the row is left to the caller.
void TSingleSelectionWindow::SetSlotTown(int colour, int town, bool fromHandler) {
  if (colour < 0 || colour >= kPlayerCount) return;
  playerSlot& slot = SlotOf(colour);
  slot.town = town;
  slot.heroIndex = -1;
  BuildHeroLists();
  ResolveHeroConflicts();
  if (!fromHandler) DrawSlotRow(colour, true);
}

void TSingleSelectionWindow::CycleHero(int direction, playerSlot& slot) { slots.CycleHero(direction, slot); }

void TSingleSelectionWindow::ResolveHeroConflicts() { slots.ResolveHeroConflicts(); }

void TSingleSelectionWindow::OnColourFlagClicked(int colour) {
  if (!IsHost() || !gGame || colour < 0 || colour >= kPlayerCount) return;
  const bool humanMay = gGame->header.players[colour].canBeHuman != 0;
  if (IsMultiplayerSetup()) {
    if (humanMay) {
      slots.RotateColour(colour);
      BuildHeroLists();
      if (gNetGameActive) SendPlayerTable(-1);
      ResolveHeroConflicts();
      // The table again, with the heroes as the conflicts left them.
      if (gNetGameActive) {
        SendPlayerTable(-1);
        BroadcastHeroChoices();
      }
    }
  } else {
    // Clearing the focus first makes an open name field commit while the slot still has its old
    // colour. After the change, the name would look for a holder under a colour the player has
    // left.
    SetFocus(-1);
    playerSlot* local = GetLocalSlot();
    if (humanMay && local && local->colour != colour) {
      gameSetup& setup = gGame->setup;
      const int old = local->colour;
      if (old >= 0 && old < kPlayerCount) {
        ClearWidgetFlags(kSlotFlagFirst + old, kWidgetHighlighted);
        // The old colour takes over the clicked colour's byte, and the clicked one gets its own
        // number: moving from 0 to 3 copies byte 3 into byte 0 and then writes 3 into byte 3. The
        // order matters, as the second write destroys the value copied.
        setup.playerByte[old] = setup.playerByte[colour];
      }
      setup.playerByte[colour] = static_cast<uint8_t>(colour);
      local->colour = colour;
      local->heroIndex = -1;
      BuildHeroLists();
    }
  }
  ShowTeamFlags(true);
}

// Opens the name field, but only outside multiplayer set-up and only on the row the local player
// holds.
void TSingleSelectionWindow::SelectLocalSlotColour(int colour) {
  if (IsMultiplayerSetup() || colour < 0 || colour >= kPlayerCount) return;
  SetFocus(-1);
  playerSlot* local = GetLocalSlot();
  if (!local || local->colour != colour) return;
  auto* field = dynamic_cast<textEntryWidget*>(FindWidget(kSlotNameEditFirst + colour));
  if (!field) return;
  // The row is drawn before the field saves its background, so that the saved area shows the row
  // as it is now.
  DrawSlotRow(colour, false);
  field->SaveBackground();
  field->SetText(local->name.c_str());
  field->Show();
  if (auto* label = dynamic_cast<textWidget*>(FindWidget(kSlotNameFirst + colour))) {
    label->SetText(local->name.c_str());
    label->Hide();
  }
  SetFocus(kSlotNameEditFirst + colour);
  Redraw(true, kSlotNameEditFirst + colour, kSlotNameEditFirst + colour);
}

void TSingleSelectionWindow::SetSlotPlayerName(int colour, const std::string& name) {
  if (colour < 0 || colour >= kPlayerCount) return;
  // This can call back into the name field's Commit, whose guard ends the second call at once.
  SetFocus(-1);
  // A colour without a holder changes only its label; the slots and the saved preferences stay as
  // they were.
  if (playerSlot* holder = slots.FindByColour(colour)) {
    holder->name = name;
    // The copy leaves room for the terminator, which strncpy does not add when the name is too
    // long. The preferences then hold a shortened name while the slot keeps the whole one.
    std::strncpy(gPreferences.playerName, name.c_str(), sizeof gPreferences.playerName - 1);
    gPreferences.playerName[sizeof gPreferences.playerName - 1] = '\0';
    SavePreferences();
  }
  if (auto* label = dynamic_cast<textWidget*>(FindWidget(kSlotNameFirst + colour))) {
    label->SetText(name.c_str());
    // Undoes the hiding done when SelectLocalSlotColour opened the field.
    label->Show();
  }
  if (setupShown) DrawSlotRow(colour, true);
}

void TSingleSelectionWindow::UpdateSlotNames() {
  for (int colour = 0; colour < kPlayerCount; ++colour) {
    auto* label = dynamic_cast<textWidget*>(FindWidget(kSlotNameFirst + colour));
    if (!label) continue;
    const playerSlot* holder = slots.FindByColour(colour);
    // A colour no player holds shows the computer's name. The temporary string lives to the end of
    // the statement, so the pointer is valid throughout the call.
    label->SetText(holder ? holder->name.c_str() : GeneralTextOrEmpty(kTextComputerName).c_str());
  }
}
