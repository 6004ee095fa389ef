// The picture widget. Its render root is a jelly-wobble node (CCJeally:
// startShaking) holding one picture: a lit, light-ramping sprite
// (XSpriteShift), or a nine-slice sprite (XScale9Sprite) in nine-slice mode.
//
// Looks swap the picture's program (EffectShaders.h); a look lasts until
// another look or a new picture (loading resets the program):
//
// | look             | program key             |
// |------------------|-------------------------|
// | setGray          | "ShaderMakeGrayTexture" |
// | setBanish        | "ShaderBanish"          |
// | setBlur          | "ShaderBlur"            |
// | setFrozen        | "ShaderFrozen"          |
// | setGrayScaling   | "ShaderGrayScaling"     |
// | setIce           | "ShaderIce"             |
// | setInvisible     | "ShaderInvisible"       |
// | setMirror        | "ShaderMirror"          |
// | setPoison        | "ShaderPoison"          |
// | setStone         | "ShaderStone"           |
// | setVanish        | "ShaderVanish"          |
// | setNormal        | "ShaderPositionTextureColor" |
//
// A key with no program keeps the current look (one log line).
//
// Flash with a picture swap (plain picture only), frame by frame on the
// sprite's light ramp (XSprite.h): setNextTexView(name) queues a picture
// (shifting mode); startOpening(delay) waits delay seconds, brightens by
// 0.03 a frame; at the white peak (frame 34) the normal look returns and
// the queued picture replaces the current one (shifting mode ends); then 50
// frames fade back to no light. startHighlightAnimation() runs the same
// ramp at once without restoring the look. In nine-slice mode flash and
// highlight do nothing and setAmbientLight gives a constant light.
//
// Ownership: as every widget (UIWidget.h). The picture is a child of the
// render root; the view is the ramping sprite's owner (not retained by it).
// Main thread only.
#pragma once

#include <string>

#include "CCGeometry.h"
#include "widgets/UIWidget.h"

NS_CC_BEGIN
class CCSpriteFrame;
NS_CC_END

NS_CC_EXT_BEGIN

class UIImageView : public UIWidget {
public:
    UIImageView();
    ~UIImageView() override;
    static UIImageView* create();

    // --- picture -------------------------------------------------------------------
    // Null or empty names are ignored. Type 0 loads a file, 1 a frame name;
    // another type is stored and loads nothing.
    virtual void setTexture(const char* name, TextureResType type = UI_TEX_TYPE_LOCAL);
    // Plain: the sprite's texture rectangle. Nine-slice: the picture's cap
    // insets (the stored insets stay).
    virtual void setTextureRect(const CCRect& rect);
    const char* getTextureFile() { return m_strTextureFile.c_str(); }
    // Plain mode only; the stored name stays.
    void setDisplayFrame(CCSpriteFrame* frame);
    // Nine-slice mode only; the stored name stays.
    void setSpriteFrame(CCSpriteFrame* frame);
    // Replaces the picture (losing its light, look and ramp) and applies the
    // stored name, insets and size to the new one.
    void setScale9Enable(bool enable);
    bool isScale9Enabled() const { return m_bScale9Enable; }
    void setCapInsets(const CCRect& capInsets);
    // A zero size is ignored.
    void setScale9Size(const CCSize& size);
    // Nine-slice mode only, not stored.
    void setPreferredSize(const CCSize& size);
    void setInsetLeft(float inset);
    void setInsetTop(float inset);
    void setInsetRight(float inset);
    void setInsetBottom(float inset);

    // --- looks ------------------------------------------------------------------------
    void setGray();
    void setBanish();
    void setBlur();
    void setFrozen();
    void setGrayScaling();
    void setIce();
    void setInvisible();
    void setMirror();
    void setPoison();
    void setStone();
    void setVanish();
    void setNormal();

    // --- light and motion ----------------------------------------------------------------
    // Stops a running ramp and holds this light.
    void setAmbientLight(float r, float g, float b);
    void startHighlightAnimation();
    void startOpening(float delay);
    // Null is ignored; a later call replaces the queued picture.
    void setNextTexView(const char* name);
    bool isShiftingMode() const { return m_bShiftingMode; }
    // Loads the queued picture (as a file) and leaves shifting mode.
    void shiftingToNext();
    void startShaking();

    // --- double click driven by scripts ---------------------------------------------------------
    void setDoubleClickEnable(bool enable) { m_bDoubleClickEnabled = enable; }
    // Scripts call it with their own clock; see UIImageView.cpp.
    void checkDoubleClick(float dt);
    // Does nothing.
    void doubleClickEvent() {}
    int getClickCount() const { return m_nClickCount; }

    // --- overrides of the widget base -------------------------------------------------------
    void onTouchBegan(const CCPoint& touchPoint) override;
    void onTouchEnded(const CCPoint& touchPoint) override;
    void setAnchorPoint(const CCPoint& pt) override;
    void setFlipX(bool flipX) override;
    void setFlipY(bool flipY) override;
    bool isFlipX() override;
    bool isFlipY() override;
    // The picture (the base hit-tests against it).
    CCNode* getValidNode() override;
    UIWidget* createCloneInstance() override;
    void copySpecialProperties(UIWidget* model) override;
    void releaseResoures() override;

    CCNode* getImage() { return m_pImageRender; }

protected:
    void initNodes() override;
    // A picture of the current mode (owned by this view when plain).
    CCNode* createImage();
    void applyLook(const char* key);

    CCNode* m_pImageRender = nullptr;   // the root's child, also retained here
    std::string m_strTextureFile;
    TextureResType m_eImageTexType = UI_TEX_TYPE_LOCAL;
    bool m_bScale9Enable = false;
    CCRect m_capInsets;
    CCSize m_scale9Size;
    std::string m_strNextTexture;
    bool m_bShiftingMode = false;
    int m_nClickCount = 0;
    float m_fClickInterval = 0.f;
    bool m_bChecking = false;
    bool m_bReleasePending = false;
    bool m_bDoubleClickEnabled = false;
};

NS_CC_EXT_END
