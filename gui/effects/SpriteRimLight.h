// Rim glow. SpriteRimLight draws a picture's silhouette in a rim colour,
// blurred by a Gaussian over up to 10 pixels each way ("ShaderRimLight",
// EffectShaders.h). RimLightSprite shows a picture over such a glow, baked
// once into a render texture per rim colour.
//
// Ownership: the factories return autoreleased nodes; the glow and the
// inner picture are children of the RimLightSprite. Main thread only.
#pragma once

#include <string>

#include "CCRenderTexture.h"
#include "CCSprite.h"

class XSprite;

class SpriteRimLight : public cocos2d::CCSprite {
public:
    // Null when the file cannot be loaded.
    static SpriteRimLight* create(const char* file);

    // Takes the rim-light program and a blur size of 25.
    bool initWithTexture(cocos2d::CCTexture2D* texture, const cocos2d::CCRect& rect, bool rotated) override;
    using cocos2d::CCSprite::initWithTexture;

    void setRimColor(float r, float g, float b);
    // The radius is size truncated; the Gaussian covers min(radius, 10)
    // samples each way. A radius below 1 keeps the previous coefficients;
    // the same radius again computes nothing.
    void setBlurSize(float size);
    void draw() override;

    int getBlurRadius() const { return m_nBlurRadius; }
    int getSampleCount() const { return m_nSamples; }
    // e, k and the total weight W (see setBlurSize).
    float getExponentFactor() const { return m_fExponent; }
    float getWeightFactor() const { return m_fWeight; }
    float getNormaliser() const { return m_fNormaliser; }

private:
    void readUniformLocations();

    int m_nBlurRadius = 0;
    float m_onePixel[2] = {1.f, 1.f};
    int m_nSamples = 0;
    float m_fExponent = 0.f;
    float m_fWeight = 0.f;
    float m_fNormaliser = 0.f;
    int m_nOnePixelLocation = -1;
    int m_nCoefficientLocation = -1;
    int m_nRimLocation = -1;
    float m_rim[3] = {0.f, 1.f, 0.f};
};

class RimLightSprite : public cocos2d::CCSprite {
public:
    // The picture of the file, with no glow until setRimLight; null when
    // the file cannot be loaded.
    static RimLightSprite* create(const char* file);

    // A new autoreleased render texture of the picture's size (rounded to
    // whole pixels) holding its glow in (r, g, b); null without GL.
    static cocos2d::CCRenderTexture* createLight(const char* file, float r, float g, float b);
    // A new glow when the colour changes (or there is none yet); in every
    // case the picture is lit by a fifth of the colour.
    void setRimLight(float r, float g, float b);

    ~RimLightSprite() override;
    XSprite* getInnerSprite() { return m_pInner; }
    cocos2d::CCRenderTexture* getGlow() { return m_pGlow; }

private:
    float m_rim[3] = {0.f, 0.f, 0.f};
    cocos2d::CCRenderTexture* m_pGlow = nullptr;   // a child, also retained here
    XSprite* m_pInner = nullptr;                   // a child, also retained here
    std::string m_strFile;
};
