// GLSL ES sources of the engine's standard programs (the built-in uniform
// prelude is added by CCGLProgram).
#pragma once

#include <GLES2/gl2.h>

#include "ccMacros.h"

NS_CC_BEGIN

// Also passes on the vertex's ambient light (a_ambientLight), weighted by
// the vertex alpha (v_ambientLight).
extern const GLchar* ccPositionTextureColor_vert;
// Texel times vertex colour plus the ambient light (the uniform
// CC_AmbientLight and the vertex's) weighted by the pixel's alpha (0 leaves
// the picture untouched).
extern const GLchar* ccPositionTextureColor_frag;
// The same with no light at all: what the default program draws with when
// neither its quads nor its uniform carry any (the same pixels, cheaper).
extern const GLchar* ccPositionTextureColorUnlit_frag;
// The same with the vertices' light only: what it draws lit quads with
// while its uniform is dark.
extern const GLchar* ccPositionTextureColorVertexLit_frag;
extern const GLchar* ccPositionTextureColorAlphaTest_frag;
extern const GLchar* ccPositionColor_vert;
extern const GLchar* ccPositionColor_frag;
extern const GLchar* ccPositionTexture_vert;
extern const GLchar* ccPositionTexture_frag;
extern const GLchar* ccPositionTexture_uColor_vert;
extern const GLchar* ccPositionTexture_uColor_frag;
extern const GLchar* ccPositionTextureA8Color_vert;
extern const GLchar* ccPositionTextureA8Color_frag;
extern const GLchar* ccPosition_uColor_vert;
extern const GLchar* ccPosition_uColor_frag;
extern const GLchar* ccPositionColorLengthTexture_vert;
extern const GLchar* ccPositionColorLengthTexture_frag;

NS_CC_END
