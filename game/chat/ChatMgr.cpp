/*
 * Holds each chat channel's received messages in two owning list arrays, fills them from news
 * batches and echoed send replies, and posts chat, loudspeaker and red-bag requests. New records
 * are made only by append, which puts them in a channel's incoming list and trims that list to
 * kHistoryLines. The drawer later calls takeIncoming to move them into history; there trimHistory
 * and an opened red bag delete them. A send first checks the speaker stock, then posts through the
 * request manager with a named reply handler. Each handler accepts only a successful reply that
 * echoes its arguments; it then spends the speaker, records the echo and refreshes the drawer.
 */
#include "chat/ChatMgr.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "core/services/MessageBox.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "data/GameEnums.h"
#include "data/global/GlobalData.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKObjectManager.h"
#include "net/MessageMgr.h"
#include "net/Reply.h"

USING_NS_CC;

namespace {

// The list that history and incoming return for any channel outside 0 to kChatChannelCount - 1, so
// callers always get a reference and never index past the arrays.
std::list<ST_ChatData*> s_none;

// Looks up the player's stack of a material by id; it is null when the object manager holds none
// or the object is not a material, because dynamic_cast fails.
CGKMaterialObject* speakers(int materialId) {
    return dynamic_cast<CGKMaterialObject*>(CGKObjectManager::GetInst()->GetGKObject(materialId, OBJECT_TYPE_MATERIAL));
}

void takeSpeaker(int materialId) {
    CGKMaterialObject* stack = speakers(materialId);
    // Spends one speaker only when the stack exists and is not empty, so this call never takes the
    // count below zero.
    if (stack && stack->GetCount() > 0) stack->Dec(1);
}

// Turns a missing text into an empty one, because assigning a null char pointer to a std::string
// or passing it to the view is not allowed.
const char* text(const char* value) { return value ? value : ""; }

// The reply's echoed arguments when it is a success that carries what a
// message send echoes: an object with a text "name" and a non-empty text
// "content" (a send never goes out with an empty one).
cs::DictPtr echoedArgs(cs::CSJsonDictionary* reply) {
    // A failed reply is dropped without a log; only a success that lacks the echo logs the line
    // below.
    if (!replyOk(reply)) return nullptr;
    cs::DictPtr args = cs::objectMember(reply, "args");
    const char* content = args ? args->getItemStringValue("content") : nullptr;
    // A missing args object, a name that is not a string, or a null or empty content each reject
    // the reply; for example, an echo with name "a" and content "" returns null.
    if (!args || args->getItemType("name") != cs::kJsonString || !content || !*content) {
        CCLog("chat: a reply without the message it echoes changes nothing");
        return nullptr;
    }
    return args;
}

// Deletes the oldest records of a list until at most keep remain.
void dropOldest(std::list<ST_ChatData*>& list, size_t keep) {
    // The front is the oldest record because every record is pushed at the back; with 5 records
    // and keep 3, the first two are deleted, and keep 0 empties the list.
    while (list.size() > keep) {
        delete list.front();
        list.pop_front();
    }
}

// The red bags of a batch, at most keep of them: the highest ids (the
// newest) win; the kept ones stay in member order.
std::vector<std::string> newestRedBags(const cs::CSJsonDictionary& bags, size_t keep, int* dropped) {
    std::vector<std::string> ids = bags.getAllMemberNames();
    // A batch no larger than keep comes back whole, in member order, and adds nothing to dropped.
    if (ids.size() <= keep) return ids;
    *dropped += static_cast<int>(ids.size() - keep);
    std::vector<std::pair<long, size_t>> order;
    order.reserve(ids.size());
    // Each member name is parsed as a base-10 number and paired with its member index; a name that
    // does not parse counts as 0 and so loses to any positive id.
    for (size_t i = 0; i < ids.size(); ++i) order.emplace_back(std::strtol(ids[i].c_str(), nullptr, 10), i);
    // Partitions by descending id so that the first keep pairs hold the highest ids, in no set
    // order; for example, ids 7, 3, 9, 5 with keep 2 leave 9 and 7.
    std::nth_element(order.begin(), order.begin() + static_cast<long>(keep), order.end(),
                     [](const std::pair<long, size_t>& a, const std::pair<long, size_t>& b) { return a > b; });
    order.resize(keep);
    // Puts the kept pairs back in member order: 9 at index 2 and 7 at index 0 sort back to 7 then
    // 9.
    std::sort(order.begin(), order.end(),
              [](const std::pair<long, size_t>& a, const std::pair<long, size_t>& b) { return a.second < b.second; });
    std::vector<std::string> kept;
    for (const auto& entry : order) kept.push_back(ids[entry.second]);
    return kept;
}

}  // namespace

