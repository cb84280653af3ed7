// The spell table's built-in part, its loader and its one rule.
#include "game/heroes/spell_table.h"

#include "game/heroes/table_cells.h"
#include "game/resources/resource_manager.h"
#include "game/resources/text_resource.h"

#include <string>

namespace {

// The spell table is built in two stages. Attitude, sound, animation and flags come from constants
// and are in place at compile time; LoadSpellTraits later adds the names, levels, schools, costs
// and other numbers from "sptraits.txt" without touching those four. The texts are copied into
// strings kept here, and the records point into those strings rather than into the sheet. The
// query functions at the end all reach a record through GetSpellTraits, which answers null for a
// bad id.
struct spellIdentity {
  int8_t attitude;
  const char* soundName;
  int8_t animation;
  uint32_t flags;
};

// {attitude, sound, battle animation, flags} by spell id.
constexpr spellIdentity kSpellIdentities[kSpellTraitCount] = {
    {0, "SummBoat.wav", -1, 0x80002},  // 0
    {0, "ScutBoat.wav", -1, 0x2},  // 1
    {0, "Visions.wav", -1, 0x2},  // 2
    {0, nullptr, -1, 0x2},  // 3
    {0, "Disguise.wav", -1, 0x2},  // 4
    {0, nullptr, -1, 0x2},  // 5
    {0, "FlySpell.wav", -1, 0x80002},  // 6
    {0, "WatrWalk.wav", -1, 0x80002},  // 7
    {0, "Telptout.wav", -1, 0x80002},  // 8
    {0, "Telptout.wav", -1, 0x80002},  // 9
    {0, nullptr, 55, 0x81},  // 10
    {0, nullptr, 47, 0x81},  // 11
    {0, "Forcefld.wav", -1, 0x81},  // 12
    {0, "Firewall.wav", 65, 0x81},  // 13
    {0, "Erthquak.wav", -1, 0x80001},  // 14
    {-1, "MagicBlt.wav", 64, 0x4211},  // 15
    {-1, "IceRay.wav", 46, 0x4211},  // 16
    {-1, "LightBlt.wav", 49, 0x4211},  // 17
    {-1, "Decay.wav", 10, 0x5211},  // 18
    {0, "Chainlte.wav", 38, 0x8211},  // 19
    {0, "Frosting.wav", 45, 0x4281},  // 20
    {0, "Spontcomb.wav", 53, 0x4281},  // 21
    {0, "Fireblst.wav", 9, 0x8281},  // 22
    {0, "Meteor.wav", 16, 0x4281},  // 23
    {0, "Deathrip.wav", 8, 0x11201},  // 24
    {0, "Sacbreth.wav", 29, 0x10201},  // 25
    {0, "Firestrm.wav", 12, 0x10201},  // 26
    {1, "Shield.wav", 27, 0x22845},  // 27
    {1, "Airsheld.wav", 2, 0x22845},  // 28
    {1, "Fireshld.wav", 11, 0x22815},  // 29
    {1, "Protecta.wav", 22, 0x22845},  // 30
    {1, "Protectf.wav", 24, 0x22845},  // 31
    {1, "Protectw.wav", 23, 0x22845},  // 32
    {1, "Protecte.wav", 26, 0x22845},  // 33
    {1, "Antimagk.wav", 5, 0x22815},  // 34
    {0, "Dispell.wav", 41, 0x20041},  // 35
    {1, "Backlash.wav", 3, 0x22815},  // 36
    {1, "Cure.wav", 39, 0x20841},  // 37
    {1, "Resurect.wav", 50, 0x41011},  // 38
    {1, "Animdead.wav", 4, 0x41011},  // 39
    {1, "Sacrif1.wav", 52, 0x1011},  // 40
    {1, "Bless.wav", 36, 0x20845},  // 41
    {-1, "Curse", 40, 0x20045},  // 42
    {1, "BloodLus.wav", -1, 0x21845},  // 43
    {1, "Precison.wav", 25, 0x20845},  // 44
    {-1, "Weakness.wav", 56, 0x20045},  // 45
    {1, "Tuffskin.wav", 54, 0x22845},  // 46
    {-1, "Disruptr.wav", 14, 0x20011},  // 47
    {1, "Prayer.wav", 0, 0x20845},  // 48
    {1, "Mirth.wav", 20, 0x20C45},  // 49
    {-1, "Sorrow.wav", 30, 0x20445},  // 50
    {1, "Fortune.wav", 18, 0x20845},  // 51
    {-1, "Misfort.wav", 48, 0x20045},  // 52
    {1, "Tailwind.wav", 31, 0x21845},  // 53
    {-1, "Muckmire.wav", 19, 0x21045},  // 54
    {1, "Slayer.wav", 28, 0x20815},  // 55
    {1, "Frenzy.wav", 17, 0x20C15},  // 56
    {-1, "Fear.wav", 15, 0x20415},  // 57
    {1, "Cntrstrk.wav", 7, 0x23845},  // 58
    {-1, "Berserk.wav", 35, 0x21485},  // 59
    {-1, "Hypnotiz.wav", 21, 0x41415},  // 60
    {-1, "Forget.wav", 42, 0x1425},  // 61
    {-1, "Blind.wav", 6, 0x21415},  // 62
    {1, "TelptOut.wav", -1, 0x21011},  // 63
    {0, "Removeob.wav", 34, 0x101},  // 64
    {1, "Clone.wav", -1, 0x21011},  // 65
    {0, "SumnElm.wav", -1, 0x40001},  // 66
    {0, "SumnElm.wav", -1, 0x40001},  // 67
    {0, "SumnElm.wav", -1, 0x40001},  // 68
    {0, "SumnElm.wav", -1, 0x40001},  // 69
    {-1, "Paralyze.wav", -1, 0x101C},  // 70
    {-1, "Poison.wav", 67, 0x101C},  // 71
    {-1, "Bind.wav", 68, 0x1018},  // 72
    {-1, "Disease.wav", 69, 0x101C},  // 73
    {-1, "Paralyze.wav", 70, 0x101C},  // 74
    {-1, "Age.wav", 71, 0x101C},  // 75
    {0, "Deathcld.wav", 72, 0x18},  // 76
    {-1, "LightBlt.wav", 49, 0x218},  // 77
    {-1, "Dispell.wav", 41, 0x18},  // 78
    {-1, "Deathstr.wav", 80, 0x18},  // 79
};

// Copies the four built-in fields id by id into a value-initialised table, so the remaining fields
// keep their defaults until the loader runs. It must stay constexpr, since gSpellTraits is
// constinit.
constexpr std::array<spellTraits, kSpellTraitCount> builtInSpells() {
  std::array<spellTraits, kSpellTraitCount> table{};
  for (size_t id = 0; id < table.size(); ++id) {
    table[id].attitude = kSpellIdentities[id].attitude;
    table[id].soundName = kSpellIdentities[id].soundName;
    table[id].animation = kSpellIdentities[id].animation;
    table[id].flags = kSpellIdentities[id].flags;
  }
  return table;
}

// The loader's own copies of the texts, kept for the run.
std::string gSpellNames[kSpellTraitCount];
std::string gSpellShortNames[kSpellTraitCount];
// One text for each spell and school level. The records hold c_str() pointers into these strings,
// so whoever assigns to a string must set the record's pointer again, as the loader does.
std::string gSpellDescriptions[kSpellTraitCount][kSpellSchoolLevels];

// A school cell counts unless it is empty or starts with a blank.
bool marksSchool(const char* cell) { return cell[0] != '\0' && cell[0] != ' '; }

// The bits run downwards as the columns run upwards: marks in the first and third school columns
// give kSchoolBit8 | kSchoolBit2.
constexpr uint32_t kSchoolOfColumn[4] = {kSchoolBit8, kSchoolBit4, kSchoolBit2, kSchoolBit1};

// N is deduced from the field passed in, so the declared length of the record's array decides how
// many neighbouring cells are read. Lengthening such an array makes it read further columns to the
// right.
template <size_t N>
void readNumbers(const TSpreadsheetResource& sheet, int row, int firstColumn, int32_t (&out)[N]) {
  for (size_t i = 0; i < N; ++i) out[i] = CellLong32(sheet, row, firstColumn + static_cast<int>(i));
}

}  // namespace

