#pragma once
// The native end of the news: the news itself is fetched and shown by the
// scripts (their NewsManager); the program starts that polling when the
// city opens and keeps the set of native news readers (the chat manager
// while the city is shown). CNewsData is the record holder that the news
// panel reads.
//
// Ownership: CNewsMgr is made with new on the first GetInst and deleted by
// purgeInstance (the exit path). It owns its second request manager and
// the news panel's handle; readers are borrowed and must unregister before
// they go.
// Threads: main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "CCObject.h"
#include "news/NewsItem.h"

namespace cs {
class CSJsonDictionary;
}
class CMessageMgr;
class CNewsPanel;
class NewsPanelObject;
template <class T>
class SceneObject;

// A native reader of news batches.
class NewsMgrNotifyDelegate {
public:
    virtual ~NewsMgrNotifyDelegate() = default;
    // The batch is borrowed for the call.
    virtual void onNewsUpdated(cs::CSJsonDictionary* news) = 0;
};

class CNewsData {
public:
    // Items one batch may hold. A batch lists a player's latest news, a few
    // dozen items, so this leaves ample room while a runaway batch costs no
    // more than this.
    static constexpr int kMaxNewsItemsPerBatch = 500;

    CNewsData() = default;
    // Deletes the dictionary it holds.
    ~CNewsData();
    CNewsData(const CNewsData&) = delete;
    CNewsData& operator=(const CNewsData&) = delete;

    std::vector<SNewsItem>& GetNewsData() { return m_items; }
    // The dictionary's JSON text; "" without one.
    std::string getNewsJsonData();
    // Takes the dictionary (null forgets the one held).
    void setNewsJson(cs::CSJsonDictionary* news);
    // Replaces the items with the objects of the batch's "news" array, in
    // order: "text", "kind", "time", "id" (the replay id) and "material";
    // missing members read "" or 0, other elements are skipped. A time
    // outside 0..4294967295 reads 0, as a missing one (one log line per
    // batch). Past kMaxNewsItemsPerBatch elements the rest is dropped (one
    // log line). The batch is borrowed.
    void readItems(const cs::CSJsonDictionary& news);

private:
    std::vector<SNewsItem> m_items;
    cs::CSJsonDictionary* m_pNews = nullptr;
};

class CNewsMgr : public cocos2d::CCObject {
public:
    static CNewsMgr* GetInst();
    static void purgeInstance();

    // Starts the scripts' news polling ("NewsManager:launchNews()").
    void resumeNews();
    // Hooks of the login road; the news has nothing to stop or start there.
    void haltNews() {}
    void StartRequest() {}
    // Hides the news panel (the automatic hide kind 4).
    void HideNewsPanel();

    // A reader already registered is logged at the debug level ("Already
    // registered !!"; the city registers again on every show) and
    // kept once; unregistering an absent reader does nothing.
    void registerNewsReader(NewsMgrNotifyDelegate* reader);
    void unregisterNewsReader(NewsMgrNotifyDelegate* reader);
    bool isNewsReader(NewsMgrNotifyDelegate* reader) const { return m_readers.count(reader) != 0; }
    size_t newsReaderCount() const { return m_readers.size(); }

    // Null until news data is handed over; the scripts show the news, so
    // the running game hands none.
    CNewsData* GetNewsData() { return m_pNewsData; }
    // Takes the data (null forgets the data held).
    void setNewsData(CNewsData* data);
    // The news panel's handle (not persistent, no name); nothing of the
    // game shows it.
    SceneObject<CNewsPanel>* newsPanelObject();
    // The second request manager (no user feedback), owned.
    CMessageMgr* requestManager() { return m_pMsgMgr; }

    ~CNewsMgr() override;

private:
    CNewsMgr();

    CNewsData* m_pNewsData = nullptr;
    NewsPanelObject* m_pNewsObj = nullptr;
    CMessageMgr* m_pMsgMgr = nullptr;
    std::set<NewsMgrNotifyDelegate*> m_readers;
};

// The news panel seam (core/services/NewsPanel.h) through the news
// manager: a replay started from the news closes the news panel. Installed
// at start-up; the uninstall puts the logging default back (tests).
void InstallNewsPanel();
void UninstallNewsPanel();
