/*
 * Plays music and effects through SDL_mixer behind a lazily created shared engine. Its Impl holds
 * the loaded music, a cache of effect chunks keyed by full path, and the effect id each mixer
 * channel last started. The constructor opens SDL audio and the mixer while ALSA's error output is
 * redirected. If either step fails, m_bDevice stays false and every call only resolves names, so
 * missing files are still reported. Id lookups also require the channel to be playing, so an id
 * stops matching once its sound ends or its channel is reused.
 */
#include "SimpleAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CCFileUtils.h"
#include "CCLog.h"

USING_NS_CC;

namespace CocosDenshion {

namespace {
SimpleAudioEngine* s_engine = nullptr;
const int kChannels = 32;

// alsa-lib writes its own error lines to stderr when SDL tries it and no
// sound card answers (eight of them before our one line saying so). While
// the device is looked for they go to the debug log instead. SDL loads the
// library itself when it tries ALSA; taking a reference first reaches the
// same copy. No ALSA on the machine: nothing to quiet.
class QuietAlsaErrors {
public:
    QuietAlsaErrors() {
        m_library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        // Each step needs the one before it: no library means no lookup, and no symbol means no
        // handler. The destructor undoes only what was done.
        if (m_library) m_setHandler = reinterpret_cast<SetHandler>(dlsym(m_library, "snd_lib_error_set_handler"));
        if (m_setHandler) m_setHandler(&toDebugLog);
    }
    ~QuietAlsaErrors() {
        if (m_setHandler) m_setHandler(nullptr);   // alsa-lib's own again
        // The handler must be reset before dlclose, while m_setHandler still points into loaded
        // code.
        if (m_library) dlclose(m_library);
    }
    QuietAlsaErrors(const QuietAlsaErrors&) = delete;
    QuietAlsaErrors& operator=(const QuietAlsaErrors&) = delete;

private:
    using Handler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
    using SetHandler = int (*)(Handler);

    // The message goes into a 512-byte buffer, and vsnprintf truncates longer text. All formatting
    // is skipped when debug logging is off, and the error code is ignored.
    static void toDebugLog(const char* file, int line, const char* function, int, const char* fmt, ...) {
        if (!CCLogDebugEnabled() || !fmt) return;
        char text[512];
        va_list args;
        va_start(args, fmt);
        std::vsnprintf(text, sizeof text, fmt, args);
        va_end(args);
        CCLogDebug("ALSA lib %s:%d:(%s) %s", file ? file : "?", line, function ? function : "?", text);
    }

    void* m_library = nullptr;
    SetHandler m_setHandler = nullptr;
};

// NaN becomes 0 and anything else is clamped to [0, 1]; for example, 1.5 gives 1 and -0.2 gives 0.
float clampVolume(float v) { return std::isnan(v) ? 0.f : std::min(1.f, std::max(0.f, v)); }
// Rounds to the mixer scale; with MIX_MAX_VOLUME 128, 0.5 gives 64.
int mixerVolume(float v) { return (int)lroundf(v * MIX_MAX_VOLUME); }
}  // namespace

struct SimpleAudioEngine::Impl {
    Mix_Music* music = nullptr;
    std::string musicPath;   // full path of `music`
    int musicLoops = 0;      // as last played (-1 forever)
    std::map<std::string, Mix_Chunk*> chunks;   // full path -> effect
    std::vector<unsigned int> channelIds;       // channel -> id of what it plays (0 none)
    unsigned int nextId = 1;
    std::set<std::string> refused;              // names already logged

