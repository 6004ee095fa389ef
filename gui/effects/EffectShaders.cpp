/*
 * Holds the fragment sources of the built-in effects and a table that pairs each effect type with
 * its shader-cache key and, for file-based effects, a shader file name. The table registers one
 * builder per type. For built-in types the builder compiles the standard position-texture-colour
 * vertex shader with the matching fragment; for the others it loads both shaders from "shader/".
 * It then binds the attributes, links and reads the uniforms. ccSetShaderProgramForKey makes sure
 * registration has happened, then looks the program up by key and puts it on a node.
 */
#include "effects/EffectShaders.h"

#include <string>

#include "CCGLProgram.h"
#include "CCLog.h"
#include "CCNode.h"
#include "CCShaderCache.h"
#include "ccShaders.h"

NS_CC_BEGIN

// Only the vertex alpha counts: a tinted button still greys evenly. The
// light of the vertices comes weighted by the vertex alpha already.
const GLchar* ccMakeGrayTexture_frag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec3 v_ambientLight;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    vec4 t = texture2D(CC_Texture0, v_texCoord);
    float grey = dot(t.rgb, vec3(0.299, 0.587, 0.114));
    float fa = t.a * v_fragmentColor.a;
    gl_FragColor = vec4(vec3(grey * fa) + CC_AmbientLight * fa + t.a * v_ambientLight, fa);
}
)";

// The grey look without the uniform: with no light, and with the vertices'
// light only (what the sprite queue draws with while the uniform is dark).
const GLchar* const kGreyUnlitFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    vec4 t = texture2D(CC_Texture0, v_texCoord);
    float fa = t.a * v_fragmentColor.a;
    gl_FragColor = vec4(vec3(dot(t.rgb, vec3(0.299, 0.587, 0.114)) * fa), fa);
}
)";

// A worked example: t = (1, 0, 0, 1), vertex alpha 0.5 and vertex light (0.2, 0.2, 0.2) give grey
// 0.299 and fa 0.5. That makes each colour channel 0.1495 + 0.2 = 0.3495, with alpha 0.5.
const GLchar* const kGreyVertexLitFrag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec3 v_ambientLight;
uniform sampler2D CC_Texture0;
void main() {
    vec4 t = texture2D(CC_Texture0, v_texCoord);
    float fa = t.a * v_fragmentColor.a;
    gl_FragColor = vec4(vec3(dot(t.rgb, vec3(0.299, 0.587, 0.114)) * fa) + t.a * v_ambientLight, fa);
}
)";

// With alpha 0 the premultiplied blend adds the light over what lies behind
// and hides the picture itself.
const GLchar* ccAlphaZero_frag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec3 v_ambientLight;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    vec4 t = texture2D(CC_Texture0, v_texCoord);
    float a = v_fragmentColor.a * t.a;
    gl_FragColor = vec4(a * CC_AmbientLight + t.a * v_ambientLight, 0.0);
}
)";

// A Gaussian of the picture's silhouette in the rim colour over an 21x21
// square; gaussianCoefficient is (samples, e, k, total weight).
const GLchar* ccRimLightEffect_frag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec4 gaussianCoefficient;
uniform vec2 onePixelSize;
uniform vec4 rimLight;
vec4 silhouette(vec2 offset) {
    vec4 v = texture2D(CC_Texture0, v_texCoord + offset * onePixelSize);
    float s = v.a >= 0.1 ? 1.0 : 0.0;
    return vec4(rimLight.rgb * s, v.a);
}
void main() {
    float e = gaussianCoefficient.y;
    float k = gaussianCoefficient.z;
    vec4 sum = vec4(0.0);
    for (int i = 0; i <= 10; ++i) {
        float dx = float(i);
        float w = k * exp(e * dx * dx);
        sum += (silhouette(vec2(-dx, 0.0)) + silhouette(vec2(dx, 0.0))) * w;
        for (int j = 1; j <= 10; ++j) {
            float dy = float(j);
            float wy = k * exp(e * (dx * dx + dy * dy));
            sum += (silhouette(vec2(-dx, -dy)) + silhouette(vec2(-dx, dy)) + silhouette(vec2(dx, dy)) +
                    silhouette(vec2(dx, -dy))) * wy;
        }
    }
    sum -= silhouette(vec2(0.0)) * k;
    gl_FragColor = sum / gaussianCoefficient.w * v_fragmentColor;
}
)";

