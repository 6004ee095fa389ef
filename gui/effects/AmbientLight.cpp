#include "effects/AmbientLight.h"

#include "CCGLProgram.h"
#include "CCRenderQueue.h"
#include "ccGLStateCache.h"

using namespace cocos2d;

AmbientLightScope::AmbientLightScope(CCGLProgram* program, const AmbientColor& light) : m_pProgram(program) {
    // Outside a scope the light is always 0, so an unlit draw needs no
    // light at all (and no flush of the queued quads).
    const bool dark = light.r == 0.f && light.g == 0.f && light.b == 0.f;
    if (!m_pProgram || dark || !ccGLHasContext()) {
        m_pProgram = nullptr;
        return;
    }
    if (m_pProgram->takesLightPerVertex()) {
        CCRenderQueue::sharedQueue()->setLight(light.r, light.g, light.b);
        m_pProgram = nullptr;
        m_bPerVertex = true;
        return;
    }
    m_pProgram->retain();
    // The setter makes the program current before writing.
    m_nLocation = m_pProgram->getUniformLocationForName(kCCUniformAmbientLight_s);
    m_pProgram->setUniformLocationWith3f(m_nLocation, light.r, light.g, light.b);
}

AmbientLightScope::~AmbientLightScope() {
    if (m_bPerVertex) CCRenderQueue::sharedQueue()->setLight(0.f, 0.f, 0.f);
    if (!m_pProgram) return;
    m_pProgram->setUniformLocationWith3f(m_nLocation, 0.f, 0.f, 0.f);
    m_pProgram->release();
}
