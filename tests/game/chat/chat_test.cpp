// The native chat: what the city hooks into, how received batches are
// routed to channels, the sends and their gates against a canned game
// server, reply handling, and the drawer and its lines on the sample
// content's layouts (history trimmed to 30, red bags, markup shown as
// text, the edit box's limit).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCLayer.h"
#include "CCScheduler.h"
#include "NetworkDetector.h"
#include "canned_game_server.h"
#include "client_scope.h"
#include "chat/ChatMgr.h"
#include "core/json/CSJsonDictionary.h"
#include "core/services/MessageBox.h"
#include "data/GameDataMgr.h"
#include "data/global/GlobalData.h"
#include "data/object/GKMaterialObject.h"
#include "data/object/GKObjectManager.h"
#include "data/player/PlayerCore.h"
#include "data/user/Userdata.h"
#include "net/MessageMgr.h"
#include "panels/CUIManager.h"
#include "script_stubs.h"
#include "test_support.h"
#include "widgets/UILabel.h"
#include "widgets/UIScrollView.h"
#include "widgets/UITextArea.h"

using namespace cocos2d;
using namespace cocos2d::extension;
namespace stubs = testsupport::scriptstubs;

namespace {

// Joined with the build's CLIENT_SOURCE_DIR by literal concatenation. The trailing slash lets
// SetUp use it both as the default resource root and as a search path.
const std::string kResources = CLIENT_SOURCE_DIR "/resources/";

// Parses JSON text into a dictionary. A parse failure is recorded along with the text but does not
// stop the test, and the dictionary is returned either way.
cs::DictPtr dict(const std::string& json) {
    cs::DictPtr d(new cs::CSJsonDictionary());
    EXPECT_TRUE(d->initWithDescription(json.c_str())) << json;
    return d;
}

// SetUp installs this as the message box. Each open is recorded instead of shown. A null text
// becomes empty, and withOk is true only when both a target and an OK callback came with it.
class RecordingBox : public MessageBox {
public:
    struct Opened {
        int mode;
        std::string text;
        bool withOk;
    };
    std::vector<Opened> opened;
    void open(int mode, const char* text, CCObject* target, SEL_MessageBoxOk ok, void*) override {
        opened.push_back({mode, text ? text : "", target && ok});
    }
};

// Flattens every loudspeaker show into "name|content" and every hide into "hide". Tests can then
// compare one vector of strings.
class RecordingView : public ChatViewDelegate {
public:
    std::vector<std::string> lines;
    void updateLoudSpeaker(const char* name, const char* content) override {
        lines.push_back(std::string(name) + "|" + content);
    }
    void hideLoudSpeaker() override { lines.push_back("hide"); }
};

class ChatTest : public ::testing::Test {
protected:
    // The script-stub root is searched before the resources, so a stubbed script shadows the
    // shipped one of the same name.
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services{"panel services"});
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(kResources);
        files->setSearchPaths({testsupport::scriptstubs::root() + "/", kResources});
        files->purgeCachedEntries();
        NetworkDetector::forceType(NetworkDetector::kWifi);
        SetMessageBox(&box);
        host = CCLayer::create();
        host->retain();
        // Retained and entered here, and exited, cleaned up and released in TearDown. The layer
        // then lives from CUIManager::Init until the autorelease pool is popped.
        host->onEnter();
        CUIManager::GetInstance()->Init(host, "");
        // A fixed server time makes message times exact. Batches without their own time are
        // stamped 1700000000, and the drawer's "2 minutes ago" is measured from it.
        CUserdata::GetInst()->setServerTime(1700000000);
        CGlobalData::GetInst()->m_strGameServer = server.url();
        // The world-chat request later carries this key back as "key".
        CGlobalData::GetInst()->m_strAuthKey = "key7";
        // Clears the script calls recorded by an earlier test, so callsTo sees only this test's
        // calls.
        stubs::clear();
    }
    void TearDown() override {
        client.reset();
        host->onExit();
        host->cleanup();
        host->release();
        // Drains the objects autoreleased during the test after the client scope and the host are
        // gone.
        CCPoolManager::sharedPoolManager()->pop();
    }

    static CChatMgr* chat() { return CChatMgr::getInst(); }
    // Makes a speaker stack with the given count. A count of 0 still creates the stack, which
    // differs from having no stack at all in the send gates.
    static void speakers(int id, int count) {
        auto* stack = static_cast<CGKMaterialObject*>(CGKObjectManager::GetInst()->GetOrCreateObject(id, OBJECT_TYPE_MATERIAL));
        stack->InitWithIdCount(id, count);
    }
    // Returns -1 when no stack exists, so "no stack" can be told apart from an empty one.
    static int speakerCount(int id) {
        auto* stack = dynamic_cast<CGKMaterialObject*>(CGKObjectManager::GetInst()->GetGKObject(id, OBJECT_TYPE_MATERIAL));
        return stack ? stack->GetCount() : -1;
    }
    // The drawer shown and slid open, on the channel.
    CChatMainPanel* openDrawer(int channel) {
        // Shows the drawer. Under this fixture it starts closed.
        chat()->drawerObject()->ShowUi(0);
        CChatMainPanel* drawer = chat()->getDrawer();
        EXPECT_NE(drawer, nullptr);
        if (!drawer) return nullptr;
        // The close button toggles the slide, so on a freshly shown drawer it opens it. Thirty
        // scheduler steps of 0.02 s (0.6 s) let the slide finish before isOpen is checked.
        drawer->_onClickClose(nullptr);
        for (int i = 0; i < 30; ++i) CCDirector::sharedDirector()->getScheduler()->update(0.02f);
        EXPECT_TRUE(drawer->isOpen());
        drawer->_setActiveChannel(channel);
        return drawer;
    }
    // Every child of the chat list is collected. A child that is not a cell enters as null.
    static std::vector<CChatCellPanel*> lines(CChatMainPanel* drawer) {
        std::vector<CChatCellPanel*> out;
        CCArray* children = drawer->chatList()->getChildren();
        for (unsigned i = 0; i < children->count(); ++i)
            out.push_back(dynamic_cast<CChatCellPanel*>(children->objectAtIndex(i)));
        return out;
    }
    // The line shown highest in the list.
    static CChatCellPanel* topLine(CChatMainPanel* drawer) {
        CChatCellPanel* top = nullptr;
        for (CChatCellPanel* line : lines(drawer))
            if (!top || line->getPosition().y > top->getPosition().y) top = line;
        return top;
    }

    // Optional so it can be built at the start of SetUp and torn down first in TearDown.
    std::optional<testsupport::ClientScope> client;
    // Captures the log lines that tests count with log.count.
    testsupport::LogCapture log;
    testsupport::ScriptStubScope scripts;
    testsupport::CannedGameServer server;
    RecordingBox box;
    CCLayer* host = nullptr;
};

