// The text tables of the bitmap archive (archive type 2, CR LF lines):
// placeholder texts for every table the game loads at start-up, with at
// least the lines and rows each needs, real words where a table names
// things, and printf patterns in the general texts that take the
// arguments their callers pass.
#include "game/resources/text_tables.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/lod_archives.h"
#include "tools/datakit/kit_words.h"
#include "tools/datakit/names.h"
#include "tools/datakit/written_tables.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace datakit {
namespace {

// The program's own lines follow the 800 of the table's first form.
constexpr int kGeneralTextLines = 801;

// General texts that callers format, by line: each pattern takes the
// arguments its caller passes, in order. A few short words are given too,
// where a screen places them in a small gap.
// The view world's title, legend and headings.
const std::map<int, const char*> kViewWorldTexts = {
    {612, "World View"}, {613, "Town"},      {614, "Hero"},      {615, "Artifact"},
    {616, "Seen"},       {617, "Revealed"},    {618, "Mines"},     {619, "Resources"},
    {620, "Wood"},       {621, "Mercury"},   {622, "Ore"},       {623, "Sulfur"},
    {624, "Crystal"},    {625, "Gems"},      {626, "Gold"},
    // The kingdom overview's panels and buttons.
    {256, "Daily gold income"}, {259, "Artifacts"}, {260, "Worn 1"}, {262, "Worn 2"}, {263, "Backpack"},
    {266, "Growth"},             {267, "Available"},
};

// The largest group of general texts, and a late one in the lookup order of generalText(): a line
// that another group holds as well is taken from here only if kProgramTexts is that other group.
// The order of the entries is free, since the map sorts them by line number, but a number entered
// twice keeps its first text without any warning. Leading spaces and newlines, as in 379 and 438,
// belong to the text. A changed pattern must keep the number, kind and order of its conversions,
// because nothing here checks them against the arguments.
const std::map<int, const char*> kGeneralPatterns = {
    {3, "Level %d. The next level needs %d experience; you have %d."},
    {67, "The answer took %d ms."},
    {4, "%d"},
    {5, "or"},
    {6, "%s has been defeated."},
    {7, "%s has no town left and is out of the game in seven days without one."},
    {8, "%s, without a town for seven days, you are out of the game."},
    {9, "%s has held no town for seven days and is out of the game."},
    {10, "Unable to open %s."},
    {11, "The file %s could not be read or written."},
    {14, "%s, it is your turn."},
    {16, "%s the %s"},
    {19, "You already have %d heroes."},
    {20, "The hero cannot leave the town without troops."},
    {29, "Retreat from the battle? Your hero leaves the army behind."},
    {30, "You cannot pay the price of surrender."},
    // The end of a battle: the spoils, the results window, the log.
    {31, "You take the enemy's artifacts."},
    {32, "None"},
    {33, "%s accepts your surrender for %d gold."},
    {43, "creature"},
    {46, "Good luck shines on the %s."},
    {303, "The enemy has surrendered."},
    {304, "The enemy has fled."},
    {305, "A glorious victory!"},
    {306, "For valour in combat, %s gains %d experience."},
    {307, "%s has surrendered."},
    {308, "%s has fled the battle."},
    {309, "%s has been defeated."},
    {310, "Your forces have surrendered."},
    {311, "Your forces have fled."},
    {312, "Your forces have been defeated."},
    {367, "The %s strike a mighty blow."},
    {376, "The arrow tower"},
    {377, "%s does %d damage."},
    {378, "%s do %d damage."},
    {379, " One %s perishes."},
    {380, " %d %s perish."},
    {408, "Battlefield Casualties"},
    {409, "Attacker"},
    {410, "Defender"},
    {411, "Victorious"},
    {412, "Defeated"},
    {668, " The %s is destroyed."},
    {34, "High morale: the %s act again."},
    {35, "The %s lose heart."},
    {36, "The %s would join your army."},
    {47, "The tree's fruit is gone; a purse of 1000 gold hangs in its branches"},
    {40, "%s is waiting for the others."},
    {48, "%s, your %s is under attack!"},
    {50, "hero"},
    {146, "%d %s join your army."},
    {147, "A %s joins your army."},
    {352, "%s begins a turn."},
    {359, "%s sends you a gift."},
    {430, "army"},
    {54, "%s%s"},
    {55, "The world map: click to look at another part of it."},
    {56, "One or more heroes may still move. End the turn anyway?"},
    {63, "Month"},
    {64, "Week"},
    {65, "Day"},
    {68, "Restart the scenario from its first day?"},
    {69, "Load another game? This game is lost unless saved."},
    {70, "Are you sure you want to quit?"},
    {77, "AUTOSAVE"},
    {89, "The storm deals %d damage."},
    {92, "Defence falls by %d."},
    {96, "You are out of the game."},
    {99, "Sending the game"},
    {100, "Receiving the game"},
    {101, "New Scenario"},
    {108, "Saving the game..."},
    {110, "The status window: click to see the kingdom, the date or the selection."},
    {117, "%d %s rise."},
    {118, "%d %s rises."},
    // The death stare: the victim and the starer; the number, the victims
    // and the starer.
    {119, "One %s falls to the gaze of the %s."},
    {120, "%d %s fall to the gaze of the %s."},
    {121, "The %s takes a defensive stance."},
    {122, "The %s take a defensive stance."},
    {128, "No hero leads this army: nobody can cast a spell."},
    {129, "Your hero has cast a spell this round already."},
    {130, "%s may surrender for %d gold."},
    {131, "Unable to start the input manager."},
    {133, "Unable to start the mouse manager."},
    {134, "Unable to start the window manager."},
    {135, "%s has nowhere to launch from."},
    {137, "The %s waits."},
    {138, "The %s wait."},
    {140, "%s teaches"},
    {142, " and "},
    {141, " the spells "},
    {143, " to %s"},
    {148, " learns "},
    {149, " from %s"},
    {153, "The backpack is full."},
    {154, "%s goes into the backpack."},
    {155, "%s: destroyed."},
    {156, "%s: attack %d, damage %d-%d."},
    {188, "The blast deals %d damage."},
    {198, "Player %s"},
    {202, "Your time for this turn is up."},
    {205, "Learn %s %s or %s %s?"},
    {206, "%s has %d of %d spell points."},
    {209, "They say %s has the most artifacts."},
    {210, "They say %s has the strongest army."},
    {211, "They say %s has the most gold coming in."},
    {212, "They say %s is the one to watch."},
    {213, "The grail lies on %s."},
    {216, "%s, level %d %s, with %d artifacts."},
    {217, "%s"},
    {222, "%s casts %s"},
    // The decided victory and loss conditions: won or lost by this side.
    {250, "You have captured %s!"},
    {251, "%s has fallen to the enemy."},
    {252, "You have lost the town of %s."},
    {253, "You have defeated %s!"},
    {254, "Your hero %s has fallen."},
    {255, "Time has run out."},
    {257, "Recruit %s"},
    {261, " (with help)"},
    {264, "The grail lies to the %s."},
    {265, "The grail lies underground, to the %s."},
    {274, "You need a hero to use the %s."},
    {277, "You have gathered %d %s!"},
    {278, "The enemy has gathered %d %s."},
    {279, "You have amassed %d %s!"},
    {280, "The enemy has amassed %d %s."},
    {281, "You have found the %s!"},
    {282, "The enemy has found the %s."},
    {283, "Your town is upgraded: you win!"},
    {284, "The enemy has upgraded the town."},
    {285, "You have built the grail structure!"},
    {286, "The enemy has built the grail structure."},
    {287, "You have defeated the monster!"},
    {288, "The enemy has defeated the monster."},
    {289, "Your team holds every dwelling!"},
    {290, "The enemy holds every dwelling."},
    {291, "Your team holds every mine!"},
    {292, "The enemy holds every mine."},
    {293, "You have brought the %s home!"},
    {294, "The enemy has brought the %s home."},
    {332, "A chat command was used in this game."},
    {341, "%s may not retreat."},
    {342, "%s may not surrender."},
    {343, "Level %d %s"},
    {351, "%s has been saved."},
    {331, "(free to dig)"},
    {353, "(visited)"},
    {354, "(not visited)"},
    {355, "(already learned)"},
    {356, "Teaches %s"},
    {357, "Teaches %s"},
    {358, "(already known)"},
    {360, "%s asks you for %s."},
    {361, "%s asks you for resources."},
    // Drained life: the drainer, the hit points, the victim; then the
    // creatures it got back (one, or the number).
    {362, "The %s drains %d life from the %s."},
    {363, "The %s drain %d life from the %s."},
    {364, " One of them lives again."},
    {365, " %d of them live again."},
    {366, "The %s resist."},
    {368, "Lightning strikes the %s."},
    {369, "The %s weakens the %s."},
    {370, "The %s weaken the %s."},
    {371, "The %s regenerates."},
    {372, "The %s regenerate."},
    {373, "Place your creatures before the battle begins."},
    {374, "The %s drains the spell points of %s."},
    {375, "The %s drain the spell points of %s."},
    {413, "A new round begins."},
    {438, "\nForced by a higher power +500"},
    {414, "%s wants to flee. Let it?"},
    {415, "The %s heals the %s by %d."},
    {421, "%s %s guard the way. Fight %s?"},
    {44, "creatures"},
    {62, "Uncharted territory."},
    {111, "Beyond the edge of the world."},
    {203, "guarded by"},
    {238, "and"},
    {348, "%s's hut"},
    {349, "(seeking the %s)"},
    {422, "The %s is guarded by %s %s. Fight?"},
    {423, "No %s are for hire."},
    {424, "%d %s join you."},
    {426, "The %s cannot join you."},
    // The score screen's captions.
    {439, "Days"},
    {440, "Base Score"},
    {441, "Difficulty"},
    {442, "Final Score"},
    {460, "This machine is %s."},
    {529, "%s is the new host."},
    // The requester's experience and spell-point pictures: their help, and
    // an amount of experience not told.
    {150, "Spell points pay for the hero's spells; they come back a little each day."},
    {242, "Experience: enough of it raises the hero a level."},
    {443, "Some experience"},
    {580, "The mages restore your spell points."},
    {581, "The stables refresh your horses: you move further this week."},
    {582, "The library teaches you: knowledge +1."},
    {583, "The tower opens your mind: spell power +1."},
    {584, "The academy's lessons bring you experience."},
    {585, "The arena hardens you: attack +1."},
    {586, "The walls school you in defence: defence +1."},
    {587, "%s has built %s."},
    {588, "%d %s now wait to be recruited in %s."},
    {276, "The garrison's troops do not fit into the hero's army."},
    {589, "Recruit %s"},
    {595, "Garrison"},
    {590, "%s grow by %d a week."},
    {591, "\nBase growth %d"},
    {592, "\nOutside dwellings +%d"},
    {596, "Build the %s?"},
    {597, "The %s"},
    {630, "%.1f minutes are left in the turn."},
    // Another machine's decided victory: the winning team (one player, or
    // several) and what it did.
    {632, "%s has found the %s."},
    {633, "%s have found the %s."},
    {634, "%s has gathered %d %s."},
    {635, "%s have gathered %d %s."},
    {636, "%s has amassed %d %s."},
    {637, "%s have amassed %d %s."},
    {638, "Your allies %s have found the %s!"},
    {639, "%s has upgraded the town for your team!"},
    {640, "%s has upgraded the town."},
    {641, "%s have upgraded the town."},
    {642, "%s has built the grail structure for your team!"},
    {643, "%s has built the grail structure."},
    {644, "%s have built the grail structure."},
    {645, "%s has defeated the monster for your team!"},
    {646, "%s has defeated the monster."},
    {647, "%s have defeated the monster."},
    {648, "%s holds every dwelling."},
    {649, "%s hold every dwelling."},
    {650, "%s holds every mine."},
    {651, "%s hold every mine."},
    {652, "%s has brought the %s home for your team!"},
    {653, "%s has brought the %s home."},
    {654, "%s have brought the %s home."},
    {660, "Your team has defeated every enemy. You win!"},
    {663, "Let the computer go on playing for you?"},
    {664, "The sound archive could not be opened."},
    {671, "%s has lost the hero %s."},
    {676, "%s summons %d %s."},
    {677, "Title"},
    {679, "This week it yields %d %s a day."},
    {688, "Delete %s?"},
    // The menus and the scenario selection window.
    {219, "Difficulty"},
    {391, "Allies"},
    {392, "Enemies"},
    {431, "Unplayable scenario"},
    // 493 (with a colon) stands over the difficulty buttons, 495 over the
    // map's difficulty at the left.
    {493, "Player difficulty"},
    {495, "Map difficulty:"},
    {496, "Scenario name"},
    {497, "Scenario description"},
    {498, "Victory condition"},
    {499, "Loss condition"},
    {501, "Show available scenarios"},
    {502, "Show advanced options"},
    {503, "Scanning the folder..."},
    {506, "This scenario cannot be played by this version."},
    {507, "No description."},
    {508, "(no scenario)"},
    {509, "(unnamed)"},
    {510, "Waiting for the host's list..."},
    {511, "Size"},
    {512, "S"},
    {513, "M"},
    {514, "L"},
    {515, "XL"},
    {686, "There are no saved games."},
    {708, "There is not enough disk space to play. Free at least 5 MB and start again."},
    // Saving from the selection window and the system options.
    {494, "A saved game named %s exists. Overwrite it?"},
    {709, "There is not enough disk space to save the game."},
    {21, "Option"},
    {395, "Music volume"},
    {396, "Effects volume"},
    {569, "System options"},
    {570, "Hero speed"},
    {571, "Enemy speed"},
    {572, "Map scroll speed"},
    {573, "Show the route first"},
    {574, "Confirm the turn's end"},
    {575, "Quick combat"},
    {576, "Video subtitles"},
    {577, "Town screen option"},
    {578, "Animated spell book"},
    {579, "Leave the game you are playing?"},
    // The set-up panel, its pop-ups, the condition texts and the game start.
    {49, "town"},
    {78, "Hero"},
    {79, "Specialty"},
    {80, "Creatures"},
    {81, "Town"},
    {83, "At least two players must take part."},
    {84, "Artifact"},
    {85, "Gold"},
    {86, "Resources"},
    {87, "Random bonus"},
    {88, "500-1000"},
    {90, "Resources"},
    {91, "Your starting hero carries an extra artifact."},
    {93, "Your kingdom starts with extra gold."},
    {94, "Your kingdom starts with extra resources."},
    {95, "One of the bonuses, chosen at random."},
    {102, "Random hero"},
    {103, "A hero of your town type, chosen at random."},
    {104, "Random town"},
    {105, "A town type the scenario allows, chosen at random."},
    {225, "Lose the %s %s."},
    {226, "Lose the hero %s."},
    {227, "Time runs out: month %d, week %d, day %d."},
    {228, "Lose all your towns and heroes."},
    {229, "Capture the %s %s."},
    {230, "Defeat the hero %s."},
    {231, "Find the Grail."},
    {232, "Find the %s."},
    {233, "Gather %d %s."},
    {234, ", or defeat all enemies."},
    {235, "Defeat all enemies."},
    {318, "fortified town"},
    // The town of the victory condition, or the hill fort's creatures.
    {319, "Upgrade %s"},
    {320, "Build the Grail structure in %s."},
    {321, "Build the Grail structure in a town."},
    {322, "Defeat the %s in the %s."},
    {323, "Gather an army of %d %s."},
    {324, "Defeat all monsters."},
    {325, "Flag all creature dwellings."},
    {326, "Bring the %s to %s."},
    {447, "Hot Seat Players"},
    {465, "%s: %s"},
    {469, "Computer"},
    {516, "Advanced Options"},
    {517, "Choose each player's town, hero and starting bonus."},
    {518, "Player"},
    {519, "Town"},
    {520, "Hero"},
    {521, "Bonus"},
    {522, "Turn Duration"},
    {523, "Random"},
    {524, "None"},
    // The scenario information pop-up's title.
    {662, "Scenario Information"},
    {530, "Choose a scenario first."},
    {531, "Choose a colour to play."},
    {657, "Team %d"},
    {658, "Teams"},
    {669, "Defeat the %s underground in the %s."},
    {689, "Extra wood and ore."},
    {690, "Extra mercury."},
    {691, "Extra sulfur."},
    {692, "Extra crystal."},
    {693, "Wood and ore"},
    {694, "Mercury"},
    {695, "Sulfur"},
    {696, "Crystal"},
    // A hero's experience and new level: the campaign's cap (hero) and the
    // level-up's heading (hero).
    {2, "%s has learned all this scenario allows; more experience must wait for the next."},
    {445, "%s has gained a level."},
    // A line of this program's own: why an enemy at its town's gate is not
    // fought (hero, town).
    {800, "%s holds the gate of %s. Its walls cannot be stormed yet, so no battle can be fought there."},
};

const char* const kTerrainNames[] = {"Dirt", "Sand", "Grass", "Snow", "Swamp",
                                     "Rough", "Subterranean", "Lava", "Water", "Rock"};
const char* const kResourceNames[] = {"Wood", "Mercury", "Ore", "Sulfur", "Crystal", "Gems", "Gold", "Mithril"};
// Lower case on purpose: the loader upper-cases the first letter.
const char* const kPlayerColours[] = {"red", "blue", "tan", "green", "orange", "purple", "teal", "pink"};
const char* const kPrimarySkills[] = {"Attack", "Defence", "Spell Power", "Knowledge"};
// A secondary skill's levels 1-3, then the same three as the spell book
// names a school's level.
const char* const kSkillLevels[] = {"Basic", "Advanced", "Expert", "Basic", "Advanced", "Expert"};

// The stand-by for a plain table without texts of its own. The number is the line's index from 0,
// so a text seen in the game tells which line was read: the stem "abc" and a count of 3 give "abc
// 0", "abc 1" and "abc 2". A count of 0 gives an empty table.
std::vector<std::string> numbered(const std::string& stem, int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(stem + " " + std::to_string(i));
  return lines;
}

// The list's length is deduced from the array type, so a list can grow or shrink without a count
// to keep in step. It takes real arrays only: a plain pointer has lost its length and does not
// compile here.
template <size_t N>
std::vector<std::string> words(const char* const (&list)[N]) {
  // An array and the address just past its last element form the range that the vector copies;
  // each C string becomes a std::string of its own.
  return std::vector<std::string>(list, list + N);
}

// Rows of a name cell and a description cell.
std::vector<std::string> namedRows(const std::string& stem, int count) {
  // The spreadsheet counterpart of numbered(). A tab parts the two cells, and both carry the row's
  // index: row 2 of the stem "abc" has "abc 2" in the first cell and "abc 2 description" in the
  // second.
  std::vector<std::string> rows;
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    // The number is made once and used in both cells, so the name and its description cannot
    // disagree about the row.
    rows.push_back(stem + " " + n + "\t" + stem + " " + n + " description");
  }
  return rows;
}