// constinit makes the compiler reject an initialiser that is not constant, so code run during the
// start-up of other source files can already read the built-in fields.
constinit std::array<spellTraits, kSpellTraitCount> gSpellTraits = builtInSpells();

// Returns false before any record changes when the sheet is not available with kSpellTableRows
// rows. Loading again is possible: the strings are assigned anew and the pointers into them are
// taken again.
bool LoadSpellTraits() {
  TSpreadsheetResource* sheet = ResourceManager::GetSpreadsheetWithRows("sptraits.txt", kSpellTableRows);
  if (!sheet) return false;
  for (int id = 0; id < kSpellTraitCount; ++id) {
    const int row = SpellTableRow(id);
    spellTraits& record = gSpellTraits[static_cast<size_t>(id)];
    gSpellNames[id] = sheet->GetCell(row, kSpellNameColumn);
    gSpellShortNames[id] = sheet->GetCell(row, kSpellShortNameColumn);
    // Taken only after the assignment above, because assigning to a std::string may move its
    // buffer and leave an earlier c_str() pointer dangling.
    record.name = gSpellNames[id].c_str();
    record.shortName = gSpellShortNames[id].c_str();
    record.level = CellLong32(*sheet, row, kSpellLevelColumn);
    // The loop below only adds bits, so without this reset a second load would keep schools whose
    // cells are now blank.
    record.schools = 0;
    for (int i = 0; i < 4; ++i) {
      if (marksSchool(sheet->GetCell(row, kSpellSchoolColumn + i))) record.schools |= kSchoolOfColumn[i];
    }
    readNumbers(*sheet, row, kSpellCostColumn, record.cost);
    record.power = CellLong32(*sheet, row, kSpellPowerColumn);
    readNumbers(*sheet, row, kSpellEffectColumn, record.effect);
    readNumbers(*sheet, row, kSpellChanceColumn, record.chance);
    readNumbers(*sheet, row, kSpellAIValueColumn, record.aiValue);
    for (int level = 0; level < kSpellSchoolLevels; ++level) {
      // Copy first, then point, for the same reason as with the names.
      gSpellDescriptions[id][level] = sheet->GetCell(row, kSpellDescriptionColumn + level);
      record.description[level] = gSpellDescriptions[id][level].c_str();
    }
  }
  // Released last, since cells are read from the sheet up to the end of the loop; the records keep
  // pointers to the copied strings only.
  ResourceManager::Release(sheet);
  return true;
}

