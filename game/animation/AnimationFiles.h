#pragma once
// What the position and effect animations share: file names formatted into
// the fixed sizes the animation files are known by, the frame that stands
// in for a missing picture, the action that reports the end of a play to
// the sprite it runs on, and the play a sprite holds. Main thread only.

#include <cstddef>

#include "CCActionInstant.h"

namespace cocos2d {
class CCNode;
class CCSpriteFrame;
}

// Sizes of the file-name buffers: position animations take names of up to
// 1023 bytes, effect animations (and UI effect paths) up to 255.
const size_t kPosAnimationPathSize = 1024;
const size_t kEffectAnimationPathSize = 256;

// Frames a descriptor or count file may ask for; a larger count is refused
// as bad input (it would only build empty frames or exhaust memory).
const int kMaxAnimationFrames = 1024;

// Formats into out[size]. A text that does not fit is refused, never cut
// (a cut name could name another animation): out becomes "", one line
// names the format and the limit, and the answer is false.
bool FormatAnimationPath(char* out, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Whether the files of an animation name (its descriptor or count file,
// sheet, texture and frame pictures, all the name plus a suffix) stay
// inside the resource folders: names come from tables and the server, and
// an absolute name or a ".." part is refused with one line naming who.
bool IsAnimationNameInside(const char* name, const char* who);

// Adds the frames of the sheet, with the texture file (both found through
// the search paths), to the shared sprite-frame cache. A texture that
// cannot be loaded adds nothing and gives one line naming who asked.
void AddSheetFrames(const char* sheet, const char* texture, const char* who);

// Whether seconds can time an animation (finite, not negative); one line
// naming who refuses it otherwise.
bool IsAnimationUnitTime(float seconds, const char* who);

// The frame of a missing picture: no texture, a zero rectangle. It keeps
// the frame count and timing of the animation and draws nothing.
// Autoreleased.
cocos2d::CCSpriteFrame* EmptyAnimationFrame();

// Calls a member of the node it runs on when the action is reached (the
// end of a play, the end of a wait). Unlike CCCallFunc it holds no
// reference to that node: the sprites keep their running action, and a
// reference back would keep both alive for good.
class CallOnTarget : public cocos2d::CCActionInstant {
public:
    // Autoreleased.
    static CallOnTarget* create(cocos2d::SEL_CallFunc selector);
    void update(float time) override;
    cocos2d::CCObject* copyWithZone(cocos2d::CCZone* zone) override;

private:
    cocos2d::SEL_CallFunc m_pSelector = nullptr;
};

// The play a sprite holds so it can stop or re-time it: the action it runs
// and the animate object(s) inside it, both retained.
class SpritePlay {
public:
    SpritePlay() = default;
    // Releases both without stopping (the sprite is going).
    ~SpritePlay();
    SpritePlay(const SpritePlay&) = delete;
    SpritePlay& operator=(const SpritePlay&) = delete;

    // Clears the play before, keeps both and runs the action on the sprite.
    void start(cocos2d::CCNode* sprite, cocos2d::CCAction* running, cocos2d::CCObject* animate);
    // Stops the action on the sprite and releases both.
    void clear(cocos2d::CCNode* sprite);
    cocos2d::CCObject* animate() const { return m_pAnimate; }

private:
    cocos2d::CCAction* m_pRunningAction = nullptr;
    cocos2d::CCObject* m_pAnimate = nullptr;
};
