#include "data/GKTools.h"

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

// Appends element i of an award when it is a text or an integer.
void appendAwardPart(const CSJson::Value& award, int i, std::string& out) {
    if (!award.isArray() || i >= static_cast<int>(award.size())) return;
    const CSJson::Value& v = award[i];
    if (v.isString()) {
        out += v.asString();
    } else if (v.type() == CSJson::intValue) {
        out += std::to_string(v.asLargestInt());
    } else if (v.type() == CSJson::uintValue) {
        out += std::to_string(v.asLargestUInt());
    }
}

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

cocos2d::ccColor3B GK_TOOLS::GetColorRGB(int quality) { return GetColorRGB(quality, cocos2d::ccColor3B{0, 0, 0}); }

cocos2d::ccColor3B GK_TOOLS::GetColorRGB(int quality, cocos2d::ccColor3B otherwise) {
    switch (quality) {
    case E_ROLE_QUALITY_GREEN: return GK_GREEN;
    case E_ROLE_QUALITY_BLUE: return GK_BLUE;
    case E_ROLE_QUALITY_PURPLE: return GK_PURPLE;
    case E_ROLE_QUALITY_ORANGE: return GK_ORANGE;
    case E_ROLE_QUALITY_RED: return GK_RED;
    default: return otherwise;
    }
}

int GK_TOOLS::GetCurrentTime() { return CUserdata::GetInst()->getServerTime(); }

time_t GK_TOOLS::BeginningOfDay() { return BeginningOfDay(DeviceTimeNow()); }

time_t GK_TOOLS::BeginningOfDay(time_t now) { return CTimeFormatUtil::LocalBeginningOfDay(now); }

int GK_TOOLS::makeAwardString(cs::CSJsonDictionary* award, std::string& out) {
    if (!award) return 0;
    out.clear();
    const CSJson::Value& v = award->value();
    std::string kind;
    award->getDataFromArrayByIndex(0, kind);
    if (kind != "equip") {
        appendAwardPart(v, 0, out);
        out += ".";
        appendAwardPart(v, 1, out);
        out += ":";
        appendAwardPart(v, 2, out);
        return 1;
    }
    std::string type;
    int level = 0;
    if (v.size() > 2 && v[2].isObject()) {
        const CSJson::Value& item = v[2];
        if (item.isMember("type") && item["type"].isString()) type = item["type"].asString();
        if (item.isMember("level") && item["level"].isIntegral()) level = item["level"].asInt();
    }
    out = "equip." + type + "." + std::to_string(level) + ":1";
    return 1;
}

int GK_TOOLS::getGemLevel(int gemId) { return gemId < 1 ? 0 : gemId % 100; }

int GK_TOOLS::Rand(int low, int high) {
    if (high < low) std::swap(low, high);
    long long span = static_cast<long long>(high) - low + 1;
    return static_cast<int>(low + static_cast<long long>(std::rand()) % span);
}

std::string GK_TOOLS::IntToTimeAgo(long t) {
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
    return text.substr(0, cocos2d::cc_utf8_cut_bytes(text.data(), text.size(), 63));
}

void GK_TOOLS::AdaptWindowForFullScreen(IBasePanel* panel, const char* bgName, const char* fgName) {
    if (!panel || !bgName || !fgName) return;
    cocos2d::CCSize window = cocos2d::CCDirector::sharedDirector()->getWinSize();
    PanelFitting* fitting = GetPanelFitting();
    fitting->fitFullScreenBackground(panel, bgName, window);
    fitting->setPanelWidgetZOrder(panel, fgName, 1);
}

int GK_TOOLS::getNameLen(const char* text) {
    if (!text || !*text) return 0;
    const size_t length = std::char_traits<char>::length(text);
    size_t pos = 0;
    int count = 1;
    for (;;) {
        int n = leadingOnes(static_cast<unsigned char>(text[pos]));
        pos += n ? n : 1;
        if (pos >= length) return count;
        ++count;
    }
}