TEST_F(ChatTest, ReceivedBatchesGoToTheirChannels) {
    chat()->onNewsUpdated(dict(R"({
        "ims": [{"uid": 7, "name": "Ann", "content": "hello"}, {"name": "Bo", "content": "no uid"}, 5],
        "headlines": [{"uid": 0, "name": "System", "content": "maintenance"},
                      {"uid": 9, "name": "Cy", "content": "loud"}, {"name": "Di", "content": "no uid"}],
        "legiontalks": [{"uid": 3, "name": "Ed", "content": "legion"}],
        "chat_red_bag": {"12": {"uid": 4, "name": "Fay"}, "x": 1}
    })").get());
    // One expected record per row: its channel, its place in that channel's waiting list, and its
    // fields. Headline entries with uid 0 go to the system channel and the others to the
    // loudspeaker channel. A missing uid reads 0 in "ims" but -1 in "headlines". Each
    // "chat_red_bag" key becomes the bag id of a red-bag record on the legion channel.
    struct Row {
        int channel;
        size_t index;
        int uid;
        const char* name;
        const char* content;
        int redBag;
        int kind;
    } rows[] = {
        {kChatWorld, 0, 7, "Ann", "hello", 0, kChatMessage},
        {kChatWorld, 1, 0, "Bo", "no uid", 0, kChatMessage},
        {kChatSystem, 0, 0, "System", "maintenance", 0, kChatMessage},
        {kChatLoudSpeaker, 0, 9, "Cy", "loud", 0, kChatMessage},
        {kChatLoudSpeaker, 1, -1, "Di", "no uid", 0, kChatMessage},
        {kChatLegion, 0, 3, "Ed", "legion", 0, kChatMessage},
        {kChatLegion, 1, 4, "Fay", "", 12, kChatRedBag},
        {kChatLegion, 2, -1, "", "", 0, kChatRedBag},   // a member that is no object: read as defaults
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.content);
        std::list<ST_ChatData*>& list = chat()->incoming(row.channel);
        ASSERT_GT(list.size(), row.index);
        const ST_ChatData* m = *std::next(list.begin(), row.index);
        EXPECT_EQ(m->uid, row.uid);
        EXPECT_EQ(m->name, row.name);
        EXPECT_EQ(m->content, row.content);
        EXPECT_EQ(m->redBagId, row.redBag);
        EXPECT_EQ(m->kind, row.kind);
        // Batch entries carry no time, so every record takes the fixed server time.
        EXPECT_EQ(m->time, 1700000000);
    }
    // The bare 5 in "ims" is skipped, while the red-bag member "x" still yields a default record.
    EXPECT_EQ(chat()->incoming(kChatWorld).size(), 2u) << "the entry that is no object is skipped";
    EXPECT_EQ(chat()->incoming(kChatLegion).size(), 3u);
    // A null dictionary and a top-level array must be taken without a crash. Nothing else is
    // checked for them.
    chat()->onNewsUpdated(nullptr);
    chat()->onNewsUpdated(dict("[1,2]").get());
}

