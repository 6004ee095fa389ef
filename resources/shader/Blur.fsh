// Blurred: the mean of a 5x5 square of texels around the pixel, a fixed
// step apart in texture space.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    const float kStep = 0.015;
    vec4 sum = vec4(0.0);
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j) {
            sum += texture2D(CC_Texture0, v_texCoord + vec2(float(i), float(j)) * kStep);
        }
    }
    vec4 c = v_fragmentColor * (sum / 25.0);
    gl_FragColor = vec4(c.rgb + c.a * CC_AmbientLight, c.a);
}
