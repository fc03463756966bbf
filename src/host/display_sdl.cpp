// The display half of the SDL2 back end: exclusive full screen, window placement and the
// presentation of frames through an SDL renderer (scaled into the destination, black around it).
#include <SDL.h>
#include "host/backend_sdl.h"

namespace host {

void SdlBackend::DestroyRenderer() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    textureW_ = textureH_ = 0;
    outputW_ = outputH_ = 0;
}

bool SdlBackend::SetFullScreen(bool on, int width, int height) {
    if (!window_) return false;
    if (!on) {
        if (fullScreen_) SDL_SetWindowFullscreen(window_, 0);
        fullScreen_ = false;
        return true;
    }
    // Already there (a rebuild on activation): changing nothing keeps the focus where it is.
    if (fullScreen_ && fullScreenW_ == width && fullScreenH_ == height) return true;
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_RGB565, width, height, 0, nullptr};
    SDL_DisplayMode mode = wanted;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && !SDL_GetClosestDisplayMode(display, &wanted, &mode)) mode = wanted;
    SDL_SetWindowSize(window_, width, height);
    if (SDL_SetWindowDisplayMode(window_, &mode) != 0) return false;
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) return false;
    fullScreen_ = true;
    fullScreenW_ = width;
    fullScreenH_ = height;
    return true;
}

RECT SdlBackend::MonitorBounds() const {
    SDL_Rect bounds{0, 0, 800, 600};
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (display < 0) display = 0;
    SDL_GetDisplayBounds(display, &bounds);
    return RECT{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

void SdlBackend::PlaceWindow(int x, int y, int width, int height) {
    if (!window_) return;
    // A window already in place is left alone: raising it again would churn the focus.
    int oldX = 0, oldY = 0, oldW = 0, oldH = 0;
    SDL_GetWindowPosition(window_, &oldX, &oldY);
    SDL_GetWindowSize(window_, &oldW, &oldH);
    bool shown = (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
    if (shown && oldX == x && oldY == y && oldW == width && oldH == height) return;
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, x, y);
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

void SdlBackend::Present(const FrameView& frame) {
    if (!window_ || !frame.pixels || frame.width <= 0 || frame.height <= 0) return;
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) return;
    }
    if (!texture_ || textureW_ != frame.width || textureH_ != frame.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                     frame.height);
        if (!texture_) return;
        textureW_ = frame.width;
        textureH_ = frame.height;
    }
    SDL_SetTextureScaleMode(texture_, frame.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_UpdateTexture(texture_, nullptr, frame.pixels, frame.pitchPixels * 2);

    // The destination is in window coordinates; the renderer may have more pixels (high DPI).
    int windowW = 0, windowH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    if (windowW <= 0 || windowH <= 0) windowW = outW, windowH = outH;
    // A mode change does not always reach the renderer as a resize: cover the whole output again.
    if (outW != outputW_ || outH != outputH_) {
        SDL_RenderSetViewport(renderer_, nullptr);
        outputW_ = outW, outputH_ = outH;
    }
    SDL_Rect dest;
    dest.x = static_cast<int>(static_cast<int64_t>(frame.dest.left) * outW / windowW);
    dest.y = static_cast<int>(static_cast<int64_t>(frame.dest.top) * outH / windowH);
    dest.w = static_cast<int>(static_cast<int64_t>(frame.dest.right) * outW / windowW) - dest.x;
    dest.h = static_cast<int>(static_cast<int64_t>(frame.dest.bottom) * outH / windowH) - dest.y;
    if (fullScreen_ && (outW != frame.width || outH != frame.height)) {
        // The screen kept another mode than the one asked for: the largest centred 4:3 picture.
        int w = outW, h = outW * 3 / 4;
        if (h > outH) w = outH * 4 / 3, h = outH;
        dest = SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
    }

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    SDL_RenderPresent(renderer_);
}

}  // namespace host