TEST_F(ChatTest, TheCitysHooksAndTheLoudspeakerReply) {
    RecordingView view;
    chat()->SetInputEnabled(false);   // no drawer: nothing to switch
    chat()->registerViewDelegate(&view);
    chat()->viewActivated();
    // Two loudspeaker items, so a successful reply can be seen taking exactly one.
    speakers(kLoudSpeakerId, 2);
    // Failed replies, and successes without the echoed arguments, change nothing.
    chat()->onLoudSpeakerResponse(dict(R"({"code":1,"args":{"name":"A","content":"x"}})").get());
    chat()->onLoudSpeakerResponse(dict(R"({"code":0})").get());
    chat()->onLoudSpeakerResponse(nullptr);
    EXPECT_TRUE(view.lines.empty());
    // The echoed content reaches the view unescaped, and the stack drops from 2 to 1.
    chat()->onLoudSpeakerResponse(dict(R"({"code":0,"args":{"name":"Ann","content":"<b>hi</b>"}})").get());
    EXPECT_EQ(view.lines, std::vector<std::string>{"Ann|<b>hi</b>"});
    EXPECT_EQ(speakerCount(kLoudSpeakerId), 1);
    EXPECT_TRUE(chat()->incoming(kChatLoudSpeaker).empty()) << "a loudspeaker line is not kept";

    chat()->unregisterViewDelegate();
    EXPECT_EQ(chat()->getViewDelegate(), nullptr);
    chat()->registerViewDelegate(&view);
    // After resetPanels, a successful reply no longer reaches the view re-registered before it.
    // The view keeps its single line.
    chat()->resetPanels();   // the city went away
    chat()->onLoudSpeakerResponse(dict(R"({"code":0,"args":{"name":"B","content":"y"}})").get());
    EXPECT_EQ(view.lines.size(), 1u);
}

TEST_F(ChatTest, SendsNeedASpeakerForWorldAndLoudspeakerOnly) {
    // No speaker stack at all: nothing, not even a box.
    chat()->sendWorldChat("Me", "hello");
    EXPECT_TRUE(box.opened.empty());
    // Both stacks now exist with count 0. Each send then opens a mode-2 box naming the missing
    // item.
    speakers(kLittleSpeakerId, 0);
    speakers(kLoudSpeakerId, 0);
    chat()->sendWorldChat("Me", "hello");
    chat()->sendLoudSpeaker("Me", "hello");
    ASSERT_EQ(box.opened.size(), 2u);
    EXPECT_EQ(box.opened[0].mode, 2);
    EXPECT_EQ(box.opened[0].text, getLocalStringValue("E_STR_CHAT_NOT_ENOUGH_XIAO"));
    EXPECT_TRUE(box.opened[0].withOk) << "OK leads to the store";
    EXPECT_EQ(box.opened[1].text, getLocalStringValue("E_STR_CHAT_NOT_ENOUGH_DA"));

    // A legion message needs no item; an empty text sends nothing.
    chat()->sendLegion("Me", "");
    chat()->sendLegion("Me", "for the legion");
    // Pumps the canned server until the message manager has nothing in flight, so every request
    // sent so far is recorded.
    ASSERT_TRUE(server.pumpUntil([] { return CMessageMgr::GetInst()->isIdle(); }));
    speakers(kLittleSpeakerId, 1);
    // With one little speaker, the empty world text still sends nothing. That leaves exactly two
    // requests: the legion talk and the world message.
    chat()->sendWorldChat("Me", "");
    chat()->sendWorldChat("Me", "to the world");
    ASSERT_TRUE(server.pumpUntil([] { return CMessageMgr::GetInst()->isIdle(); }));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].act, "legiontalk");
    EXPECT_EQ(requests[0].mod, "message");
    EXPECT_EQ(dict(requests[0].args)->getItemStringValue("content"), std::string("for the legion"));
    EXPECT_EQ(requests[1].act, "im");
    cs::DictPtr args = dict(requests[1].args);
    EXPECT_EQ(args->getItemStringValue("name"), std::string("Me"));
    EXPECT_EQ(args->getItemStringValue("key"), std::string("key7"));
    // The canned replies carried no arguments: no speaker was taken.
    EXPECT_EQ(speakerCount(kLittleSpeakerId), 1);
}

