/*
 * Renders a list of notes into the bytes of an 8-bit mono WAV file. synthWav sizes one float mix
 * buffer to the latest note end. It adds each note into that buffer sample by sample: waveAt's
 * value times volume times envelope. It then emits a 44-byte RIFF header through the little-endian
 * put16 and put32, followed by the clamped samples. A single noise state, seeded once, runs
 * through every noise note in order, so the bytes depend on both the seed and the note order.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {
namespace {

const int kRate = 11025;

// Least significant byte first, as RIFF requires.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void put16(std::string& out, uint16_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

// Phase counts whole cycles; only its fraction f in [0, 1) shapes the wave. The triangle runs from
// -1 at f = 0 up to 1 at f = 0.5 and back down.
float waveAt(Wave wave, double phase, uint32_t& noise) {
    const double f = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine: return float(std::sin(2 * M_PI * f));
    case Wave::Square: return f < 0.5 ? 0.7f : -0.7f;
    case Wave::Triangle: return float(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
    case Wave::Saw: return float(2 * f - 1) * 0.8f;
    case Wave::Noise:
        // Linear congruential step; read as signed and divided by 2^31 it lies in [-1, 1).
        noise = noise * 1664525u + 1013904223u;
        return float(int32_t(noise) / 2147483648.0);
    }
    return 0;
}

}  // namespace

// semitone(12) is 880 Hz and semitone(-12) is 220 Hz.
float semitone(int fromA4) { return float(440.0 * std::pow(2.0, fromA4 / 12.0)); }

std::string synthWav(const std::vector<Note>& notes, unsigned seed) {
    float end = 0;
    for (const Note& n : notes) end = std::max(end, n.start + n.length);
    // The +1 keeps a sample at the very end time: for end 0.1 s, ceil(1102.5) = 1103, plus 1 =
    // 1104.
    size_t count = size_t(std::ceil(end * kRate)) + 1;
    count += count & 1;  // the data chunk stays word aligned
    std::vector<float> mix(count, 0.f);
    uint32_t noise = seed;
    for (const Note& n : notes) {
        const size_t first = size_t(n.start * kRate);
        const size_t total = size_t(n.length * kRate);
        double phase = 0;
        // A note never writes past the buffer.
        for (size_t i = 0; i < total && first + i < count; ++i) {
            const float t = float(i) / kRate;
            // The glide is linear over the note's length: 900 to 1200 Hz is at 1050 Hz halfway.
            const float pitch = n.glideTo > 0 ? n.pitch + (n.glideTo - n.pitch) * (t / n.length) : n.pitch;
            // Phase accumulates rather than being computed as pitch * t, so a glide changes
            // frequency without jumps in the waveform.
            phase += pitch / kRate;
            float env = 1.f;
            if (t < n.attack) env = t / n.attack;
            const float left = n.length - t;
            // Linear fade-in over attack, fade-out over the last release seconds. The smaller of
            // the two wins where they overlap.
            if (left < n.release) env = std::min(env, left / n.release);
            mix[first + i] += waveAt(n.wave, phase, noise) * n.volume * env;
        }
    }
    std::string out = "RIFF";
    // RIFF size is the file length minus the 8 bytes of "RIFF" and this field: 36 header bytes
    // after it plus the data.
    put32(out, uint32_t(36 + count));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate);  // bytes per second
    put16(out, 1);      // block align
    put16(out, 8);      // bits
    out += "data";
    put32(out, uint32_t(count));
    // Clamps to [-1, 1], then maps -1 to 1, 0 to 128 and 1 to 255 as unsigned 8-bit.
    for (float s : mix) out.push_back(char(uint8_t(std::lround(128 + 127 * std::max(-1.f, std::min(1.f, s))))));
    return out;
}

}  // namespace content
