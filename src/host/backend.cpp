#include "host/backend.h"
#include <cstdlib>
#include <cstring>
#include <memory>
#include "host/backend_headless.h"
#include "host/backend_sdl.h"

namespace host {
namespace {
std::unique_ptr<Backend> g_backend;

BackendKind DefaultKind() {
    const char* choice = std::getenv("QV_HOST");
    if (choice && std::strcmp(choice, "headless") == 0) return BackendKind::Headless;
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
    g_backend.reset();
    if (kind == BackendKind::Sdl) {
        auto sdl = std::make_unique<SdlBackend>();
        if (sdl->Init()) {
            g_backend = std::move(sdl);
            return;
        }
    }
    g_backend = std::make_unique<HeadlessBackend>();
}

}  // namespace host
