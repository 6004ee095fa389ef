/*
 * Holds the installed top-view host; when none is installed, it falls back to a built-in default
 * whose addToTopView only logs the widget's name.
 */
#include "helpers/TopView.h"

#include "CCLog.h"

NS_CC_EXT_BEGIN

namespace {
UITopViewHost g_defaultHost;
UITopViewHost* g_host = &g_defaultHost;
}  // namespace

void UITopViewHost::addToTopView(UIWidget* widget) {
    CCLog("top view: %s not shown (no panel manager installed its top view)", widget ? widget->getName() : "null");
}

UITopViewHost* uiGetTopViewHost() { return g_host; }

// Null puts g_host back on the default, so uiGetTopViewHost never returns null.
void uiSetTopViewHost(UITopViewHost* host) { g_host = host ? host : &g_defaultHost; }

NS_CC_EXT_END
