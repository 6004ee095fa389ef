// The rich-text label's script listener: forwards taps and moves on links
// and buttons to script handler ids. The label's overlay owns it; it
// releases its ids when deleted. Main thread only.
#pragma once

#include "RichTypes.h"

NS_CC_EXT_BEGIN

class REvLuaHandler : public IRichEventHandler {
public:
    // Either id may be 0 (none).
    REvLuaHandler(int clickHandler, int movedHandler) : m_clickHandler(clickHandler), m_movedHandler(movedHandler) {}
    ~REvLuaHandler() override;

    // The click handler with (element id, name, value) for a touchable
    // element; nothing without a handler or a Lua engine.
    void onClick(IRichNode* root, IRichElement* element, int id) override;
    // The moved handler with (id, name, value, location x, y, delta x, y).
    void onMoved(IRichNode* root, IRichElement* element, int id, const CCPoint& location,
                 const CCPoint& delta) override;

    int clickHandler() const { return m_clickHandler; }
    int movedHandler() const { return m_movedHandler; }

private:
    int m_clickHandler = 0;
    int m_movedHandler = 0;
};

NS_CC_EXT_END
