// Grey by the plain mean of the channels, keeping the vertex tint (the
// built-in grey look uses luminance weights and drops the tint).
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    float grey = (c.r + c.g + c.b) / 3.0;
    gl_FragColor = vec4(vec3(grey) + c.a * CC_AmbientLight, c.a);
}
