/*
 * Synthesizes the demo's sound effects and music as 16-bit samples and writes them out as WAV
 * files. Recipe functions layer tones, noise, plucks, voices and bells into a Synth, whose Finish
 * scales the mix to a chosen peak. DemoSound picks an effect recipe by table letter and number,
 * and DemoMusic picks a Piece by file name and plays its chords, bass and tune. The apparent
 * randomness comes from hashing seeds with counters, so each sound's variation is tied to its
 * number or its piece's seed. WriteDemoSounds runs through both sets and stops at the first file
 * that fails.
 */
#include "demo_sounds.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include "core/loading_table.h"
#include "mix_bits.h"
#include "wav_writer.h"

namespace tools {
namespace {

constexpr double kPi = 3.14159265358979323846;
// The same constant goes into the WAV header in WriteDemoSounds. If the two differed, everything
// would play at the wrong pitch and length.
constexpr double kRate = kDemoSoundRate;

enum class Wave { Sine, Triangle, Square, Saw };

uint32_t Mix(uint32_t x) { return MixBits(x); }

// A mono float track that sounds are added into, then scaled to a fixed peak.
class Synth {
public:
    // The extra sample keeps the track from being empty, even at zero seconds. Sounds that run
    // past the end are cut off there by the loops below, so the length given here is final.
    explicit Synth(double seconds) : s_(static_cast<size_t>(seconds * kRate) + 1, 0.0f) {}