// The high-score lists' texts: their headings, the name dialog's question
// and the reset's.
const std::map<int, const char*> kHighScoreTexts = {
    {76, "Score"},
    {97, "A new high score! Enter your name for the list:"},
    {434, "Rank"},
    {435, "Player"},
    {436, "Scenario"},
    {437, "Days"},
    {667, "Put both high-score lists back to their first entries?"},
    {673, "Campaign"},
};

// The emptied hoard's message.
const std::map<int, const char*> kBankTexts = {
    {425, "The hoard has been taken already; only the guards' tracks are left."},
};

// The level-up, split and hero screens' lines: the one offer (level,
// skill), the new level (hero, level, class), the split's buttons (plural
// name).
// The adventure spells' messages and the spell book's texts: the spell
// levels, the cost label, the points refusal (cost, points), the damage
// line (%d) and the messages formatted with the hero's name (%s).
const std::map<int, const char*> kSpellTexts = {
    {66, "Your visions reach further today."},
    {71, "The door cannot open between land and water."},
    {124, "That town already has a visiting hero."},
    {125, "You have no town to travel to."},
    {126, "You have too few movement points left."},
    {136, "You cannot cast that from a boat."},
    {173, "Level 1"},
    {174, "Level 2"},
    {175, "Level 3"},
    {176, "Level 4"},
    {177, "Level 5"},
    {193, "You cannot fly from a boat."},
    {207, "That spell costs %d spell points; you have %d."},
    {334, "%s already stands on water."},
    {335, "There is no open water next to you."},
    {336, "No boat answers the call."},
    {337, "%s called, but the boat did not come."},
    {338, "%s's spell missed the boat."},
    {339, "%s has used every door for today."},
    {344, " Damage: %d."},
    {388, "Spell points"},
};

const std::map<int, const char*> kHeroScreenTexts = {
    {204, "Learn %s %s."},
    {446, "%s is now a level %d %s."},
    {13, "Dismiss this stack?"},
    {194, "Speed"},
    {199, "Shots"},
    {200, "Damage"},
    {201, "Health left"},
    {208, "Upgrade the whole stack for this?"},
    {389, "Health"},
    {257, "Split %s"},
    {258, "Cancel the split"},
    // The hero screen's dismissal and its war machine slot.
    {23, "Dismiss this hero? Its army leaves with it."},
    {313, "The catapult stays with the hero: it cannot be taken off."},
};

// The campaign briefing's headings: 39 stands over the campaign's
// description in both of its modes (the view-only one chooses nothing).
const std::map<int, std::string> kCampaignBriefTexts = {
    {39, "Campaign description"},
    {72, "Choose a bonus:"},
};

// Casting a combat spell: the refusals of the book and of the spells'
// preconditions (with the arguments named), the status line while aiming,
// the log's lines of casts by heroes and creatures, the resisted spell and
// the enemy's channelling creatures.
const std::map<int, const char*> kSpellCastingTexts = {
    {24, "Choose the spell's target."},
    {25, "Choose where the stack goes."},
    {26, "Send the stack here."},
    {27, "Cast %s here."},             // spell
    {28, "Cast %s on the %s."},        // spell, creatures
    {112, "The %s channels %d spell points to its hero."},
    {113, "The %s channel %d spell points to their hero."},
    {144, "resist the spell."},
    {145, "resists the spell."},
    {171, "The %s shields the %s from that spell."},  // spell 34, creatures
    {172, "%s cannot be cast on your own creatures."},
    {178, "%s cannot be cast on the enemy's creatures."},
    {180, "%s cannot bring back %s."},           // spell, creatures
    {181, "%s are immune to %s."},               // creatures, spell
    {182, "%s cannot be placed here."},
    {183, "Earthquake needs town walls to shake."},
    {184, "Your army has %d stacks already: no more can be cloned."},
    {186, "That spell has no target here."},
    {190, "The %s %s"},                          // creatures, 144 or 145
    {196, "%s casts %s on the %s."},             // hero, spell, creatures
    {197, "%s casts %s."},                       // hero, spell
    {537, "The %s keeps %s from casting such a strong spell."},  // artifact, hero
    {538, "The cursed ground smothers every spell."},
    {539, "%s has summoned %s already; %s cannot summon another kind."},  // hero, creatures, 540 or 541
    {540, "he"},
    {541, "she"},
    {543, "Choose the stack to bring back."},
    {544, "Choose the stack to sacrifice."},
    {549, "Bring back the %s."},
    {550, "Sacrifice the %s."},
    {551, "Remove this obstacle."},
    {552, "The %s ages and loses %d health."},
    {553, "The %s age and lose %d health each."},
    {554, "The %s falls ill."},
    {555, "The %s fall ill."},
    {556, "The %s's spells are dispelled."},
    {557, "The %s is blinded."},
    {558, "The %s is cursed."},
    {559, "The %s turns to stone."},
    {560, "The %s turn to stone."},
    {561, "The %s is bound by roots."},
    {562, "The %s is poisoned."},
    {563, "The %s are poisoned."},
    {564, "The %s is paralysed."},
    {565, "The %s are paralysed."},
    {566, "The %s casts %s"},                    // creatures, spell
    {567, "The %s cast %s"},
    {568, " on the %s."},
    {684, "%s wears the %s: no spell can be cast in this battle."},  // hero, artifact
    {685, "The ground here forbids every spell."},
};

// The clone that finds no place.
const std::map<int, const char*> kCloneTexts = {
    {189, "There is no room near the stack for its clone."},
};

// Digging for the grail, the puzzle map's title and the other players'
// turn on the bottom panel.
const std::map<int, const char*> kGrailTexts = {
    {57, "Your hero has moved today; dig at the start of a day, before taking a step."},
    {58, "You find the grail, but your hero cannot carry another thing. It stays in the ground."},
    {59, "You dig and strike something hard. You have found the "},
    {60, "You dig a deep hole and find nothing."},
    {61, "You cannot dig in the water."},
    {98, "You can only dig on clear land."},
    {248, "Your hero's pack is full; there is no room for anything you might dig up."},
    {464, "Puzzle Map"},
    {631, "Waiting for"},
};

// The hero exchange's and the monster quick view's general texts: the
// fixed doll slots, the hero's title line and the monster's dispositions.
const std::map<int, const char*> kExchangeTexts = {
    {22, "This artifact cannot be removed."},
    {139, "%s, level %d %s"},
    {244, "They would join your army."},
    {245, "They would join your army for %d gold."},
    {246, "They would flee from your army."},
    {247, "They would attack your army."},
};

