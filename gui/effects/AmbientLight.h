// The ambient light of one draw: the quads queued during the scope are lit
// by the colour; afterwards the light is (0, 0, 0) again, so the other
// nodes that share the program (most sprites use the default one) draw
// unlit. Programs that read the light per vertex (the default, grey and
// alpha-zero programs) get it with the quads' vertices, so lit sprites
// stay in one batch. Other programs get it in their "CC_AmbientLight"
// uniform, looked up by name on every draw because a node's program can
// change between draws; a program without it (location -1) simply draws
// without light, and quads queued before the scope are drawn with the old
// value (the uniform setter flushes them).
// Main thread only.
#pragma once

#include "ccMacros.h"

namespace cocos2d {
class CCGLProgram;
}

struct AmbientColor {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    void set(float red, float green, float blue) {
        r = red;
        g = green;
        b = blue;
    }
};

class AmbientLightScope {
public:
    // A null program lights nothing.
    AmbientLightScope(cocos2d::CCGLProgram* program, const AmbientColor& light);
    ~AmbientLightScope();
    AmbientLightScope(const AmbientLightScope&) = delete;
    AmbientLightScope& operator=(const AmbientLightScope&) = delete;

private:
    cocos2d::CCGLProgram* m_pProgram;   // retained for the scope, on the uniform path
    int m_nLocation = -1;
    bool m_bPerVertex = false;
};
