#include "ccShaders.h"

NS_CC_BEGIN

namespace {
// Programs that differ only in how they colour the texel share one vertex
// stage.
const GLchar kTexturedColouredVert[] = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// The sprite programs' vertex stage also carries the ambient light of each
// vertex, so lit and unlit sprites share one draw (see CCRenderQueue.h). It
// is passed on already weighted by the vertex alpha: the light a pixel gains
// is then the texel's alpha times it, the same as the colour's alpha (vertex
// alpha times texel alpha) times the light.
const GLchar kLitTexturedColouredVert[] = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute vec3 a_ambientLight;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec3 v_ambientLight;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_ambientLight = a_ambientLight * a_color.a;
}
)";

const GLchar kTexturedVert[] = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";
}  // namespace

const GLchar* ccPositionTextureColor_vert = kLitTexturedColouredVert;

const GLchar* ccPositionTextureColor_frag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec3 v_ambientLight;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    vec4 t = texture2D(CC_Texture0, v_texCoord);
    vec4 c = v_fragmentColor * t;
    gl_FragColor = vec4(c.rgb + c.a * CC_AmbientLight + t.a * v_ambientLight, c.a);
}
)";

const GLchar* ccPositionTextureColorVertexLit_frag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
varying mediump vec3 v_ambientLight;
uniform sampler2D CC_Texture0;
void main() {
    vec4 t = texture2D(CC_Texture0, v_texCoord);
    gl_FragColor = v_fragmentColor * t + vec4(t.a * v_ambientLight, 0.0);
}
)";

const GLchar* ccPositionTextureColorUnlit_frag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
}
)";

const GLchar* ccPositionTextureColorAlphaTest_frag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform float CC_alpha_value;
void main() {
    vec4 texColor = texture2D(CC_Texture0, v_texCoord);
    if (texColor.a <= CC_alpha_value) discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const GLchar* ccPositionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
void main() {
    gl_Position = CC_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const GLchar* ccPositionColor_frag = R"(
varying lowp vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

const GLchar* ccPositionTexture_vert = kTexturedVert;

const GLchar* ccPositionTexture_frag = R"(
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    gl_FragColor = texture2D(CC_Texture0, v_texCoord);
}
)";

const GLchar* ccPositionTexture_uColor_vert = kTexturedVert;

const GLchar* ccPositionTexture_uColor_frag = R"(
uniform vec4 u_color;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;
}
)";

const GLchar* ccPositionTextureA8Color_vert = kTexturedColouredVert;

const GLchar* ccPositionTextureA8Color_frag = R"(
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
void main() {
    gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(CC_Texture0, v_texCoord).a);
}
)";

const GLchar* ccPosition_uColor_vert = R"(
attribute vec4 aVertex;
uniform float u_pointSize;
void main() {
    gl_Position = CC_MVPMatrix * aVertex;
    gl_PointSize = u_pointSize;
}
)";

const GLchar* ccPosition_uColor_frag = R"(
uniform lowp vec4 u_color;
void main() {
    gl_FragColor = u_color;
}
)";

// Lines and dots of the draw node: the texture coordinate holds the
// distance from the centre line, so edges fade over one unit.
const GLchar* ccPositionColorLengthTexture_vert = R"(
attribute mediump vec4 a_position;
attribute mediump vec2 a_texcoord;
attribute mediump vec4 a_color;
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
void main() {
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    v_texcoord = a_texcoord;
    gl_Position = CC_MVPMatrix * a_position;
}
)";

const GLchar* ccPositionColorLengthTexture_frag = R"(
varying mediump vec4 v_color;
varying mediump vec2 v_texcoord;
void main() {
    float edge = 1.0 - length(v_texcoord);
    gl_FragColor = v_color * step(0.0, edge);
}
)";

NS_CC_END