// A reply that echoes its message queues the line itself, with uid 0 and the reply's serverTime
// rather than the fixed clock.
TEST_F(ChatTest, WorldReplyQueuesTheMessageAndTakesASpeaker) {
    speakers(kLittleSpeakerId, 3);
    chat()->onWorldChatResponse(
        dict(R"({"code":0,"serverTime":1700000500,"args":{"name":"Me","content":"hi","key":"k"}})").get());
    chat()->onLegionResponse(dict(R"({"code":0,"serverTime":1700000600,"args":{"name":"Me","content":"yo"}})").get());
    // Three became two: only the world reply took a speaker, and the legion reply took none.
    EXPECT_EQ(speakerCount(kLittleSpeakerId), 2);
    ASSERT_EQ(chat()->incoming(kChatWorld).size(), 1u);
    const ST_ChatData* world = chat()->incoming(kChatWorld).front();
    EXPECT_EQ(world->uid, 0);
    EXPECT_EQ(world->time, 1700000500);
    EXPECT_EQ(world->content, "hi");
    ASSERT_EQ(chat()->incoming(kChatLegion).size(), 1u);
    EXPECT_EQ(chat()->incoming(kChatLegion).front()->time, 1700000600);
}

TEST_F(ChatTest, DrawerKeepsThirtyHistoryLinesNewestOnTop) {
    CChatMainPanel* drawer = openDrawer(kChatWorld);
    ASSERT_NE(drawer, nullptr);
    // 35 arrivals in two batches: the list and the history drop the oldest
    // on the second add (the records dropped are freed: LeakSanitizer watches).
    for (const auto& range : {std::make_pair(1, 20), std::make_pair(21, 35)}) {
        // Builds a JSON array with a comma before every element after the first.
        std::string batch = "{\"ims\":[";
        for (int i = range.first; i <= range.second; ++i)
            batch += std::string(i > range.first ? "," : "") + "{\"uid\":2,\"name\":\"P\",\"content\":\"m" +
                     std::to_string(i) + "\"}";
        chat()->onNewsUpdated(dict(batch + "]}").get());
        drawer->updateChat();
    }
    EXPECT_EQ(lines(drawer).size(), 30u);
    // History runs oldest first, so its front is m6. On screen the newest is on top.
    EXPECT_EQ(chat()->history(kChatWorld).size(), CChatMgr::kHistoryLines);
    EXPECT_EQ(chat()->history(kChatWorld).front()->content, "m6");
    CChatCellPanel* top = topLine(drawer);
    ASSERT_NE(top, nullptr);
    EXPECT_NE(std::string(top->contentText()->getStringValue()).find("m35"), std::string::npos);
    CChatCellPanel* bottom = lines(drawer).front();
    for (CChatCellPanel* line : lines(drawer))
        if (line->getPosition().y < bottom->getPosition().y) bottom = line;
    EXPECT_NE(std::string(bottom->contentText()->getStringValue()).find("m6"), std::string::npos);
    // Loading the channel into an empty list shows the same 30.
    drawer->_setActiveChannel(kChatWorld);
    ASSERT_EQ(lines(drawer).size(), 30u);
    top = topLine(drawer);
    ASSERT_NE(top, nullptr);
    EXPECT_NE(std::string(top->contentText()->getStringValue()).find("m35"), std::string::npos);
    EXPECT_EQ(top->nameLabel()->getStringValue(), std::string("P: "));

    // Closed, the drawer takes nothing in.
    drawer->_onClickClose(nullptr);
    for (int i = 0; i < 30; ++i) CCDirector::sharedDirector()->getScheduler()->update(0.02f);
    ASSERT_FALSE(drawer->isOpen());
    // With the drawer closed, updateChat leaves the late message in the waiting list.
    chat()->onNewsUpdated(dict(R"({"ims":[{"name":"Q","content":"late"}]})").get());
    drawer->updateChat();
    EXPECT_EQ(chat()->incoming(kChatWorld).size(), 1u);
}

