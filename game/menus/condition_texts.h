// The texts that describe a scenario's victory and loss conditions.
#pragma once

#include <string>

struct victoryCondition;
struct lossCondition;

// The kind's description; a kind that also allows the standard victory
// adds "or" and the standard victory's text. A kind outside the table
// reads as none.
std::string FormatVictoryText(const victoryCondition& condition);
std::string FormatLossText(const lossCondition& condition);
