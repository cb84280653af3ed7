// The artifacts a hero wears on its doll and carries in its backpack: the
// queries, the changes with their primary-skill bonuses and granted
// spells, the texts and the pop-ups.
#include "game/heroes/artifact_rules.h"
#include "game/heroes/creature_table.h"

#include "game/heroes/hero_record.h"
#include "game/heroes/spell_table.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/ui/requester.h"

#include <algorithm>

namespace {

// Moves artifacts on and off a hero's doll and in and out of its backpack. EquipArtifact and
// UnequipArtifact change the doll and keep the primary skills and castable spells in step with it.
// AddToBackpack and RemoveBackpackArtifact change the backpack, keeping its entries packed from
// index 0 and its count up to date. Giving, losing and taking over artifacts is built on these
// four, so a new way to move one should use them too. An entry must pass isAcceptable before it is
// stored, because its id and spell serve as table indices afterwards.
constexpr int kAnySlot = -1;
constexpr int kKeptByTakeAll = 2;  // never handed over with the others
constexpr int kTreasureClasses = 2 | 4 | 8;
constexpr int kNoTreasureGold = 1000;
constexpr int kBackpackFullText = 153;
constexpr int kIntoBackpackText = 154;

// The four amounts are in the order of hero::primarySkills, which addBonus relies on: the row {12,
// 12, -3, 0, 0} gives artifact 12 an attack of +12 and a defence of -3.
struct Bonus {
  int artifact;
  int8_t attack, defence, power, knowledge;
};
constexpr Bonus kBonuses[] = {
    {7, 2, 0, 0, 0},   {8, 3, 0, 0, 0},   {9, 4, 0, 0, 0},    {10, 5, 0, 0, 0},  {11, 6, 0, 0, 0},
    {12, 12, -3, 0, 0}, {13, 0, 2, 0, 0},  {14, 0, 3, 0, 0},   {15, 0, 4, 0, 0},  {16, 0, 5, 0, 0},
    {17, 0, 6, 0, 0},  {18, -3, 12, 0, 0}, {19, 0, 0, 0, 1},   {20, 0, 0, 0, 2},  {21, 0, 0, 0, 3},
    {22, 0, 0, 0, 4},  {23, 0, 0, 0, 5},  {24, 0, 0, -2, 10},  {25, 0, 0, 1, 0},  {26, 0, 0, 2, 0},
    {27, 0, 0, 3, 0},  {28, 0, 0, 4, 0},  {29, 0, 0, 5, 0},    {30, 0, 0, 10, -2}, {31, 1, 1, 1, 1},
    {32, 2, 2, 2, 2},  {33, 3, 3, 3, 3},  {34, 4, 4, 4, 4},    {35, 5, 5, 5, 5},  {36, 6, 6, 6, 6},
    {37, 1, 1, 0, 0},  {38, 2, 2, 0, 0},  {39, 3, 3, 0, 0},    {40, 4, 4, 0, 0},  {41, 0, 0, 1, 1},
    {42, 0, 0, 2, 2},  {43, 0, 0, 3, 3},  {44, 0, 0, 4, 4},
};

// Spreads the short list over a table indexed by artifact id, so that artifacts without a row get
// zeros. As it runs at compile time, a row with an id beyond the table would not compile.
constexpr std::array<std::array<int8_t, 4>, kArtifactCount> primaryBonuses() {
  std::array<std::array<int8_t, 4>, kArtifactCount> table{};
  for (const Bonus& bonus : kBonuses) {
    table[static_cast<size_t>(bonus.artifact)] = {bonus.attack, bonus.defence, bonus.power, bonus.knowledge};
  }
  return table;
}

// The artifacts whose wearing changes the castable spells.
bool grantsSpells(int artifact) {
  return artifact == kSpellScrollArtifact || (artifact >= 86 && artifact <= 89) || artifact == 123 || artifact == 124;
}

// Maps, saves and the network carry entries; one outside the tables would
// index them later. Scrolls carry spells 0-69: the creature abilities
// after them are no hero's.
bool isAcceptable(const artifactEntry& entry) {
  if (!IsValidArtifactId(entry.id)) return false;
  // Only a scroll's spell is checked. Other entries may carry any value there, such as the -1 that
  // GiveRandomTreasureArtifact passes.
  return entry.id != kSpellScrollArtifact || (entry.scrollSpell >= 0 && entry.scrollSpell < hero::kSpells);
}

bool staysWithItsHero(int artifact) {
  return artifact == kSpellBookArtifact || artifact == kKeptByTakeAll || IsWarMachineArtifact(artifact);
}

// Called with 1 when an artifact goes on and -1 when it comes off. The sum is deliberately left
// unclamped so that the two cancel: artifact 24 takes a power of 1 to -1, and removing it restores
// the 1, where a floor of 0 would leave 2.
void addBonus(hero& h, int artifact, int sign) {
  const std::array<int8_t, 4>& bonus = gArtifactPrimaryBonus[static_cast<size_t>(artifact)];
  for (int i = 0; i < 4; ++i) h.primarySkills[i] = static_cast<int8_t>(h.primarySkills[i] + sign * bonus[i]);
}

// Different artifacts add up, while a second copy of the same one adds nothing: wearing 76 and 78
// makes a duration bonus of 1 + 3 = 4.
int countWorn(const hero& h, std::initializer_list<std::pair<int, int>> amounts) {
  int total = 0;
  for (const auto& [artifact, amount] : amounts) {
    if (h.IsWearingArtifact(artifact)) total += amount;
  }
  return total;
}

// Building a std::string from a null pointer is undefined, so texts that may be null pass through
// here.
std::string textOf(const char* text) { return text ? text : ""; }

std::string arrayText(int line) { return textOf(gArrayText[line]); }

}  // namespace

