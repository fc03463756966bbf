// The dialog records of the in-game interface and their ids.
#pragma once
#include <cstdint>

struct CDialogBox {
    int32_t v[18];
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    int16_t view;
    char text[128];
    int8_t mode;
    int32_t scrollGrab;
};

constexpr int DIALOG_COUNT = 61;
constexpr int DLG_GUIDE_MAP = 9;
constexpr int DLG_SKILL = 26;
constexpr int DLG_GAUGE_PANEL = 29;
constexpr int DLG_ICON_PANEL = 30;
constexpr int DLG_CRUSADE_ROLE = 33;
constexpr int DLG_SLATE_COMBINE = 40;
