// The interface overlay: triangles in screen pixels, tinted by their vertex colour. A glyph
// atlas keeps coverage in its red channel (u_alphaTexture = 1).
//! blend alpha
//! cull off
//! queue 4000

#ifdef VERTEX
layout(location = 0) in vec2 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform vec2 u_screenSize;

out vec2 v_uv;
out vec4 v_color;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;

uniform sampler2D u_texture;
uniform int u_alphaTexture;

out vec4 o_color;

void main() {
    vec4 t = texture(u_texture, v_uv);
    o_color = u_alphaTexture != 0 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
#endif
