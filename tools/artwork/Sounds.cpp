/*
 * Computes three short sound effects sample by sample and stores them as wave files. Each public
 * function starts from a zeroed buffer of its length, fills it from formulas in the time t, and
 * hands it to writeWave, which fades the ends, clamps, and writes header and data. The two tonal
 * sounds accumulate their phase, while the crackle draws on a Noise with a fixed seed.
 */
#include "tools/artwork/Sounds.h"

#include "tools/artwork/Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

namespace kestrim::artwork {
namespace {

constexpr int rate = 22050;
constexpr double tau = 2 * std::numbers::pi;

// Wave files store the low byte first; splitting by shifts gives that order whatever the host's
// own is.
void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Samples in [-1, 1] as a RIFF wave file, with short fades so that no click starts or ends it.
bool writeWave(const std::string& path, std::vector<double> samples) {
    // 110 samples, about 5 ms, or half the sound if it is shorter, so that the two fades never
    // overlap.
    const std::size_t fade = std::min<std::size_t>(samples.size() / 2, rate / 200);
    for (std::size_t i = 0; i < fade; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(fade);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte start: 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk's header make 36.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    for (double s : samples)
        put16(out, static_cast<std::uint16_t>(
                       static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 30000))));
    return static_cast<bool>(out);
}

// A fraction of a sample is dropped: 0.45 s is 9922.5 samples and gives 9922.
std::vector<double> silence(double seconds) {
    return std::vector<double>(static_cast<std::size_t>(seconds * rate));
}

} // namespace

bool writeCrackle(const std::string& path) {
    // Mains hum with a harsh edge, broken up by bursts of crackling noise.
    std::vector<double> s = silence(0.45);
    Noise noise(2);
    double burst = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        if (noise.unit() < 0.004)
            burst = 0.6 + 0.4 * noise.unit();
        // A burst halves in about 460 samples, or 21 ms; a new one replaces what is left of the
        // old.
        burst *= 0.9985;
        const double phase = std::fmod(t * 110, 1.0);
        // The square and the ramp pull against each other: the sum climbs from 0.05 to 0.25, then
        // jumps to -0.25 at half the period.
        const double buzz = (phase < 0.5 ? 1.0 : -1.0) * 0.25 + (2 * phase - 1) * 0.2;
        const double crackle = noise.signedUnit() * burst;
        const double envelope = std::min(1.0, t / 0.02) * std::exp(-t * 3.5);
        s[i] = (buzz + crackle) * envelope * 0.9;
    }
    return writeWave(path, std::move(s));
}

bool writeBoing(const std::string& path) {
    // A spring: a low tone whose pitch wobbles and settles while it dies away.
    std::vector<double> s = silence(0.42);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double pitch =
            190 * (1 + 0.35 * std::exp(-t * 6) * std::sin(tau * 14 * t)) * (1 + 0.25 * std::exp(-t * 20));
        // Summing the steps keeps the wave continuous while the pitch changes; a sine of pitch
        // times t would bend the tone further as t grows.
        phase += tau * pitch / rate;
        const double tone = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
        s[i] = tone * std::exp(-t * 7) * 0.7;
    }
    return writeWave(path, std::move(s));
}

bool writeYoink(const std::string& path) {
    // A slide whistle: a quick swoop up, a wobble at the top, and a drop.
    std::vector<double> s = silence(0.62);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The swoop passes about 700 Hz halfway, as the exponent holds it back at first. The drop
        // reaches 700 Hz at 0.62 s, just as the envelope reaches zero.
        double pitch;
        if (t < 0.22)
            pitch = 350 + (1400 - 350) * std::pow(t / 0.22, 1.6);
        else if (t < 0.45)
            pitch = 1400 * (1 + 0.03 * std::sin(tau * 9 * t));
        else
            pitch = 1400 - (t - 0.45) / 0.17 * 700;
        phase += tau * pitch / rate;
        const double envelope =
            std::min(1.0, t / 0.03) * (t > 0.5 ? std::max(0.0, 1 - (t - 0.5) / 0.12) : 1.0);
        s[i] = (std::sin(phase) + 0.15 * std::sin(2 * phase)) * envelope * 0.6;
    }
    return writeWave(path, std::move(s));
}

} // namespace kestrim::artwork
