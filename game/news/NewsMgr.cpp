#include "news/NewsMgr.h"

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptEngine.h"
#include "net/MessageMgr.h"
#include "panels/CUIManager.h"
#include "panels/SceneObject.h"

USING_NS_CC;

namespace {

CNewsMgr* s_newsMgr = nullptr;

}  // namespace

// --- CNewsData -------------------------------------------------------------------------

CNewsData::~CNewsData() { delete m_pNews; }

std::string CNewsData::getNewsJsonData() { return m_pNews ? m_pNews->getDescription() : std::string(); }

void CNewsData::setNewsJson(cs::CSJsonDictionary* news) {
    if (news == m_pNews) return;
    delete m_pNews;
    m_pNews = news;
}

// --- CNewsMgr --------------------------------------------------------------------------

CNewsMgr* CNewsMgr::GetInst() {
    if (!s_newsMgr) s_newsMgr = new CNewsMgr();
    return s_newsMgr;
}

void CNewsMgr::purgeInstance() {
    delete s_newsMgr;
    s_newsMgr = nullptr;
}

CNewsMgr::CNewsMgr() : m_pMsgMgr(CMessageMgr::GetNewInst(false)) {}

CNewsMgr::~CNewsMgr() {
    delete m_pNewsObj;
    CC_SAFE_RELEASE_NULL(m_pMsgMgr);
}

void CNewsMgr::resumeNews() { executeScriptChunk("NewsManager:launchNews()"); }

void CNewsMgr::HideNewsPanel() {
    if (m_pNewsObj) HideUiObject(m_pNewsObj, kPanelAnimStackWipe);
}

void CNewsMgr::registerNewsReader(NewsMgrNotifyDelegate* reader) {
    if (!m_readers.insert(reader).second) CCLog("Already registered !!");
}

void CNewsMgr::unregisterNewsReader(NewsMgrNotifyDelegate* reader) { m_readers.erase(reader); }