// What the creature window's status line says of a spell on a battle
// stack: rounds left, or why it lasts (binding, berserk, disrupting ray).
const std::map<int, const char*> kCreatureWindowTexts = {
    {611, "%s, %d rounds left"},
    {680, "%s, %s"},
    {681, "while its binder holds it"},
    {682, "until it attacks"},
    {683, "for the rest of the battle"},
};

// The damage spells' lines: a damage the target's rules lessened (one
// creature, several) or raised, by how much; a field-wide spell's name and
// damage.
const std::map<int, const char*> kDamageSpellTexts = {
    {545, "The %s resists %d of the damage."},
    {546, "The %s resist %d of the damage."},
    {547, "The %s takes %d more damage."},
    {548, "The %s take %d more damage."},
    {187, "%s deals %d damage."},
};

// The battle's status line (what a click would do, with the damage;
// the abilities' targets and why they cannot be used), its side pop-ups
// and its options window.
const std::map<int, const char*> kCombatStatusTexts = {
    {37, "Attack the %s (damage %s)"},
    {38, "Shoot the %s (last shot, damage %s)"},
    {152, "Ballista"},
    {157, "The tower cannot be attacked now"},
    {221, "Attack the %s"},
    {295, "Move the %s here"},
    {296, "Fly the %s here"},
    {297, "Shoot the %s (%d shots left, damage %s)"},
    {298, "View the %s"},
    {299, "No shots left"},
    {300, "Resurrect the %s"},
    {301, "Raise demons from the %s"},
    {302, "Cast a spell on the %s"},
    {381, "Att"},
    {382, "Def"},
    {383, "Pwr"},
    {384, "Know"},
    {385, "Morale"},
    {386, "Luck"},
    {387, "Dmg"},
    {390, "Health"},
    {393, "Combat options"},
    {394, "Animation speed"},
    {397, "Automatic combat"},
    {398, "Information"},
    {399, "Creatures"},
    {400, "Spells"},
    {401, "Catapult"},
    {402, "First aid tent"},
    {403, "Creature information"},
    {404, "Spells only"},
    {405, "Hex grid"},
    {406, "Movement shadow"},
    {407, "Cursor shadow"},
    {418, "Open the spell book"},
    {419, "View the enemy hero"},
    {420, "Heal the %s"},
    {675, "No spells"},
    {697, "The %s has no uses of its power left"},
    {698, "The %s have no uses of their power left"},
    {699, "The cursed ground stops the power"},
    {700, "This ground stops the power"},
    {701, "The %s stops the power"},
    {702, "Only the living give %s"},
    {703, "The %s cannot give any %s"},
    {704, "The %s cannot give any %s"},
    {705, "Only the living can be resurrected"},
    {706, "The %s is too weak to resurrect the %s"},
    {707, "The %s are too weak to resurrect the %s"},
};

// The altar of sacrifice's, the skeleton transformer's and the hill
// fort's texts.
const std::map<int, const char*> kSacrificeTexts = {
    {123, "%s exp"},
    {273, "%s's army"},
    {314, "These creatures cannot be upgraded here."},
    {315, "You cannot afford to upgrade these creatures."},
    {316, "There is nothing to upgrade."},
    {317, "You cannot afford to upgrade everything."},
    {345, "Free"},
    {346, "None"},
    {433, "Upgrade every stack"},
    {476, "Experience to the next level"},
    {477, "Experience offered"},
    {478, "Altar of sacrifice"},
    {479, "Offering"},
    {480, "Offered creatures"},
    {481, "Experience they give"},
    {482, "Select the %s"},
    {483, "This artifact cannot be sacrificed."},
    {484, "Select a stack first."},
    {485, "%s"},
    {486, "Your army"},
    {487, "The transformer"},
    {488, "Move creatures to the right"},
    {489, "and transform them"},
    {490, "Turn the %s into %s"},
    {491, "The %s cannot be transformed."},
    {492, "These %s cannot be transformed."},
};

// The blacksmith, the shipyard and the town gate.
const std::map<int, const char*> kSmithyTexts = {
    {275, "Buy the %s"},
    {599, "Buy the boat"},
    {600, "Leave the shipyard"},
    {687, "Choose the town to travel to"},
};

// The recruit window, the shipyard's refusals and the dwelling pop-up.
const std::map<int, const char*> kRecruitTexts = {
    {17, "Recruit"},
    {18, "The garrison has no room for them."},
    {52, "Something is in the way of the launch place."},
    {218, "Available:"},
    {327, "The backpack has no room for them."},
    {330, "A boat costs 1000 gold and 10 wood."},
    {347, "Cost per troop"},
    {466, "Available"},
    {467, "Total cost"},
};

// The marketplace's titles, captions, offers and the words of its counts.
const std::map<int, const char*> kMarketTexts = {
    {158, "%d %s of %s for %d %s of %s."},  // R, word, target, G, word, source
    {159, "Marketplace"},
    {160, "Trading post"},
    {161, "units"},
    {162, "unit"},
    {163, "A fine deal. Anything else?"},
    {164, "Choose what to give and what to take."},
    {165, "n/a"},
    {166, "Give %s to %s?"},  // resource, player colour
    {167, "Your gift is on its way. Anything else?"},
    {168, "Choose a resource and the player to give it to."},
    {169, "Available for trade"},
    {170, "Players"},
    {268, "The %s costs %d %s of %s."},            // artifact, price, word, resource
    {269, "%d %s of %s for the %s."},              // amount, word, resource, artifact
    {270, "%d %s of %s for %d %s."},               // R, word, resource, G, creatures
    {271, "Your resources"},
    {272, "%s's artifacts"},
    {350, "Artifact merchant"},
};

// The marketplace's buttons in "Help.txt", by face: the deal, the
// maximum, the switches and OK.
constexpr int kMarketHelpRow = 526;
// The position in this list is the row less kMarketHelpRow: entry 0 is row 526, entry 8 is row 534
// and the last, entry 33, is row 559. The empty pairs stand for the two rows between one face of
// the window and the next. They must stay, or the faces behind them would slide up; helpText()
// passes over them and leaves those rows as it made them.
constexpr const char* kMarketHelp[][2] = {
    {"Make the trade", "Trades the chosen amount."},                 // 526
    {"Trade the most", "Sets the most you can trade."},              // 527
    {"Give resources", "Shows the gifts to other players."},         // 528
    {"Buy artifacts", "Shows the artifacts for sale."},              // 529
    {"Sell creatures", "Shows the hero's creatures for sale."},      // 530
    {"Leave the marketplace", "Closes the marketplace."},            // 531
    {"", ""},
    {"", ""},
    {"Give the resources", "Gives the chosen amount."},              // 534
    {"Give the most", "Sets all you hold of the resource."},         // 535
    {"Trade resources", "Shows the trades of resources."},           // 536
    {"Buy artifacts", "Shows the artifacts for sale."},              // 537
    {"Leave the marketplace", "Closes the marketplace."},            // 538
    {"", ""},
    {"", ""},
    {"Buy the artifact", "Pays for the chosen artifact."},           // 541
    {"Trade resources", "Shows the trades of resources."},           // 542
    {"Give resources", "Shows the gifts to other players."},         // 543
    {"Sell artifacts", "Shows the hero's artifacts to sell."},       // 544
    {"Leave the marketplace", "Closes the marketplace."},            // 545
    {"", ""},
    {"", ""},
    {"Sell the artifact", "Sells the chosen artifact."},             // 548
    {"Trade resources", "Shows the trades of resources."},           // 549
    {"Give resources", "Shows the gifts to other players."},         // 550
    {"Buy artifacts", "Shows the artifacts for sale."},              // 551
    {"Leave the marketplace", "Closes the marketplace."},            // 552
    {"", ""},
    {"", ""},
    {"Sell the creatures", "Sells the chosen number of creatures."},  // 555
    {"Sell the most", "Sets the most creatures that may be sold."},   // 556
    {"Trade resources", "Shows the trades of resources."},            // 557
    {"Give resources", "Shows the gifts to other players."},          // 558
    {"Leave the marketplace", "Closes the marketplace."},             // 559
};

// A network game's waits, transfers, drops, turn timer and end.
const std::map<int, const char*> kNetworkPlayTexts = {
    {15, "The game has stopped arriving. Wait longer?"},
    {82, "A player has not answered for a while. Wait longer?"},
    {328, "Waiting for the other players"},
    {329, "The network game has ended."},
    {416, "The attacking player has left the game."},
    {417, "The defending player has left the game."},
    {432, "The host has ended the network game."},
    {470, "%s has left the game."},
    {471, "Another machine now hosts the game."},
    {73, "ping"},
    {74, "Pinging %s..."},
    {75, "Pinging everyone..."},
    {474, "private"},
    {475, "to"},
    {472, "Waiting for the other player's choice"},
    {473, "Waiting for the battle to end"},
    {627, "One second is left in the turn."},
    {628, "%d seconds are left in the turn."},
    {629, "One minute is left in the turn."},
    {659, "Taking over the turn"},
    {661, "Your team has lost."},
};

// The multiplayer menu, its host and join dialogs and the lobby.
const std::map<int, const char*> kLobbyTexts = {
    {179, "Host address:"},
    {456, "The host did not let you join. Check the password."},
    {457, "No game could be joined at that address."},
    {459, "The network session could not be started."},
    {462, "Password:"},
    {525, "No colour was left for you in this game."},
    {526, "%s has joined the game."},
    {532, "Game details"},
    {533, "Chat"},
    {527, "%s has left the game."},
    {534, "Waiting for the host to start the game"},
    {666, "Your version %s cannot play with the host's %s."},
};

// The town hall, the buy-building window and the castle.
const std::map<int, std::string> kHallTexts = {
    {53, "Requires:"},
    {191, "Attack"},
    {192, "Defence"},
    {195, "Growth"},
    {220, "All that it needs is built."},
    {224, "The town has already built today."},
    {593, "Town Hall"},
    {598, "Build the grail structure in this town with the grail the hero carries?"},
    {674, "This town can never hold the grail structure; the hero keeps the grail."},
    {678, "This week it yields nothing more."},
};

// The mage guild's spell book offer and close button, the thieves guild's
// skills label and close button, and the university's texts: its title
// and greeting, why a skill cannot be learned, the learnable skill (level,
// skill, price), the purchase (level, skill, price), the buy button
// (skill) and the gold's pop-up.
const std::map<int, const char*> kGuildAndUniversityTexts = {
    {185, "Att\nDef\nPow\nKno"},
    {214, "A spell book costs 500 gold, and you cannot pay for it."},
    {215, "A spell book costs 500 gold. Buy one for your hero?"},
    {243, "The gold the skill costs."},
    {594, "Leave the mage guild"},
    {601, "Leave the thieves guild"},
    {603, "University"},
    {604, "The scholars teach any of these skills to a hero who pays."},
    {605, "Your hero already knows this skill."},
    {606, "Your hero can never learn this skill."},
    {607, "Your hero cannot learn another skill."},
    {608, "Learn %s %s for %d gold"},
    {609, "Your hero may learn %s %s here for %d gold."},
    {610, "Learn %s"},
};

// The start-up's and the screens' own lines: the adventure map that cannot
// start, the new game's name, the town screen's greeting, the second
// automatic save's name, the town without a visitor, the sound that cannot
// start, the hero who may not cast (hero) and the load window's list
// button.
const std::map<int, const char*> kProgramTexts = {
    {1, "The adventure map could not be started."},
    {12, "New game"},
    {51, "Welcome! Click a building to visit it."},
    {109, "LASTTURN"},
    {127, "No hero is visiting the town."},
    {132, "The sound could not be started."},
    {542, "%s cannot cast a spell now."},
    {656, "Show saved games"},
};

