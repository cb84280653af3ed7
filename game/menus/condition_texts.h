// The texts that describe a scenario's victory and loss conditions, and the
// copy of a scenario header into the game.
#pragma once

#include <string>

class game;
struct mapHeader;
struct victoryCondition;
struct lossCondition;

// The kind's description; a kind that also allows the standard victory
// adds "or" and the standard victory's text. A kind outside the table
// reads as none.
std::string FormatVictoryText(const victoryCondition& condition);
std::string FormatLossText(const lossCondition& condition);

// The game's victory (loss) condition in full: the kind's general text
// with the artifact, creature, resource, town, hero or region it names,
// and the standard victory's note when that counts too. A value outside
// its table, a position holding no town and hero -1 read as an empty name.
std::string DescribeVictoryCondition(const game& world);
std::string DescribeLossCondition(const game& world);

// The header into the game's: everything but the victory and loss
// conditions, which stay the target's.
void CopyScenarioHeader(mapHeader& target, const mapHeader& source);