constinit const std::array<std::array<int8_t, 4>, kArtifactCount> gArtifactPrimaryBonus = primaryBonuses();

bool IsWarMachineArtifact(int artifact) {
  return artifact >= kFirstWarMachineArtifact && artifact <= kLastWarMachineArtifact;
}

std::string FormatArtifactName(const artifactEntry& entry) {
  // Any id outside the table reads as an empty slot, including the -1 that marks one.
  if (!IsValidArtifactId(entry.id)) return arrayText(kArrayTextEmptySlot);
  if (entry.id == kSpellBookArtifact) return arrayText(kArrayTextSpellBook);
  return FormatString(arrayText(kArrayTextArtifactName).c_str(), textOf(ArtifactName(entry.id)));
}

bool hero::IsWearingArtifact(int artifact) const {
  // Without this check, asking for -1 would match the first empty slot.
  if (!IsValidArtifactId(artifact)) return false;
  if (artifact == kSpellBookArtifact) return doll[kSpellBookSlot].id == kSpellBookArtifact;
  return std::any_of(std::begin(doll), std::end(doll), [artifact](const artifactEntry& e) { return e.id == artifact; });
}

bool hero::HasArtifact(int artifact) const {
  if (!IsValidArtifactId(artifact)) return false;
  const auto holds = [artifact](const artifactEntry& e) { return e.id == artifact; };
  return std::any_of(std::begin(doll), std::end(doll), holds) ||
         std::any_of(std::begin(backpack), std::end(backpack), holds);
}

// Leaves out the spell book and the war machines, and answers 0 without looking when the flag is
// set.
int hero::CountWornArtifacts(bool flag) const {
  if (flag) return 0;
  return static_cast<int>(std::count_if(std::begin(doll), std::end(doll), [](const artifactEntry& e) {
    return e.id != -1 && e.id != kSpellBookArtifact && !IsWarMachineArtifact(e.id);
  }));
}