std::vector<std::string> generalText() {
  // Texts go in as they are written, with their % conversions untouched; the formatting is left to
  // the callers who hold the arguments.
  std::vector<std::string> lines;
  // The count is one more than the highest line, so the last round is i = 800. A text entered
  // under 801 or above would be ignored without a message until kGeneralTextLines is raised.
  for (int i = 0; i < kGeneralTextLines; ++i) {
    // From here to the campaign briefing the groups follow one scheme: look up, push, and go on to
    // the next number. The continue is essential, since without it a later group or the final else
    // would push a second line for the same number. A new group needs the same three steps, and
    // its place among the others decides who wins a shared line.
    if (auto guild = kGuildAndUniversityTexts.find(i); guild != kGuildAndUniversityTexts.end()) {
      lines.push_back(guild->second);
      continue;
    }
    // This map holds std::string values where most of its neighbours hold C strings. The push is
    // written alike for both, as the vector's element type takes either.
    if (auto hall = kHallTexts.find(i); hall != kHallTexts.end()) {
      lines.push_back(hall->second);
      continue;
    }
    if (auto market = kMarketTexts.find(i); market != kMarketTexts.end()) {
      lines.push_back(market->second);
      continue;
    }
    if (auto network = kNetworkPlayTexts.find(i); network != kNetworkPlayTexts.end()) {
      lines.push_back(network->second);
      continue;
    }
    if (auto combat = kCombatStatusTexts.find(i); combat != kCombatStatusTexts.end()) {
      lines.push_back(combat->second);
      continue;
    }
    if (auto smithy = kSmithyTexts.find(i); smithy != kSmithyTexts.end()) {
      lines.push_back(smithy->second);
      continue;
    }
    if (auto recruit = kRecruitTexts.find(i); recruit != kRecruitTexts.end()) {
      lines.push_back(recruit->second);
      continue;
    }
    if (auto creatureWindow = kCreatureWindowTexts.find(i); creatureWindow != kCreatureWindowTexts.end()) {
      lines.push_back(creatureWindow->second);
      continue;
    }
    // The spell groups are split by use, not by range: casting has 172 and 178, while 173-177 come
    // from kSpellTexts just below. Neighbouring line numbers may therefore lie in different maps,
    // and a free number has to be looked for in the whole set.
    if (auto casting = kSpellCastingTexts.find(i); casting != kSpellCastingTexts.end()) {
      lines.push_back(casting->second);
      continue;
    }
    if (auto spellText = kSpellTexts.find(i); spellText != kSpellTexts.end()) {
      lines.push_back(spellText->second);
      continue;
    }
    if (auto clone = kCloneTexts.find(i); clone != kCloneTexts.end()) {
      lines.push_back(clone->second);
      continue;
    }
    if (auto grail = kGrailTexts.find(i); grail != kGrailTexts.end()) {
      lines.push_back(grail->second);
      continue;
    }
    if (auto world = kViewWorldTexts.find(i); world != kViewWorldTexts.end()) {
      lines.push_back(world->second);
      continue;
    }
    if (auto exchange = kExchangeTexts.find(i); exchange != kExchangeTexts.end()) {
      lines.push_back(exchange->second);
      continue;
    }
    if (auto lobby = kLobbyTexts.find(i); lobby != kLobbyTexts.end()) {
      lines.push_back(lobby->second);
      continue;
    }
    // The search is made here, but its result is kept for the last branch of the round. The groups
    // tested in between, sacrifice and campaign briefing among them, therefore still come before
    // the general patterns.
    auto pattern = kGeneralPatterns.find(i);
    if (auto sacrifice = kSacrificeTexts.find(i); sacrifice != kSacrificeTexts.end()) {
      lines.push_back(sacrifice->second);
      continue;
    }
    if (auto brief = kCampaignBriefTexts.find(i); brief != kCampaignBriefTexts.end()) {
      lines.push_back(brief->second);
      continue;
    }
    // These last groups are looked up first and chosen afterwards in one if-else chain, which
    // pushes a single line without the need for a continue. The order of the tests below counts,
    // not the order of these searches: damage spells, hero screen, high scores, bank, general
    // patterns, program.
    auto highScore = kHighScoreTexts.find(i);
    auto bank = kBankTexts.find(i);
    auto heroScreen = kHeroScreenTexts.find(i);
    auto damageSpell = kDamageSpellTexts.find(i);
    // An iterator may be read only after it has been compared with the end of its own map. Each
    // branch does that for the group it uses; a test against another map's end would be
    // meaningless.
    if (damageSpell != kDamageSpellTexts.end()) {
      lines.push_back(damageSpell->second);
    } else if (heroScreen != kHeroScreenTexts.end()) {
      lines.push_back(heroScreen->second);
    } else if (highScore != kHighScoreTexts.end()) {
      lines.push_back(highScore->second);
    } else if (bank != kBankTexts.end()) {
      lines.push_back(bank->second);
    } else {
      // Lines no caller reads stay empty.
      auto program = kProgramTexts.find(i);
      lines.push_back(pattern != kGeneralPatterns.end() ? pattern->second
                      : program != kProgramTexts.end()  ? program->second
                                                        : "");
    }
  }
  return lines;
}

// The adventure options' block (rows 308-314): the items 1-5 in item
// order, a spare pair and OK.
const char* const kAdventureOptionsHelp[][2] = {
    {"View the world", "Shows the whole world as your scouts know it."},
    {"Puzzle map", "Shows the pieces of the map to the grail that the obelisks gave you."},
    {"Scenario information", "Tells the scenario's story, its victory and loss conditions."},
    {"Dig", "Your hero digs here for the grail; it takes all the movement left."},
    {"Replay the other players' moves", "Shows again what the other players did in their last turns."},
    {"Adventure options", "The adventure options."},
    {"Return to the map", "Closes this window."},
};
// The first of seven rows, 308-314. The list's order is the order of the rows, so entry 3, "Dig",
// is row 311. The block lies between the system options, which end at 305, and the combat buttons,
// which begin at 317.
constexpr int kAdventureOptionsHelpRow = 308;

// The system options' block (rows 258-305), one pair per control in the
// order of the window's help index.
std::vector<std::pair<std::string, std::string>> systemOptionsHelp() {
  // Made by code rather than as a plain list because the volume and speed controls repeat with a
  // number. The position of a pair is its row less kSystemOptionsHelpRow: these six are rows
  // 258-263, and the loops below carry on from 264. The order of the pushes is thus part of the
  // result, and a pair added or dropped in one group moves the groups after it.
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"Main menu", "Leaves this game for the main menu."},
      {"Load game", "Leaves this game to load a saved one."},
      {"Save game", "Saves the game under a name."},
      {"Restart scenario", "Starts this scenario again from its first day."},
      {"Quit", "Leaves the game and the program."},
      {"Return to the map", "Closes this window."},
  };
  // Ten steps numbered from 0, rows 264-273, so that "Music volume 4" is row 268. The number is in
  // the name alone; the description is the same for the ten.
  for (int k = 0; k < 10; ++k) pairs.push_back({"Music volume " + std::to_string(k), "Sets the music volume."});
  // The effects volume repeats the pattern of the music on the ten rows that follow, 274-283.
  for (int k = 0; k < 10; ++k) pairs.push_back({"Effects volume " + std::to_string(k), "Sets the effects volume."});
  // Three empty pairs hold rows 284-286. They keep "Hero speed 1" at row 287. Unlike the empty
  // entries of the market's help, these are written out by helpText(), as an empty name and a pair
  // of quotes.
  for (int k = 0; k < 3; ++k) pairs.push_back({"", ""});
  // Counted from 1 to 4, on rows 287-290; the number shown is one more than the position within
  // the group.
  for (int k = 1; k <= 4; ++k) pairs.push_back({"Hero speed " + std::to_string(k), "How fast your heroes walk."});
  // Also four rows, 291-294, but counted from 2 to 5, so the first is "Enemy speed 2". The number
  // in the name is therefore not the position in the group, and loops of equal length should not
  // be merged by their counters.
  for (int k = 2; k <= 5; ++k) pairs.push_back({"Enemy speed " + std::to_string(k), "How fast others' heroes walk."});
  // Three rows again counted from 0, 295-297.
  for (int k = 0; k < 3; ++k) pairs.push_back({"Scroll speed " + std::to_string(k), "How fast the map scrolls."});
  // The four switches share one description, on rows 298-301. The list in the loop gives their
  // order.
  for (const char* name : {"Show the route first", "Ask before ending the turn", "Quick combat", "Video subtitles"}) {
    pairs.push_back({name, "Switches this option on or off."});
  }
  // The two states of an option sit between the first four switches and the last two: rows 302 and
  // 303. That is why the switches are not added in a single loop.
  pairs.push_back({"Option off", "Stores the option as off."});
  pairs.push_back({"Option on", "Stores the option as on."});
  // The last two pairs, rows 304 and 305, close the block at 48 pairs.
  for (const char* name : {"Town screen option", "Animated spell book"}) {
    pairs.push_back({name, "Switches this option on or off."});
  }
  return pairs;
}
// With the 48 pairs of systemOptionsHelp() the block covers 258-305. The adventure options start
// at 308, so there is room for two more pairs; a third would be overwritten when helpText() writes
// that later block.
constexpr int kSystemOptionsHelpRow = 258;

// The adventure screen's block (rows 229-255): the radar, the ten command
// buttons and the list buttons in item order, the hero slots, the town
// list's buttons and icons, the resource bar and the roll-over line.
const char* const kAdventureScreenHelp[][2] = {
    {"World map", "The whole level: your heroes, towns and mines in your colour."},
    {"The kingdom, the date, then the hero or town again", "Shows the selected hero or town, or what happens."},
    {"Kingdom overview", "Everything you own at a glance."},
    {"Surface / underground", "Switches the view between the two levels."},
    {"Quest log", "The quests your heroes have taken on."},
    {"Sleep hero", "The hero rests and is passed over by next hero."},
    {"Move hero", "The hero walks along the route shown."},
    {"Cast adventure spell", "The hero casts a spell on the map."},
    {"Adventure options", "View the world, the puzzle map, digging and more."},
    {"System options", "Sound, speed, saving, loading and quitting."},
    {"Next hero", "Selects your next hero that can still move."},
    {"End turn", "Ends your turn."},
    {"Scroll heroes up", "Shows the heroes above in the list."},
    {"Scroll heroes down", "Shows the heroes below in the list."},
    {"Hero", "Click to select this hero; right-click for a quick view."},
    {"Scroll towns up", "Shows the towns above in the list."},
    {"Scroll towns down", "Shows the towns below in the list."},
    {"Town", "Click to select this town; right-click for a quick view."},
    {"Gold", "Your gold."},
    {"Wood", "Your wood."},
    {"Mercury", "Your mercury."},
    {"Ore", "Your ore."},
    {"Sulfur", "Your sulfur."},
    {"Crystal", "Your crystal."},
    {"Gems", "Your gems."},
    {"Date", "The month, week and day."},
    {"", "What the pointer is over."},
};
// The 27 entries reach row 255. The position in the list counts the window's items, so "Kingdom
// overview", entry 2, is row 231 and "Date", entry 25, is row 254. The system options begin three
// rows after the last entry.
constexpr int kAdventureScreenHelpRow = 229;

// The combat screen's buttons (rows 317-327).
const char* const kCombatHelp[][2] = {
    {"Surrender", "Offers the enemy gold to let your army go."},
    {"Retreat", "Flees the battle; the army is lost."},
    {"Combat options", "Sets how the battle is shown."},
    {"Automatic combat", "The computer fights for you until you press a key."},
    {"", "The combat log: what happened last."},
    {"", "Scrolls the combat log."},
    {"Cast a spell", "Opens your hero's spell book."},
    {"Wait", "The stack acts again later this round."},
    {"Defend", "The stack stands and defends."},
    {"Wait", "Places the next stack later."},
    {"Done", "Ends the placement of your army."},
};
// Eleven entries, ending at row 327. "Wait" occurs twice with different meanings: entry 7, row
// 324, belongs to the battle, and entry 9, row 326, to the placement before it. The two log
// entries have no name but do have a description, so they still count and are written.
constexpr int kCombatHelpRow = 317;

// The creature window's help, rows 371-385: name, count, the statistics,
// morale, luck, spell effects and its three buttons.
constexpr const char* kCreatureWindowHelp[][2] = {
    {"Name", "The creature's name."},
    {"Number", "How many creatures the stack holds."},
    {"Attack", "The creature's attack; the value after the army's bonuses in brackets."},
    {"Defence", "The creature's defence; the value after the army's bonuses in brackets."},
    {"Shots", "How many shots the creature has."},
    {"Damage", "The damage one creature deals."},
    {"Health", "The hit points of one creature."},
    {"Health left", "The hit points left to the top creature."},
    {"Speed", "How many hexes the creature moves in a turn."},
    {"Morale", "The stack's morale."},
    {"Luck", "The stack's luck."},
    {"Spells", "A spell that acts on the stack."},
    {"Dismiss", "Dismisses the whole stack."},
    {"Upgrade", "Upgrades the whole stack."},
    {"OK", "Closes the window."},
};
// Fifteen entries, rows 371-385. The statistics run in the window's order, with "Attack" at 373
// and "Speed" at 379, and the three buttons close the block at 383-385.
constexpr int kCreatureWindowHelpRow = 371;