    // A tone gliding from f0 to f1 (exponentially), with an attack and an exponential decay
    // (per second; 0 holds the level), faded out over its last 15 ms.
    void Tone(double t0, double dur, double f0, double f1, Wave w, double amp, double attack = 0.005,
              double decay = 0, double vibrato = 0) {
        // Phase is added up sample by sample instead of being computed as frequency times time, so
        // the wave stays continuous while the pitch glides or wavers.
        double phase = 0;
        const size_t a = Index(t0), n = static_cast<size_t>(dur * kRate);
        for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
            const double t = i / kRate, k = dur > 0 ? t / dur : 0;
            // The glide covers equal musical intervals in equal times: from 1800 to 300 Hz it
            // stands near 735 Hz halfway, not 1050. Both frequencies must be above zero.
            double f = f0 * std::pow(f1 / f0, k);
            // Vibrato is a fraction of the frequency, swung 5.5 times a second; 0.02 moves the
            // pitch 2% up and down.
            if (vibrato > 0) f *= 1 + vibrato * std::sin(2 * kPi * 5.5 * t);
            phase += f / kRate;
            // Keeps the phase from 0 up to 1, the range that the triangle, square and saw formulas
            // below rely on.
            phase -= std::floor(phase);
            double v;
            switch (w) {
                case Wave::Sine: v = std::sin(2 * kPi * phase); break;
                case Wave::Triangle: v = 4 * std::fabs(phase - 0.5) - 1; break;
                case Wave::Square: v = phase < 0.5 ? 0.7 : -0.7; break;
                default: v = 2 * phase - 1; break;
            }
            s_[a + i] += static_cast<float>(v * amp * Envelope(t, dur, attack, decay));
        }
    }
    // Noise through a low-pass that moves from lp0 to lp1 Hz and a fixed high-pass.
    void Noise(double t0, double dur, double amp, double lp0, double lp1, double hp, double attack, double decay,
               uint32_t seed) {
        const size_t a = Index(t0), n = static_cast<size_t>(dur * kRate);
        double low = 0, high = 0;
        for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
            const double t = i / kRate, k = dur > 0 ? t / dur : 0;
            // The low 16 bits of the hash become a value from -1 to just under 1. Multiplying the
            // seed sets neighbouring seeds far apart; with a plain seed + i, seeds 5 and 6 would
            // give the same noise shifted by one sample. The unsigned wrap-around is harmless.
            const double x = (Mix(seed * 2654435761u + static_cast<uint32_t>(i)) & 0xFFFF) / 32768.0 - 1;
            const double cut = lp0 * std::pow(lp1 / lp0, k);
            // One-pole low-pass. Its coefficient is worked out again for each sample because the
            // cutoff moves; a higher cutoff lets low follow the noise more closely.
            low += (1 - std::exp(-2 * kPi * cut / kRate)) * (x - low);
            // A second one-pole filter tracks the slow part of low. Subtracting it in the next
            // line leaves what lies above hp, so the two filters together pass a band.
            high += (1 - std::exp(-2 * kPi * hp / kRate)) * (low - high);
            s_[a + i] += static_cast<float>((low - high) * amp * 2.5 * Envelope(t, dur, attack, decay));
        }
    }
    // A plucked string (a delay line that loses its highs).
    void Pluck(double t0, double freq, double dur, double amp, uint32_t seed) {
        // The line holds one period in whole samples, so the pitch is only approximately freq. The
        // minimum of 2 keeps p and q apart at very high frequencies.
        const int period = std::max(2, static_cast<int>(kRate / freq));
        std::vector<double> line(period);
        for (int i = 0; i < period; ++i) line[i] = (Mix(seed + i) & 0xFFFF) / 32768.0 - 1;
        const size_t a = Index(t0), n = static_cast<size_t>(dur * kRate);
        for (size_t i = 0; i < n && a + i < s_.size(); ++i) {
            const size_t p = i % period, q = (i + 1) % period;
            const double v = line[p];
            // Averaging two neighbours smooths the line on each pass, which takes the highs away
            // first. The weights add up to 0.994 instead of 1, so the lows die away as well; that
            // is why the Envelope call below needs no decay of its own.
            line[p] = 0.497 * (line[p] + line[q]);
            s_[a + i] += static_cast<float>(v * amp * Envelope(i / kRate, dur, 0.001, 0));
        }
    }
    // A voice: a buzzing tone through two resonances, for cries and growls.
    void Voice(double t0, double dur, double f0, double f1, double amp, double formant1, double formant2,
               double rough, uint32_t seed) {
        // The raw buzz is built on a track of its own, because the resonances must filter only
        // this voice and not what is already mixed into s_.
        Synth buzz(dur + 0.01);
        buzz.Tone(0, dur, f0, f1, Wave::Saw, 1.0, 0.02, 0, 0.02);
        if (rough > 0) buzz.Noise(0, dur, rough, 3000, 1500, 100, 0.01, 0, seed);
        std::vector<float> out(buzz.s_.size(), 0.0f);
        // Both resonances filter the same buzz and their outputs are added, so they work side by
        // side and not one after the other. The filter memory starts at zero for each.
        for (double fc : {formant1, formant2}) {
            // A band-pass of the usual biquad form.
            const double w = 2 * kPi * fc / kRate, q = 4.0, alpha = std::sin(w) / (2 * q);
            const double b0 = alpha, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * std::cos(w), a2 = 1 - alpha;
            double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
            for (size_t i = 0; i < buzz.s_.size(); ++i) {
                const double x = buzz.s_[i];
                // The b1 term of this band-pass is zero, so x1 does not appear here; it is still
                // kept because it becomes x2 for the next sample.
                const double y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0;
                x2 = x1;
                x1 = x;
                y2 = y1;
                y1 = y;
                out[i] += static_cast<float>(y);
            }
        }
        // The buzz is 10 ms longer than dur. Envelope returns zero beyond dur, so the surplus adds
        // nothing to the track.
        const size_t a = Index(t0);
        for (size_t i = 0; i < out.size() && a + i < s_.size(); ++i)
            s_[a + i] += static_cast<float>(out[i] * amp * 3 * Envelope(i / kRate, dur, 0.02, 0));
    }
    // A struck metal or bell: inharmonic partials that ring out.
    void Bell(double t0, double freq, double dur, double amp, double decay) {
        const double partials[4][2] = {{1.0, 1.0}, {2.76, 0.5}, {5.4, 0.25}, {8.93, 0.12}};
        // The higher the partial, the faster it fades: with decay 9 the lowest loses level at 12
        // per second and the highest at about 36. The strike begins bright and ends as a nearly
        // pure tone.
        for (const auto& p : partials) Tone(t0, dur, freq * p[0], freq * p[0], Wave::Sine, amp * p[1], 0.001, decay * (1 + p[0] / 3));
    }

