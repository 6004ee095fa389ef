/*
 * Computes the gold-mine figures the panels show from the mine.dat, level.dat and buy.dat rows,
 * the two settings and the server clock, and turns an occupation attempt into a free send, a price
 * confirmation or a notice. goldmineRate feeds the gathered and robbery figures, so a caller works
 * out the rate once from type and holder level and passes it on. Int results go through
 * clampToInt, and time differences are taken in long long first. The remaining helpers put
 * numbers, notices and countdowns on widgets that may be missing.
 */
#include "goldmine/GoldMinePanelRules.h"

#include <algorithm>
#include <climits>

#include "core/util/SafeFormat.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/cfg/PlayerCfg.h"
#include "data/cfg/StageCfg.h"
#include "data/player/PlayerCore.h"
#include "goldmine/GoldMan2.h"
#include "goldmine/GoldMineYield.h"
#include "goldmine/GoldmineApi.h"
#include "helpers/CCDTimeUtil.h"
#include "widgets/UILabel.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// Saturates instead of wrapping: 3,000,000,000 becomes INT_MAX and -3,000,000,000 becomes INT_MIN.
int clampToInt(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

double setting(const char* name) { return CGameConfig::GetInst()->GetFloatValue(name); }

}  // namespace

// Integer division truncates toward zero: 47 gives 40, 70 gives 70 and -5 gives 0.
int goldmineLevelBand(int level) { return (level / 10) * 10; }

int goldmineHourlyOutput(EN_Goldmine_type type, int level) {
    CGameDataMgr* tables = CGameDataMgr::GetInst();
    const SmineCfg* mine = tables->GetGoldmineData(type);
    const SlevelCfg* row = tables->GetLevelData(level);
    // A missing row for either the type or the level yields 0 gold an hour, and so 0 per second.
    if (!mine || !row) return 0;
    return clampToInt(goldmine::hourlyGold(mine->baseOutput, row->goldFactor));
}

GoldMineRate goldmineRate(EN_Goldmine_type type, int level) {
    GoldMineRate rate;
    rate.hourly = goldmineHourlyOutput(type, level);
    // Divided in double before narrowing: 7200 gold an hour gives 2.0 per second, 100 gives about
    // 0.0278.
    rate.perSecond = static_cast<float>(rate.hourly / 3600.0);
    rate.cap = clampToInt(goldmine::outputCap(rate.hourly, setting("MineMaxOutput")));
    return rate;
}

int goldmineGatheredUncapped(const GoldMineRate& rate, int start, int output) {
    // The difference is taken in long long so a far-off start cannot overflow int before clamping;
    // a start in the future gives a negative elapsed time.
    const long long elapsed = static_cast<long long>(GK_TOOLS::GetCurrentTime()) - start;
    return clampToInt(output + goldmine::goldProduced(rate.hourly, elapsed));
}

int goldmineGathered(const GoldMineRate& rate, int start, int output) {
    const int gathered = goldmineGatheredUncapped(rate, start, output);
    // Values at or below the cap pass unchanged; with cap 5000, 5200 gathered comes back as 5000.
    return gathered > rate.cap ? rate.cap : gathered;
}

int goldmineHoldingLeft(int start) {
    const long long holding = goldmine::holdingSeconds(setting("MineOccupyTime"));
    // Holding length minus time elapsed: a holding of 7200 seconds begun 7500 seconds ago gives
    // -300.
    return clampToInt(holding - (static_cast<long long>(GK_TOOLS::GetCurrentTime()) - start));
}

GoldMineRobbery goldmineRobbery(EN_Goldmine_type type, const GoldMineRate& rate, int start, int output) {
    const long long elapsed = static_cast<long long>(GK_TOOLS::GetCurrentTime()) - start;
    // Unlike goldmineGatheredUncapped, the produced gold here also takes the holding length and
    // the output setting, and its sum with the reported output is then kept within rate.cap before
    // the robbable share is taken.
    const long long produced =
        goldmine::goldGathered(rate.hourly, elapsed, goldmine::holdingSeconds(setting("MineOccupyTime")),
                               setting("MineMaxOutput"));
    GoldMineRobbery robbery;
    robbery.robbable = clampToInt(goldmine::robbableGold(std::min<long long>(rate.cap, output + produced)));
    robbery.cost = GoldMan2::GetInst()->calcDespoilByType(robbery.robbable, type);
    // With robbable 1000 and a cost of 200, a won robbery gains 800.
    robbery.gain = robbery.robbable - robbery.cost;
    return robbery;
}

