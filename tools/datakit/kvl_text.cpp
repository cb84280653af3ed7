// KVL's text resource file "KVL.txt": menu strings, the game list, dialog
// and statistics texts, errors, questions, help topics, gradients, the
// winnable-deal lists, and the file names of every pixmap and sound.
#include "tools/datakit/kvl_freecell_solver.h"
#include "tools/datakit/kvl_kit.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace datakit::kvl {
namespace {

using Lines = std::vector<std::pair<int, std::string>>;

// Texts of the string table. Kind words are upper case, so no text here
// may contain one in upper case.
const Lines kStrings = {
    {100, "OK"},
    {101, "Cancel"},
    {102, "KVL"},
    // Statistics (player's name, 701, the game's name make the title).
    {701, "'s statistics for "},
    {703, "Won: "},
    {705, "Score:"},
    {706, "   Lost: "},
    {707, "Current streak:"},
    {708, "Longest winning streak:"},
    {709, "Longest losing streak:"},
    {711, "Best time:"},
    {713, "Average time:"},
    {716, "Total time played:"},
    {717, "hour"},
    {718, "hours"},
    {720, "less than "},
    {723, "Best score:"},
    // Useful strings: 800 + n.
    {809, "none"},
    {810, "win"},
    {811, "wins"},
    {812, "loss"},
    {813, "losses"},
    {814, "KVL Preferences"},
    {816, "no wins yet"},
    {818, "th"},
    {819, "st"},
    {820, "nd"},
    {821, "rd"},
    {822, "game of"},
    {833, "winnable game of"},
    // Error messages: 1000 + n.
    {1004, "There are not enough free cells and empty columns\\n"
           "to move that many cards at once."},
    {1005, "That file is not a challenge file."},
    {1006, "You do not have permission to write to that file."},
    {1007, "Your preferences file was damaged. It has been put aside (its name now ends\\n"
           "in .damaged) and KVL starts with new preferences."},
    {1015, "No table background could be found. The table stays plain."},
    {1016, "A player record is damaged and cannot be read. KVL starts with a new player and\\n"
           "keeps the damaged record in the preferences file."},
    {1018, "The challenge file could not be read."},
    {1019, "The challenge file could not be opened for writing."},
    {1020, "Another copy of KVL is using your preferences file. This copy starts with the\\n"
           "standard settings and saves nothing."},
    {1021, "Your preferences cannot be saved: KVL cannot write its preferences file or\\n"
           "folder. It plays with what it could read, or the standard settings, and\\n"
           "changes no file."},
    {1022, "Your preferences file is damaged and could not be put aside. KVL starts with\\n"
           "the standard settings, leaves the file as it is and saves nothing."},
    // Preferences dialog tips.
    {3000, "Lay the table out for the left hand"},
    {3001, "Lay the table out for the right hand"},
    {3002, "Cards fly to their places"},
    {3003, "Show the statistics after each game"},
    {3004, "Play cards up to the foundations automatically when it is safe"},
    {3005, "Show the score on the table"},
    {3006, "Spoken comments"},
    {3007, "The other table layout"},
    // The data-folder check at start-up.
    {3300, "KVL data"},
    {3301, "KVL cannot find its data folder. Look for the KVL disc instead?"},
    {3302, "Please insert the KVL disc, then press OK."},
    {3400, "Statistics are kept for each player."},
    // Help topics: the count, then one name each.
    {9500, "5"},
    {9501, "Overview"},
    {9502, "Moving cards"},
    {9503, "Scoring"},
    {9504, "Menus"},
    {9505, "Keyboard"},
    // Questions.
    {9710, "Give up?"},
    {9711, "Give up this game and deal a new one?"},
    {9712, "Start over?"},
    {9713, "Deal this game again from the start?"},
    {9714, "Change games?"},
    {9715, "Give up this game and play another one?"},
    {9722, "KVL"},
    // Preferences dialog.
    {9725, "Preferences"},
    {9726, "Left-handed"},
    {9727, "Right-handed"},
    {9728, "Flying cards"},
    {9729, "Statistics after each game"},
    {9730, "Automatic play"},
    {9731, "Show score"},
    {9732, "Spoken comments"},
    {9733, "Other table"},
    {9735, "Window size:"},
    // Backgrounds.
    {9775, "Table Background"},
    {9776, "Patterns"},
    {9777, "Gradients"},
    {9778, "Pictures"},
    {9779, "Random"},
    {9780, "Random gradient"},
    {9781, "Random pattern"},
    {9782, "Random picture"},
    {9783, "Random background"},
    {9790, "KVL Help"},
    // Gradients: a one-word name and the top and bottom colours in hex.
    {10000, "5"},
    {10001, "Evening 1000 2000 6000 6000 8000 c000"},
    {10002, "Forest 0800 3000 1000 3000 a000 5000"},
    {10003, "Ember 6000 0800 0800 f000 a000 2000"},
    {10004, "Slate 2000 2000 2800 9000 9000 a000"},
    {10005, "Lagoon 0000 3000 5000 4000 c000 c000"},
    // Informing and asking about challenge games.
    {11100, "Challenge"},
    {11101, "This challenge game is over."},
    {11102, "This challenge has been played on this file already."},
    {11103, "Are you sure?"},
    {11104, "Leave this game?"},
    {11105, "Start a challenge game with this deal?"},
    {11106, "Replace the challenge file?"},
    {11108, "Play this challenge again?"},
    {11109, "Send this challenge to another player?"},
    {11110, "Forget this challenge?"},
};

// Also the offset of the list's text id: writeKvlText writes game n at 11000 + n, so FreeCell
// lands on 11010 and Klondike on 11012.
constexpr int kFreeCellChoice = 10;
constexpr int kKlondikeChoice = 12;
// Asked of the FreeCell solver only. Klondike's list has its own eight literal seeds, so changing
// this number leaves that list as it is.
constexpr int kWinnableDeals = 8;

// The winnable-deal list of each game choice: a count, then seeds in hex.
// FreeCell's are deals our solver wins; Klondike's are placeholders.
std::string winnableList(int game) {
  // Stays empty for the other game choices, whose list then becomes the text "0": a count with no
  // seeds after it.
  std::vector<uint32_t> seeds;
  if (game == kFreeCellChoice) {
    // The count in the text comes from the size of this vector and not from kWinnableDeals, so it
    // matches the seeds that follow whatever number the solver returns.
    seeds = freecell::winnableSeeds(kWinnableDeals);
  } else if (game == kKlondikeChoice) {
    // Each literal is raised by 12, the game choice, before it is stored: 0x1a becomes 0x26 and
    // 0x8b becomes 0x97. The finished text is "8 26 37 48 59 6a 7b 86 97".
    for (uint32_t seed : {0x1a, 0x2b, 0x3c, 0x4d, 0x5e, 0x6f, 0x7a, 0x8b}) seeds.push_back(seed + kKlondikeChoice);
  }
  // A stream of its own, because std::hex sticks to the stream it is sent to. On the caller's
  // stream it would turn the ids written afterwards into hex.
  std::ostringstream list;
  // The count goes out before std::hex is set and is therefore decimal: sixteen seeds would start
  // the list with 16, not 10.
  list << seeds.size();
  // The space comes before each seed, so the text has no trailing blank. Seeds are lower-case hex
  // without 0x.
  for (uint32_t seed : seeds) list << ' ' << std::hex << seed;
  return list.str();
}

// Ids go by hundreds: a multiple of 100 is a menu's title and the ids after it are its items, as
// 100 "Edit" and 101 "Undo". Some ids are also in kStrings, such as 100 for "OK"; the word MENU on
// the line tells them apart. Game has only its title here, since writeKvlText adds the names of
// the games from 303 on.
const Lines kMenus = {
    {0, "File"},      {1, "New Deal"},  {2, "Open Challenge..."}, {3, "Replay Deal"},
    {4, "Save Challenge..."}, {5, "Quit"},
    {100, "Edit"},    {101, "Undo"},    {102, "Redo"},
    {200, "Options"}, {201, "Players..."}, {202, "Challenges..."}, {203, "Show Playable Cards"},
    {204, "Sound"},   {205, "Music"},   {206, "Winnable Deals Only"}, {207, "Table Background..."},
    {208, "Statistics..."}, {209, "Preferences..."}, {210, "Music Preferences..."},
    {300, "Game"},
    {400, "Player"},  {401, "New Player..."}, {402, "Switch Player..."}, {403, "Remove Player..."},
    {500, "Help"},    {501, "About KVL..."}, {502, "KVL Help..."}, {503, "Information..."},
};

// Builds the whole file in memory and writes it once at the end. Texts go between the quotes
// exactly as they are, with no escaping, so a double quote inside a text would look like its end.
void writeKvlText(Kit& kit) {
  std::ostringstream out;
  out << "// KVL text resources: id, then PIXMAP, SOUND or MENU for those tables,\n"
         "// then the text in double quotes. A backslash at the end of a text\n"
         "// continues it on the next line.\n\n";
  // These lines have no kind word, as in 100 "OK". The "\\n" in a text reaches the file as a
  // backslash and the letter n, so a long message still takes a single line.
  for (const auto& [id, text] : kStrings) out << id << " \"" << text << "\"\n";
  out << "\n// Winnable deals of each game choice.\n";
  // Writes a line for each of the 23 choices, even when its list is just "0". The ids run from
  // 11000 to 11022 and stay below the challenge texts, which start at 11100.
  for (int game = 0; game < 23; ++game) out << 11000 + game << " \"" << winnableList(game) << "\"\n";
  out << "\n// Menus.\n";
  for (const auto& [id, text] : kMenus) out << id << " MENU \"" << text << "\"\n";
  // The position in gameNames() sets the id: the first name gets 303, the second 304. Reordering
  // the names moves their ids, and a 98th name would reach 400, the title of the Player menu.
  for (size_t game = 0; game < gameNames().size(); ++game) out << 303 + game << " MENU \"" << gameNames()[game] << "\"\n";
  out << "\n// Pictures in pixmaps/.\n";
  // Only the id and the file name are written; the picture itself is not opened or checked here.
  for (const NamedFile& file : pixmapFiles()) out << file.id << " PIXMAP \"" << file.file << "\"\n";
  out << "\n// Sounds in sounds/.\n";
  for (const NamedFile& file : soundFiles()) out << file.id << " SOUND \"" << file.file << "\"\n";
  // The path is relative to the kit's root. Kit::write creates the folder if needed and throws
  // when the write fails, which ends the generator run.
  kit.writeText("kvl/KVL.txt", out.str());
}
// Order 23 places this after writeLayout, which has order 0.
DATAKIT_STEP(23, writeKvlText);

}  // namespace
}  // namespace datakit::kvl
