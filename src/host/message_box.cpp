/*
 * Passes the box to the active back end and answers IDOK whatever the flags.
 */
#include "host/message_box.h"
#include "host/backend.h"

namespace host {

int MessageBox(HWND, const char* text, const char* caption, UINT flags) {
    ActiveBackend().ShowMessageBox(text, caption, flags);
    return IDOK;
}

}  // namespace host