// The combat options window (rows 330-368): return, then the controls by
// item id 201-238.
const char* const kCombatOptionsHelp[][2] = {
    {"Return", "Closes the combat options."},
    {"Defaults", "Puts the combat options back as they were at first; the volumes stay."},
    {"Music volume off", "Silences the music."},
    {"Music volume 1", "Sets the music volume to 1."},
    {"Music volume 2", "Sets the music volume to 2."},
    {"Music volume 3", "Sets the music volume to 3."},
    {"Music volume 4", "Sets the music volume to 4."},
    {"Music volume 5", "Sets the music volume to 5."},
    {"Music volume 6", "Sets the music volume to 6."},
    {"Music volume 7", "Sets the music volume to 7."},
    {"Music volume 8", "Sets the music volume to 8."},
    {"Music volume 9", "Sets the music volume to 9, the loudest."},
    {"Effects volume off", "Silences the sound effects."},
    {"Effects volume 1", "Sets the effects volume to 1."},
    {"Effects volume 2", "Sets the effects volume to 2."},
    {"Effects volume 3", "Sets the effects volume to 3."},
    {"Effects volume 4", "Sets the effects volume to 4."},
    {"Effects volume 5", "Sets the effects volume to 5."},
    {"Effects volume 6", "Sets the effects volume to 6."},
    {"Effects volume 7", "Sets the effects volume to 7."},
    {"Effects volume 8", "Sets the effects volume to 8."},
    {"Effects volume 9", "Sets the effects volume to 9, the loudest."},
    {"", ""},
    {"", ""},
    {"", ""},
    {"Automatic creatures", "Automatic combat moves your creatures."},
    {"Automatic spells", "Automatic combat casts your hero's spells."},
    {"Automatic catapult", "Automatic combat aims your catapult."},
    {"Automatic ballista", "Automatic combat aims your ballista."},
    {"Automatic first aid", "Automatic combat tends your wounded with the first aid tent."},
    {"Slow battles", "Battles are shown at the slowest speed."},
    {"Normal battles", "Battles are shown at the middle speed."},
    {"Fast battles", "Battles are shown at the fastest speed."},
    {"Creature information", "Pointing at a stack shows its values and spells, and strikes show their damage."},
    {"Spells only", "Pointing at a stack shows its spells, and strikes show their damage."},
    {"Hex grid", "Draws the outlines of the battlefield's hexes."},
    {"Movement shadow", "Shades the hexes the active stack can reach."},
    {"Cursor shadow", "Shades the hex under the pointer."},
    {"Animated spell book", "Turns the spell book's pages as you leaf through it."},
};
// Row 330 is the return button, and the row of a control is 330 plus its item id less 200: item
// 201, the defaults, is row 331, and item 238, the spell book, is row 368. The three empty pairs
// stand for items 222-224 at rows 352-354 and keep "Automatic creatures", item 225, at row 355.
constexpr int kCombatOptionsHelpRow = 330;

// One text a campaign, which helpText() writes into both cells of the row, first plain and then in
// quotes. The order is the campaigns' order in the window, so the first is row 466 and the seventh
// row 472.
const char* const kCampaignWindowHelp[] = {
    "Lanterns on the river: the lords rise against the raiders.",
    "The salt crown: four keeps on the coast.",
    "Two fires: a free company between the banks.",
    "The last watch holds the pass.",
    "The ash lords' harvest of the valleys.",
    "The iron tithe of the mountain towns.",
    "The hidden choir under the temple.",
};
// Follows directly on the heading that menuHelp() puts at row 465. The seven campaigns fill the
// rows up to 472, and the recruit window's help starts at 473, so an eighth campaign would
// overwrite "Buy the most you can afford", because the campaigns are written after it.
constexpr int kCampaignWindowHelpRow = 466;
// Help section 10, the spell book: its eleven items.
constexpr int kSpellbookHelpRow = 388;
// The entries fill rows 388-398 in the order of the window's items: two for turning pages, two for
// the kind of spell, four single schools and then all of them, the points and the close button.
// "All schools" is thus row 396, behind the single schools and not before them.
constexpr const char* kSpellbookHelp[][2] = {
    {"Previous page", "Turns to the previous page."},
    {"Next page", "Turns to the next page."},
    {"Adventure spells", "Shows the spells cast on the adventure map."},
    {"Battle spells", "Shows the spells cast in battle."},
    {"First school", "Shows the spells of the first school."},
    {"Second school", "Shows the spells of the second school."},
    {"Third school", "Shows the spells of the third school."},
    {"Fourth school", "Shows the spells of the fourth school."},
    {"All schools", "Shows the spells of every school."},
    {"Spell points", "The hero's spell points."},
    {"Close", "Closes the spell book."},
};

// The altar of sacrifice's block (rows 499-518) and the skeleton
// transformer's (rows 521-523): status-bar text, right-click text.
constexpr const char* kSacrificeHelp[][2] = {
    {"Leave the altar", "Gives back everything offered and leaves the altar."},
    {"The carried artifact", "The artifact you carry; drop it on the altar or on the hero."},
    {"Empty the backpack onto the altar", "Puts every artifact of the backpack on the altar."},
    {"Fill the altar", "Puts the hero's artifacts on the altar, worn ones first."},
    {"Offer creatures", "Gives back the artifacts and shows the hero's creatures."},
    {"Creatures offered", "How many of the selected creatures are offered."},
    {"The selected creatures", "The stack whose offer the slider sets."},
    {"Their experience", "The experience the selected offer gives."},
    {"The selected offer", "The creatures of the selected stack that are offered."},
    {"Offer how many", "Move the slider to offer more or fewer creatures."},
    {"Offer the most", "Offers as many of the selected creatures as may go."},
    {"Offer all creatures", "Offers every creature but one."},
    {"Offer artifacts", "Shows the hero's artifacts."},
    {"Creatures and experience", "A stack and the experience its offer gives."},
    {"An empty place", "Drop an artifact here to offer it."},
    {"Experience of the artifact", "The experience this artifact gives."},
    {"Sacrifice the artifacts", "Gives up the artifacts on the altar for their experience."},
    {"Sacrifice the creatures", "Gives up the offered creatures for their experience."},
    {"Scroll the backpack", "Shows the backpack's earlier artifacts."},
    {"Scroll the backpack", "Shows the backpack's later artifacts."},
};
// The twenty entries end at row 518. Both faces of the altar, creatures and artifacts, share the
// block, so similar commands stand apart: "Offer creatures" is row 503 and "Offer artifacts" row
// 511.
constexpr int kSacrificeHelpRow = 499;
// Three buttons for rows 521-523. The market's help starts at 526, so this list can take two more
// entries before it meets that block.
constexpr const char* kTransformerHelp[][2] = {
    {"Move all creatures", "Moves every stack of the army into the transformer."},
    {"Transform", "Turns the creatures in the transformer into their new kind."},
    {"Leave", "Gives the creatures in the transformer back to the army and leaves."},
};
// Two rows are left free between the altar's last row, 518, and this one. They keep the blank
// cells that helpText() gives every row at the start.
constexpr int kTransformerHelpRow = 521;
// The three rows 473-475 take their texts from a list inside helpText(), not from one up here. The
// block touches the campaigns' last row, 472.
constexpr int kRecruitHelpRow = 473;

// The main menu's rows 3-7, the game type menu's 10-14, the scenario
// selection window's 17-199 (its items 100-282), the multiplayer menu's
// other items from row 202 and the campaign window's heading.
std::map<int, std::pair<std::string, std::string>> menuHelp() {
  // A map, because these rows lie in separate groups and many are written twice: first a general
  // text for a whole range, then a particular one for some of its rows. The later assignment
  // replaces the earlier, so the ranges must be filled before their exceptions. helpText() copies
  // the result into the table; its row numbers are rows of "Help.txt" and not item ids.
  std::map<int, std::pair<std::string, std::string>> rows;
  const char* const mainMenu[][2] = {{"New Game", "Starts a new game: a scenario, a campaign or a game with others."},
                                     {"Load Game", "Loads a saved game."},
                                     {"High Scores", "Shows the best scores of scenarios and campaigns."},
                                     {"Credits", "Shows who made the game."},
                                     {"Quit", "Leaves the program."}};
  // Entry 0 goes to row 3, so the five buttons take rows 3-7 in the order in which they are
  // listed.
  for (int i = 0; i < 5; ++i) rows[3 + i] = {mainMenu[i][0], mainMenu[i][1]};
  const char* const gameType[][2] = {{"Single Scenario", "Plays one scenario against the computer."},
                                     {"Campaign", "Plays a campaign: scenarios linked by a story."},
                                     {"Multiplayer", "Plays with others at this machine or over the network."},
                                     {"Tutorial", "Learns the game on a small map."},
                                     {"Back", "Returns to the main menu."}};
  // The game type menu follows at rows 10-14; rows 8 and 9 between the menus are not filled here
  // and stay blank in the table.
  for (int i = 0; i < 5; ++i) rows[10 + i] = {gameType[i][0], gameType[i][1]};
  // Turns an item id of the selection window into its row, so the lines below can speak of items:
  // id 100 is row 17, id 183 is row 100 and id 282 is row 199. It writes into rows by reference
  // and replaces what is there. The multiplayer menu has ids from 100 too, but another first row,
  // and so must not go through this helper.
  const auto item = [&rows](int id, const std::string& name, const std::string& text) {
    rows[17 + id - 100] = {name, text};
  };
  // Gives the whole range a general text first, so that an item without a line of its own still
  // shows some help; items 103 and 184 keep it. This has to run before the particular items, or it
  // would wipe them out again.
  for (int id = 100; id <= 282; ++id) item(id, "Scenario selection", "Choose a scenario, a saved game, or a name to save under.");
  item(101, "Scenario list", "The scenarios you may play; click one to choose it.");
  item(102, "Close the advanced options", "Returns to the scenario list.");
  item(104, "Scenario description", "What the chosen scenario tells of itself.");
  static const char* const kDifficulties[] = {"Easy", "Normal", "Hard", "Expert", "Impossible"};
  // Five difficulties on items 105-109, rows 22-26. The word is used in the name and again in the
  // sentence, so item 107 reads "Hard difficulty" and "Plays the game at Hard difficulty; harder
  // games score higher."
  for (int k = 0; k < 5; ++k) {
    item(105 + k, std::string(kDifficulties[k]) + " difficulty",
         std::string("Plays the game at ") + kDifficulties[k] + " difficulty; harder games score higher.");
  }
  // Two runs of eight filled side by side: the allies are items 110-117 and the enemies 118-125.
  // The distance of eight between the two bases is what keeps the runs apart; one more round would
  // put an ally's text on the first enemy, item 118.
  for (int k = 0; k < 8; ++k) {
    item(110 + k, "Allies", "A player on your team.");
    item(118 + k, "Enemies", "A player against you.");
  }
  item(126, "Show available scenarios", "Shows the list of scenarios or saved games.");
  item(127, "Show advanced options", "Shows each player's town, hero and starting bonus.");
  item(128, "Chat", "Shows or hides the chat with the other players of a network game.");
  static const char* const kSizes[] = {"small", "medium", "large", "extra large", "all"};
  // Items 134-138. The name works for the five words, but the sentence has to treat the last one
  // apart: k = 0 gives "Lists only the scenarios of small maps.", while k = 4 takes "every size."
  // in place of the word and "maps." The test is tied to "all" being the last entry of kSizes.
  for (int k = 0; k < 5; ++k) {
    item(134 + k, std::string("Show ") + kSizes[k] + " maps",
         std::string("Lists only the scenarios of ") + (k == 4 ? "every size." : std::string(kSizes[k]) + " maps."));
  }
  // The 44 entries of the list, items 139-182, rows 56-99. The range ends just before the begin
  // button, item 183, which the next line sets.
  for (int id = 139; id < 183; ++id) item(id, "Scenario", "Click to choose this entry of the list.");
  item(183, "Begin", "Starts the chosen scenario, or loads or saves the chosen game.");
  item(185, "Back", "Returns to the menu.");
  item(186, "Map size", "The size of the chosen scenario's map.");
  // Eight headings for items 187-194. "players" and "name" come a second time as the last two, so
  // items 187 and 193 share a text, as do 190 and 194. They are not spare copies: with fewer
  // entries the loop of eight would read past the array.
  static const char* const kSorts[] = {"players", "map size", "version", "name", "victory condition", "loss condition",
                                       "players", "name"};
  for (int k = 0; k < 8; ++k) item(187 + k, std::string("Sort by ") + kSorts[k], std::string("Sorts the list by ") + kSorts[k] + ".");
  // One round for each of the eight players. The groups stand eight items apart, from 195 to 259,
  // and together fill 195-266 without a gap. For the third player, k = 2, the previous hero is
  // item 229, which the helper puts at row 146. A larger player count would make the groups run
  // into one another.
  for (int k = 0; k < 8; ++k) {
    item(195 + k, "Who plays", "Whether a human or the computer plays this colour.");
    item(203 + k, "Handicap", "A handicap lowers this player's starting resources; click to change it.");
    item(211 + k, "Previous town type", "Shows the previous town type this player may start with.");
    item(219 + k, "Next town type", "Shows the next town type this player may start with.");
    item(227 + k, "Previous hero", "Shows the previous starting hero; greyed while the town type is random.");
    item(235 + k, "Next hero", "Shows the next starting hero; greyed while the town type is random.");
    item(243 + k, "Previous bonus", "Shows the previous starting bonus.");
    item(251 + k, "Next bonus", "Shows the next starting bonus.");
    item(259 + k, "Player colour", "Click to play this colour.");
  }
  // Items 267-275 come before this one and are not named separately, so they keep the general text
  // given at the start.
  item(276, "Scroll the list", "Scrolls the list of scenarios or saved games.");
  item(277, "Turn duration", "How long each player's turn may last in a network game.");
  const char* const captions[][2] = {{"Player", "The players' colours and names."},
                                     {"Town", "The town type each player starts with."},
                                     {"Hero", "The hero each player starts with."},
                                     {"Bonus", "The bonus each player starts with."},
                                     {"Turn duration", "How long each player's turn may last."}};
  // The five column captions close the window's items at 278-282. "Turn duration" is there twice,
  // as item 277 for the control and as item 282 for its caption.
  for (int k = 0; k < 5; ++k) item(278 + k, captions[k][0], captions[k][1]);
  // Items 100-124 of the multiplayer menu, rows 202-226. The row is worked out directly, because
  // the helper above would put these ids on the selection window's rows. As before, the general
  // text comes first and the exceptions follow.
  for (int id = 100; id <= 124; ++id) rows[202 + id - 100] = {"Multiplayer", "Set up a game with other players."};
  rows[202] = {"Multiplayer", "Choose how to play with others."};
  // Twelve places for the players who have joined, items 110-121, on rows 212-223. They replace
  // the general text written a moment ago.
  for (int id = 110; id < 122; ++id) rows[202 + id - 100] = {"Players", "A player who has joined the game."};
  // Written as first row plus offset: item 123 of the menu, at row 225. Items 122 and 124 on
  // either side of it get their texts in helpText().
  rows[202 + 23] = {"Status", "What the network is doing."};
  // The heading of the campaign window lies far from the other menus, right before the campaigns'
  // own rows from 466 on.
  rows[465] = {"Campaigns", "Choose a campaign to play."};
  return rows;
}

