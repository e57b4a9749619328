/*
 * Synthesises the sound effects and music as sample buffers and writes them as WAV files. tone()
 * and noise() add into a buffer and lengthen it when needed, so a recipe layers sounds by calling
 * them with start times in seconds; normalise() then sets the peak before writeWav() turns the
 * samples into integers. Narration comes from the espeak-ng program, with a generated tune in its
 * place when that yields no usable file.
 */
#include "Audio.h"

#include "Canvas.h"
#include "Rng.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace assetgen {

namespace {

constexpr int RATE = 44100;
using Buffer = std::vector<float>;

// Writes mono 16-bit PCM behind a 44-byte header. Numbers go out in the machine's own byte order,
// and WAV needs little-endian.
void writeWav(const Buffer& b, const std::string& path) {
    ensureParent(path);
    std::ofstream out(path, std::ios::binary);
    if (!out) throw std::runtime_error("cannot write " + path);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Two bytes per sample: one second is 44100 samples, or 88200 bytes.
    uint32_t bytes = static_cast<uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so 36 of the 44 header bytes count.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float s : b) {
        // Samples beyond full scale are clipped rather than wrapped. Full scale becomes 32000,
        // inside the 16-bit limit of 32767.
        float c = std::max(-1.0f, std::min(1.0f, s));
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32000))));
    }
}

enum class Wave { Sine, Square, Triangle, Saw };

// Phase counts in cycles, not radians, and only its fraction matters. The triangle runs from 1 at
// phase 0 through 0 at 0.25 to -1 at 0.5. The square stays at 0.6.
double osc(Wave w, double phase) {
    double p = phase - std::floor(phase);
    switch (w) {
    case Wave::Sine:
        return std::sin(2 * M_PI * p);
    case Wave::Square:
        return p < 0.5 ? 0.6 : -0.6;
    case Wave::Triangle:
        return 4 * std::fabs(p - 0.5) - 1;
    case Wave::Saw:
        return 2 * p - 1;
    }
    return 0;
}

// A note with a short attack and an exponential decay; freqEnd glides the pitch.
void tone(Buffer& b, double start, double dur, double freq, double amp, Wave w = Wave::Sine,
          double freqEnd = 0, double decay = 6) {
    // Adds to what is already there; a start past the end leaves silence in between.
    size_t s0 = static_cast<size_t>(start * RATE), n = static_cast<size_t>(dur * RATE);
    if (b.size() < s0 + n) b.resize(s0 + n, 0);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / RATE;
        double f = freqEnd > 0 ? freq + (freqEnd - freq) * (t / dur) : freq;
        // Summing the phase step by step keeps the wave continuous while the pitch glides;
        // computing it from t times f would bend the glide.
        phase += f / RATE;
        // Rises over 5 ms. The decay is relative to the length, so at 6 any note ends near 0.0025
        // of its level.
        double env = std::min(1.0, t / 0.005) * std::exp(-decay * t / dur);
        // Fades the last 10 ms to zero, so the cut-off makes no click.
        double tail = std::min(1.0, (dur - t) / 0.01);
        b[s0 + i] += static_cast<float>(amp * env * tail * osc(w, phase));
    }
}

// Random samples through a one-pole low-pass filter whose cutoff moves evenly from start to end.
// The same seed gives the same noise.
void noise(Buffer& b, double start, double dur, double amp, double cutoffStart, double cutoffEnd,
           uint64_t seed, bool swell = false) {
    size_t s0 = static_cast<size_t>(start * RATE), n = static_cast<size_t>(dur * RATE);
    if (b.size() < s0 + n) b.resize(s0 + n, 0);
    Rng rng(seed);
    double y = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        double cutoff = cutoffStart + (cutoffEnd - cutoffStart) * t;
        // The share of the way y moves towards each new random value; a higher cutoff brings it
        // closer to 1 and the sound gets brighter.
        double a = 1 - std::exp(-2 * M_PI * cutoff / RATE);
        y += a * (rng.range(-1, 1) - y);
        // A swell peaks halfway and returns to zero; otherwise the noise starts at full level and
        // dies away.
        double env = swell ? std::sin(M_PI * t) : std::exp(-5 * t);
        b[s0 + i] += static_cast<float>(amp * env * y);
    }
}