    // The full path of a sound file, or "" (logged once per name).
    std::string resolve(const char* path) {
        // A null name and an empty name share the "(no name)" key, so together they log only once.
        if (!path || !*path) {
            refuse("(no name)", "");
            return "";
        }
        CCFileUtils* fu = CCFileUtils::sharedFileUtils();
        std::string full = fu->fullPathForFilename(path);
        // The logged path is the one fullPathForFilename produced, which shows which search path
        // was tried.
        if (!fu->isFileExist(full)) {
            refuse(path, "not found in the search paths (tried " + full + ")");
            return "";
        }
        return full;
    }
    void refuse(const std::string& name, const std::string& why) {
        if (refused.insert(name).second) CCLog("SimpleAudioEngine: sound %s %s", name.c_str(), why.c_str());
    }
    void freeMusic() {
        if (!music) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
        musicPath.clear();
    }
    bool loadMusic(const char* path) {
        std::string full = resolve(path);
        if (full.empty()) return false;
        // The same file already loaded is kept without reloading.
        if (music && full == musicPath) return true;
        // Only one Mix_Music exists at a time. The old one is halted and freed before decoding, so
        // a failed load leaves no music loaded.
        freeMusic();
        music = Mix_LoadMUS(full.c_str());
        if (!music) {
            refuse(path, std::string("could not be decoded: ") + Mix_GetError());
            return false;
        }
        musicPath = full;
        return true;
    }
    Mix_Chunk* loadChunk(const char* path) {
        std::string full = resolve(path);
        if (full.empty()) return nullptr;
        auto it = chunks.find(full);
        // Chunks stay cached until unloadEffect or the destructor, so each file is decoded once.
        if (it != chunks.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
        if (!chunk) {
            refuse(path, std::string("could not be decoded: ") + Mix_GetError());
            return nullptr;
        }
        // Failed decodes are not cached, so later calls try again while the log line still appears
        // only once.
        chunks[full] = chunk;
        return chunk;
    }
    // The channel of a live id, or -1.
    int channelOf(unsigned int id) const {
        if (id == 0) return -1;
        for (size_t c = 0; c < channelIds.size(); ++c) {
            // Requiring Mix_Playing makes a finished sound's id stop matching even before its
            // channel is reused.
            if (channelIds[c] == id && Mix_Playing((int)c)) return (int)c;
        }
        return -1;
    }
};

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    if (!s_engine) s_engine = new SimpleAudioEngine();
    return s_engine;
}

void SimpleAudioEngine::end() {
    // The destructor halts and frees everything. Nulling the pointer lets sharedEngine build a new
    // engine.
    delete s_engine;
    s_engine = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() : m_pImpl(new Impl()) {
    std::string why;
    {
        // The scope restores ALSA's handler as soon as the device attempt is over.
        QuietAlsaErrors quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            why = SDL_GetError();
        } else if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            why = Mix_GetError();
            // A mixer failure also undoes the SDL audio init, leaving that subsystem as it was.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    if (!why.empty()) {
        CCLog("SimpleAudioEngine: no audio device (%s); sounds stay silent", why.c_str());
        return;
    }
    m_bDevice = true;
    // Mix_Init returns the flags it managed to load. A missing decoder is only reported here; its
    // files fail later in loadChunk or loadMusic.
    const int formats = Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    Mix_AllocateChannels(kChannels);
    // One id slot per allocated channel, all 0 (free). playEffect rejects channel numbers outside
    // this vector.
    m_pImpl->channelIds.assign(kChannels, 0);
    CCLog("SimpleAudioEngine: audio on the \"%s\" driver; WAV%s%s", SDL_GetCurrentAudioDriver(),
          (formats & MIX_INIT_OGG) ? ", OGG" : " (no OGG)", (formats & MIX_INIT_MP3) ? ", MP3" : " (no MP3)");
}

SimpleAudioEngine::~SimpleAudioEngine() {
    if (m_bDevice) {
        // Channels and music are halted before their data is freed. Teardown then runs in reverse
        // order of opening.
        Mix_HaltChannel(-1);
        m_pImpl->freeMusic();
        for (auto& kv : m_pImpl->chunks) Mix_FreeChunk(kv.second);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    delete m_pImpl;
}

// --- music ------------------------------------------------------------------------------

void SimpleAudioEngine::preloadBackgroundMusic(const char* path) {
    if (m_bDevice) {
        m_pImpl->loadMusic(path);
    } else {
        // Without a device only the lookup runs, so missing files are still logged.
        m_pImpl->resolve(path);
    }
}

void SimpleAudioEngine::playBackgroundMusic(const char* path, bool loop) {
    if (!m_bDevice) {
        m_pImpl->resolve(path);
        return;
    }
    if (!m_pImpl->loadMusic(path)) return;
    // -1 loops forever in Mix_PlayMusic. The count is kept so rewindBackgroundMusic replays the
    // same way.
    m_pImpl->musicLoops = loop ? -1 : 0;
    // The stored volume is applied before playing, so a volume set while nothing played takes
    // effect.
    Mix_VolumeMusic(mixerVolume(m_fMusicVolume));
    if (Mix_PlayMusic(m_pImpl->music, m_pImpl->musicLoops) != 0) {
        CCLog("SimpleAudioEngine: music %s does not play: %s", path, Mix_GetError());
    }
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (!m_bDevice) return;
    Mix_HaltMusic();
    if (releaseData) m_pImpl->freeMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (m_bDevice) Mix_PauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (m_bDevice) Mix_ResumeMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (!m_bDevice || !m_pImpl->music || !Mix_PlayingMusic()) return;
    // Replaying resets the pause state, so a paused track is restarted and then paused again.
    const bool paused = Mix_PausedMusic() != 0;
    Mix_PlayMusic(m_pImpl->music, m_pImpl->musicLoops);
    if (paused) Mix_PauseMusic();
}

bool SimpleAudioEngine::willPlayBackgroundMusic() { return m_bDevice; }

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    return m_bDevice && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    m_fMusicVolume = clampVolume(volume);
    if (m_bDevice) Mix_VolumeMusic(mixerVolume(m_fMusicVolume));
}

// --- effects ----------------------------------------------------------------------------

void SimpleAudioEngine::setEffectsVolume(float volume) {
    m_fEffectsVolume = clampVolume(volume);
    // Channel -1 sets every channel. playEffect sets the chosen channel again each time.
    if (m_bDevice) Mix_Volume(-1, mixerVolume(m_fEffectsVolume));
}

unsigned int SimpleAudioEngine::playEffect(const char* path, bool loop) {
    if (!m_bDevice) {
        m_pImpl->resolve(path);
        return 0;
    }
    Mix_Chunk* chunk = m_pImpl->loadChunk(path);
    if (!chunk) return 0;
    // Channel -1 lets the mixer pick a free channel; the result is below 0 when all kChannels are
    // busy.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= (int)m_pImpl->channelIds.size()) {
        CCLog("SimpleAudioEngine: effect %s does not play: %s", path, Mix_GetError());
        return 0;
    }
    Mix_Volume(channel, mixerVolume(m_fEffectsVolume));
    unsigned int id = m_pImpl->nextId++;
    // Ids skip 0 on wraparound because 0 means a free channel and a failed play.
    if (m_pImpl->nextId == 0) m_pImpl->nextId = 1;
    // This overwrites the channel's older id, which then matches nothing.
    m_pImpl->channelIds[(size_t)channel] = id;
    return id;
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    const int channel = m_bDevice ? m_pImpl->channelOf(soundId) : -1;
    // A zero, unknown or finished id does nothing; resumeEffect and stopEffect behave the same
    // way.
    if (channel >= 0) Mix_Pause(channel);
}