CChatMgr* CChatMgr::getInst() {
    // Never destroyed: the drawer's handle may still hold its panel at exit,
    // after the engine it belongs to is gone.
    static CChatMgr* s_chat = new CChatMgr();
    return s_chat;
}

// Frees every record, since both list arrays own theirs.
CChatMgr::~CChatMgr() { clearMessages(); }

void ChatSceneObj::PreProcess() { m_pPanel->setDelegate(CChatMgr::getInst()); }

std::list<ST_ChatData*>& CChatMgr::history(int channel) {
    if (channel < 0 || channel >= kChatChannelCount) return s_none;
    return m_history[channel];
}

std::list<ST_ChatData*>& CChatMgr::incoming(int channel) {
    if (channel < 0 || channel >= kChatChannelCount) return s_none;
    return m_incoming[channel];
}

void CChatMgr::clearMessages() {
    for (int c = 0; c < kChatChannelCount; ++c) {
        // Walks both arrays for each channel, deleting and then clearing each list so that no list
        // keeps a dangling pointer.
        for (std::list<ST_ChatData*>* list : {&m_history[c], &m_incoming[c]}) {
            for (ST_ChatData* message : *list) delete message;
            list->clear();
        }
    }
}

void CChatMgr::trimHistory(int channel, size_t keep) { dropOldest(history(channel), keep); }

void CChatMgr::takeIncoming(int channel, std::list<ST_ChatData*>* moved) {
    std::list<ST_ChatData*>& from = incoming(channel);
    std::list<ST_ChatData*>& to = history(channel);
    // The whole incoming list is walked in order and cleared once at the end, because the loop
    // either hands each record to history or deletes it.
    for (ST_ChatData* message : from) {
        bool duplicate = false;
        if (message->kind == kChatRedBag) {
            // Only red bags are checked, against history; history already holds the records moved
            // earlier in this same loop, so of two incoming bags with one id only the first is
            // kept.
            for (ST_ChatData* kept : to) duplicate = duplicate || kept->redBagId == message->redBagId;
        }
        if (duplicate) {
            delete message;
            continue;
        }
        to.push_back(message);
        // moved is optional; when it is given it receives the same pointers as history, which
        // still owns them.
        if (moved) moved->push_back(message);
    }
    from.clear();
}

void CChatMgr::append(int channel, int uid, int time, const char* name, const char* content, int redBagId,
                      int kind) {
    // The heap record is owned by the incoming list from here on; redBagId is 0 for a plain
    // message.
    ST_ChatData* message = new ST_ChatData();
    message->redBagId = redBagId;
    message->uid = uid;
    message->time = time;
    message->name = text(name);
    message->content = text(content);
    message->kind = kind;
    // Older messages than a channel shows could never be seen: they go now,
    // so a closed drawer does not let the waiting list grow.
    std::list<ST_ChatData*>& waiting = incoming(channel);
    waiting.push_back(message);
    dropOldest(waiting, kHistoryLines);
}

void CChatMgr::SetInputEnabled(bool enabled) {
    if (CChatMainPanel* drawer = getDrawer()) drawer->setInputEnabled(enabled);
}

// --- received messages -------------------------------------------------------------------