    // Scales the loudest sample to peak, a fraction of full scale that must not exceed 1 or the
    // 16-bit values would overflow. Because of this scaling, the amp values within one Synth
    // matter only relative to each other.
    std::vector<int16_t> Finish(double peak) const {
        float top = 0;
        for (float v : s_) top = std::max(top, std::fabs(v));
        std::vector<int16_t> out(s_.size());
        // A silent track has no peak to divide by; scale 0 turns it into plain zeros.
        const double scale = top > 0 ? peak * 32767 / top : 0;
        for (size_t i = 0; i < s_.size(); ++i) out[i] = static_cast<int16_t>(std::lround(s_[i] * scale));
        return out;
    }

private:
    // Negative times are moved to the start, since converting a negative double to size_t is
    // undefined.
    static size_t Index(double t) { return static_cast<size_t>(std::max(0.0, t) * kRate); }
    // Level of a sound t seconds after its start, as a product of attack, decay and closing fade.
    // Decay runs from t = 0 and not from the end of the attack, so a slow attack with a strong
    // decay never reaches full level.
    static double Envelope(double t, double dur, double attack, double decay) {
        double e = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        if (decay > 0) e *= std::exp(-decay * t);
        const double tail = dur - t;
        // The linear fade ends each sound at zero and so avoids a click. For t beyond dur the tail
        // is negative and the clamp gives silence instead of an inverted signal.
        if (tail < 0.015) e *= std::max(0.0, tail / 0.015);
        return e;
    }
    std::vector<float> s_;
};

// Sound levels: effects peak at half of full scale, interface clicks and loops lower.
constexpr double kPeak = 0.5;

// The first noise brightens and swells over 45% of the length, and the second darkens from one
// fifth in, which gives a rise and a passing. Pitch scales the moving cutoffs: 0.9 starts the
// first at 540 Hz.
std::vector<int16_t> Swing(double pitch, double len, uint32_t seed) {
    Synth s(len);
    s.Noise(0, len, 1.0, 600 * pitch, 3500 * pitch, 300, len * 0.45, 0, seed);
    s.Noise(len * 0.2, len * 0.8, 0.8, 3000 * pitch, 900 * pitch, 400, 0.01, 6, seed + 1);
    return s.Finish(kPeak * 0.8);
}

std::vector<int16_t> Clang(double freq, uint32_t seed) {
    Synth s(0.45);
    s.Noise(0, 0.03, 1.2, 6000, 3000, 800, 0.001, 60, seed);
    s.Bell(0, freq, 0.45, 0.6, 9);
    return s.Finish(kPeak);
}

std::vector<int16_t> Thump(double freq, double len, double grit, uint32_t seed) {
    Synth s(len);
    // The decay comes to 1.8 / len, so the tone has fallen to about 17% at its end whatever the
    // length.
    s.Tone(0, len, freq * 2, freq, Wave::Sine, 1.0, 0.002, 12 / len * 0.15);
    s.Noise(0, len * 0.6, grit, 1800, 400, 60, 0.001, 30, seed);
    return s.Finish(kPeak);
}

// Weight makes the step longer, lower and louder together. At 2.0 the track lasts 0.32 s, the tone
// drops from 60 to 30 Hz and the peak is 0.525; at 1.0 the peak is 0.375. It divides the
// frequencies, so it must be above zero.
std::vector<int16_t> Step(double weight, uint32_t seed) {
    Synth s(0.12 + 0.1 * weight);
    s.Noise(0, 0.09, 1.0, 900 / weight, 300 / weight, 80, 0.002, 40, seed);
    s.Tone(0, 0.08 + 0.1 * weight, 120 / weight, 60 / weight, Wave::Sine, 0.5 * weight, 0.002, 30);
    return s.Finish(kPeak * (0.45 + 0.3 * weight));
}

std::vector<int16_t> Cry(double f0, double f1, double len, double formant, double rough, uint32_t seed) {
    Synth s(len);
    s.Voice(0, len, f0, f1, 1.0, formant, formant * 1.9, rough, seed);
    return s.Finish(kPeak);
}

std::vector<int16_t> Chime(std::initializer_list<double> notes, double gap, double ring, Wave w, double peak) {
    // One gap per note plus a full ring leaves room for the last note, which starts a gap earlier
    // and so ends a gap before the track does. When ring is longer than gap, the notes overlap.
    Synth s(gap * notes.size() + ring);
    double t = 0;
    for (double f : notes) {
        s.Tone(t, ring, f, f, w, 0.6, 0.003, 5);
        s.Tone(t, ring, f * 2, f * 2, Wave::Sine, 0.15, 0.003, 8);
        t += gap;
    }
    return s.Finish(peak);
}

// Decays are divided by the length, so a short burst and a long blast die away to the same level:
// about 3% for the noise and 2% for the rumble.
std::vector<int16_t> Explosion(double len, double low, uint32_t seed) {
    Synth s(len);
    s.Noise(0, len, 1.0, 3000, 200, 30, 0.003, 3.5 / len, seed);
    s.Tone(0, len, low * 2, low * 0.6, Wave::Sine, 0.8, 0.003, 4 / len);
    return s.Finish(kPeak * 1.2);
}

