/*
 * SpriteRimLight draws its own quad with the rim-light program and feeds it three uniforms: the
 * texel size taken from the texture, the Gaussian coefficients that setBlurSize derives, and the
 * rim colour. initWithTexture has to set the program before it reads uniform locations, and draw
 * reads them again while they are still missing. RimLightSprite keeps an XSprite child above a
 * glow render texture. createLight bakes that glow by visiting a temporary SpriteRimLight once.
 * setRimLight rebuilds the glow when the colour changes and lights the inner picture with a fifth
 * of the colour.
 */
#include "effects/SpriteRimLight.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "CCGLProgram.h"
#include "CCShaderCache.h"
#include "CCTexture2D.h"
#include "ccGLStateCache.h"
#include "effects/EffectShaders.h"
#include "effects/XSprite.h"

using namespace cocos2d;

namespace {
// The offsets the rim-light program samples each way.
const int kMaxSamples = 10;
// Used for k = -e / pi, so with e = -1 / (2 sigma^2) the weight is 1 / (2 pi sigma^2).
const float kPi = 3.141592f;
}  // namespace

SpriteRimLight* SpriteRimLight::create(const char* file) {
    SpriteRimLight* sprite = new SpriteRimLight();
    if (!sprite->initWithFile(file)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool SpriteRimLight::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated) {
    if (!CCSprite::initWithTexture(texture, rect, rotated)) return false;
    // A missing or zero-sized texture keeps a texel size of 1 and avoids dividing by zero.
    m_onePixel[0] = m_onePixel[1] = 1.f;
    if (texture && texture->getPixelsWide() > 0 && texture->getPixelsHigh() > 0) {
        m_onePixel[0] = 1.f / texture->getPixelsWide();
        m_onePixel[1] = 1.f / texture->getPixelsHigh();
    }
    // If no program is registered under the key, the sprite keeps its old program, and the
    // locations below come from that program.
    ccSetShaderProgramForKey(this, kCCShader_RimLight);
    readUniformLocations();
    // This always computes, because m_nBlurRadius starts at 0. Radius 25 gives 10 samples, sigma
    // 12.5, e = -0.5 / 156.25 = -0.0032 and k of about 0.00102.
    setBlurSize(25);
    return true;
}

void SpriteRimLight::readUniformLocations() {
    CCGLProgram* p = getShaderProgram();
    // With no program, or when ccGLHasContext() is false, the locations stay -1 and draw tries
    // again.
    if (!p || !ccGLHasContext()) return;
    m_nOnePixelLocation = p->getUniformLocationForName("onePixelSize");
    m_nCoefficientLocation = p->getUniformLocationForName("gaussianCoefficient");
    m_nRimLocation = p->getUniformLocationForName("rimLight");
}

void SpriteRimLight::setRimColor(float r, float g, float b) {
    m_rim[0] = r;
    m_rim[1] = g;
    m_rim[2] = b;
}

void SpriteRimLight::setBlurSize(float size) {
    const int radius = (int)size;
    if (radius == m_nBlurRadius) return;
    m_nBlurRadius = radius;
    m_nSamples = std::min(radius, kMaxSamples);
    // A radius below 1 still stores the radius and a sample count of min(radius, 10), which is 0
    // or less, but keeps the old e, k and W.
    if (radius < 1) return;
    const float sigma = radius / 2.f;
    m_fExponent = -0.5f / (sigma * sigma);
    m_fWeight = m_fExponent / -kPi;
    // The total weight the program applies: every offset of the square,
    // the centre once.
    const int n = m_nSamples;
    // Starting at -k cancels one of the two k that the i = 0 pass adds, which leaves the centre
    // counted once. With n = 0 the total is exactly k.
    float total = -m_fWeight;
    for (int i = 0; i <= n; ++i) {
        total += 2.f * m_fWeight * (float)std::exp((double)m_fExponent * (i * i));
        for (int j = 1; j <= n; ++j) total += 4.f * m_fWeight * (float)std::exp((double)m_fExponent * (i * i + j * j));
    }
    m_fNormaliser = total;
}

void SpriteRimLight::draw() {
    CCGLProgram* p = getShaderProgram();
    if (!p || !ccGLHasContext()) return;
    // Only the coefficient location is tested; it is -1 when init ran while ccGLHasContext() was
    // false.
    if (m_nCoefficientLocation < 0) readUniformLocations();
    // This draw reads the quad from client memory: the queued sprites go
    // first, and no buffer may stay bound.
    ccGLFlushPending();
    ccGLBlendFunc(m_sBlendFunc.src, m_sBlendFunc.dst);
    p->use();
    p->setUniformsForBuiltins();
    p->setUniformLocationWith2f(m_nOnePixelLocation, m_onePixel[0], m_onePixel[1]);
    // Packed into one vec4 in this order: sample count, e, k, W.
    p->setUniformLocationWith4f(m_nCoefficientLocation, (float)m_nSamples, m_fExponent, m_fWeight, m_fNormaliser);
    p->setUniformLocationWith4f(m_nRimLocation, m_rim[0], m_rim[1], m_rim[2], 0.f);
    // Name 0 unbinds, for a sprite without a texture.
    ccGLBindTexture2D(m_pobTexture ? m_pobTexture->getName() : 0);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_PosColorTex);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    const GLsizei stride = sizeof(ccV3F_C4B_T2F);
    // The four corners lie one after another from tl with interleaved attributes, so one stride
    // serves all three pointers.
    const char* base = reinterpret_cast<const char*>(&m_sQuad.tl);
    glVertexAttribPointer(kCCVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, vertices));
    glVertexAttribPointer(kCCVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          base + offsetof(ccV3F_C4B_T2F, texCoords));
    glVertexAttribPointer(kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          base + offsetof(ccV3F_C4B_T2F, colors));
    // Corners tl, bl, tr, br make a strip.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ccGLAddDrawCalls(1);
    ccGLCheckError("SpriteRimLight");
}

