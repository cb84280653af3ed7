// The missile sprites of the shooting creatures, which the stacks load and
// the data kit draws.
#pragma once

struct missileSpriteName {
  int creature;
  const char* sprite;
};

inline constexpr missileSpriteName kMissileSprites[] = {
    {2, "plcbowx.def"},   {3, "plcbowx.def"},   {8, "cprzeax.def"},   {9, "cprzeax.def"},    {18, "pelfx.def"},
    {19, "pelfx.def"},    {29, "cprgre.def"},   {34, "pmagex.def"},   {35, "pmagex.def"},    {74, "pmagex.def"},
    {75, "pmagex.def"},   {41, "cprgtix.def"},  {44, "cprgogx.def"},  {45, "cprgogx.def"},   {64, "PLICH.def"},
    {65, "PLICH.def"},    {76, "pmedusx.def"},  {77, "pmedusx.def"},  {88, "porchx.def"},    {89, "porchx.def"},
    {94, "PCYCLBX.def"},  {95, "PCYCLBX.def"},  {100, "pplizax.def"}, {101, "pplizax.def"},  {118, "SMCatx.def"},
    {119, "SMBalx.def"},
};

// The missile sprite of a shooting creature; null for none.
inline const char* MissileSpriteName(int creature) {
  for (const missileSpriteName& m : kMissileSprites) {
    if (m.creature == creature) return m.sprite;
  }
  return nullptr;
}
