// Shared set-up of the display and sprite tests: a temporary working folder with "sprites", the
// headless host with its main window, and a display device created on it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "host/backend_headless.h"
#include "host/display.h"
#include "host/messages.h"
#include "host/window.h"
#include "platform/ddraw.h"
#include "platform/sprite.h"
#include "sprite_pack_writer.h"

class GfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qvgfxXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        std::filesystem::create_directory("sprites");
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        host::SelectBackend(host::BackendKind::Headless);
        host::SetSurfacePitchPadding(0);
        window_ = host::CreateMainWindow("test", 0, 0, 800, 600);
        host::ClearMessages();
        dayNightMode = 0;
    }

    void TearDown() override {
        host::SetSurfacePitchPadding(0);
        host::RestoreDesktopMode();
        host::DestroyWindow(window_);
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    host::HeadlessBackend& Headless() { return *host::Headless(); }

    // A display created in the given mode (0 full screen, 1 borderless, 2 window).
    std::unique_ptr<DXC_ddraw> MakeDisplay(int mode = 2) {
        auto display = std::make_unique<DXC_ddraw>();
        display->displayMode = static_cast<uint8_t>(mode);
        display->fullScreen = mode == 0 ? 1 : 0;
        EXPECT_EQ(display->CreateDisplay(window_), 1);
        return display;
    }

    // Writes "sprites\<name>.pak".
    void WritePack(const std::string& name, const std::vector<tools::PackSprite>& sprites,
                   tools::PackLayout* layout = nullptr) {
        ASSERT_TRUE(tools::WriteSpritePack("sprites\\" + name + ".pak", sprites, layout));
    }

    // Sprite `index` of a written pack, constructed the way the loaders do it.
    std::unique_ptr<CSprite> OpenSprite(DXC_ddraw& display, const std::string& name, int index, int follows = 0) {
        FILE* f = std::fopen(("sprites/" + name + ".pak").c_str(), "rb");
        EXPECT_NE(f, nullptr);
        if (!f) return nullptr;
        auto sprite = std::unique_ptr<CSprite>(
            new CSprite(f, &display, name.c_str(), static_cast<int16_t>(index), static_cast<uint8_t>(follows)));
        std::fclose(f);
        return sprite;
    }

    uint16_t BackPixel(const DXC_ddraw& display, int x, int y) const {
        return display.backBufferPixels[static_cast<ptrdiff_t>(y) * display.pitchPixels + x];
    }

    std::string dir_;
    std::filesystem::path previous_;
    HWND window_ = nullptr;
};
