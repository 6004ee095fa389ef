// Widget lookups and the layout reader's shared state: widget search by
// name, tag, action tag and relative name, the sprite sheets loaded for
// layouts, and the design size of the last layout file read. (The layout
// reader itself, CCSReader, sits with the layout cache in game/layout: it
// works on the game's JSON dictionaries.)
// Singletons made on first use and kept for the process. Main thread only.
#pragma once

#include <string>

#include "CCArray.h"
#include "ccMacros.h"

NS_CC_EXT_BEGIN

class UIWidget;

class UIHelper {
public:
    static UIHelper* instance();

    // Depth first: the root itself, then each child's subtree in child
    // order; the first match, or null (also for a null root).
    UIWidget* seekWidgetByName(UIWidget* root, const char* name);
    UIWidget* seekWidgetByTag(UIWidget* root, int tag);
    UIWidget* seekActionWidgetByActionTag(UIWidget* root, int tag);
    // The root's direct children only: the first whose relative layout name
    // equals name.
    UIWidget* seekWidgetByRelativeName(UIWidget* root, const char* name);

    // Loads a sprite sheet's frames into the engine's sprite-frame cache
    // once; an empty name or a sheet loaded before is ignored.
    void addSpriteFrame(const char* plist);
    bool isSpriteFrameLoaded(const char* plist);

    // When on, layouts take the design size written in the layout file;
    // when off, the window size is their design size.
    void setFileDesignSizeEnabled(bool enabled) { m_bFileDesignSizeEnabled = enabled; }
    bool isFileDesignSizeEnabled() const { return m_bFileDesignSizeEnabled; }
    void setFileDesignWidth(float width) { m_fFileDesignWidth = width; }
    float getFileDesignWidth() const { return m_fFileDesignWidth; }
    void setFileDesignHeight(float height) { m_fFileDesignHeight = height; }
    float getFileDesignHeight() const { return m_fFileDesignHeight; }

private:
    UIHelper();
    bool m_bFileDesignSizeEnabled = true;
    CCArray* m_textureFiles = nullptr;   // CCString names, retained
    float m_fFileDesignWidth = 0.f;
    float m_fFileDesignHeight = 0.f;
};

NS_CC_EXT_END
