// A GLSL ES program with the engine's built-in uniforms and a cache of the
// values last set, so repeated equal uniform writes cost no GL call.
// Sources and attribute bindings are kept: when a program is made without
// a GL context (logic tests, nodes created before the window) it is
// compiled and linked the first time it is used with one, and so is a
// program whose context ended (it is built again in the next one).
// Every source gets a prelude declaring the built-in matrices and times
// (CC_PMatrix, CC_MVMatrix, CC_MVPMatrix, CC_Time, CC_SinTime, CC_CosTime,
// CC_Random01); shaders declare CC_Texture0 and CC_AmbientLight themselves.
// Main thread only.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <GLES2/gl2.h>

#include "CCMatrixStack.h"
#include "CCObject.h"
#include "ccGLStateCache.h"

NS_CC_BEGIN

enum {
    kCCVertexAttrib_Position,
    kCCVertexAttrib_Color,
    kCCVertexAttrib_TexCoords,
    kCCVertexAttrib_AmbientLight,   // the sprite programs' per-vertex light (vec3)
    kCCVertexAttrib_MAX,
};

// Built-in uniforms, read by updateUniforms(); -1 when a program lacks one.
enum {
    kCCUniformPMatrix,
    kCCUniformMVMatrix,
    kCCUniformMVPMatrix,
    kCCUniformTime,
    kCCUniformSinTime,
    kCCUniformCosTime,
    kCCUniformRandom01,
    kCCUniformSampler,
    kCCUniformAmbientLight,
    kCCUniform_MAX,
};

#define kCCShader_PositionTextureColor "ShaderPositionTextureColor"
#define kCCShader_PositionTextureColorAlphaTest "ShaderPositionTextureColorAlphaTest"
#define kCCShader_PositionColor "ShaderPositionColor"
#define kCCShader_PositionTexture "ShaderPositionTexture"
#define kCCShader_PositionTexture_uColor "ShaderPositionTexture_uColor"
#define kCCShader_PositionTextureA8Color "ShaderPositionTextureA8Color"
#define kCCShader_Position_uColor "ShaderPosition_uColor"
#define kCCShader_PositionLengthTexureColor "ShaderPositionLengthTextureColor"

#define kCCUniformPMatrix_s "CC_PMatrix"
#define kCCUniformMVMatrix_s "CC_MVMatrix"
#define kCCUniformMVPMatrix_s "CC_MVPMatrix"
#define kCCUniformTime_s "CC_Time"
#define kCCUniformSinTime_s "CC_SinTime"
#define kCCUniformCosTime_s "CC_CosTime"
#define kCCUniformRandom01_s "CC_Random01"
#define kCCUniformSampler_s "CC_Texture0"
#define kCCUniformAmbientLight_s "CC_AmbientLight"
#define kCCUniformAlphaTestValue "CC_alpha_value"

#define kCCAttributeNameColor "a_color"
#define kCCAttributeNamePosition "a_position"
#define kCCAttributeNameTexCoord "a_texCoord"
#define kCCAttributeNameAmbientLight "a_ambientLight"

class CCGLProgram : public CCObject, public CCGLContextObject {
public:
    CCGLProgram();
    ~CCGLProgram() override;

    // Compiles now when a context is current, else on first use. False
    // (with the compiler's log) when a source does not compile.
    bool initWithVertexShaderByteArray(const GLchar* vShaderByteArray, const GLchar* fShaderByteArray);
    // Sources read through the file utilities; false when one is missing.
    bool initWithVertexShaderFilename(const char* vShaderFilename, const char* fShaderFilename);
    // Binds an attribute name to an index (before link()).
    void addAttribute(const char* attributeName, GLuint index);
    bool link();
    // Makes the program current (building it first when it was deferred).
    void use();
    // Reads the built-in uniform locations and points the sampler at unit 0.
    void updateUniforms();

    GLint getUniformLocationForName(const char* name);
    GLint getUniformLocation(int builtin) const {
        return (builtin >= 0 && builtin < kCCUniform_MAX) ? m_uUniforms[builtin] : -1;
    }
    // Setters ignore location -1 and skip values equal to the last one set.
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith2i(GLint location, GLint i1, GLint i2);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);
    // The matrices (and times, when used) from the current matrix stack.
    void setUniformsForBuiltins();
    // Same with explicit matrices (the sprite queue draws world-space quads).
    void setUniformsForBuiltins(const kmMat4& projection, const kmMat4& modelView);

    std::string vertexShaderLog();
    std::string fragmentShaderLog();
    std::string programLog();
    // Drops the GL objects and cached values (context loss); the sources
    // stay, so the next use builds the program again.
    void reset();
    void onGLContextEnd() override { reset(); }

    GLuint getProgram();
    bool isLinked() const { return m_bLinked; }

    // True when the program reads a_ambientLight (bound to
    // kCCVertexAttrib_AmbientLight): the sprite queue then passes a node's
    // light with its vertices instead of through the uniform.
    bool takesLightPerVertex() { return m_bLinked ? m_bLightPerVertex : ensureBuilt() && m_bLightPerVertex; }
    // Cheaper programs with the same attributes and vertex stage and the
    // given fragment stages that draw the same pixels while CC_AmbientLight
    // is dark: the unlit one for quads without light, the vertex-lit one
    // for quads with (the sprite queue switches to them). Owned by this
    // program; built when this one is.
    void setVariants(const GLchar* unlitFragment, const GLchar* vertexLitFragment);
    CCGLProgram* getUnlitVariant() const { return m_pUnlit; }
    CCGLProgram* getVertexLitVariant() const { return m_pVertexLit; }
    // True while CC_AmbientLight was never set or was last set to 0.
    bool isAmbientUniformDark() const;
    // The time the CC_Time uniforms report, in seconds. The frame loop sets it.
    static void setShaderTime(float seconds);

private:
    bool ensureBuilt();
    CCGLProgram* makeVariant(const GLchar* fragmentSource);
    void releaseVariants();
    bool compileShader(GLuint* shader, GLenum type, const std::string& source);
    bool updateUniformCache(GLint location, const void* data, size_t bytes);
    std::string shaderLog(GLuint object, bool isProgram);

    GLuint m_uProgram = 0;
    GLuint m_uVertShader = 0;
    GLuint m_uFragShader = 0;
    GLint m_uUniforms[kCCUniform_MAX];
    bool m_bUsesTime = false;
    bool m_bLightPerVertex = false;
    CCGLProgram* m_pUnlit = nullptr;
    CCGLProgram* m_pVertexLit = nullptr;
    bool m_bLinked = false;
    bool m_bFailed = false;
    bool m_bWantLink = false;
    bool m_bWantUniforms = false;
    std::string m_sVertSource;
    std::string m_sFragSource;
    std::vector<std::pair<std::string, GLuint>> m_attributes;
    std::unordered_map<GLint, std::vector<unsigned char>> m_uniformCache;
};

NS_CC_END
