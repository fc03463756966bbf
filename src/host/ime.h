// The input method: the window's input context with its composition and result strings, in
// code page 949. The back ends feed it from the window system's text events; the program reads
// it for each WM_IME_COMPOSITION, as with the Windows IMM functions.
#pragma once
#include <cstdint>
#include <string>
#include "host/win_types.h"

struct HostInputContext;
using HIMC = HostInputContext*;
using LONG = int32_t;

constexpr LONG IMM_ERROR_NODATA = -1;
constexpr LONG IMM_ERROR_GENERAL = -2;

namespace host {

// The input context of the window (one window, one context).
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
// Copies the composition (GCS_COMPSTR) or result (GCS_RESULTSTR) string into the buffer, no
// terminator added; returns the bytes copied, or the whole length when bufferLength is 0. Only
// whole characters are copied: a double-byte character that does not fit is left out.
LONG ImmGetCompositionString(HIMC context, DWORD index, void* buffer, DWORD bufferLength);

// Window-system side. The composition string is the latest state of the editor and is replaced
// by each edit; every result message has its own committed string, read while that message is
// dispatched, so that results queued behind one another are never overwritten.
void PostImeComposition(const std::string& text);
void PostImeResult(const std::string& text);
// Committed text as typed: single-byte characters from 0x20 on as WM_CHAR, each double-byte
// character as its own result string; control characters come from key translation instead.
void PostTypedText(const std::string& text);
// Called after a message was dispatched: a result message is done with its string.
void FinishImeMessage(const MSG& msg);
// Forgets the composition and every queued result (when the queue is dropped).
void ClearImeState();

}  // namespace host
