/*
 * Keeps the one active back end and chooses it on first use: QV_HOST decides first, then a
 * non-empty DISPLAY or WAYLAND_DISPLAY selects SDL. When SDL's Init fails, the headless back end
 * takes its place and the error is kept for NoWindowReason.
 */
#include "host/backend.h"
#include <cstdlib>
#include <cstring>
#include <memory>
#include "host/backend_headless.h"
#include "host/backend_sdl.h"

namespace host {
namespace {
std::unique_ptr<Backend> g_backend;
std::string g_sdlError;

bool HeadlessAsked() {
    const char* choice = std::getenv("QV_HOST");
    return choice && std::strcmp(choice, "headless") == 0;
}

BackendKind DefaultKind() {
    const char* choice = std::getenv("QV_HOST");
    if (HeadlessAsked()) return BackendKind::Headless;
    if (choice && std::strcmp(choice, "sdl") == 0) return BackendKind::Sdl;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland)) return BackendKind::Sdl;
    return BackendKind::Headless;
}
}  // namespace

Backend& ActiveBackend() {
    if (!g_backend) SelectBackend(DefaultKind());
    return *g_backend;
}

void SelectBackend(BackendKind kind) {
    // The old back end is destroyed before the new one is built, so references from earlier
    // ActiveBackend calls end here.
    g_backend.reset();
    if (kind == BackendKind::Sdl) {
        auto sdl = std::make_unique<SdlBackend>();
        if (sdl->Init()) {
            g_backend = std::move(sdl);
            return;
        }
        g_sdlError = sdl->InitError();
    }
    g_backend = std::make_unique<HeadlessBackend>();
}

std::string NoWindowReason() {
    // ActiveBackend comes first because it may make the selection that fills g_sdlError.
    if (ActiveBackend().Kind() == BackendKind::Sdl || HeadlessAsked()) return "";
    if (!g_sdlError.empty()) return "the window system cannot be reached (" + g_sdlError + ")";
    return "no display to open it on (DISPLAY is not set)";
}

}  // namespace host
