#pragma once
// The native chat's manager: the messages of each channel, the sends and
// their replies, red bags, and the hooks through which the city attaches
// (it registers as the chat view and the manager as a news reader while it
// is shown). The drawer that shows the messages is CChatMainPanel.
//
// Messages wait in a channel's incoming list until the drawer shows them;
// then they move into the channel's history. Both keep the channel's newest
// kHistoryLines. History and incoming lists own their records: a record
// leaves them only deleted (trimmed, a red bag opened, a duplicate red bag
// skipped) or when the manager goes.
//
// Requests go through the shared request manager (foreground): a reply that
// is not code 0 with the echoed arguments (an object with a text "name" and
// a non-empty text "content"; a red bag's "id" above 0) changes nothing.
//
// Ownership: a singleton made on first use and kept for the process; the
// view is borrowed and must unregister before it goes. Threads: main thread only.

#include <list>
#include <string>

#include "CCObject.h"
#include "chat/ChatData.h"
#include "chat/ChatDrawerDelegate.h"
#include "chat/ChatMainPanel.h"
#include "chat/ChatViewDelegate.h"
#include "news/NewsMgr.h"
#include "panels/SceneObject.h"

// The drawer's handle. It is persistent, so closing every panel keeps the
// drawer; on each show it gives the drawer the manager to read and send
// through.
class ChatSceneObj : public SceneObject<CChatMainPanel> {
public:
    bool ShouldBePersistent() override { return true; }
    void PreProcess() override;
};

class CChatMgr : public cocos2d::CCObject, public NewsMgrNotifyDelegate, public ChatDrawerDelegate {
public:
    static constexpr size_t kHistoryLines = kChatHistoryLines;

    static CChatMgr* getInst();

    // --- hooks of the city ---
    void registerViewDelegate(ChatViewDelegate* view) { m_pView = view; }
    void unregisterViewDelegate() { m_pView = nullptr; }
    void resetPanels() { m_pView = nullptr; }
    void viewActivated() {}
    // The drawer's input switch; nothing while there is no drawer.
    void SetInputEnabled(bool enabled);
    ChatViewDelegate* getViewDelegate() { return m_pView; }

    // A batch of received messages ("ims", "headlines", "legiontalks",
    // "chat_red_bag"), borrowed for the call. Of each list only the newest
    // kHistoryLines are read (the highest ids of the red bags); one log line
    // tells how many were dropped.
    void onNewsUpdated(cs::CSJsonDictionary* news) override;

    // --- sends ---
    // World and loudspeaker messages cost a speaker (a box offers the store
    // when none is left); a legion message is free. An empty text sends
    // nothing.
    void sendWorldChat(const std::string& name, const std::string& text) override;
    void sendLegion(const std::string& name, const std::string& text) override;
    void sendLoudSpeaker(const std::string& name, const std::string& text) override;
    void openChatRedBag(int id) override;
    void gotoStore(void*) {}
    void decrementLittleSpeakerCount();
    void decrementLoudSpeakerCount();

    // --- replies (the dictionary is borrowed) ---
    void onWorldChatResponse(cs::CSJsonDictionary* reply);
    void onLegionResponse(cs::CSJsonDictionary* reply);
    void onLoudSpeakerResponse(cs::CSJsonDictionary* reply);
    void onChatRedBagResponse(cs::CSJsonDictionary* reply);

    // --- the lists (channel 0 to 3; others answer an empty list) ---
    std::list<ST_ChatData*>& history(int channel) override;
    std::list<ST_ChatData*>& incoming(int channel);
    // Drops the oldest history records of the channel (deleting them) until
    // at most keep remain.
    void trimHistory(int channel, size_t keep) override;
    // Moves the channel's incoming messages into its history, in order,
    // deleting a red bag whose id the history already holds; the moved
    // records are appended to moved (borrowed).
    void takeIncoming(int channel, std::list<ST_ChatData*>* moved) override;
    // Deletes every record (tests, and the manager's end).
    void clearMessages();

    int getLastChannel() const { return m_nChannel; }
    void setLastChannel(int channel) override { m_nChannel = channel; }

    // The drawer's handle (persistent) and the drawer while it exists.
    ISceneObject* drawerObject() { return &m_drawer; }
    CChatMainPanel* getDrawer() { return m_drawer.getPanel(); }

    ~CChatMgr() override;

private:
    CChatMgr() = default;
    // A plain message from a news entry or an echoed reply.
    void append(int channel, int uid, int time, const char* name, const char* content, int redBagId, int kind);
    bool hasSpeaker(int materialId, const char* missingKey);
    void send(const char* act, const char* mod, const std::string& args,
              void (CChatMgr::*handler)(cs::CSJsonDictionary*));
    void refreshDrawer(bool clearInput, bool updateChat);

    std::list<ST_ChatData*> m_history[kChatChannelCount];
    std::list<ST_ChatData*> m_incoming[kChatChannelCount];
    int m_nChannel = kChatWorld;
    ChatViewDelegate* m_pView = nullptr;
    ChatSceneObj m_drawer;
};
