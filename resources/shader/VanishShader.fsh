// Vanishing: a dark, violet shadow of the picture, half see-through.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    vec3 shade = c.rgb * 0.3 + c.a * vec3(0.18, 0.05, 0.25) + c.a * CC_AmbientLight;
    gl_FragColor = vec4(shade, c.a) * 0.5;
}
