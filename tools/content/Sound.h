// Short synthesised sounds written as WAV files: 8-bit unsigned mono PCM at
// 11025 Hz, small enough to commit. A sound is a list of notes; each note
// is a waveform with a pitch glide, a volume and an attack/decay envelope,
// placed at its start time. Noise comes from a fixed seed, so every run
// writes the same bytes. One thread.
#pragma once

#include <string>
#include <vector>

namespace content {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Note {
    float start = 0;      // seconds
    float length = 0.1f;  // seconds
    float pitch = 440;    // Hz at the start
    float glideTo = 0;    // Hz at the end; 0 keeps the pitch
    Wave wave = Wave::Sine;
    float volume = 0.6f;  // 0..1
    float attack = 0.005f;
    float release = 0.05f;
};

// The WAV file bytes of the notes mixed together (clipped at full scale).
std::string synthWav(const std::vector<Note>& notes, unsigned seed = 1);

// Frequency of a note given as semitones from A4 (440 Hz).
float semitone(int fromA4);

}  // namespace content
