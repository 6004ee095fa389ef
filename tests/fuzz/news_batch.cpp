// Received news batches: the news items the news panel reads, and the chat
// lists the chat manager routes into its channels (no drawer is open, so
// the messages wait in the channels' incoming lists, which stay bounded).
#include <cstddef>
#include <cstdint>
#include <string>

#include "CCLog.h"
#include "chat/ChatMgr.h"
#include "core/json/CSJsonDictionary.h"
#include "news/NewsMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        cocos2d::CCLogSetQuiet(true);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    cs::CSJsonDictionary batch;
    batch.initWithDescription(text.c_str());
    CNewsData news;
    news.readItems(batch);
    CChatMgr* chat = CChatMgr::getInst();
    chat->onNewsUpdated(&batch);
    for (int channel = 0; channel < kChatChannelCount; ++channel) {
        if (chat->incoming(channel).size() > CChatMgr::kHistoryLines) __builtin_trap();
    }
    chat->clearMessages();
    return 0;
}