void SimpleAudioEngine::pauseAllEffects() {
    if (m_bDevice) Mix_Pause(-1);
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    const int channel = m_bDevice ? m_pImpl->channelOf(soundId) : -1;
    if (channel >= 0) Mix_Resume(channel);
}

void SimpleAudioEngine::resumeAllEffects() {
    if (m_bDevice) Mix_Resume(-1);
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    const int channel = m_bDevice ? m_pImpl->channelOf(soundId) : -1;
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SimpleAudioEngine::stopAllEffects() {
    if (m_bDevice) Mix_HaltChannel(-1);
}

void SimpleAudioEngine::preloadEffect(const char* path) {
    if (m_bDevice) {
        m_pImpl->loadChunk(path);
    } else {
        m_pImpl->resolve(path);
    }
}

void SimpleAudioEngine::unloadEffect(const char* path) {
    if (!m_bDevice || !path) return;
    // The chunk is found by the full path without an existence check, matching loadChunk's key for
    // files that resolved.
    auto it = m_pImpl->chunks.find(CCFileUtils::sharedFileUtils()->fullPathForFilename(path));
    if (it == m_pImpl->chunks.end()) return;
    for (int c = 0; c < (int)m_pImpl->channelIds.size(); ++c) {
        // Every channel holding this chunk is halted, whatever id it carries, before the chunk is
        // freed.
        if (Mix_GetChunk(c) == it->second) Mix_HaltChannel(c);
    }
    Mix_FreeChunk(it->second);
    m_pImpl->chunks.erase(it);
}

}  // namespace CocosDenshion