// The raw count is the stored one; the other is counted afresh from the entries and leaves out war
// machines.
int hero::CountBackpackArtifacts(bool raw) const {
  if (raw) return backpackCount;
  return static_cast<int>(std::count_if(std::begin(backpack), std::end(backpack), [](const artifactEntry& e) {
    return e.id != -1 && !IsWarMachineArtifact(e.id);
  }));
}

// Searches from the end, so the answer holds even if there were an empty place among the entries;
// -1 means an empty backpack.
int hero::GetLastBackpackIndex() const {
  for (int i = kBackpackSlots - 1; i >= 0; --i) {
    if (backpack[i].id != -1) return i;
  }
  return -1;
}

int hero::GetArtifactSpellDurationBonus() const { return countWorn(*this, {{76, 1}, {77, 2}, {78, 3}}); }

int hero::GetArtifactSpeedBonus() const { return countWorn(*this, {{97, 1}, {69, 1}, {99, 2}}); }

int hero::GetArtifactHitPointBonus() const { return countWorn(*this, {{94, 1}, {95, 1}, {96, 2}}); }

// Puts the entry in the given slot, or in the first fitting one when slot is negative. An occupied
// slot is never overwritten, and when false is returned the hero is unchanged.
bool hero::EquipArtifact(artifactEntry entry, int slot) {
  if (!isAcceptable(entry)) return false;
  const uint32_t allowed = gArtifactTraits[static_cast<size_t>(entry.id)].slotMask;
  // Bit s of the mask stands for doll slot s: a mask of 6 (binary 110) allows slots 1 and 2.
  const auto fits = [&](int s) { return doll[s].id == -1 && ((allowed >> s) & 1); };
  if (slot < 0) {
    for (int s = 0; s < kDollSlots && slot < 0; ++s) {
      if (fits(s)) slot = s;
    }
    if (slot < 0) return false;
  }
  if (slot >= kDollSlots || !fits(slot)) return false;
  doll[slot] = entry;
  addBonus(*this, entry.id, 1);
  // A scroll adds just its own spell, so setting one flag is enough. The other granting artifacts
  // need the full recomputation below, as does the removal of a scroll.
  if (entry.id == kSpellScrollArtifact) castable[entry.scrollSpell] = 1;
  if (grantsSpells(entry.id) && entry.id != kSpellScrollArtifact) RecomputeCastableSpells();
  return true;
}

// The entry is dropped, not handed on. A caller that wants to keep it copies it first, as
// TakeAllArtifacts does.
void hero::UnequipArtifact(int slot) {
  if (slot < 0 || slot >= kDollSlots) return;
  const int artifact = doll[slot].id;
  if (!IsValidArtifactId(artifact)) return;
  addBonus(*this, artifact, -1);
  // The scroll's spell word stays behind.
  doll[slot].id = -1;
  // Comes after the slot is cleared, so that the spells are worked out for the hero without this
  // artifact.
  if (grantsSpells(artifact)) RecomputeCastableSpells();
}

// Inserts at index and shifts later entries up, or appends when index is negative. False means
// that nothing changed.
bool hero::AddToBackpack(artifactEntry entry, int index) {
  if (!isAcceptable(entry) || IsWarMachineArtifact(entry.id)) return false;
  if (backpackCount >= kBackpackSlots || index >= kBackpackSlots) return false;
  const auto firstEmptyFrom = [this](int from) {
    for (int i = from; i < kBackpackSlots; ++i) {
      if (backpack[i].id == -1) return i;
    }
    return -1;
  };
  // Past the packed entries the entry goes to the first empty place, so
  // the backpack never gets a hole.
  if (index < 0 || index > GetLastBackpackIndex()) index = firstEmptyFrom(0);
  // The first empty place at or after index ends the shift. With A, B, C at 0 to 2 and index 1,
  // the hole is 3, B and C move to 2 and 3, and the new entry lands at 1.
  const int hole = index < 0 ? -1 : firstEmptyFrom(index);
  if (hole < 0) return false;
  // Copies from the back because source and target overlap; a forward copy would overwrite entries
  // before they were moved.
  std::copy_backward(backpack + index, backpack + hole, backpack + hole + 1);
  backpack[index] = entry;
  ++backpackCount;
  return true;
}

