// What KVL's start-up needs of its data beyond "KVL.txt" being there: the
// card pictures named in it and readable, and the labels of the menus. A
// lack is reported by name and stops the program, as a missing "KVL.txt"
// does; texts and pictures with a fallback of their own are not checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line for each card picture (faces, backs, empty-pile outline,
// score-box frame) that "KVL.txt" does not name or that cannot be read;
// empty when all are fine.
std::vector<std::string> CardPictureProblems();
// Stops the program when CardPictureProblems finds any.
void CheckCardPictures();

// The line reporting menu strings missing from "KVL.txt"; empty when none.
std::string MenuLabelProblem(const std::vector<int16_t>& missing);
// Stops the program when the menu bar was built with labels missing.
void CheckMenuLabels();
