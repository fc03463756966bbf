// SDL2 back end: a real window; window-system events become Windows messages.
#pragma once
#include "host/backend.h"
#include "host/frame_pacer.h"
#include "host/frame_scaler.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {

class SdlBackend : public Backend {
public:
    ~SdlBackend() override;
    bool Init();
    // SDL's reason when Init failed.
    const std::string& InitError() const { return initError_; }
    BackendKind Kind() const override { return BackendKind::Sdl; }
    bool CreateMainWindow(const char* title, int x, int y, int width, int height) override;
    void DestroyMainWindow() override;
    bool HasWindow() const override { return window_ != nullptr; }
    void ScreenMetrics(int* width, int* height) const override;
    bool DeliversText() const override { return true; }
    bool OpenMouse() override { return true; }
    void GetCursorPos(int* x, int* y) override;
    bool AcquireMouse() override;
    void UnacquireMouse() override;
    bool ReadMouse(MouseState* state) override;
    bool OpenAudio(std::shared_ptr<Mixer> mixer) override;
    void CloseAudio() override;
    void PumpEvents() override;
    void WaitEvents(int timeoutMs) override;
    void Wake() override;
    void IdleTurn() override;
    void ShowMessageBox(const char* text, const char* caption, UINT flags) override;
    bool SetFullScreen(bool on, int width, int height) override;
    RECT MonitorBounds() const override;
    void PlaceWindow(int x, int y, int width, int height) override;
    void Present(const FrameView& frame) override;

    SDL_Window* Window() const { return window_; }

private:
    void HandleEvent(const void* event);
    bool EnsureRenderer();
    void PresentPlainPixels(const FrameView& frame);
    void DestroyRenderer();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    int outputW_ = 0, outputH_ = 0;
    // Holds presents to the refresh when the renderer does not wait for the vertical blank.
    FramePacer pacer_ = SteadyFramePacer();
    // Without a hardware renderer frames go to the window system as plain pixels.
    bool plainPixels_ = false;
    FrameScaler scaler_;
    bool fullScreen_ = false;
    int fullScreenW_ = 0, fullScreenH_ = 0;
    uint32_t wakeEvent_ = 0;
    bool initialised_ = false;
    std::string initError_;
    bool HasInputFocus() const;
    // Mouse: acquired (relative mode), wheel movement gathered from events since the last read,
    // and the buttons pressed since the last read (a press and release between two reads still
    // reads as held once).
    bool mouseAcquired_ = false;
    int32_t wheelPending_ = 0;
    uint8_t pressedSinceRead_ = 0;
    // Focus as the window events reported it.
    bool focusEvent_ = false;
    // Sound output
    uint32_t audioDevice_ = 0;
    std::shared_ptr<Mixer> mixer_;
};

// Maps an SDL key code to a Windows virtual-key code, 0 when it has none.
int VirtualKeyFromSdl(int sdlKey);
// The bit of an SDL mouse button among the four button bytes (1 left, 2 right, 4 middle, 8 X1).
uint8_t MouseButtonBit(int sdlButton);

}  // namespace host
