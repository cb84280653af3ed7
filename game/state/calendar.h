// The calendar's kinds of week and month, drawn at each new week and
// month: the start of a turn announces them and the towns grow by them.
// The day itself, the week and the month are the game object's.
#pragma once

#include <cstdint>

inline constexpr int kNoWeekKind = -1;  // before the first draw
inline constexpr int kWeekNamed = 0;    // subject: a week name 0-14
inline constexpr int kWeekOfCreature = 1;  // subject: a creature
inline constexpr int kGrailWeek = 2;       // subject: creature 42
inline constexpr int kMonthNamed = 0;      // subject: a month name 0-9
inline constexpr int kMonthOfCreature = 1;  // subject: a creature
inline constexpr int kPlagueMonth = 2;

extern int gWeekKind;
extern int gWeekSubject;
extern int gMonthKind;
extern int gMonthSubject;

// An amount times a factor of the income rules (a difficulty's or a
// handicap's): formed in extended precision from the integer and the
// double, then truncated. The doubles nearest 0.85 and 0.7 lie just below
// them, so 2000 x 0.7 gives 1399.
int32_t IncomeProduct(int64_t amount, double factor);

// A weekly amount spread over the days 1-7 from the offset on: amount / 7,
// one more on the days that take the remainder; over a week the parts add
// up to the amount.
int SpreadWeekly(int offset, int amount, int day);