// Returns the index it was given whether or not anything was removed, so the result does not tell
// the two apart.
int hero::RemoveBackpackArtifact(int index) {
  if (index < 0 || index >= kBackpackSlots || backpack[index].id == -1) return index;
  const int last = GetLastBackpackIndex();
  // Closes the gap: removing index 1 of four moves entries 2 and 3 to 1 and 2, and place 3 is then
  // cleared. For the last entry the range is empty.
  std::copy(backpack + index + 1, backpack + last + 1, backpack + index);
  backpack[last].id = -1;
  if (backpackCount > 0) --backpackCount;
  return index;
}

// Removes one copy, and looks in the backpack first so that a spare goes before the worn one with
// its bonus.
bool hero::UnequipArtifactById(int artifact) {
  // Scrolls differ by their spell, so none is taken by its id.
  if (artifact == kSpellScrollArtifact || !IsValidArtifactId(artifact)) return false;
  for (int i = 0; i <= GetLastBackpackIndex(); ++i) {
    if (backpack[i].id == artifact) {
      RemoveBackpackArtifact(i);
      return true;
    }
  }
  for (int slot = 0; slot < kDollSlots; ++slot) {
    if (doll[slot].id == artifact) {
      UnequipArtifact(slot);
      return true;
    }
  }
  return false;
}

// Tries the doll if asked, then the backpack. The caller is not told when neither takes the entry.
void hero::GiveArtifact(artifactEntry entry, bool tryEquip) {
  if (!isAcceptable(entry)) return;
  if (!(tryEquip && EquipArtifact(entry, kAnySlot))) AddToBackpack(entry, kAnySlot);
  // Checked only once the entry has been placed, so that a victory condition about owning an
  // artifact can already count it.
  if (gGame->header.victory.TestArtifact()) CheckGameOver(0);
}

// Returns the drawn artifact, or -1 when the owner was given gold instead.
int hero::GiveRandomTreasureArtifact() {
  const int artifact = gGame->PickRandomArtifact(kTreasureClasses);
  // Artifact 0, the spell book, is what the draw gives when none is left.
  if (artifact <= kSpellBookArtifact || !IsValidArtifactId(artifact)) {
    GiveResourceToOwner(kResourceGold, kNoTreasureGold);
    return -1;
  }
  GiveArtifact({artifact, -1}, true);
  return artifact;
}

void hero::LoseWarMachine(int creature) {
  // The catapult (118) is never lost.
  if (creature == 118) return;
  // Gives -1 for any creature that is not a war machine, so such ids end here. Only the doll is
  // searched, since AddToBackpack refuses war machines.
  const int artifact = GetWarMachineArtifact(creature);
  if (artifact < 0) return;
  for (int slot = 0; slot < kDollSlots; ++slot) {
    if (doll[slot].id == artifact) {
      UnequipArtifact(slot);
      return;
    }
  }
}

// Whatever is taken goes into this hero's backpack, even if the other hero wore it, so this hero's
// skills do not change.
void hero::TakeAllArtifacts(hero* other) {
  if (!other || other == this) return;
  for (int slot = 0; slot < kDollSlots; ++slot) {
    const artifactEntry entry = other->doll[slot];
    if (entry.id == -1 || staysWithItsHero(entry.id)) continue;
    // Adding comes before removing: when the backpack is full the artifact stays with the other
    // hero, and the transfer stops there.
    if (!AddToBackpack(entry, kAnySlot)) return;
    other->UnequipArtifact(slot);
  }
  // Runs from the end because a removal shifts later entries down; the places still to be visited
  // keep their entries.
  for (int i = kBackpackSlots - 1; i >= 0; --i) {
    const artifactEntry entry = other->backpack[i];
    if (entry.id == -1 || staysWithItsHero(entry.id)) continue;
    if (!AddToBackpack(entry, kAnySlot)) return;
    other->RemoveBackpackArtifact(i);
  }
}

