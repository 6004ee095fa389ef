// Nearly invisible: the picture at a third of its opacity.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    gl_FragColor = vec4(c.rgb + c.a * CC_AmbientLight, c.a) * 0.35;
}