// Starts from 566 rows of two blank cells and then writes each window's block over its place, so
// rows that no block covers still have their tab. A filled row is the name, a tab and the
// description in double quotes. Nothing here escapes a quote inside a description, so the texts
// must do without them. The rows are reached by plain indexing without a bounds check: a block
// that ran past row 565 would write outside the vector. Where two blocks claim a row, the one
// written later stays.
std::vector<std::string> helpText() {
  // Rows no window reads stay empty; the sections' rows are written below.
  std::vector<std::string> rows(566, "\t");
  // The menus go first because the multiplayer items further down replace some of these rows. The
  // highest row here is 465, well inside the table.
  for (const auto& [row, pair] : menuHelp()) rows[static_cast<size_t>(row)] = pair.first + "\t\"" + pair.second + "\"";
  // The pattern of the blocks that follow: the block's first row plus the position in its list.
  // The first cell is made a std::string before anything is added, as two C strings cannot be
  // joined with a plus sign.
  for (size_t i = 0; i < std::size(kAdventureScreenHelp); ++i) {
    rows[kAdventureScreenHelpRow + i] =
        std::string(kAdventureScreenHelp[i][0]) + "\t\"" + kAdventureScreenHelp[i][1] + "\"";
  }
  // The pairs are built once and kept, so the size in the loop and the entries it reads come from
  // the same vector. Calling the function again in the loop would build the 48 pairs anew for each
  // use.
  const auto systemPairs = systemOptionsHelp();
  for (size_t i = 0; i < systemPairs.size(); ++i) {
    rows[kSystemOptionsHelpRow + i] = systemPairs[i].first + "\t\"" + systemPairs[i].second + "\"";
  }
  // The length comes from the array itself, so an entry added to the list is written without a
  // change here. Whether it still fits before the next block is not tested and has to be worked
  // out from the two first rows.
  for (size_t i = 0; i < std::size(kCombatHelp); ++i) {
    rows[kCombatHelpRow + i] = std::string(kCombatHelp[i][0]) + "\t\"" + kCombatHelp[i][1] + "\"";
  }
  for (size_t i = 0; i < std::size(kAdventureOptionsHelp); ++i) {
    rows[kAdventureOptionsHelpRow + i] =
        std::string(kAdventureOptionsHelp[i][0]) + "\t\"" + kAdventureOptionsHelp[i][1] + "\"";
  }
  for (size_t i = 0; i < std::size(kCreatureWindowHelp); ++i) {
    rows[kCreatureWindowHelpRow + i] =
        std::string(kCreatureWindowHelp[i][0]) + "\t\"" + kCreatureWindowHelp[i][1] + "\"";
  }
  // The three empty pairs of this list are written like the others and give a blank name and a
  // quoted blank text. Rows 352-354 therefore differ slightly from rows that no block touches,
  // which hold a tab and nothing more.
  for (size_t i = 0; i < std::size(kCombatOptionsHelp); ++i) {
    rows[kCombatOptionsHelpRow + i] =
        std::string(kCombatOptionsHelp[i][0]) + "\t\"" + kCombatOptionsHelp[i][1] + "\"";
  }
  for (size_t i = 0; i < std::size(kSacrificeHelp); ++i) {
    rows[kSacrificeHelpRow + i] = std::string(kSacrificeHelp[i][0]) + "\t\"" + kSacrificeHelp[i][1] + "\"";
  }
  for (size_t i = 0; i < std::size(kTransformerHelp); ++i) {
    rows[kTransformerHelpRow + i] = std::string(kTransformerHelp[i][0]) + "\t\"" + kTransformerHelp[i][1] + "\"";
  }
  for (size_t i = 0; i < std::size(kMarketHelp); ++i) {
    // The test looks at the first character of the name, so a pair with an empty name is passed
    // over and its row keeps the plain tab. Rows 532 and 533 are the first such pair of rows. The
    // other blocks have no such test, because some of their entries have a description without a
    // name.
    if (*kMarketHelp[i][0]) rows[kMarketHelpRow + i] = std::string(kMarketHelp[i][0]) + "\t\"" + kMarketHelp[i][1] + "\"";
  }
  // The recruit window's maximum, buy and cancel.
  const char* const recruitHelp[][2] = {{"Buy the most you can afford", "Sets the amount to the most you can buy."},
                                        {"Buy these creatures", "Buys the chosen amount."},
                                        {"Leave", "Closes the window."}};
  // Rows 473-475. They are written before the campaigns, whose last row is the one just above.
  for (size_t i = 0; i < std::size(recruitHelp); ++i) {
    rows[kRecruitHelpRow + i] = std::string(recruitHelp[i][0]) + "\t\"" + recruitHelp[i][1] + "\"";
  }
  // The campaign window's descriptions, one a campaign after its heading.
  for (size_t i = 0; i < std::size(kCampaignWindowHelp); ++i) {
    // The same text fills both cells: plain in the first, in quotes in the second. Both have to be
    // made from one entry, so a change in the list shows in both places.
    rows[kCampaignWindowHelpRow + i] = std::string(kCampaignWindowHelp[i]) + "\t\"" + kCampaignWindowHelp[i] + "\"";
  }
  // The eleven spell book rows, 388-398, start two rows after the creature window's last, 385, and
  // its two free rows.
  for (size_t i = 0; i < std::size(kSpellbookHelp); ++i) {
    rows[kSpellbookHelpRow + i] = std::string(kSpellbookHelp[i][0]) + "\t\"" + kSpellbookHelp[i][1] + "\"";
  }
  // The multiplayer menu's items 100-124, one row each from row 202.
  const std::pair<int, std::array<const char*, 2>> multiplayerHelp[] = {
      {102, {"Hot seat", "Several players take turns at this machine."}},
      {104, {"Network", "Play with other machines over TCP/IP."}},
      {107, {"Host a game", "Others join the game this machine hosts."}},
      {108, {"Join a game", "Join the game another machine hosts."}},
      {122, {"Players", "Scrolls the list of players."}},
      {124, {"Cancel", "Back to the menu."}},
  };
  // Replaces six of the rows that menuHelp() gave a general text, and so has to come after the
  // copying of the menus. The sum is first row plus item less 100: item 102, "Hot seat", is row
  // 204 and item 124, "Cancel", is row 226. The item's number is stored with its texts, so their
  // order in the list does not matter.
  for (const auto& [item, pair] : multiplayerHelp) {
    rows[static_cast<size_t>(202 + item - 100)] = std::string(pair[0]) + "\t\"" + pair[1] + "\"";
  }
  // The university's cancel, OK and buy (level, skill and price).
  rows[562] = "Back to the skills\t\"Returns to the university's skills.\"";
  // These three rows are written out in full, name, tab and quoted text, since they have no list.
  // They lie above the market's last row, 559, and near the end of the table, whose last row is
  // 565.
  rows[563] = "Leave the university\t\"Closes the university.\"";
  // The quoted cell is itself a pattern and takes a level, a skill and a price in that order. It
  // stays unformatted here.
  rows[564] = "Buy the skill\t\"Your hero learns %s %s for %d gold.\"";
  return rows;
}

// The hero's luck list (lines 63-80) and morale list (88-110), each line
// a source with its amount as the hero's explanation appends it; the
// lines of luck that does not apply (81, 82); the army's morale lines
// (111-120), with the arguments the game passes: remainders and the
// difference %d, the luck amount %s, the factions %d twice, names %s.
// Line 121 is not read.
void moraleAndLuckLines(std::vector<std::string>& lines) {
  // The places a hero visited, by the hero flag each sets.
  const auto visited = [](int bit, const char* amount) {
    // Flags with a name of their own. The map is static and is built on the first call, then
    // shared by the later ones, since this function object is used many times for the two lists
    // below.
    static const std::map<int, const char*> kPlaces = {
        {2, "Shrine of Cheer"}, {3, "Quiet Pond"},  {6, "Watering Place"}, {7, "Watering Hole"},
        {13, "Faerie Ring"},    {14, "Oasis"},      {15, "Lucky Grove"},   {16, "Rally Flag"},
    };
    // The flag need not be in the map. Flag 3 with "+2" gives a line break and "Quiet Pond visited
    // +2"; flag 4, which has no name, gives "A place visited +1" after the break. A new name for a
    // flag therefore needs just an entry in the map, and the lists below stay as they are.
    const auto place = kPlaces.find(bit);
    return std::string("\n") + (place != kPlaces.end() ? std::string(place->second) + " visited " : "A place visited ") +
           amount;
  };
  // The same form for an artifact the hero wears: a line break, the name, then the amount. The
  // amount is ready-made text with its sign, not a number to be worked out.
  const auto worn = [](int artifact, const char* amount) { return "\n" + ArtifactName(artifact) + " " + amount; };
  const std::string luck[] = {
      worn(45, "+1"),     worn(46, "+1"),     worn(47, "+1"),     worn(48, "+1"),
      visited(3, "+2"),   visited(4, "+1"),   "\nA shrine of chance %s", visited(12, "-2"),
      visited(13, "+1"),  visited(15, "+1"),  visited(16, "+1"),  "\nBasic " + SkillName(9) + " +1",
      "\nAdvanced " + SkillName(9) + " +2", "\nExpert " + SkillName(9) + " +3", "", "\nOther luck -%d",
      "\nOther luck +%d", worn(108, "+3"),
  };
  // The 18 must equal the number of entries above. The vector has to be large enough already,
  // because lines are assigned by index and not added.
  for (int i = 0; i < 18; ++i) lines[63 + i] = luck[i];
  // Two lines for luck that does not count at all. They follow straight on the list, whose last
  // line is 80; the second takes one name.
  lines[81] = "\nLuck does not hold on this ground.";
  lines[82] = "\nThe %s takes all luck away.";
  const std::string morale[] = {
      worn(45, "+1"),      worn(49, "+1"),      worn(50, "+1"),      worn(51, "+1"),      visited(25, "+1"),
      visited(2, "+1"),    visited(7, "+1"),    visited(8, "+1"),    visited(26, "+2"),   visited(10, "-1"),
      visited(9, "-1"),    visited(6, "+1"),    visited(11, "-1"),   visited(16, "+1"),   visited(14, "+1"),
      visited(21, "-3"),   "\nBasic " + SkillName(6) + " +1", "\nAdvanced " + SkillName(6) + " +2", "\nExpert " + SkillName(6) + " +3", "",
      "\nOther morale -%d", "\nOther morale +%d", worn(108, "+3"),
  };
  for (int i = 0; i < 23; ++i) lines[88 + i] = morale[i];
  const char* const army[] = {
      "\nMorale does not matter here.",
      "\nThis creature knows no morale.",
      "\n%d factions in the army %d",
      "\nAll of one faction +1",
      "\nUndead in the army -1",
      "\n%s in the army +1",
      "\nEnemy %s -1",
      "\nThe %s stops all good morale.",
      "\n%s never lose heart: morale at least +1",
      "\nOther modifiers %d",
  };
  for (int i = 0; i < 10; ++i) lines[111 + i] = army[i];
  // Set outright, so the line is empty whatever the vector held when it was passed in.
  lines[121] = "";
}

