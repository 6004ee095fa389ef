// Mirror-bright: polished silver, the brightness lifted and slightly cold.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D CC_Texture0;
uniform vec3 CC_AmbientLight;
void main() {
    vec4 c = v_fragmentColor * texture2D(CC_Texture0, v_texCoord);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 silver = grey * vec3(0.75, 0.78, 0.82) + c.a * vec3(0.25, 0.26, 0.28);
    gl_FragColor = vec4(silver + c.a * CC_AmbientLight, c.a);
}
