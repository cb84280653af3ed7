// valdremoor's sound archives: "data/valdremoor.snd" with the effects the
// shell plays (the default sample, the button click, chat and turn sounds,
// the creatures' battle sounds)
// as short generated tones, and a small "data/valdremoorcd.snd" holding
// what a CD adds.
#include "game/adventure/ambient_sounds.h"
#include "game/heroes/creature_table.h"
#include "game/heroes/spell_table.h"
#include "game/resources/sample.h"
#include "tools/datakit/datakit.h"
#include "tools/datakit/wave_files.h"

#include <algorithm>
#include <iterator>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace datakit {
namespace {

struct Effect {
  const char* name;  // the entry name: the file name without ".wav"
  double startHz;
  double endHz;
  int milliseconds;
};

const Effect kMainEffects[] = {
    {"default", 440, 440, 120}, {"button", 1200, 900, 40},  {"chat", 660, 880, 90},
    {"sysmsg", 880, 660, 90},   {"playcome", 500, 1000, 200}, {"playexit", 1000, 500, 200},
    {"timeover", 300, 200, 400}, {"newday", 523, 784, 300},   {"NewWeek", 392, 784, 400},
    {"newmonth", 330, 990, 500}, {"pickup01", 0, 0, 80},
    // A hero's steps, by movement speed.
    {"horse00", 200, 180, 60}, {"horse01", 210, 190, 60}, {"horse02", 220, 200, 60}, {"horse03", 230, 210, 60},
    {"horse04", 240, 220, 60}, {"horse05", 250, 230, 60}, {"horse06", 260, 240, 60}, {"horse07", 270, 250, 60},
    {"horse08", 280, 260, 60}, {"horse09", 290, 270, 60}, {"horse10", 300, 280, 60},
    // The fanfares that open a shown battle.
    {"battle00", 392, 523, 120}, {"battle01", 440, 587, 120}, {"battle02", 494, 659, 120},
    {"battle03", 523, 698, 120}, {"battle04", 587, 784, 120}, {"battle05", 659, 880, 120},
    {"battle06", 698, 932, 120}, {"battle07", 784, 1047, 120},
    // Morale, mana drain and healing in battle.
    {"GoodMrle", 523, 1047, 150}, {"BadMrle", 523, 262, 150}, {"ManaDrai", 880, 220, 150},
    {"Regener", 330, 660, 150},
    // A death blow and good luck in battle.
    {"Deathblo", 196, 98, 150}, {"goodluck", 784, 1568, 150},
    // The map objects' visit sounds, a guarded mine's flag, and the fades of
    // an object taken off the map.
    {"Mystery", 350, 420, 150}, {"Nomad", 300, 360, 150}, {"Treasure", 700, 1100, 150},
    {"Cavehead", 180, 240, 150}, {"Morale", 520, 780, 150}, {"Expernce", 600, 900, 150},
    {"Lighthouse", 440, 660, 150}, {"Luck", 800, 1000, 150}, {"Rogue", 250, 200, 150},
    {"Military", 330, 330, 150}, {"Dragon", 120, 90, 150}, {"Genie", 900, 1300, 150},
    {"GetProtection", 480, 520, 150}, {"Gazebo", 660, 760, 150}, {"Faerie", 1200, 1500, 150},
    {"Store", 560, 620, 150}, {"Chest", 400, 800, 150}, {"Quest", 370, 550, 150},
    {"Graveyard", 160, 130, 150}, {"Temple", 392, 523, 150}, {"Danger", 220, 150, 150},
    {"flagmine", 600, 700, 120}, {"killfade", 500, 120, 200}, {"pickup02", 800, 1000, 80},
    {"pickup03", 820, 1020, 80}, {"pickup04", 840, 1040, 80}, {"pickup05", 860, 1060, 80},
    {"pickup06", 880, 1080, 80}, {"pickup07", 900, 1100, 80},
    // A hero's new level.
    {"nwherolv", 523, 1047, 300},
    // A town's new building rising.
    {"buildtwn", 330, 660, 400},
};
// What the creatures' abilities sound like besides their own sounds and
// the spells': drained life.
const Effect kAbilityEffects[] = {{"DrainLif", 880, 330, 180}};
const Effect kCdEffects[] = {{"cdintro", 262, 524, 300}};
// The campaigns' narrations, one for each scenario's film and the epilogue.
const Effect kNarrations[] = {
    {"g1a", 262, 330, 400},   {"g1b", 270, 340, 400}, {"g1c", 280, 350, 400}, {"g2a", 290, 360, 400},
    {"g2b", 300, 370, 400},   {"g2c", 310, 380, 400}, {"g2d", 320, 390, 400}, {"n1a", 330, 400, 400},
    {"n1b", 340, 410, 400},   {"n1c_d", 350, 420, 400}, {"g3a", 360, 430, 400}, {"g3b", 370, 440, 400},
    {"g3c", 380, 450, 400},   {"e1a", 390, 460, 400}, {"e1b", 400, 470, 400}, {"e1c", 410, 480, 400},
    {"e2a", 420, 490, 400},   {"e2b", 430, 500, 400}, {"e2c", 440, 510, 400}, {"e2d", 450, 520, 400},
    {"s1a", 460, 530, 400},   {"s1b", 470, 540, 400}, {"s1c", 480, 550, 400}, {"e2Ae", 490, 560, 400},
};

using SoundFiles = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

SoundFiles filesOf(const Effect* effects, size_t count) {
  SoundFiles files;
  for (size_t i = 0; i < count; ++i) {
    const Effect& e = effects[i];
    files.emplace_back(e.name, toneWave(e.startHz, e.endHz, e.milliseconds, static_cast<uint32_t>(i + 1)));
  }
  return files;
}

// Every creature's battle sounds by its code: moving, striking, wincing,
// shooting, dying and defending, and the two extra sounds of the few that
// have them.
void addCreatureSounds(SoundFiles& files) {
  static const char* const kSlots[] = {"move", "attk", "wnce", "shot", "kill", "dfnd"};
  static const int kExtraSoundCreatures[] = {54, 55, 62, 63};
  for (int creature = 0; creature < kCreatureCount; ++creature) {
    const char* code = gCreatureTraits[static_cast<size_t>(creature)].code;
    if (!code || !*code) continue;
    const bool extra = std::find(std::begin(kExtraSoundCreatures), std::end(kExtraSoundCreatures), creature) !=
                       std::end(kExtraSoundCreatures);
    int n = 0;
    for (const char* slot : kSlots) {
      const double hz = 200 + 7 * creature + 40 * n++;
      files.emplace_back(std::string(code) + slot, toneWave(hz, hz * 1.2, 40, static_cast<uint32_t>(creature + n)));
    }
    if (!extra) continue;
    files.emplace_back(std::string(code) + "ext1", toneWave(300, 600, 40, static_cast<uint32_t>(creature)));
    files.emplace_back(std::string(code) + "ext2", toneWave(600, 300, 40, static_cast<uint32_t>(creature)));
  }
}

// The adventure map's 70 ambient loops, each a soft tone of its own pitch,
// and the puzzle map's sound.
SoundFiles adventureLoops() {
  SoundFiles files;
  for (int loop = 0; loop < kAmbientLoopCount; ++loop) {
    const std::string name = kAmbientLoopNames[loop];
    const double hz = 150 + 10 * loop;
    files.emplace_back(name.substr(0, name.find('.')), toneWave(hz, hz, 250, static_cast<uint32_t>(100 + loop)));
  }
  files.emplace_back("Obelisk", toneWave(300, 600, 300, 99));
  return files;
}

// The view-world spells' sound.
void addViewWorldSound(SoundFiles& files) { files.emplace_back("view", toneWave(520, 780, 240, 704)); }

// Digging: the spade's dull fall and the grail's rising fanfare.
void addDiggingSounds(SoundFiles& files) {
  files.emplace_back("DIGSOUND", toneWave(180, 90, 220, 124));
  files.emplace_back("UltimateArtifact", toneWave(392, 1046, 900, 2));
}

// The sound of every spell that has one, a falling or rising sweep of its
// own (two spells may share a sound).
void addSpellSounds(SoundFiles& files) {
  std::set<std::string> added;
  for (int spell = 0; spell < kSpellTraitCount; ++spell) {
    const spellTraits* traits = GetSpellTraits(spell);
    if (!traits || !traits->soundName) continue;
    std::string name = traits->soundName;
    name = name.substr(0, name.find('.'));
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!added.insert(key).second) continue;
    const double hz = 300 + 11 * spell;
    files.emplace_back(name, toneWave(hz, spell % 2 ? hz * 1.6 : hz * 0.6, 160, static_cast<uint32_t>(500 + spell)));
  }
}