// One runaway batch makes no more lines than the drawer shows: of each
// list only the newest 30 are read (one log line); the next channel
// switch builds the same 30 again. While the drawer is closed, the waiting
// lists keep 30 per channel however many batches come.
TEST_F(ChatTest, RunawayBatchesShowAtMostThirtyLines) {
    CChatMainPanel* drawer = openDrawer(kChatWorld);
    ASSERT_NE(drawer, nullptr);
    std::string ims, bags;
    // Three lists of 20000 each arrive in one batch: talks for world, and talks plus red bags for
    // legion.
    for (int i = 1; i <= 20000; ++i) {
        ims += std::string(i > 1 ? "," : "") + "{\"uid\":2,\"name\":\"P\",\"content\":\"m" + std::to_string(i) + "\"}";
        bags += std::string(i > 1 ? "," : "") + "\"" + std::to_string(i) + "\":{\"uid\":4}";
    }
    chat()->onNewsUpdated(dict("{\"ims\":[" + ims + "],\"legiontalks\":[" + ims + "],\"chat_red_bag\":{" + bags + "}}").get());
    // 60000 entries with 30 read from each of three lists leaves 90 read and 59910 skipped,
    // reported by one log line.
    EXPECT_EQ(1u, log.count("chat: a batch held 59910 messages more"));
    EXPECT_EQ(chat()->incoming(kChatWorld).size(), 30u);
    ASSERT_EQ(chat()->incoming(kChatLegion).size(), 30u);
    // Legion keeps 30 of its 60 read entries. Its oldest kept is bag 19971, the first of the
    // newest 30 bags, so the bags came after the talks.
    EXPECT_EQ(chat()->incoming(kChatLegion).front()->redBagId, 19971) << "the newest red bags win";
    drawer->updateChat();
    EXPECT_EQ(lines(drawer).size(), 30u);
    // 20000 - 30 + 1 = 19971, the oldest of the newest 30 talks.
    EXPECT_EQ(chat()->history(kChatWorld).front()->content, "m19971");
    drawer->_setActiveChannel(kChatWorld);
    EXPECT_EQ(lines(drawer).size(), 30u);

    drawer->_onClickClose(nullptr);
    for (int i = 0; i < 30; ++i) CCDirector::sharedDirector()->getScheduler()->update(0.02f);
    ASSERT_FALSE(drawer->isOpen());
    for (int b = 0; b < 5; ++b)
        chat()->onNewsUpdated(dict(R"({"ims":[)" + ims.substr(0, ims.find("},{") + 1) + "]}").get());
    EXPECT_EQ(chat()->incoming(kChatWorld).size(), 5u);
    // Three full batches still leave the closed drawer's waiting list at 30.
    for (int b = 0; b < 3; ++b) chat()->onNewsUpdated(dict("{\"ims\":[" + ims + "]}").get());
    EXPECT_EQ(chat()->incoming(kChatWorld).size(), 30u);
}