std::vector<int16_t> Magic(double f0, double f1, double len, uint32_t seed) {
    Synth s(len);
    // Four gliding layers at 1, 1.5, 2 and 2.5 times the pitch, each softer than the one before.
    // They enter 20 ms apart and are shortened to match, so they end together; len must therefore
    // be longer than 0.06 s.
    for (int i = 0; i < 4; ++i) s.Tone(0.02 * i, len - 0.02 * i, f0 * (1 + i * 0.5), f1 * (1 + i * 0.5), Wave::Sine, 0.4 / (i + 1), 0.04, 2.5 / len, 0.01);
    for (int i = 0; i < 10; ++i) {
        // Sparkles start within the first 80% of the sound, so that each 0.08 s tone fits in
        // before the end at the lengths used here. They start between 2500 and 4999 Hz and all
        // head for 3500, so some rise and others fall.
        const double t = (Mix(seed + i) % 1000) / 1000.0 * len * 0.8;
        s.Tone(t, 0.08, 2500 + (Mix(seed * 7 + i) % 2500), 3500, Wave::Sine, 0.12, 0.002, 30);
    }
    s.Noise(0, len, 0.25, 6000, 2000, 1500, len * 0.3, 3 / len, seed);
    return s.Finish(kPeak);
}

std::vector<int16_t> Zap(double f0, double len, uint32_t seed) {
    Synth s(len);
    s.Tone(0, len, f0, f0 / 6, Wave::Square, 0.6, 0.001, 4 / len);
    s.Noise(0, len, 0.5, 8000, 3000, 1000, 0.001, 6 / len, seed);
    return s.Finish(kPeak);
}

std::vector<int16_t> Horn(std::initializer_list<double> notes, double note) {
    Synth s(note * notes.size() + 0.3);
    double t = 0;
    for (double f : notes) {
        // Each note lasts 0.2 s into the next, which joins them smoothly; the 0.3 s added to the
        // track holds the last one's overlap. The roughness is 0, so Voice does not use the seed.
        s.Voice(t, note + 0.2, f, f, 0.8, 900, 1800, 0, 3);
        s.Tone(t, note + 0.2, f, f, Wave::Triangle, 0.3, 0.05, 0, 0.006);
        t += note;
    }
    return s.Finish(kPeak);
}

std::vector<int16_t> Rain(uint32_t seed) {
    Synth s(3.0);
    s.Noise(0, 3.0, 0.6, 2500, 2500, 400, 0, 0, seed);
    for (int i = 0; i < 70; ++i) {
        // Drops start at 2.899 s at the latest, so even the last 0.03 s drop ends inside the
        // track.
        const double t = (Mix(seed + i) % 2900) / 1000.0;
        s.Noise(t, 0.03, 0.5, 5000, 5000, 1500, 0.001, 80, seed + 100 + i);
    }
    return s.Finish(kPeak * 0.5);
}

std::vector<int16_t> Munch(uint32_t seed) {
    Synth s(0.5);
    for (int i = 0; i < 3; ++i) s.Noise(i * 0.15, 0.1, 1.0, 2200, 900, 200, 0.005, 25, seed + i);
    return s.Finish(kPeak * 0.7);
}

