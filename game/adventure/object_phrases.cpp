// The object phrases of the cell texts and the occupant guard.
#include "game/adventure/object_phrases.h"

#include "game/adventure/adventure_texts.h"
#include "game/adventure/map_services.h"
#include "game/heroes/army_size_text.h"
#include "game/heroes/creature_bank_table.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/hero_tables.h"
#include "game/heroes/spell_table.h"
#include "game/resources/general_text_ids.h"
#include "game/resources/text_tables.h"
#include "game/shell/format.h"
#include "game/state/game.h"
#include "game/state/turn_state.h"

#include <cstdio>

namespace {

// Builds the short texts that describe a map cell, each phrase appending to the caller's string:
// first a name, then, after the caller's separator, what the player may know. What is known comes
// from bit fields packed in the cell's value, from the game's per-kind flags and from the hero's
// own record. Table lookups outside their range give empty text rather than a failure. Separately,
// the occupant guard changes the live map while a text is built, so Prepare must be followed by
// Restore, which the destructor also calls.
constexpr int kTextGuardListAnd = 238;
constexpr int kTextSpellKnown = 355;
constexpr int kTextTeachesSpell = 356;
constexpr int kTextTeachesSkill = 357;
constexpr int kTextSkillKnown = 358;
constexpr int kFirstTownTypeLine = 214;
constexpr int kFirstKeyColourLine = 23;
constexpr int kFirstOwnerColourLine = 254;
constexpr int kFirstSubTextLine = 197;
constexpr int kSubTexts = 3;
constexpr int kSkillObjectKind = 12;
constexpr int kLevelObjectKind = 18;
constexpr int kLevelObjectMask = 5;
constexpr int kSpellIds = 80;
// Bit number in the cell's value, the same one the creature bank visit sets after its payout.
// While it is set, the bank's guards are no longer described.
constexpr int kBankGuardsBeaten = 25;

const char* arrayLine(int first, int count, int index, const char* what) {
  if (index < 0 || index >= count) {
    std::fprintf(stderr, "cell text: %s %d is outside its table\n", what, index);
    return "";
  }
  const char* text = gArrayText[first + index];
  return text ? text : "";
}

void visitState(std::string& out, bool visited) { out += GeneralTextOrEmpty(visited ? kTextVisited : kTextNotVisited); }

// The phrases below give details only on the entrance cell. Other cells of the same object get the
// bare name, since their value is not consulted.
bool isAnchor(const mapCell& cell) { return cell.HasFlag(kCellEntrance); }

}  // namespace

const char* ObjectName(int type) {
  // Both the range and the entry itself are checked, because a type inside the table may still
  // have a null name and std::string cannot append one.
  const char* name = type >= 0 && type < static_cast<int>(std::size(gObjectNames)) ? gObjectNames[type] : nullptr;
  return name ? name : "";
}

const char* TownTypeName(int townType) { return arrayLine(kFirstTownTypeLine, 8, townType, "town type"); }
const char* OwnerColourName(int owner) { return arrayLine(kFirstOwnerColourLine, 8, owner, "owner colour"); }
const char* KeyColourName(int colour) { return arrayLine(kFirstKeyColourLine, 8, colour, "key colour"); }

// The visited bit sits at 5 plus the player's index, so player 2 is read from bit 7 (0x80). The
// index is checked first, since a negative one would select a bit below the field.
bool PhrasePlayerVisited(const mapCell& cell) {
  return gTurn.currentPlayerIndex >= 0 && gTurn.currentPlayerIndex < kPlayerCount &&
         BitsOf(cell.value, 5 + gTurn.currentPlayerIndex, 1) != 0;
}

bool PhrasePlayerSawKind(int kindIndex) {
  if (!gGame || gTurn.currentPlayerIndex < 0 || gTurn.currentPlayerIndex >= kPlayerCount) return false;
  if (kindIndex < 0 || kindIndex >= static_cast<int>(std::size(gGame->objectKindFlags))) return false;
  // Each kind has one flags entry with one bit per player: an entry of 4 answers yes for player 2,
  // as (4 >> 2) & 1 is 1, and no for player 1.
  return (gGame->objectKindFlags[kindIndex] >> gTurn.currentPlayerIndex) & 1;
}

