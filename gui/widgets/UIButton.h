// The image button and the text button.
//
// A button shows one of three pictures by press state (normal, pressed,
// disabled), children of its render root at z-order -1. A missing pressed
// picture falls back to the normal one lit by the ambient (0.15, 0.2, 0.2);
// a missing disabled one to the normal one drawn grey. Both fallbacks share
// the normal picture's texture. The pictures are plain sprites, or
// nine-slice sprites in nine-slice mode; the pressed one is lit (XSprite,
// XScale9Sprite).
//
// | press state | shown    | push / release / cancel effects                    |
// |-------------|----------|----------------------------------------------------|
// | normal      | normal   | image button: with the press effect on (see         |
// | pressed     | pressed  | selectEffect), push pulses the CCRub root and      |
// | disabled    | disabled | release or cancel pulses it back. Text button:      |
// |             |          | push wobbles the CCJeally root; release, cancel: -  |
//
// The button plays no sound itself: it stores a sound id for the sound
// module (UIButtonSound.h).
//
// Ownership: as every widget (UIWidget.h): create() returns the button with
// its creation reference. The pictures and the label are children of the
// render root. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CCGeometry.h"
#include "widgets/UIWidget.h"

namespace dfont {
class FontCatalog;
}

NS_CC_BEGIN
class CCSpriteFrame;
NS_CC_END

NS_CC_EXT_BEGIN

class CCHTMLLabel;

class UIButton : public UIWidget {
public:
    UIButton();
    ~UIButton() override;
    static UIButton* create();
    bool init() override;

    // --- added virtual operations, in the library's order ----------------------
    // Stores the state; the normal picture shows, the other two hide.
    void initPressState(WidgetState state) override;
    // Normal first: the two fallbacks read the stored normal name.
    virtual void setTextures(const char* normal, const char* pressed, const char* disabled,
                             TextureResType type = UI_TEX_TYPE_LOCAL);
    virtual void setScale9Enable(bool enable);
    // A zero size is ignored.
    virtual void setScale9Size(const CCSize& size);
    // Null frames are ignored; the stored names stay.
    virtual void setNormalSpriteFrame(CCSpriteFrame* frame);
    virtual void setPressedSpriteFrame(CCSpriteFrame* frame);
    virtual void setDisabledSpriteFrame(CCSpriteFrame* frame);

    // --- pictures ------------------------------------------------------------
    // Null or empty names are ignored.
    void setNormalTexture(const char* normal, TextureResType type = UI_TEX_TYPE_LOCAL);
    // Null, empty or missing (no such file; for a frame name, no such frame
    // in the cache): the normal picture, lit.
    void setPressedTexture(const char* pressed, TextureResType type = UI_TEX_TYPE_LOCAL);
    // Null, empty or missing: the normal picture, grey. A picture that
    // fails to load leaves the disabled picture as it was.
    void setDisabledTexture(const char* disabled, TextureResType type = UI_TEX_TYPE_LOCAL);
    void setCapInsets(const CCRect& capInsets);
    bool isScale9Enabled() const { return m_bScale9Enable; }

    // --- overrides of the widget base -------------------------------------------
    void setAnchorPoint(const CCPoint& pt) override;
    void setFlipX(bool flipX) override;
    void setFlipY(bool flipY) override;
    bool isFlipX() override;
    bool isFlipY() override;
    // The normal picture: the touch area in every state.
    CCNode* getValidNode() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onPushEffect() override;
    void onReleaseUpEffect() override;
    void onCancelUpEffect() override;
    UIWidget* createCloneInstance() override;
    void copySpecialProperties(UIWidget* model) override;

    // --- looks and effects ---------------------------------------------------------
    // mode >= 1 turns the press pulse on (2 grows, any other shrinks), below
    // 1 off. Only an image button's CCRub root pulses.
    void selectEffect(int mode);
    bool isPressEffectOn() const { return m_bPressEffectOn; }
    // The normal picture grey (true) or in colour.
    void setNormalButtonGray(bool gray);
    // The pressed picture's light: (r, g, b) when on, else none.
    void updateHighlightEffect(bool on, float r, float g, float b);
    // A new lit sprite for the pressed picture.
    virtual CCNode* createClickNode();