// The number also serves as the noise seed in most cases, so two sounds with the same recipe still
// differ in grain. Numbers without a case sound as a plain footstep.
std::vector<int16_t> CharacterSound(int n) {
    switch (n) {
        case 1: return Swing(1.3, 0.22, n);                 // light blade swing
        case 2: return Swing(0.9, 0.3, n);                  // heavy swing
        case 3: {                                           // bow string
            Synth s(0.4);
            s.Pluck(0, 110, 0.4, 1.0, 3);
            s.Noise(0, 0.05, 0.4, 4000, 2000, 500, 0.001, 50, 4);
            return s.Finish(kPeak);
        }
        case 4: return Thump(90, 0.18, 0.6, n);             // arrow strikes
        case 5: return Clang(620, n);                       // blade on armour
        case 6: return Thump(70, 0.2, 0.9, n);              // blow on flesh
        case 7: return Thump(55, 0.28, 1.2, n);             // heavy blow
        case 8: return Step(1.0, n);                        // footstep
        case 9: return Step(0.8, n);                        // soft step
        case 10: return Step(2.0, n);                       // heavy creature's step
        case 11: {                                          // a slither
            Synth s(0.3);
            s.Noise(0, 0.3, 1.0, 1500, 3000, 800, 0.08, 0, n);
            return s.Finish(kPeak * 0.6);
        }
        case 12: return Cry(150, 110, 0.28, 600, 0.15, n);  // man hurt
        case 13: return Cry(290, 220, 0.26, 850, 0.1, n);   // woman hurt
        case 14: return Cry(170, 80, 0.8, 550, 0.2, n);     // man dies
        case 15: return Cry(330, 150, 0.8, 800, 0.15, n);   // woman or creature dies
        case 16: return Magic(300, 900, 0.6, n);            // casting
        case 17: return Swing(1.1, 0.25, n);
        case 18: return Swing(0.7, 0.32, n);                // blunt weapon swing
        case 19: return Munch(n);                           // man eats
        case 20: return Munch(n + 9);                       // woman eats
        // Munch uses three seeds in a row. The offset makes them 29 to 31, clear of the 19 to 21
        // used by the case above.
        case 21: return Horn({196, 262, 330, 392}, 0.35);   // war horn
        case 22: {                                          // war drums
            Synth s(1.6);
            for (int i = 0; i < 6; ++i) {
                // Every third beat is louder, here those at 0.5 s and 1.25 s.
                s.Tone(i * 0.25, 0.3, 120, 55, Wave::Sine, i % 3 == 2 ? 1.0 : 0.7, 0.002, 10);
                s.Noise(i * 0.25, 0.08, 0.4, 1200, 400, 60, 0.001, 40, 30 + i);
            }
            return s.Finish(kPeak);
        }
        case 23: return Cry(180, 240, 0.35, 650, 0.2, n);   // man's battle shout
        case 24: return Cry(320, 420, 0.32, 900, 0.15, n);  // woman's battle shout
        default: return Step(1.0, n);
    }
}

// Monster sounds come in fours per creature (walk, attack, hurt, dying); each creature has its
// own pitch and roughness.
std::vector<int16_t> MonsterSound(int n) {
    // Numbers start at 1, hence the subtraction: 7 gives block 1 and role 2, the second creature
    // being hurt.
    const int block = (n - 1) / 4, role = (n - 1) % 4;
    // The hash depends on the block alone, so a creature's four sounds share one voice. The single
    // sounds differ through n, which is passed on as the noise seed.
    const uint32_t h = Mix(static_cast<uint32_t>(block) * 977u + 13u);
    const double pitch = 55 + (h % 260);             // Hz of the creature's voice
    // The shifts take other bits than the pitch's remainder mostly depends on, so a deep voice
    // does not always bring the same formant. The ranges are 55 to 314 Hz for pitch, 350 to 1249
    // Hz for formant and 0 to 0.99 for roughness.
    const double formant = 350 + ((h >> 9) % 900);
    const double rough = ((h >> 20) % 100) / 100.0;
    switch (role) {
        case 0: return Step(0.7 + (h >> 12) % 5 * 0.3, static_cast<uint32_t>(n));
        case 1: return Cry(pitch * 1.1, pitch * 0.8, 0.35, formant, 0.3 + rough, static_cast<uint32_t>(n));
        case 2: return Cry(pitch * 1.6, pitch * 1.2, 0.22, formant * 1.3, 0.2 + rough * 0.5, static_cast<uint32_t>(n));
        default: return Cry(pitch * 1.2, pitch * 0.45, 0.9, formant, 0.3 + rough, static_cast<uint32_t>(n));
    }
}

