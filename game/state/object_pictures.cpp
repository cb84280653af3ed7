// The names of the map object sprites the game chooses.
#include "game/state/object_pictures.h"

#include <cstdio>

namespace {

// The creature id is the index, so a name inserted or moved shifts the sprites after it: id 0
// gives AvWPike.def and id 117 gives AVWglmd0.def. Entries missing from the end would be null
// pointers, which entryOf would hand back unchanged.
constexpr const char* kCreatureSprites[kCreaturesWithMapSprites] = {
    "AvWPike.def",  "AVWpikx0.def", "AvWLCrs.def",  "AvWHCrs.def",  "AvWGrif.def",  "AVWgrix0.def", "AVWswrd0.def",
    "AVWswrx0.def", "AvWMonk.def",  "AVWmonx0.def", "AVWcvlr0.def", "AVWcvlx0.def", "AvWAngl.def",  "AvWArch.def",
    "AVWcent0.def", "AVWcenx0.def", "AVWdwrf0.def", "AVWdwrx0.def", "AVWelfw0.def", "AVWelfx0.def", "AVWpega0.def",
    "AVWpegx0.def", "AVWtree0.def", "AVWtrex0.def", "AVWunic0.def", "AVWunix0.def", "AVWdrag0.def", "AVWdrax0.def",
    "AVWgrem0.def", "AVWgrex0.def", "AVWgarg0.def", "AVWgarx0.def", "AVWgolm0.def", "AVWgolx0.def", "AVWmage0.def",
    "AVWmagx0.def", "AVWgeni0.def", "AVWgenx0.def", "AVWnaga0.def", "AVWnagx0.def", "AVWtitn0.def", "AVWtitx0.def",
    "AVWimp0.def",  "AVWimpx0.def", "AVWgog0.def",  "AVWgogx0.def", "AVWhoun0.def", "AVWhoux0.def", "AVWdemn0.def",
    "AVWdemx0.def", "AVWpitf0.def", "AVWpitx0.def", "AVWefre0.def", "AVWefrx0.def", "AVWdevl0.def", "AVWdevx0.def",
    "AVWskel0.def", "AVWskex0.def", "AVWzomb0.def", "AVWzomx0.def", "AvWWigh.def",  "AVWwigx0.def", "AVWvamp0.def",
    "AVWvamx0.def", "AVWlich0.def", "AVWlicx0.def", "AVWbkni0.def", "AVWbknx0.def", "AVWbone0.def", "AVWbonx0.def",
    "AVWtrog0.def", "AvWInfr.def",  "AVWharp0.def", "AVWharx0.def", "AVWbehl0.def", "AVWbehx0.def", "AvWMeds.def",
    "AVWmedx0.def", "AvWMino.def",  "AVWminx0.def", "AVWmant0.def", "AVWmanx0.def", "AvWRDrg.def",  "AVWddrx0.def",
    "AVWgobl0.def", "AVWgobx0.def", "AVWwolf0.def", "AVWwolx0.def", "AVWorc0.def",  "AVWorcx0.def", "AVWogre0.def",
    "AVWogrx0.def", "AVWroc0.def",  "AVWrocx0.def", "AVWcycl0.def", "AVWcycx0.def", "AVWbhmt0.def", "AVWbhmx0.def",
    "AVWgnll0.def", "AVWgnlx0.def", "AvWLizr.def",  "AVWlizx0.def", "AvWGorg.def",  "AVWgorx0.def", "AvWDFly.def",
    "AvWDFir.def",  "AvWBasl.def",  "AvWGBas.def",  "AvWWyvr.def",  "AVWwyvx0.def", "AvWHydr.def",  "AVWhydx0.def",
    "AVWelma0.def", "AVWelme0.def", "AVWelmf0.def", "AVWelmw0.def", "AVWglmg0.def", "AVWglmd0.def",
};

// Indexed by resource id, so the order is fixed: 0 is avtwood0.def and 6 is avtgold0.def.
constexpr const char* kResourceSprites[kResourcePictures] = {"avtwood0.def", "avtmerc0.def", "avtore0.def",
                                                            "avtsulf0.def", "avtcrys0.def", "avtgems0.def",
                                                            "avtgold0.def"};

// The position is the terrain id. The last two entries are written out because omitted ones would
// be null.
constexpr const char* kHoleSprites[kHoleTerrains] = {"avlhold0.def", "avlhlds0.def", "avlholg0.def", "avlhlsn0.def",
                                                     "avlhols0.def", "avlholr0.def", "avlholx0.def", "avlholl0.def",
                                                     "",             ""};

// The row is the numeric value of townPicture and the column is the town type, so the rows must
// keep the order of that enum. Type 2 with Capitol reads row 2, column 2: AVCtowz0.def. The last
// column does not follow one naming pattern, so the names are listed instead of built.
constexpr const char* kTownPictures[3][kTownPictureTypes] = {
    {"AVCcast0.def", "AVCramp0.def", "AVCtowr0.def", "AVCinft0.def", "AVCnecr0.def", "AVCdung0.def", "AVCstro0.def",
     "AVCftrt0.def"},
    {"AVCcasx0.def", "AVCramx0.def", "AVCtowx0.def", "AVCinfx0.def", "AVCnecx0.def", "AVCdunx0.def", "AVCstrx0.def",
     "AVCftrx0.def"},
    {"AVCcasz0.def", "AVCramz0.def", "AVCtowz0.def", "AVCinfz0.def", "AVCnecz0.def", "AVCdunz0.def", "AVCstrz0.def",
     "AVCforz0.def"},
};

constexpr int kArtifactPictures = 127;

// The table is taken by array reference, so N is its own length and the bound follows when a table
// changes size.
template <int N>
const char* entryOf(const char* const (&table)[N], int index) {
  // The index is signed, so both ends are checked; an id of -1 must not read before the table. The
  // result points to a literal, which nobody has to free.
  return index >= 0 && index < N ? table[index] : "";
}

}  // namespace

// Returns a string by value because the name is built in a local buffer, unlike the table lookups,
// which return literals.
std::string ArtifactMapSpriteName(int artifact) {
  if (artifact < 0 || artifact >= kArtifactPictures) return std::string();
  // The range check above keeps the number to four digits, so a name takes 11 characters and the
  // terminator.
  char name[16];
  // The number is padded with zeros: artifact 7 becomes ava0007.def.
  std::snprintf(name, sizeof name, "ava%04d.def", artifact);
  return name;
}

const char* CreatureMapSpriteName(int creature) { return entryOf(kCreatureSprites, creature); }

const char* ResourceMapSpriteName(int resource) { return entryOf(kResourceSprites, resource); }

const char* HoleSpriteName(int terrain) { return entryOf(kHoleSprites, terrain); }

// entryOf checks the town type, but the state picks the row directly and so must be one of the
// three enumerators.
const char* TownPictureName(int townType, townPicture state) {
  return entryOf(kTownPictures[static_cast<int>(state)], townType);
}
