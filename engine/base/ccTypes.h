// Colours, vertices and blend functions shared by nodes and the renderer.
#pragma once

#include <GLES2/gl2.h>

#include "CCGeometry.h"

NS_CC_BEGIN

struct ccColor3B {
    // One byte per channel, 0..255.
    GLubyte r, g, b;
};
inline ccColor3B ccc3(GLubyte r, GLubyte g, GLubyte b) { return ccColor3B{r, g, b}; }
inline bool ccc3BEqual(const ccColor3B& a, const ccColor3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct ccColor4B {
    GLubyte r, g, b, a;
};
inline ccColor4B ccc4(GLubyte r, GLubyte g, GLubyte b, GLubyte a) { return ccColor4B{r, g, b, a}; }

struct ccColor4F {
    GLfloat r, g, b, a;
};
inline ccColor4F ccc4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { return ccColor4F{r, g, b, a}; }
// Each byte is divided by 255, and alpha is set to fully opaque: 255 becomes 1.0 and 128 becomes
// about 0.502.
inline ccColor4F ccc4FFromccc3B(ccColor3B c) { return ccColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f}; }
inline ccColor4F ccc4FFromccc4B(ccColor4B c) { return ccColor4F{c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }
inline ccColor4B ccc4BFromccc4F(ccColor4F c) {
    // Scales by 255 and truncates rather than rounds: 0.5 gives 127.
    return ccColor4B{(GLubyte)(c.r * 255), (GLubyte)(c.g * 255), (GLubyte)(c.b * 255), (GLubyte)(c.a * 255)};
}
// Exact float comparison, so colours that differ only by rounding are reported unequal.
inline bool ccc4FEqual(ccColor4F a, ccColor4F b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Declared static in a header, so each translation unit gets its own copy of these constants.
static const ccColor3B ccWHITE = {255, 255, 255};
static const ccColor3B ccYELLOW = {255, 255, 0};
static const ccColor3B ccBLUE = {0, 0, 255};
static const ccColor3B ccGREEN = {0, 255, 0};
static const ccColor3B ccRED = {255, 0, 0};
static const ccColor3B ccMAGENTA = {255, 0, 255};
static const ccColor3B ccBLACK = {0, 0, 0};
static const ccColor3B ccORANGE = {255, 127, 0};
static const ccColor3B ccGRAY = {166, 166, 166};

struct ccVertex2F {
    GLfloat x, y;
};
inline ccVertex2F vertex2(float x, float y) { return ccVertex2F{x, y}; }
struct ccVertex3F {
    GLfloat x, y, z;
};
inline ccVertex3F vertex3(float x, float y, float z) { return ccVertex3F{x, y, z}; }
struct ccTex2F {
    GLfloat u, v;
};
inline ccTex2F tex2(float u, float v) { return ccTex2F{u, v}; }

// Interleaved vertex layouts whose field order and packing are what the renderer reads.
// ccV3F_C4B_T2F, for example, is 12 + 4 + 8 = 24 bytes with no padding.
struct ccV2F_C4B_T2F {
    ccVertex2F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};
struct ccV2F_C4F_T2F {
    ccVertex2F vertices;
    ccColor4F colors;
    ccTex2F texCoords;
};
struct ccV3F_C4B_T2F {
    ccVertex3F vertices;
    ccColor4B colors;
    ccTex2F texCoords;
};
// Corners are stored in the order top-left, bottom-left, top-right, bottom-right.
struct ccV3F_C4B_T2F_Quad {
    ccV3F_C4B_T2F tl, bl, tr, br;
};
struct ccV2F_C4B_T2F_Triangle {
    ccV2F_C4B_T2F a, b, c;
};

struct ccBlendFunc {
    GLenum src;
    GLenum dst;
};

// The default blend multiplies the source by one and the destination by one minus the source
// alpha, which is the premultiplied-alpha form.
#define CC_BLEND_SRC GL_ONE
#define CC_BLEND_DST GL_ONE_MINUS_SRC_ALPHA

enum CCTextAlignment { kCCTextAlignmentLeft, kCCTextAlignmentCenter, kCCTextAlignmentRight };
enum CCVerticalTextAlignment {
    kCCVerticalTextAlignmentTop,
    kCCVerticalTextAlignmentCenter,
    kCCVerticalTextAlignmentBottom
};

NS_CC_END
