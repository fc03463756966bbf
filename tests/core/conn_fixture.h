// A game object on the headless host in a fresh temporary folder, with the clock held by hand.
// TODO(kit): move to the shared game fixture once tests/kit/game_fixture.h is on main.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include "core/game.h"
#include "host/backend.h"
#include "host/clock.h"
#include "host/messages.h"

class ConnGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::SelectBackend(host::BackendKind::Headless);
        host::ClearMessages();
        oldDir_ = std::filesystem::current_path();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("qv_conn_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        host::SetManualClock(true);
        host::SetClock(100000);
        game = new CGame();
        g_game = game;
        game->frameTime = host::timeGetTime();
    }

    void TearDown() override {
        delete game;
        g_game = nullptr;
        host::ClearMessages();
        host::SetManualClock(false);
        std::filesystem::current_path(oldDir_);
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path dir_;
    std::filesystem::path oldDir_;
    CGame* game = nullptr;
};
