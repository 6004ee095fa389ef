#include "widgets/UIButtonSound.h"

#include "CCLog.h"
#include "widgets/UIButton.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

UIButtonSoundPlayer s_loggingPlayer;
UIButtonSoundPlayer* s_player = &s_loggingPlayer;

// The push-down listener of every sounding button: plays the id the button
// holds at the moment it is pushed.
class ButtonSoundRelay : public CCObject {
public:
    void onPushed(CCObject* sender) {
        if (UIButton* button = dynamic_cast<UIButton*>(sender)) GetButtonSoundPlayer()->playButtonSound(button->getSoundId());
    }
};

ButtonSoundRelay* relay() {
    // Never released: listeners do not retain their target.
    static ButtonSoundRelay* instance = new ButtonSoundRelay();
    return instance;
}

}  // namespace

void UIButtonSoundPlayer::playButtonSound(int soundId) {
    CCLog("button sound %d (no sound player installed yet)", soundId);
}

UIButtonSoundPlayer* GetButtonSoundPlayer() { return s_player; }

void SetButtonSoundPlayer(UIButtonSoundPlayer* player) { s_player = player ? player : &s_loggingPlayer; }

void AttachButtonSound(UIButton* button, int soundId) {
    if (!button) return;
    button->setSoundId(soundId);
    button->addPushDownEvent(relay(), coco_pushselector(ButtonSoundRelay::onPushed));
}