// Equal temperament: 12 gives 880 Hz, and 3 gives about 523 Hz.
double note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Raises quiet buffers as well as lowering loud ones. A silent buffer is left alone, which avoids
// dividing by zero.
void normalise(Buffer& b, double peak = 0.85) {
    float m = 0;
    for (float s : b)
        m = std::max(m, std::fabs(s));
    if (m > 0)
        for (float& s : b)
            s = static_cast<float>(s * peak / m);
}

Buffer theme() {
    // Sixteen bars that loop seamlessly: a gentle waltz-like melody over a I-vi-IV-V progression in C.
    const double beat = 0.42;
    // Fixed at 48 beats, 20.16 seconds. The last bass note starts at 18.9 and lasts 1.218, so no
    // tone lengthens the buffer and the loop stays on the beat.
    Buffer b(static_cast<size_t>(16 * 3 * beat * RATE), 0);
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    const int melody[48] = {3, 7,  10, 8,  7, 3, 5, 3, 0, 3, 2, 0, -2, 0, 3, 5, 3, 2,  0, -2, -4, -2, 2, 5,
                            7, 10, 12, 10, 7, 5, 3, 5, 7, 8, 7, 5, 3,  0, 3, 2, 0, -2, 2, 3,  5,  3,  3, 3};
    for (int bar = 0; bar < 16; ++bar) {
        const int* c = chords[bar % 4];
        double t0 = bar * 3 * beat;
        tone(b, t0, beat * 2.9, note(c[0] - 12), 0.18, Wave::Triangle, 0, 3);
        for (int k = 1; k < 3; ++k) {
            tone(b, t0 + k * beat, beat * 0.9, note(c[1]), 0.06, Wave::Sine, 0, 4);
            tone(b, t0 + k * beat, beat * 0.9, note(c[2]), 0.06, Wave::Sine, 0, 4);
        }
        for (int k = 0; k < 3; ++k) {
            int m = melody[(bar * 3 + k) % 48];
            if (bar % 8 == 7 && k == 2) continue; // breath at the end of each phrase
            tone(b, t0 + k * beat, beat * 0.95, note(m), 0.16, Wave::Sine, 0, 3);
            // A faint copy one octave up colours the melody note.
            tone(b, t0 + k * beat, beat * 0.95, note(m + 12), 0.03, Wave::Sine, 0, 5);
        }
    }
    normalise(b, 0.7);
    return b;
}

// A random walk over the scale in steps of at most two, repeatable by seed. Each group of four
// notes takes 1.5 seconds, so 24 notes fill 9, plus a short ring of the last.
Buffer tune(int seed) {
    Rng rng(seed);
    const int scale[] = {0, 2, 3, 5, 7, 8, 10, 12};
    Buffer b;
    double t = 0;
    int deg = 4;
    for (int i = 0; i < 24; ++i) {
        // The clamp keeps deg a valid index into the eight scale entries.
        deg = std::max(0, std::min(7, deg + rng.integer(-2, 2)));
        double d = (i % 4 == 3) ? 0.6 : 0.3;
        // Each note sounds 1.2 times its step, so it overlaps the next.
        tone(b, t, d * 1.2, note(scale[deg] - 5), 0.25, Wave::Triangle, 0, 3);
        if (i % 4 == 0) tone(b, t, 1.2, note(scale[deg % 3] - 17), 0.12, Wave::Sine, 0, 2);
        t += d;
    }
    normalise(b, 0.7);
    return b;
}

bool speak(const std::string& text, const std::string& path) {
    ensureParent(path);
    // No shell is involved, so the text needs no quoting. The "--" keeps a text that begins with a
    // dash from being read as an option.
    std::vector<std::string> args = {"espeak-ng", "-v", "en-gb", "-s", "150", "-w", path, "--", text};
    // Holds pointers into the strings of args, which must stay unchanged until the process is
    // spawned.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    // A clean exit is not enough: a file of 44 bytes or less has no samples after the header and
    // counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(path) &&
           std::filesystem::file_size(path) > 44;
}

} // namespace

