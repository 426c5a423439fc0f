// Unlit surfaces: _Color x _MainTex x vertex colour, as is. The see-through and additive shaders
// draw with this program too; ADDITIVE makes it emit light scaled by _Intensity.
//! blend opaque
//! property _Color color 1 1 1 1
//! property _MainTex texture white

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;

uniform mat4 u_model;
uniform mat4 u_viewProj;

out vec2 v_uv;
out vec4 v_color;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0));
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;

uniform vec4 _Color;
uniform sampler2D _MainTex;
#ifdef ADDITIVE
uniform float _Intensity;
#endif

out vec4 o_color;

void main() {
    vec4 c = _Color * texture(_MainTex, v_uv) * v_color;
#ifdef ADDITIVE
    o_color = vec4(c.rgb * c.a * max(_Intensity, 0.0), 1.0);
#else
    o_color = c;
#endif
}
#endif
