// Weather: rain and snow particles falling through the view, the rain loop and settled snow.
#include "core/game.h"
#include "host/random.h"
#include "platform/sound_buffer.h"
#include "platform/sprite.h"
#include "world/map_data.h"

namespace {

// Runs the particles of rain and snow. SetWeather picks the type and resets the particles,
// StepWeather moves them in steps at least 30 ms apart, and DrawWeather draws them where the last
// step left them. The frame counter of a particle drives its whole life: negative while it waits,
// then falling, then landing, then a new random start. Positions are world pixels, while settled
// snow is kept in screen pixels in a ring of its own.
constexpr int RAIN_LOOP_SOUND = 38;
constexpr int WEATHER_SPRITE = 11;
constexpr uint32_t WEATHER_STEP_MS = 30;
constexpr int RAINDROP_FRAME = 16;
constexpr int SNOWFLAKE_FRAME = 39;

// Gives 0 to n - 1; n must be above zero.
int R(int n) { return host::rand() % n; }

bool IsRain(int type) { return type >= 1 && type <= 3; }
bool IsSnow(int type) { return type >= 4 && type <= 6; }

// Particles in use: light, medium and heavy rain or snow.
int ParticlesInUse(int type) {
    // The counts must not exceed the 600 entries of weatherParticles. Type 0, set when the weather
    // ends, gives 0, which stops both moving and drawing of particles.
    switch (type) {
    case 1: case 4: return 120;
    case 2: case 5: return 300;
    case 3: case 6: return 600;
    default: return 0;
    }
}

}  // namespace

void CGame::SetWeather(int on, int type) {
    const bool soundOn = soundEnabled == 1 && soundAvailable;
    CSoundBuffer* rainLoop = effectSounds[RAIN_LOOP_SOUND];
    if (on != 1) {
        weatherActive = 0;
        weatherType = 0;
        if (soundOn && rainLoop) rainLoop->Stop();
        return;
    }
    weatherActive = 1;
    weatherType = type;
    if (soundOn && IsRain(type) && rainLoop) rainLoop->Play(1, 0, 0);
    for (CWeatherParticle& p : weatherParticles) {
        // Not 0, because a raindrop at x 0 is not drawn.
        p.x = 1;
        p.y = 1;
        p.baseX = 1;
        // A start between 0 and -39 spreads the first drops over about 40 steps instead of
        // releasing them together.
        p.frame = static_cast<int8_t>(-R(40));
    }
    if (IsSnow(type) && musicEnabled) PlayMapMusic();
}

void CGame::StepWeather() {
    // Timed on the frame's own time, as the drawing of the same frame is.
    const uint32_t now = gameFrameTime;
    if (now - weatherStepTime < WEATHER_STEP_MS) return;
    // A late call makes one step only; missed steps are not made up.
    weatherStepTime = now;
    const int count = ParticlesInUse(weatherType);
    const int px = mapData ? mapData->pivotX * 32 : 0;
    const int py = mapData ? mapData->pivotY * 32 : 0;
    for (int i = 0; i < count; ++i) {
        CWeatherParticle& p = weatherParticles[i];
        ++p.frame;
        if (p.frame < 0) continue;
        if (IsRain(weatherType)) {
            if (p.frame < 20) {
                // The fall slows from 40 pixels at frame 0 to 21 at frame 19. Frames 20 to 24
                // match neither branch, so the drop stays where it landed while its last pictures
                // play.
                p.y = static_cast<int16_t>(p.y + 40 - p.frame);
                p.x = static_cast<int16_t>(p.x - 1);
            } else if (p.frame >= 25) {
                p.x = static_cast<int16_t>(px + 100 + R(940));
                // Starts reach 360 pixels above the pivot because a drop falls some 600 pixels
                // before it lands.
                p.y = static_cast<int16_t>(py - 360 + R(800));
                p.frame = static_cast<int8_t>(-R(10));
            }
        } else if (p.frame < 80) {
            // Flakes slow down with age: 8 pixels a step at frame 0, 7 at frame 10, none from
            // frame 71.
            p.y = static_cast<int16_t>(p.y + (80 - p.frame) / 10);
            if (p.y > viewY + 426) {
                // A landed flake is pinned 470 below the view top on each step, beyond the 460
                // that DrawWeather tests for. Taking the frame back nine times in ten makes it
                // fade about ten times slower, and baseX keeps the screen x of the landing.
                p.y = static_cast<int16_t>(viewY + 470);
                if (R(10) != 2) --p.frame;
                if (p.baseX == 0) p.baseX = static_cast<int16_t>(p.x - viewX);
            } else {
                p.x = static_cast<int16_t>(p.x + 1 - R(3));
            }
        } else {
            p.x = static_cast<int16_t>(px + 100 + R(940));
            p.y = static_cast<int16_t>(py + R(800));
            p.baseX = 0;
            p.frame = static_cast<int8_t>(-R(10));
        }
    }
}

void CGame::DrawWeather() {
    CSprite* sprite = effectSprites[WEATHER_SPRITE];
    if (!sprite) return;
    const uint32_t time = gameFrameTime;
    const int count = ParticlesInUse(weatherType);
    for (int i = 0; i < count; ++i) {
        const CWeatherParticle& p = weatherParticles[i];
        const int16_t sx = static_cast<int16_t>(p.x - viewX);
        const int16_t sy = static_cast<int16_t>(p.y - viewY);
        if (IsRain(weatherType)) {
            if (p.frame < 0 || p.frame > 24 || p.x == 0) continue;
            // Falling frames 0 to 19 show sprite frames 16 to 19; from 20 on the counter is the
            // sprite frame itself.
            const int frame = p.frame < 20 ? RAINDROP_FRAME + p.frame / 6 : p.frame;
            sprite->Blit_Additive100(sx, sy, frame, time);
            continue;
        }
        if (p.frame < 0 || p.frame > 79) continue;
        // Eight groups of three pictures, one per ten frames: frame 25 gives 45, and the flicker
        // below picks 45, 46 or 47.
        const int frame = SNOWFLAKE_FRAME + 3 * (p.frame / 10);
        if (sy >= 460) {
            sprite->Blit_Additive100(p.baseX, 426, frame, time);
            continue;
        }
        const int flicker = frame + R(3);
        sprite->Blit_Additive100(sx, sy, flicker, time);
        // A flake drawn at exactly 425 leaves a copy in the ring, which overwrites its oldest
        // entries once it is full.
        if (snowSettling == 1 && sy == 425) {
            if (settledSnowCount < 0 || settledSnowCount >= SETTLED_SNOW_RING) settledSnowCount = 0;
            settledSnowX[settledSnowCount] = sx;
            settledSnowY[settledSnowCount] = 425 + R(5);
            settledSnowFrame[settledSnowCount] = flicker;
            if (++settledSnowCount >= SETTLED_SNOW_RING) settledSnowCount = 0;
        }
    }
    if (snowSettling != 1) return;
    for (int i = 0; i < SETTLED_SNOW_RING; ++i) {
        // Unused entries with y 0 are skipped.
        if (settledSnowY[i] > 10) sprite->Blit_Additive100(settledSnowX[i], settledSnowY[i], settledSnowFrame[i], time);
    }
}