// Builds "Arraytxt.txt" at its full size first and then fills blocks of lines at fixed indexes, so
// the order of the blocks is mostly free. The exception is moraleAndLuckLines(), which blanks two
// lines that are set after it. The gaps between blocks, such as 42, 58 and 152, stay empty and
// keep the later blocks in place. Indexes are not checked: kArrayTextEntries must exceed the
// highest one used, which among the written numbers is 261.
std::vector<std::string> arrayText() {
  // Headings and lines no caller reads stay empty.
  std::vector<std::string> lines(kArrayTextEntries);
  // The garrison's quick view title.
  lines[249] = "Garrison";
  // The first block describes the four primary skills.
  lines[2] = "Attack raises the damage your creatures deal.";
  lines[3] = "Defence lowers the damage your creatures take.";
  lines[4] = "Spell Power makes your spells stronger and last longer.";
  lines[5] = "Knowledge gives your hero more spell points.";
  // The directions the grail rumour names (north-west round to west, then
  // the middle) and the terrains.
  static const char* const kDirections[] = {"north-west", "north",     "north-east", "east",  "south-east",
                                            "south",      "south-west", "west",      "middle"};
  for (int i = 0; i < 9; ++i) lines[143 + i] = kDirections[i];
  for (int i = 0; i < 10; ++i) lines[153 + i] = kTerrainNames[i];
  // The months' and weeks' names, the luck and morale explanations, and
  // the turn's notices; the difficulties' names.
  static const char* const kMonths[] = {"Frost", "Thaw", "Sower", "Bloom", "Sun",
                                        "Harvest", "Ember", "Mist", "Raven", "Wolf"};
  for (int i = 0; i < 10; ++i) lines[32 + i] = kMonths[i];
  static const char* const kWeeks[] = {"Hammer", "Anvil", "Lantern", "Quill", "Rose",  "Thorn", "Oak", "Ash",
                                       "Flint",  "Wren",  "Heron",   "Otter", "Badger", "Lynx", "Stag"};
  // The bound repeats the length of kWeeks by hand, so a longer or shorter list needs a change
  // here too.
  for (int i = 0; i < 15; ++i) lines[43 + i] = kWeeks[i];
  moraleAndLuckLines(lines);
  lines[59] = "Good";
  lines[60] = "Neutral";
  lines[61] = "Bad";
  lines[62] = "%s luck";
  // Fills the gap that the luck list leaves at its entry 14: 63 + 14 is 77. It starts with a line
  // break like the other lines of that list.
  lines[77] = "\nNothing changes this hero's luck.";
  lines[84] = "Good";
  lines[85] = "Normal";
  lines[86] = "Poor";
  lines[87] = "%s morale";
  // The morale list's gap, entry 19: 88 + 19 is 107.
  lines[107] = "\nNothing changes this hero's morale.";
  // Takes the player's name and then the number of days. The last day has a line of its own, as
  // its wording differs and it needs no number.
  lines[123] = "%s, you have %d days left to take a town.";
  lines[124] = "%s, this is your last day to take a town!";
  lines[125] = "A new month begins: the month of the %s.";
  lines[126] = "The month of the %s! %s numbers double.";
  // Takes two names, the month's and then that of the creatures, where the plain month on the line
  // before takes one. The weeks below follow the same pair of forms.
  lines[127] = "A plague sweeps the land!";
  lines[128] = "A new week begins: the week of the %s.";
  lines[129] = "The week of the %s! %s numbers grow by five.";
  // Five arguments in the order name, creature, number, creature, number. Each %d belongs to the
  // creature named just before it, so the order cannot be changed in the sentence alone.
  lines[130] = "The week of the %s: each %s dwelling grows by %d, each %s dwelling by %d.";
  static const char* const kDifficulties[] = {"Easy", "Normal", "Hard", "Expert", "Impossible"};
  for (int i = 0; i < 5; ++i) lines[137 + i] = kDifficulties[i];
  // The selection window's titles, who may play a colour, the handicaps,
  // the random town and the town types, and the start bonuses.
  static const char* const kSelectionTitles[] = {"Select a scenario to play", "Select a saved game to load",
                                                 "Save the game as"};
  for (int i = 0; i < 3; ++i) lines[201 + i] = kSelectionTitles[i];
  // Who may play fits the 46 pixels the set-up rows, the scenario
  // information and the lobby give it in the tiny font ("Computer" is
  // cut there).
  static const char* const kPlayerKinds[] = {"Human or CPU", "Human", "CPU"};
  for (int i = 0; i < 3; ++i) lines[205 + i] = kPlayerKinds[i];
  static const char* const kHandicaps[] = {"None", "Mild", "Severe"};
  for (int i = 0; i < 3; ++i) lines[209 + i] = kHandicaps[i];
  // The random town stands right before the town types. The line of a type is 214 plus its number,
  // so 213 would answer to the type number -1.
  lines[213] = "Random";
  for (int i = 0; i < 8; ++i) lines[214 + i] = TownTypeName(i);
  static const char* const kBonuses[] = {"Artifact", "Gold", "Resource"};
  for (int i = 0; i < 3; ++i) lines[223 + i] = kBonuses[i];
  // The army-size words, three forms per band of counts; the key and the
  // owner colours; the sub-texts of the level-giving object.
  static const char* const kArmySizes[] = {"Few", "Several", "Pack", "Lots", "Horde",
                                           "Throng", "Swarm", "Zounds", "Legion"};
  for (int band = 0; band < 9; ++band) {
    lines[169 + 3 * band] = kArmySizes[band];
    lines[170 + 3 * band] = std::string(kArmySizes[band]) + " of";
    std::string lower = kArmySizes[band];
    // Moves one capital letter to lower case by the fixed distance between the two alphabets: 'S'
    // becomes 's'. It holds for a word that begins with a plain capital; another first character
    // would turn into something else. The change is made on a copy, so the two lines with the
    // capital are not touched.
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    lines[171 + 3 * band] = lower + " of";
  }
  static const char* const kKeyColours[] = {"Light Blue", "Green", "Red", "Dark Blue", "Brown", "Purple", "White",
                                            "Black"};
  for (int i = 0; i < 8; ++i) lines[23 + i] = kKeyColours[i];
  static const char* const kOwnerColours[] = {"Red", "Blue", "Tan", "Green", "Orange", "Purple", "Teal", "Pink"};
  for (int i = 0; i < 8; ++i) lines[254 + i] = kOwnerColours[i];
  lines[197] = "(teaches attack)";
  lines[198] = "(teaches defence)";
  lines[199] = "(teaches knowledge)";
  // The thieves guild's players' kinds: three computer kinds, then human.
  static const char* const kPlayerKindsOfGuild[] = {"Warlord", "Builder", "Explorer", "Human"};
  for (int i = 0; i < 4; ++i) lines[132 + i] = kPlayerKindsOfGuild[i];
  // The indexes of these three are named constants, unlike the numbers used above. They are
  // written last and would therefore replace a block's text if a constant were moved onto its
  // line.
  lines[kArrayTextEmptySlot] = "Empty slot";
  lines[kArrayTextSpellBook] = "Spell Book";
  // The pattern adds nothing round the name. It has to be there all the same: formatting an empty
  // line would give an empty name.
  lines[kArrayTextArtifactName] = "%s";
  return lines;
}

// The town screen's commands, with the names their callers pass: the
// army rows' actions take creature and hero names, the town list a town's.
std::vector<std::string> townCommands(int count) {
  const std::map<int, const char*> patterns = {
      {0, "Split %s"},          {1, "The hero keeps its last troop"}, {2, "Combine %s"},
      {3, "Split %s"},          {4, "View %s"},                        {5, "Cannot move the last troop"},
      {6, "Move %s"},           {7, "Swap %s with %s"},                {8, "Leave the town"},
      {9, "Cannot swap heroes"}, {11, "Empty"},                        {12, "Select %s (garrison)"},
      {14, "Mage guild"},       {16, "Tavern"},                        {17, "Shipyard"},
      {18, "Castle"},           {19, "Blacksmith"},                    {20, "Village hall"},
      {21, "Recruit %s"},       {22, "Town hall"},                     {23, "City hall"},
      {24, "Capitol"},          {26, "Marketplace"},                   {27, "Resource silo"},
      {28, "Fort"},             {29, "Citadel"},                       {30, "No dwelling of yours offers a creature."}, {32, "Select %s (visiting)"},
      {33, "Select %s (above)"}, {34, "Select %s (hero)"},
      {31, "The hero now has the %s."},
  };
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    auto pattern = patterns.find(i);
    // Numbers without a pattern, such as 10, 13, 15 and 25, give an empty line, which keeps the
    // numbers of those after them.
    lines.push_back(pattern != patterns.end() ? pattern->second : "");
  }
  return lines;
}

// The map objects' names by object type: what the cell texts, the status
// line and the windows opened at an object name it by.
std::vector<std::string> objectNames() {
  // The position in the list is the object type, counted from 0: "Hero" is 34, "Monster" 54 and
  // "Town" 98. With six names to a row, the first name of a row has a type that divides by six. A
  // name may be changed freely, but not moved, inserted or dropped, as that would rename the types
  // behind it. The last three stand apart from the other random monsters because their types are
  // 162-164, while levels 1-4 are 72-75.
  return {
      "Open Ground", "Marker", "Altar of Sacrifice", "Landing", "Arena", "Artifact",
      "Sealed Casket", "Artifact Merchant", "Boat", "Key Gate", "Keeper's Tent", "Shrine of Cheer",
      "Campfire", "Mapmaker's Hut", "Quiet Pond", "Veil of Mist", "Creature Bank", "Creature Dwelling",
      "Abandoned Dwelling", "Ruins", "Elemental Dwelling", "Wrecked Hull", "Skeleton", "Bulwark Stone",
      "Old Crypt", "Guarded Hoard", "Event", "Stone Tablet", "Faerie Ring", "Flotsam",
      "Fountain of Fortune", "Oasis", "Scholar's Stone", "Garrison", "Hero", "Hill Fort",
      "Grail", "Lookout of Tablets", "Weekday Shrine", "Forest Lodge", "Hut", "Tree of Lore",
      "Lighthouse", "Portal Entrance", "Portal Exit", "Two-Way Portal", "Lake", "School of Magic",
      "Magic Spring", "Magic Well", "Mountains", "Mercenary Camp", "Lucky Grove", "Mine",
      "Monster", "Mystic Garden", "Watering Hole", "Obelisk", "Redwood Lookout", "Bottle",
      "Lookout Tower", "Star Axis", "Prison", "Ancient Pyramid", "Rally Flag", "Random Artifact",
      "Random Treasure Artifact", "Random Minor Artifact", "Random Major Artifact", "Random Relic", "Hero Placeholder", "Random Monster",
      "Random Monster, Level 1", "Random Monster, Level 2", "Random Monster, Level 3", "Random Monster, Level 4", "Random Resource", "Random Town",
      "Refugee Camp", "Resource", "Sanctuary", "Scholar", "Sea Chest", "Seer's Hut",
      "Sunken Wreck", "Derelict", "Castaway", "Shipyard", "Shrine of the First Circle", "Shrine of the Second Circle",
      "Shrine of the Third Circle", "Sign", "Drill Ground", "Spell Scroll", "Stables", "Tavern",
      "Temple", "Thieves' Den", "Town", "Trading Post", "Learning Stone", "Treasure Chest",
      "Tree of Wisdom", "Subterranean Gate", "University", "Wagon", "War Machine Factory", "School of War",
      "Warrior's Tomb", "Water Wheel", "Watering Place", "Whirlpool", "Windmill", "Witch's Hut",
      "Brush", "Bushes", "Cactus", "Canyon", "Rocks", "Crater",
      "Trees", "Dead Trees", "Dunes", "Flowers", "Hole", "Frozen Lake",
      "Gorge", "Hills", "Ice Block", "Lava Flow", "Lava Lake", "Mandrake",
      "Marsh", "Mesa", "Mound", "Mossy Stones", "Oak Trees", "Outcrop",
      "Pine Trees", "Plant", "Reeds", "Ridge", "Rock Spire", "Sand Hills",
      "Sandstone", "Shrubs", "Skull", "Stalagmite", "Stump", "Tar Pit",
      "Thicket", "Tree Stumps", "Volcanic Vent", "Volcano", "Willow Trees", "Yucca",
      "Boulder", "Crystal Spire", "Fallen Log", "Magic Plains", "Glade", "Fern Bank",
      "Random Monster, Level 5", "Random Monster, Level 6", "Random Monster, Level 7"};
}