    void setSoundId(int soundId) { m_nSoundId = soundId; }
    int getSoundId() const { return m_nSoundId; }

    // --- inspection ---------------------------------------------------------------
    CCNode* getNormalImage() { return m_pNormalImage; }
    CCNode* getPressedImage() { return m_pPressedImage; }
    CCNode* getDisabledImage() { return m_pDisabledImage; }
    const std::string& getNormalTextureName() const { return m_strNormalName; }
    const std::string& getPressedTextureName() const { return m_strPressedName; }
    const std::string& getDisabledTextureName() const { return m_strDisabledName; }

protected:
    void initNodes() override;
    // The three pictures of the current mode, added to the render root.
    void createImages();
    void showOnly(CCNode* image);
    // The name and type to load for a pressed or disabled picture: the
    // given ones, or (returning true) the normal picture's when the given
    // name is empty or cannot be found.
    bool resolveFallback(const char* given, std::string& name, TextureResType& type) const;
    // Empty when the name is the normal one: the picture then falls back
    // (and gets its fallback look) again.
    const char* ownName(const std::string& name) const;
    // Gives the three setters the names of source; a pressed or disabled
    // name equal to the normal one is passed empty, so it falls back again.
    void applyImagesOf(UIButton* source);

    // Children of the render root, also retained here: a widget removed
    // with clean-up loses its render children but may still be called.
    CCNode* m_pNormalImage = nullptr;
    CCNode* m_pPressedImage = nullptr;
    CCNode* m_pDisabledImage = nullptr;
    std::string m_strNormalName;
    std::string m_strPressedName;
    std::string m_strDisabledName;
    TextureResType m_eNormalType = UI_TEX_TYPE_LOCAL;
    TextureResType m_ePressedType = UI_TEX_TYPE_LOCAL;
    TextureResType m_eDisabledType = UI_TEX_TYPE_LOCAL;
    bool m_bScale9Enable = false;
    CCRect m_capInsets;
    CCSize m_scale9Size;
    bool m_bPressEffectOn = false;
    int m_nSoundId = 0;
};

// The text button: a button whose render root wobbles (CCJeally) when
// pushed, with a centred rich-text label in an outlined font of
// "font/main.ttf" at the font size (20 at first), registered in the glyph
// font engine under "<font file>_<size>".
class UITextButton : public UIButton {
public:
    UITextButton();
    ~UITextButton() override;
    static UITextButton* create();
    bool init() override;

    // A font under the key "%s_%d" of the font file and size (stroke then
    // fill, 2-pixel outline in 0xFF072134); the label's default font.
    void setFontCatalog();
    // Null is ignored.
    void setText(const char* text);
    // 0xFF000000 | r << 16 | g << 8 | b, each clamped to 0..255. The font
    // engine reads red from the low byte, so r lands in blue and b in red:
    // scripts written for this button pass their colours in that order, so
    // the packing stays. The colour only reaches a font key not made yet.
    void setTextColor(int r, int g, int b);
    void setFontSize(int size);
    // Has no effect: the font file stays "font/main.ttf".
    void setFontName(const char* name);

    // The button's anchor, and the label kept on the normal picture's centre.
    void setAnchorPoint(const CCPoint& pt) override;
    void onPushEffect() override;
    void onReleaseUpEffect() override {}
    void onCancelUpEffect() override {}
    UIWidget* createCloneInstance() override;
    void copySpecialProperties(UIWidget* model) override;

    CCHTMLLabel* getLabel() { return m_pLabel; }
    const std::string& getFontKey() const { return m_strFontKey; }
    dfont::FontCatalog* getFont() { return m_pFont; }
    uint32_t getTextColor() const { return m_uTextColor; }
    int getFontSize() const { return m_nFontSize; }

protected:
    void initNodes() override;

    CCHTMLLabel* m_pLabel = nullptr;   // a child of the render root, also retained
    bool m_bWobbleOnPush = true;
    dfont::FontCatalog* m_pFont = nullptr;   // the font engine's
    std::string m_strFontKey;
    std::string m_strFontFile = "font/main.ttf";
    uint32_t m_uTextColor = 0xFFFFFFFF;
    int m_nFontSize = 20;
};

NS_CC_EXT_END
