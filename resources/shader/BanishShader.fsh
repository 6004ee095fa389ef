// Banished: the picture washed towards white and half see-through.
// Colours are premultiplied: white at alpha a is (a, a, a).
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    vec3 washed = mix(c.rgb, vec3(c.a), 0.6) + c.a * CC_AmbientLight;
    gl_FragColor = vec4(washed, c.a) * 0.6;
}
