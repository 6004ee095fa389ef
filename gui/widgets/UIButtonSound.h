// Seam: the sound a button makes when it is pushed. A button only stores
// its sound id (UIButton::setSoundId); AttachButtonSound() stores the id and
// makes the button's push-down event play it through the installed player.
// The default player logs the id; the sound module installs the real one
// at start-up (and its addSoundIdToButton is AttachButtonSound).
//
// Ownership: SetButtonSoundPlayer does not take the player; it must
// outlive its installation. Main thread only.
#pragma once

#include "ccMacros.h"

NS_CC_EXT_BEGIN
class UIButton;
NS_CC_EXT_END

class UIButtonSoundPlayer {
public:
    virtual ~UIButtonSoundPlayer() = default;
    // Plays the sound of the id (an id of the sound table).
    virtual void playButtonSound(int soundId);
};

// The player in use; never null.
UIButtonSoundPlayer* GetButtonSoundPlayer();
// Installs a player (not owned); null restores the logging default.
void SetButtonSoundPlayer(UIButtonSoundPlayer* player);
// Stores the id on the button and registers the push-down listener that
// plays it (replacing the button's push-down listener). Null is ignored.
void AttachButtonSound(cocos2d::extension::UIButton* button, int soundId);
