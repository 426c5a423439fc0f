// One element of a lens flare on a camera-facing square: a glow with a star of streaks on the sun
// (_Shape 0), a thin ring (1) or a soft disc (2), in _Color x _Tint x _Intensity, added to the
// picture.
//! blend additive
//! cull off
//! queue 4000
//! property _Color color 1 1 1 1
//! property _Tint color 1 1 1 1
//! property _Shape float 0
//! property _Intensity float 1

#ifdef VERTEX
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;

uniform mat4 u_model;
uniform mat4 u_viewProj;

out vec2 v_uv;

void main() {
    v_uv = a_uv;
    gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0));
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;

uniform vec4 _Color;
uniform vec4 _Tint;
uniform float _Shape;
uniform float _Intensity;

out vec4 o_color;

void main() {
    vec2 q = (v_uv - 0.5) * 2.0;
    float d = length(q);
    float value;
    if (_Shape < 0.5) {
        float streaks = exp(-abs(q.x) * 90.0) * exp(-abs(q.y) * 2.5) + exp(-abs(q.y) * 90.0) * exp(-abs(q.x) * 2.5);
        value = 0.6 * exp(-d * 7.0) + 0.5 * exp(-d * d * 300.0) + 0.35 * streaks;
    } else if (_Shape < 1.5) {
        float r = (d - 0.8) * 14.0;
        value = 0.22 * exp(-r * r);
    } else {
        value = 0.16 * (1.0 - smoothstep(0.7, 1.0, d));
    }
    value *= 1.0 - smoothstep(0.9, 1.0, d);
    o_color = vec4(_Color.rgb * _Tint.rgb * value * max(_Intensity, 0.0), 1.0);
}
#endif