// Send replies of code 0 that do not carry the message they echo change
// nothing: no speaker taken, no line queued, no loudspeaker shown. A
// red-bag reply without the bag's id removes nothing (plain messages carry
// id 0) and opens no award panel.
TEST_F(ChatTest, SuccessRepliesWithoutTheirEchoChangeNothing) {
    RecordingView view;
    chat()->registerViewDelegate(&view);
    speakers(kLittleSpeakerId, 3);
    speakers(kLoudSpeakerId, 3);
    // Eight success replies whose args are not an object with a string name and non-empty string
    // content. Each goes to all three handlers, giving 8 × 3 = 24 log lines.
    for (const char* text : {R"({"code":0,"args":[1,2]})", R"({"code":0,"args":"x"})", R"({"code":0,"args":null})",
                             R"({"code":0,"args":{"name":null,"content":"hi"}})",
                             R"({"code":0,"args":{"name":"Me","content":null}})",
                             R"({"code":0,"args":{"name":"Me","content":""}})",
                             R"({"code":0,"args":{"name":"Me","content":5}})", R"({"code":0,"args":{"id":"x"}})"}) {
        SCOPED_TRACE(text);
        chat()->onWorldChatResponse(dict(text).get());
        chat()->onLegionResponse(dict(text).get());
        chat()->onLoudSpeakerResponse(dict(text).get());
    }
    EXPECT_EQ(speakerCount(kLittleSpeakerId), 3);
    EXPECT_EQ(speakerCount(kLoudSpeakerId), 3);
    EXPECT_TRUE(chat()->incoming(kChatWorld).empty());
    EXPECT_TRUE(chat()->incoming(kChatLegion).empty());
    EXPECT_TRUE(view.lines.empty());
    EXPECT_EQ(log.count("chat: a reply without the message it echoes changes nothing"), 8u * 3u);

    CChatMainPanel* drawer = openDrawer(kChatLegion);
    ASSERT_NE(drawer, nullptr);
    chat()->onNewsUpdated(dict(R"({"legiontalks":[{"uid":3,"name":"Ed","content":"legion"}],
                                   "chat_red_bag":{"12":{"uid":4,"name":"Fay"}}})").get());
    drawer->updateChat();
    ASSERT_EQ(chat()->history(kChatLegion).size(), 2u);
    // None of these carries a usable non-zero bag id: no args, id 0, an array, and a string id.
    for (const char* text : {R"({"code":0})", R"({"code":0,"args":{"id":0}})", R"({"code":0,"args":[12]})",
                             R"({"code":0,"args":{"id":"x"}})"}) {
        chat()->onChatRedBagResponse(dict(text).get());
        EXPECT_EQ(chat()->history(kChatLegion).size(), 2u) << text;
    }
    EXPECT_EQ(log.count("chat: a red-bag reply without the bag it opened changes nothing"), 4u);
    // No reply reached the award script, so it was never called.
    EXPECT_TRUE(stubs::callsTo("redbagAwardPanel").empty());
    chat()->unregisterViewDelegate();
}

TEST_F(ChatTest, RedBagsOnceEachAndNeverOnesOwn) {
    CChatMainPanel* drawer = openDrawer(kChatLegion);
    ASSERT_NE(drawer, nullptr);
    const int me = PlayerCore::getPlayerUID();
    // Bag 12 belongs to another player and bag 13 to the current one.
    chat()->onNewsUpdated(dict("{\"chat_red_bag\":{\"12\":{\"uid\":" + std::to_string(me + 1) +
                               ",\"name\":\"Ann\"},\"13\":{\"uid\":" + std::to_string(me) + ",\"name\":\"Me\"}}}").get());
    drawer->updateChat();
    // Bag 12 arriving again, even from another uid, adds no second line.
    chat()->onNewsUpdated(dict(R"({"chat_red_bag":{"12":{"uid":99,"name":"Ann"}}})").get());
    drawer->updateChat();
    EXPECT_EQ(chat()->history(kChatLegion).size(), 2u) << "a red bag already listed is skipped";
    ASSERT_EQ(lines(drawer).size(), 2u);
    for (CChatCellPanel* line : lines(drawer)) {
        SCOPED_TRACE(line->getRedBagId());
        EXPECT_EQ(line->getKind(), kChatRedBag);
        EXPECT_EQ(std::string(line->contentText()->getStringValue()), getLocalStringValue("E_STR_RED_BAG_CHAT"));
    }
    // The player's own bag shows with id 0 and hides its award button, so the id picks out which
    // cell is whose.
    CChatCellPanel* own = lines(drawer)[0]->getRedBagId() == 0 ? lines(drawer)[0] : lines(drawer)[1];
    CChatCellPanel* theirs = own == lines(drawer)[0] ? lines(drawer)[1] : lines(drawer)[0];
    EXPECT_FALSE(own->awardButton()->isVisible());
    EXPECT_TRUE(theirs->awardButton()->isVisible());
    EXPECT_EQ(theirs->getRedBagId(), 12);

    // Opening it: the awards to the scripts, the bag off the list.
    chat()->onChatRedBagResponse(
        dict(R"({"code":0,"args":{"id":12},"data":{"awards":[["user","gold",5],["material",38,2]]}})").get());
    ASSERT_EQ(stubs::callsTo("redbagAwardPanel").size(), 1u);
    EXPECT_EQ(stubs::callsTo("redbagAwardPanel")[0].args[0], "material.38:2");
    EXPECT_EQ(chat()->history(kChatLegion).size(), 1u);
}

