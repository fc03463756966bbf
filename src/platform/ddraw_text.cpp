// Text through the back buffer: the hooks of the display device that the text layer fills.
// Until then they draw nothing.
#include "platform/ddraw.h"

void DXC_ddraw::AcquireTextDC() {}
void DXC_ddraw::ReleaseTextDC() {}
void DXC_ddraw::DrawTextAt(int, int, const char*, COLORREF) {}
void DXC_ddraw::DrawTextBox(const RECT&, const char*, COLORREF) {}
void DXC_ddraw::CreateUiFont(int) {}
