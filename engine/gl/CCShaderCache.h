// The shared programs by key. The engine's standard programs are types 0-7
// (keys kCCShader_*); further kinds (effect looks) register a type, key and
// builder with registerShaderType() and are built by loadDefaultShaders()
// after the engine's own, in registration order. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "CCDictionary.h"
#include "CCGLProgram.h"

NS_CC_BEGIN

enum {
    kCCShaderType_PositionTextureColor,
    kCCShaderType_PositionTextureColorAlphaTest,
    kCCShaderType_PositionColor,
    kCCShaderType_PositionTexture,
    kCCShaderType_PositionTexture_uColor,
    kCCShaderType_PositionTextureA8Color,
    kCCShaderType_Position_uColor,
    kCCShaderType_PositionLengthTexureColor,
    kCCShaderType_MAX,
};

// Builds (sources, attributes, link, updateUniforms) one program of a type.
typedef void (*CCShaderBuilder)(CCGLProgram* program, int type);

class CCShaderCache : public CCObject {
public:
    static CCShaderCache* sharedShaderCache();
    static void purgeSharedShaderCache();

    // Creates and registers every known type: 0-7, then the registered ones.
    void loadDefaultShaders();
    // Rebuilds every known program in place (after a context loss).
    void reloadDefaultShaders();
    // Builds a program of a type; an unknown type leaves it untouched.
    void loadDefaultShader(CCGLProgram* program, int type);
    // Null when no program is registered under the key.
    CCGLProgram* programForKey(const char* key);
    // Retains the program under the key (replacing one held before).
    void addProgram(CCGLProgram* program, const char* key);
    // The keys in the order their programs were first added.
    std::vector<std::string> programKeys() const;

    // Adds a kind built by loadDefaultShaders() (and by an existing cache
    // at once). A type already known is replaced.
    static void registerShaderType(int type, const char* key, CCShaderBuilder builder);

    ~CCShaderCache() override;

private:
    CCShaderCache();
    bool init();

    CCDictionary* m_pPrograms = nullptr;
};

NS_CC_END