bool IsValidSpellId(int spell) { return spell >= 0 && spell < kSpellTraitCount; }

// Gives a pointer into the live table, or null for ids outside 0-79. SpellComesBefore relies on
// that null to put such ids last, so it must not become a default record.
const spellTraits* GetSpellTraits(int spell) {
  return IsValidSpellId(spell) ? &gSpellTraits[static_cast<size_t>(spell)] : nullptr;
}

const char* SpellName(int spell) {
  const spellTraits* record = GetSpellTraits(spell);
  return record ? record->name : nullptr;
}

// Gives the text at index 0, the first description column, whatever the caster's school level;
// null for an id outside the table.
const char* SpellDescription(int spell) {
  const spellTraits* record = GetSpellTraits(spell);
  return record ? record->description[0] : nullptr;
}

// The first flag holds at every school level, the other two only up to a limit. A spell with just
// kSpellOneTargetBelowExpert answers true at level 2 and false at 3; one with just
// kSpellOneTargetBelowAdvanced answers true at 1 and false at 2. Ids outside the table answer
// false.
bool IsSingleTargetSpell(int spell, int schoolLevel) {
  const spellTraits* record = GetSpellTraits(spell);
  if (!record) return false;
  const uint32_t flags = record->flags;
  return (flags & kSpellOneTarget) || ((flags & kSpellOneTargetBelowExpert) && schoolLevel <= 2) ||
         ((flags & kSpellOneTargetBelowAdvanced) && schoolLevel <= 1);
}
