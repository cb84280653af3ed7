// The seams into the parts of the application not built yet, empty until
// their parts fill them.
#include "cards/app/app_seams.h"

KVLDialogSeams gDialogSeams;
