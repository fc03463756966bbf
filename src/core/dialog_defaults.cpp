// The default rectangles and value slots of the dialog records.
#include "core/game.h"

void CGame::InitDialogDefaults() {}