std::vector<int16_t> EffectSound(int n) {
    switch (n) {
        case 1: return Explosion(0.5, 90, n);                            // a spell strikes
        case 2: return Explosion(1.1, 50, n);                            // a great blast
        case 3: return Zap(1800, 0.3, n);                                // sparks
        case 4: return Explosion(0.7, 70, n);                            // a blast
        case 5: return Magic(400, 1200, 0.9, n);                         // a spell over an area
        case 6: return Magic(600, 300, 0.6, n);
        case 7: return Cry(90, 40, 1.4, 500, 0.8, n);                    // a great beast dies
        case 8: return Zap(900, 0.4, n);
        case 9: return Chime({1568, 2093}, 0.08, 0.4, Wave::Sine, kPeak * 0.5);  // a glow
        case 10: {                                                       // something breaks
            Synth s(0.35);
            s.Noise(0, 0.35, 1.0, 7000, 2000, 1200, 0.001, 14, n);
            s.Tone(0, 0.1, 900, 300, Wave::Square, 0.3, 0.001, 30);
            return s.Finish(kPeak);
        }
        case 11: return Chime({1320, 990}, 0.05, 0.18, Wave::Triangle, kPeak * 0.6);  // an item falls
        case 12: return Thump(60, 0.5, 1.0, n);                          // the ground shakes
        case 14: {                                                       // a click of the interface
            Synth s(0.05);
            s.Tone(0, 0.04, 2200, 1400, Wave::Sine, 1.0, 0.0005, 90);
            return s.Finish(kPeak * 0.45);
        }
        case 17: return Chime({523, 659, 784, 1047}, 0.12, 0.5, Wave::Triangle, kPeak);   // a task is done
        case 20: return Chime({988, 1319}, 0.07, 0.25, Wave::Triangle, kPeak * 0.6);      // an item got
        case 21: return Chime({392, 523, 659, 784, 1047}, 0.1, 0.6, Wave::Triangle, kPeak);  // level up
        case 23: return Horn({147, 196, 247, 294}, 0.45);                // the war begins
        case 24: return Horn({262, 330, 392, 523}, 0.3);                 // a victory
        case 25: {                                                       // a war notice bell
            Synth s(1.6);
            s.Bell(0, 440, 1.6, 0.7, 2);
            // The second stroke falls while the first still rings, and its shorter length lets
            // both end with the track at 1.6 s.
            s.Bell(0.5, 440, 1.1, 0.6, 2);
            return s.Finish(kPeak);
        }
        case 27: {                                                       // an alarm
            Synth s(1.2);
            // Alternates 830 and 620 Hz, with 20 ms of silence between the notes.
            for (int i = 0; i < 6; ++i) s.Tone(i * 0.2, 0.18, i % 2 ? 620 : 830, i % 2 ? 620 : 830, Wave::Square, 0.5, 0.005);
            return s.Finish(kPeak * 0.7);
        }
        case 28: return Clang(380, n);                                   // putting on equipment
        case 29: return Clang(520, n);
        case 30: return Chime({660, 880, 1320}, 0.08, 0.4, Wave::Sine, kPeak * 0.7);  // ability ready
        case 31: {                                                       // night falls: an owl
            Synth s(1.2);
            s.Tone(0, 0.35, 400, 360, Wave::Sine, 0.8, 0.05, 0, 0.01);
            s.Tone(0.5, 0.6, 390, 330, Wave::Sine, 0.8, 0.05, 0, 0.01);
            return s.Finish(kPeak * 0.6);
        }
        case 32: {                                                       // day breaks: birds
            Synth s(1.0);
            for (int i = 0; i < 5; ++i) s.Tone(i * 0.17, 0.1, 2600 + 300 * (i % 2), 3800, Wave::Sine, 0.6, 0.005, 10);
            return s.Finish(kPeak * 0.6);
        }
        case 34: return Magic(500, 1500, 0.7, n);                        // an ability starts
        case 35: return Magic(900, 300, 0.6, n);                         // an ability ends
        case 38: return Rain(38);                                        // rain, looped
        case 40: return Zap(2400, 0.6, n);                               // lightning
        case 42: return Magic(200, 150, 0.8, n);
        case 43: return Swing(1.5, 0.35, n);                             // a special blow
        case 45: return Explosion(0.8, 110, n);
        case 46: {                                                       // falling fire
            Synth s(1.2);
            s.Noise(0, 0.7, 0.7, 800, 4000, 200, 0.3, 0, n);
            // The burst starts just where the rising noise above ends, at 0.7 s, together with a
            // falling low tone.
            s.Noise(0.7, 0.5, 1.0, 3000, 300, 30, 0.002, 6, n + 1);
            s.Tone(0.7, 0.5, 100, 40, Wave::Sine, 0.9, 0.002, 6);
            return s.Finish(kPeak * 1.2);
        }
        case 47: return Magic(250, 700, 0.8, n);                         // healing light
        case 52: return Magic(700, 1400, 0.5, n);
        case 53: return Chime({784, 988, 1175, 1568}, 0.09, 0.7, Wave::Sine, kPeak);
        // Numbers without a case still get a sound of their own: odd ones a Magic glide and even
        // ones a short burst, tuned by the number. 13 glides from 493 to 869 Hz; 16 is an
        // Explosion with low at 96.
        default: return n % 2 ? Magic(350 + n * 11, 700 + n * 13, 0.5, n) : Explosion(0.4, 80 + n, n);
    }
}