// A spell resisted, and the enemy's channelling creatures draining the
// caster's spent points and filling their own hero's.
void addCastingSounds(SoundFiles& files) {
  files.emplace_back("MagicRes", toneWave(700, 350, 180, 711));
  files.emplace_back("MagChDrn", toneWave(900, 300, 200, 712));
  files.emplace_back("MagChFil", toneWave(300, 900, 200, 713));
}

// A boulder striking a siege's works, and one falling short.
void addSiegeShotSounds(SoundFiles& files) {
  files.emplace_back("WallHit", toneWave(180, 60, 220, 701));
  files.emplace_back("WallMiss", toneWave(260, 200, 160, 702));
}

// The ice ray's shatter as it strikes.
void addDamageSpellSounds(SoundFiles& files) { files.emplace_back("IceRayEx", toneWave(1400, 500, 180, 703)); }

// Quicksand and mines laid, and a mine going off (the dead rising in
// another creature's place sound as the raising spell does).
void addFieldSpellSounds(SoundFiles& files) {
  files.emplace_back("Quiksand", toneWave(220, 140, 200, 721));
  files.emplace_back("landmine", toneWave(500, 380, 150, 722));
  files.emplace_back("landkill", toneWave(160, 50, 260, 723));
}

// The drawbridge's chains running out or in.
void addDrawbridgeSound(SoundFiles& files) { files.emplace_back("drawbrg", toneWave(140, 90, 300, 731)); }

void writeSoundArchives(Kit& kit) {
  SoundFiles main = filesOf(kMainEffects, std::size(kMainEffects));
  for (auto& loop : adventureLoops()) main.push_back(std::move(loop));
  addCreatureSounds(main);
  addSpellSounds(main);
  addCastingSounds(main);
  addViewWorldSound(main);
  addDiggingSounds(main);
  for (auto& effect : filesOf(kAbilityEffects, std::size(kAbilityEffects))) main.push_back(std::move(effect));
  addSiegeShotSounds(main);
  addDamageSpellSounds(main);
  for (auto& narration : filesOf(kNarrations, std::size(kNarrations))) main.push_back(std::move(narration));
  addFieldSpellSounds(main);
  addDrawbridgeSound(main);
  kit.write("valdremoor/data/valdremoor.snd", BuildSoundArchive(main));
  kit.write("valdremoor/data/valdremoorcd.snd", BuildSoundArchive(filesOf(kCdEffects, std::size(kCdEffects))));
}
DATAKIT_STEP(150, writeSoundArchives);

}  // namespace
}  // namespace datakit