void TownPhrase(std::string& out, const mapCell& cell) {
  // The cell's value is the town's index. If it is out of range the name is left empty, but the
  // comma and the town type from the subtype are still written.
  const char* name = gGame && cell.value < gGame->towns.size() ? gGame->towns[cell.value].name : "";
  out += FormatString("%s, %s", name, TownTypeName(cell.subtype));
}

void HeroPhrase(std::string& out, const mapCell& cell) {
  // Here the value is a hero id. With an invalid one nothing at all is appended, unlike the town
  // phrase, which keeps its type.
  if (!gGame || !IsValidHeroId(static_cast<int>(cell.value))) return;
  const hero& h = gGame->heroes[cell.value];
  const char* className = h.heroClass >= 0 && h.heroClass < kHeroClassCount ? gHeroClassTraits[h.heroClass].name : "";
  out += FormatString(GeneralTextOrEmpty(kTextHeroLine).c_str(), h.name, className);
}

void VisitedObjectPhrase63(std::string& out, const mapCell& cell, const hero* h, const char* separator) {
  out += ObjectName(63);
  if (!isAnchor(cell) || !h) return;
  out += separator;
  // This phrase goes by the owner of the hero passed in, not by the current player as
  // PhrasePlayerVisited does. The two can differ, so the helper cannot simply replace this test.
  visitState(out, h->owner >= 0 && h->owner < kPlayerCount && BitsOf(cell.value, 5 + h->owner, 1) != 0);
}

// Reveals a bank in stages: the name, then not visited if the given player lacks the visited bit,
// then plain visited if the guards are beaten or no stack is left, and otherwise the guards. With
// list set each guard stack is named; without it one bracketed summary gives the total size. The
// visited bit is taken from the player argument, not from the current player.
void CreatureBankPhrase(std::string& out, const mapCell& cell, int bankType, int player, const char* separator,
                        bool list) {
  if (bankType >= 0 && bankType < kCreatureBankKinds) {
    out += gCreatureBanks[bankType].name;
  } else {
    std::fprintf(stderr, "cell text: creature bank type %d is outside its table\n", bankType);
  }
  out += separator;
  if (player < 0 || player >= kPlayerCount || BitsOf(cell.value, 5 + player, 1) == 0) {
    out += GeneralTextOrEmpty(kTextNotVisited);
    return;
  }
  // The beaten bit is tested before the record is fetched, because the record keeps its contents
  // after looting and could otherwise still be described.
  const creatureBank* bank = BitsOf(cell.value, kBankGuardsBeaten, 1) ? nullptr : GetCellIndexedRecord(cell);
  if (!bank || !bank->guards.HasAnyStack()) {
    out += GeneralTextOrEmpty(kTextVisited);
    return;
  }
  // The guards are gathered into a local army, leaving the bank's record untouched. Empty slots
  // and those with a count of zero or less are skipped, so neither the list nor the stack count
  // below sees them.
  armyGroup guards;
  for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
    if (bank->guards.type[slot] >= 0 && bank->guards.count[slot] > 0) {
      guards.Add(bank->guards.type[slot], bank->guards.count[slot], -1);
    }
  }
  if (list) {
    out += GeneralTextOrEmpty(kTextGuardedBy);
    out += " ";
    bool first = true;
    for (int slot = 0; slot < armyGroup::kSlots; ++slot) {
      if (guards.type[slot] < 0) continue;
      if (!first) {
        out += ", ";
        out += GeneralTextOrEmpty(kTextGuardListAnd);
      }
      first = false;
      out += FormatString("%s %s", GetArmySizeText(guards.count[slot], 2),
                          CreatureNameOrEmpty(guards.type[slot], true));
    }
    return;
  }
  // A single remaining stack is named by its creature, several by the general word for creatures.
  // Reading slot 0 relies on Add having put the only stack there.
  const std::string who = guards.CountStacks() == 1 ? CreatureNameOrEmpty(guards.type[0], true)
                                                    : GeneralTextOrEmpty(kTextCreatures);
  out += FormatString("(%s %s %s)", GeneralTextOrEmpty(kTextGuardedBy).c_str(),
                      GetArmySizeText(guards.GetTotalCount(), 2), who.c_str());
}