// ---- Music: a short loop of chords, bass and a tune over them ----

struct Piece {
    const char* file;
    double bpm;
    int beatsPerBar;
    // Each chord needs at least one tone, with its root first, because the bass is built on
    // chord[0]. Tones may be negative but not below -12, since the tune raises them an octave and
    // then takes a remainder by 12.
    std::vector<std::vector<int>> chords;  // semitones from the key's root, one chord per bar
    double root;                           // Hz of the key's root
    // Must be in ascending order within 0 to 11 and not empty: Play searches it with lower_bound
    // and falls back on its first note.
    std::vector<int> scale;                // the tune's notes, semitones from the root
    Wave lead;
    bool drums;
    // When set, the tune is played on Bell and lead is not used.
    bool bells;
    uint32_t seed;
};

// Twelve semitones double the frequency: from 220 Hz, 12 gives 440 and -5 gives about 165.
double Note(double root, int semitones) { return root * std::pow(2.0, semitones / 12.0); }

std::vector<int16_t> Play(const Piece& p) {
    const double beat = 60.0 / p.bpm;
    const int bars = static_cast<int>(p.chords.size());
    // Eight bars of four beats at 104 bpm make about 18.5 s. The track is exactly as long as its
    // bars, with no room for notes to ring on after them.
    const double length = bars * p.beatsPerBar * beat;
    Synth s(length);
    // Counts on through all the bars instead of starting again at each, so bars with the same
    // chord still get different notes.
    int tuneStep = 0;
    for (int bar = 0; bar < bars; ++bar) {
        const double t0 = bar * p.beatsPerBar * beat;
        const std::vector<int>& chord = p.chords[bar];
        // A soft pad of the chord and a bass on its root.
        for (int tone : chord) s.Tone(t0, p.beatsPerBar * beat, Note(p.root, tone), Note(p.root, tone), Wave::Triangle, 0.08, 0.25);
        for (int b = 0; b < p.beatsPerBar; ++b) {
            // The bass lies an octave below the chord's root and goes up a fifth on odd beats: the
            // chord {5, 9, 12} gives -7 and 0 in turn.
            const int bassTone = chord[0] - 12 + (b % 2 == 1 ? 7 : 0);
            s.Tone(t0 + b * beat, beat * 0.9, Note(p.root, bassTone), Note(p.root, bassTone), Wave::Sine, 0.25, 0.01, 3);
            if (p.drums) {
                if (b % 2 == 0) s.Tone(t0 + b * beat, 0.25, 110, 50, Wave::Sine, 0.3, 0.002, 14);
                // A short hiss halfway between beats. Bars are 8 seeds apart, so the seeds stay
                // distinct for up to 8 beats a bar.
                s.Noise(t0 + (b + 0.5) * beat, 0.06, 0.08, 8000, 8000, 3000, 0.001, 50, p.seed + bar * 8 + b);
            }
        }
        // The tune: steps through the scale near the chord's tones, two notes a beat at most.
        double t = t0;
        // The 0.01 s margin stops rounding in the summed t from starting one more tiny note at the
        // bar line.
        while (t < t0 + p.beatsPerBar * beat - 0.01) {
            const uint32_t h = Mix(p.seed + static_cast<uint32_t>(tuneStep++));
            // One value in four gives a whole beat, one gives two beats and the other two give
            // half a beat.
            const double len = beat * ((h % 4) == 0 ? 1.0 : (h % 4) == 1 ? 2.0 : 0.5);
            const bool rest = (h >> 4) % 7 == 0;
            if (!rest) {
                int tone = chord[(h >> 8) % chord.size()] + 12;
                if ((h >> 12) % 3 == 0) {
                    // A passing note of the scale.
                    auto it = std::lower_bound(p.scale.begin(), p.scale.end(), tone % 12);
                    // Moves the tone up to the nearest scale note in its octave; a tone already on
                    // the scale stays as it is. In the minor piece 11 lies above the last scale
                    // note, 10, so it wraps to the next octave's root, 12.
                    tone = (tone / 12) * 12 + (it == p.scale.end() ? p.scale[0] + 12 : *it);
                }
                const double f = Note(p.root, tone);
                // Cuts the note at the bar line so that it does not sound over the next chord. t
                // itself may run past the line, as the next bar sets it anew.
                const double dur = std::min(len, t0 + p.beatsPerBar * beat - t);
                // Bells ring half as long again and may cross the bar line, but are held to the
                // end of the piece so that their closing fade still fits in.
                if (p.bells) s.Bell(t, f, dur * 1.5 > length - t ? length - t : dur * 1.5, 0.25, 2.5);
                else s.Tone(t, dur, f, f, p.lead, 0.22, 0.02, 0.8, 0.004);
            }
            t += len;
        }
    }
    return s.Finish(0.4);
}