// Writes each recipe under its name, then throws if a name is not in the given list. The files are
// already on disk by then.
void generateSounds(const std::vector<std::string>& names, const std::string& dir) {
    std::set<std::string> made;
    // Takes the buffer by value, so normalising works on a copy. Each effect ends at the default
    // peak of 0.85.
    auto save = [&](const char* name, Buffer b) {
        normalise(b);
        writeWav(b, dir + "/" + name + ".wav");
        made.insert(name);
    };
    {
        Buffer b;
        tone(b, 0, 0.05, 1800, 0.6, Wave::Sine, 900, 8);
        noise(b, 0, 0.03, 0.4, 6000, 2000, 1);
        save("click", b);
    }
    {
        Buffer b;
        noise(b, 0, 0.45, 0.9, 400, 4000, 2, true);
        save("whoosh", b);
    }
    {
        Buffer b;
        // Glides up one octave, from note 3 to note 15.
        tone(b, 0, 0.18, note(3), 0.5, Wave::Triangle, note(15), 4);
        tone(b, 0.06, 0.2, note(10), 0.3, Wave::Sine, 0, 5);
        save("button_effect2", b);
    }
    {
        Buffer b;
        tone(b, 0, 0.12, 180, 0.5, Wave::Square, 0, 3);
        tone(b, 0.14, 0.2, 140, 0.5, Wave::Square, 0, 3);
        save("locked", b);
    }
    {
        Buffer b;
        tone(b, 0, 0.06, 1500, 0.7, Wave::Sine, 0, 10);
        noise(b, 0, 0.02, 0.3, 8000, 3000, 3);
        save("tik", b);
    }
    {
        Buffer b;
        tone(b, 0, 0.07, 1000, 0.7, Wave::Sine, 0, 10);
        noise(b, 0, 0.02, 0.3, 5000, 2000, 4);
        save("tok", b);
    }
    {
        Buffer b;
        for (int i = 0; i < 8; ++i)
            tone(b, i * 0.06, 0.05, note(15 + (i % 2) * 2), 0.35, Wave::Square, 0, 8);
        save("scoretick", b);
    }
    {
        Buffer b;
        const int arp[] = {3, 7, 10, 15};
        for (int i = 0; i < 4; ++i) {
            tone(b, i * 0.06, 0.5, note(arp[i]), 0.3, Wave::Sine, 0, 4);
            tone(b, i * 0.06, 0.5, note(arp[i] + 12), 0.1, Wave::Sine, 0, 6);
        }
        save("found", b);
    }
    {
        Buffer b;
        // The remainder repeats a falling pattern: 22, 17, 12, then again.
        for (int i = 0; i < 6; ++i)
            tone(b, i * 0.08, 0.4, note(22 - (i % 3) * 5), 0.25, Wave::Sine, 0, 5);
        noise(b, 0, 0.6, 0.08, 9000, 5000, 5, true);
        save("hint", b);
    }
    {
        Buffer b;
        tone(b, 0, 0.35, 300, 0.5, Wave::Saw, 160, 3);
        save("fail", b);
    }
    {
        Buffer b;
        const int down[] = {-2, -3, -4};
        for (int i = 0; i < 3; ++i)
            tone(b, i * 0.35, 0.35, note(down[i] - 12), 0.4, Wave::Saw, 0, 2);
        // Starts as the third step ends, at 1.05 seconds, and sinks two more semitones.
        tone(b, 1.05, 1.1, note(-17), 0.4, Wave::Saw, note(-19), 2);
        save("level_failed", b);
    }
    {
        Buffer b;
        const int fan[] = {-9, -5, -2, 3};
        for (int i = 0; i < 4; ++i)
            tone(b, i * 0.14, 0.3, note(fan[i]), 0.35, Wave::Square, 0, 3);
        // The closing chord enters at 0.6 seconds, while the last fanfare note, begun at 0.42,
        // still sounds.
        for (int k : {3, 7, 10, 15})
            tone(b, 0.6, 1.2, note(k), 0.2, Wave::Triangle, 0, 2.5);
        save("victory", b);
    }
    // Written without save(), which would lift the theme's peak from 0.7 to 0.85; its name is
    // therefore added by hand.
    writeWav(theme(), dir + "/theme.wav");
    made.insert("theme");
    // The bundle is the list of the game's sounds; a sound made here that it does not name would never
    // be played, and one it names without a recipe here fails the verify step.
    for (const auto& name : made)
        if (std::find(names.begin(), names.end(), name) == names.end())
            throw std::runtime_error("the sound \"" + name +
                                     "\" is made but the sounds bundle does not list it");
}

void writeNarration(const std::string& text, const std::string& path, int seed) {
    // Empty text starts no process. If speech fails, the tune replaces whatever was left at the
    // path.
    if (!text.empty() && speak(text, path)) return;
    writeWav(tune(seed), path);
}

} // namespace assetgen