// The towns' names, sixteen for each town type.
std::vector<std::string> townNames() {
  std::vector<std::string> lines;
  for (int type = 0; type < 8; ++type) {
    for (int n = 0; n < 16; ++n) lines.push_back(TownName(type, n));
  }
  return lines;
}

// Joins the two cells of a building's row. The description is not put in quotes here, unlike the
// rows of helpText(), and neither part is searched for tabs: one inside a name would shift the
// description to a third cell.
std::string describedRow(const std::string& name, const std::string& description) {
  return name + "\t" + description;
}

// Buildings 0-16 by index, two spare names, then the blacksmith of each
// town type with the war machine it sells.
std::vector<std::string> neutralBuildings(int count) {
  // Builds exactly as many rows as the table needs and picks the source by the row's range. A
  // count under 19 simply stops before the blacksmiths; a larger one goes on through the town
  // types.
  std::vector<std::string> rows;
  for (int row = 0; row < count; ++row) {
    // Rows 0-16 are the building indexes themselves. Their texts are taken from town type 0, which
    // here speaks for the towns in general.
    if (row < 17) {
      rows.push_back(describedRow(BuildingName(0, row), BuildingDescription(0, row)));
    } else if (row < 19) {
      // Rows 17 and 18 belong to no building index. They take up their two places so that the
      // blacksmiths begin at row 19.
      rows.push_back(describedRow(row == 17 ? "Town building" : "Town structure", "A building of the town."));
    } else {
      // Row 19 is type 0 and row 26 type 7. The remainder starts again at type 0 from row 27 on,
      // so a longer table gets repeated rows instead of a type that does not exist. Building 16 is
      // the one that differs by type here.
      const int type = (row - 19) % 8;
      rows.push_back(describedRow(BuildingName(type, 16), BuildingDescription(type, 16)));
    }
  }
  return rows;
}

// Eleven rows per town type: buildings 17-26, then the resource silo.
std::vector<std::string> specialBuildings(int count) {
  // The table is cut into groups of eleven rows, one group for each town type; the row number
  // alone decides both the type and the building.
  std::vector<std::string> rows;
  for (int row = 0; row < count; ++row) {
    // Worked from left to right: first the division by 11, then the remainder by 8. Row 25 gives
    // type 2 and entry 3. The eight types fill 88 rows, and row 88 would start again with type 0.
    const int type = row / 11 % 8, entry = row % 11;
    // Entries 0-9 are the buildings 17-26, and the eleventh is building 15, which breaks the run.
    // Row 25, entry 3, is thus building 20, while row 32, entry 10 of the same type, is building
    // 15.
    const int building = entry == 10 ? 15 : 17 + entry;
    rows.push_back(describedRow(BuildingName(type, building), BuildingDescription(type, building)));
  }
  return rows;
}

// Fourteen rows per town type: the dwellings 30-43 and their creatures.
std::vector<std::string> dwellings(int count) {
  // Follows specialBuildings() with another group size and without an exception in the group: the
  // fourteen building numbers run on without a break.
  std::vector<std::string> rows;
  for (int row = 0; row < count; ++row) {
    // Row 31 is type 2 and slot 3, which makes building 33. Eight types fill 112 rows, after which
    // the types repeat. The remainder by 8 keeps the type within the range that BuildingName() is
    // asked for in the other tables.
    const int type = (row / 14) % 8, slot = row % 14;
    rows.push_back(describedRow(BuildingName(type, 30 + slot), BuildingDescription(type, 30 + slot)));
  }
  return rows;
}

// The hero screen's status lines and help, with the names their lines
// take (primary skill; creature names; the hero's name; level and skill).
std::vector<std::string> heroScreenLines() {
  return {
      "View the quest log",                         // 0
      "View %s",                                    // 1
      "Hero screen",                                // 2
      "Good morale",                                // 3
      "Neutral morale",                             // 4
      "Bad morale",                                 // 5
      "Good luck",                                  // 6
      "Neutral luck",                               // 7
      "Bad luck",                                   // 8
      "View experience",                            // 9
      "Select %s",                                  // 10
      "Empty",                                      // 11
      "Move %s",                                    // 12
      "Swap %s",                                    // 13
      "View the artifact",                          // 14
      "View the backpack",                          // 15
      "Dismiss %s",                                 // 16
      "Return to the map",                          // 17
      "View the hero",                              // 18
      "Combine %s",                                 // 19
      "Split %s",                                   // 20
      "View %s %s",                                 // 21
      "View spell points",                          // 22
      "Spread formation",                           // 23
      "Grouped formation",                          // 24
      "Tactics: set up the army before battle",     // 25
      "Tactics: no set-up before battle",           // 26
      "View the specialty",                         // 27
      // 28: and when the button is greyed.
      "Dismisses the hero and its army for good. Greyed in a town, for a hero the scenario must not lose, and for "
      "your last hero while you hold no town.",
      "The army stands spread out in battle.",      // 29
      "The army stands grouped in battle.",         // 30
      "With tactics the army is set up before each battle.",  // 31
      // 32: and when the button is greyed.
      "Select a stack, press split, then click where the new stack goes. Greyed until a stack is selected.",
  };
}

// The kingdom overview's headings, tab and view-button help.
std::vector<std::string> overviewLines() {
  return {
      "Heroes",                                    // 0
      "Artifacts",                                 // 1
      "",                                          // 2
      "Towns",                                     // 3
      "Garrison",                                  // 4
      "Visiting hero",                             // 5
      "Shows your heroes, four at a time.",        // 6
      "Shows your towns, four at a time.",         // 7
      "Shows the first nine worn artifacts.",      // 8
      "Shows the other nine worn artifacts.",      // 9
      "Shows the artifacts in the backpack.",      // 10
      "Show heroes",                               // 11
      "Show towns",                                // 12
      "First worn artifacts",                      // 13
      "Other worn artifacts",                      // 14
      "Backpack",                                  // 15
  };
}

// A biography for every hero, then the two a campaign gives its heroes.
std::vector<std::string> heroBiographies() {
  std::vector<std::string> lines;
  // The bound decides where the two extra texts land. If the number of heroes changed, they would
  // move with it, and whoever refers to them by line would have to follow.
  for (int id = 0; id < 128; ++id) {
    lines.push_back(HeroName(id) + " left a quiet home for the road and has not looked back since.");
  }
  lines.push_back("Sworn to the old crown, this hero rides to win back the lands that were lost.");
  lines.push_back("Once an exile, this hero returns to lead the last of the free towns.");
  return lines;
}

// The hall's status texts: why a building cannot be built, and its state.
std::vector<std::string> hallInfo() {
  return {
      "The kingdom already has a capitol.",         // 0
      "A shipyard needs water beside the town.",    // 1
      "This town may never build it.",              // 2
      "",                                           // 3: not read
      "The %s stands.",                             // 4
      "The %s needs other buildings first.",        // 5
      "The %s costs more than you have.",           // 6
      "Build the %s.",                              // 7
      "Leave the town hall.",                       // 8
      "The buildings of the town.",                 // 9
  };
}

// The castle's row texts and its close button.
std::vector<std::string> castleInfo() {
  return {
      "The creature's attack.", "The creature's defence.", "The damage of each creature.",
      "The creature's health.",  "The creature's speed.",   "How many join each week.",
      "Leave the %s.",
  };
}

// The tavern's status lines: no gold, too many heroes (the most), a hero
// in the gate, hire (name, class), an offer (name), the thieves guild, the
// price, leaving.
std::vector<std::string> tavernInfo() {
  return {
      "You cannot afford a hero.",
      "You may not have more than %d heroes.",
      "A hero already stands in the town's gate.",
      "Hire %s the %s",
      "%s waits for an offer",
      "See the thieves guild",
      "What a hero costs",
      "Leave the tavern",
  };
}

// Chooses the texts for one table by its file name and falls back on numbered lines for a name it
// does not know. Functions that are given table.required fit their length to it. The others return
// a list of fixed length, which is not compared with the required number here, so such a list has
// to be long enough by itself. A table with texts of its own needs a new comparison before the
// fallback.
std::vector<std::string> tableLines(const TextTableInfo& table) {
  // Made a std::string so that the comparisons below look at the characters. Upper and lower case
  // count: "Help.txt" matches, but "help.txt" would not and would end in the fallback without an
  // error.
  std::string file = table.file;
  if (file == "genrltxt.txt") return generalText();
  // The plain word lists need no function of their own: words() takes their length from the array,
  // and the required number is not used.
  if (file == "terrname.txt") return words(kTerrainNames);
  if (file == "restypes.txt") return words(kResourceNames);
  if (file == "plcolors.txt") return words(kPlayerColours);
  if (file == "priskill.txt") return words(kPrimarySkills);
  if (file == "skilllev.txt") return words(kSkillLevels);
  if (file == "CampHigh.txt") return CampaignHighScoreRows();
  if (file == "vcdesc.txt") return VictoryConditionLines();
  if (file == "lcdesc.txt") return LossConditionLines();
  if (file == "minename.txt") return MineNameLines();
  if (file == "mineevnt.txt") return MineEventLines();
  // From here on the table's own count is passed along in some calls. It makes the table as long
  // as its entry asks, so a changed entry needs no change in this function.
  if (file == "campbttn.txt") return CampaignBonusLines(table.required);
  if (file == "regions.txt") return RegionRows(table.required);
  if (file == "CampDiag.txt") return CampaignDialogueRows(table.required);
  if (file == "Credits.txt") return CreditsLines();
  if (file == "Help.txt") return helpText();
  if (file == "Arraytxt.txt") return arrayText();
  if (file == "TCommand.txt") return townCommands(table.required);
  if (file == "HallInfo.txt") return hallInfo();
  if (file == "CastInfo.txt") return castleInfo();
  if (file == "TvrnInfo.txt") return tavernInfo();
  if (file == "townname.txt") return townNames();
  if (file == "objnames.txt") return objectNames();
  // The three building tables share describedRow() and the same sources of names, and differ in
  // how they turn a row into a town type and a building.
  if (file == "bldgneut.txt") return neutralBuildings(table.required);
  if (file == "bldgspec.txt") return specialBuildings(table.required);
  if (file == "dwelling.txt") return dwellings(table.required);
  if (file == "HeroScrn.txt") return heroScreenLines();
  if (file == "HeroBios.txt") return heroBiographies();
  if (file == "Overview.txt") return overviewLines();
  if (file == "turndur.txt") {
    return {"1 Minute",   "2 Minutes",  "4 Minutes",  "6 Minutes",  "8 Minutes", "10 Minutes",
            "15 Minutes", "20 Minutes", "25 Minutes", "30 Minutes", "Unlimited"};
  }
  // The file name up to its first dot. A name without a dot is taken whole, since find() then
  // returns the largest position and substr() stops at the end.
  std::string stem = file.substr(0, file.find('.'));
  // The flag decides how many cells a row has. For "abc.txt" with two lines required, a
  // spreadsheet gets rows such as "abc 0", a tab and "abc 0 description"; a plain table gets "abc
  // 0" and "abc 1". Either way the length is what the table asks for.
  return table.spreadsheet ? namedRows(stem, table.required) : numbered(stem, table.required);
}

// The step that writes the tables: it goes through kTextTableFiles in order and hands each file
// name with its lines to addTextTable(). A table that is missing from that list is not made, even
// if tableLines() has texts for it. The kit is left unnamed because nothing in the body uses it.
void addTextTables(Kit&) {
  for (const TextTableInfo& table : kTextTableFiles) addTextTable(table.file, tableLines(table));
}
// The one place in this source that names the step; the unnamed namespace keeps the function from
// being called by name in other sources. It stands after the maps, and objects at namespace scope
// are set up from top to bottom within a source, so what the macro defines here comes after the
// texts.
DATAKIT_STEP(120, addTextTables);

}  // namespace
}  // namespace datakit