void CChatMgr::onNewsUpdated(cs::CSJsonDictionary* news) {
    // A null batch adds nothing; every record made below gets the local clock's time, not a time
    // from the entry.
    if (!news) return;
    const int now = GK_TOOLS::GetCurrentTime();
    struct Source {
        const char* key;
        int defaultUid;
    };
    // A list is oldest first; past what a channel shows only its newest
    // entries are read, so a runaway batch costs no more than a full one.
    int dropped = 0;
    const int keep = static_cast<int>(kHistoryLines);
    // Each source sets the uid used for entries without one: 0 for ims, -1 for headlines and
    // legion talks.
    for (const Source& source : {Source{"ims", 0}, Source{"headlines", -1}, Source{"legiontalks", -1}}) {
        const int count = news->getArrayItemCount(source.key);
        // With a keep of 100 and 130 entries, first is 30: entries 30 to 129 are read and 30 are
        // added to dropped.
        const int first = count > keep ? count - keep : 0;
        dropped += first;
        for (int i = first; i < count; ++i) {
            cs::DictPtr entry(news->getSubItemFromArray(source.key, i));
            // An index whose item is not an object is skipped, and it does not count as dropped.
            if (!entry) continue;
            const int uid = entry->getItemIntValue("uid", source.defaultUid);
            int channel = kChatWorld;
            // Sources are told apart by their first letter; a headline with a uid other than 0
            // goes to the loudspeaker channel and one with uid 0 to the system channel, so a
            // headline without a uid (default -1) becomes a loudspeaker line.
            if (source.key[0] == 'h') channel = uid != 0 ? kChatLoudSpeaker : kChatSystem;
            // Legion talks go to the legion channel; ims stay on the world channel.
            if (source.key[0] == 'l') channel = kChatLegion;
            append(channel, uid, now, entry->getItemStringValue("name"), entry->getItemStringValue("content"), 0,
                   kChatMessage);
        }
    }
    cs::DictPtr bags(news->getSubDictionary("chat_red_bag"));
    // Without a chat_red_bag object the loop walks an empty vector, so bags is dereferenced only
    // when it is non-null.
    for (const std::string& id : bags ? newestRedBags(*bags, kHistoryLines, &dropped) : std::vector<std::string>()) {
        cs::DictPtr bag(bags->getSubDictionary(id.c_str()));
        // A bag member that is not an object still makes a red-bag record, with uid -1 and an
        // empty name; every bag's content is empty and its id is atoi of the member name.
        append(kChatLegion, bag ? bag->getItemIntValue("uid", -1) : -1, now, bag ? bag->getItemStringValue("name") : "",
               "", std::atoi(id.c_str()), kChatRedBag);
    }
    // One line for the whole batch, summing what every list and the red bags skipped.
    if (dropped > 0)
        CCLog("chat: a batch held %d messages more than the %d a list shows; the newest were kept", dropped, keep);
}

// --- sends ---------------------------------------------------------------------------------

bool CChatMgr::hasSpeaker(int materialId, const char* missingKey) {
    // A missing material object refuses the send without a box; a count below 1 opens a box with
    // the localized missingKey text, whose confirm calls gotoStore.
    CGKMaterialObject* stack = speakers(materialId);
    if (!stack) return false;
    if (stack->GetCount() < 1) {
        GetMessageBox()->open(2, getLocalStringValue(missingKey), this,
                              (MessageBox::SEL_MessageBoxOk)(&CChatMgr::gotoStore), nullptr);
        return false;
    }
    return true;
}

void CChatMgr::send(const char* act, const char* mod, const std::string& args,
                    void (CChatMgr::*handler)(cs::CSJsonDictionary*)) {
    // Posts to the game server address held in global data; the reply calls handler on this
    // manager.
    CMessageMgr::GetInst()->RequestPost(CGlobalData::GetInst()->m_strGameServer.c_str(), act, mod, args, this,
                                        (SEL_MsgCallback)handler);
}

namespace {

// Builds the compact JSON that echoedArgs later reads back; the key is added only when one is
// given, which in this file only the world send does.
std::string messageArgs(const std::string& name, const std::string& content, const char* key) {
    cs::CSJsonDictionary args;
    args.insertItem("name", name.c_str());
    args.insertItem("content", content.c_str());
    if (key) args.insertItem("key", key);
    return args.getCompactDescription();
}

}  // namespace

void CChatMgr::sendWorldChat(const std::string& name, const std::string& text) {
    // The speaker check comes first, so an empty text with no speakers left still opens the store
    // box; the speaker itself is spent only in the reply handler.
    if (!hasSpeaker(kLittleSpeakerId, "E_STR_CHAT_NOT_ENOUGH_XIAO") || text.empty()) return;
    send("im", "message", messageArgs(name, text, CGlobalData::GetInst()->m_strAuthKey.c_str()),
         &CChatMgr::onWorldChatResponse);
}

// Legion messages skip the speaker check and cost nothing.
void CChatMgr::sendLegion(const std::string& name, const std::string& text) {
    if (text.empty()) return;
    send("legiontalk", "message", messageArgs(name, text, nullptr), &CChatMgr::onLegionResponse);
}

void CChatMgr::sendLoudSpeaker(const std::string& name, const std::string& text) {
    if (!hasSpeaker(kLoudSpeakerId, "E_STR_CHAT_NOT_ENOUGH_DA") || text.empty()) return;
    send("headline", "message", messageArgs(name, text, nullptr), &CChatMgr::onLoudSpeakerResponse);
}

void CChatMgr::openChatRedBag(int id) {
    // The id goes into the JSON as a bare number; onChatRedBagResponse reads it back as args "id".
    send("open_chat_bag", "redbag", "{\"id\":" + std::to_string(id) + "}", &CChatMgr::onChatRedBagResponse);
}

