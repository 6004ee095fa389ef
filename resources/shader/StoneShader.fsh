// Turned to stone: a dull brownish grey.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 stone = grey * vec3(0.62, 0.58, 0.5) + c.a * vec3(0.12, 0.11, 0.1);
    gl_FragColor = vec4(stone + c.a * CC_AmbientLight, c.a);
}
