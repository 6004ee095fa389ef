/*
 * Wraps one CCHTMLNode as a label. The factory creates the node, retains it as the only child and
 * sets its wrapping, spacing, padding and alignment defaults. Almost every accessor forwards to
 * that node. Tap listeners are stored on the node's overlay. Script listeners also record their
 * handler id in m_luaKeys, which removeLuaListener scans to find every key bound to the same Lua
 * function.
 */
#include "CCHTMLLabel.h"

#include <algorithm>

#include "CCLuaEngine.h"
#include "CCLuaStack.h"
#include "CCRichOverlay.h"
#include "REvLuaHandler.h"
#include "tolua_fix.h"

NS_CC_EXT_BEGIN

CCHTMLLabel* CCHTMLLabel::create() { return createWithString(nullptr, CCSize(0, 0), "default"); }

CCHTMLLabel* CCHTMLLabel::createWithString(const char* utf8_str, const CCSize& preferred_size,
                                           const char* font_alias) {
    CCHTMLLabel* label = new CCHTMLLabel();
    // init runs before initWithString so the node base is ready before the child is added. On
    // failure the label is deleted directly because it is not autoreleased yet.
    if (!label->init() || !label->initWithString(utf8_str, preferred_size, font_alias)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

CCHTMLLabel::~CCHTMLLabel() {
    // Balances the extra retain taken in initWithString, which is held on top of the child
    // reference.
    if (m_rRichNode) m_rRichNode->release();
}

bool CCHTMLLabel::initWithString(const char* utf8_str, const CCSize& preferred_size, const char* font_alias) {
    m_rRichNode = CCHTMLNode::createWithContainer(this);
    if (!m_rRichNode) return false;
    m_rRichNode->retain();
    addChild(m_rRichNode);
    m_rRichNode->ignoreAnchorPointForPosition(true);
    m_rRichNode->setAnchorPoint(CCPoint(0, 0));
    m_rRichNode->setDefaultWrapline(true);
    m_rRichNode->setDefaultSpacing(1);
    m_rRichNode->setDefaultPadding(0);
    m_rRichNode->setDefaultAlignment(e_align_left);
    m_rRichNode->setDefaultFontAlias(font_alias);
    // Sizes are truncated to long before rsat16, so a width of 200.7 is passed as 200.
    m_rRichNode->setPreferredSize(RSize{rsat16((long)preferred_size.width), rsat16((long)preferred_size.height)});
    if (utf8_str) setString(utf8_str);
    return true;
}

void CCHTMLLabel::setString(const char* utf8_str) { m_rRichNode->setStringUTF8(utf8_str); }
const char* CCHTMLLabel::getString() { return m_rRichNode->getStringUTF8(); }
void CCHTMLLabel::appendString(const char* utf8_str) { m_rRichNode->appendStringUTF8(utf8_str); }
void CCHTMLLabel::setPreferredSize(RSize size) { m_rRichNode->setPreferredSize(size); }
void CCHTMLLabel::setPlainMode(bool on) { m_rRichNode->setPlainMode(on); }
void CCHTMLLabel::setDefaultFontAlias(const char* alias) { m_rRichNode->setDefaultFontAlias(alias); }
void CCHTMLLabel::setDefaultColor(uint32_t color) { m_rRichNode->setDefaultColor(color); }
void CCHTMLLabel::setDefaultAlignment(EAlignment align) { m_rRichNode->setDefaultAlignment(align); }
// Same setting as setDefaultAlignment: both write the node's horizontal alignment.
void CCHTMLLabel::setHorizontalAlignment(EAlignment align) { m_rRichNode->setDefaultAlignment(align); }
void CCHTMLLabel::setVerticalAlignment(EAlignment align) { m_rRichNode->setVerticalAlignment(align); }
void CCHTMLLabel::setDefaultWrapline(bool on) { m_rRichNode->setDefaultWrapline(on); }
void CCHTMLLabel::setDefaultSpacing(short spacing) { m_rRichNode->setDefaultSpacing(spacing); }
void CCHTMLLabel::setDefaultPadding(short padding) { m_rRichNode->setDefaultPadding(padding); }
RSize CCHTMLLabel::getPreferredSize() { return m_rRichNode->getPreferredSize(); }
bool CCHTMLLabel::isPlainMode() { return m_rRichNode->isPlainMode(); }
const char* CCHTMLLabel::getDefaultFontAlias() { return m_rRichNode->getDefaultFontAlias(); }
uint32_t CCHTMLLabel::getDefaultColor() { return m_rRichNode->getDefaultColor(); }
EAlignment CCHTMLLabel::getDefaultAlignment() { return m_rRichNode->getDefaultAlignment(); }
bool CCHTMLLabel::isDefaultWrapline() { return m_rRichNode->isDefaultWrapline(); }
short CCHTMLLabel::getDefaultSpacing() { return m_rRichNode->getDefaultSpacing(); }
short CCHTMLLabel::getDefaultPadding() { return m_rRichNode->getDefaultPadding(); }

void CCHTMLLabel::updateDisplayedOpacity(GLubyte parentOpacity) {
    CCNodeRGBA::updateDisplayedOpacity(parentOpacity);
    // The rich node receives parentOpacity unchanged and applies it to its atlases at its next
    // draw.
    m_rRichNode->setFontOpacity(parentOpacity);
}

void CCHTMLLabel::registerListener(void* key, IRichEventHandler* handler) {
    m_rRichNode->getOverlay()->registerListener(key, handler);
}

void CCHTMLLabel::removeListener(void* key) { m_rRichNode->getOverlay()->removeListener(key); }

namespace {
// The integer handler id itself, cast to a pointer, is the listener key, so each id maps to
// exactly one key.
void* luaKey(int handler) { return reinterpret_cast<void*>(static_cast<intptr_t>(handler)); }
}  // namespace

void CCHTMLLabel::registerLuaClickListener(int handler) {
    // A key holds one listener: a second registration stores nothing.
    if (!handler || std::find(m_luaKeys.begin(), m_luaKeys.end(), handler) != m_luaKeys.end()) return;
    // The id is recorded before the listener is handed to the overlay, so removeLuaListener can
    // find it later.
    m_luaKeys.push_back(handler);
    registerListener(luaKey(handler), new REvLuaHandler(handler, 0));
}

void CCHTMLLabel::registerLuaMovedListener(int handler) {
    // A key holds one listener: a second registration stores nothing.
    if (!handler || std::find(m_luaKeys.begin(), m_luaKeys.end(), handler) != m_luaKeys.end()) return;
    m_luaKeys.push_back(handler);
    // Works like the click listener, except the id fills the moved slot and the click slot gets 0.
    registerListener(luaKey(handler), new REvLuaHandler(0, handler));
}

void CCHTMLLabel::removeLuaListener(int handler) {
    if (!handler) return;
    // Without a Lua engine, no listener is removed and the handler is not released.
    CCLuaEngine* lua = dynamic_cast<CCLuaEngine*>(CCScriptEngineManager::sharedManager()->getScriptEngine());
    if (lua) {
        lua_State* L = lua->getLuaStack()->getLuaState();
        std::vector<int> kept;
        for (int key : m_luaKeys) {
            // Keys are matched by Lua function rather than by id, so listeners registered under
            // other ids with the same function are removed too.
            if (toluafix_same_function(L, key, handler)) {
                removeListener(luaKey(key));
            } else {
                kept.push_back(key);
            }
        }
        // Afterwards m_luaKeys holds only the keys whose listeners are still registered.
        m_luaKeys.swap(kept);
        // handler is released once after the scan, whether or not any key matched it.
        lua->removeScriptHandler(handler);
    }
}

NS_CC_EXT_END
