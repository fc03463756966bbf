// The display half of the SDL2 back end: exclusive full screen, window placement and the
// presentation of frames through an SDL renderer (scaled into the destination, black around it).
#include <SDL.h>
#include <cstring>
#include "host/backend_sdl.h"

namespace host {

void SdlBackend::DestroyRenderer() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
    textureW_ = textureH_ = 0;
    outputW_ = outputH_ = 0;
    plainPixels_ = false;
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

namespace {
// GL_RENDERER of the current context: a software rasterizer costs a core where plain pixels
// to the window system cost little.
bool RendersInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    for (const char* soft : {"llvmpipe", "softpipe", "Software", "swrast"})
        if (std::strstr(text, soft)) return true;
    return false;
}

// frame.dest (window coordinates) in the output's pixels; in full screen on a screen that kept
// another mode, the largest centred 4:3 picture.
SDL_Rect OutputDest(const FrameView& frame, int windowW, int windowH, int outW, int outH, bool fullScreen) {
    if (windowW <= 0 || windowH <= 0) windowW = outW, windowH = outH;
    SDL_Rect dest;
    dest.x = static_cast<int>(static_cast<int64_t>(frame.dest.left) * outW / windowW);
    dest.y = static_cast<int>(static_cast<int64_t>(frame.dest.top) * outH / windowH);
    dest.w = static_cast<int>(static_cast<int64_t>(frame.dest.right) * outW / windowW) - dest.x;
    dest.h = static_cast<int>(static_cast<int64_t>(frame.dest.bottom) * outH / windowH) - dest.y;
    if (fullScreen && (outW != frame.width || outH != frame.height)) {
        int w = outW, h = outW * 3 / 4;
        if (h > outH) w = outH * 4 / 3, h = outH;
        dest = SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
    }
    return dest;
}
}  // namespace

// The renderer presents in step with the display's refresh where it can. A software renderer
// is left for plain pixels handed to the window system, and those presents, like those of a
// renderer that cannot wait for the vertical blank, are held to the refresh by the pacer.
bool SdlBackend::EnsureRenderer() {
    if (renderer_ || plainPixels_) return true;
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    int hertz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    pacer_.SetRefreshRate(hertz);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ && !RendersInSoftware(renderer_)) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        pacer_.SetDisplayWaits((info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
        return true;
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    // The window system's own pixels, not a texture of yet another renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    plainPixels_ = true;
    pacer_.SetDisplayWaits(false);
    return true;
}

void SdlBackend::PresentPlainPixels(const FrameView& frame) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_Rect dest = OutputDest(frame, windowW, windowH, surface->w, surface->h, fullScreen_);
    const bool xrgb = surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
                      surface->format->Gmask == 0xFF00 && surface->format->Bmask == 0xFF;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    if (xrgb && !frame.smooth) {
        scaler_.Scale(frame.pixels, frame.width, frame.height, frame.pitchPixels, static_cast<uint32_t*>(surface->pixels),
                      surface->w, surface->h, surface->pitch / 4, PixelRect{dest.x, dest.y, dest.w, dest.h});
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        // Smoothing, or a window format of its own: SDL stretches a copy in the window's format.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(frame.pixels), frame.width,
                                                                 frame.height, 16, frame.pitchPixels * 2,
                                                                 SDL_PIXELFORMAT_RGB565);
        SDL_Surface* wide = source ? SDL_ConvertSurface(source, surface->format, 0) : nullptr;
        SDL_FillRect(surface, nullptr, 0);
        if (wide && frame.smooth && surface->format->BytesPerPixel == 4) SDL_SoftStretchLinear(wide, nullptr, surface, &dest);
        else if (wide) SDL_BlitScaled(wide, nullptr, surface, &dest);
        SDL_FreeSurface(wide);
        SDL_FreeSurface(source);
    }
    pacer_.BeforePresent();
    SDL_UpdateWindowSurface(window_);
    pacer_.AfterPresent();
}

void SdlBackend::IdleTurn() {
    const int64_t wait = pacer_.IdleWaitMicros();
    if (wait > 0) WaitEvents(static_cast<int>((wait + 999) / 1000));
}

void SdlBackend::Present(const FrameView& frame) {
    if (!window_ || !frame.pixels || frame.width <= 0 || frame.height <= 0) return;
    if (!EnsureRenderer()) return;
    if (plainPixels_) {
        PresentPlainPixels(frame);
        return;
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
    // A mode change does not always reach the renderer as a resize: cover the whole output again.
    if (outW != outputW_ || outH != outputH_) {
        SDL_RenderSetViewport(renderer_, nullptr);
        outputW_ = outW, outputH_ = outH;
    }
    SDL_Rect dest = OutputDest(frame, windowW, windowH, outW, outH, fullScreen_);

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    pacer_.BeforePresent();
    SDL_RenderPresent(renderer_);
    pacer_.AfterPresent();
}

}  // namespace host
