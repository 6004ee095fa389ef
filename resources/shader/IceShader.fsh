// Encased in ice: the colours half covered by pale cyan, bright parts
// glinting white.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 ice = mix(c.rgb, c.a * vec3(0.7, 0.92, 1.0), 0.5) + vec3(grey * grey * 0.3);
    gl_FragColor = vec4(min(ice, vec3(c.a)) + c.a * CC_AmbientLight, c.a);
}
