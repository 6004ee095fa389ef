/*
 * Keeps one program per string key in a dictionary and builds each program from its numeric type.
 * Types below kCCShaderType_MAX come from a fixed switch over the engine's built-in shader
 * sources. Other types come from builders kept in a function-local static list, which outlives any
 * one cache, so a cache made after purgeSharedShaderCache still builds them. A reload rebuilds the
 * cached program objects in place rather than replacing them, so pointers already handed out stay
 * valid.
 */
#include "CCShaderCache.h"

#include <vector>

#include "CCGraphicsHooks.h"
#include "CCLog.h"
#include "ccShaders.h"

NS_CC_BEGIN

namespace {

struct ShaderType {
    int type;
    std::string key;
    CCShaderBuilder builder;
};

std::vector<ShaderType>& shaderTypes() {
    static std::vector<ShaderType> types;
    return types;
}

CCShaderCache* s_sharedCache = nullptr;

// Indexed by type, so the order must follow the enum exactly.
const char* kEngineKeys[kCCShaderType_MAX] = {
    kCCShader_PositionTextureColor, kCCShader_PositionTextureColorAlphaTest,
    kCCShader_PositionColor,        kCCShader_PositionTexture,
    kCCShader_PositionTexture_uColor, kCCShader_PositionTextureA8Color,
    kCCShader_Position_uColor,      kCCShader_PositionLengthTexureColor,
};

void bindStandardAttributes(CCGLProgram* p, bool color, bool tex) {
    p->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    if (color) p->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
    if (tex) p->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    // The per-vertex light slot is bound only for colour-and-texture programs, the layout the
    // render queue's lit quads use.
    if (color && tex) p->addAttribute(kCCAttributeNameAmbientLight, kCCVertexAttrib_AmbientLight);
}

void buildEngineShader(CCGLProgram* p, int type) {
    switch (type) {
        case kCCShaderType_PositionTextureColor:
            p->initWithVertexShaderByteArray(ccPositionTextureColor_vert, ccPositionTextureColor_frag);
            bindStandardAttributes(p, true, true);
            // Only this type gets unlit and vertex-lit variants for the render queue to switch to.
            p->setVariants(ccPositionTextureColorUnlit_frag, ccPositionTextureColorVertexLit_frag);
            break;
        case kCCShaderType_PositionTextureColorAlphaTest:
            p->initWithVertexShaderByteArray(ccPositionTextureColor_vert, ccPositionTextureColorAlphaTest_frag);
            bindStandardAttributes(p, true, true);
            break;
        case kCCShaderType_PositionColor:
            p->initWithVertexShaderByteArray(ccPositionColor_vert, ccPositionColor_frag);
            bindStandardAttributes(p, true, false);
            break;
        case kCCShaderType_PositionTexture:
            p->initWithVertexShaderByteArray(ccPositionTexture_vert, ccPositionTexture_frag);
            bindStandardAttributes(p, false, true);
            break;
        case kCCShaderType_PositionTexture_uColor:
            p->initWithVertexShaderByteArray(ccPositionTexture_uColor_vert, ccPositionTexture_uColor_frag);
            bindStandardAttributes(p, false, true);
            break;
        case kCCShaderType_PositionTextureA8Color:
            p->initWithVertexShaderByteArray(ccPositionTextureA8Color_vert, ccPositionTextureA8Color_frag);
            bindStandardAttributes(p, true, true);
            break;
        case kCCShaderType_Position_uColor:
            p->initWithVertexShaderByteArray(ccPosition_uColor_vert, ccPosition_uColor_frag);
            p->addAttribute("aVertex", kCCVertexAttrib_Position);
            break;
        case kCCShaderType_PositionLengthTexureColor:
            p->initWithVertexShaderByteArray(ccPositionColorLengthTexture_vert, ccPositionColorLengthTexture_frag);
            p->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
            p->addAttribute("a_texcoord", kCCVertexAttrib_TexCoords);
            p->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
            break;
        default:
            // An unknown type returns before link, leaving the program untouched.
            return;
    }
    p->link();
    p->updateUniforms();
}

}  // namespace

