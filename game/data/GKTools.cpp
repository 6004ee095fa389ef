/*
 * Static game helpers that mostly forward to the quality tables, the user data's server clock, the
 * local time helpers and the panel fitting service. makeAwardString reads an award array by index,
 * with a separate path for equipment whose third element is an object. appendAwardPart and
 * wholeNumberMember read single elements by their JSON type. The time-ago text goes through
 * SafeFormat, so a translated format with unexpected conversions is shown unchanged rather than
 * misformatted.
 */
#include "data/GKTools.h"

#include <cmath>
#include <cstdlib>

#include "CCDirector.h"
#include "ccUTF8.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/PanelFitting.h"
#include "core/util/DeviceTime.h"
#include "core/util/SafeFormat.h"
#include "core/util/TimeFormatUtil.h"
#include "data/GameDataMgr.h"
#include "data/user/Userdata.h"

namespace {

// Appends element i of an award when it is a text or an integer (as
// written, unsigned ones past the signed range included).
void appendAwardPart(const cs::CSJsonDictionary& award, int i, std::string& out) {
    // Only strings and integers are appended; an element of any other type adds nothing, leaving
    // its separator alone in the text.
    const cs::JsonType type = award.getItemType(i);
    if (type == cs::kJsonString) {
        std::string text;
        award.getDataFromArrayByIndex(i, text);
        out += text;
    } else if (type == cs::kJsonInt || type == cs::kJsonUInt) {
        cs::CSJsonDictionary* element = nullptr;
        award.getDataFromArrayByIndex(i, &element);
        cs::DictPtr owned(element);
        if (owned) out += owned->getCompactDescription();
    }
}

// A whole number member (3 or 3.0) as an int; 0 for any other value and
// for one past the int range.
int wholeNumberMember(const cs::CSJsonDictionary& dict, const char* key) {
    const cs::JsonType type = dict.getItemType(key);
    // Only numeric members pass, so a text member "3" gives 0.
    if (type != cs::kJsonInt && type != cs::kJsonUInt && type != cs::kJsonReal) return 0;
    const double value = dict.getItemFloatValue(key, 0);
    // Fractions are refused: 3.5 truncates to 3, which differs, so 0; 3.0 equals its truncation
    // and is read as the int 3.
    if (std::trunc(value) != value) return 0;
    return dict.getItemIntValue(key, 0);
}

// Counts the high set bits, which for a UTF-8 lead byte is its sequence length: 0xE4 gives 3, an
// ASCII byte gives 0.
int leadingOnes(unsigned char byte) {
    int n = 0;
    while (n < 8 && (byte & (0x80 >> n))) ++n;
    return n;
}

}  // namespace

int GK_TOOLS::TransferQuality(const std::string& word) { return QualityOfWord(word); }

std::string GK_TOOLS::GetTextForCfg(const std::string& cell) {
    CGameDataMgr::GetInst();
    return cell;
}

cocos2d::ccColor3B GK_TOOLS::GetColorRGB(E_ROLE_QUALITY quality) { return GetColorRGB(static_cast<int>(quality)); }

cocos2d::ccColor3B GK_TOOLS::GetColorRGB(int quality) { return QualityColor(quality, cocos2d::ccBLACK); }

cocos2d::ccColor3B GK_TOOLS::GetColorRGB(int quality, cocos2d::ccColor3B otherwise) {
    return QualityColor(quality, otherwise);
}

int GK_TOOLS::GetCurrentTime() { return CUserdata::GetInst()->getServerTime(); }

time_t GK_TOOLS::BeginningOfDay() { return BeginningOfDay(DeviceTimeNow()); }

time_t GK_TOOLS::BeginningOfDay(time_t now) { return CTimeFormatUtil::LocalBeginningOfDay(now); }

