// The CocosBuilder reader's classes, as far as their callers go: the
// rich-text "ccb" element loads a node graph through them, and the start-up
// opens their script bindings. No content of ours is made with CocosBuilder,
// so they read nothing: every node graph asked for is missing (one log line
// naming the file), and no animation manager is ever attached to a node.
// Main thread only.
#pragma once

#include <string>

#include "CCNode.h"

NS_CC_EXT_BEGIN

class CCNodeLoaderLibrary : public cocos2d::CCObject {
public:
    // An autoreleased library (it knows no loaders).
    static CCNodeLoaderLibrary* newDefaultCCNodeLoaderLibrary();
    static CCNodeLoaderLibrary* library();
    void registerDefaultCCNodeLoaders() {}
};

class CCBAnimationManager : public cocos2d::CCObject {
public:
    // There are no sequences: a name runs nothing (one log line).
    void runAnimations(const char* name);
    void runAnimations(const char* name, float tweenDuration);
};

class CCBReader : public cocos2d::CCObject {
public:
    // The library is retained; the other parts of the original signature
    // (member assigner, selector resolver, listener) are not needed.
    explicit CCBReader(CCNodeLoaderLibrary* library);
    ~CCBReader() override;

    // Always null: the file is not read (one log line names it).
    cocos2d::CCNode* readNodeGraphFromFile(const char* fileName, cocos2d::CCObject* owner = nullptr);
    cocos2d::CCNode* readNodeGraphFromFile(const char* fileName, cocos2d::CCObject* owner,
                                           const cocos2d::CCSize& parentSize);
    CCBAnimationManager* getAnimationManager() { return nullptr; }

private:
    CCNodeLoaderLibrary* m_pLibrary;
};

NS_CC_EXT_END
