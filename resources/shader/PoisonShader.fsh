// Poisoned: the picture turned sickly green.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 sick = vec3(grey * 0.45, grey * 0.8 + c.a * 0.15, grey * 0.3);
    gl_FragColor = vec4(sick + c.a * CC_AmbientLight, c.a);
}
