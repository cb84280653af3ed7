// KVL's sound effects, short generated WAV files in kvl/sounds/, and the
// MIDI synthesiser's instrument configuration in kvl/timidity/, which
// points at the system's free patch set.
#include "tools/datakit/kvl_kit.h"
#include "tools/datakit/wave_files.h"
#include <string>

namespace datakit::kvl {
namespace {

// What a sound is made of: a tone gliding between two pitches, or noise.
struct SoundRecipe {
  int id;
  const char* file;
  double startHz;   // 0 = noise
  double endHz;
  int milliseconds;
};

const SoundRecipe kSounds[] = {
    {5000, "shuffle.wav", 0, 0, 350},       {5001, "place.wav", 880, 660, 60},
    {5002, "return.wav", 440, 330, 120},    {5003, "fly.wav", 600, 1200, 150},
    {5004, "fly_home.wav", 700, 1400, 200}, {7000, "cheat.wav", 300, 200, 250},
    {10000, "question1.wav", 500, 700, 200}, {10001, "question2.wav", 700, 500, 200},
    {12100, "won1.wav", 523, 1046, 300},    {12101, "won2.wav", 659, 1318, 300},
    {12102, "won3.wav", 784, 1568, 300},    {12103, "won4.wav", 880, 1760, 300},
    {12200, "lost1.wav", 392, 196, 300},    {12201, "lost2.wav", 349, 175, 300},
    {12202, "lost3.wav", 330, 165, 300},    {12203, "lost4.wav", 294, 147, 300},
    {13700, "stats1.wav", 440, 550, 150},   {13701, "stats2.wav", 550, 660, 150},
    {13702, "stats3.wav", 660, 770, 150},   {14001, "hello1.wav", 400, 800, 200},
    {14002, "hello2.wav", 450, 900, 200},   {14003, "hello3.wav", 500, 1000, 200},
    {14004, "hello4.wav", 550, 1100, 200},  {14005, "hello5.wav", 600, 1200, 200},
    {14500, "error.wav", 220, 220, 300},
};

void writeKvlSounds(Kit& kit) {
  for (const SoundRecipe& recipe : kSounds) kit.write(std::filesystem::path("kvl/sounds") / recipe.file,
                                                        toneWave(recipe.startHz, recipe.endHz, recipe.milliseconds, uint32_t(recipe.id)));
}
DATAKIT_STEP(21, writeKvlSounds);

void writeKvlTimidity(Kit& kit) {
  kit.writeText("kvl/timidity/timidity.cfg",
                "# Instruments for the MIDI synthesiser: the free patch set of the system.\n"
                "dir /usr/share/midi/freepats\n"
                "source /etc/timidity/freepats.cfg\n");
}
DATAKIT_STEP(22, writeKvlTimidity);

}  // namespace

std::vector<NamedFile> soundFiles() {
  std::vector<NamedFile> files;
  for (const SoundRecipe& recipe : kSounds) files.push_back({recipe.id, recipe.file});
  return files;
}

}  // namespace datakit::kvl
