// How the rules tables store the numbers of their cells: an integer keeps
// the low bits of its field's width (a 16-bit field keeps the low 16 bits
// of 70000, 4464), and a scaled fraction is truncated toward zero. The
// spell table reads its numbers as strtol does instead.
#pragma once

#include "game/resources/text_resource.h"

#include <cmath>
#include <cstdint>
#include <limits>

inline int8_t CellInt8(const TSpreadsheetResource& sheet, int row, int column) {
  return static_cast<int8_t>(static_cast<uint8_t>(sheet.GetCellInteger(row, column)));
}

inline int16_t CellInt16(const TSpreadsheetResource& sheet, int row, int column) {
  return static_cast<int16_t>(static_cast<uint16_t>(sheet.GetCellInteger(row, column)));
}

inline int32_t CellInt32(const TSpreadsheetResource& sheet, int row, int column) {
  return static_cast<int32_t>(static_cast<uint32_t>(sheet.GetCellInteger(row, column)));
}

// The cell's fraction times scale, truncated toward zero; a value beyond
// 32 bits stops at the limit (and one that is not a number gives 0), since
// converting it would be undefined.
inline int32_t ScaledCell(const TSpreadsheetResource& sheet, int row, int column, double scale) {
  const double value = std::trunc(sheet.GetCellFraction(row, column) * scale);
  if (std::isnan(value)) return 0;
  if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

// The cell as the C library's strtol reads it where long has 32 bits: the
// leading digits taken, none giving 0, a value beyond 32 bits stopping at
// the limit.
inline int32_t CellLong32(const TSpreadsheetResource& sheet, int row, int column) {
  const int64_t value = sheet.GetCellInteger(row, column);
  if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}