// The inner picture is loaded first. If it fails, null is returned, and the autoreleased inner
// goes with its pool.
RimLightSprite* RimLightSprite::create(const char* file) {
    XSprite* inner = XSprite::create();
    if (!inner || !inner->initWithFile(file)) return nullptr;
    RimLightSprite* sprite = new RimLightSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    sprite->m_strFile = file;
    sprite->m_pInner = inner;
    // The inner sprite is retained here and also held as a child; the destructor drops this extra
    // reference.
    inner->retain();
    const CCSize& size = inner->getContentSize();
    sprite->setContentSize(size);
    // Centring it in a content box of its own size makes the glow, placed the same way, line up
    // with it.
    inner->setPosition(CCPoint(size.width / 2, size.height / 2));
    sprite->addChild(inner, 1);
    return sprite;
}

RimLightSprite::~RimLightSprite() {
    // Only the extra retains are released here; the children are released by the node itself.
    CC_SAFE_RELEASE(m_pGlow);
    CC_SAFE_RELEASE(m_pInner);
}

CCRenderTexture* RimLightSprite::createLight(const char* file, float r, float g, float b) {
    SpriteRimLight* rim = SpriteRimLight::create(file);
    if (!rim) return nullptr;
    rim->setRimColor(r, g, b);
    const CCSize& size = rim->getContentSize();
    // The size is rounded to whole pixels, for example 63.6 x 40.2 becomes a 64 x 40 texture with
    // the rim drawn at (32, 20).
    const int w = (int)(size.width + 0.5f);
    const int h = (int)(size.height + 0.5f);
    rim->setPosition(CCPoint(w / 2.f, h / 2.f));
    CCRenderTexture* glow = CCRenderTexture::create(w, h);
    // The temporary rim sprite is autoreleased, so returning early here, or after the bake, leaves
    // nothing to free.
    if (!glow) return nullptr;
    glow->begin();
    rim->visit();
    glow->end();
    return glow;
}

void RimLightSprite::setRimLight(float r, float g, float b) {
    // The colours are compared exactly. Any differing component, or a missing glow, rebuilds it.
    if (!m_pGlow || r != m_rim[0] || g != m_rim[1] || b != m_rim[2]) {
        m_rim[0] = r;
        m_rim[1] = g;
        m_rim[2] = b;
        if (m_pGlow) {
            // The glow leaves the tree before the extra retain is dropped and the pointer is
            // nulled.
            removeChild(m_pGlow, true);
            CC_SAFE_RELEASE_NULL(m_pGlow);
        }
        // Each rebuild loads the file again by its stored name.
        m_pGlow = createLight(m_strFile.c_str(), r, g, b);
        if (m_pGlow) {
            m_pGlow->retain();
            const CCSize& size = getContentSize();
            m_pGlow->setPosition(CCPoint(size.width / 2, size.height / 2));
            // Z order 0 keeps the glow under the inner picture, which is at z 1.
            addChild(m_pGlow, 0);
        }
    }
    // This runs even when the glow could not be built. For example, (1, 0.5, 0) lights the picture
    // with (0.2, 0.1, 0).
    if (m_pInner) m_pInner->setAmbients(0.2f * r, 0.2f * g, 0.2f * b);
}
