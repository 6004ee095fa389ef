// Seam: the top view, where overlays that must lie above every panel go
// (the panel manager's AddToTopView). The default only logs, leaving the
// widget where it is; the panel manager installs itself at start-up.
//
// Ownership: the host is not owned and must outlive its installation. The
// widget's reference passes to the tree it joins, as with addChild.
// Main thread only.
#pragma once

#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

class UITopViewHost {
public:
    virtual ~UITopViewHost() = default;
    virtual void addToTopView(UIWidget* widget);
};

// The host in use; never null.
UITopViewHost* uiGetTopViewHost();
// Installs a host (not owned); null restores the logging default.
void uiSetTopViewHost(UITopViewHost* host);

NS_CC_EXT_END