CCShaderCache* CCShaderCache::sharedShaderCache() {
    if (!s_sharedCache) {
        // Hooks go in before any program is built, so the first user of the cache also has the
        // director seams.
        ccInstallGraphicsHooks();
        s_sharedCache = new CCShaderCache();
        // A failed init leaves the pointer null, so the next call tries again.
        if (!s_sharedCache->init()) CC_SAFE_DELETE(s_sharedCache);
    }
    return s_sharedCache;
}

// After this the next sharedShaderCache builds a fresh cache, registered types included.
void CCShaderCache::purgeSharedShaderCache() { CC_SAFE_RELEASE_NULL(s_sharedCache); }

CCShaderCache::CCShaderCache() = default;

CCShaderCache::~CCShaderCache() { CC_SAFE_RELEASE(m_pPrograms); }

bool CCShaderCache::init() {
    m_pPrograms = new CCDictionary();
    loadDefaultShaders();
    return true;
}

void CCShaderCache::registerShaderType(int type, const char* key, CCShaderBuilder builder) {
    if (!key || !builder) return;
    auto& types = shaderTypes();
    bool replaced = false;
    // A known type keeps its place in the list, so the build order stays the order of first
    // registration.
    for (ShaderType& t : types) {
        if (t.type == type) {
            t.key = key;
            t.builder = builder;
            replaced = true;
        }
    }
    if (!replaced) types.push_back(ShaderType{type, key, builder});
    // A live cache gets the new program at once; addProgram retains it, so the release leaves the
    // dictionary as its only owner.
    if (s_sharedCache) {
        CCGLProgram* p = new CCGLProgram();
        builder(p, type);
        s_sharedCache->addProgram(p, key);
        p->release();
    }
}

void CCShaderCache::loadDefaultShader(CCGLProgram* program, int type) {
    if (!program) return;
    // A type in the engine's range always goes to the switch, even if a builder was registered for
    // it.
    if (type >= 0 && type < kCCShaderType_MAX) {
        buildEngineShader(program, type);
        return;
    }
    for (const ShaderType& t : shaderTypes()) {
        if (t.type == type) {
            t.builder(program, type);
            return;
        }
    }
}

void CCShaderCache::loadDefaultShaders() {
    for (int type = 0; type < kCCShaderType_MAX; ++type) {
        CCGLProgram* p = new CCGLProgram();
        loadDefaultShader(p, type);
        // new gives one reference and addProgram another; the release leaves the cache owning it.
        addProgram(p, kEngineKeys[type]);
        p->release();
    }
    for (const ShaderType& t : shaderTypes()) {
        CCGLProgram* p = new CCGLProgram();
        t.builder(p, t.type);
        addProgram(p, t.key.c_str());
        p->release();
    }
}

void CCShaderCache::reloadDefaultShaders() {
    for (int type = 0; type < kCCShaderType_MAX; ++type) {
        // A key with no program is skipped, not recreated.
        CCGLProgram* p = programForKey(kEngineKeys[type]);
        if (p) loadDefaultShader(p, type);
    }
    for (const ShaderType& t : shaderTypes()) {
        CCGLProgram* p = programForKey(t.key.c_str());
        if (p) t.builder(p, t.type);
    }
}

CCGLProgram* CCShaderCache::programForKey(const char* key) {
    // Null before init has made the dictionary.
    if (!key || !m_pPrograms) return nullptr;
    return static_cast<CCGLProgram*>(m_pPrograms->objectForKey(std::string(key)));
}

std::vector<std::string> CCShaderCache::programKeys() const {
    std::vector<std::string> keys;
    if (m_pPrograms)
        for (const CCDictElement* e : m_pPrograms->elements()) keys.push_back(e->getStrKey());
    return keys;
}

void CCShaderCache::addProgram(CCGLProgram* program, const char* key) {
    if (!program || !key) return;
    // Setting an existing key replaces the program held under it.
    m_pPrograms->setObject(program, std::string(key));
}

NS_CC_END