// Tells the spell only to a player who has visited this very object; one who has merely seen the
// kind gets the kind's general text, and others the name alone. The note that the spell is known
// follows only when a hero is given who can cast it.
void ShrinePhrase(std::string& out, const hero* h, const mapCell& cell, int kindIndex, const char* separator,
                  const char* secondSeparator) {
  out += ObjectName(cell.kind);
  if (!isAnchor(cell)) return;
  if (PhrasePlayerVisited(cell)) {
    // Ten bits starting at bit 13 hold the spell, so the field can carry 0 to 1023 and must be
    // checked against the table. For example, a value of 5 << 13 means spell 5.
    const int spell = static_cast<int>(BitsOf(cell.value, 13, 10));
    const spellTraits* traits = spell < kSpellIds ? GetSpellTraits(spell) : nullptr;
    if (!traits) {
      std::fprintf(stderr, "cell text: spell %d is outside its table\n", spell);
      return;
    }
    out += separator;
    out += FormatString(GeneralTextOrEmpty(kTextTeachesSpell).c_str(), traits->name);
    // The hero's castable array has its own bound, checked apart from the spell table's, so an id
    // the table accepts cannot index past the hero's array.
    if (h && spell < hero::kSpells && h->castable[spell]) {
      out += secondSeparator;
      out += GeneralTextOrEmpty(kTextSpellKnown);
    }
  } else if (PhrasePlayerSawKind(kindIndex)) {
    out += separator;
    out += XtraInfoText(kindIndex);
  }
}

void ObjectPhrase102(std::string& out, const hero* h, const mapCell& cell, const char* separator,
                     const char* secondSeparator) {
  out += ObjectName(102);
  if (!isAnchor(cell)) return;
  if (PhrasePlayerVisited(cell)) {
    out += separator;
    // The three-bit field can hold 0 to 7 but only three lines exist. For 3 to 7 arrayLine logs
    // the index, and the separator stands with nothing after it.
    out += arrayLine(kFirstSubTextLine, kSubTexts, static_cast<int>(BitsOf(cell.value, 13, 3)), "sub-text");
  } else if (PhrasePlayerSawKind(kLevelObjectKind)) {
    out += separator;
    out += XtraInfoText(kLevelObjectKind);
  }
  // The hero's state is added independently of what the player knows, so it can follow the name
  // directly. The low five bits of the value pick the bit in the hero's mask: a value ending in 6
  // tests bit 6.
  if (h) {
    out += secondSeparator;
    visitState(out, (h->visitedMasks[kLevelObjectMask] >> BitsOf(cell.value, 0, 5)) & 1);
  }
}

void VisitedObjectPhrase(std::string& out, const mapCell& cell, const char* separator) {
  out += ObjectName(cell.kind);
  if (!isAnchor(cell)) return;
  out += separator;
  visitState(out, PhrasePlayerVisited(cell));
}

void ObjectPhrase109(std::string& out, const mapCell& cell, const char* separator) {
  out += ObjectName(109);
  if (!isAnchor(cell) || !PhrasePlayerVisited(cell)) return;
  out += separator;
  // The state comes from the object rather than the visitor: the visited text appears when bits
  // 0-4 are zero, the other text when they are not. A player without the visited bit learns
  // neither.
  visitState(out, BitsOf(cell.value, 0, 5) == 0);
}

