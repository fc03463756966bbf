// SDL2 back end: a real window; window-system events become Windows messages.
#pragma once
#include "host/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {

class SdlBackend : public Backend {
public:
    ~SdlBackend() override;
    bool Init();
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
    void ShowMessageBox(const char* text, const char* caption, UINT flags) override;
    bool SetFullScreen(bool on, int width, int height) override;
    RECT MonitorBounds() const override;
    void PlaceWindow(int x, int y, int width, int height) override;
    void Present(const FrameView& frame) override;

    SDL_Window* Window() const { return window_; }

private:
    void HandleEvent(const void* event);
    void DestroyRenderer();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureW_ = 0, textureH_ = 0;
    int outputW_ = 0, outputH_ = 0;
    bool fullScreen_ = false;
    int fullScreenW_ = 0, fullScreenH_ = 0;
    uint32_t wakeEvent_ = 0;
    bool initialised_ = false;
    // Mouse: acquired (relative mode), wheel movement gathered from events since the last read.
    bool mouseAcquired_ = false;
    int32_t wheelPending_ = 0;
    // Sound output
    uint32_t audioDevice_ = 0;
    std::shared_ptr<Mixer> mixer_;
};

// Maps an SDL key code to a Windows virtual-key code, 0 when it has none.
int VirtualKeyFromSdl(int sdlKey);

}  // namespace host
