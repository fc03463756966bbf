// The game modes: one screen per mode.
#pragma once
#include <cstdint>

// Modes are signed: MODE_TERMINATED and MODE_QUIT lie below zero, so a mode stored in an unsigned
// byte would read -1 as 255 and match no constant.
constexpr int8_t MODE_TERMINATED = -2;
constexpr int8_t MODE_QUIT = -1;
constexpr int8_t MODE_MAIN_MENU = 0;
constexpr int8_t MODE_CONNECTING = 1;
constexpr int8_t MODE_LOADING = 2;
constexpr int8_t MODE_WAITING_RESPONSE = 3;
constexpr int8_t MODE_IN_GAME = 4;
constexpr int8_t MODE_CONNECTION_LOST = 5;
constexpr int8_t MODE_NOTICE = 6;
constexpr int8_t MODE_CREATE_ACCOUNT = 7;
constexpr int8_t MODE_LOGIN = 8;
constexpr int8_t MODE_CHARACTER_IN_USE = 9;
constexpr int8_t MODE_SELECT_CHARACTER = 10;
constexpr int8_t MODE_CREATE_CHARACTER = 11;
constexpr int8_t MODE_CONNECTED_WAITING = 12;
constexpr int8_t MODE_DELETE_CHARACTER = 13;
constexpr int8_t MODE_LOGIN_REPLY = 14;
constexpr int8_t MODE_CHANGE_PASSWORD = 15;
// The numbering has gaps: 16, 18 and 19 name no mode here, so do not index a packed table by mode.
constexpr int8_t MODE_VERSION_MISMATCH = 17;
constexpr int8_t MODE_SELECT_WORLD = 20;