// The file string is both the path below the root and the key DemoMusic looks for. A new entry
// here is listed and written without further changes.
const std::vector<Piece>& Pieces() {
    static const std::vector<Piece> pieces = {
        // The town: bright and quick, with a drum.
        {"music\\torvale.wav", 104, 4,
         {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}},
         261.63, {0, 2, 4, 5, 7, 9, 11}, Wave::Triangle, true, false, 7},
        // Fields and woods: slower, in a minor mode, a flute over a pad.
        {"music\\MainTm.wav", 80, 4,
         {{0, 3, 7}, {-2, 2, 5}, {-4, 0, 3}, {-5, -1, 2}, {0, 3, 7}, {5, 8, 12}, {-4, 0, 3}, {-5, -1, 2}},
         220.0, {0, 2, 3, 5, 7, 8, 10}, Wave::Sine, false, false, 19},
        // Snow: slow bells in three.
        {"music\\Carol.wav", 76, 3,
         {{0, 4, 7}, {5, 9, 12}, {0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}},
         196.0, {0, 2, 4, 5, 7, 9, 11}, Wave::Sine, false, true, 31},
    };
    return pieces;
}

std::string Samples(const std::vector<int16_t>& v) { return Samples16(v, 1); }

}  // namespace

// Numbers run from 1 to the table's count; anything else, including an unknown table letter, gives
// an empty vector. The check also keeps MonsterSound from dividing up a number below 1.
std::vector<int16_t> DemoSound(char table, int number) {
    if (table == 'C' && number >= 1 && number <= LOADING_CHARACTER_SOUNDS) return CharacterSound(number);
    if (table == 'M' && number >= 1 && number <= LOADING_MONSTER_SOUNDS) return MonsterSound(number);
    if (table == 'E' && number >= 1 && number <= LOADING_EFFECT_SOUNDS) return EffectSound(number);
    return {};
}

const std::vector<std::string>& DemoMusicFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        for (const Piece& p : Pieces()) out.push_back(p.file);
        return out;
    }();
    return files;
}

// The name must match a Piece exactly, separator and letter case included; otherwise the result is
// empty. The piece is synthesized anew on each call, so callers that need it again should keep the
// samples.
std::vector<int16_t> DemoMusic(const std::string& file) {
    for (const Piece& p : Pieces())
        if (file == p.file) return Play(p);
    return {};
}

// Returns false at the first file that cannot be written and names it in error, which may be null.
// Files written before that stay in place.
bool WriteDemoSounds(const std::string& root, const LoginConfigRecord&, std::string* error) {
    std::error_code ec;
    // Directories that already exist are no error here, so the step can be repeated over an
    // earlier data set.
    std::filesystem::create_directories(root + "/sounds", ec);
    std::filesystem::create_directories(root + "/music", ec);
    WavSpec format;
    format.channels = 1;
    format.sampleRate = kDemoSoundRate;
    const struct {
        char table;
        int count;
    } tables[] = {{'C', LOADING_CHARACTER_SOUNDS}, {'M', LOADING_MONSTER_SOUNDS}, {'E', LOADING_EFFECT_SOUNDS}};
    // The letters must be those DemoSound knows, since they choose the recipe as well as the file
    // name: C with 1 becomes sounds/C1.wav.
    for (const auto& t : tables) {
        for (int n = 1; n <= t.count; ++n) {
            const std::string file = std::string("sounds/") + t.table + std::to_string(n) + ".wav";
            if (!WriteWav(root + "/" + file, format, Samples(DemoSound(t.table, n)))) {
                if (error) *error = "cannot write " + file;
                return false;
            }
        }
    }
    for (const std::string& file : DemoMusicFiles()) {
        if (!WriteWav(root + "/" + file, format, Samples(DemoMusic(file)))) {
            if (error) *error = "cannot write " + file;
            return false;
        }
    }
    return true;
}

}  // namespace tools
