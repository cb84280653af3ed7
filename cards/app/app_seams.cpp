// The application's seams, empty until their parts fill them.
#include "cards/app/app_seams.h"

KVLGameSeams gGameSeams;
KVLInputSeams gInputSeams;
KVLMenuSeams gMenuSeams;
KVLPlayerSeams gPlayerSeams;
KVLBackgroundSeams gBackgroundSeams;
KVLSoundSeams gSoundSeams;
KVLDialogSeams gDialogSeams;
