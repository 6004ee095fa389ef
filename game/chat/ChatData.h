#pragma once
// One chat message and the channels the chat keeps them in.

#include <cstddef>
#include <string>

enum E_CHAT_CHANNEL {
    kChatWorld = 0,
    kChatLegion = 1,
    kChatLoudSpeaker = 2,
    // System headlines (sender uid 0): kept, shown by no tab.
    kChatSystem = 3,
    kChatChannelCount = 4,
};

enum E_CHAT_KIND {
    kChatMessage = 0,
    kChatRedBag = 1,
    kChatGoldTree = 2,
};

// Messages a channel keeps (waiting and in its history) and lines the
// drawer shows; also what one list of a received batch may add.
constexpr size_t kChatHistoryLines = 30;

// Material ids of the speakers a message costs.
enum {
    kLittleSpeakerId = 38,   // one per world message
    kLoudSpeakerId = 39,     // one per loudspeaker message
};

struct ST_ChatData {
    int redBagId = 0;     // 0 for a plain message
    int uid = 0;          // sender
    int time = 0;         // seconds since 1970
    std::string name;     // sender name
    std::string content;
    int kind = kChatMessage;
};
