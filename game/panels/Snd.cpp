/*
 * Plays effect files from one folder, either at once or through a singleton queue of timed entries
 * that a scheduler callback drains each frame while activated. A name beginning with '*' is parsed
 * as a count and a printf pattern, and a random number from 1 to the count is formatted into the
 * file name.
 */
#include "panels/Snd.h"

#include <sstream>

#include "CCDirector.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "core/util/DeviceTime.h"
#include "core/util/SafeFormat.h"
#include "panels/CSoundMgr.h"
#include "widgets/UIButtonSound.h"

USING_NS_CC;

namespace Snd {

namespace {

const char* const kEffectFolder = "Music/Snd/";
const size_t kNameLimit = 255;

// Exactly one conversion, a "%d" (flags and width allowed); "%%" is text.
bool isVariantPattern(const std::string& pattern) {
    int conversions = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // A doubled '%' is literal text: i now sits on the second '%', and the loop's ++i passes
        // it.
        if (++i < pattern.size() && pattern[i] == '%') continue;
        while (i < pattern.size() && std::string("-+ 0#").find(pattern[i]) != std::string::npos) ++i;
        while (i < pattern.size() && isdigit((unsigned char)pattern[i])) ++i;
        // Any conversion other than d, such as %s or %x, refuses the pattern, since only an int is
        // passed to the formatter.
        if (i >= pattern.size() || pattern[i] != 'd') return false;
        ++conversions;
    }
    return conversions == 1;
}

// "*N=pattern": the variant's file name, or "" when the name cannot be read.
std::string variantName(const std::string& name) {
    if (name.size() > kNameLimit) return "";
    std::string spaced = name;
    // With blanks in place of '*' and '=', the stream reads "*3=hit_%d.wav" as the number 3
    // followed by the word hit_%d.wav. A pattern is cut at its first space.
    for (char& c : spaced)
        if (c == '*' || c == '=') c = ' ';
    std::istringstream in(spaced);
    int count = 0;
    std::string pattern;
    if (!(in >> count >> pattern) || count < 1 || !isVariantPattern(pattern)) return "";
    // rand() % count + 1 lies in 1..count. For count 3 and rand() 7, it is 7 % 3 + 1 = 2, which
    // gives hit_2.wav.
    const std::string chosen = SafeFormat(pattern.c_str(), rand() % count + 1);
    return chosen.size() > kNameLimit ? "" : chosen;
}

long long millisecondsBetween(const struct timeval& from, const struct timeval& to) {
    return ((long long)to.tv_sec - from.tv_sec) * 1000 + ((long long)to.tv_usec - from.tv_usec) / 1000;
}

}  // namespace

SndElement::SndElement(float delay, const std::string& soundName) : due(DeviceTimeOfDay()), name(soundName) {
    due.tv_usec += (suseconds_t)((double)delay * 1000000.0);
}

SndEffectMgr* SndEffectMgr::GetInstance() {
    static SndEffectMgr* instance = new SndEffectMgr();
    return instance;
}

void SndEffectMgr::onUpdate(float) {
    const struct timeval now = DeviceTimeOfDay();
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        // A negative difference means the due time is still ahead; at zero or past it, the entry
        // plays.
        if (millisecondsBetween(it->due, now) < 0) {
            ++it;
            continue;
        }
        const std::string name = it->name;
        // The entry is erased before playing, and erase returns the following element, so the loop
        // resumes correctly from there.
        it = m_elements.erase(it);
        _playEffect(name);
    }
}

std::string effectPathOf(const std::string& name) {
    if (name.empty() || name[0] != '*') return kEffectFolder + name;
    const std::string chosen = variantName(name);
    return chosen.empty() ? "" : kEffectFolder + chosen;
}

void _playEffect(const std::string& name) {
    const std::string path = effectPathOf(name);
    if (path.empty()) {
        CCLog("sound %.40s: not a variant name (\"*N=pattern\" with one %%d, at most 255 bytes)", name.c_str());
        return;
    }
    GetSoundOutput()->playEffect(path);
}

void playSound(float delay, const std::string& name) {
    // The test is negated so that a NaN delay also plays at once rather than being queued.
    if (!(delay > 0.f))
        _playEffect(name);
    else
        SndEffectMgr::GetInstance()->add(SndElement(delay, name));
}

void activateSndEffect() {
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(schedule_selector(SndEffectMgr::onUpdate),
                                                                   SndEffectMgr::GetInstance(), 0.f, false);
}

void deactivateSndEffect() {
    SndEffectMgr* manager = SndEffectMgr::GetInstance();
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(schedule_selector(SndEffectMgr::onUpdate),
                                                                     manager);
    // Without the clear, entries whose time passed while inactive would all play on the first
    // frame after the next activate.
    manager->clear();
}

void addSoundIdToButton(cocos2d::extension::UIButton* button, int soundId) { AttachButtonSound(button, soundId); }

}  // namespace Snd
