// The identity of each of the 122 creatures that the program holds itself,
// whatever the text tables say: its town, level, four-letter code, combat
// sprite and ability flags. The creature table starts from it; the data kit
// reads it to give each creature numbers that suit its level.
#pragma once

#include <cstdint>

// Fixes, at compile time, what each creature number stands for: the number is the record's
// position in the array, and no field repeats it. Numbers 0-111 belong to the eight towns, 14 in a
// row for each, in pairs that share town and level. Numbers 112-121 have no town, and the last
// four of them are the war machines. The data is constant, so it can be read at any time without a
// load step.
struct creatureIdentity {
  // Test for -1 before using this as an index. CountFactions, which reads the creature table's
  // faction, adds 1 instead, so -1 lands in counter 0 and town 7 in counter 8.
  int8_t faction;  // town type 0-7, -1 for neutral creatures and war machines
  // Counted from 0, so a town's top creatures have level 6. Read it here and do not work it out
  // from the number: in town 7 the order is broken, and creature 102 would come out as (102 - 98)
  // / 2 = 2 while its level is 4.
  int8_t level;    // 0-6
  // Exactly four characters and a terminator. It points to a string literal, which lives for the
  // whole run and must not be freed; compare the text, not the pointer.
  const char* code;
  // Not derivable from the code: "ecnt" goes with "cecent.def". The names of 0-117 start with "c",
  // those of the war machines with "sm".
  const char* spriteName;
  // A set of bits, to be tested with & and never with ==, as most records combine several.
  // Creature 114 has 0x24000 = 0x20000 + 0x4000: it carries the 0x4000 that the spell rules test
  // as kCreatureFireBorn, but lacks their kCreatureLiving, 0x10.
  uint32_t flags;
};

