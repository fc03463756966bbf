// One of the 600 rain drops or snow flakes of the weather.
#pragma once
#include <cstdint>

struct CWeatherParticle {
    int16_t x;      // world pixels; a raindrop at x 0 is not drawn
    int16_t y;
    int16_t baseX;  // screen x at which a snowflake settled, 0 while it falls
    int8_t frame;   // negative: waiting to start
};

constexpr int WEATHER_PARTICLES = 600;
constexpr int MAX_WEATHER_PARTICLES = WEATHER_PARTICLES;
constexpr int SETTLED_SNOW_RING = 1000;