int GK_TOOLS::makeAwardString(cs::CSJsonDictionary* award, std::string& out) {
    if (!award) return 0;
    out.clear();
    std::string kind;
    award->getDataFromArrayByIndex(0, kind);
    // Any kind but "equip" joins elements 0, 1 and 2 with '.' and ':', so ["gold", "coin", 500]
    // gives "gold.coin:500".
    if (kind != "equip") {
        appendAwardPart(*award, 0, out);
        out += ".";
        appendAwardPart(*award, 1, out);
        out += ":";
        appendAwardPart(*award, 2, out);
        return 1;
    }
    std::string type;
    int level = 0;
    // An equipment award without an object at index 2 still gives "equip..0:1", with an empty type
    // and level 0.
    if (award->getItemType(2) == cs::kJsonObject) {
        cs::CSJsonDictionary* raw = nullptr;
        award->getDataFromArrayByIndex(2, &raw);
        cs::DictPtr item(raw);
        if (const char* text = item->getItemStringValue("type")) type = text;
        level = wholeNumberMember(*item, "level");
    }
    // {"type":"sword","level":3} gives "equip.sword.3:1"; the count is always 1.
    out = "equip." + type + "." + std::to_string(level) + ":1";
    return 1;
}

// The level sits in the last two digits of the id: 1205 gives 5.
int GK_TOOLS::getGemLevel(int gemId) { return gemId < 1 ? 0 : gemId % 100; }

int GK_TOOLS::Rand(int low, int high) {
    if (high < low) std::swap(low, high);
    // The span is computed in long long so Rand(INT_MIN, INT_MAX) cannot overflow; Rand(3, 7) has
    // span 5 and gives 3 plus rand() % 5.
    long long span = static_cast<long long>(high) - low + 1;
    return static_cast<int>(low + static_cast<long long>(std::rand()) % span);
}

std::string GK_TOOLS::IntToTimeAgo(long t) {
    // Computed in long long, so a t after the server time gives a negative d that falls through to
    // the just-now text; d = 7300 gives the hours text with 2.
    long long d = static_cast<long long>(GetCurrentTime()) - t;
    std::string text;
    if (d >= 86400) {
        text = SafeFormat(getLocalStringValue("E_STR_TIME_DAYDS_AGO"), d / 86400);
    } else if (d >= 3600) {
        text = SafeFormat(getLocalStringValue("E_STR_TIME_HOURS_AGO"), d / 3600);
    } else if (d >= 60) {
        text = SafeFormat(getLocalStringValue("E_STR_TIME_MINS_AGO"), d / 60);
    } else {
        text = getLocalStringValue("E_STR_TIME_JUST_NOW");
    }
    // Every result, the just-now text included, is capped at the length cc_utf8_cut_bytes gives
    // for 63 bytes, as numToStr does.
    return text.substr(0, cocos2d::cc_utf8_cut_bytes(text.data(), text.size(), 63));
}

void GK_TOOLS::AdaptWindowForFullScreen(IBasePanel* panel, const char* bgName, const char* fgName) {
    // Any null argument returns before the window size is read; the background is fitted first,
    // then the foreground is put at z-order 1.
    if (!panel || !bgName || !fgName) return;
    cocos2d::CCSize window = cocos2d::CCDirector::sharedDirector()->getWinSize();
    PanelFitting* fitting = GetPanelFitting();
    fitting->fitFullScreenBackground(panel, bgName, window);
    fitting->setPanelWidgetZOrder(panel, fgName, 1);
}

int GK_TOOLS::getNameLen(const char* text) {
    // Null and empty text count 0; otherwise the count starts at 1, because a non-empty text has
    // at least one character.
    if (!text || !*text) return 0;
    const size_t length = std::char_traits<char>::length(text);
    size_t pos = 0;
    int count = 1;
    for (;;) {
        int n = leadingOnes(static_cast<unsigned char>(text[pos]));
        // The lead byte's leading ones give the step and a byte with none steps one. "aé" (61 C3
        // A9): 'a' steps to 1, C3 steps to 3, which reaches the length, so 2.
        pos += n ? n : 1;
        if (pos >= length) return count;
        ++count;
    }
}