namespace {

// One effect: its shader type, the key it is cached under, and the base name of its shader files.
struct EffectRow {
    int type;
    const char* key;
    const char* file;   // "shader/<file>.vsh" and ".fsh"; null for a built-in
};

// In registration order.
const EffectRow kEffects[] = {
    {kCCShaderType_MakeGrayTexture, kCCShader_MakeGrayTexture, nullptr},
    {kCCShaderType_AlphaZero, kCCShader_AlphaZero, nullptr},
    {kCCShaderType_Ice, kCCShader_Ice, "IceShader"},
    {kCCShaderType_Banish, kCCShader_Banish, "BanishShader"},
    {kCCShaderType_Blur, kCCShader_Blur, "Blur"},
    {kCCShaderType_Frozen, kCCShader_Frozen, "FrozenShader"},
    {kCCShaderType_GrayScaling, kCCShader_GrayScaling, "GrayScalingShader"},
    {kCCShaderType_Invisible, kCCShader_Invisible, "InvisibleShader"},
    {kCCShaderType_Mirror, kCCShader_Mirror, "MirrorShader"},
    {kCCShaderType_Poison, kCCShader_Poison, "PoisonShader"},
    {kCCShaderType_Stone, kCCShader_Stone, "StoneShader"},
    {kCCShaderType_Vanish, kCCShader_Vanish, "VanishShader"},
    {kCCShaderType_RimLight, kCCShader_RimLight, nullptr},
};

// Returns the in-source fragment for the three built-in types. A null result sends buildEffect to
// the shader files instead.
const GLchar* builtInFragment(int type) {
    switch (type) {
        case kCCShaderType_MakeGrayTexture: return ccMakeGrayTexture_frag;
        case kCCShaderType_AlphaZero: return ccAlphaZero_frag;
        case kCCShaderType_RimLight: return ccRimLightEffect_frag;
        default: return nullptr;
    }
}

// Called through the shader cache with the program to fill and the type it was registered for.
void buildEffect(CCGLProgram* p, int type) {
    if (const GLchar* fragment = builtInFragment(type)) {
        p->initWithVertexShaderByteArray(ccPositionTextureColor_vert, fragment);
    } else {
        // Only a row whose type matches and that names a file loads shaders; rows of built-in
        // types have a null file and are passed over.
        for (const EffectRow& row : kEffects) {
            if (row.type != type || !row.file) continue;
            const std::string base = std::string("shader/") + row.file;
            p->initWithVertexShaderFilename((base + ".vsh").c_str(), (base + ".fsh").c_str());
        }
    }
    p->addAttribute(kCCAttributeNamePosition, kCCVertexAttrib_Position);
    p->addAttribute(kCCAttributeNameColor, kCCVertexAttrib_Color);
    p->addAttribute(kCCAttributeNameTexCoord, kCCVertexAttrib_TexCoords);
    // Every effect program gets the ambient-light attribute, file-based ones included, so all of
    // them take the same vertex layout as the sprite queue.
    p->addAttribute(kCCAttributeNameAmbientLight, kCCVertexAttrib_AmbientLight);
    // The flash of battle units draws many sprites in the grey look.
    if (type == kCCShaderType_MakeGrayTexture) p->setVariants(kGreyUnlitFrag, kGreyVertexLitFrag);
    // The attribute bindings above take effect at link, so they must come before this call.
    p->link();
    // Uniform locations exist only once the program is linked, so this follows link().
    p->updateUniforms();
}

}  // namespace

void ccRegisterEffectShaders() {
    // Only the first call registers; later calls return at once.
    static bool registered = false;
    if (registered) return;
    registered = true;
    // Each row is registered in table order, with its type and key and buildEffect as the builder.
    for (const EffectRow& row : kEffects) CCShaderCache::registerShaderType(row.type, row.key, buildEffect);
}

// Returns false, leaving the node's program unchanged, for a null node or a key under which no
// program is found.
bool ccSetShaderProgramForKey(CCNode* node, const char* key) {
    if (!node) return false;
    // Registration runs before the lookup, so any key of the table resolves even if nothing has
    // registered the effects yet.
    ccRegisterEffectShaders();
    CCGLProgram* program = CCShaderCache::sharedShaderCache()->programForKey(key);
    if (!program) {
        // A null key is logged as "(null)" rather than passed to the format.
        CCLog("no shader program is registered under \"%s\"; the node keeps its current look",
              key ? key : "(null)");
        return false;
    }
    node->setShaderProgram(program);
    return true;
}

NS_CC_END