void hero::RemoveAllArtifacts() {
  for (int slot = 0; slot < kDollSlots; ++slot) {
    const int artifact = doll[slot].id;
    if (artifact != kSpellBookArtifact && artifact != kFirstWarMachineArtifact) UnequipArtifact(slot);
  }
  // From the end, each removal clears the last entry and has nothing to shift. Empty places are
  // passed over by the check in RemoveBackpackArtifact.
  for (int i = kBackpackSlots - 1; i >= 0; --i) RemoveBackpackArtifact(i);
}

// A, B, C becomes C, A, B, and the id now in front is returned; -1 for an empty backpack.
int hero::RotateBackpackRight() {
  const int last = GetLastBackpackIndex();
  if (last < 0) return -1;
  const artifactEntry moved = backpack[last];
  std::copy_backward(backpack, backpack + last, backpack + last + 1);
  backpack[0] = moved;
  return moved.id;
}

// The reverse turn: A, B, C becomes B, C, A. With fewer than two entries there is nothing to turn.
void hero::RotateBackpackLeft() {
  const int last = GetLastBackpackIndex();
  if (last < 1) return;
  const artifactEntry moved = backpack[0];
  std::copy(backpack + 1, backpack + last + 1, backpack);
  backpack[last] = moved;
}

// For a scroll, the bracketed part of the description is replaced by the name of its spell; other
// texts are returned as they are.
std::string hero::GetArtifactDescription(artifactEntry entry) const {
  std::string text = textOf(ArtifactDescription(entry.id));
  if (entry.id != kSpellScrollArtifact) return text;
  const size_t open = text.find('[');
  if (open == std::string::npos) return text;
  // Without a closing bracket the rest of the text is the placeholder.
  const size_t close = text.find(']', open);
  // Counts both brackets: with '[' at 4 and ']' at 9, six characters are replaced.
  const size_t length = close == std::string::npos ? std::string::npos : close - open + 1;
  return text.replace(open, length, textOf(SpellName(entry.scrollSpell)));
}

// Goes by the backpack as it is now, so it has to be asked before the artifact is added; once the
// last place is filled it would report a full backpack.
std::string hero::GetBackpackMessage(int artifact) const {
  if (backpackCount >= kBackpackSlots) return textOf(GetGeneralText(kBackpackFullText));
  return FormatString(textOf(GetGeneralText(kIntoBackpackText)).c_str(), textOf(ArtifactName(artifact)));
}

void hero::ShowArtifactInfo(artifactEntry entry, bool popup) const {
  const std::string text = GetArtifactDescription(entry);
  const bool scroll = entry.id == kSpellScrollArtifact;
  ShowRequester(text.c_str(), popup ? kRequesterPopup : kRequesterOk, -1, kArtifactTextTop,
                scroll ? kPictureSpell : kPictureNone, scroll ? entry.scrollSpell : 0);
}

void hero::ShowPrimarySkillInfo(int skill, bool popup) const {
  if (skill < 0 || skill >= 4) return;
  // The primary skills' descriptions are the first block of the array
  // texts, as the requester's own help of their pictures reads them.
  constexpr int kPrimarySkillTexts = 2;
  // The same skill number picks the text here and the picture below, so both blocks must run in
  // the order of the primary skills.
  const std::string text = arrayText(kPrimarySkillTexts + skill);
  ShowRequester(text.c_str(), popup ? kRequesterPopup : kRequesterOk, -1, kArtifactTextTop, kPictureAttack + skill,
                GetPrimarySkill(skill) + 65536);
}
