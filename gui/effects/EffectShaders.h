// The effect looks of the widget library: thirteen programs registered in
// the engine's shader cache beside its own eight (types 0-7), so that a
// picture changes its look by swapping a program pointer.
//
// | type | key                     | sources                                      |
// |------|-------------------------|----------------------------------------------|
// | 8    | "ShaderMakeGrayTexture" | built in: grey by NTSC weights, ambient kept  |
// | 9    | "ShaderAlphaZero"       | built in: only the ambient light, alpha 0     |
// | 10   | "ShaderRimLight"        | built in: rim glow (SpriteRimLight.h)         |
// | 11   | "ShaderBanish"          | shader/BanishShader.vsh, .fsh                 |
// | 12   | "ShaderBlur"            | shader/Blur.vsh, .fsh                         |
// | 13   | "ShaderFrozen"          | shader/FrozenShader.vsh, .fsh                 |
// | 14   | "ShaderGrayScaling"     | shader/GrayScalingShader.vsh, .fsh            |
// | 15   | "ShaderIce"             | shader/IceShader.vsh, .fsh                    |
// | 16   | "ShaderInvisible"       | shader/InvisibleShader.vsh, .fsh              |
// | 17   | "ShaderMirror"          | shader/MirrorShader.vsh, .fsh                 |
// | 18   | "ShaderPoison"          | shader/PoisonShader.vsh, .fsh                 |
// | 19   | "ShaderStone"           | shader/StoneShader.vsh, .fsh                  |
// | 20   | "ShaderVanish"          | shader/VanishShader.vsh, .fsh                 |
//
// All bind "a_position" 0, "a_color" 1, "a_texCoord" 2. The file programs
// are read through the file utilities' search paths when the cache builds
// them; one whose files are missing or do not compile is still registered
// under its key (the program logs why) and draws nothing.
//
// Main thread only (the cache and GL belong to it).
#pragma once

#include <GLES2/gl2.h>

#include "ccMacros.h"

NS_CC_BEGIN

class CCNode;

enum {
    kCCShaderType_MakeGrayTexture = 8,
    kCCShaderType_AlphaZero = 9,
    kCCShaderType_RimLight = 10,
    kCCShaderType_Banish = 11,
    kCCShaderType_Blur = 12,
    kCCShaderType_Frozen = 13,
    kCCShaderType_GrayScaling = 14,
    kCCShaderType_Ice = 15,
    kCCShaderType_Invisible = 16,
    kCCShaderType_Mirror = 17,
    kCCShaderType_Poison = 18,
    kCCShaderType_Stone = 19,
    kCCShaderType_Vanish = 20,
};

#define kCCShader_MakeGrayTexture "ShaderMakeGrayTexture"
#define kCCShader_AlphaZero "ShaderAlphaZero"
#define kCCShader_RimLight "ShaderRimLight"
#define kCCShader_Banish "ShaderBanish"
#define kCCShader_Blur "ShaderBlur"
#define kCCShader_Frozen "ShaderFrozen"
#define kCCShader_GrayScaling "ShaderGrayScaling"
#define kCCShader_Ice "ShaderIce"
#define kCCShader_Invisible "ShaderInvisible"
#define kCCShader_Mirror "ShaderMirror"
#define kCCShader_Poison "ShaderPoison"
#define kCCShader_Stone "ShaderStone"
#define kCCShader_Vanish "ShaderVanish"

// Fragment sources of the three built-in looks (with the default vertex
// stage, ccPositionTextureColor_vert).
extern const GLchar* ccMakeGrayTexture_frag;
extern const GLchar* ccAlphaZero_frag;
extern const GLchar* ccRimLightEffect_frag;

// Registers types 8-20 with the cache in the order 8, 9, 15, 11, 12, 13, 14,
// 16-20, 10, so a new cache holds all 21 programs in that order after the
// engine's eight. Runs once; later calls do nothing. Call it at start-up
// before the first node asks for the cache, so everything compiles then
// (the effect sprites and widgets call it too, which builds the looks into
// an existing cache at once).
void ccRegisterEffectShaders();

// Gives the node the program registered under key. With no program under
// that key the node keeps its current one and one line names the key;
// returns whether the program was set.
bool ccSetShaderProgramForKey(CCNode* node, const char* key);

NS_CC_END
