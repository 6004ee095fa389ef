#pragma once
// What the chat drawer and its lines ask of the one who keeps the messages
// (the chat manager): a channel's history and waiting messages, the sends,
// opening a red bag, and the channel shown last. The records stay the
// keeper's; the drawer only reads them while it makes a line.
// Main thread only.

#include <cstddef>
#include <list>
#include <string>

struct ST_ChatData;

class ChatDrawerDelegate {
public:
    virtual ~ChatDrawerDelegate() = default;
    // The channel's shown messages (oldest first).
    virtual std::list<ST_ChatData*>& history(int channel) = 0;
    // Moves the channel's waiting messages into its history; the moved
    // records are appended to moved.
    virtual void takeIncoming(int channel, std::list<ST_ChatData*>* moved) = 0;
    // Drops the oldest history records until at most keep remain.
    virtual void trimHistory(int channel, size_t keep) = 0;
    virtual void setLastChannel(int channel) = 0;
    virtual void sendWorldChat(const std::string& name, const std::string& text) = 0;
    virtual void sendLegion(const std::string& name, const std::string& text) = 0;
    virtual void sendLoudSpeaker(const std::string& name, const std::string& text) = 0;
    virtual void openChatRedBag(int id) = 0;
};
