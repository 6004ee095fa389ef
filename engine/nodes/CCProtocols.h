// Small interfaces nodes mix in: colour/opacity (with cascading), blending,
// textures and label text.
#pragma once

#include "ccTypes.h"
#include "CCObject.h"

NS_CC_BEGIN

class CCTexture2D;

class CCRGBAProtocol {
public:
    virtual ~CCRGBAProtocol() = default;
    virtual void setColor(const ccColor3B& color) = 0;
    virtual const ccColor3B& getColor() = 0;
    // The colour after the parents' cascade is applied.
    virtual const ccColor3B& getDisplayedColor() = 0;
    virtual GLubyte getDisplayedOpacity() = 0;
    virtual GLubyte getOpacity() = 0;
    virtual void setOpacity(GLubyte opacity) = 0;
    // When on, opacity is applied by premultiplying the colour.
    virtual void setOpacityModifyRGB(bool value) = 0;
    virtual bool isOpacityModifyRGB() = 0;
    virtual bool isCascadeColorEnabled() = 0;
    virtual void setCascadeColorEnabled(bool enabled) = 0;
    virtual void updateDisplayedColor(const ccColor3B& parentColor) = 0;
    virtual bool isCascadeOpacityEnabled() = 0;
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;
    virtual void updateDisplayedOpacity(GLubyte parentOpacity) = 0;
};

class CCBlendProtocol {
public:
    virtual ~CCBlendProtocol() = default;
    virtual void setBlendFunc(ccBlendFunc blendFunc) = 0;
    virtual ccBlendFunc getBlendFunc() = 0;
};

class CCTextureProtocol : public CCBlendProtocol {
public:
    virtual CCTexture2D* getTexture() = 0;
    virtual void setTexture(CCTexture2D* texture) = 0;
};

class CCLabelProtocol {
public:
    virtual ~CCLabelProtocol() = default;
    virtual void setString(const char* label) = 0;
    virtual const char* getString() = 0;
};

NS_CC_END
