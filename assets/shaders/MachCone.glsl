// The shock cone behind a vehicle faster than sound, drawn on a unit tube (radius 1, y from 0 to
// 1): the tube is stretched to _FlameLength along y and widens from radius 1 at the vehicle to
// _ExpansionRatio at its end; it is faint (_Transparency) and fades out towards its end.
//! blend alpha
//! cull off
//! property _Color color 0.85 0.9 1 1
//! property _FlameLength float 10
//! property _ExpansionRatio float 1
//! property _Transparency float 0.1

#ifdef VERTEX
layout(location = 0) in vec3 a_position;

uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform float _FlameLength;
uniform float _ExpansionRatio;

out float v_along;

void main() {
    float t = clamp(a_position.y + 0.5, 0.0, 1.0);
    vec3 p = vec3(a_position.x * 2.0 * mix(1.0, _ExpansionRatio, t), t * _FlameLength, a_position.z * 2.0 * mix(1.0, _ExpansionRatio, t));
    v_along = t;
    gl_Position = u_viewProj * (u_model * vec4(p, 1.0));
}
#endif

#ifdef FRAGMENT
in float v_along;

uniform vec4 _Color;
uniform float _Transparency;

out vec4 o_color;

void main() {
    // Faint even when steep: a quarter of _Transparency, thinning out towards the open end.
    o_color = vec4(_Color.rgb, 0.25 * clamp(_Transparency, 0.0, 1.0) * (1.0 - v_along));
}
#endif
