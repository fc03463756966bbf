// Operations of other subjects that the spell and skill dialogs call; empty until their owners
// build them.
#include "ui/magic_dialog_targets.h"

void DrawRectOutline(DXC_ddraw*, int, int, int, int, int, int, int) {}
