// One of the 600 rain drops or snow flakes of the weather.
#pragma once
#include <cstdint>

struct CWeatherParticle {
    int16_t x;
    int16_t y;
    int16_t bx;
    int16_t by;
    int8_t step;
};

constexpr int MAX_WEATHER_PARTICLES = 600;
