/*
 * Gives the CocosBuilder classes bodies that load nothing. A reader holds its loader library for
 * its lifetime and answers every node-graph request with null after one log line. The animation
 * manager only logs the sequence name it was asked to run.
 */
#include "CCBReader.h"

#include "CCLog.h"

USING_NS_CC;

NS_CC_EXT_BEGIN

CCNodeLoaderLibrary* CCNodeLoaderLibrary::library() {
    CCNodeLoaderLibrary* library = new CCNodeLoaderLibrary();
    library->autorelease();
    return library;
}

CCNodeLoaderLibrary* CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary() {
    CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::library();
    library->registerDefaultCCNodeLoaders();
    return library;
}

void CCBAnimationManager::runAnimations(const char* name) { runAnimations(name, 0.f); }

void CCBAnimationManager::runAnimations(const char* name, float tweenDuration) {
    CC_UNUSED_PARAM(tweenDuration);
    CCLog("CCBAnimationManager: no sequence %s (CocosBuilder files are not read)", name ? name : "(none)");
}

CCBReader::CCBReader(CCNodeLoaderLibrary* library) : m_pLibrary(library) { CC_SAFE_RETAIN(m_pLibrary); }

CCBReader::~CCBReader() { CC_SAFE_RELEASE(m_pLibrary); }

CCNode* CCBReader::readNodeGraphFromFile(const char* fileName, CCObject* owner) {
    CC_UNUSED_PARAM(owner);
    CCLog("CCBReader: %s not read (CocosBuilder files are not read by this client)", fileName ? fileName : "(none)");
    return nullptr;
}

// The parent size is dropped, so both overloads log and return null alike.
CCNode* CCBReader::readNodeGraphFromFile(const char* fileName, CCObject* owner, const CCSize& parentSize) {
    CC_UNUSED_PARAM(parentSize);
    return readNodeGraphFromFile(fileName, owner);
}

NS_CC_EXT_END
