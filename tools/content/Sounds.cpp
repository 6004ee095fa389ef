// The sounds: every file the sound table names under "Music/", and every
// battle sound the effect table names under "Music/Snd/" (a name of the
// form "*N=pattern" stands for N numbered files). Each is synthesised
// from a recipe chosen by its file name; a name without a recipe gets a
// short blip of its own pitch, so every row always has a file.
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "Generators.h"
#include "Sound.h"
#include "Tables.h"

namespace content {
namespace {

using Notes = std::vector<Note>;

// The release is capped at 0.08 s and at half the note, so a 0.05 s click fades over its last
// 0.025 s.
Note tone(float start, float length, float pitch, Wave wave = Wave::Sine, float volume = 0.6f, float glide = 0) {
    Note n;
    n.start = start;
    n.length = length;
    n.pitch = pitch;
    n.wave = wave;
    n.volume = volume;
    n.glideTo = glide;
    n.release = std::min(0.08f, length / 2);
    return n;
}

// Each note lasts 1.4 steps, so neighbours overlap. At 0.06 s per step, notes start at 0, 0.06 and
// 0.12 and each lasts 0.084 s.
Notes arpeggio(std::initializer_list<int> steps, float each, Wave wave, float volume = 0.5f) {
    Notes out;
    float t = 0;
    for (int s : steps) {
        out.push_back(tone(t, each * 1.4f, semitone(s), wave, volume));
        t += each;
    }
    return out;
}

// A loop of a bass line and a melody over four bars of a chord walk.
Notes theme(std::initializer_list<int> roots, std::initializer_list<int> melody, float beat, Wave lead) {
    Notes out;
    float t = 0;
    // A bar is four beats. The root two octaves down plays for two beats, then the note 7
    // semitones above it plays for two more.
    for (int r : roots) {
        out.push_back(tone(t, beat * 2, semitone(r - 24), Wave::Triangle, 0.35f));
        out.push_back(tone(t + beat * 2, beat * 2, semitone(r - 17), Wave::Triangle, 0.3f));
        t += beat * 4;
    }
    t = 0;
    // One melody entry per beat; entries of -100 or less, such as -999, are rests. Sixteen entries
    // fill the four bars.
    for (int m : melody) {
        if (m > -100) out.push_back(tone(t, beat * 0.9f, semitone(m), lead, 0.25f));
        t += beat;
    }
    return out;
}

// A square tone gliding down an octave, with a noise burst over the first 80% of its length.
Notes hit(float pitch, float length, float noise) {
    return {tone(0, length, pitch, Wave::Square, 0.4f, pitch * 0.5f), tone(0, length * 0.8f, 1000, Wave::Noise, noise)};
}

const std::map<std::string, std::function<Notes()>>& recipes() {
    // A function-local static, built on the first call and shared afterwards.
    static const std::map<std::string, std::function<Notes()>> r = {
        {"click", [] { return Notes{tone(0, 0.05f, 1200, Wave::Square, 0.35f, 900)}; }},
        {"close", [] { return Notes{tone(0, 0.09f, 700, Wave::Triangle, 0.5f, 350)}; }},
        {"select", [] { return Notes{tone(0, 0.06f, 880, Wave::Sine, 0.5f), tone(0.05f, 0.08f, 1320, Wave::Sine, 0.4f)}; }},
        {"food", [] { return arpeggio({0, 4, 7}, 0.06f, Wave::Triangle); }},
        {"gold", [] { return arpeggio({12, 19, 24}, 0.05f, Wave::Sine); }},
        {"task", [] { return arpeggio({0, 4, 7, 12}, 0.07f, Wave::Square, 0.3f); }},
        {"victory", [] { return arpeggio({0, 4, 7, 12, 7, 12}, 0.11f, Wave::Square, 0.3f); }},
        {"defeat", [] { return arpeggio({0, -2, -5, -9}, 0.16f, Wave::Triangle); }},
        {"success", [] { return arpeggio({7, 12}, 0.07f, Wave::Sine); }},
        {"failure", [] { return arpeggio({0, -6}, 0.09f, Wave::Square, 0.3f); }},
        {"open", [] { return arpeggio({0, 7, 12, 16}, 0.05f, Wave::Sine); }},
        {"whoosh", [] { return Notes{tone(0, 0.5f, 400, Wave::Noise, 0.3f, 100)}; }},
        {"blade", [] { return hit(500, 0.14f, 0.25f); }},
        {"spear", [] { return hit(380, 0.16f, 0.2f); }},
        {"rider", [] { return hit(220, 0.2f, 0.3f); }},
        {"mystic", [] { return Notes{tone(0, 0.25f, 600, Wave::Sine, 0.4f, 1200), tone(0.05f, 0.2f, 900, Wave::Triangle, 0.2f)}; }},
        {"charm", [] { return Notes{tone(0, 0.18f, 990, Wave::Sine, 0.4f, 1320)}; }},
        {"card", [] { return Notes{tone(0, 0.08f, 2000, Wave::Noise, 0.25f), tone(0.06f, 0.12f, 1046, Wave::Sine, 0.4f)}; }},
        {"cards", [] { return arpeggio({0, 4, 7, 12, 16, 19}, 0.05f, Wave::Sine); }},
        {"upgrade", [] { return arpeggio({0, 5, 9, 12}, 0.06f, Wave::Triangle); }},
        {"box", [] { return Notes{tone(0, 0.1f, 180, Wave::Square, 0.4f), tone(0.1f, 0.2f, 1568, Wave::Sine, 0.3f)}; }},
        {"ambience", [] { return Notes{tone(0, 0.6f, 300, Wave::Noise, 0.08f), tone(0, 0.6f, 110, Wave::Sine, 0.2f)}; }},
        {"coins", [] { return arpeggio({19, 24, 19, 24}, 0.04f, Wave::Sine, 0.35f); }},
        {"laughter", [] { return arpeggio({0, 2, 0, 2, 0}, 0.09f, Wave::Saw, 0.3f); }},
        {"thunder", [] { return Notes{tone(0, 0.7f, 80, Wave::Noise, 0.5f, 40)}; }},
        {"dragon", [] { return Notes{tone(0, 0.6f, 140, Wave::Saw, 0.4f, 70), tone(0.1f, 0.4f, 90, Wave::Noise, 0.2f)}; }},
        {"lightning", [] { return Notes{tone(0, 0.25f, 3000, Wave::Noise, 0.45f, 500)}; }},
        {"meteor", [] { return Notes{tone(0, 0.5f, 900, Wave::Noise, 0.35f, 60), tone(0.4f, 0.2f, 60, Wave::Square, 0.4f)}; }},
        {"arrow", [] { return Notes{tone(0, 0.12f, 2400, Wave::Noise, 0.2f, 800), tone(0.08f, 0.06f, 300, Wave::Square, 0.3f)}; }},
        {"spell", [] { return Notes{tone(0, 0.2f, 500, Wave::Sine, 0.4f, 1500)}; }},
        {"city_theme", [] { return theme({0, 5, 7, 0}, {12, 16, 19, 16, 17, 21, 24, 21, 19, 23, 26, 23, 24, 19, 16, -999}, 0.15f, Wave::Triangle); }},
        {"battle_theme", [] { return theme({-3, -3, 2, 4}, {9, 9, 12, 9, 9, 9, 12, 14, 14, 12, 9, 7, 4, 7, 9, -999}, 0.13f, Wave::Square); }},
        {"goldmine_theme", [] { return theme({0, -4, -2, 0}, {7, -999, 10, 7, 8, -999, 5, 3, 5, 7, 3, -999, 0, -999, 7, -999}, 0.16f, Wave::Sine); }},
    };
    return r;
}

// The recipe whose key the file stem starts with ("blade_hit" -> blade).
Notes recipeFor(const std::string& file) {
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole name is kept.
    std::string stem = file.substr(file.rfind('/') + 1);
    stem = stem.substr(0, stem.find('.'));
    const auto& r = recipes();
    auto exact = r.find(stem);
    if (exact != r.end()) return exact->second();
    // Prefixes are tried in the map's alphabetical key order, so the first key that fits wins.
    // "cards_deal" misses the exact lookup and matches "card" before "cards".
    for (const auto& entry : r)
        if (stem.rfind(entry.first, 0) == 0) return entry.second();
    // FNV-1a over the stem gives each unknown name a fixed pitch from 300 to 1199 Hz.
    unsigned hash = 2166136261u;
    for (char c : stem) hash = (hash ^ unsigned(char(c))) * 16777619u;
    return {tone(0, 0.12f, 300.f + float(hash % 900), Wave::Triangle, 0.4f)};
}

// A variant suffix changes the pitch a little, so the variants differ.
void writeSound(Studio& s, const std::string& file, int variant = 0) {
    Notes notes = recipeFor(file);
    for (Note& n : notes) {
        // Variant 2 raises pitch by 12%. A glide target of 0 stays 0, so a note without a glide
        // keeps none.
        n.pitch *= 1.f + 0.06f * variant;
        if (n.glideTo > 0) n.glideTo *= 1.f + 0.06f * variant;
    }
    // The seed follows the variant, so noise differs between variants as well.
    s.out.bytes(file, synthWav(notes, 7u + unsigned(variant)));
}

}  // namespace

void writeSounds(Studio& s) {
    std::set<std::string> music;
    const Table sounds = readTable(s.dataDir + "/sound.dat");
    for (const Row& row : sounds.rows) {
        std::string file = sounds.get(row, "file");
        while (!file.empty() && (file.back() == '\r' || file.back() == '\n')) file.pop_back();
        // Trailing CR and LF are stripped above and empty cells skipped; the set drops duplicates
        // and sorts the files.
        if (!file.empty()) music.insert("Music/" + file);
    }
    for (const std::string& f : music) writeSound(s, f);
    // Battle sounds: the sound cells of the effect table's four entries.
    std::set<std::string> effects;
    const Table fx = readTable(s.dataDir + "/fightEffect.dat", 1);
    for (const Row& row : fx.rows)
        for (size_t at : {4u, 10u, 16u, 22u})
            if (at < row.size() && !row[at].empty() && row[at] != "NA") effects.insert(row[at]);
    for (const std::string& name : effects) {
        int count = 0;
        char pattern[256] = {0};
        std::string spaced = name;
        for (char& c : spaced)
            if (c == '*' || c == '=') c = ' ';
        // "*3=hit_%d.wav" becomes " 3 hit_%d.wav", so count is 3 and the pattern is "hit_%d.wav".
        if (name[0] == '*' && sscanf(spaced.c_str(), " %d %255s", &count, pattern) == 2 && count >= 1) {
            for (int k = 1; k <= count; ++k) {
                char file[300];
                // k fills the pattern's %d: hit_1.wav, hit_2.wav and hit_3.wav.
                snprintf(file, sizeof file, pattern, k);
                // Variant k - 1, so the first numbered file keeps the recipe's own pitch.
                writeSound(s, std::string("Music/Snd/") + file, k - 1);
            }
        } else {
            // Plain names, and "*" names that do not parse to a count of at least 1, are written
            // under the name as it stands.
            writeSound(s, "Music/Snd/" + name);
        }
    }
}

}  // namespace content
