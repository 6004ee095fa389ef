/*
 * Turns queued texts into toast widgets under the manager's top view; each moves up 90 points and
 * then removes itself. showToast builds one toast and places it by its index. ShowPanel and
 * ShowPanelEx walk their queues through it and drop only the texts that became toasts.
 */
#include "panels/CPrompt.h"

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "panels/CSoundMgr.h"
#include "layout/JsonLoader.h"
#include "panels/UiMgr.h"
#include "widgets/UILabel.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

const float kToastGap = 10.f;

bool sameColour(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

const char* const CPrompt::kLayoutPath = "panel/prompt.json";
const float CPrompt::kRiseTime = 1.5f;
const float CPrompt::kRiseHeight = 90.f;

CPrompt* CPrompt::GetInst() {
    static CPrompt* instance = new CPrompt();
    return instance;
}

void CPrompt::AddPromt(const char* text) { m_texts.push_back(text ? text : ""); }

void CPrompt::AddPromtWithColor(const char* text, const ccColor3B& colour) {
    // emplace leaves an existing key alone, which is why a text queued twice keeps its first
    // colour.
    m_coloured.emplace(text ? text : "", colour);
}

void CPrompt::show(const char* text, const ccColor3B& colour) {
    AddPromt(text);
    ShowPanel(colour);
}

bool CPrompt::showToast(const std::string& text, const ccColor3B& colour, int i, int direction) {
    UIWidget* toast = createWidgetByName(kLayoutPath);
    if (!toast) return false;
    // Keeps the toast's own colour from passing down to the label, whose colour is set just below.
    toast->setCascadeColorEnabled(false);
    if (UILabel* label = dynamic_cast<UILabel*>(toast->getChildByName("prompt_txt_tx"))) {
        label->setText(text.c_str());
        label->setColor(colour);
    }
    const CCSize size = toast->getContentSize();
    // Centred horizontally on the top view's middle. For example, a toast 40 high at i 2 sits 2 ×
    // (20 + 10) = 60 above the middle with direction 1, or 60 below it with -1.
    toast->setPosition(CCPoint(-size.width / 2, direction * i * (size.height / 2 + kToastGap)));
    AddToTopView(toast);
    toast->runAction(CCSequence::createWithTwoActions(
        CCMoveBy::create(kRiseTime, CCPoint(0.f, kRiseHeight)),
        CCCallFuncO::create(this, callfuncO_selector(CPrompt::onRiseEnded), toast)));
    return true;
}

void CPrompt::onRiseEnded(CCObject* toast) { static_cast<UIWidget*>(toast)->removeFromParentAndCleanup(true); }

void CPrompt::ShowPanel(const ccColor3B& colour) {
    // The sound is picked from the colour alone, before any text is looked at.
    CSoundMgr::GetInst()->PlayGameSound(sameColour(colour, GK_RED) ? E_FAILIURE_EFFECT : E_SUCCESS_EFFECT);
    size_t shown = 0;
    while (shown < m_texts.size() && showToast(m_texts[shown], colour, (int)shown, 1)) ++shown;
    // Only the texts shown are erased; a failed build leaves that text and those after it queued.
    m_texts.erase(m_texts.begin(), m_texts.begin() + shown);
}

void CPrompt::ShowPanelEx() {
    int i = 0;
    // i counts the toasts placed; the map walks its texts in key order, and erase hands back the
    // next entry.
    for (auto it = m_coloured.begin(); it != m_coloured.end(); ++i) {
        if (!showToast(it->first, it->second, i, -1)) return;
        it = m_coloured.erase(it);
    }
}