void CChatMgr::decrementLittleSpeakerCount() { takeSpeaker(kLittleSpeakerId); }

void CChatMgr::decrementLoudSpeakerCount() { takeSpeaker(kLoudSpeakerId); }

// --- replies -------------------------------------------------------------------------------

void CChatMgr::refreshDrawer(bool clearInput, bool updateChat) {
    // Nothing happens while the drawer is closed; the records wait in incoming for the next show.
    CChatMainPanel* drawer = getDrawer();
    if (!drawer) return;
    if (clearInput) drawer->clearInputWords();
    if (updateChat) drawer->updateChat();
    // The little panel state is refreshed on every call, whatever the two flags say.
    drawer->updateLittlePanelState();
}

void CChatMgr::onWorldChatResponse(cs::CSJsonDictionary* reply) {
    cs::DictPtr args = echoedArgs(reply);
    if (!args) return;
    // A speaker is taken only after the server accepted the message, and only from the local
    // stack.
    decrementLittleSpeakerCount();
    // The record's time is the reply's serverTime narrowed to int, or 0 when it is absent.
    append(kChatWorld, 0, static_cast<int>(reply->getItemInt64Value("serverTime", 0)), args->getItemStringValue("name"),
           args->getItemStringValue("content"), 0, kChatMessage);
    refreshDrawer(true, true);
}

void CChatMgr::onLegionResponse(cs::CSJsonDictionary* reply) {
    cs::DictPtr args = echoedArgs(reply);
    if (!args) return;
    // A legion echo is recorded like a world one but spends no speaker.
    append(kChatLegion, 0, static_cast<int>(reply->getItemInt64Value("serverTime", 0)),
           args->getItemStringValue("name"), args->getItemStringValue("content"), 0, kChatMessage);
    refreshDrawer(true, true);
}

void CChatMgr::onLoudSpeakerResponse(cs::CSJsonDictionary* reply) {
    cs::DictPtr args = echoedArgs(reply);
    if (!args) return;
    decrementLoudSpeakerCount();
    // A loudspeaker echo adds no chat record; it goes only to the registered view, so with no view
    // the line is not shown, yet the speaker has already been spent.
    if (m_pView) m_pView->updateLoudSpeaker(text(args->getItemStringValue("name")), text(args->getItemStringValue("content")));
    // Input is cleared but the chat list is not rebuilt, since no record changed.
    refreshDrawer(true, false);
}

void CChatMgr::onChatRedBagResponse(cs::CSJsonDictionary* reply) {
    if (!replyOk(reply)) return;
    // Plain messages carry red-bag id 0: only an echoed id above 0 names a bag.
    cs::DictPtr args = cs::objectMember(reply, "args");
    const int opened = args ? args->getItemIntValue("id", 0) : 0;
    if (opened < 1) {
        CCLog("chat: a red-bag reply without the bag it opened changes nothing");
        return;
    }
    cs::DictPtr data = replyData(reply);
    cs::DictPtr awards(data ? data->getSubDictionary("awards") : nullptr);
    // ParseAwardData receives the awards object, or null when the reply carries none.
    GK_TOOLS::ParseAwardData(awards.get());
    std::string award;
    // Each array entry extends one award string; the entry that getDataFromArrayByIndex hands out
    // is deleted by this loop.
    for (int i = 0; awards && i < awards->getItemCount(); ++i) {
        cs::CSJsonDictionary* entry = nullptr;
        if (!awards->getDataFromArrayByIndex(i, &entry)) continue;
        GK_TOOLS::makeAwardString(entry, award);
        delete entry;
    }
    // The award panel's script is required first so that its function exists when it is called
    // with the combined text.
    executeScriptChunk("require 'ceremony/panel/legion/red_bag_award_panel'");
    executeVoidFunc("redbagAwardPanel", "s", award.c_str());
    std::list<ST_ChatData*>& legion = history(kChatLegion);
    // Removes every legion history record of the opened bag; records still waiting in incoming are
    // not touched.
    for (auto it = legion.begin(); it != legion.end();) {
        if ((*it)->kind == kChatRedBag && (*it)->redBagId == opened) {
            delete *it;
            it = legion.erase(it);
        } else {
            ++it;
        }
    }
    // Only the little panel state is refreshed; the drawer's list is not rebuilt here.
    if (CChatMainPanel* drawer = getDrawer()) drawer->updateLittlePanelState();
}