int goldmineTruceSeconds(EN_Goldmine_type type) {
    const SmineCfg* mine = CGameDataMgr::GetInst()->GetGoldmineData(type);
    return mine ? mine->truceSeconds : 0;
}

OccupationTry goldmineOccupationTry() {
    OccupationTry result;
    // Free tries are checked first, so a bought try is offered only once no free one is left.
    const int free = getOccFreeLeftTime();
    const int bought = getOccBuyTimeLeft();
    if (free >= 1) {
        result.kind = OccupationTry::kFree;
        return result;
    }
    if (bought < 1) return result;
    // The row of the next bought try is one past the number already bought with cash: after two
    // purchases, row 3 gives the price.
    const SbuyCfg* row = CGameDataMgr::GetInst()->GetBuyData(PlayerCore::getGoldMineCashOccTime() + 1);
    // A missing row or a price of 0 counts as no bought try to be had, so the result stays
    // kRunOut.
    if (!row || row->cashPrice == 0) return result;
    result.price = row->cashPrice;
    // Cash equal to the price is enough: cash 50 against price 50 gives kBuy.
    result.kind = PlayerCore::getCashValue() >= row->cashPrice ? OccupationTry::kBuy : OccupationTry::kNoCash;
    return result;
}

bool offerOccupationTry(const char* confirmKey, const char* noCashKey, CCObject* target,
                        MessageBox::SEL_MessageBoxOk onOk, void* arg) {
    const OccupationTry attempt = goldmineOccupationTry();
    switch (attempt.kind) {
    case OccupationTry::kFree:
        return true;
    case OccupationTry::kBuy: {
        // The price fills the confirmation text; the purchase happens only when OK calls
        // target->onOk(arg), so false tells the caller not to send now.
        const std::string text = SafeFormat(getLocalStringValue(confirmKey), attempt.price);
        GetMessageBox()->open(2, text.c_str(), target, onOk, arg);
        return false;
    }
    case OccupationTry::kNoCash:
        goldmineNotice(noCashKey);
        return false;
    case OccupationTry::kRunOut:
        goldmineNotice("E_STR_OCCUPATION_TIMES_RUN_OUT");
        return false;
    }
    // Reached only for a kind value outside the four enumerators.
    return false;
}

void goldmineNotice(const char* key) { GetMessageBox()->open(0, getLocalStringValue(key), nullptr, nullptr, nullptr); }

void goldmineShow(UIWidget* widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

void goldmineShowNumber(UILabel* label, int value, const ccColor3B& colour) {
    if (!label) return;
    label->setTextFromInt(value);
    label->setColor(colour);
    // The current opacity is saved and put back after the 255-then-0 run, so a label faded by its
    // panel keeps its fade.
    const int opacity = label->getOpacity();
    label->setOpacity(255);
    label->setOpacity(0);
    label->setOpacity(opacity);
}

CCDTimeUtil* goldmineCountdown(CCDTimeUtil* existing, UIWidget* host, int seconds, int fontSize, CCObject* target,
                               SEL_CallFunc onEnd) {
    if (existing) {
        // Stopping before setting the time restarts an existing countdown from the new seconds
        // rather than letting the old one run on.
        existing->stopCounting();
        existing->SetCDTime(seconds);
        existing->setUtilVisible(true);
        return existing;
    }
    // With no end callback the target is not passed either.
    CCDTimeUtil* countdown = CCDTimeUtil::CreateMe(seconds, host, onEnd ? target : nullptr, onEnd);
    if (!countdown) return nullptr;
    countdown->setFontSize(fontSize);
    countdown->setColor(GK_RED);
    return countdown;
}
