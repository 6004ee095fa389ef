// Frozen: the picture's brightness in cold blue, with a frosty lift.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 cold = grey * vec3(0.55, 0.75, 1.0) + c.a * vec3(0.1, 0.18, 0.3);
    gl_FragColor = vec4(cold + c.a * CC_AmbientLight, c.a);
}
