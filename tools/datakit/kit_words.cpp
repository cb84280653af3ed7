// The kit's words for town types, creatures, artifacts, spells and skills.
#include "tools/datakit/kit_words.h"

#include "game/heroes/artifact_rules.h"
#include "game/heroes/creature_identity.h"
#include "game/town/building_tables.h"

#include <array>
#include <cctype>
#include <iterator>

namespace datakit {
namespace {

// Indexed by town type 0-7, in the same order as the syllables, upgrade words and tier endings
// below; a change of order must be made in all four.
constexpr const char* kTownTypes[] = {"Crown", "Grove", "Spire", "Ember", "Barrow", "Delve", "Wilds", "Fen"};

// Each town's creatures begin with its syllable; the tier gives the rest,
// and an upgrade puts its town's word before it.
constexpr const char* kFamilySyllables[] = {"Val", "Syl", "Quor", "Zar", "Mor", "Drak", "Gar", "Sess"};
constexpr const char* kUpgradeWords[] = {"Royal", "Elder", "Arch", "Hell", "Dread", "Deep", "War", "Marsh"};
// Seven endings per town, one a tier; plurals add "s" ("-man" makes
// "-men", "-s" "-ses", "-y" "-ies").
constexpr const char* kTierEndings[8][7] = {
    {"ard", "bowman", "wing", "blade", "chanter", "rider", "seraph"},
    {"kin", "delver", "archer", "steed", "warden", "horn", "wyrm"},
    {"ling", "sentinel", "golem", "magus", "djinn", "coil", "giant"},
    {"imp", "hound", "stalker", "brute", "fiend", "flame", "lord"},
    {"bone", "shambler", "shade", "drinker", "caller", "knight", "wyrm"},
    {"grub", "screecher", "eye", "gazer", "horn", "tail", "drake"},
    {"ruk", "rider", "spear", "bruiser", "roc", "hurler", "beast"},
    {"lurker", "lizard", "fly", "basilisk", "hide", "wyvern", "leviathan"},
};

// Both forms are spelled out because these names do not follow baseCreature's plural rules, as
// with Ballista and Ballistae.
struct Named {
  const char* singular;
  const char* plural;
};
// The neutral creatures 112-121: the elementals, the two golems, the war
// machines.
constexpr Named kNeutralCreatures[] = {
    {"Wind Spirit", "Wind Spirits"},     {"Stone Spirit", "Stone Spirits"},  {"Flame Spirit", "Flame Spirits"},
    {"Tide Spirit", "Tide Spirits"},     {"Gilded Golem", "Gilded Golems"},  {"Crystal Golem", "Crystal Golems"},
    {"Catapult", "Catapults"},           {"Ballista", "Ballistae"},          {"First Aid Tent", "First Aid Tents"},
    {"Ammo Cart", "Ammo Carts"},
};
// Town 7's creatures are listed with levels 0, 1, 4, 2, 3, 5, 6.
std::string baseCreature(int faction, int level, bool plural) {
  // Joins syllable and ending, then bends the ending for the plural. Faction 0 at level 1 gives
  // "Valbowman" and "Valbowmen", faction 2 at level 3 "Quormagus" and "Quormaguses", faction 7 at
  // level 2 "Sessfly" and "Sessflies". Other names just take an "s".
  std::string name = std::string(kFamilySyllables[faction]) + kTierEndings[faction][level];
  if (!plural) return name;
  // The length test comes first because size() - 3 is unsigned and would wrap round on a shorter
  // name.
  if (name.size() > 3 && name.compare(name.size() - 3, 3, "man") == 0) return name.substr(0, name.size() - 3) + "men";
  if (name.back() == 's') return name + "es";
  if (name.back() == 'y') return name.substr(0, name.size() - 1) + "ies";
  return name + "s";
}

// Doll slots 0-12 and the pieces worn there; rings differ by hand.
constexpr const char* kSlotPieces[13][4] = {
    {"Helm", "Crown", "Circlet", "Hood"},          {"Cloak", "Mantle", "Cape", "Pauldrons"},
    {"Amulet", "Pendant", "Torc", "Locket"},       {"Sword", "Axe", "Mace", "Spear"},
    {"Shield", "Buckler", "Aegis", "Targe"},       {"Mail", "Breastplate", "Robe", "Hauberk"},
    {"Ring", "Signet", "Ring", "Signet"},          {"Band", "Loop", "Band", "Loop"},
    {"Boots", "Sandals", "Greaves", "Slippers"},   {"Orb", "Charm", "Lantern", "Horn"},
    {"Tome", "Badge", "Chalice", "Feather"},       {"Talisman", "Scroll Case", "Bell", "Mirror"},
    {"Medal", "Idol", "Compass", "Crystal"},
};
// The twenty materials are picked by ArtifactName, whose formula takes the table's size from here.
// Adding or moving one renames artifacts throughout.
constexpr const char* kMaterials[] = {"Iron",  "Silver", "Golden",  "Oaken",  "Bone",   "Ember", "Frost",
                                      "Storm", "Jade",   "Obsidian", "Amber", "Ivory",  "Ashen", "Sun",
                                      "Moon",  "Star",   "Thorn",   "Raven",  "Lion",   "Dragon"};

// The slot comes from the number alone: artifact 45 gives slot 6, a ring or signet.
int slotOf(int artifact) { return artifact % 13; }

// Artifacts 0-6 in order. ArtifactName takes these before its formula, and ArtifactDescription has
// a case of its own for each of them.
const std::array<const char*, 7> kFixedArtifacts = {"Spell Book", "Spell Scroll", "Grail",       "Catapult",
                                                    "Ballista",   "Ammo Cart",    "First Aid Tent"};

// Zero counts as positive and gives "+0"; a negative number brings its own minus sign.
std::string signed1(int value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

bool listed(int artifact, std::initializer_list<int> list) {
  for (int each : list) {
    if (each == artifact) return true;
  }
  return false;
}

// The short name differs from the full one for just a few spells, such as "Thunder" for
// "Thunderbolt". The sentence may hold one %d, since SpellDescription replaces only the first.
struct SpellWords {
  const char* name;
  const char* shortName;
  const char* what;  // %d takes the level's effect where it has one
};
// The position is the spell's number, so Spark is spell 15. A new line in the middle would shift
// the names of those after it.
constexpr SpellWords kSpells[] = {
    {"Boat Call", "Boat Call", "Calls your nearest boat to the shore beside the hero; it comes %d times in 100."},
    {"Sink Boat", "Sink Boat", "Sinks an empty boat nearby; it works %d times in 100."},
    {"Far Sight", "Far Sight", "Tells the number of a distant army %d times as far as the eye reaches."},
    {"Earth Eye", "Earth Eye", "Shows where the world's resources and mines lie."},
    {"Mask", "Mask", "Hides the true size of the hero's army from other players."},
    {"Sky Eye", "Sky Eye", "Shows where the world's heroes, towns and artifacts stand."},
    {"Wings", "Wings", "Lets the hero fly over land and water."},
    {"Wave Walk", "Wave Walk", "Lets the hero walk over water."},
    {"Blink", "Blink", "Carries the hero to a nearby place in an instant, %d times a day."},
    {"Homeward", "Homeward", "Takes the hero to one of your towns."},
    {"Wayfinding", "Wayfinding", "Shows the hero the land around for a day."},
    {"Fire Trap", "Fire Trap", "Hides burning traps on the field; each deals %d damage and 10 a point of power."},
    {"Barrier", "Barrier", "Raises a wall of force that no creature can cross."},
    {"Flame Fence", "Flame Fence", "Raises a wall of fire that burns for %d damage and 10 a point of power."},
    {"Quake", "Quake", "Shakes the town's walls for %d hits."},
    {"Spark", "Spark", "Strikes one stack for %d damage and 10 a point of spell power."},
    {"Frost Lance", "Frost Lance", "Strikes one stack with cold for %d damage and 10 a point of spell power."},
    {"Thunderbolt", "Thunder", "Strikes one stack with lightning for %d damage and 10 a point of spell power."},
    {"Crush", "Crush", "Crushes one stack for %d damage and 10 a point of spell power."},
    {"Forked Bolt", "Forked", "Strikes several stacks in turn for %d damage and 10 a point of spell power."},
    {"Frost Circle", "Frost Ring", "Freezes the stacks round a hex for %d damage and 10 a point of spell power."},
    {"Fire Orb", "Fire Orb", "Burns the stacks on a few hexes for %d damage and 10 a point of spell power."},
    {"Inferno", "Inferno", "Burns the stacks on a wide area for %d damage and 10 a point of spell power."},
    {"Starfall", "Starfall", "Drops stars on a few hexes for %d damage and 10 a point of spell power."},
    {"Grave Wave", "Grave Wave", "Harms every living stack for %d damage and 10 a point of spell power."},
    {"Lay to Rest", "Lay to Rest", "Harms every undead stack for %d damage and 10 a point of spell power."},
    {"Firestorm", "Firestorm", "Burns every stack but the caster's for %d damage and 10 a point of spell power."},
    {"Guard", "Guard", "Lessens the damage a stack takes in melee."},
    {"Wind Screen", "Wind Screen", "Lessens the damage a stack takes from shots."},
    {"Ember Mantle", "Ember Mantle", "Burns back whoever strikes the stack."},
    {"Flame Ward", "Flame Ward", "Shields a stack from fire spells."},
    {"Stone Ward", "Stone Ward", "Shields a stack from earth spells."},
    {"Tide Ward", "Tide Ward", "Shields a stack from water spells."},
    {"Wind Ward", "Wind Ward", "Shields a stack from air spells."},
    {"Null Veil", "Null Veil", "Keeps spells up to level %d off a stack."},
    {"Unweave", "Unweave", "Takes the spells off a stack."},
    {"Rebound", "Rebound", "Turns an enemy's spell back on its caster %d times in 100."},
    {"Mend", "Mend", "Heals a stack and takes harmful spells off it."},
    {"Revive", "Revive", "Brings back fallen creatures of a stack for a while."},
    {"Raise", "Raise", "Brings back fallen creatures of a stack for good."},
    {"Offering", "Offering", "Sacrifices one stack to bring back another's fallen."},
    {"Boon", "Boon", "A stack always deals its highest damage."},
    {"Hex", "Hex", "A stack always deals its lowest damage."},
    {"Fury", "Fury", "Raises a stack's attack in melee."},
    {"True Aim", "True Aim", "Raises a stack's attack when it shoots."},
    {"Wither", "Wither", "Lowers an enemy stack's attack by %d."},
    {"Bark Skin", "Bark Skin", "Raises a stack's defence by %d."},
    {"Breach Ray", "Breach Ray", "Lowers an enemy stack's defence by %d for the rest of the battle."},
    {"Vigil", "Vigil", "Raises a stack's attack, defence and speed by %d."},
    {"Cheer", "Cheer", "Raises a stack's morale."},
    {"Gloom", "Gloom", "Lowers an enemy stack's morale."},
    {"Good Omen", "Good Omen", "Raises a stack's luck."},
    {"Ill Omen", "Ill Omen", "Lowers an enemy stack's luck."},
    {"Swiftness", "Swiftness", "Raises a stack's speed by %d."},
    {"Drag", "Drag", "Lowers an enemy stack's speed."},
    {"Giantbane", "Giantbane", "A stack deals more damage to the greatest creatures."},
    {"Rage", "Rage", "A stack attacks with all its defence added and none kept."},
    {"Dread", "Dread", "An enemy stack is too afraid to act."},
    {"Riposte", "Riposte", "A stack strikes back %d more times a round."},
    {"Madness", "Madness", "An enemy stack attacks whoever stands nearest."},
    {"Charm", "Charm", "An enemy stack fights for you for a while."},
    {"Muddle", "Muddle", "An enemy stack forgets how to shoot well."},
    {"Dazzle", "Dazzle", "An enemy stack cannot act until it is struck."},
    {"Shift", "Shift", "Moves one of your stacks anywhere on the field."},
    {"Clear Way", "Clear Way", "Takes an obstacle off the field."},
    {"Mirror", "Mirror", "Makes a copy of one of your stacks for the battle."},
    {"Call Flame", "Call Flame", "Calls %d flame spirits a point of spell power to fight."},
    {"Call Stone", "Call Stone", "Calls %d stone spirits a point of spell power to fight."},
    {"Call Tide", "Call Tide", "Calls %d tide spirits a point of spell power to fight."},
    {"Call Wind", "Call Wind", "Calls %d wind spirits a point of spell power to fight."},
    {"Stone Gaze", "Stone Gaze", "A creature's gaze turns its target to stone."},
    {"Venom", "Venom", "A creature's bite poisons its target."},
    {"Roots", "Roots", "A creature's roots hold its target in place."},
    {"Blight", "Blight", "A creature's touch makes its target ill."},
    {"Numbing", "Numbing", "A creature's strike leaves its target unable to move."},
    {"Years", "Years", "A creature's touch ages its target."},
    {"Foul Cloud", "Foul Cloud", "A creature's breath harms the stacks round its target."},
    {"Sting", "Sting", "A creature's sting weakens its target."},
    {"Unmaking", "Unmaking", "A creature's strike takes the good spells off its target."},
    {"Death Gaze", "Death Gaze", "A creature's gaze may kill its target outright."},
};
// SpellName, SpellShortName and SpellDescription test against a literal 80, so the table must hold
// exactly that many lines.
static_assert(std::size(kSpells) == 80);

// The position is the skill's number, 0-27. The second text starts in lower case and has no full
// stop because SkillDescription sets it between a colon and the degree word.
constexpr const char* kSkills[][2] = {
    {"Trailcraft", "rough ground slows the hero less"},
    {"Bowcraft", "the army's shots deal more damage"},
    {"Marching", "the hero walks further over land each day"},
    {"Scouting", "the hero sees further around"},
    {"Parley", "creatures join the hero more often and surrender costs less"},
    {"Seafaring", "the hero sails further each day"},
    {"Command", "the army's morale rises"},
    {"Lore", "the hero may learn spells of higher levels"},
    {"Meditation", "the hero's spell points come back faster"},
    {"Fortune", "the army's luck rises"},
    {"Siegecraft", "the hero's catapult aims better"},
    {"Spell Sight", "the hero may learn spells the enemy casts in battle"},
    {"Grave Craft", "some of the fallen enemies rise as skeletons in the hero's army"},
    {"Stewardship", "the kingdom earns more gold each day"},
    {"Flame School", "the hero's fire spells work better"},
    {"Wind School", "the hero's air spells work better"},
    {"Tide School", "the hero's water spells work better"},
    {"Stone School", "the hero's earth spells work better"},
    {"Teaching", "the hero teaches spells to heroes it meets"},
    {"Tactics", "the hero sets up the army before battle in more rows"},
    {"Engines", "the hero's ballista strikes harder and more often"},
    {"Study", "the hero gains more experience"},
    {"Onslaught", "the army deals more damage in melee"},
    {"Bulwark", "the army takes less damage"},
    {"Insight", "the hero holds more spell points"},
    {"Spellcraft", "the hero's damage spells deal more damage"},
    {"Warding", "enemy spells fail on the army more often"},
    {"Healing", "the first aid tent heals more"},
};
// Indexed by skill level less one, like the level names in SkillDescription.
constexpr const char* kSkillDegrees[] = {"a little", "well", "greatly"};

// What the buildings every town shares allow, by building 0-16.
constexpr const char* kNeutralDescriptions[] = {
    "Teaches level 1 spells to the heroes who visit the town.",
    "Teaches level 2 spells to the heroes who visit the town.",
    "Teaches level 3 spells to the heroes who visit the town.",
    "Teaches level 4 spells to the heroes who visit the town.",
    "Teaches level 5 spells to the heroes who visit the town.",
    "Heroes may be hired here, and the rumours of the land heard.",
    "Builds boats for the town's heroes.",
    "Walls round the town, and more creatures a week from its dwellings.",
    "Stronger walls, a tower, and half as many creatures again a week.",
    "The strongest walls, two more towers, and twice as many creatures a week.",
    "Brings in 500 gold a day.",
    "Brings in 1000 gold a day.",
    "Brings in 2000 gold a day.",
    "Brings in 4000 gold a day; a kingdom may have one.",
    "Trades resources with the merchants; more marketplaces give better rates.",
    "Stores a resource of the town's kind and brings in some of it each day.",
    "Sells war machines to the heroes who visit the town.",
};


}  // namespace

std::string Capitalised(std::string word) {
  // The cast matters: toupper is undefined for a negative char, which a letter above 127 can be.
  // An empty word comes back empty.
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

std::string Uncapitalised(std::string word) {
  // Goes through unsigned char for the same reason as in Capitalised.
  if (!word.empty()) word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
  return word;
}

// The remainder keeps the index in the table whatever is passed: 9 gives "Grove", and -1, turned
// unsigned first, gives "Fen".
std::string TownTypeName(int townType) { return kTownTypes[static_cast<size_t>(townType) % 8]; }

// Numbers outside the identity table get a general word, those from 112 on a fixed name, and the
// rest a name built from the faction and level of their identity.
std::string CreatureName(int creature, bool plural) {
  if (creature < 0 || creature >= static_cast<int>(std::size(kCreatureIdentities))) return plural ? "Creatures" : "Creature";
  if (creature >= 112) {
    // Counts from 112, so 119 is the Ballista. Each identity from 112 on needs its line in
    // kNeutralCreatures.
    const Named& named = kNeutralCreatures[creature - 112];
    return plural ? named.plural : named.singular;
  }
  const creatureIdentity& identity = kCreatureIdentities[creature];
  const std::string base = baseCreature(identity.faction, identity.level, plural);
  // Even numbers are the plain creatures and odd ones their upgrades. The plural is already in the
  // base, so the upgrade word only goes in front: "Royal Valards".
  if (creature % 2 == 0) return base;
  return std::string(kUpgradeWords[identity.faction]) + " " + base;
}

// Builds a name from the number, so the same artifact is always called the same. Artifact 7 has
// slot 7 and k 0: material 49 % 20 = 9, piece 0, "Obsidian Band". Artifact 20 has the same slot
// and k 1, "Amber Loop".
std::string ArtifactName(int artifact) {
  if (artifact >= 0 && artifact < static_cast<int>(kFixedArtifacts.size())) return kFixedArtifacts[artifact];
  const int slot = slotOf(artifact);
  const int k = artifact / 13;
  // k moves both material and piece. Within a slot the material repeats only after 20 steps, or
  // 260 artifacts, and no piece is listed under two slots, so names stay distinct below that.
  return std::string(kMaterials[static_cast<size_t>(k + 7 * slot) % std::size(kMaterials)]) + " " +
         kSlotPieces[slot][k % 4];
}

// Tries three sources in turn: fixed texts for 0-6, then a list of bonuses, then a sentence for a
// special effect. The first that yields text wins, so an artifact with any bonus shows just its
// bonuses and never reaches the sentences below them.
std::string ArtifactDescription(int artifact) {
  switch (artifact) {
    case 0: return "Holds the hero's spells; without it no spell can be learned or cast.";
    // The bracketed word is returned as it stands; this function does not know which spell the
    // scroll holds.
    case 1: return "Teaches [spell] to the hero who carries it.";
    case 2: return "The grail: brought to a town, it raises the greatest building of all.";
    case 3: return "Throws stones at a town's walls in a siege.";
    case 4: return "Shoots at the enemy's creatures in battle.";
    case 5: return "Keeps the army's archers in arrows.";
    case 6: return "Heals the army's wounded in battle.";
    default: break;
  }
  std::string text;
  // Puts a comma before each part but the first, so the callers need not know whether anything
  // came before.
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : ", ") + part; };
  // Guards the table lookup; a number outside it simply has no primary bonuses and goes on to the
  // tests below.
  if (artifact >= 0 && artifact < kArtifactCount) {
    static const char* const kPrimary[] = {"attack", "defence", "spell power", "knowledge"};
    for (int i = 0; i < 4; ++i) {
      const int amount = gArtifactPrimaryBonus[static_cast<size_t>(artifact)][static_cast<size_t>(i)];
      // Zero amounts are left out. Bonuses of 2 to attack and 1 to defence end up as "Attack +2,
      // defence +1 while worn."
      if (amount != 0) add(std::string(kPrimary[i]) + " " + signed1(amount));
    }
  }
  // Artifact 45 is in both lists, so it gets "morale +1, luck +1" in that order.
  if (listed(artifact, {45, 49, 50, 51})) add("morale +1");
  if (listed(artifact, {45, 46, 47, 48})) add("luck +1");
  if (artifact == 108) add("morale +3, luck +3");
  // The parts are kept in lower case until here, so that only the first letter of the finished
  // list is raised.
  if (!text.empty()) return Capitalised(text) + " while worn.";
  if (artifact == 52 || artifact == 53) return "The hero sees further around while it is worn.";
  if (artifact == 70 || artifact == 98) return "The hero walks further over land each day.";
  if (artifact == 71) return "The hero sails further each day.";
  if (artifact == 72) return "The hero flies over land and water while it is worn.";
  // Subtracting 72 gives the amount: 73 restores 1 point, 74 restores 2 and 75 restores 3. Only 73
  // takes the singular.
  if (artifact >= 73 && artifact <= 75) {
    return "The hero gets " + std::to_string(artifact - 72) + " more spell point" + (artifact == 73 ? "" : "s") +
           " back each day.";
  }
  if (artifact == 83) return "No spell above level 2 may be cast in a battle its wearer fights.";
  if (artifact == 84) return "No creature in a battle its wearer fights has good morale.";
  if (artifact == 85) return "No creature in a battle its wearer fights has good luck.";
  // The schools stand in the order of the artifacts: 86 is fire, 87 earth, 88 air and 89 water.
  if (artifact >= 86 && artifact <= 89) {
    static const char* const kSchools[] = {"fire", "earth", "air", "water"};
    return std::string("The hero may cast every ") + kSchools[artifact - 86] + " spell while it is worn.";
  }
  if (artifact == 90) return "The hero walks over water while it is worn.";
  if (artifact == 91) return "The army's archers shoot at full strength at any range and over walls.";
  if (artifact == 92) return "The army's good spells cannot be taken off by the enemy.";
  // Artifact 118 stands for dwellings of level 1 and 122 for those of level 5.
  if (artifact >= 118 && artifact <= 122) {
    return "Each dwelling of level " + std::to_string(artifact - 117) + " in your towns grows by more each week.";
  }
  if (artifact == 123) return "The hero may call and sink boats while it is worn.";
  if (artifact == 124) return "The hero may cast every spell of level 5 while it is worn.";
  if (artifact == 125) return "Neither side may retreat or surrender in a battle its wearer fights.";
  if (artifact == 126) return "No spell may be cast in a battle its wearer fights.";
  // Reached by artifacts with neither a bonus nor a sentence of their own, so a number never
  // yields an empty text.
  return "A treasure of old; merchants and altars value it.";
}

std::string SpellName(int spell) { return spell >= 0 && spell < 80 ? kSpells[spell].name : "Spell"; }
std::string SpellShortName(int spell) { return spell >= 0 && spell < 80 ? kSpells[spell].shortName : "Spell"; }

// Puts the level's name before the spell's sentence and fills in the effect. Spell 15 at level 1
// with an effect of 10 gives "Basic: Strikes one stack for 10 damage and 10 a point of spell
// power."
std::string SpellDescription(int spell, int schoolLevel, int effect) {
  static const char* const kLevels[] = {"Unskilled", "Basic", "Advanced", "Expert"};
  std::string what = spell >= 0 && spell < 80 ? kSpells[spell].what : "";
  const size_t at = what.find("%d");
  // Replaced as plain text rather than through a format call, so a sentence without %d just leaves
  // the effect unused. The 2 steps over the marker itself.
  if (at != std::string::npos) what = what.substr(0, at) + std::to_string(effect) + what.substr(at + 2);
  // The mask keeps the index within the four names; a level of 4 comes round to "Unskilled".
  return std::string(kLevels[schoolLevel & 3]) + ": " + what;
}

// Sorts the building number into groups: 0-14 have texts shared by all towns, 16 names the town's
// war machine, 30-43 are dwellings, and the switch takes 17-26. What is left, 15 included, gets
// the resource store's text.
std::string BuildingDescription(int townType, int building) {
  const size_t type = static_cast<size_t>(townType) % 8;
  // Number 15 is passed on to the switch's default, which returns the same sentence as the table.
  // Number 16 has a line in the table too, but the branch below builds one that names the machine.
  if (building >= 0 && building < 16 && building != 15) return kNeutralDescriptions[building];
  if (building == 16) {
    // One machine for each town type, as creature numbers: 119 is the Ballista, 120 the First Aid
    // Tent and 121 the Ammo Cart. Type 0 gives "Sells a ballista to the heroes who visit the
    // town."
    static const int kMachines[] = {119, 120, 121, 121, 120, 119, 121, 120};
    const std::string machine = Uncapitalised(CreatureName(kMachines[type], false));
    const char c = machine.empty() ? 'x' : machine[0];
    // Only small vowels are tested, so the name must have gone through Uncapitalised first.
    const std::string article = c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' ? "an " : "a ";
    return "Sells " + article + machine + " to the heroes who visit the town.";
  }
  if (building >= 30 && building < 44) {
    // Each town's row is read from 0 to 13 here, building 30 being the first, so the range test
    // above must match the row's length.
    const int creature = gTownDwellingCreatures[type][static_cast<size_t>(building - 30)];
    return "Home of the " + CreatureName(creature, true) + ", who may be recruited here each week.";
  }
  // The creatures of the town's dwellings 30 and 32. The first is named for buildings 18 and 19,
  // the second for 24 and 25.
  const int first = gTownDwellingCreatures[type][0];
  const int second = gTownDwellingCreatures[type][2];
  switch (building) {
    case 17: return "The " + TownTypeName(townType) + " town's own wonder: its heroes draw strength from it.";
    case 18: return "More " + CreatureName(first, true) + " join the town each week.";
    case 19: return "More " + CreatureName(first, true) + " join the town each week, upgraded or not.";
    case 20: return "A boat waits in the shipyard's dock.";
    case 21: return "A building of the " + TownTypeName(townType) + " town's own, that its heroes visit.";
    case 22: return "Strengthens the town's defenders in a siege.";
    case 23: return "Lets the town's heroes see further over the land.";
    case 24: return "More " + CreatureName(second, true) + " join the town each week.";
    case 25: return "More " + CreatureName(second, true) + " join the town each week, upgraded or not.";
    case 26: return "The grail's building: 5000 gold a day and more creatures each week.";
    default: return "Stores a resource of the town's kind and brings in some of it each day.";
  }
}

std::string SkillName(int skill) { return skill >= 0 && skill < 28 ? kSkills[skill][0] : "Skill"; }

// Level and skill name come first, then the effect and its degree. Skill 2 at level 3 gives
// "Expert Marching: the hero walks further over land each day, greatly." The skill must be 0-27,
// as its effect is read straight from the table.
std::string SkillDescription(int skill, int level) {
  static const char* const kLevels[] = {"Basic", "Advanced", "Expert"};
  // Levels below 1 count as 1 and those above 3 as 3, which keeps both lookups by l - 1 within
  // their three words.
  const int l = level < 1 ? 1 : level > 3 ? 3 : level;
  return std::string(kLevels[l - 1]) + " " + SkillName(skill) + ": " + kSkills[skill][1] + ", " +
         kSkillDegrees[l - 1] + ".";
}

}  // namespace datakit
