// The kit's words for the things its tables name: town types, creatures,
// artifacts, spells and secondary skills, each made from the rules it
// describes, so that every table and message that names one says the same.
#pragma once

#include <string>

namespace datakit {

// A town type's name (0-7), short enough for the set-up panel.
std::string TownTypeName(int townType);
// Creature 0-121, one or many: each town's creatures share a syllable, an
// upgrade carries its town's word before its base creature's name.
std::string CreatureName(int creature, bool plural);
// Artifact 0-126: a piece that fits the doll slot it is worn in.
std::string ArtifactName(int artifact);
// What artifact 0-126 does for its wearer, from the rules that read it.
std::string ArtifactDescription(int artifact);
// Spell or creature ability 0-79, and its short form for narrow fields.
std::string SpellName(int spell);
std::string SpellShortName(int spell);
// What spell 0-79 does at a school level 0-3 with that level's effect.
std::string SpellDescription(int spell, int schoolLevel, int effect);
// What building 0-43 of a town type allows: the common buildings' uses,
// the blacksmith's war machine, the special buildings', the dwellings'
// creatures.
std::string BuildingDescription(int townType, int building);
// Secondary skill 0-27, and what it gives at level 1-3.
std::string SkillName(int skill);
std::string SkillDescription(int skill, int level);
// A word with its first letter in upper or lower case.
std::string Capitalised(std::string word);
std::string Uncapitalised(std::string word);

}  // namespace datakit
