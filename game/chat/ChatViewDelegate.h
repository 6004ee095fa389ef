#pragma once
// What the chat manager tells the screen that shows the chat (the city):
// a loudspeaker line to show, and that the loudspeaker strip should go.
// Main thread only; texts are borrowed for the call.

class ChatViewDelegate {
public:
    virtual ~ChatViewDelegate() = default;
    virtual void updateLoudSpeaker(const char* name, const char* content) = 0;
    virtual void hideLoudSpeaker() = 0;
};