// Rows may not be inserted, removed or reordered, because other code names creatures by position.
// The bank guards list 94, which is "ccyc" here, and the spell rules switch on numbers such as
// 112-117. A row added in the middle would shift every later creature under those numbers. Being
// inline, the array is one object shared by all the sources that include it.
inline constexpr creatureIdentity kCreatureIdentities[] = {
    {0, 0, "pike", "cpkman.def", 0x10},  // 0
    {0, 0, "halb", "chalbd.def", 0x10},  // 1
    {0, 1, "lcrs", "clcbow.def", 0x14},  // 2
    {0, 1, "hcrs", "chcbow.def", 0x8014},  // 3
    {0, 2, "grif", "cgriff.def", 0x13},  // 4
    {0, 2, "rgrf", "crgrif.def", 0x13},  // 5
    {0, 3, "swrd", "csword.def", 0x10},  // 6
    {0, 3, "crus", "ccrusd.def", 0x8010},  // 7
    {0, 4, "monk", "cmonkk.def", 0x14},  // 8
    {0, 4, "zelt", "czealt.def", 0x1014},  // 9
    {0, 5, "cava", "ccavlr.def", 0x11},  // 10
    {0, 5, "chmp", "cchamp.def", 0x11},  // 11
    {0, 6, "angl", "cangel.def", 0x112},  // 12
    {0, 6, "aagl", "crangl.def", 0x113},  // 13
    {1, 0, "cntr", "ccentr.def", 0x11},  // 14
    {1, 0, "ecnt", "cecent.def", 0x11},  // 15
    {1, 1, "dwrf", "cdwarf.def", 0x10},  // 16
    {1, 1, "bdrf", "cbdwar.def", 0x10},  // 17
    {1, 2, "welf", "celf.def", 0x14},  // 18
    {1, 2, "gelf", "cgrelf.def", 0x8014},  // 19
    {1, 3, "pega", "cpegas.def", 0x13},  // 20
    {1, 3, "apeg", "capegs.def", 0x13},  // 21
    {1, 4, "tree", "ctree.def", 0x10},  // 22
    {1, 4, "btre", "cbtree.def", 0x10},  // 23
    {1, 5, "unic", "cunico.def", 0x11},  // 24
    {1, 5, "wunc", "cwunic.def", 0x11},  // 25
    {1, 6, "grdr", "cgdrag.def", 0x9b},  // 26
    {1, 6, "godr", "cddrag.def", 0x9b},  // 27
    {2, 0, "agrm", "cgrema.def", 0x10},  // 28
    {2, 0, "mgrm", "cgremm.def", 0x14},  // 29
    {2, 1, "sgrg", "cgargo.def", 0x2},  // 30
    {2, 1, "ogrg", "cogarg.def", 0x2},  // 31
    {2, 2, "sglm", "csgole.def", 0x20400},  // 32
    {2, 2, "iglm", "cigole.def", 0x20400},  // 33
    {2, 3, "mage", "cmage.def", 0x1014},  // 34
    {2, 3, "amag", "camage.def", 0x1814},  // 35
    {2, 4, "geni", "cgenie.def", 0x12},  // 36
    {2, 4, "calf", "csulta.def", 0x12},  // 37
    {2, 5, "nsen", "cnaga.def", 0x10011},  // 38
    {2, 5, "ngrd", "cnagag.def", 0x10011},  // 39
    {2, 6, "ltit", "cltita.def", 0x610},  // 40
    {2, 6, "gtit", "cgtita.def", 0x1614},  // 41
    {3, 0, "impp", "cimp.def", 0x10},  // 42
    {3, 0, "fmlr", "cfamil.def", 0x10},  // 43
    {3, 1, "gogg", "cgog.def", 0x14},  // 44
    {3, 1, "mgog", "cmagog.def", 0x100014},  // 45
    {3, 2, "hhnd", "chhoun.def", 0x11},  // 46
    {3, 2, "cerb", "ccerbu.def", 0x90011},  // 47
    {3, 3, "shdm", "cohdem.def", 0x10},  // 48
    {3, 3, "dhdm", "cthdem.def", 0x10},  // 49
    {3, 4, "pfnd", "cpfien.def", 0x10},  // 50
    {3, 4, "pfoe", "cpfoe.def", 0x10},  // 51
    {3, 5, "efrt", "cefree.def", 0x4012},  // 52
    {3, 5, "esul", "cefres.def", 0x4012},  // 53
    {3, 6, "devl", "cdevil.def", 0x10110},  // 54
    {3, 6, "advl", "cadevl.def", 0x10110},  // 55
    {4, 0, "skel", "cskele.def", 0x60400},  // 56
    {4, 0, "sklw", "cwskel.def", 0x60400},  // 57
    {4, 1, "zomb", "czombi.def", 0x60400},  // 58
    {4, 1, "zmbl", "czomlo.def", 0x60400},  // 59
    {4, 2, "wght", "cwight.def", 0x60402},  // 60
    {4, 2, "wrth", "cwrait.def", 0x60402},  // 61
    {4, 3, "vamp", "cvamp.def", 0x70402},  // 62
    {4, 3, "nosf", "cnosfe.def", 0x70402},  // 63
    {4, 4, "lich", "clich.def", 0x160404},  // 64
    {4, 4, "plch", "cplich.def", 0x160404},  // 65
    {4, 5, "bknt", "cbknig.def", 0x60401},  // 66
    {4, 5, "blrd", "cblord.def", 0x60401},  // 67
    {4, 6, "bodr", "cndrgn.def", 0x60483},  // 68
    {4, 6, "ghdr", "chdrgn.def", 0x60483},  // 69
    {5, 0, "trog", "ctrogl.def", 0x10},  // 70
    {5, 0, "itrg", "citrog.def", 0x10},  // 71
    {5, 1, "harp", "charpy.def", 0x12},  // 72
    {5, 1, "hhag", "charph.def", 0x10012},  // 73
    {5, 2, "bhdr", "cbehol.def", 0x1814},  // 74
    {5, 2, "evli", "ceveye.def", 0x1814},  // 75
    {5, 3, "medu", "cmedus.def", 0x1015},  // 76
    {5, 3, "medq", "cmeduq.def", 0x1015},  // 77
    {5, 4, "mino", "cminot.def", 0x10},  // 78
    {5, 4, "mink", "cminok.def", 0x10},  // 79
    {5, 5, "mant", "cmcore.def", 0x13},  // 80
    {5, 5, "scrp", "ccmcor.def", 0x13},  // 81
    {5, 6, "rddr", "crdrgn.def", 0x9b},  // 82
    {5, 6, "bkdr", "cbdrgn.def", 0x9b},  // 83
    {6, 0, "gbln", "cgobli.def", 0x10},  // 84
    {6, 0, "hgob", "chgobl.def", 0x10},  // 85
    {6, 1, "gwrd", "cbwlfr.def", 0x11},  // 86
    {6, 1, "hgwr", "cuwlfr.def", 0x8011},  // 87
    {6, 2, "oorc", "corc.def", 0x14},  // 88
    {6, 2, "orcc", "corcch.def", 0x14},  // 89
    {6, 3, "ogre", "cogre.def", 0x10},  // 90
    {6, 3, "ogrm", "cogmag.def", 0x10},  // 91
    {6, 4, "rocc", "croc.def", 0x13},  // 92
    {6, 4, "tbrd", "ctbird.def", 0x13},  // 93
    {6, 5, "ccyc", "ccyclr.def", 0x34},  // 94
    {6, 5, "cycl", "ccycllor.def", 0x34},  // 95
    {6, 6, "ybmh", "cybehe.def", 0x91},  // 96
    {6, 6, "bmth", "cabehe.def", 0x91},  // 97
    {7, 0, "gnol", "cgnoll.def", 0x10},  // 98
    {7, 0, "gnlm", "cgnolm.def", 0x10},  // 99
    {7, 1, "pliz", "cpliza.def", 0x14},  // 100
    {7, 1, "aliz", "caliza.def", 0x14},  // 101
    {7, 4, "cgor", "ccgorg.def", 0x11},  // 102
    {7, 4, "bgor", "cbgog.def", 0x11},  // 103
    {7, 2, "dfly", "cdrfly.def", 0x12},  // 104
    {7, 2, "fdfl", "cdrfir.def", 0x12},  // 105
    {7, 3, "basl", "cbasil.def", 0x11},  // 106
    {7, 3, "gbas", "cgbasi.def", 0x11},  // 107
    {7, 5, "wyvn", "cwyver.def", 0x13},  // 108
    {7, 5, "wyvm", "cwyvmn.def", 0x13},  // 109
    {7, 6, "hydr", "chydra.def", 0x90091},  // 110
    {7, 6, "chyd", "cchydr.def", 0x90091},  // 111
    {-1, 3, "aelm", "caelem.def", 0x20000},  // 112
    {-1, 4, "eelm", "ceelem.def", 0x20000},  // 113
    {-1, 3, "felm", "cfelem.def", 0x24000},  // 114
    {-1, 3, "welm", "cwelem.def", 0x20001},  // 115
    {-1, 4, "gglm", "cggole.def", 0x20400},  // 116
    {-1, 5, "dglm", "cdgole.def", 0x20400},  // 117
    {-1, 0, "cata", "smcata.def", 0x20465},  // 118
    {-1, 4, "ball", "smbal.def", 0x31445},  // 119
    {-1, 0, "faid", "smtent.def", 0x20441},  // 120
    {-1, 0, "cart", "smcart.def", 0x20440},  // 121
};
// The array takes its size from its rows, so this is what ties it to 122: total bytes divided by
// the bytes of one record give the row count, and a lost or extra row stops the build. Order is
// not covered, since two swapped rows still count 122.
static_assert(sizeof kCreatureIdentities / sizeof kCreatureIdentities[0] == 122);
