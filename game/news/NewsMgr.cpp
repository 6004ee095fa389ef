/*
 * Holds the parsed news items and runs the news manager singleton. CNewsData owns one JSON
 * dictionary and the items read from a batch. CNewsMgr owns the data, the panel handle and a
 * request manager, and keeps a set of readers. The handle points the panel at the manager's items
 * and hide before every show. The seam object also forwards its hide to the manager, so both close
 * routes end in HideNewsPanel.
 */
#include "news/NewsMgr.h"

#include <memory>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptEngine.h"
#include "core/services/NewsPanel.h"
#include "net/MessageMgr.h"
#include "news/NewsPanel.h"
#include "panels/CUIManager.h"
#include "panels/SceneObject.h"

USING_NS_CC;

namespace {

// Set by the first GetInst and put back to null by purgeInstance, so a later GetInst builds a
// fresh manager.
CNewsMgr* s_newsMgr = nullptr;

class NewsPanelThroughManager : public NewsPanel {
public:
    void HideNewsPanel() override { CNewsMgr::GetInst()->HideNewsPanel(); }
};

// Lives for the whole program; InstallNewsPanel hands its address to the seam, and
// UninstallNewsPanel clears the seam only while it still holds this address.
NewsPanelThroughManager s_newsPanel;

}  // namespace

// The news panel's handle: before every show it gives the panel the
// manager's items and the manager's hide.
class NewsPanelObject : public SceneObject<CNewsPanel> {
public:
    void PreProcess() override {
        // The lambda looks the manager up on each call instead of capturing the data, so data
        // handed over or replaced later through setNewsData is seen; it returns null while there
        // is none.
        m_pPanel->setItemSource([]() -> std::vector<SNewsItem>* {
            CNewsData* data = CNewsMgr::GetInst()->GetNewsData();
            return data ? &data->GetNewsData() : nullptr;
        });
        m_pPanel->setCloseHandler([]() { CNewsMgr::GetInst()->HideNewsPanel(); });
    }
};

// --- CNewsData -------------------------------------------------------------------------

CNewsData::~CNewsData() { delete m_pNews; }

std::string CNewsData::getNewsJsonData() { return m_pNews ? m_pNews->getDescription() : std::string(); }

void CNewsData::setNewsJson(cs::CSJsonDictionary* news) {
    // Guards against receiving the dictionary already held; deleting it and then keeping it would
    // leave a dangling pointer. setNewsData guards the same way.
    if (news == m_pNews) return;
    delete m_pNews;
    m_pNews = news;
}

void CNewsData::readItems(const cs::CSJsonDictionary& news) {
    m_items.clear();
    int count = news.getArrayItemCount("news");
    // A batch of 800 elements is cut to 500 and logged once.
    if (count > kMaxNewsItemsPerBatch) {
        CCLog("news: a batch of %d items; the first %d are kept, the rest dropped", count, kMaxNewsItemsPerBatch);
        count = kMaxNewsItemsPerBatch;
    }
    int badTimes = 0;
    for (int i = 0; i < count; ++i) {
        cs::DictPtr entry(news.getSubItemFromArray("news", i));
        // Skipped elements leave no item, so an item's index can differ from its position in the
        // array.
        if (!entry || !entry->isObject()) continue;
        SNewsItem item;
        const char* text = entry->getItemStringValue("text");
        const char* kind = entry->getItemStringValue("kind");
        item.text = text ? text : "";
        item.kind = kind ? kind : "";
        const long long time = entry->getItemInt64Value("time", 0);
        // A time of -5 or 5000000000 is only counted; item.time keeps its 0.
        if (time < 0 || time > static_cast<long long>(UINT32_MAX)) {
            ++badTimes;
        } else {
            item.time = static_cast<uint32_t>(time);
        }
        item.replayId = entry->getItemIntValue("id", 0);
        item.materialId = entry->getItemIntValue("material", 0);
        m_items.push_back(item);
    }
    if (badTimes > 0) CCLog("news: %d items with a time before 1970 or past 2106; their time reads 0", badTimes);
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

// The request manager is released through CC_SAFE_RELEASE_NULL in the destructor, not deleted.
CNewsMgr::CNewsMgr() : m_pNewsObj(new NewsPanelObject()), m_pMsgMgr(CMessageMgr::GetNewInst(false)) {}

CNewsMgr::~CNewsMgr() {
    delete m_pNewsObj;
    delete m_pNewsData;
    CC_SAFE_RELEASE_NULL(m_pMsgMgr);
}

void CNewsMgr::setNewsData(CNewsData* data) {
    if (data == m_pNewsData) return;
    delete m_pNewsData;
    m_pNewsData = data;
}

void CNewsMgr::resumeNews() { executeScriptChunk("NewsManager:launchNews()"); }

SceneObject<CNewsPanel>* CNewsMgr::newsPanelObject() { return m_pNewsObj; }

void CNewsMgr::HideNewsPanel() {
    // Does nothing while the panel is not built, so it is harmless to call when nothing is shown.
    if (m_pNewsObj->getPanel()) HideUiObject(m_pNewsObj, kPanelAnimStackWipe);
}

void CNewsMgr::registerNewsReader(NewsMgrNotifyDelegate* reader) {
    // The set's insert reports false for a reader already present and keeps a single entry.
    if (!m_readers.insert(reader).second) CCLogDebug("Already registered !!");
}

void CNewsMgr::unregisterNewsReader(NewsMgrNotifyDelegate* reader) { m_readers.erase(reader); }

void InstallNewsPanel() { SetNewsPanel(&s_newsPanel); }

void UninstallNewsPanel() {
    if (GetNewsPanel() == &s_newsPanel) SetNewsPanel(nullptr);
}