TEST_F(ChatTest, OtherPlayersTextsAreShownAsText) {
    CChatCellPanel* line = CChatCellPanel::createInst();
    ASSERT_NE(line, nullptr);
    ST_ChatData message;
    // A non-zero uid marks another player's message, whose name and content go through markup
    // escaping.
    message.uid = 5;
    message.name = "<font color='red'>Boss</font>";
    message.content = "a & b <br/>";
    // 120 seconds before the fixed server time, shown as "2 minutes ago".
    message.time = 1700000000 - 120;
    line->setData(&message);
    EXPECT_EQ(std::string(line->nameLabel()->getStringValue()),
              "&lt;font color=&apos;red&apos;&gt;Boss&lt;/font&gt;: ");
    EXPECT_EQ(std::string(line->contentText()->getStringValue()), "a &amp; b &lt;br/&gt;");
    EXPECT_FALSE(line->awardButton()->isVisible());
    EXPECT_EQ(std::string(line->timeLabel()->getStringValue()), "2 minutes ago");
    // A gold-tree line shows the award button. Its content still holds the escaped name.
    message.kind = kChatGoldTree;
    line->setData(&message);
    EXPECT_NE(std::string(line->contentText()->getStringValue()).find("&lt;font"), std::string::npos);
    EXPECT_TRUE(line->awardButton()->isVisible());
    // Releases the reference that createInst handed over.
    line->releaseCreationReference();
}

TEST_F(ChatTest, TabsSpeakerCountsAndTheEditBoxLimit) {
    // Four little speakers appear as "4/1" on the world channel.
    speakers(kLittleSpeakerId, 4);
    CChatMainPanel* drawer = openDrawer(kChatWorld);
    ASSERT_NE(drawer, nullptr);
    // No legion (the stub's {"id":-1}): the legion tab is disabled.
    EXPECT_FALSE(drawer->tab(kChatWorld)->isTouchEnable());
    EXPECT_FALSE(drawer->tab(kChatLegion)->isTouchEnable());
    EXPECT_TRUE(drawer->tab(kChatLoudSpeaker)->isTouchEnable());
    EXPECT_EQ(std::string(drawer->numberLabel()->getStringValue()), "4/1");
    EXPECT_TRUE(drawer->numberLabel()->isVisible());
    drawer->_setActiveChannel(kChatLegion);
    EXPECT_FALSE(drawer->numberLabel()->isVisible());
    EXPECT_EQ(chat()->getLastChannel(), kChatLegion);

    // The sample "DialogLimit" is 30: a longer text is cut to 90 bytes on
    // a character boundary ("é" is two bytes) and the box says why.
    ASSERT_EQ(drawer->getLimit(), 30);
    // "a" plus 60 two-byte "é" is 121 bytes. The limit of 30 allows 90 bytes, and the 45th "é"
    // would end at byte 91, so the cut keeps 1 + 44 × 2 = 89.
    std::string text = "a";
    for (int i = 0; i < 60; ++i) text += "\xC3\xA9";
    drawer->editBox()->setText(text.c_str());
    drawer->editBoxTextChanged(drawer->editBox(), text);
    const std::string cut = drawer->editBox()->getText();
    EXPECT_EQ(cut.size(), 89u);
    EXPECT_EQ(cut, text.substr(0, 89));
    ASSERT_EQ(box.opened.size(), 1u);
    EXPECT_EQ(box.opened[0].text, "A message holds at most 30 characters.");
    // A text within the limit opens no further box.
    drawer->editBoxTextChanged(drawer->editBox(), "short");
    EXPECT_EQ(box.opened.size(), 1u);

    // Sending an empty box asks for a text.
    drawer->clearInputWords();
    drawer->_onClickSend(nullptr);
    ASSERT_EQ(box.opened.size(), 2u);
    EXPECT_EQ(box.opened[1].text, getLocalStringValue("E_STR_CHATINPUTISEMPTY"));
}

}  // namespace