void ObjectPhrase112(std::string& out, const mapCell& cell, const char* separator) {
  out += ObjectName(112);
  if (!isAnchor(cell) || !PhrasePlayerVisited(cell)) return;
  out += separator;
  // Same scheme as the phrase for 109, but the deciding field is bits 13-16, clear of the player
  // bits 5-12.
  visitState(out, BitsOf(cell.value, 13, 4) == 0);
}

void SkillObjectPhrase(std::string& out, const hero* h, const mapCell& cell, const char* separator,
                       const char* secondSeparator) {
  out += ObjectName(113);
  if (!isAnchor(cell)) return;
  if (PhrasePlayerVisited(cell)) {
    // Seven bits give 0 to 127, never a negative number, so only the upper bound is tested before
    // the value indexes the skill table and the hero's levels.
    const int skill = static_cast<int>(BitsOf(cell.value, 13, 7));
    if (skill >= kSecondarySkillCount) {
      std::fprintf(stderr, "cell text: secondary skill %d is outside its table\n", skill);
      return;
    }
    out += separator;
    out += FormatString(GeneralTextOrEmpty(kTextTeachesSkill).c_str(), gSecondarySkills[skill].name);
    if (h && h->skillLevel[skill] != 0) {
      out += secondSeparator;
      out += GeneralTextOrEmpty(kTextSkillKnown);
    }
  } else if (PhrasePlayerSawKind(kSkillObjectKind)) {
    out += separator;
    out += XtraInfoText(kSkillObjectKind);
  }
}

// Returns the cell whose contents the text should describe, changing the map if needed. An
// unplaced current hero at the view centre is put on the map and the cell itself is returned.
// Otherwise, if the object's entrance is another cell of a different kind, a hero or boat there is
// lifted and the entrance is returned. The guard keeps raw pointers into the game's heroes and
// boats, which must stay in place until Restore.
mapCell* CellOccupantGuard::Prepare(mapCell* cell, int viewColumn, int viewRow) {
  // Undoes an earlier Prepare first, so one guard can serve several cells without losing track of
  // what it lifted before.
  Restore();
  if (!cell || !gGame) return cell;
  if (hero* current = viewColumn == 9 && viewRow == 8 ? gGame->GetCurrentHero() : nullptr) {
    placedHero_ = current;
    if (!placedHero_->placement.isPlaced) {
      placedHero_->placement.PlaceOnMap(kObjectHero, placedHero_->id);
      placedHeroWasLifted_ = true;
      return cell;
    }
  }
  // A current hero already on the map needs no placing, so he is forgotten here and Restore will
  // not remove him. The cell is then treated like one away from the centre.
  placedHero_ = nullptr;
  mapCell* entrance = cell->GetObjectEntranceCell();
  // Equal kinds mean that nothing of another kind covers the entrance, so the cell asked about can
  // be described as it is.
  if (!entrance || entrance == cell || entrance->kind == cell->kind) return cell;
  if (entrance->kind == kObjectHero && IsValidHeroId(static_cast<int>(entrance->value))) {
    liftedHero_ = &gGame->heroes[entrance->value];
    liftedHero_->placement.RemoveFromMap();
  } else if (entrance->kind == kObjectBoat && entrance->value < gGame->boats.size()) {
    liftedBoat_ = &gGame->boats[entrance->value];
    liftedBoat_->placement.RemoveFromMap();
  }
  return entrance;
}

// Reverses whichever change Prepare made. Placing a hero and lifting an occupant exclude each
// other, because Prepare returns right after placing. Clearing the fields makes a second call do
// nothing, which matters when the destructor runs after an explicit Restore.
void CellOccupantGuard::Restore() {
  if (liftedHero_) liftedHero_->placement.PlaceOnMap(kObjectHero, liftedHero_->id);
  if (liftedBoat_) liftedBoat_->placement.PlaceOnMap(kObjectBoat, liftedBoat_->index);
  if (placedHero_ && placedHeroWasLifted_) placedHero_->placement.RemoveFromMap();
  liftedHero_ = nullptr;
  liftedBoat_ = nullptr;
  placedHero_ = nullptr;
  placedHeroWasLifted_ = false;
}
