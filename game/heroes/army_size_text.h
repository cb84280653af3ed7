// The words that name how many creatures a stack holds ("a few", "a
// pack" ...), in nine bands of counts and three forms each, from the
// array texts.
#pragma once

// The band 0-8 of a count: up to 4 (0 and below too), 5-9, 10-19, 20-49,
// 50-99, 100-249, 250-499, 500-999, 1000 and more.
int ArmySizeBand(int count);
// The band's text in form 0-2 (a form outside gives form 0); empty before
// the array texts load.
const char* GetArmySizeText(int count, int form);
