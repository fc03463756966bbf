// Stand-ins for the server panel's contents until the notification tables land.
#include "ui/settings_dialog_targets.h"

char infoPanelTitle[64];
int32_t infoPanelLineCount;
uint8_t infoPanelLineKind[INFO_PANEL_LINES];
char infoPanelLabel[INFO_PANEL_LINES][24];
char infoPanelValue[INFO_PANEL_LINES][100];
