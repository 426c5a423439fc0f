// A rocket engine's flame, drawn on a sphere of radius 0.5 whose rings the vertex stage lays along
// the plume: the top pole at the nozzle's exit, the bottom pole at the tail. _FlameLength (the
// engine's power, _FullLength at full power) makes it longer; _ExpansionRatio (_FullExpansion at
// full power in vacuum) fans it out as the air thins, while in thick air it necks in and narrows
// to a point with bright shock diamonds along it. White-hot at the nozzle, yellow, then orange
// and red towards a tail that fades out; brightest along the middle, soft at the edges.
//! blend additive
//! cull off
//! queue 3100
//! property _Color color 1 0.62 0.25 1
//! property _Intensity float 1
//! property _FlameLength float 0
//! property _ExpansionRatio float 0
//! property _FullLength float 200
//! property _FullExpansion float 80

#ifdef VERTEX
layout(location = 0) in vec3 a_position;

uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform float _FlameLength;
uniform float _ExpansionRatio;
uniform float _FullLength;
uniform float _FullExpansion;

out float v_along;
out float v_power;
out float v_spread;
out vec3 v_worldPos;
out vec3 v_worldAxis;
out vec3 v_worldCentre;

void main() {
    float t = clamp(0.5 - a_position.y, 0.0, 1.0);  // 0 at the nozzle, 1 at the tail
    float power = clamp(_FlameLength / max(_FullLength, 1e-3), 0.0, 1.0);
    float spread = clamp(_ExpansionRatio / max(_FullExpansion, 1e-3), 0.0, 1.0);
    vec2 around = a_position.xz;
    float r = length(around);
    vec2 dir = r > 1e-5 ? around / r : vec2(0.0);
    // Air: a slight bulge past the exit, then a taper to the tip. Vacuum: a bell that widens.
    float air = (1.0 + 0.25 * sin(3.14159 * min(t * 2.5, 1.0))) * pow(1.0 - t, 0.7);
    float vacuum = (1.0 + 2.2 * sqrt(t)) * (1.0 - 0.6 * t * t * t);
    float radius = 0.5 * mix(air, vacuum, spread);
    float span = mix(0.25, 1.0, power) * mix(1.0, 1.6, spread);
    // The poles stay on the axis; every ring between them is a circle of the profile's radius.
    vec3 p = vec3(dir.x * radius, 0.5 - t * span, dir.y * radius);
    vec4 world = u_model * vec4(p, 1.0);
    v_worldPos = world.xyz;
    v_worldCentre = (u_model * vec4(0.0, 0.5 - t * span, 0.0, 1.0)).xyz;
    v_worldAxis = normalize(mat3(u_model) * vec3(0.0, 1.0, 0.0));
    v_along = t;
    v_power = power;
    v_spread = spread;
    gl_Position = u_viewProj * world;
}
#endif

#ifdef FRAGMENT
in float v_along;
in float v_power;
in float v_spread;
in vec3 v_worldPos;
in vec3 v_worldAxis;
in vec3 v_worldCentre;

uniform vec3 u_cameraPos;
uniform vec4 _Color;
uniform float _Intensity;

out vec4 o_color;

void main() {
    if (v_power <= 0.0) discard;
    float t = v_along;
    // How squarely the surface faces the camera: 1 along the plume's middle, 0 at its edges.
    vec3 outward = v_worldPos - v_worldCentre;
    outward -= v_worldAxis * dot(outward, v_worldAxis);
    vec3 normal = length(outward) > 1e-6 ? normalize(outward) : v_worldAxis;
    vec3 view = normalize(u_cameraPos - v_worldPos);
    float facing = abs(dot(normal, view));
    float core = pow(facing, 1.6);

    vec3 hot = vec3(1.0, 0.97, 0.88);
    vec3 warm = mix(vec3(1.0, 0.78, 0.38), _Color.rgb, 0.5);
    vec3 tail = vec3(0.9, 0.28, 0.08);
    vec3 colour = t < 0.3 ? mix(hot, warm, t / 0.3) : mix(warm, tail, (t - 0.3) / 0.7);
    colour = mix(colour, hot, core * (1.0 - t) * 0.6);
    // Thin air turns the flame paler and bluer.
    colour = mix(colour, vec3(0.75, 0.8, 1.0), 0.35 * v_spread * t);

    float fade = (1.0 - smoothstep(0.45, 1.0, t)) * (0.55 + 0.45 * (1.0 - t));
    float diamonds = (1.0 - v_spread) * pow(0.5 + 0.5 * cos(6.2832 * (t * 4.5 - 0.15)), 8.0) * (1.0 - t) * 0.9;
    float light = (0.25 + 0.75 * core) * fade * (1.0 - 0.5 * v_spread) + diamonds * core;
    light *= 0.8 * mix(0.6, 1.0, v_power) * max(_Intensity, 0.0);
    o_color = vec4(colour * light, 1.0);
}
#endif
